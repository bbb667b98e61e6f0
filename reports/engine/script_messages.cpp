/*
 * Packs and unpacks the frames the two processes exchange: a four-byte length, highest byte first,
 * then a QDataStream payload of one kind byte and a list of values. Writing uses Qt's own stream
 * operators, while PortableReader walks the same layout by hand, so both must agree on the stream
 * version and on the form of each type. Values should pass through PortableScriptValue before they
 * are sent, because the reader refuses types it does not yield. No state is kept here: received
 * bytes gather in the caller's buffer, and TakeScriptFrame takes at most one frame off its front
 * per call.
 */
#include "reports/engine/script_messages.h"

#include <QDataStream>
#include <QIODevice>
#include <QMetaType>
#include <QStringList>
#include <QVariantMap>

#include <utility>

namespace {

constexpr qsizetype FrameHeader = 4;

quint32 readLength(const QByteArray& buffer)
{
    // The caller makes sure of four bytes. They are read unsigned, as a signed char from 0x80 up
    // would spread its sign over the higher bytes; 00 00 01 02 gives 258.
    const auto* bytes = reinterpret_cast<const uchar*>(buffer.constData());
    return (quint32(bytes[0]) << 24) | (quint32(bytes[1]) << 16) | (quint32(bytes[2]) << 8) | quint32(bytes[3]);
}

void writeLength(QByteArray& out, qsizetype at, quint32 length)
{
    out[at] = char(length >> 24);
    out[at + 1] = char(length >> 16);
    out[at + 2] = char(length >> 8);
    out[at + 3] = char(length);
}

// The types of Qt's own that go over as they are (a text list is read text by text).
bool PassesAsItIs(int type)
{
    // PortableScriptValue and PortableReader share this list, so a type added here is both sent
    // unchanged and accepted from the other side.
    switch (type) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::QChar:
    case QMetaType::QString:
    case QMetaType::QByteArray:
    case QMetaType::QStringList:
    case QMetaType::QDate:
    case QMetaType::QTime:
    case QMetaType::QDateTime:
        return true;
    default:
        return false;
    }
}

// Far deeper than a script's values nest, far shallower than would exhaust the reader's stack.
constexpr int PortableDepthLimit = 64;

// Reads the values PortableScriptValue yields, and only those: the other side may be a worker whose
// script escaped its engine. Another type (a picture the stream would decode, a type named by its
// name), a nesting past the limit or a count past what the frame still holds fails the read before
// anything of it is built.
class PortableReader {
public:
    explicit PortableReader(QDataStream& stream) : m_s(stream) {}

    bool list(QVariantList& out, int depth)
    {
        quint32 n = 0;
        if (!count(n, MinimalValueBytes))
            return false;
        for (quint32 i = 0; i < n; ++i) {
            QVariant v;
            if (!value(v, depth))
                return false;
            out.append(std::move(v));
        }
        return true;
    }

private:
    // A value's type and null mark; a text's length.
    static constexpr qint64 MinimalValueBytes = 5;
    static constexpr qint64 MinimalTextBytes = 4;

    bool ok() const { return m_s.status() == QDataStream::Ok; }

    // Bounds a count by the bytes left before anything is built from it: with 20 bytes left, 4
    // values of at least 5 bytes pass and 5 do not. The product is taken in 64 bits so that a huge
    // count cannot wrap round to a small one.
    bool count(quint32& n, qint64 leastBytesEach)
    {
        m_s >> n;
        return ok() && qint64(n) * leastBytesEach <= m_s.device()->bytesAvailable();
    }

    bool value(QVariant& out, int depth)
    {
        quint32 type = 0;
        qint8 isNull = 0;
        m_s >> type >> isNull;
        if (!ok())
            return false;
        switch (type) {
        // An invalid value has no body after its type and null mark.
        case QMetaType::UnknownType:
            out = QVariant();
            return true;
        case QMetaType::QVariantList: {
            QVariantList l;
            // The outermost list is read at depth 0, so 64 further levels are accepted and the
            // next one fails.
            if (depth >= PortableDepthLimit || !list(l, depth + 1))
                return false;
            out = std::move(l);
            break;
        }
        case QMetaType::QVariantMap: {
            QVariantMap m;
            if (depth >= PortableDepthLimit || !map(m, depth + 1))
                return false;
            out = std::move(m);
            break;
        }
        case QMetaType::QStringList: {
            QStringList l;
            quint32 n = 0;
            if (!count(n, MinimalTextBytes))
                return false;
            // A text that fails ends the loop early; the ok() at the end then refuses the partial
            // list.
            for (quint32 i = 0; i < n && ok(); ++i) {
                QString text;
                m_s >> text;
                l.append(std::move(text));
            }
            out = std::move(l);
            break;
        }
        default: {
            if (!PassesAsItIs(static_cast<int>(type)))
                return false;
            const QMetaType meta(static_cast<int>(type));
            out = QVariant(meta);
            if (!meta.load(m_s, out.data()))
                return false;
            break;
        }
        }
        // A null value still carries a body in the stream. It has to be read first, or the next
        // value would start at the wrong byte; then it gives way to a null of the same type.
        if (isNull)
            out = QVariant(out.metaType());
        return ok();
    }

    bool map(QVariantMap& out, int depth)
    {
        quint32 n = 0;
        if (!count(n, MinimalTextBytes + MinimalValueBytes))
            return false;
        for (quint32 i = 0; i < n; ++i) {
            QString key;
            QVariant v;
            m_s >> key;
            if (!ok() || !value(v, depth))
                return false;
            out.insert(key, std::move(v));
        }
        return true;
    }

    QDataStream& m_s;
};

} // namespace

void AppendScriptFrame(QByteArray& out, ScriptMessage kind, const QVariantList& values)
{
    // `out` may already hold earlier frames, so the length is written relative to start. It leaves
    // out the header itself: a frame without values has length 5, the kind and a four-byte count.
    const qsizetype start = out.size();
    out.append(FrameHeader, '\0');
    {
        QByteArray payload;
        QDataStream stream(&payload, QIODevice::WriteOnly);
        stream.setVersion(QDataStream::Qt_6_4);
        stream << quint8(kind) << values;
        out.append(payload);
    }
    writeLength(out, start, quint32(out.size() - start - FrameHeader));
}

ScriptFrameRead TakeScriptFrame(QByteArray& buffer, ScriptFrame& frame)
{
    if (buffer.size() < FrameHeader)
        return ScriptFrameRead::Incomplete;
    const quint32 length = readLength(buffer);
    // Decided from the header alone, without waiting for the body. The buffer stays as it is, so
    // another call would answer Invalid again.
    if (length > ScriptFrameLimit)
        return ScriptFrameRead::Invalid;
    if (buffer.size() - FrameHeader < qsizetype(length))
        return ScriptFrameRead::Incomplete;
    // This shares the buffer's memory instead of copying it, so the buffer must not change until
    // the values are read.
    const QByteArray payload = QByteArray::fromRawData(buffer.constData() + FrameHeader, length);
    QDataStream stream(payload);
    stream.setVersion(QDataStream::Qt_6_4);
    quint8 kind = 0;
    stream >> kind;
    QVariantList values;
    // Bytes left over after the list make the frame invalid too.
    const bool read = stream.status() == QDataStream::Ok && PortableReader(stream).list(values, 0) &&
                      stream.status() == QDataStream::Ok && stream.atEnd();
    // The frame is removed whether or not it could be read. On Invalid, frame.values is left empty
    // and frame.kind keeps its former value.
    buffer.remove(0, FrameHeader + length);
    frame.values.clear();
    if (!read)
        return ScriptFrameRead::Invalid;
    frame.kind = static_cast<ScriptMessage>(kind);
    frame.values = std::move(values);
    return ScriptFrameRead::Taken;
}

QVariant PortableScriptValue(const QVariant& value)
{
    if (PassesAsItIs(value.typeId()))
        return value;
    switch (value.typeId()) {
    case QMetaType::UnknownType:
    case QMetaType::Nullptr:
        return {};
    case QMetaType::QVariantList: {
        QVariantList list = value.toList();
        for (QVariant& v : list)
            v = PortableScriptValue(v);
        return list;
    }
    case QMetaType::QVariantMap:
    // A hash goes over as a map, the only keyed form the reader accepts.
    case QMetaType::QVariantHash: {
        QVariantMap map = value.toMap();
        for (QVariant& v : map)
            v = PortableScriptValue(v);
        return map;
    }
    default:
        // A type without a text form becomes an invalid value.
        return value.canConvert<QString>() ? QVariant(value.toString()) : QVariant();
    }
}

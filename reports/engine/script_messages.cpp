#include "reports/engine/script_messages.h"

#include <QDataStream>
#include <QIODevice>
#include <QMetaType>
#include <QVariantMap>

namespace {

constexpr qsizetype FrameHeader = 4;

quint32 readLength(const QByteArray& buffer)
{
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

} // namespace

void AppendScriptFrame(QByteArray& out, ScriptMessage kind, const QVariantList& values)
{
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
    if (length > ScriptFrameLimit)
        return ScriptFrameRead::Invalid;
    if (buffer.size() - FrameHeader < qsizetype(length))
        return ScriptFrameRead::Incomplete;
    const QByteArray payload = QByteArray::fromRawData(buffer.constData() + FrameHeader, length);
    QDataStream stream(payload);
    stream.setVersion(QDataStream::Qt_6_4);
    quint8 kind = 0;
    frame.values.clear();
    stream >> kind >> frame.values;
    const bool read = stream.status() == QDataStream::Ok && stream.atEnd();
    buffer.remove(0, FrameHeader + length);
    if (!read)
        return ScriptFrameRead::Invalid;
    frame.kind = static_cast<ScriptMessage>(kind);
    return ScriptFrameRead::Taken;
}

QVariant PortableScriptValue(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::UnknownType:
    case QMetaType::Nullptr:
        return {};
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
        return value;
    case QMetaType::QVariantList: {
        QVariantList list = value.toList();
        for (QVariant& v : list)
            v = PortableScriptValue(v);
        return list;
    }
    case QMetaType::QVariantMap:
    case QMetaType::QVariantHash: {
        QVariantMap map = value.toMap();
        for (QVariant& v : map)
            v = PortableScriptValue(v);
        return map;
    }
    default:
        return value.canConvert<QString>() ? QVariant(value.toString()) : QVariant();
    }
}

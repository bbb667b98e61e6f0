/*
 * Packs the values of a row into one byte block and unpacks them again. Writing runs each value
 * through encode into a growing buffer, which makeBlock then copies behind a small header into a
 * block of exact size. Reading has no table of offsets: slotStart steps over the preceding values
 * with skip, and decode rebuilds the one wanted. encode, skip and decode must therefore agree on
 * the layout of every tag, and the count in the header must match the values written.
 */
#include "data/dataset/dataset_row_values.h"

#include <QByteArray>
#include <QDataStream>
#include <QDateTime>
#include <QIODevice>

#include <algorithm>
#include <cstring>
#include <vector>

#include "data/core/money.h"

namespace {
// A new tag with a payload needs a case in encode, skip and decode. Without one in skip it would
// count as a single byte, and every later slot of the row would be read from the wrong place.
enum Tag : std::uint8_t {
    Null,
    False,
    True,
    Int,           // zig-zag varint
    LongLong,      // zig-zag varint
    Double,        // 8 bytes
    Date,          // zig-zag varint day number
    Time,          // varint milliseconds of the day
    LocalDateTime, // day number and milliseconds
    Latin1,        // varint length, bytes
    Utf16,         // varint length in characters, two bytes each
    Bytes,         // varint length, bytes
    Streamed,      // varint length, the value as QDataStream writes it
    Cents,         // zig-zag varint, an amount of Money
};

constexpr size_t HeaderSize = 6; // uint32 block size, uint16 value count

// Moves the sign into the lowest bit so that small negative numbers stay short as varints: 0, -1,
// 1, -2 become 0, 1, 2, 3. The shift is done unsigned because the top bit may fall out.
quint64 zigzag(qint64 v)
{
    return (static_cast<quint64>(v) << 1) ^ static_cast<quint64>(v >> 63);
}

qint64 unzigzag(quint64 v)
{
    // The low bit becomes a mask of all zeros or all ones: 3 gives 1 with every bit flipped, which
    // is -2.
    return static_cast<qint64>(v >> 1) ^ -static_cast<qint64>(v & 1);
}

using Buffer = std::vector<std::uint8_t>;

// Writes seven bits per byte, lowest first, with the high bit set while more follow: 300 becomes
// AC 02. Values below 128 take one byte, a full 64-bit number ten.
void putVarint(Buffer& out, quint64 v)
{
    while (v >= 0x80) {
        out.push_back(static_cast<std::uint8_t>((v & 0x7F) | 0x80));
        v >>= 7;
    }
    out.push_back(static_cast<std::uint8_t>(v));
}

void putBytes(Buffer& out, const void* data, size_t n)
{
    const auto* p = static_cast<const std::uint8_t*>(data);
    out.insert(out.end(), p, p + n);
}

// Leaves p behind the last byte read. The end is recognised by the clear high bit alone, so p must
// stand at a number written by putVarint.
quint64 getVarint(const std::uint8_t*& p)
{
    quint64 v = 0;
    int shift = 0;
    while (*p & 0x80) {
        v |= static_cast<quint64>(*p++ & 0x7F) << shift;
        shift += 7;
    }
    v |= static_cast<quint64>(*p++) << shift;
    return v;
}

void skipVarint(const std::uint8_t*& p)
{
    while (*p++ & 0x80) {
    }
}

bool fitsLatin1(const char16_t* s, size_t n)
{
    // Collecting all bits tells whether any character lies above 0xFF without a branch per
    // character: "aä" gives 0xE5 and fits, while a euro sign (0x20AC) does not. Empty text fits.
    char16_t any = 0;
    for (size_t i = 0; i < n; ++i)
        any |= s[i];
    return any <= 0xFF;
}

void encode(Buffer& out, const QVariant& v)
{
    // Only the tag is kept, so a typed null variant comes back as an invalid one without its type.
    if (v.isNull()) { // also an invalid variant
        out.push_back(Null);
        return;
    }
    const void* data = v.constData();
    switch (v.typeId()) {
    case QMetaType::Bool:
        out.push_back(*static_cast<const bool*>(data) ? True : False);
        return;
    case QMetaType::Int:
        out.push_back(Int);
        putVarint(out, zigzag(*static_cast<const int*>(data)));
        return;
    case QMetaType::LongLong:
        out.push_back(LongLong);
        putVarint(out, zigzag(*static_cast<const qlonglong*>(data)));
        return;
    case QMetaType::Double:
        out.push_back(Double);
        putBytes(out, data, sizeof(double));
        return;
    case QMetaType::QString: {
        const auto* s = static_cast<const QString*>(data);
        const auto* chars = reinterpret_cast<const char16_t*>(s->utf16());
        const auto n = static_cast<size_t>(s->size());
        if (fitsLatin1(chars, n)) {
            out.push_back(Latin1);
            putVarint(out, n);
            const size_t at = out.size();
            out.resize(at + n);
            std::uint8_t* dst = out.data() + at;
            for (size_t i = 0; i < n; ++i)
                dst[i] = static_cast<std::uint8_t>(chars[i]);
        } else {
            out.push_back(Utf16);
            putVarint(out, n);
            putBytes(out, chars, n * 2);
        }
        return;
    }
    case QMetaType::QDate: {
        const QDate& d = *static_cast<const QDate*>(data);
        if (d.isValid()) {
            out.push_back(Date);
            putVarint(out, zigzag(d.toJulianDay()));
            return;
        }
        break;
    }
    case QMetaType::QTime: {
        const QTime& t = *static_cast<const QTime*>(data);
        if (t.isValid()) {
            out.push_back(Time);
            putVarint(out, static_cast<quint64>(t.msecsSinceStartOfDay()));
            return;
        }
        break;
    }
    case QMetaType::QDateTime: {
        const QDateTime& dt = *static_cast<const QDateTime*>(data);
        // The short form has no room for a time zone and decode rebuilds it as local time, so UTC,
        // offset and zoned values go through the stream below.
        if (dt.isValid() && dt.timeSpec() == Qt::LocalTime) {
            out.push_back(LocalDateTime);
            putVarint(out, zigzag(dt.date().toJulianDay()));
            putVarint(out, static_cast<quint64>(dt.time().msecsSinceStartOfDay()));
            return;
        }
        break;
    }
    case QMetaType::QByteArray: {
        const QByteArray& b = *static_cast<const QByteArray*>(data);
        out.push_back(Bytes);
        putVarint(out, static_cast<quint64>(b.size()));
        putBytes(out, b.constData(), static_cast<size_t>(b.size()));
        return;
    }
    default:
        // The type id of Money is assigned at run time and cannot be a case label.
        if (v.metaType() == QMetaType::fromType<Money>()) {
            out.push_back(Cents);
            putVarint(out, zigzag(static_cast<const Money*>(data)->cents()));
            return;
        }
        break;
    }
    // Anything else keeps its exact type through the data stream.
    QByteArray streamed;
    {
        QDataStream stream(&streamed, QIODevice::WriteOnly);
        // decode sets the same stream version; the two must change together, or streamed values
        // could be read differently from how they were written.
        stream.setVersion(QDataStream::Qt_6_4);
        stream << v;
    }
    out.push_back(Streamed);
    putVarint(out, static_cast<quint64>(streamed.size()));
    putBytes(out, streamed.constData(), static_cast<size_t>(streamed.size()));
}

// Steps over one value.
const std::uint8_t* skip(const std::uint8_t* p)
{
    switch (*p++) {
    case Int:
    case LongLong:
    case Date:
    case Time:
    case Cents:
        skipVarint(p);
        return p;
    case Double:
        return p + sizeof(double);
    case LocalDateTime:
        skipVarint(p);
        skipVarint(p);
        return p;
    case Latin1:
    case Bytes:
    case Streamed: {
        const quint64 n = getVarint(p);
        return p + n;
    }
    case Utf16: {
        const quint64 n = getVarint(p);
        // The stored length counts UTF-16 units, hence two bytes for each.
        return p + 2 * n;
    }
    default: // Null, False, True
        return p;
    }
}

// Expects p at a tag. The values returned own their data, so they outlive the block.
QVariant decode(const std::uint8_t* p)
{
    switch (*p++) {
    case False:
        return false;
    case True:
        return true;
    case Int:
        return static_cast<int>(unzigzag(getVarint(p)));
    case LongLong:
        return unzigzag(getVarint(p));
    case Cents:
        return MoneyValue(Money::fromCents(unzigzag(getVarint(p))));
    case Double: {
        double d;
        // Payloads follow each other without padding and may start at any address, so multi-byte
        // values are copied out rather than read through a cast pointer.
        std::memcpy(&d, p, sizeof d);
        return d;
    }
    case Date:
        return QDate::fromJulianDay(unzigzag(getVarint(p)));
    case Time:
        return QTime::fromMSecsSinceStartOfDay(static_cast<int>(getVarint(p)));
    case LocalDateTime: {
        const QDate d = QDate::fromJulianDay(unzigzag(getVarint(p)));
        const QTime t = QTime::fromMSecsSinceStartOfDay(static_cast<int>(getVarint(p)));
        return QDateTime(d, t);
    }
    case Latin1: {
        const auto n = static_cast<qsizetype>(getVarint(p));
        return QString::fromLatin1(reinterpret_cast<const char*>(p), n);
    }
    case Utf16: {
        const auto n = static_cast<qsizetype>(getVarint(p));
        QString s(n, Qt::Uninitialized);
        std::memcpy(s.data(), p, static_cast<size_t>(n) * 2);
        return s;
    }
    case Bytes: {
        const auto n = static_cast<qsizetype>(getVarint(p));
        return QByteArray(reinterpret_cast<const char*>(p), n);
    }
    case Streamed: {
        const auto n = static_cast<qsizetype>(getVarint(p));
        // The stream reads straight from the block without copying it first.
        QDataStream stream(QByteArray::fromRawData(reinterpret_cast<const char*>(p), n));
        stream.setVersion(QDataStream::Qt_6_4);
        QVariant v;
        stream >> v;
        return v;
    }
    default:
        return {};
    }
}

// The count has to fit 16 bits and the total size 32. For a row of true and the int 150, the
// payload is one byte plus three (tag, AC 02), so the block takes 10 bytes and records a count of
// 2.
std::unique_ptr<std::uint8_t[]> makeBlock(int count, const std::uint8_t* payload, size_t payloadSize)
{
    const size_t total = HeaderSize + payloadSize;
    auto block = std::make_unique_for_overwrite<std::uint8_t[]>(total);
    const auto size32 = static_cast<quint32>(total);
    const auto count16 = static_cast<quint16>(count);
    std::memcpy(block.get(), &size32, 4);
    std::memcpy(block.get() + 4, &count16, 2);
    if (payloadSize)
        std::memcpy(block.get() + HeaderSize, payload, payloadSize);
    return block;
}
} // namespace

PackedRowValues::PackedRowValues(const PackedRowValues& other)
{
    *this = other;
}

PackedRowValues& PackedRowValues::operator=(const PackedRowValues& other)
{
    // Needed because assigning the new block frees the old one, which in a self-assignment is also
    // the source.
    if (this == &other)
        return *this;
    if (!other.m_data) {
        m_data.reset();
        return *this;
    }
    const size_t n = other.byteSize();
    m_data = std::make_unique_for_overwrite<std::uint8_t[]>(n);
    std::memcpy(m_data.get(), other.m_data.get(), n);
    return *this;
}

// The stored size includes the header, so a copy can take the block over as it is.
size_t PackedRowValues::byteSize() const
{
    if (!m_data)
        return 0;
    quint32 n;
    std::memcpy(&n, m_data.get(), 4);
    return n;
}

int PackedRowValues::size() const
{
    if (!m_data)
        return 0;
    quint16 n;
    std::memcpy(&n, m_data.get() + 4, 2);
    return n;
}

// Does not keep earlier values. A NULL is its tag byte alone, so the payload is simply one such
// byte per value.
void PackedRowValues::resize(int count)
{
    const Buffer nulls(static_cast<size_t>(std::max(count, 0)), Null);
    m_data = makeBlock(count, nulls.data(), nulls.size());
}

void PackedRowValues::assign(const QVariant* values, int count)
{
    // One buffer per thread, so rows can be packed on several threads at once.
    static thread_local Buffer scratch;
    scratch.clear(); // keeps its capacity from row to row
    for (int i = 0; i < count; ++i)
        encode(scratch, values[i]);
    m_data = makeBlock(count, scratch.data(), scratch.size());
}

void PackedRowValues::Builder::add(const QVariant& value)
{
    encode(m_buffer, value);
}

void PackedRowValues::Builder::addNull()
{
    m_buffer.push_back(Null);
}

// The builder does not count for itself: count must equal the number of add and addNull calls
// since the last take, since slotStart trusts it when walking the block.
PackedRowValues PackedRowValues::Builder::take(int count)
{
    PackedRowValues values;
    values.m_data = makeBlock(count, m_buffer.data(), m_buffer.size());
    m_buffer.clear();
    return values;
}

// Walks from the first value, so the cost grows with the slot number. For a slot out of range or a
// row without a block it gives null, which get turns into an invalid variant, isNull into true and
// set into no change.
const std::uint8_t* PackedRowValues::slotStart(int slot) const
{
    if (!m_data || slot < 0 || slot >= size())
        return nullptr;
    const std::uint8_t* p = m_data.get() + HeaderSize;
    for (int i = 0; i < slot; ++i)
        p = skip(p);
    return p;
}

QVariant PackedRowValues::get(int slot) const
{
    const std::uint8_t* p = slotStart(slot);
    return p ? decode(p) : QVariant();
}

bool PackedRowValues::isNull(int slot) const
{
    const std::uint8_t* p = slotStart(slot);
    return !p || *p == Null;
}

// The new value may differ in length from the old, so the block is rebuilt from the bytes before
// the slot, the new encoding and the bytes after it. Replacing the int 5 (two bytes) by 150
// (three) makes the block one byte longer. Pointers from slotStart are invalid afterwards.
void PackedRowValues::set(int slot, const QVariant& value)
{
    const std::uint8_t* start = slotStart(slot);
    if (!start)
        return;
    const std::uint8_t* end = skip(start);
    const std::uint8_t* base = m_data.get() + HeaderSize;
    const std::uint8_t* stop = m_data.get() + byteSize();
    Buffer payload;
    payload.reserve(static_cast<size_t>(stop - base) + 16);
    payload.insert(payload.end(), base, start);
    encode(payload, value);
    payload.insert(payload.end(), end, stop);
    m_data = makeBlock(size(), payload.data(), payload.size());
}

/*
 * Fetches the compressed documents of an eGK over the card channel and inflates them. PD is read
 * first, behind its two-byte length, then VD and the optional GVD through a table of eight bytes
 * at the start of their file. All ranges land at the start of one shared buffer, so each must be
 * inflated or decoded before the next is read. Failed commands return a result, while bad data
 * throws and becomes DataInvalid in ReadEGKFiles.
 */
#include "components/cardreader/egk_files.h"

#include <algorithm>
#include <vector>

#include "components/cardreader/card_parsers.h"

namespace {

constexpr int ChunkSize = 254;

class EGKReader {
public:
    explicit EGKReader(CardChannel& channel) : m_channel(channel), m_buffer(EGKReadBufferSize) {}

    EGKReadResult run(TZorvDevCTAPI_EGK& egk);

private:
    struct Range {
        int received = 0;   // bytes of the file now at the start of the buffer
        quint16 lastSw = 0; // status word of the last chunk
    };

    [[noreturn]] static void invalid(const char* why) { throw CardDataError(QString::fromLatin1(why)); }
    // Both bytes are promoted to int, so the result lies between 0 and 65535.
    int readBE16(int position) const { return m_buffer[position] << 8 | m_buffer[position + 1]; }
    // count + 2 bytes of the selected file from offset, chunk by chunk, to the start of the buffer.
    Range readEGKRange(int offset, int count);
    QByteArray inflate(int from, int count) const { return InflateToString(m_buffer.data() + from, count); }

    CardChannel& m_channel;
    std::vector<quint8> m_buffer;
};

EGKReader::Range EGKReader::readEGKRange(int offset, int count)
{
    const int total = count + 2;
    // Offsets of READ BINARY have 15 bits; the last chunk's status word must fit behind its data.
    if (count < 0 || offset < 0 || offset + total > 0x8000 || total + 2 > EGKReadBufferSize)
        invalid("eGK: Bereich außerhalb der Datei");
    Range range;
    // A range of 302 bytes is read as 254 and then 48.
    for (int p = 0; p < total; p += ChunkSize) {
        const int n = std::min(total - p, ChunkSize);
        const int at = offset + p;
        const CardReply reply =
            m_channel.transmit(0, Apdu({0x00, 0xB0, at >> 8, at & 0xFF, 0x00, n >> 8, n & 0xFF}), n + 2);
        // A reply longer than asked is refused before the copy, which keeps the data within the
        // checked range.
        if (reply.rc != 0 || reply.data.size() > n)
            invalid("eGK: ung. Teilblock");
        std::copy(reply.data.cbegin(), reply.data.cend(), m_buffer.begin() + p);
        range.received = p + static_cast<int>(reply.data.size());
        range.lastSw = reply.sw;
        if (reply.data.size() < n) // the file ends here
            break;
    }
    return range;
}

EGKReadResult EGKReader::run(TZorvDevCTAPI_EGK& egk)
{
    // Personal data: a two-byte length, then the container.
    if (!m_channel.transmit(0, Apdu({0x00, 0xA4, 0x02, 0x0C, 0x02, 0xD0, 0x01}), 2).ok())
        return EGKReadResult::CommandFailed;
    CardReply reply = m_channel.transmit(0, Apdu({0x00, 0xB0, 0x81, 0x00, 0x02}), 4);
    if (!reply.ok())
        return EGKReadResult::CommandFailed;
    if (reply.data.size() < 2)
        invalid("eGK: Längenfeld fehlt");
    const int pdLength = static_cast<quint8>(reply.data[0]) << 8 | static_cast<quint8>(reply.data[1]);
    if (pdLength == 0)
        invalid("eGK: keine persönlichen Daten");
    // The range starts at the length field, and the two extra bytes make up for it: a length of
    // 300 reads 302 bytes, and the container begins at 2.
    Range range = readEGKRange(0, pdLength);
    if (range.lastSw != 0x9000)
        return EGKReadResult::CommandFailed;
    if (range.received < pdLength + 2)
        invalid("eGK: persönliche Daten unvollständig");
    egk.PD = inflate(2, pdLength);

    // Insurance data: start and end (inclusive) of VD and of the protected GVD.
    if (!m_channel.transmit(0, Apdu({0x00, 0xA4, 0x02, 0x0C, 0x02, 0xD0, 0x02}), 2).ok())
        return EGKReadResult::CommandFailed;
    reply = m_channel.transmit(0, Apdu({0x00, 0xB0, 0x82, 0x00, 0x08}), 10);
    if (!reply.ok())
        return EGKReadResult::CommandFailed;
    if (reply.data.size() < 8)
        invalid("eGK: Zeiger der Versichertendaten fehlen");
    std::copy_n(reply.data.cbegin(), 8, m_buffer.begin());
    // Decoded before any container is read, because that overwrites the table in the buffer.
    const int vdStart = readBE16(0);
    const int vdEnd = readBE16(2);
    const int gvdStart = readBE16(4);
    const int gvdEnd = readBE16(6);

    auto readContainer = [this](int start, int end) {
        if (end < start)
            invalid("eGK: Zeiger der Versichertendaten ungültig");
        // The end is inclusive, so this asks for one byte more than the container has: 8 to 307
        // holds 300 bytes and 301 are requested. The extra byte may lie behind the end of the
        // file, hence the check on the bytes received.
        const Range r = readEGKRange(start, end - start);
        if (r.received < end - start + 1)
            invalid("eGK: Versichertendaten unvollständig");
        return inflate(0, end - start + 1);
    };
    egk.VD = readContainer(vdStart, vdEnd);
    // Both pointers at 0xFFFF mean that the card has no GVD, and egk.GVD stays empty.
    if (gvdStart != 0xFFFF || gvdEnd != 0xFFFF) {
        // A start below 8 would lie inside the pointer table itself.
        if (gvdStart < 8)
            invalid("eGK: Zeiger der geschützten Daten ungültig");
        egk.GVD = readContainer(gvdStart, gvdEnd);
    }
    return EGKReadResult::Ok;
}

} // namespace

EGKReadResult ReadEGKFiles(CardChannel& channel, TZorvDevCTAPI_EGK& egk)
{
    egk.clear();
    try {
        // Only Ok promises complete documents; after CommandFailed, egk may already hold the PD.
        return EGKReader(channel).run(egk);
    } catch (const std::exception&) {
        egk.clear();
        return EGKReadResult::DataInvalid;
    }
}

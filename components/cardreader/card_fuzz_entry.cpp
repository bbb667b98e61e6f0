/*
 * Feeds arbitrary bytes to the card parsers without a reader attached. The first byte picks the
 * target and the rest is its payload: raw card data, a compressed stream, one of three documents,
 * or the content of a simulated card. The simulated card answers the file reader's commands, and
 * what was read then goes through the same document parsing as the direct cases. Results are
 * dropped, since only the parsers' behaviour on the input matters.
 */
#include "components/cardreader/card_fuzz_entry.h"

#include "components/cardreader/card_parsers.h"
#include "components/cardreader/egk_documents.h"
#include "components/cardreader/egk_files.h"

namespace {

// Fixed partner document for the cases in which the payload is VD or GVD.
const QByteArray DefaultPD = QByteArrayLiteral(
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?><PD><Versicherter><Versicherten_ID>A123456780</Versicherten_ID>"
    "<Person><Geburtsdatum>19650412</Geburtsdatum><Geschlecht>W</Geschlecht></Person></Versicherter></PD>");
const QByteArray DefaultVD = QByteArrayLiteral(
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?><VD><Versicherter><Versicherungsschutz><Ende>20251231</Ende>"
    "</Versicherungsschutz><Zusatzinfos><ZusatzinfosGKV><Rechtskreis>1</Rechtskreis><Versichertenart>1"
    "</Versichertenart><Versichertenstatus_RSA>1</Versichertenstatus_RSA></ZusatzinfosGKV></Zusatzinfos>"
    "</Versicherter></VD>");

// An electronic card holding EF.PD and EF.VD, answering SELECT and READ BINARY as the reader sends them.
class MemoryEGK : public CardChannel {
public:
    MemoryEGK(QByteArray pd, QByteArray vd) : m_pd(std::move(pd)), m_vd(std::move(vd)) {}

    CardReply transmit(quint8, const QByteArray& command, int responseSize) override
    {
        CardReply reply;
        // Bytes past the end of the command read as 0, so short commands need no further length
        // checks below.
        const auto byte = [&](int i) { return i < command.size() ? static_cast<quint8>(command[i]) : 0; };
        if (command.size() < 5) {
            reply.sw = 0x6700;
            return reply;
        }
        if (byte(1) == 0xA4) {
            // The file id follows the five header bytes, high byte first: D0 01 selects PD, D0 02
            // selects VD. An unknown id also drops the earlier selection.
            const int fid = byte(5) << 8 | byte(6);
            m_current = fid == 0xD001 ? &m_pd : fid == 0xD002 ? &m_vd : nullptr;
            reply.sw = m_current ? 0x9000 : 0x6A82;
            return reply;
        }
        if (byte(1) != 0xB0) {
            reply.sw = 0x6D00;
            return reply;
        }
        int offset = 0;
        int le = 0;
        // With the top bit of P1 set, its low five bits name the file and only P2 is left for the
        // offset (0 to 255). Otherwise both bytes form a 15-bit offset into the file selected
        // before.
        if (byte(2) & 0x80) {
            const int sfi = byte(2) & 0x1F;
            m_current = sfi == 1 ? &m_pd : sfi == 2 ? &m_vd : nullptr;
            offset = byte(3);
            le = byte(4) ? byte(4) : 256;
        } else {
            offset = byte(2) << 8 | byte(3);
            // Seven bytes or more mean the extended form, with the length in bytes 5 and 6. A
            // length of 0 asks for the maximum of the form, 65536 or 256.
            le = command.size() >= 7 ? (byte(5) << 8 | byte(6)) : byte(4);
            if (le == 0)
                le = command.size() >= 7 ? 65536 : 256;
        }
        // An offset equal to the file size is still allowed and yields no data with 0x6282.
        if (!m_current || offset > m_current->size()) {
            reply.sw = m_current ? 0x6B00 : 0x6986;
            return reply;
        }
        const int n = std::min<int>(le, static_cast<int>(m_current->size()) - offset);
        // The reply buffer must also hold the two status bytes.
        if (n + 2 > responseSize) {
            reply.rc = 11;
            return reply;
        }
        reply.data = m_current->mid(offset, n);
        // A short read is reported as end of file: 300 bytes, offset 256 and length 256 give 44
        // bytes and 0x6282.
        reply.sw = n < le ? 0x6282 : 0x9000;
        return reply;
    }

private:
    QByteArray m_pd;
    QByteArray m_vd;
    // Points into this object's own m_pd or m_vd, so a copied card would still refer to the
    // original's files.
    const QByteArray* m_current = nullptr;
};

// CardDataError is the normal way to reject a document and stops here; an exception of another
// type passes on to the caller.
void parseDocuments(const QByteArray& pd, const QByteArray& vd, const QByteArray& gvd)
{
    TZorvDevCTAPI_EGK egk;
    egk.PD = pd;
    egk.VD = vd;
    egk.GVD = gvd;
    TZorvDevCTAPI_KVK kvk;
    try {
        ParseEGKData(egk, kvk);
    } catch (const CardDataError&) {
    }
}

} // namespace

void FuzzCardParsers(const uint8_t* data, size_t size)
{
    if (size == 0)
        return;
    const QByteArray payload(reinterpret_cast<const char*>(data) + 1, static_cast<qsizetype>(size - 1));
    // The remainder spreads all 256 values over the seven cases: 1 and 8 both pick the member
    // card.
    switch (data[0] % 7) {
    case 0: {
        TZorvDevCTAPI_KVK kvk;
        // 256 bytes is the most that a READ BINARY with a one-byte length of 0 returns, which is
        // how the reader fetches this template.
        ParseKVKTemplate(payload.left(256), kvk);
        break;
    }
    case 1: {
        TZorvDevCTAPI_MOVANTA card;
        ParseMemberCard(payload, card);
        // Latin-1 maps each byte to one character, so the text routines meet every value from 0 to
        // 255.
        const QString text = QString::fromLatin1(payload);
        AnsiToDin(text);
        PackPin(text);
        BuildMemberCardBytes(text);
        break;
    }
    case 2:
        try {
            InflateToString(reinterpret_cast<const quint8*>(payload.constData()), static_cast<int>(payload.size()));
        } catch (const CardDataError&) {
        }
        break;
    case 3:
        parseDocuments(payload, DefaultVD, {});
        break;
    case 4:
        parseDocuments(DefaultPD, payload, {});
        break;
    case 5:
        parseDocuments(DefaultPD, DefaultVD, payload);
        break;
    case 6: {
        // Two bytes: the size of EF.PD; then EF.PD, then EF.VD.
        if (payload.size() < 2)
            return;
        // The stated size is cut to what is left: 01 00 followed by ten bytes claims 256, so PD
        // gets the ten and VD is empty.
        const int pdSize = std::min<int>(static_cast<quint8>(payload[0]) << 8 | static_cast<quint8>(payload[1]),
                                         static_cast<int>(payload.size()) - 2);
        MemoryEGK card(payload.mid(2, pdSize), payload.mid(2 + pdSize));
        TZorvDevCTAPI_EGK egk;
        if (ReadEGKFiles(card, egk) == EGKReadResult::Ok)
            parseDocuments(egk.PD, egk.VD, egk.GVD);
        break;
    }
    }
}

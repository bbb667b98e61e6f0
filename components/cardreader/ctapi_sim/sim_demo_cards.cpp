/*
 * Builds the image texts of the demo cards, in the format that SimCard::FromImage parses.
 * DemoCardImage picks a card by name; memory cards are laid out byte by byte and written by
 * memoryImage, while health cards take XML templates through document for the encoding, then
 * through EGKImage, which compresses them with Gzip and adds the length and offset headers. Text
 * is held as UTF-8 and converted just before it is stored, so lengths have to be taken after the
 * conversion.
 */
#include "components/cardreader/ctapi_sim/sim_demo_cards.h"

#include <cstring>
#include <zlib.h>

namespace {

// The card alphabet (DIN 66003) writes the umlauts where ASCII has brackets and braces.
std::string din(const std::string& utf8)
{
    std::string out;
    for (size_t i = 0; i < utf8.size(); ++i) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        // The umlauts and ß are two UTF-8 bytes starting with C3; the second is consumed here, so
        // each pair yields one output character. Other characters led by C3 become a blank, and
        // bytes outside such pairs are copied unchanged.
        if (c == 0xC3 && i + 1 < utf8.size()) {
            const auto d = static_cast<unsigned char>(utf8[++i]);
            switch (d) {
            case 0x84:
                out += '[';
                break; // Ä
            case 0x96:
                out += '\\';
                break; // Ö
            case 0x9C:
                out += ']';
                break; // Ü
            case 0xA4:
                out += '{';
                break; // ä
            case 0xB6:
                out += '|';
                break; // ö
            case 0xBC:
                out += '}';
                break; // ü
            case 0x9F:
                out += '~';
                break; // ß
            default:
                out += ' ';
                break;
            }
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

// UTF-8 to ISO-8859-15 for the characters the demo documents use.
std::string latin9(const std::string& utf8)
{
    std::string out;
    for (size_t i = 0; i < utf8.size();) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        unsigned cp = c;
        size_t n = 1;
        // Decodes two- and three-byte sequences into a code point: Š is C5 A0, giving 5 << 6 |
        // 0x20 = 0x160. The length tests keep a sequence cut off at the end from being read past
        // the string.
        if (c >= 0xE0 && i + 2 < utf8.size()) {
            cp = (c & 0x0F) << 12 | (utf8[i + 1] & 0x3F) << 6 | (utf8[i + 2] & 0x3F);
            n = 3;
        } else if (c >= 0xC0 && i + 1 < utf8.size()) {
            cp = (c & 0x1F) << 6 | (utf8[i + 1] & 0x3F);
            n = 2;
        }
        i += n;
        // These eight characters sit at places where ISO-8859-15 departs from ISO-8859-1. Other
        // code points below 0x100 equal their byte value; anything higher becomes a question mark.
        switch (cp) {
        case 0x20AC:
            out += '\xA4';
            break;
        case 0x0160:
            out += '\xA6';
            break;
        case 0x0161:
            out += '\xA8';
            break;
        case 0x017D:
            out += '\xB4';
            break;
        case 0x017E:
            out += '\xB8';
            break;
        case 0x0152:
            out += '\xBC';
            break;
        case 0x0153:
            out += '\xBD';
            break;
        case 0x0178:
            out += '\xBE';
            break;
        default:
            out += cp < 0x100 ? static_cast<char>(cp) : '?';
            break;
        }
    }
    return out;
}

// The length is that of the converted value, since ß takes two bytes in UTF-8 but one on the card.
// It is stored in a single byte, so a value must stay below 256 bytes.
void appendObject(Bytes& tlv, uint8_t tag, const std::string& utf8)
{
    const std::string value = din(utf8);
    tlv.push_back(tag);
    tlv.push_back(static_cast<uint8_t>(value.size()));
    tlv.insert(tlv.end(), value.begin(), value.end());
}

// A negative offset leaves the kvk-offset line out, and the card then answers 6A82 when the
// insurance application is selected.
std::string memoryImage(const Bytes& memory, int kvkOffset)
{
    std::string image = "type memory\nmemory " + ToHex(memory.data(), memory.size()) + "\n";
    if (kvkOffset >= 0)
        image += "kvk-offset " + std::to_string(kvkOffset) + "\n";
    return image;
}

std::string kvkImage()
{
    Bytes objects;
    appendObject(objects, 0x80, "AOK Nordost");
    appendObject(objects, 0x81, "9519005");
    appendObject(objects, 0x8F, "72");
    appendObject(objects, 0x82, "A987654320");
    appendObject(objects, 0x83, "1000");
    appendObject(objects, 0x90, "1");
    appendObject(objects, 0x85, "Jürgen");
    appendObject(objects, 0x87, "Müller");
    appendObject(objects, 0x88, "01031958");
    appendObject(objects, 0x89, "Hauptstraße 5");
    appendObject(objects, 0x8A, "D");
    appendObject(objects, 0x8B, "10115");
    appendObject(objects, 0x8C, "Berlin");
    appendObject(objects, 0x8D, "1229");
    // Added as raw bytes, tag, length and value, because this value is not text to be converted.
    objects.insert(objects.end(), {0x8E, 0x01, 0x5A});
    Bytes memory(30, 0x00); // the card's own header and directory
    // Tag 60 wraps the objects, and 81 announces one length byte, which reaches up to 255. The
    // objects here take 115 bytes, so the header is 60 81 73 and the contents end at byte 148 of
    // 256.
    memory.push_back(0x60);
    memory.push_back(0x81);
    memory.push_back(static_cast<uint8_t>(objects.size()));
    memory.insert(memory.end(), objects.begin(), objects.end());
    // The offset equals the size of the leading block, so that selecting the application makes
    // offset 0 point at tag 60. Both numbers have to change together.
    return memoryImage(memory, 30);
}

// Puts an 8-byte header at offset 32 and a 10-byte key at offset 40. resize pads short texts with
// blanks and cuts long ones, and it runs after din so that the widths count card bytes. FromImage
// fills the rest of the memory with FF.
std::string memberImage(const std::string& header, const std::string& key)
{
    Bytes memory(32, 0x00);
    std::string text = din(header);
    text.resize(8, ' ');
    std::string k = din(key);
    k.resize(10, ' ');
    text += k;
    memory.insert(memory.end(), text.begin(), text.end());
    return memoryImage(memory, -1);
}

// %ENC% is filled in by document. The Š lies outside ISO-8859-1, so this text also exercises the
// special cases in latin9.
const char* const DemoPD =
    R"(<?xml version="1.0" encoding="%ENC%" standalone="yes"?>
<vsd:UC_PersoenlicheVersichertendatenXML xmlns:vsd="http://ws.gematik.de/fa/vsdm/vsd/v5.2" CDM_VERSION="5.2.0">
  <vsd:Versicherter>
    <vsd:Versicherten_ID>X110000001</vsd:Versicherten_ID>
    <vsd:Person>
      <vsd:Geburtsdatum>19650412</vsd:Geburtsdatum>
      <vsd:Vorname>Šárka</vsd:Vorname>
      <vsd:Nachname>Größe-Müller</vsd:Nachname>
      <vsd:Geschlecht>W</vsd:Geschlecht>
      <vsd:Vorsatzwort>von</vsd:Vorsatzwort>
      <vsd:Titel>Dr.</vsd:Titel>
      <vsd:StrassenAdresse>
        <vsd:Postleitzahl>10117</vsd:Postleitzahl>
        <vsd:Ort>Berlin</vsd:Ort>
        <vsd:Land><vsd:Wohnsitzlaendercode>D</vsd:Wohnsitzlaendercode></vsd:Land>
        <vsd:Strasse>Friedrichstraße</vsd:Strasse>
        <vsd:Hausnummer>12a</vsd:Hausnummer>
      </vsd:StrassenAdresse>
    </vsd:Person>
  </vsd:Versicherter>
</vsd:UC_PersoenlicheVersichertendatenXML>
)";

// Pure ASCII, so the two encodings of this document differ in nothing but the declared name.
const char* const DemoVD =
    R"(<?xml version="1.0" encoding="%ENC%" standalone="yes"?>
<vsd:UC_AllgemeineVersicherungsdatenXML xmlns:vsd="http://ws.gematik.de/fa/vsdm/vsd/v5.2" CDM_VERSION="5.2.0">
  <vsd:Versicherter>
    <vsd:Versicherungsschutz>
      <vsd:Beginn>20200101</vsd:Beginn>
      <vsd:Ende>20291231</vsd:Ende>
      <vsd:Kostentraeger>
        <vsd:Kostentraegerkennung>109519005</vsd:Kostentraegerkennung>
        <vsd:Kostentraegerlaendercode>D</vsd:Kostentraegerlaendercode>
        <vsd:Name>AOK Nordost</vsd:Name>
      </vsd:Kostentraeger>
    </vsd:Versicherungsschutz>
    <vsd:Zusatzinfos>
      <vsd:ZusatzinfosGKV>
        <vsd:Versichertenart>1</vsd:Versichertenart>
        <vsd:Rechtskreis>1</vsd:Rechtskreis>
        <vsd:Versichertenstatus_RSA>1</vsd:Versichertenstatus_RSA>
        <vsd:Zusatzinfos_Abrechnung_GKV>
          <vsd:WOP>72</vsd:WOP>
        </vsd:Zusatzinfos_Abrechnung_GKV>
      </vsd:ZusatzinfosGKV>
    </vsd:Zusatzinfos>
  </vsd:Versicherter>
</vsd:UC_AllgemeineVersicherungsdatenXML>
)";

// Stored behind the VD document in the same card file, see EGKImage.
const char* const DemoGVD =
    R"(<?xml version="1.0" encoding="%ENC%" standalone="yes"?>
<vsd:UC_GeschuetzteVersichertendatenXML xmlns:vsd="http://ws.gematik.de/fa/vsdm/vsd/v5.2" CDM_VERSION="5.2.0">
  <vsd:DMP_Kennzeichnung>4</vsd:DMP_Kennzeichnung>
</vsd:UC_GeschuetzteVersichertendatenXML>
)";

// The declared encoding and the actual bytes have to change together, or an XML parser would
// misread the umlauts. A template must contain the marker: replace throws when find does not
// locate it.
std::string document(const char* text, bool utf8)
{
    std::string doc = text;
    const std::string marker = "%ENC%";
    doc.replace(doc.find(marker), marker.size(), utf8 ? "UTF-8" : "ISO-8859-15");
    return utf8 ? doc : latin9(doc);
}

} // namespace

Bytes Gzip(const std::string& data)
{
    z_stream zs{};
    // Adding 16 to the window bits makes zlib write a gzip header and trailer instead of its own
    // format.
    deflateInit2(&zs, Z_BEST_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY);
    // deflateBound covers the worst case for these settings, so the single deflate call with
    // Z_FINISH can complete without a loop. The buffer is cut to the bytes written afterwards.
    Bytes out(deflateBound(&zs, static_cast<uLong>(data.size())) + 32);
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    zs.avail_in = static_cast<uInt>(data.size());
    zs.next_out = out.data();
    zs.avail_out = static_cast<uInt>(out.size());
    deflate(&zs, Z_FINISH);
    out.resize(zs.total_out);
    deflateEnd(&zs);
    return out;
}

std::string EGKImage(const std::string& pd, const std::string& vd, const std::string& gvd)
{
    const Bytes pdZip = Gzip(pd);
    // PD starts with the length of the compressed data, high byte first: 700 bytes give 02 BC. The
    // zeros added behind it are not counted, so a reader has to go by this length and not by the
    // file's end.
    Bytes pdFile{static_cast<uint8_t>(pdZip.size() >> 8), static_cast<uint8_t>(pdZip.size() & 0xFF)};
    pdFile.insert(pdFile.end(), pdZip.begin(), pdZip.end());
    pdFile.resize(pdFile.size() + 16, 0x00);

    const Bytes vdZip = Gzip(vd);
    const Bytes gvdZip = gvd.empty() ? Bytes() : Gzip(gvd);
    // VD starts with four two-byte offsets, which take 8 bytes, so the first document begins at 8.
    // End offsets are inclusive: with 600 and 120 compressed bytes the documents lie at 8 to 607
    // and 608 to 727. An empty gvd is marked by FFFF in both of its offsets. Offsets have to fit
    // 16 bits.
    const size_t vdStart = 8;
    const size_t vdEnd = vdStart + vdZip.size() - 1;
    const size_t gvdStart = gvd.empty() ? 0xFFFF : vdEnd + 1;
    const size_t gvdEnd = gvd.empty() ? 0xFFFF : gvdStart + gvdZip.size() - 1;
    Bytes vdFile;
    for (size_t v : {vdStart, vdEnd, gvdStart, gvdEnd}) {
        vdFile.push_back(static_cast<uint8_t>(v >> 8));
        vdFile.push_back(static_cast<uint8_t>(v & 0xFF));
    }
    vdFile.insert(vdFile.end(), vdZip.begin(), vdZip.end());
    vdFile.insert(vdFile.end(), gvdZip.begin(), gvdZip.end());
    vdFile.resize(vdFile.size() + 16, 0x00);

    return "type processor\nfile PD " + ToHex(pdFile.data(), pdFile.size()) + "\nfile VD " +
           ToHex(vdFile.data(), vdFile.size()) + "\n";
}

// The argument matters for "member" alone, as its key. An unknown name gives an empty text and, if
// error is not null, a message listing the valid names.
std::string DemoCardImage(const std::string& name, const std::string& argument, std::string* error)
{
    if (name == "kvk")
        return kvkImage();
    if (name == "egk" || name == "egk-utf8") {
        const bool utf8 = name == "egk-utf8";
        return EGKImage(document(DemoPD, utf8), document(DemoVD, utf8), document(DemoGVD, utf8));
    }
    if (name == "member")
        return memberImage("MOVANTA", argument.empty() ? "KN00000001" : argument);
    // No bytes are given, so FromImage turns this into 256 bytes of FF.
    if (name == "blank")
        return memoryImage({}, -1);
    // Same layout as a member card but with a different header, so the two can be told apart by
    // the 8 bytes at offset 32.
    if (name == "other")
        return memberImage("FITCARD", "0000004711");
    if (error)
        *error = "unbekannte Demokarte '" + name + "' (kvk, egk, egk-utf8, member, blank, other)";
    return {};
}

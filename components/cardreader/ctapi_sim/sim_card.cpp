/*
 * Turns the text description of a card into a SimCard and answers ISO 7816 command APDUs as that
 * card would. FromImage builds the card line by line; command then checks length and class and
 * hands the APDU to the handler for the card kind, which answers with file data through readFile
 * or with a bare status word. The selected file, the PIN verification and the retry counter
 * persist between commands, so a SELECT has to precede a plain READ BINARY; activate drops the
 * first two.
 */
#include "components/cardreader/ctapi_sim/sim_card.h"

#include <algorithm>
#include <cstring>
#include <sstream>

namespace {

constexpr uint8_t KvkAid[] = {0xD2, 0x76, 0x00, 0x00, 0x01, 0x01};
constexpr uint8_t EgkAid[] = {0xD2, 0x76, 0x00, 0x00, 0x01, 0x02};

// The status word goes behind the data high byte first, so 0x6A82 ends the answer as 6A 82.
Bytes withSw(Bytes data, uint16_t sw)
{
    data.push_back(static_cast<uint8_t>(sw >> 8));
    data.push_back(static_cast<uint8_t>(sw & 0xFF));
    return data;
}

// Compares the command data, which starts at byte 5 behind the length byte. The length is tested
// first so that a short APDU is not read past its end; bytes after the data, such as an Le, are
// tolerated.
bool dataIs(const uint8_t* apdu, size_t length, const uint8_t* expected, size_t n)
{
    return length >= 5 + n && apdu[4] == n && std::memcmp(apdu + 5, expected, n) == 0;
}

} // namespace

Bytes StatusWord(uint16_t sw)
{
    return withSw({}, sw);
}

// Text without digits gives an empty vector, not nullopt, so a "memory" line with nothing behind
// it is accepted.
std::optional<Bytes> ParseHex(const std::string& text)
{
    Bytes bytes;
    // Holds the first digit of a pair, or -1 when none is waiting. Blanks are skipped even inside
    // a pair, so "4 1" gives 0x41.
    int high = -1;
    for (char c : text) {
        int v;
        if (c >= '0' && c <= '9')
            v = c - '0';
        else if (c >= 'a' && c <= 'f')
            v = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F')
            v = c - 'A' + 10;
        else if (c == ' ' || c == '\t' || c == '\r')
            continue;
        else
            return std::nullopt;
        if (high < 0) {
            high = v;
        } else {
            bytes.push_back(static_cast<uint8_t>(high << 4 | v));
            high = -1;
        }
    }
    if (high >= 0)
        return std::nullopt;
    return bytes;
}

std::string ToHex(const uint8_t* data, size_t size)
{
    static const char digits[] = "0123456789ABCDEF";
    std::string text;
    for (size_t i = 0; i < size; ++i) {
        text += digits[data[i] >> 4];
        text += digits[data[i] & 0xF];
    }
    return text;
}

// Data is collected for both kinds and the memory checks run at the end, so "type" may follow the
// data. Repeated memory and file lines append, while a repeated type, pin or kvk-offset replaces
// the earlier one.
std::optional<SimCard> SimCard::FromImage(const std::string& image, std::string* error)
{
    SimCard card;
    bool typed = false;
    std::istringstream lines(image);
    std::string line;
    int number = 0;
    // Blank and comment lines count too, so the number matches the image text; a fault found after
    // the loop names the last line. The caller may pass a null error.
    auto fail = [&](const std::string& why) {
        if (error)
            *error = "Kartenabbild Zeile " + std::to_string(number) + ": " + why;
        return std::nullopt;
    };
    while (std::getline(lines, line)) {
        ++number;
        std::istringstream words(line);
        std::string key;
        if (!(words >> key) || key[0] == '#')
            continue;
        // The rest keeps its leading blank, which ParseHex and stoi both skip.
        std::string rest;
        std::getline(words, rest);
        if (key == "type") {
            std::istringstream v(rest);
            std::string type;
            v >> type;
            if (type == "memory")
                card.m_kind = Kind::Memory;
            else if (type == "processor")
                card.m_kind = Kind::Processor;
            else
                return fail("unbekannter Kartentyp '" + type + "'");
            typed = true;
        } else if (key == "memory") {
            const auto bytes = ParseHex(rest);
            if (!bytes)
                return fail("ungültige Hex-Daten");
            card.m_memory.insert(card.m_memory.end(), bytes->begin(), bytes->end());
        } else if (key == "kvk-offset") {
            // stoi throws when there is no number or it does not fit an int. A negative value
            // passes and acts like a missing entry: the card has no insurance application.
            try {
                card.m_kvkOffset = std::stoi(rest);
            } catch (...) {
                return fail("ungültiger Offset");
            }
        } else if (key == "pin") {
            const auto bytes = ParseHex(rest);
            if (!bytes || bytes->size() != 3)
                return fail("PIN braucht 6 Hex-Ziffern");
            std::copy(bytes->begin(), bytes->end(), card.m_pin.begin());
        } else if (key == "file") {
            std::istringstream v(rest);
            std::string name, hex;
            v >> name;
            std::getline(v, hex);
            const auto bytes = ParseHex(hex);
            if (!bytes)
                return fail("ungültige Hex-Daten");
            if (name != "PD" && name != "VD")
                return fail("unbekannte Datei '" + name + "'");
            Bytes& file = name == "PD" ? card.m_pd : card.m_vd;
            file.insert(file.end(), bytes->begin(), bytes->end());
        } else {
            return fail("unbekannter Eintrag '" + key + "'");
        }
    }
    if (!typed)
        return fail("'type' fehlt");
    // Short contents are filled with FF, so the bounds checks in the commands can rely on 256
    // bytes. Processor files keep the length given in the image.
    if (card.m_kind == Kind::Memory) {
        if (card.m_memory.size() > 256)
            return fail("Speicherkarte hat höchstens 256 Bytes");
        card.m_memory.resize(256, 0xFF);
        if (card.m_kvkOffset >= 256)
            return fail("kvk-offset außerhalb des Speichers");
    }
    return card;
}

std::string SimCard::description() const
{
    std::string text = m_kind == Kind::Memory ? "Speicherkarte" : "Prozessorkarte";
    if (!m_label.empty())
        text += " " + m_label;
    return text;
}

// The retry counter is left alone, so a PIN blocked by wrong attempts stays blocked after a new
// activation.
void SimCard::activate()
{
    m_verified = false;
    m_selected = Selected::None;
}

Bytes SimCard::command(const uint8_t* apdu, size_t length)
{
    // The handlers read the four header bytes unchecked and rely on this test; they check the
    // length themselves before they touch byte 4 or later.
    if (length < 4)
        return StatusWord(0x6700);
    if (apdu[0] != 0x00)
        return StatusWord(0x6E00);
    return m_kind == Kind::Memory ? memoryCommand(apdu, length) : processorCommand(apdu, length);
}

// The offset counts from start, and reading stops at the end of the file. With 256 bytes and start
// 30, 226 are readable: offset 200 with le 100 gives 26 bytes and 6282, offset 226 gives no data
// and 6282, offset 227 gives 6B00.
Bytes SimCard::readFile(const Bytes& file, size_t start, size_t offset, size_t le) const
{
    const size_t size = file.size() - std::min(start, file.size());
    if (offset > size)
        return StatusWord(0x6B00);
    const size_t n = std::min(le, size - offset);
    Bytes data(file.begin() + static_cast<long>(start + offset), file.begin() + static_cast<long>(start + offset + n));
    return withSw(std::move(data), n < le ? 0x6282 : 0x9000);
}

Bytes SimCard::memoryCommand(const uint8_t* apdu, size_t length)
{
    const uint8_t ins = apdu[1];
    const size_t offset = static_cast<size_t>(apdu[2]) << 8 | apdu[3];
    switch (ins) {
    case 0xA4:
        // A failed SELECT leaves the previous selection in place.
        if (apdu[2] == 0x04 && dataIs(apdu, length, KvkAid, sizeof KvkAid)) {
            if (m_kvkOffset < 0)
                return StatusWord(0x6A82);
            m_selected = Selected::KVK;
            return StatusWord(0x9000);
        }
        if (apdu[2] == 0x00 && length >= 7 && apdu[4] == 2 && apdu[5] == 0x3F && apdu[6] == 0x00) {
            m_selected = Selected::MasterFile;
            return StatusWord(0x9000);
        }
        return StatusWord(0x6A82);
    case 0xB0: {
        if (length != 5)
            return StatusWord(0x6700);
        // An Le byte of 0 asks for 256 bytes.
        const size_t le = apdu[4] ? apdu[4] : 256;
        if (m_selected == Selected::MasterFile)
            return readFile(m_memory, 0, offset, le);
        if (m_selected == Selected::KVK)
            return readFile(m_memory, static_cast<size_t>(m_kvkOffset), offset, le);
        return StatusWord(0x6986);
    }
    case 0xD6: {
        if (length < 5 || length != 5u + apdu[4])
            return StatusWord(0x6700);
        // Writing needs the master file, where offsets are absolute, and a PIN verified since the
        // last activation. The bounds test precedes the copy, so an update that would cross the
        // end changes nothing.
        if (m_selected != Selected::MasterFile)
            return StatusWord(0x6986);
        if (!m_verified)
            return StatusWord(0x6982);
        if (offset + apdu[4] > m_memory.size())
            return StatusWord(0x6B00);
        std::copy(apdu + 5, apdu + length, m_memory.begin() + static_cast<long>(offset));
        return StatusWord(0x9000);
    }
    case 0x20: {
        if (length != 8 || apdu[4] != 3)
            return StatusWord(0x6700);
        // Tested before the comparison, so even the right PIN is refused once the counter is 0.
        if (m_pinRetries == 0)
            return StatusWord(0x6983);
        if (std::equal(m_pin.begin(), m_pin.end(), apdu + 5)) {
            m_pinRetries = 3;
            m_verified = true;
            return StatusWord(0x9000);
        }
        // From 3 tries, wrong PINs answer 63C2, 63C1 and then 6983. A wrong PIN also withdraws an
        // earlier verification.
        --m_pinRetries;
        m_verified = false;
        return StatusWord(m_pinRetries == 0 ? 0x6983 : static_cast<uint16_t>(0x63C0 | m_pinRetries));
    }
    default:
        return StatusWord(0x6D00);
    }
}

Bytes SimCard::processorCommand(const uint8_t* apdu, size_t length)
{
    // PD and VD lie inside the application, so having one of them selected still allows a switch
    // to the other.
    const bool inApplication =
        m_selected == Selected::EGKApp || m_selected == Selected::PD || m_selected == Selected::VD;
    switch (apdu[1]) {
    case 0xA4:
        if (apdu[2] == 0x04 && dataIs(apdu, length, EgkAid, sizeof EgkAid)) {
            m_selected = Selected::EGKApp;
            return StatusWord(0x9000);
        }
        if (apdu[2] == 0x00 && length >= 7 && apdu[4] == 2 && apdu[5] == 0x3F && apdu[6] == 0x00) {
            m_selected = Selected::MasterFile;
            return StatusWord(0x9000);
        }
        if (apdu[2] == 0x02 && length >= 7 && apdu[4] == 2 && inApplication && apdu[5] == 0xD0 &&
            (apdu[6] == 0x01 || apdu[6] == 0x02)) {
            m_selected = apdu[6] == 0x01 ? Selected::PD : Selected::VD;
            return StatusWord(0x9000);
        }
        return StatusWord(0x6A82);
    case 0xB0: {
        size_t offset;
        size_t le;
        // With the top bit of P1 set, its low five bits name the file and P2 alone is the offset:
        // P1 0x82 reads VD. The file also becomes the current one for later plain reads.
        if (apdu[2] & 0x80) {
            const int sfi = apdu[2] & 0x1F;
            if (!inApplication || (sfi != 1 && sfi != 2))
                return StatusWord(0x6A82);
            m_selected = sfi == 1 ? Selected::PD : Selected::VD;
            offset = apdu[3];
            if (length != 5)
                return StatusWord(0x6700);
            le = apdu[4] ? apdu[4] : 256;
        } else {
            offset = static_cast<size_t>(apdu[2]) << 8 | apdu[3];
            // Five bytes carry a short Le, where 0 means 256. Seven bytes with a zero at byte 4
            // carry a two-byte Le, where 0 means 65536.
            if (length == 5)
                le = apdu[4] ? apdu[4] : 256;
            else if (length == 7 && apdu[4] == 0)
                le = (static_cast<size_t>(apdu[5]) << 8 | apdu[6]) ? (static_cast<size_t>(apdu[5]) << 8 | apdu[6])
                                                                   : 65536;
            else
                return StatusWord(0x6700);
        }
        if (m_selected == Selected::PD)
            return readFile(m_pd, 0, offset, le);
        if (m_selected == Selected::VD)
            return readFile(m_vd, 0, offset, le);
        return StatusWord(0x6986);
    }
    // This card kind has no PIN to verify and accepts no writes, so both commands are refused
    // whatever is selected.
    case 0x20:
        return StatusWord(0x6A88);
    case 0xD6:
        return StatusWord(0x6982);
    default:
        return StatusWord(0x6D00);
    }
}

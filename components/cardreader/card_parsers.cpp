/*
 * Converts between raw card bytes and records or text, with no device and no state kept between
 * calls. The template walker and the member-card parser cut out their fields and pass them through
 * DinToAnsi; writing a member card goes the other way through AnsiToDin. Malformed card data is
 * answered with false, whereas a bad compressed stream throws CardDataError. The parsers fill the
 * caller's record as they go, so its fields count only after a result of true.
 */
#include "components/cardreader/card_parsers.h"

#include <array>
#include <zlib.h>

namespace {

// The seven letters DIN 66003 puts where ASCII has brackets, bar, braces and tilde.
struct DinLetter {
    char byte;
    char16_t letter;
};
constexpr std::array<DinLetter, 7> DinLetters{{
    {0x5B, u'Ä'},
    {0x5C, u'Ö'},
    {0x5D, u'Ü'},
    {0x7B, u'ä'},
    {0x7C, u'ö'},
    {0x7D, u'ü'},
    {0x7E, u'ß'},
}};

// The space is not listed because both converters start from a space and replace it only for a
// known character. Comma, colon or a bracket therefore end up as spaces.
bool isKeptAscii(char16_t c)
{
    return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || c == u'&' ||
           c == u'\'' || c == u'(' || c == u')' || c == u'+' || c == u'-' || c == u'.' || c == u'/';
}

// The pointer leads into the caller's record. A tag without a field gives nullptr, which makes
// ParseKVKTemplate reject the whole template.
QString* kvkField(TZorvDevCTAPI_KVK& kvk, quint8 tag)
{
    switch (tag) {
    case 0x80:
        return &kvk.Kassenname;
    case 0x81:
        return &kvk.Kassennummer;
    case 0x82:
        return &kvk.Versichertennummer;
    case 0x83:
        return &kvk.Status;
    case 0x84:
        return &kvk.Titel;
    case 0x85:
        return &kvk.Vorname;
    case 0x86:
        return &kvk.Namenszusatz;
    case 0x87:
        return &kvk.Familienname;
    case 0x88:
        return &kvk.Geburtsdatum;
    case 0x89:
        return &kvk.Strasse;
    case 0x8A:
        return &kvk.Laendercode;
    case 0x8B:
        return &kvk.PLZ;
    case 0x8C:
        return &kvk.Ort;
    case 0x8D:
        return &kvk.GueltigBis;
    case 0x8F:
        return &kvk.WOP;
    case 0x90:
        return &kvk.Statusergaenzung;
    default:
        return nullptr;
    }
}

quint8 byteAt(QByteArrayView data, int index)
{
    return index < data.size() ? static_cast<quint8>(data[index]) : 0;
}

} // namespace

// One character comes out per byte, so positions and lengths on the card hold for the text too.
QString DinToAnsi(QByteArrayView bytes)
{
    QString text;
    text.reserve(bytes.size());
    for (char b : bytes) {
        char16_t c = u' ';
        if (isKeptAscii(static_cast<unsigned char>(b)))
            c = static_cast<unsigned char>(b);
        for (const auto& d : DinLetters)
            if (d.byte == b)
                c = d.letter;
        text.append(QChar(c));
    }
    return text;
}

// The same table is searched by letter: Ä becomes 0x5B, which DinToAnsi turns back into Ä, while
// an opening bracket becomes a space.
QByteArray AnsiToDin(const QString& text)
{
    QByteArray bytes;
    bytes.reserve(text.size());
    for (QChar ch : text) {
        char b = ' ';
        if (isKeptAscii(ch.unicode()))
            b = static_cast<char>(ch.unicode());
        for (const auto& d : DinLetters)
            if (d.letter == ch.unicode())
                b = d.byte;
        bytes.append(b);
    }
    return bytes;
}

bool ParseKVKTemplate(QByteArrayView cardData, TZorvDevCTAPI_KVK& kvk)
{
    // Clearing first keeps the previous card's data out of fields that this template lacks.
    kvk.clear();
    const qsizetype size = cardData.size();
    if (size < 2 || byteAt(cardData, 0) != 0x60)
        return false;
    qsizetype pos = 2;
    qsizetype length = byteAt(cardData, 1);
    // A length up to 0x7F stands in the byte itself; 0x81 says that the next byte holds it, up to
    // 255. Longer forms are refused.
    if (length == 0x81) {
        if (size < 3)
            return false;
        length = byteAt(cardData, 2);
        pos = 3;
    } else if (length >= 0x80) {
        return false;
    }
    const qsizetype end = pos + length;
    if (end > size)
        return false;
    // Example: 60 05 82 03 31 32 33 has its content from position 2 to 7. Tag 82 with length 3
    // sets Versichertennummer to "123", and the walk ends exactly at 7. A repeated tag overwrites
    // the earlier value.
    while (pos < end) {
        if (pos + 2 > end)
            return false;
        const quint8 tag = byteAt(cardData, pos);
        const qsizetype valueLength = byteAt(cardData, pos + 1);
        pos += 2;
        if (pos + valueLength > end)
            return false;
        if (tag != 0x8E) { // 8E is the card's checksum
            QString* field = kvkField(kvk, tag);
            if (!field)
                return false;
            *field = DinToAnsi(cardData.sliced(pos, valueLength));
        }
        pos += valueLength;
    }
    // Without the number there is nobody to look up.
    return !kvk.Versichertennummer.trimmed().isEmpty();
}

bool IsMemberKey(const QString& key)
{
    // Plain ranges keep out umlauts and the digits of other scripts, which Qt's own letter and
    // digit tests would accept.
    auto within = [](QChar c, char16_t from, char16_t to) { return c.unicode() >= from && c.unicode() <= to; };
    if (key.size() != 10)
        return false;
    for (int i = 0; i < 2; ++i)
        if (!within(key.at(i), u'A', u'Z') && !within(key.at(i), u'a', u'z'))
            return false;
    for (int i = 2; i < 10; ++i)
        if (!within(key.at(i), u'0', u'9'))
            return false;
    return true;
}

bool ParseMemberCard(QByteArrayView cardData, TZorvDevCTAPI_MOVANTA& card)
{
    // first() must not be asked for more bytes than there are, hence the minimum.
    QByteArray bytes = cardData.first(std::min<qsizetype>(cardData.size(), MemberCardLength)).toByteArray();
    // With exactly 50 bytes both slices below stay inside: 32 + 8 = 40 and 40 + 10 = 50.
    bytes = bytes.leftJustified(MemberCardLength, ' ', true);
    card.Spare.clear();
    card.Header = DinToAnsi(QByteArrayView(bytes).sliced(MemberHeaderOffset, 8)).trimmed();
    card.Valid = card.Header == QLatin1String(MemberCardHeader);
    // The key is filled in even under a foreign header, so callers must look at Valid before using
    // it.
    card.MemberKey = DinToAnsi(QByteArrayView(bytes).sliced(MemberKeyOffset, 10)).trimmed();
    card.Valid = card.Valid && IsMemberKey(card.MemberKey);
    return card.Valid;
}

// The result is 18 bytes for any key, 8 of header and 10 of key, which WriteMemberCard copies to
// offset 32. Trimming before padding moves leading blanks to the end, and a longer key is cut.
QByteArray BuildMemberCardBytes(const QString& memberKey)
{
    const QString header = QString::fromLatin1(MemberCardHeader).left(8).trimmed().leftJustified(8, u' ');
    const QString key = memberKey.left(10).trimmed().leftJustified(10, u' ');
    return AnsiToDin(header) + AnsiToDin(key);
}

QByteArray PackPin(const QString& pin)
{
    QString text = pin.left(6).trimmed();
    bool isNumber = false;
    text.toInt(&isNumber);
    if (!isNumber)
        text.clear();
    // A short PIN is filled on the right: "1234" becomes 12 34 FF. Text that is not a number was
    // emptied above and gives FF FF FF.
    text = text.leftJustified(6, u' ');
    auto nibble = [](QChar c) { return c >= u'0' && c <= u'9' ? c.unicode() - u'0' : 0xF; };
    QByteArray bytes(3, '\0');
    for (int i = 0; i < 3; ++i)
        bytes[i] = static_cast<char>(nibble(text.at(2 * i)) << 4 | nibble(text.at(2 * i + 1)));
    return bytes;
}

QByteArray InflateToString(const quint8* bytes, int count)
{
    if (count < 0)
        count = 0;
    z_stream zs{};
    // 15 + 32: zlib or gzip header, whichever the stream has.
    if (inflateInit2(&zs, 47) != Z_OK)
        throw CardDataError(QStringLiteral("Entpacken: ") + QString::fromLatin1(zs.msg ? zs.msg : "inflateInit"));
    // The buffer grows by the input size rounded up to a multiple of 256, at least 256: 300 bytes
    // of input give steps of 512.
    const int step = std::max(256, (count + 255) / 256 * 256);
    QByteArray out;
    qsizetype produced = 0;
    zs.next_in = const_cast<Bytef*>(bytes);
    zs.avail_in = static_cast<uInt>(count);
    for (;;) {
        if (produced == out.size()) {
            // The cap is tested only when the full buffer has to grow, so it works in steps and
            // not to the byte.
            if (out.size() >= MaxInflatedSize) {
                inflateEnd(&zs);
                throw CardDataError(QStringLiteral("Entpacken: Dokument zu groß"));
            }
            out.resize(out.size() + step);
        }
        // Set anew in each round because resize() may have moved the buffer.
        zs.next_out = reinterpret_cast<Bytef*>(out.data() + produced);
        zs.avail_out = static_cast<uInt>(out.size() - produced);
        const int rc = inflate(&zs, Z_NO_FLUSH);
        produced = out.size() - zs.avail_out;
        if (rc == Z_STREAM_END)
            break;
        // Z_BUF_ERROR with a full output buffer only means that more room is needed. With room
        // left it means that the input ran out before the end of the stream.
        if (rc == Z_OK || (rc == Z_BUF_ERROR && zs.avail_out == 0))
            continue;
        QString message;
        if (zs.msg)
            message = QString::fromLatin1(zs.msg);
        else if (rc == Z_BUF_ERROR)
            message = QStringLiteral("unexpected end of stream");
        else
            message = QString::fromLatin1(zError(rc));
        // z_stream has no destructor, so each way out after a successful init must call inflateEnd
        // itself.
        inflateEnd(&zs);
        throw CardDataError(QStringLiteral("Entpacken: ") + message);
    }
    inflateEnd(&zs);
    out.truncate(produced);
    return out;
}

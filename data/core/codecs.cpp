/*
 * Scrambles texts into hexadecimal strings and back, and offers the MD5, hex and Base32 steps as
 * separate buffer routines. On the way out a text becomes UTF-8 bytes, is XORed with an RC4 key
 * stream, gets its stored salt byte appended and is written as hex; DecryptString walks the same
 * steps backwards. Both directions build their key stream in scramblerStream from the plain
 * length, the key text and the stored salt, so a change to any of these on one side alone leaves
 * existing values unreadable.
 */
#include "data/core/codecs.h"

#include <QCryptographicHash>
#include <QRandomGenerator>

#include <stdexcept>
#include <utility>

#include "data/core/db_error.h"
#include "data/core/registry.h"

namespace {
// Mask of the stored salt byte. Fixed for good: every scrambled value in settings and in the
// database carries a salt masked with it, so changing it makes them unreadable.
constexpr quint8 kSaltMask = 0xA5;

// Answers -1 for a character that is no hex digit, which HexDecodeStream takes as its sign to
// stop.
int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// Keyed by the MD5 digest of length, key text and stored salt, so equal texts of equal length
// scramble differently whenever the salt differs.
Rc4KeyStream scramblerStream(qsizetype plainLength, const QString& keyText, quint8 storedSalt)
{
    // The length counts the plain bytes without the salt byte, and both numbers go in as decimal
    // digits: three bytes with the stored salt 166 give "3", the key text, then "166".
    QByteArray key = QString::number(plainLength).toUtf8() + keyText.toUtf8() + QByteArray::number(storedSalt);
    MD5Stream(key);
    Rc4KeyStream stream(key);
    // The salt also decides how much of the stream is skipped, 256 to 511 bytes; encrypting and
    // decrypting must skip the same count.
    stream.discard(256 + storedSalt);
    return stream;
}

// XOR undoes itself, so the same routine scrambles and unscrambles. It uses up one key byte per
// data byte and therefore needs a freshly built stream for each buffer.
void xorWith(QByteArray& data, Rc4KeyStream& keyStream)
{
    for (char& c : data)
        c = static_cast<char>(static_cast<quint8>(c) ^ keyStream.next());
}
} // namespace

void HexEncodeStream(QByteArray& stream)
{
    stream = stream.toHex().toUpper();
}

void HexDecodeStream(QByteArray& stream)
{
    QByteArray out;
    out.reserve(stream.size() / 2);
    for (qsizetype pos = 0; pos + 1 < stream.size(); pos += 2) {
        const int high = hexDigit(stream[pos]);
        const int low = hexDigit(stream[pos + 1]);
        if (high < 0 || low < 0)
            break;
        // Both digits are known to be valid here, so the value stays within 0 to 255: "A6" gives
        // 10 * 16 + 6 = 166.
        out.append(static_cast<char>(high * 16 + low));
    }
    stream = std::move(out);
}

void MD5Stream(QByteArray& stream)
{
    stream = QCryptographicHash::hash(stream, QCryptographicHash::Md5);
}

void Base32EncodeStream(QByteArray& stream)
{
    static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ234567";
    QByteArray out;
    // Rounded up to whole characters: one byte needs (8 + 4) / 5 = 2 of them.
    out.reserve((stream.size() * 8 + 4) / 5);
    quint32 buffer = 0;
    int bits = 0;
    for (const char c : std::as_const(stream)) {
        buffer = (buffer << 8) | static_cast<quint8>(c);
        bits += 8;
        // At most four bits stay behind for the next byte. Bits already written remain higher up
        // in the buffer, where the mask 0x1F hides them until they are shifted out.
        while (bits >= 5) {
            bits -= 5;
            out.append(kAlphabet[(buffer >> bits) & 0x1F]);
        }
    }
    // The last bits are filled up with zeros on the right: the byte 0xFF gives 31 ("7"), then 111
    // becomes 11100 = 28 ("4"), together "74".
    if (bits > 0)
        out.append(kAlphabet[(buffer << (5 - bits)) & 0x1F]);
    stream = std::move(out);
}

Rc4KeyStream::Rc4KeyStream(const QByteArray& key)
{
    // An empty key would divide by zero in the key setup below, and bytes after the 256th would
    // never be reached by its loop.
    if (key.isEmpty() || key.size() > 256)
        throw std::invalid_argument("Rc4KeyStream: key must hold 1 to 256 bytes");
    for (int x = 0; x < 256; ++x)
        m_s[x] = static_cast<quint8>(x);
    quint8 j = 0;
    for (int x = 0; x < 256; ++x) {
        j = static_cast<quint8>(j + m_s[x] + static_cast<quint8>(key[x % key.size()]));
        std::swap(m_s[x], m_s[j]);
    }
}

quint8 Rc4KeyStream::next()
{
    // The quint8 casts wrap the sums at 256, which keeps every index inside the table.
    m_i = static_cast<quint8>(m_i + 1);
    m_j = static_cast<quint8>(m_j + m_s[m_i]);
    std::swap(m_s[m_i], m_s[m_j]);
    return m_s[static_cast<quint8>(m_s[m_i] + m_s[m_j])];
}

void Rc4KeyStream::discard(int count)
{
    for (int k = 0; k < count; ++k)
        next();
}

void MARC4EncryptStream(QByteArray& stream, const QString& keyText, bool randomSalt)
{
    if (stream.isEmpty())
        return;
    const qsizetype n = stream.size();
    // Without a random salt the length stands in for it, so the same text and key text give the
    // same result each time.
    const auto lengthSalt = static_cast<quint8>(n % 256);
    quint8 salt = lengthSalt;
    if (randomSalt) {
        // A random salt equal to the length salt is drawn again, because MARC4DecryptStream tells
        // the two kinds apart by that very comparison.
        while (salt == lengthSalt)
            salt = static_cast<quint8>(QRandomGenerator::system()->bounded(256));
    }
    const auto stored = static_cast<quint8>(salt ^ kSaltMask);
    Rc4KeyStream keyStream = scramblerStream(n, keyText, stored);
    xorWith(stream, keyStream);
    stream.append(static_cast<char>(stored));
}

bool MARC4DecryptStream(QByteArray& stream, const QString& keyText)
{
    if (stream.isEmpty())
        return false;
    // The salt byte must come off before the length is taken: scramblerStream needs the length the
    // text had before it was appended.
    const auto stored = static_cast<quint8>(stream.back());
    stream.chop(1);
    const qsizetype n = stream.size();
    Rc4KeyStream keyStream = scramblerStream(n, keyText, stored);
    xorWith(stream, keyStream);
    // For three bytes the length salt is stored as 3 ^ 0xA5 = 0xA6; any other stored byte means a
    // random salt.
    return static_cast<quint8>((n % 256) ^ kSaltMask) != stored;
}

QString MD5HexOfString(const QString& text)
{
    try {
        QByteArray bytes = text.toUtf8();
        MD5Stream(bytes);
        HexEncodeStream(bytes);
        return QString::fromLatin1(bytes);
    } catch (const std::exception&) {
        throw DataError(QStringLiteral("Fehler in Hashfunktion"));
    }
}

QString EncryptString(const QString& text, const QString& keyText, bool randomSalt)
{
    try {
        QByteArray bytes = text.toUtf8();
        MARC4EncryptStream(bytes, keyText, randomSalt);
        HexEncodeStream(bytes);
        return QString::fromLatin1(bytes);
    } catch (const std::exception&) {
        throw DataError(QStringLiteral("Fehler in Verschlüsselungsfunktion"));
    }
}

QString DecryptString(const QString& hexText, const QString& keyText)
{
    try {
        const QByteArray input = hexText.toUtf8();
        if (input.size() % 2 != 0)
            return hexText;
        QByteArray bytes = input;
        HexDecodeStream(bytes);
        // Decoding stops at the first bad pair, so a shorter result shows that the input was not
        // hex throughout: "12G4" yields one byte, and 2 is not 4.
        if (bytes.size() * 2 != input.size())
            return hexText;
        (void)MARC4DecryptStream(bytes, keyText);
        return QString::fromUtf8(bytes);
    } catch (const std::exception&) {
        throw DataError(QStringLiteral("Fehler in Entschlüsselungsfunktion"));
    }
}

QString ScramblerKeyText()
{
    return ReadRegKey(QStringLiteral("Security"), QStringLiteral("ScramblerKey"));
}

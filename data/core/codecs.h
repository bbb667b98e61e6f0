#pragma once

#include <QByteArray>
#include <QString>

#include <array>

// Small codecs for values kept in text columns and settings. The stream routines work on an
// in-memory buffer in place: they read the whole content and replace it by the result.
// Text is always converted to bytes as UTF-8.

// Every byte becomes two upper-case hexadecimal digits.
void HexEncodeStream(QByteArray& stream);
// Reads pairs of hexadecimal digits (either case) from the start; stops at the first pair that
// is not hexadecimal or when fewer than two characters remain, keeping what was decoded so far.
void HexDecodeStream(QByteArray& stream);
// The content becomes its 16-byte MD5 digest.
void MD5Stream(QByteArray& stream);
// RFC 4648 Base32 alphabet, no "=" padding.
void Base32EncodeStream(QByteArray& stream);

// The RC4 key stream; the scrambler runs it keyed with an MD5 digest.
class Rc4KeyStream {
public:
    // key: 1 to 256 bytes.
    explicit Rc4KeyStream(const QByteArray& key);
    quint8 next();
    void discard(int count);

private:
    std::array<quint8, 256> m_s{};
    quint8 m_i = 0;
    quint8 m_j = 0;
};

// Scrambles the content and appends the stored salt byte (size + 1); an empty stream stays empty.
void MARC4EncryptStream(QByteArray& stream, const QString& keyText, bool randomSalt);
// Removes the stored salt byte and unscrambles the rest; true when the salt was a random one.
bool MARC4DecryptStream(QByteArray& stream, const QString& keyText);

// 32 upper-case hex digits of the MD5 digest; throws DataError "Fehler in Hashfunktion".
QString MD5HexOfString(const QString& text);
// Upper-case hex of the scrambled text (empty for an empty text);
// throws DataError "Fehler in Verschlüsselungsfunktion".
QString EncryptString(const QString& text, const QString& keyText, bool randomSalt);
// The plain text, or the input unchanged when it is not a hex text (values stored plain stay
// readable); throws DataError "Fehler in Entschlüsselungsfunktion".
QString DecryptString(const QString& hexText, const QString& keyText);

// The scrambler's key text for settings and anamnesis: value "ScramblerKey" of the settings key
// "Security", empty unless the installation sets one (empty matches the values stored so far).
QString ScramblerKeyText();

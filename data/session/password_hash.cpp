#include "data/session/password_hash.h"

#include <QStringList>

#include <algorithm>
#include <iterator>
#include <optional>
#include <sodium.h>

#include "data/core/codecs.h"
#include "data/core/db_error.h"

namespace {
const QString kHashError = QStringLiteral("Fehler in Hashfunktion");

void ensureSodium()
{
    // sodium_init is itself thread-safe; the static runs it once.
    static const int rc = sodium_init();
    if (rc < 0)
        throw DataError(kHashError);
}

// The password bytes, wiped when they go out of scope.
class SecretBytes {
public:
    explicit SecretBytes(const QString& text) : m_bytes(text.toUtf8()) {}
    ~SecretBytes() { sodium_memzero(m_bytes.data(), static_cast<size_t>(m_bytes.size())); }
    SecretBytes(const SecretBytes&) = delete;
    SecretBytes& operator=(const SecretBytes&) = delete;
    const char* data() const { return m_bytes.constData(); }
    unsigned long long size() const { return static_cast<unsigned long long>(m_bytes.size()); }

private:
    QByteArray m_bytes;
};

bool isArgon2(const QString& stored)
{
    return stored.startsWith(QLatin1String("$argon2"));
}

// The salt (16 bytes) and the hash (32 bytes) in unpadded Base64, as HashPassword writes them.
// A shortened value can still parse, so its lengths are checked here.
bool hasFullSaltAndHash(const QString& stored)
{
    const QStringList parts = stored.split(u'$');
    return parts.size() == 6 && parts[4].size() == 22 && parts[5].size() == 43;
}

// A NUL-terminated ASCII copy that fits libsodium's string buffer, or empty when the value
// cannot be an Argon2 string (an embedded NUL would cut it short on the C side).
QByteArray argon2Bytes(const QString& stored)
{
    if (stored.size() >= static_cast<qsizetype>(crypto_pwhash_STRBYTES))
        return {};
    const bool plain =
        std::all_of(stored.cbegin(), stored.cend(), [](QChar c) { return c.unicode() > 0 && c.unicode() < 128; });
    return plain ? stored.toLatin1() : QByteArray();
}

// The bytes an older Windows program hashed: Windows-1252. Empty when a character has no
// byte there (such a password can't have been stored that way).
std::optional<QByteArray> windows1252(const QString& text)
{
    // 0x80..0x9F; 0 where the code page has no character.
    static const char16_t kHigh[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                       0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                       0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                       0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};
    QByteArray bytes;
    bytes.reserve(text.size());
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
            bytes.append(static_cast<char>(u));
            continue;
        }
        const auto* found = std::find(std::begin(kHigh), std::end(kHigh), u);
        if (found == std::end(kHigh))
            return std::nullopt;
        bytes.append(static_cast<char>(0x80 + (found - std::begin(kHigh))));
    }
    return bytes;
}

// Lower-case hex MD5 of the bytes.
QByteArray md5Hex(QByteArray bytes)
{
    MD5Stream(bytes);
    return bytes.toHex();
}

bool isLegacyHex(const QString& stored)
{
    if (stored.size() != 32)
        return false;
    return std::all_of(stored.cbegin(), stored.cend(), [](QChar c) {
        const char16_t u = c.unicode();
        return (u >= '0' && u <= '9') || (u >= 'a' && u <= 'f') || (u >= 'A' && u <= 'F');
    });
}
} // namespace

QString PasswordHash(const QString& text)
{
    return MD5HexOfString(text).toLower();
}

QString HashPassword(const QString& password)
{
    ensureSodium();
    const SecretBytes secret(password);
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(out, secret.data(), secret.size(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        throw DataError(kHashError);
    return QString::fromLatin1(out);
}

bool VerifyPassword(const QString& password, const QString& stored)
{
    if (isArgon2(stored)) {
        const QByteArray str = argon2Bytes(stored);
        if (str.isEmpty())
            return false;
        ensureSodium();
        const SecretBytes secret(password);
        return crypto_pwhash_str_verify(str.constData(), secret.data(), secret.size()) == 0;
    }
    if (isLegacyHex(stored)) {
        const QByteArray expected = stored.toLatin1().toLower();
        ensureSodium();
        const auto matches = [&](const QByteArray& actual) {
            return sodium_memcmp(expected.constData(), actual.constData(), 32) == 0;
        };
        if (matches(PasswordHash(password).toLatin1()))
            return true;
        // Older databases hold hashes of the Windows-1252 bytes: they differ where umlauts are.
        const std::optional<QByteArray> ansi = windows1252(password);
        return ansi && *ansi != password.toUtf8() && matches(md5Hex(*ansi));
    }
    return false;
}

bool PasswordNeedsRehash(const QString& stored)
{
    if (!isArgon2(stored) || !hasFullSaltAndHash(stored))
        return true;
    const QByteArray str = argon2Bytes(stored);
    if (str.isEmpty())
        return true;
    ensureSodium();
    return crypto_pwhash_str_needs_rehash(str.constData(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                                          crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0;
}

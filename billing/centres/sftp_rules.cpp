/*
 * Checks and quotes text before it reaches sftp or ssh, and compares host keys and logins with
 * what is expected. A fingerprint setting is first parsed into a HostKeyFingerprint, which
 * FingerprintMatches then holds against a line of ssh-keygen; the type of the key that matched
 * decides the algorithms offered to ssh. The functions keep no state between calls and report
 * unusable input through their result.
 */
#include "billing/centres/sftp_rules.h"

#include <QDomDocument>
#include <QRegularExpression>
#include <QStringList>

bool IsSafeFolderName(const QString& name)
{
    static const QRegularExpression allowed(QStringLiteral("^[A-Za-z0-9._-]+$"));
    return name != QLatin1String(".") && name != QLatin1String("..") && allowed.match(name).hasMatch();
}

// Refuses instead of escaping, so a caller has to handle nullopt. Blanks are allowed, as the
// quotes hold the argument together: my file.pdf becomes "my file.pdf".
std::optional<QString> SftpQuoted(const QString& text)
{
    if (text.isEmpty() || text.startsWith(QLatin1Char('-')))
        return std::nullopt;
    for (const QChar c : text) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7f || QStringLiteral("\"\\*?[]").contains(c))
            return std::nullopt;
    }
    return QLatin1Char('"') + text + QLatin1Char('"');
}

QString SshOptionQuoted(const QString& text)
{
    QString quoted = text;
    // Backslashes are doubled first; in the other order the backslash put before a quote would
    // itself be doubled and the quote would end the value early.
    quoted.replace(QLatin1Char('\\'), QLatin1String("\\\\")).replace(QLatin1Char('"'), QLatin1String("\\\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

// Reads the parts from both ends: the last is the digest, then the first is the key type and what
// remains is the bit count. "ssh-rsa 2048 SHA256:…" gives type "ssh-rsa" and 2048 bits; a digest
// alone leaves type and bits open.
std::optional<HostKeyFingerprint> ParseHostKeyFingerprint(const QString& setting)
{
    static const QRegularExpression md5(QStringLiteral("^(MD5:)?([0-9A-Fa-f]{2}(:[0-9A-Fa-f]{2}){15})$"));
    static const QRegularExpression sha256(QStringLiteral("^SHA256:([A-Za-z0-9+/]{43})=?$"));
    QStringList parts = setting.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (parts.isEmpty() || parts.size() > 3)
        return std::nullopt;
    HostKeyFingerprint f;
    const QString digest = parts.takeLast();
    if (const auto m = md5.match(digest); m.hasMatch()) {
        f.digest = m.captured(2).toLower();
    } else if (const auto s = sha256.match(digest); s.hasMatch()) {
        f.sha256 = true;
        f.digest = s.captured(1);
    } else {
        return std::nullopt;
    }
    if (!parts.isEmpty()) {
        f.keyType = parts.takeFirst();
        // Catches a bit count given without a type, as in "2048 SHA256:…", which would otherwise
        // be taken for the type.
        if (f.keyType.front().isDigit())
            return std::nullopt;
    }
    if (!parts.isEmpty()) {
        bool ok = false;
        f.bits = parts.takeFirst().toInt(&ok);
        if (!ok || f.bits <= 0)
            return std::nullopt;
    }
    return f;
}

bool FingerprintMatches(const HostKeyFingerprint& wanted, const QString& keygenLine, const QString& keyType)
{
    const QStringList parts = keygenLine.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (parts.size() < 2)
        return false;
    const QString prefix = wanted.sha256 ? QStringLiteral("SHA256:") : QStringLiteral("MD5:");
    if (!parts[1].startsWith(prefix))
        return false;
    const QString digest = parts[1].mid(prefix.size());
    // Base64 tells case apart, hexadecimal pairs do not; the wanted MD5 digest was already put in
    // lower case by the parser.
    if (wanted.sha256 ? digest != wanted.digest : digest.toLower() != wanted.digest)
        return false;
    if (wanted.bits != 0 && parts[0].toInt() != wanted.bits)
        return false;
    return wanted.keyType.isEmpty() || wanted.keyType == keyType;
}

QString HostKeyAlgorithmsOf(const QString& keyType)
{
    // An RSA key signs with SHA-2 on current servers; older ones know only "ssh-rsa".
    if (keyType == QLatin1String("ssh-rsa"))
        return QStringLiteral("rsa-sha2-512,rsa-sha2-256,ssh-rsa");
    return keyType;
}

// An entry whose login does not fit does not end the search, so several entries with the same IK
// are each tried. The login is read from the entry's first child element, whatever its tag. An
// empty typed name never matches.
std::optional<QString> FindCentreLogin(const QDomDocument& loginData, const QString& billingIk,
                                       const QString& typedName, const QString& typedCode)
{
    const QDomElement root = loginData.documentElement();
    if (root.tagName() != QLatin1String("Zugangsdaten"))
        return std::nullopt;
    const QString name = typedName.trimmed();
    const QString code = typedCode.trimmed();
    for (QDomElement mandant = root.firstChildElement(QStringLiteral("Mandant")); !mandant.isNull();
         mandant = mandant.nextSiblingElement(QStringLiteral("Mandant"))) {
        if (!mandant.hasAttribute(QStringLiteral("IK")) || mandant.attribute(QStringLiteral("IK")) != billingIk)
            continue;
        const QDomElement access = mandant.firstChildElement();
        if (!name.isEmpty() && access.attribute(QStringLiteral("Name")).trimmed() == name &&
            access.attribute(QStringLiteral("Passwort")).trimmed() == code)
            return name;
    }
    return std::nullopt;
}

#pragma once

#include <QString>

#include <optional>

class QDomDocument;

// The rules that keep outside text from changing what the SFTP steps do.

// A customer number names a folder on the centre's server: letters, digits, "-", "_" and ".",
// never "." or "..".
bool IsSafeFolderName(const QString& name);

// One argument of an sftp batch line in double quotes; nullopt for text that sftp would read
// otherwise (quotes, backslashes, glob characters, line breaks, a leading "-").
std::optional<QString> SftpQuoted(const QString& text);

// A value of an ssh "-o" option, quoted as ssh splits its options (blanks in paths).
QString SshOptionQuoted(const QString& text);

// The fingerprint setting: "ssh-rsa 2048 xx:xx:…" (MD5, sixteen pairs, the older form) or
// "[type [bits]] SHA256:<base64>".
struct HostKeyFingerprint {
    QString keyType; // "ssh-rsa", …; empty: any
    int bits = 0;    // 0: any
    bool sha256 = false;
    QString digest; // MD5: lower-case pairs; SHA256: Base64 without padding
};
std::optional<HostKeyFingerprint> ParseHostKeyFingerprint(const QString& setting);

// Whether a line of "ssh-keygen -l" ("2048 MD5:65:7f:… host (RSA)") shows the fingerprint of a key
// of `keyType` (the key line's type).
bool FingerprintMatches(const HostKeyFingerprint& wanted, const QString& keygenLine, const QString& keyType);

// The host-key algorithms ssh may use for a key of this type.
QString HostKeyAlgorithmsOf(const QString& keyType);

// The "Zugangsdaten" file of a centre: the customer number of the "Mandant" of the IK whose name and
// access code equal the typed ones (blanks around them ignored); nullopt when none does.
std::optional<QString> FindCentreLogin(const QDomDocument& loginData, const QString& billingIk,
                                       const QString& typedName, const QString& typedCode);

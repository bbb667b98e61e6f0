#pragma once

#include <QString>

// The billing data centres' access data, kept in the owner-only workstation settings file
// (data/core/registry.h) below "Abrechnung\Rechenzentren". Passwords and the client key are
// entered with "movanta-admin" from standard input and are never shown or logged.

// The centres as the data-centre login numbers them.
enum class CentreKind { Srzh = 0, AsBremen = 1, Arni = 2 };

// The SFTP centres: AS-Bremen and AS-Berlin share one server with an account each, ARNI has its own.
enum class SftpCentre { AsBremen, AsBerlin, Arni };

// The name the texts use ("Keine Verbindung zum Server der AS-Bremen!").
QString SftpCentreName(SftpCentre centre);
// The centre of a name as SftpCentreName gives it; false for any other text.
bool SftpCentreOfName(const QString& name, SftpCentre& centre);
// The login dialog serves AS-Berlin as AS-Bremen.
CentreKind LoginKindOf(SftpCentre centre);

struct SftpCentreSettings {
    QString Host;
    int Port = 22;
    // "ssh-rsa 2048 xx:xx:…" (MD5, sixteen pairs) or "[type [bits]] SHA256:…".
    QString HostKey;
    QString UserName;
    QString Password;
};

SftpCentreSettings ReadSftpCentreSettings(SftpCentre centre);
[[nodiscard]] bool WriteSftpCentreSettings(SftpCentre centre, const SftpCentreSettings& settings);

struct CentreContactSettings {
    QString Phone;
    QString WebSite;
    QString EMail;
};

// The key's name for a centre ("SRZH", "AS-Bremen", "ARNI").
QString CentreKindName(CentreKind kind);
bool CentreKindOfName(const QString& name, CentreKind& kind);
CentreContactSettings ReadCentreContactSettings(CentreKind kind);
[[nodiscard]] bool WriteCentreContactSettings(CentreKind kind, const CentreContactSettings& settings);

struct SrzhConnectionSettings {
    QString Host;
    int Port = 3306;
    QString Database;
    // The client's RSA private key in DER form as one line of Base64.
    QString ClientKey;
    // The client's certificate (PEM file) when the centre asks for one; empty: none.
    QString ClientCertificateFile;
    // The CA the server's certificate is checked against; empty: the system's CAs.
    QString CaFile;
};

SrzhConnectionSettings ReadSrzhConnectionSettings();
[[nodiscard]] bool WriteSrzhConnectionSettings(const SrzhConnectionSettings& settings);

// True for the values that hold a secret: "write-setting" refuses them, as they would stand on a
// command line.
bool IsCentreSecret(const QString& subKeyPath, const QString& valueName);

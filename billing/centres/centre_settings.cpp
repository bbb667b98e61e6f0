/*
 * Maps each billing centre to its keys in the settings file and reads or writes its access and
 * contact data there. The SFTP functions work with two keys, one for the server and one for the
 * account, so that two centres can share one server's values; the SRZH and contact functions use a
 * single key per call. Each writer opens a RegistryBatch, chains its writes and commits last. The
 * name functions supply parts of the keys and are searched backwards to turn a name into a centre.
 */
#include "billing/centres/centre_settings.h"

#include "data/core/registry.h"

namespace {
// Stands first because the keys below are built from it, and constants of one file are initialised
// from top to bottom.
const QString kCentresKey = QStringLiteral("Abrechnung\\Rechenzentren");
// AS-Bremen and AS-Berlin reach one server.
const QString kAsServerKey = kCentresKey + QStringLiteral("\\AS-Server");
const QString kSrzhKey = kCentresKey + QStringLiteral("\\SRZH");
const QString kContactKey = kCentresKey + QStringLiteral("\\Kontakt\\");

const QString kHost = QStringLiteral("Host");
const QString kPort = QStringLiteral("Port");
const QString kHostKey = QStringLiteral("HostKey");
const QString kUser = QStringLiteral("Benutzer");
const QString kPassword = QStringLiteral("Passwort");
const QString kDatabase = QStringLiteral("Datenbank");
const QString kClientKey = QStringLiteral("ClientKey");
const QString kClientCertificate = QStringLiteral("ClientZertifikat");
const QString kCaFile = QStringLiteral("CA");

QString accountKey(SftpCentre centre)
{
    return kCentresKey + QLatin1Char('\\') + SftpCentreName(centre);
}

// ARNI keeps server and account values under one key; the other two take the server values from
// the shared key and differ only in their account key.
QString serverKey(SftpCentre centre)
{
    return centre == SftpCentre::Arni ? accountKey(centre) : kAsServerKey;
}

// Accepts the stored port only as a whole number from 1 to 65535, otherwise the fallback counts.
// With fallback 22, "2222" gives 2222, while "0", "70000", "abc" and an empty text give 22.
int portOf(const QString& subKey, int fallback)
{
    bool ok = false;
    const int port = ReadRegKey(subKey, kPort).toInt(&ok);
    return ok && port > 0 && port <= 65535 ? port : fallback;
}
} // namespace

// The name is also the last part of the centre's account key, so a changed spelling no longer
// finds the values stored under the old one.
QString SftpCentreName(SftpCentre centre)
{
    switch (centre) {
    case SftpCentre::AsBremen:
        return QStringLiteral("AS-Bremen");
    case SftpCentre::AsBerlin:
        return QStringLiteral("AS-Berlin");
    case SftpCentre::Arni:
        break;
    }
    return QStringLiteral("ARNI");
}

// Compares with SftpCentreName of each centre, case included, so both directions stay in step. On
// false `centre` keeps its value. A new centre has to join the list here too.
bool SftpCentreOfName(const QString& name, SftpCentre& centre)
{
    for (SftpCentre c : {SftpCentre::AsBremen, SftpCentre::AsBerlin, SftpCentre::Arni}) {
        if (SftpCentreName(c) == name) {
            centre = c;
            return true;
        }
    }
    return false;
}

// One-way: AS-Berlin cannot be told from AS-Bremen afterwards, and contact settings read with the
// result are those of AS-Bremen.
CentreKind LoginKindOf(SftpCentre centre)
{
    return centre == SftpCentre::Arni ? CentreKind::Arni : CentreKind::AsBremen;
}

SftpCentreSettings ReadSftpCentreSettings(SftpCentre centre)
{
    const QString server = serverKey(centre);
    const QString account = accountKey(centre);
    SftpCentreSettings s;
    s.Host = ReadRegKey(server, kHost);
    s.Port = portOf(server, 22);
    s.HostKey = ReadRegKey(server, kHostKey);
    s.UserName = ReadRegKey(account, kUser);
    s.Password = ReadRegKey(account, kPassword);
    return s;
}

// Host, port and host key go to the server key, so saving AS-Bremen changes them for AS-Berlin as
// well, and the other way round; user name and password touch one account only.
bool WriteSftpCentreSettings(SftpCentre centre, const SftpCentreSettings& settings)
{
    const QString server = serverKey(centre);
    const QString account = accountKey(centre);
    RegistryBatch batch;
    // The chain stops at the first write that fails, so commit is reached only when all the writes
    // before it succeeded.
    return WriteRegKey(server, kHost, settings.Host) && WriteRegKey(server, kPort, QString::number(settings.Port)) &&
           WriteRegKey(server, kHostKey, settings.HostKey) && WriteRegKey(account, kUser, settings.UserName) &&
           WriteRegKey(account, kPassword, settings.Password) && batch.commit();
}

// AS-Bremen and ARNI take their names from SftpCentreName, which keeps contact keys and account
// keys spelled alike.
QString CentreKindName(CentreKind kind)
{
    switch (kind) {
    case CentreKind::Srzh:
        return QStringLiteral("SRZH");
    case CentreKind::AsBremen:
        return SftpCentreName(SftpCentre::AsBremen);
    case CentreKind::Arni:
        break;
    }
    return SftpCentreName(SftpCentre::Arni);
}

bool CentreKindOfName(const QString& name, CentreKind& kind)
{
    for (CentreKind k : {CentreKind::Srzh, CentreKind::AsBremen, CentreKind::Arni}) {
        if (CentreKindName(k) == name) {
            kind = k;
            return true;
        }
    }
    return false;
}

CentreContactSettings ReadCentreContactSettings(CentreKind kind)
{
    const QString key = kContactKey + CentreKindName(kind);
    return {ReadRegKey(key, QStringLiteral("Telefon")), ReadRegKey(key, QStringLiteral("Webseite")),
            ReadRegKey(key, QStringLiteral("EMail"))};
}

bool WriteCentreContactSettings(CentreKind kind, const CentreContactSettings& settings)
{
    const QString key = kContactKey + CentreKindName(kind);
    RegistryBatch batch;
    return WriteRegKey(key, QStringLiteral("Telefon"), settings.Phone) &&
           WriteRegKey(key, QStringLiteral("Webseite"), settings.WebSite) &&
           WriteRegKey(key, QStringLiteral("EMail"), settings.EMail) && batch.commit();
}

SrzhConnectionSettings ReadSrzhConnectionSettings()
{
    SrzhConnectionSettings s;
    s.Host = ReadRegKey(kSrzhKey, kHost);
    s.Port = portOf(kSrzhKey, 3306);
    s.Database = ReadRegKey(kSrzhKey, kDatabase);
    s.ClientKey = ReadRegKey(kSrzhKey, kClientKey);
    s.ClientCertificateFile = ReadRegKey(kSrzhKey, kClientCertificate);
    s.CaFile = ReadRegKey(kSrzhKey, kCaFile);
    return s;
}

bool WriteSrzhConnectionSettings(const SrzhConnectionSettings& settings)
{
    RegistryBatch batch;
    return WriteRegKey(kSrzhKey, kHost, settings.Host) &&
           WriteRegKey(kSrzhKey, kPort, QString::number(settings.Port)) &&
           WriteRegKey(kSrzhKey, kDatabase, settings.Database) &&
           WriteRegKey(kSrzhKey, kClientKey, settings.ClientKey) &&
           WriteRegKey(kSrzhKey, kClientCertificate, settings.ClientCertificateFile) &&
           WriteRegKey(kSrzhKey, kCaFile, settings.CaFile) && batch.commit();
}

// Splits key and value name into one list, takes the last part as the value's name and tests the
// rest against the centres' key. "abrechnung/rechenzentren/SRZH" with "clientkey" gives true; the
// same key with "Port" gives false.
bool IsCentreSecret(const QString& subKeyPath, const QString& valueName)
{
    // Compared as the settings layer stores the key: "/" and "\\" both separate, empty parts count
    // for nothing, and a value name may carry sub-keys of its own.
    QStringList parts = QString(subKeyPath + u'\\' + valueName).replace(u'/', u'\\').split(u'\\', Qt::SkipEmptyParts);
    if (parts.size() < 2)
        return false;
    const QString name = parts.takeLast();
    // The settings file's keys do not tell case apart.
    if (!parts.join(u'\\').startsWith(kCentresKey, Qt::CaseInsensitive))
        return false;
    return name.compare(kPassword, Qt::CaseInsensitive) == 0 || name.compare(kClientKey, Qt::CaseInsensitive) == 0;
}

/*
 * Loads, saves and applies the stored connection profiles, and opens the database with them. The
 * connection fields of a profile travel as one scrambled text: PackDBData builds it for saving,
 * UnpackDBData takes it apart after reading. BuildDBConnection copies a chosen profile into the
 * shared record behind ActiveConnection, and ConnectDatabase turns the record it is given into
 * driver parameters. A bundle that cannot be read is carried through reading and saving unchanged.
 */
#include "data/session/connection_profiles.h"

#include <QCoreApplication>

#include "data/core/codecs.h"
#include "data/core/dialogs.h"
#include "data/core/registry.h"
#include "data/session/global_lookup.h"
#include "data/session/main_data_module.h"

namespace {
const QString kProfiles = QStringLiteral("DBConnections");
// The order must match the field order in bundleField, since both are addressed by the same index
// from 0 to 5.
const char* const kBundleNames[] = {"Driver", "Host", "Port", "Database", "User", "Password"};

// Doubles inner quotes so that unquoteValue can restore them: a"b is stored as "a""b". Text
// without surrounding quotes passes unquoteValue unchanged.
QString quoteValue(const QString& value)
{
    QString v = value;
    v.replace(u'"', QStringLiteral("\"\""));
    return u'"' + v + u'"';
}

QString unquoteValue(const QString& value)
{
    if (value.size() >= 2 && value.startsWith(u'"') && value.endsWith(u'"')) {
        QString v = value.mid(1, value.size() - 2);
        v.replace(QStringLiteral("\"\""), QStringLiteral("\""));
        return v;
    }
    return value;
}

// Points into the given profile, so it serves for reading and writing and is valid only as long as
// the profile lives. The index is not checked.
QString* bundleField(TDBConnectionData& p, int i)
{
    QString* fields[] = {&p.Driver, &p.Host, &p.Port, &p.Database, &p.User, &p.Password};
    return fields[i];
}

QString profilePath(const QString& name)
{
    return kProfiles + u'\\' + name;
}
} // namespace

TDBConnectionData::TDBConnectionData(const QString& driver, const QString& profileName, const QString& description,
                                     const QString& host, const QString& port, const QString& database,
                                     const QString& user, const QString& password, bool isDefault)
    : Driver(driver), ProfileName(profileName), Description(description), Host(host), Port(port), Database(database),
      User(user), Password(password), IsDefault(isDefault)
{
}

// One record for the whole program, created on first use. Each BuildDBConnection overwrites it, so
// a reference kept by a caller sees the new values.
TDBConnection& ActiveConnection()
{
    static TDBConnection connection;
    return connection;
}

// Must not run on an unreadable profile: its fields were never filled, and packing them would
// replace the stored bundle. SaveConnectionProfiles checks this first.
void PackDBData(TDBConnectionData& profile)
{
    QString bundle;
    for (int i = 0; i < 6; ++i)
        bundle += QLatin1String(kBundleNames[i]) + u'=' + quoteValue(*bundleField(profile, i)) + QStringLiteral("\r\n");
    profile.DBData = EncryptString(bundle, ScramblerKeyText(), true);
}

// Accepts the lines in any order and names in any case; one recognised name is enough to count as
// readable, and missing ones become empty. ReadConnectionProfiles calls it only when DBData has
// content.
void UnpackDBData(TDBConnectionData& profile)
{
    const QString bundle = DecryptString(profile.DBData, ScramblerKeyText());
    QString values[6];
    bool found = false;
    QString text = bundle;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    const QStringList lines = text.split(u'\n');
    for (int i = 0; i < 6; ++i) {
        const QString name = QLatin1String(kBundleNames[i]);
        for (const QString& line : lines) {
            // Only the first equals sign separates, so values may contain more. Password="a=b"
            // splits at position 8 and gives a=b.
            const qsizetype eq = line.indexOf(u'=');
            if (eq > 0 && line.left(eq).compare(name, Qt::CaseInsensitive) == 0) {
                values[i] = unquoteValue(line.mid(eq + 1));
                found = true;
                break;
            }
        }
    }
    // A bundle that does not read is kept as it is, never replaced by empty values.
    profile.Unreadable = !profile.DBData.isEmpty() && !found;
    if (profile.Unreadable)
        return;
    for (int i = 0; i < 6; ++i)
        *bundleField(profile, i) = values[i];
}

void ReadConnectionProfiles(TDBConnectionDataArray& profiles)
{
    profiles.clear();
    QStringList names;
    GetRegSubKeyNames(kProfiles, &names);
    for (const QString& name : names) {
        auto p = std::make_unique<TDBConnectionData>();
        p->ProfileName = name;
        const QString path = profilePath(name);
        p->Description = ReadRegKey(path, QStringLiteral("DBBeschreibung"));
        const QString standard = ReadRegKey(path, QStringLiteral("DBstandard")).trimmed();
        // Saving writes -1 for the default profile; true and 1 are accepted on reading too.
        p->IsDefault = standard == QLatin1String("-1") ||
                       standard.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 ||
                       standard == QLatin1String("1");
        p->DBData = ReadRegKey(path, QStringLiteral("DBData"));
        if (!p->DBData.isEmpty()) {
            UnpackDBData(*p);
        } else {
            // Without a bundle the fields come from separate plain values. The next save deletes
            // the key together with them and writes a bundle instead.
            p->Driver = ReadRegKey(path, QStringLiteral("DBProvider"));
            p->Host = ReadRegKey(path, QStringLiteral("DBServer"));
            p->Port = ReadRegKey(path, QStringLiteral("DBPort"));
            p->Database = ReadRegKey(path, QStringLiteral("DBName"));
            p->User = ReadRegKey(path, QStringLiteral("DBUsername"));
            p->Password = ReadRegKey(path, QStringLiteral("DBPasswort"));
        }
        profiles.push_back(std::move(p));
    }
    // Names that differ only in case keep the order in which they were read.
    std::stable_sort(profiles.begin(), profiles.end(), [](const auto& a, const auto& b) {
        return a->ProfileName.compare(b->ProfileName, Qt::CaseInsensitive) < 0;
    });
}

// Deletes all stored profiles before writing, so profiles dropped from or renamed in the list do
// not linger. Entries with the same name share one key, and the last one wins.
bool SaveConnectionProfiles(const TDBConnectionDataArray& profiles)
{
    try {
        // Has to exist before the first deletion, so that deletions and writes take effect
        // together at commit.
        RegistryBatch batch;
        QStringList names;
        GetRegSubKeyNames(kProfiles, &names);
        for (const QString& name : names)
            DeleteRegKey(profilePath(name));
        bool ok = true;
        for (const auto& p : profiles) {
            const QString path = profilePath(p->ProfileName);
            // The write stands before the && so that it runs even after an earlier failure, while
            // ok stays false and prevents the commit.
            ok = WriteRegKey(path, QStringLiteral("DBBeschreibung"), p->Description) && ok;
            ok = WriteRegKey(path, QStringLiteral("DBstandard"),
                             p->IsDefault ? QStringLiteral("-1") : QStringLiteral("0")) &&
                 ok;
            QString data = p->DBData;
            if (!p->Unreadable) {
                // Packs a copy, because the caller's profiles are const and keep their DBData.
                TDBConnectionData copy = *p;
                PackDBData(copy);
                data = copy.DBData;
            }
            ok = WriteRegKey(path, QStringLiteral("DBData"), data) && ok;
        }
        if (!ok || !batch.commit()) {
            ShowError(QStringLiteral("Schreiben in die Registry fehlgeschlagen:\r\n\r\n") +
                      QStringLiteral("Die Verbindungsprofile wurden nicht geändert."));
            return false;
        }
        return true;
    } catch (const std::exception& e) {
        ShowError(QStringLiteral("Schreiben in die Registry fehlgeschlagen:\r\n\r\n") + QString::fromUtf8(e.what()));
        return false;
    }
}

// A null profile leaves the active connection as it was.
void BuildDBConnection(const TDBConnectionData* profile)
{
    if (!profile)
        return;
    TDBConnection& c = ActiveConnection();
    c.DriverName = profile->Driver;
    // Only the ODBC texts depend on the driver name. ConnectionParamsOf does not read them.
    if (profile->Driver == QLatin1String("MySQL ODBC 3.51 Driver")) {
        c.Provider = QStringLiteral("MSDASQL.1");
        c.ConnectionOption = QStringLiteral("2305");
        c.DriverPart = QStringLiteral("DRIVER={") + profile->Driver + u'}';
    } else if (profile->Driver == QLatin1String("MySQL ODBC 5.1 Driver")) {
        c.Provider = QStringLiteral("MSDASQL.1");
        c.ConnectionOption = QStringLiteral("2305");
        c.DriverPart = QStringLiteral("DRIVER=") + profile->Driver;
    }
    c.Server = profile->Host;
    c.Port = profile->Port;
    c.User = profile->User;
    c.Password = profile->Password;
    c.Database = profile->Database;
}

ConnectionParams ConnectionParamsOf(const TDBConnection& connection)
{
    ConnectionParams p;
    p.host = connection.Server;
    bool ok = false;
    const int port = connection.Port.trimmed().toInt(&ok);
    // Empty text, text that is no number, 0 and negative numbers fall back to 3306, the usual
    // MySQL port; " 3307 " is trimmed and gives 3307.
    p.port = ok && port > 0 ? port : 3306;
    p.database = connection.Database;
    p.user = connection.User;
    // A password of blanks only counts as none; a real one is passed as typed.
    p.password = connection.Password.trimmed().isEmpty() ? QString() : connection.Password;
    return p;
}

// Both modules belong to the application object, which must therefore exist before the first call.
// Later calls reuse them and only connect again.
bool ConnectDatabase(const TDBConnection& connection)
{
    TDM* dm = TDM::instance();
    if (!dm)
        dm = new TDM(QCoreApplication::instance());
    // The lookup module lives beside the main data module from the first connect on.
    if (!TDM_GlobalLookup::instance())
        new TDM_GlobalLookup(QCoreApplication::instance());
    dm->connectTo(ConnectionParamsOf(connection));
    return dm->connection().isOpen();
}

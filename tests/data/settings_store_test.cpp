/*
 * Checks how settings are stored and read back, in two places: database tables reached through
 * DbTest, and the registry functions, whose data sits in a file. The database tests empty their
 * table in SetUp and then often read through a second, newly built object, so that the answer
 * comes from the table and not from the first object's cache. The profile tests first remove the
 * stored profiles, write registry values by hand, and follow them through reading, saving and
 * reading again. Profile packing and the active connection are checked in memory.
 */
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include "data/core/codecs.h"
#include "data/core/registry.h"
#include "data/session/connection_profiles.h"
#include "data/session/global_db_values.h"
#include "data/session/konfiguration.h"
#include "data/session/main_data_module.h"
#include "login_form_stand_in.h"
#include "support/preset_dialogs.h"
#include "support/rows.h"
#include "support/test_database.h"
#include "support/text.h"
#include "support/workstation_processes.h"

namespace {

// Collects the names first and deletes afterwards, so the list is not changed while keys
// disappear. Profiles left by an earlier test would otherwise shift the counts and indexes checked
// below.
void clearProfiles()
{
    QStringList names;
    GetRegSubKeyNames(S("DBConnections"), &names);
    for (const QString& n : names)
        DeleteRegKey(S("DBConnections\\") + n);
}
} // namespace

// Each test starts from an empty table, which the row counts below depend on.
class GlobalValues : public DbTest {
protected:
    void SetUp() override { truncate({S("systab_global_values")}); }
};

TEST_F(GlobalValues, CachedReadsAndReplacingWrites)
{
    TGlobalDbValues values(&db());
    // Taken after the object is built, so only the reads are counted. The two names differ only in
    // case and cost one statement together, so the cache ignores case and remembers a miss too.
    const qint64 before = DbConnection::statementCount();
    EXPECT_EQ(values.GetValue(S("Fehlt")), QString());
    EXPECT_EQ(values.GetValue(S("fehlt")), QString()); // cached, also when missing
    EXPECT_EQ(DbConnection::statementCount(), before + 1);

    // Double quote, backslash, apostrophes and an umlaut in one value: any slip in escaping or
    // encoding would change what fresh reads back.
    const QString tricky = S("a\"b\\c 'ü'");
    values.SetValue(S("VertraegeLaufzeitCheckDate"), tricky);
    values.SetValue(S("VertraegeLaufzeitCheckDate"), tricky); // unchanged: no statement
    Rows(db()).globalValue("opt_FixLegacyARFields", "1").at(3).insert();
    TGlobalDbValues fresh(&db());
    EXPECT_EQ(fresh.GetValue(S("VertraegeLaufzeitCheckDate")), tricky);
    EXPECT_FALSE(fresh.FixLegacyARFields()); // "1" is not "-1"
    // The name already has a row, inserted directly above. The write must replace it; a second row
    // would make the count 2.
    fresh.SetValue(S("opt_FixLegacyARFields"), S("-1"));
    EXPECT_EQ(db().scalar(S("SELECT COUNT(*) FROM systab_global_values WHERE name='opt_FixLegacyARFields'")).toInt(),
              1);
    EXPECT_TRUE(TGlobalDbValues(&db()).FixLegacyARFields());
    // The stored text has 14 digits, and GetMandantId returns the first 10 of them.
    fresh.SetValue(S("Mandant_ID"), S("12345678901234"));
    EXPECT_EQ(fresh.GetMandantId(), S("1234567890"));
}

namespace {
// Writes its own value and one all workstations share, round after round.
const bool g_writeValues = RegisterWorkstationRole("write-global-values", [](const WorkstationContext& context) {
    // Argument 0 is the database name and argument 1 the number of rounds, in the order the test
    // below passes them. Each workstation opens a connection of its own.
    DbConnection connection(S("global_values"));
    connection.open(TestServerParams(context.arguments.value(0)));
    TGlobalDbValues values(&connection);
    const int rounds = context.arguments.value(1).toInt();
    // Called once the connection is open and the arguments are read, so that only the competing
    // writes come after it.
    context.ready();
    for (int round = 1; round <= rounds; ++round) {
        values.SetValue(S("Platz_%1").arg(context.index), QString::number(round));
        values.SetValue(S("Gemeinsam"), S("%1/%2").arg(context.index).arg(round));
    }
    return 0;
});
} // namespace

TEST_F(GlobalValues, WorkstationsWritingAtOnceAllSucceed)
{
    constexpr int kWorkstations = 8;
    constexpr int kRounds = 100;
    const auto runs =
        RunWorkstationProcesses(S("write-global-values"), kWorkstations, {databaseName(), QString::number(kRounds)});
    // Stops here on failure, since the stored values say nothing if a workstation ended early.
    ASSERT_TRUE(AllWorkstationsSucceeded(runs));
    // One row per name, each with the last value written.
    EXPECT_EQ(db().scalar(S("SELECT COUNT(*) FROM systab_global_values")).toInt(), kWorkstations + 1);
    for (int w = 0; w < kWorkstations; ++w)
        EXPECT_EQ(TGlobalDbValues(&db()).GetValue(S("Platz_%1").arg(w)), QString::number(kRounds));
    // Which workstation writes last is open, but its last write is round 100, so the value ends in
    // "/100" whatever number stands before it.
    EXPECT_TRUE(TGlobalDbValues(&db()).GetValue(S("Gemeinsam")).endsWith(S("/%1").arg(kRounds)));
}

class Konfiguration : public DbTest {
protected:
    // The module needs its connection before LoadTableList can run. A failed assertion here keeps
    // the test body from running with a half-prepared module.
    void SetUp() override
    {
        truncate({S("systab_ini")});
        m_dm = std::make_unique<TDM>(nullptr, false);
        m_dm->connectTo(TestServerParams(databaseName()));
        TFORM_LOGIN login;
        ASSERT_TRUE(m_dm->LoadTableList(&login));
    }
    std::unique_ptr<TDM> m_dm;
};

TEST_F(Konfiguration, TheLocationsOwnRowWins)
{
    // Row 0 serves as the fallback for locations without a row, row 3 contradicts it on the same
    // setting, and row 4 holds text that does not parse.
    for (const auto& [standort, data] :
         {std::pair{0, "<?xml version=\"1.0\"?><configuration><Checkin><Ignore_Kurszeit VALUE=\"0\"/></Checkin>"
                       "</configuration>"},
          {3, "<?xml version=\"1.0\"?><configuration><Checkin><Ignore_Kurszeit VALUE=\"1\"/><Leer/></Checkin>"
              "</configuration>"},
          {4, "kein XML"}})
        Rows(db()).row("systab_ini", "Standort_ID").at(standort).set("Data", data).insert();
    TKonfiguration k(m_dm.get());
    QVariant v;
    EXPECT_FALSE(k.ReadValue(S("Ignore_Kurszeit"), v)); // no section yet
    ASSERT_TRUE(k.Load(S("3")));
    EXPECT_FALSE(k.Load(S("0"))); // the first document stays
    EXPECT_FALSE(k.SelectSection(S("Fehlt")));
    ASSERT_TRUE(k.SelectSection(S("Checkin")));
    ASSERT_TRUE(k.ReadValue(S("Ignore_Kurszeit"), v));
    EXPECT_EQ(v.toString(), S("1"));
    // An element without a VALUE attribute is found but yields an invalid QVariant; a missing
    // element makes ReadValue return false. Callers can tell the two apart.
    ASSERT_TRUE(k.ReadValue(S("Leer"), v));
    EXPECT_FALSE(v.isValid());
    EXPECT_FALSE(k.ReadValue(S("Fehlt"), v));

    TKonfiguration global(m_dm.get());
    // Location 9 has no row, so the document of row 0 is loaded and the setting reads "0".
    ASSERT_TRUE(global.Load(S("9")));
    ASSERT_TRUE(global.SelectSection(S("Checkin")));
    ASSERT_TRUE(global.ReadValue(S("Ignore_Kurszeit"), v));
    EXPECT_EQ(v.toString(), S("0"));
    TKonfiguration broken(m_dm.get());
    // Either step may refuse the broken text: the check passes if Load fails or if the section
    // cannot be selected.
    EXPECT_FALSE(broken.Load(S("4")) && broken.SelectSection(S("Checkin")));
}

TEST(ConnectionProfiles, PackUnpackAndConnectionValues)
{
    // The quotes and the equals sign in user and password are characters the packed name="value"
    // text uses itself, so they must survive packing.
    TDBConnectionData p(S("MySQL ODBC 5.1 Driver"), S("Praxis"), S("Hauptsitz"), S("db.example"), S("3307"),
                        S("movanta"), S("user\"x"), S("pa\"ss=wörd"), true);
    PackDBData(p);
    EXPECT_FALSE(p.DBData.contains(S("pa")));
    TDBConnectionData q;
    // Only DBData is handed over, so every value checked on q must come out of UnpackDBData.
    q.DBData = p.DBData;
    UnpackDBData(q);
    EXPECT_EQ(q.Password, S("pa\"ss=wörd"));
    EXPECT_EQ(q.User, S("user\"x"));
    EXPECT_EQ(q.Port, S("3307"));
    EXPECT_FALSE(q.Unreadable);

    // Fills the shared ActiveConnection(). The driver name goes in bare for 5.1 and in braces for
    // 3.51.
    BuildDBConnection(&q);
    EXPECT_EQ(ActiveConnection().DriverPart, S("DRIVER=MySQL ODBC 5.1 Driver"));
    EXPECT_EQ(ActiveConnection().ConnectionOption, S("2305"));
    q.Driver = S("MySQL ODBC 3.51 Driver");
    BuildDBConnection(&q);
    EXPECT_EQ(ActiveConnection().DriverPart, S("DRIVER={MySQL ODBC 3.51 Driver}"));
    ConnectionParams c = ConnectionParamsOf(ActiveConnection());
    EXPECT_EQ(c.host, S("db.example"));
    EXPECT_EQ(c.port, 3307);
    EXPECT_EQ(c.password, S("pa\"ss=wörd"));
    // A password of nothing but spaces counts as no password.
    ActiveConnection().Password = S("   ");
    EXPECT_EQ(ConnectionParamsOf(ActiveConnection()).password, QString());
}

TEST(ConnectionProfiles, ReadSortMigrateAndSave)
{
    clearProfiles();
    // An older profile in plain values, and one in the scrambled form.
    ASSERT_TRUE(WriteRegKey(S("DBConnections\\beta"), S("DBBeschreibung"), S("alt")));
    ASSERT_TRUE(WriteRegKey(S("DBConnections\\beta"), S("DBstandard"), S("0")));
    ASSERT_TRUE(WriteRegKey(S("DBConnections\\beta"), S("DBServer"), S("srv")));
    ASSERT_TRUE(WriteRegKey(S("DBConnections\\beta"), S("DBPasswort"), S("geheim")));
    TDBConnectionData alpha(S("MySQL ODBC 5.1 Driver"), S("Alpha"), S("neu"), S("h"), S("3306"), S("d"), S("u"),
                            S("pw"), true);
    PackDBData(alpha);
    // DBstandard holds "-1" for the default profile and "0" for the others. Alpha is written after
    // beta but must be read first, which shows the sorting.
    ASSERT_TRUE(WriteRegKey(S("DBConnections\\Alpha"), S("DBstandard"), S("-1")));
    ASSERT_TRUE(WriteRegKey(S("DBConnections\\Alpha"), S("DBData"), alpha.DBData));

    TDBConnectionDataArray profiles;
    ReadConnectionProfiles(profiles);
    ASSERT_EQ(profiles.size(), 2u);
    EXPECT_EQ(profiles[0]->ProfileName, S("Alpha"));
    EXPECT_TRUE(profiles[0]->IsDefault);
    EXPECT_EQ(profiles[1]->Password, S("geheim"));
    EXPECT_FALSE(profiles[1]->IsDefault);

    ASSERT_TRUE(SaveConnectionProfiles(profiles));
    // The plain password is gone from the file; the file is the user's alone.
    EXPECT_EQ(ReadRegKey(S("DBConnections\\beta"), S("DBPasswort")), QString());
    EXPECT_FALSE(ReadRegKey(S("DBConnections\\beta"), S("DBData")).isEmpty());
    QFile file(RegistryFilePath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_FALSE(file.readAll().contains("geheim"));
    EXPECT_EQ(QFileInfo(RegistryFilePath()).permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther), 0);
    // Reads once more to show that the password survived the move from the plain value into
    // DBData.
    TDBConnectionDataArray again;
    ReadConnectionProfiles(again);
    EXPECT_EQ(again[1]->Password, S("geheim"));
}

TEST(ConnectionProfiles, UnreadableDataIsKeptAndFailedSavesChangeNothing)
{
    clearProfiles();
    // Scrambled with another key: it must survive a save untouched.
    const QString foreign = EncryptString(S("Driver=\"x\"\r\nPassword=\"y\"\r\n"), S("anderer Schlüssel"), true);
    ASSERT_TRUE(WriteRegKey(S("DBConnections\\Fremd"), S("DBData"), foreign));
    TDBConnectionDataArray profiles;
    ReadConnectionProfiles(profiles);
    ASSERT_EQ(profiles.size(), 1u);
    EXPECT_TRUE(profiles[0]->Unreadable);
    // An unreadable profile shows an empty password, not the garbage a wrong key would produce.
    EXPECT_TRUE(profiles[0]->Password.isEmpty());
    ASSERT_TRUE(SaveConnectionProfiles(profiles));
    EXPECT_EQ(ReadRegKey(S("DBConnections\\Fremd"), S("DBData")), foreign);

    // A save that fails on the way leaves the stored profiles as they were.
    profiles.push_back(std::make_unique<TDBConnectionData>(S("MySQL ODBC 5.1 Driver"), S("Neu"), S(""), S("h"), S("1"),
                                                           S("d"), S("u"), S("p"), false));
    // Must exist before the failing save, because it records the message checked below.
    PresetDialogs dialogs;
    SetRegistryWriteFailureForTests(4);
    EXPECT_FALSE(SaveConnectionProfiles(profiles));
    // Switched off at once so later writes work again. The check before it is an EXPECT, which
    // does not leave the test, so this line is still reached.
    SetRegistryWriteFailureForTests(0);
    EXPECT_TRUE(dialogs.wasShown(S("Schreiben in die Registry fehlgeschlagen")));
    QStringList names;
    GetRegSubKeyNames(S("DBConnections"), &names);
    EXPECT_EQ(names, QStringList{S("Fremd")});
    EXPECT_EQ(ReadRegKey(S("DBConnections\\Fremd"), S("DBData")), foreign);
}

TEST(Registry, MissingValuesKeysAndPaths)
{
    EXPECT_EQ(ReadRegKey(S("Nie\\Geschrieben"), S("Wert")), QString());
    // The list starts with an entry to show that a missing key empties it instead of leaving old
    // names behind.
    QStringList names{S("alt")};
    GetRegSubKeyNames(S("Gibt\\Es\\Nicht"), &names);
    EXPECT_TRUE(names.isEmpty());
    EXPECT_TRUE(WriteRegKey(S("A\\B\\C"), S("x"), S("1")));
    EXPECT_EQ(ReadRegKey(S("A\\B\\C"), S("x")), S("1"));
    // Deleting A takes the keys below it along. The second attempt returns false because the key
    // no longer exists.
    EXPECT_TRUE(DeleteRegKey(S("A")));
    EXPECT_EQ(ReadRegKey(S("A\\B\\C"), S("x")), QString());
    EXPECT_FALSE(DeleteRegKey(S("A")));
}

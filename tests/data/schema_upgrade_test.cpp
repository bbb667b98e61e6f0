/*
 * Upgrades a second database from the oldest schema and compares its table definitions with those
 * of the suite's own database, then checks what later steps do to rows stored before them. Cases
 * about such rows stop the upgrade at a chosen version through the last argument of UpgradeSchema,
 * insert their rows and run the remaining steps. UpgradeSchema returns how many steps it ran, so
 * expected counts are differences between two versions. The last case replaces the built-in folder
 * of steps with its own to see how a run ends that cannot finish.
 */
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <tuple>
#include <utility>

#include "data/core/db_connection.h"
#include "data/core/sql_script.h"
#include "data/session/schema_version.h"
#include "support/rows.h"
#include "support/test_database.h"
#include "support/test_environment.h"
#include "support/text.h"

namespace {
// Per table its CREATE statement; AUTO_INCREMENT counters follow the rows, not the schema.
std::map<QString, QString> createStatements(DbConnection& db)
{
    // The leading space belongs to the match, so "ENGINE=InnoDB AUTO_INCREMENT=8 DEFAULT" becomes
    // "ENGINE=InnoDB DEFAULT", the same text as for a table that never had rows.
    static const QRegularExpression counter(S(" AUTO_INCREMENT=\\d+"));
    std::map<QString, QString> statements;
    // DATABASE() is the current database of the connection passed in, so one query serves both the
    // old and the new database.
    const SqlRows tables =
        db.select(S("SELECT table_name FROM information_schema.tables WHERE table_schema = DATABASE()"));
    for (const QVariantList& row : tables.rows) {
        const QString table = row.value(0).toString();
        // The statement is in the second column, after the table name. The name goes in without
        // quotes, so tables need names that are valid without them.
        statements[table] = db.select(S("SHOW CREATE TABLE ") + table).rows.at(0).value(1).toString().remove(counter);
    }
    return statements;
}

// The map is sorted by name, so two schemas with the same tables give the same string, and a
// failure prints both lists.
std::string tableNames(const std::map<QString, QString>& statements)
{
    QStringList names;
    for (const auto& entry : statements)
        names << entry.first;
    return names.join(u' ').toStdString();
}
} // namespace

// The suite's database is a new one (db/schema.sql); each case makes a second one from the oldest
// schema, tests/data/golden/schema-1.sql.
class SchemaUpgrade : public DbTest {
protected:
    void SetUp() override { makeOldDatabase(); }
    void TearDown() override
    {
        // The connection goes before its database does; dropOldDatabase works through one of its
        // own.
        m_old.reset();
        dropOldDatabase();
    }

    // Also called within a case to start over, hence the same clearing first as in TearDown. It
    // also removes a database left behind by a run that was broken off.
    void makeOldDatabase()
    {
        m_old.reset();
        dropOldDatabase();
        // Opened without the old database's name, because that database does not exist until the
        // next statement has run.
        DbConnection server(S("mvt_schema_admin"));
        server.open(TestServerParams());
        // Tables that name no character set inherit this one, and SHOW CREATE TABLE prints it.
        // Left to the server's default, the comparison with the new schema could fail on that
        // alone.
        server.execute(S("CREATE DATABASE ") + oldName() + S(" CHARACTER SET utf8mb4 COLLATE utf8mb4_unicode_ci"));
        m_old = std::make_unique<DbConnection>(S("mvt_schema_1"));
        m_old->open(TestServerParams(oldName()));
        RunSqlScriptFile(*m_old, SourceDir() + S("/tests/data/golden/schema-1.sql"));
    }
    static void dropOldDatabase()
    {
        DbConnection server(S("mvt_schema_admin"));
        server.open(TestServerParams());
        server.execute(S("DROP DATABASE IF EXISTS ") + oldName());
    }
    static QString oldName() { return databaseName() + S("_v1"); }

    // Null until makeOldDatabase has opened it; replaced each time that method runs.
    std::unique_ptr<DbConnection> m_old;
};

TEST_F(SchemaUpgrade, TheStepsLeadTheOldestSchemaToTheNewOne)
{
    std::vector<std::pair<int, int>> progress;
    // Step N leads from version N - 1 to N and the oldest schema is version 1, so a program at
    // version 5 would run 4 steps and report (1,2) up to (4,5).
    const int steps =
        UpgradeSchema(*m_old, BuiltInUpgradeSteps(), [&](int from, int to) { progress.emplace_back(from, to); });
    EXPECT_EQ(steps, SchemaVersionOfProgram() - 1);
    ASSERT_FALSE(progress.empty());
    EXPECT_EQ(progress.front(), std::make_pair(1, 2));
    EXPECT_EQ(progress.back(), std::make_pair(SchemaVersionOfProgram() - 1, SchemaVersionOfProgram()));

    // The suite's database must carry the program's version too, or the comparison below would set
    // two different versions side by side.
    EXPECT_EQ(ReadSchemaVersion(db()), SchemaVersionOfProgram());
    EXPECT_EQ(ReadSchemaVersion(*m_old), SchemaVersionOfProgram());
    const auto upgraded = createStatements(*m_old);
    const auto made = createStatements(db());
    // Has to stop the case on a difference: at() below throws for a table that the upgraded schema
    // lacks.
    ASSERT_EQ(tableNames(upgraded), tableNames(made));
    for (const auto& [table, statement] : made)
        EXPECT_EQ(upgraded.at(table).toStdString(), statement.toStdString()) << table.toStdString();

    // Each step kept when it ran; a second run has nothing to do.
    EXPECT_EQ(m_old->scalar(S("SELECT COUNT(*) FROM systab_schema_version WHERE Aktualisiert IS NOT NULL")).toInt(),
              steps);
    EXPECT_EQ(UpgradeSchema(*m_old, BuiltInUpgradeSteps()), 0);
}

// MariaDB commits every change of the schema at once: a step that did its work but whose version
// row was never written runs again from its start, and must reach the same schema.
TEST_F(SchemaUpgrade, EveryStepRunsAgainWhenItsVersionWasNotKept)
{
    // Starts at 2 because no step leads to version 1. Each pass builds on the database the pass
    // before left, which is why the checks inside are ASSERTs.
    for (int version = 2; version <= SchemaVersionOfProgram(); ++version) {
        SCOPED_TRACE(version);
        // The target holds the run to one step: the database stands at version - 1 here. The empty
        // braces pass no progress callback.
        ASSERT_EQ(UpgradeSchema(*m_old, BuiltInUpgradeSteps(), {}, version), 1);
        // Gives the state after an interruption between the step's last statement and its version
        // row: the tables are changed, but the version still reads as the one before.
        m_old->execute(S("DELETE FROM systab_schema_version WHERE Version = %1").arg(version));
        // Runs the step over its own result, so it has to cope with tables, columns and keys that
        // are already there.
        ASSERT_NO_THROW(UpgradeSchema(*m_old, BuiltInUpgradeSteps(), {}, version));
        ASSERT_EQ(ReadSchemaVersion(*m_old), version);
    }
    // Compared once, after the last step, so a difference does not tell which repeated step caused
    // it. A table missing from the upgraded schema makes at() throw; an additional one is left to
    // the name comparison in the first case.
    const auto upgraded = createStatements(*m_old);
    for (const auto& [table, statement] : createStatements(db()))
        EXPECT_EQ(upgraded.at(table).toStdString(), statement.toStdString()) << table.toStdString();
}

// Reports stored twice under one name, frame class and location before the key: the last edited
// stays (of two edited at once the higher id), with its definition; the others go with theirs.
TEST_F(SchemaUpgrade, TheReportNameKeyKeepsTheNewestOfReportsOfOneName)
{
    // Reports 1, 2 and 3 are one group, since "liste" equals "Liste" in the key's comparison: 2
    // has the latest date and stays, and 3 without a date loses to it. Report 4 differs by
    // location and 5 by frame class, so both stay. Reports 6 and 7 share their date, and 7 has the
    // higher id.
    const struct {
        const char* id;
        const char* name;
        const char* frameClass;
        int standort;
        const char* edited;
    } reports[] = {
        {"RP00000001", "Liste", "TFRAME_Kundenuebersicht", 1, "2024-01-01 08:00:00"},
        {"RP00000002", "liste", "TFRAME_Kundenuebersicht", 1, "2025-03-01 08:00:00"},
        {"RP00000003", "Liste", "TFRAME_Kundenuebersicht", 1, nullptr},
        {"RP00000004", "Liste", "TFRAME_Kundenuebersicht", 0, "2024-01-01 08:00:00"},
        {"RP00000005", "Liste", "TFRAME_Verordnungen", 1, "2024-01-01 08:00:00"},
        {"RP00000006", "Gleich", "TFRAME_Kundenuebersicht", 1, "2024-05-05 10:00:00"},
        {"RP00000007", "Gleich", "TFRAME_Kundenuebersicht", 1, "2024-05-05 10:00:00"},
    };
    for (const auto& r : reports) {
        Rows(*m_old)
            .report(S(r.id), S(r.name), S(r.frameClass))
            .at(r.standort)
            .set("Bearbeitungsdatum", r.edited)
            .insert();
        // The definition's content is its report's own id, so the last check can tell whose
        // definitions are left and not just how many.
        Rows(*m_old).reportData(S(r.id), S(r.id)).at(r.standort).insert();
    }
    UpgradeSchema(*m_old, BuiltInUpgradeSteps());
    const char* const kept = "RP00000002,RP00000004,RP00000005,RP00000007";
    EXPECT_EQ(m_old->scalar(S("SELECT GROUP_CONCAT(Report_ID ORDER BY Report_ID) FROM systab_reports"))
                  .toString()
                  .toStdString(),
              kept);
    EXPECT_EQ(m_old->scalar(S("SELECT GROUP_CONCAT(Report_Data ORDER BY Report_ID) FROM systab_reports_data"))
                  .toString()
                  .toStdString(),
              kept);
}

// The visits' month rows of a prescription take its customer and fee position as it stands; the
// rows of a contract, and of a prescription only another location has, stay empty.
TEST_F(SchemaUpgrade, TheMonthRowsTakeTheirPrescriptionsAsTheyStand)
{
    // Version 15 is 14 steps after version 1. The rows below are stored at that point, so that the
    // steps from 16 on find them as existing data.
    ASSERT_EQ(UpgradeSchema(*m_old, BuiltInUpgradeSteps(), {}, 15), 14);
    Rows rows(*m_old);
    // The same prescription number exists at locations 1 and 2 with different customers and fees.
    // A lookup by number alone would give one of the month rows the wrong values.
    rows.prescription(S("RR00000001"), S("KN00000001")).fee(1, S("604503")).insert();
    rows.prescription(S("RR00000001"), S("KN00000007")).at(2).fee(2, S("604510")).insert();
    // Has a customer but no fee position, so just the customer is expected in its month row.
    rows.prescription(S("FR00000002"), S("KN00000002")).insert();
    rows.prescription(S("RR00000003"), S("KN00000003")).at(2).insert();
    // The first element names the tuple type and the others are converted to it. RR00000001 has
    // two months at location 1, which must both be filled; RR00000003 has its month at location 1
    // but its prescription at 2.
    for (const auto& [rkv, standort, monat] : {std::tuple{"RR00000001", 1, "2025-04-01"},
                                               {"RR00000001", 1, "2025-05-01"},
                                               {"RR00000001", 2, "2025-05-01"},
                                               {"FR00000002", 1, "2025-05-01"},
                                               {"VG00000001", 1, "2025-05-01"},
                                               {"RR00000003", 1, "2025-05-01"}})
        rows.row("tab_besuchsverlauf_monate")
            .set({{"RKV_ID", S(rkv)}, {"StandortID", standort}, {"Monat", S(monat)}, {"BisTag31", 3}})
            .insert();
    ASSERT_EQ(UpgradeSchema(*m_old, BuiltInUpgradeSteps()), SchemaVersionOfProgram() - 15);
    // CONCAT_WS leaves out NULL arguments, so without IFNULL an empty customer would shift the
    // later fields to the left. The last field shows that the count stored before the upgrade is
    // kept.
    const SqlRows upgraded = m_old->select(
        S("SELECT CONCAT_WS('|',RKV_ID,StandortID,Monat,IFNULL(Kunden_ID,'-'),IFNULL(RehaKatNr,'-'),"
          "IFNULL(RehaPosNr,'-'),BisTag31) FROM tab_besuchsverlauf_monate ORDER BY RKV_ID,StandortID,Monat"));
    QStringList lines;
    for (const QVariantList& row : upgraded.rows)
        lines << row.value(0).toString();
    EXPECT_EQ(lines, (QStringList{S("FR00000002|1|2025-05-01|KN00000002|-|-|3"),
                                  S("RR00000001|1|2025-04-01|KN00000001|1|604503|3"),
                                  S("RR00000001|1|2025-05-01|KN00000001|1|604503|3"),
                                  S("RR00000001|2|2025-05-01|KN00000007|2|604510|3"),
                                  S("RR00000003|1|2025-05-01|-|-|-|3"), S("VG00000001|1|2025-05-01|-|-|-|3")}));
}

// Signatures whose visit was deleted go with the upgrade: the next visit given that number would show
// up signed. A visit's own signature, also of a visit with that number at another location, stays.
TEST_F(SchemaUpgrade, SignaturesWithoutTheirVisitAreRemoved)
{
    // Visits and signatures are stored at version 20, so the clean-up has to come from a later
    // step.
    ASSERT_EQ(UpgradeSchema(*m_old, BuiltInUpgradeSteps(), {}, 20), 19);
    Rows rows(*m_old);
    for (const char* verlaufId : {"BV00000001", "BV00000003"})
        rows.row("tab_besuchsverlauf")
            .set({{"Verlauf_ID", S(verlaufId)},
                  {"StandortID", 1},
                  {"RKV_ID", S("RR00000001")},
                  {"Datum", S("2025-05-06 17:00:00")}})
            .insert();
    // BV00000003's signature was taken before its check-in: a deleted visit's, left to its number.
    const struct {
        const char* verlaufId;
        int standort;
        // A nullptr is stored as NULL, a signature without a recorded time.
        const char* taken;
    } signatures[] = {{"BV00000001", 1, "2025-05-06 17:01:00"},
                      {"BV00000001", 2, nullptr},
                      {"BV00000002", 1, nullptr},
                      {"BV00000003", 1, "2025-05-06 16:30:00"}};
    // Visits 1 and 3 exist at location 1, both at 17:00. The signature of visit 1 there was taken
    // at 17:01 and stays. The one at location 2 and the one of number 2 have no visit, and the one
    // of visit 3 dates from 16:30, so these three go.
    for (const auto& signature : signatures)
        rows.row("tab_besuchsverlauf_dsig")
            .set({{"Verlauf_ID", S(signature.verlaufId)},
                  {"Standort_ID", signature.standort},
                  {"DS", S("MVSIG1\nend\n")},
                  {"Erfassungszeitpunkt", signature.taken ? QVariant(S(signature.taken)) : QVariant()}})
            .insert();
    ASSERT_EQ(UpgradeSchema(*m_old, BuiltInUpgradeSteps()), SchemaVersionOfProgram() - 20);
    EXPECT_EQ(m_old->scalar(S("SELECT GROUP_CONCAT(CONCAT(Verlauf_ID,'/',Standort_ID)) FROM tab_besuchsverlauf_dsig"))
                  .toString(),
              S("BV00000001/1"));
}

// Steps in a folder of the test's own; a step without text is the program's own of that name.
TEST_F(SchemaUpgrade, AFailureNamesTheStepAndKeepsTheLastGoodVersion)
{
    struct Case {
        const char* what;
        std::vector<std::pair<const char*, const char*>> files;
        int databaseVersion; // before the run
        int target;
        // How the error text begins; what follows can vary, such as the server's own message or
        // the folder's path.
        QString message;
        int versionAfter;
        const char* fixedStep3; // written before a run again, which then reaches the target
    };
    // In the first case step 2 succeeds and step 3 fails after creating its table, so the version
    // stays 2 while the table remains. In the second, version 1 is kept although step 2 is there:
    // the gap is found before any step runs. In the third, the run is refused and the version
    // stays 3.
    const Case cases[] = {
        {"a step fails part-way",
         {{"0002.sql", nullptr},
          {"0003.sql",
           "CREATE TABLE IF NOT EXISTS mvt_step_probe (x INT);\nINSERT INTO mvt_no_such_table VALUES (1);"}},
         1,
         3,
         S("Schritt 3 (0003.sql) ist fehlgeschlagen: "),
         2,
         "CREATE TABLE IF NOT EXISTS mvt_step_probe (x INT);\nINSERT INTO mvt_step_probe VALUES (1);"},
        {"a step is missing",
         {{"0002.sql", nullptr}, {"0004.sql", "SELECT 1;"}},
         1,
         4,
         S("Der Schritt 0003.sql fehlt in "),
         1,
         nullptr},
        {"the database is newer than the program",
         {{"0002.sql", nullptr}},
         3,
         2,
         S("Die Datenbank hat die Version 3, dieses Programm kennt nur Version 2. Bitte aktualisieren Sie Movanta."),
         3,
         nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The case before may have raised the version or left its probe table, so each one starts
        // from the oldest schema again.
        makeOldDatabase();
        // The version row alone makes the database count as newer; its tables are still those of
        // version 1.
        if (c.databaseVersion != 1)
            Rows(*m_old).row("systab_schema_version").set("Version", c.databaseVersion).insert();
        QTemporaryDir folder;
        ASSERT_TRUE(folder.isValid());
        // Truncate lets a later call replace a step of the same name. The ASSERTs leave just this
        // lambda, not the test, and need it to return void. The file is closed on return, before
        // UpgradeSchema reads it.
        const auto write = [&](const char* name, const char* text) {
            QFile file(folder.filePath(S(name)));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            if (!text) {
                QFile step(QDir(BuiltInUpgradeSteps()).filePath(S(name)));
                ASSERT_TRUE(step.open(QIODevice::ReadOnly));
                file.write(step.readAll());
            } else {
                file.write(text);
            }
        };
        for (const auto& [name, text] : c.files)
            write(name, text);

        try {
            UpgradeSchema(*m_old, folder.path(), {}, c.target);
            ADD_FAILURE() << "no error";
        } catch (const DataError& e) {
            EXPECT_TRUE(e.message().startsWith(c.message)) << e.message().toStdString();
            // A run that had steps to do adds the version it stopped at to its message. The
            // refusal of a newer database has no such ending.
            if (c.databaseVersion < c.target) {
                EXPECT_TRUE(e.message().endsWith(S("Die Datenbank bleibt auf Version %1.").arg(c.versionAfter)))
                    << e.message().toStdString();
            }
        }
        EXPECT_EQ(ReadSchemaVersion(*m_old), c.versionAfter);

        // The repaired step goes on from version 2 and does not run step 2 again: 3 - 2 = 1 step,
        // reported as starting from 2. Its CREATE meets the table left by the failed attempt,
        // hence IF NOT EXISTS, and its INSERT leaves a single row.
        if (c.fixedStep3) {
            write("0003.sql", c.fixedStep3);
            std::vector<int> from;
            EXPECT_EQ(UpgradeSchema(
                          *m_old, folder.path(), [&](int version, int) { from.push_back(version); }, c.target),
                      c.target - c.versionAfter);
            EXPECT_EQ(from, std::vector<int>{c.versionAfter});
            EXPECT_EQ(ReadSchemaVersion(*m_old), c.target);
            EXPECT_EQ(m_old->scalar(S("SELECT COUNT(*) FROM mvt_step_probe")).toInt(), 1);
        }
    }
}

// Desks saving new entries at one location at the same moment, as separate processes: every
// entry gets a number of its own and no save fails; and a save that keeps meeting taken numbers
// gives up after the short wait.
#include <QSet>

#include <gtest/gtest.h>

#include "data/core/db_connection.h"
#include "data/core/db_error.h"
#include "data/dataset/dataset.h"
#include "staff/record/timesheet_record.h"
#include "staff/timesheet/timesheet_sql.h"
#include "staff_test_support.h"
#include "support/qstring_print.h"
#include "support/test_database.h"
#include "support/text.h"
#include "support/workstation_processes.h"

namespace {

constexpr int kEntriesPerDesk = 10;

const bool g_newEntries = RegisterWorkstationRole("azn-new-entries", [](const WorkstationContext& context) {
    DbConnection db(S("mvt_azn_desk"));
    db.open(TestServerParams(context.arguments.value(0)));
    Dataset eintrag;
    eintrag.setConnection(&db);
    eintrag.setCommandText(S("SELECT * FROM tab_azn LIMIT 0"));
    eintrag.open();
    eintrag.setUpdateTable(S("tab_azn"), S("Standort_ID;AZN_ID"), AznSpalten());
    eintrag.setUpdateMode(UpdateMode::Immediate);
    context.ready();
    for (int i = 0; i < kEntriesPerDesk; ++i) {
        eintrag.append();
        eintrag.fieldByName(S("Standort_ID")).setValue(1);
        eintrag.fieldByName(S("Datum")).setValue(D("2024-06-15"));
        eintrag.fieldByName(S("Mitarbeiter_ID")).setValue(S("MA0000000%1").arg(context.index + 1));
        AznSpeicherAuftrag auftrag;
        auftrag.neu = true;
        auftrag.benutzerId = 7;
        AznEintragSpeichern(db, eintrag, auftrag);
        context.report(eintrag.fieldByName(S("AZN_ID")).asString());
    }
    return 0;
});

class TimesheetNumbersTest : public TimesheetTest {};

TEST_F(TimesheetNumbersTest, DesksSavingAtOnceGetDistinctNumbers)
{
    entry(1, 7, "2024-06-01", 800, 900).insert();
    entry(2, 50, "2024-06-01", 800, 900).insert();
    const auto runs = RunWorkstationProcesses(S("azn-new-entries"), 4, {databaseName()});
    ASSERT_TRUE(AllWorkstationsSucceeded(runs));
    const QStringList numbers = ReportedLines(runs);
    EXPECT_EQ(numbers.size(), 4 * kEntriesPerDesk);
    EXPECT_EQ(QSet<QString>(numbers.begin(), numbers.end()).size(), 4 * kEntriesPerDesk);
    EXPECT_EQ(count(S("SELECT COUNT(*) FROM tab_azn WHERE Standort_ID = 1")), 4 * kEntriesPerDesk + 1);
    EXPECT_EQ(count(S("SELECT MAX(AZN_ID) FROM tab_azn WHERE Standort_ID = 1")), 7 + 4 * kEntriesPerDesk);
}

// Every insert stands for a number another desk took just before, after a second of waiting; the
// attempts are counted in a table that no rollback takes back. The desk waits a few seconds, not
// fifty attempts' worth, and keeps what was typed.
TEST_F(TimesheetNumbersTest, ASaveThatKeepsMeetingTakenNumbersGivesUpAfterTheShortWait)
{
    db().execute(S("CREATE TABLE azn_versuche (n INT) ENGINE=Aria"));
    db().execute(S("CREATE TRIGGER azn_immer_vergeben BEFORE INSERT ON tab_azn FOR EACH ROW BEGIN "
                   "INSERT INTO azn_versuche VALUES (1); DO SLEEP(1.2); "
                   "SIGNAL SQLSTATE '23000' SET MYSQL_ERRNO = 1062, MESSAGE_TEXT = 'Duplicate entry'; END"));
    Dataset eintrag;
    eintrag.setConnection(&db());
    eintrag.setCommandText(S("SELECT * FROM tab_azn LIMIT 0"));
    eintrag.open();
    eintrag.setUpdateTable(S("tab_azn"), S("Standort_ID;AZN_ID"), AznSpalten());
    eintrag.setUpdateMode(UpdateMode::Immediate);
    eintrag.append();
    eintrag.fieldByName(S("Standort_ID")).setValue(1);
    eintrag.fieldByName(S("Datum")).setValue(D("2024-06-15"));
    eintrag.fieldByName(S("Mitarbeiter_ID")).setValue(S("MA00000003"));
    AznSpeicherAuftrag auftrag;
    auftrag.neu = true;
    auftrag.benutzerId = 7;
    try {
        AznEintragSpeichern(db(), eintrag, auftrag);
        ADD_FAILURE() << "saved despite every number taken";
    } catch (const DbError& e) {
        EXPECT_EQ(e.nativeCode(), 1062);
    }
    // Each attempt takes 1.2 s at least, so a fourth would start past the 3 s.
    const int versuche = count(S("SELECT COUNT(*) FROM azn_versuche"));
    EXPECT_GE(versuche, 1);
    EXPECT_LE(versuche, 3);
    EXPECT_EQ(count(S("SELECT COUNT(*) FROM tab_azn")), 0);
    EXPECT_EQ(eintrag.state(), DatasetState::Insert);
    EXPECT_EQ(eintrag.fieldByName(S("Mitarbeiter_ID")).asString(), S("MA00000003"));
    db().execute(S("DROP TRIGGER azn_immer_vergeben"));
}

} // namespace

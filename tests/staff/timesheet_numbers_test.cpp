// Desks saving new entries at one location at the same moment, as separate processes: every
// entry gets a number of its own and no save fails.
#include <QSet>

#include <gtest/gtest.h>

#include "data/core/db_connection.h"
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

} // namespace

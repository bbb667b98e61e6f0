// A billing run at a desk that checks members in, while another desk holds the rows of the run's
// case: a member card put in meanwhile is checked in while the run prepares its case, and its visit
// stays when the run fails. After a lost connection, "Programm beenden" ends the program from inside
// the run, and the run, on its own connection, takes itself back.
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <utility>

#include "attendance/attendance_library.h"
#include "billing/run/billing_run_dialog.h"
#include "data/core/db_connection.h"
#include "data/session/helper_class.h"
#include "support/demo_database.h"
#include "support/locking_desk.h"
#include "support/preset_dialogs.h"
#include "support/qstring_print.h"
#include "support/server_clock.h"
#include "support/shell/desk_card_reader.h"
#include "support/shell/desk_window.h"
#include "support/shell/lost_connection_desk.h"
#include "support/text.h"
#include "support/waiting.h"
#include "support/workstation_processes.h"

namespace {

const std::string kMemberCard = "demo:member:KN00000701";
const QString kStages =
    S("SELECT GROUP_CONCAT(Stufe ORDER BY AR_ID) FROM tab_rezepte_ar WHERE Rezept_ID = 'RR00003101'");

// The run dialog with the demo's provided case at Mitte for the DMRZ, its files into the folder.
void PrepareDmrzRun(TForm_Abrechnung_GKV& dialog, DbConnection& db, const QString& folder)
{
    dialog.SetCaption(S("Abrechnung IK 260000011"));
    dialog.SetBillingIK(S("260000011"));
    dialog.SetRunKind(1);
    dialog.SetIkModus(0);
    dialog.SetRunTime(db.scalar(S("SELECT NOW()")).toDateTime());
    dialog.SetBillingDate(QDate::currentDate().addDays(-1));
    dialog.SetBenutzerId(1);
    dialog.SetExportFolder(folder);
    dialog.SetCaseList({{S("RR00003101"), 1, 1}});
    dialog.show();
    dialog.ComboBoxFormat()->setCurrentText(kChannelDmrz);
}

// Calls `begun` once the run has begun its cases ("Verordnungen werden bearbeitet").
void WhenTheRunBegins(TForm_Abrechnung_GKV& dialog, std::function<void()> begun)
{
    QObject::connect(dialog.MemoHints(), &QPlainTextEdit::textChanged, [&dialog, begun]() mutable {
        if (begun && dialog.MemoHints()->toPlainText().startsWith(S("Verordnungen werden bearbeitet")))
            std::exchange(begun, {})();
    });
}

} // namespace

class BillingRunAtTheDesk : public DemoDbTest {
public:
    static void SetUpTestSuite()
    {
        DemoDbTest::SetUpTestSuite();
        RegisterAttendanceLibrary();
    }

protected:
    void SetUp() override
    {
        desk = std::make_unique<MasterdataDesk>(databaseName());
        ASSERT_TRUE(desk->logIn(S("admin")));
        desk->window().SetDigitalSignaturesOn(false);
        // Klaus Bergmann of the demo is in today's 09:30 group.
        const QDateTime morning(QDate::currentDate(), QTime(9, 30));
        SetServerClock(desk->connection(), morning);
        (void)desk->window().helper().ServerNow(true);
        DeleteTodaysVisits(db());
        reader = std::make_unique<DeskCardReader>(desk->window());
        ASSERT_TRUE(reader->polling());
        ASSERT_TRUE(folder.isValid());
    }
    void TearDown() override
    {
        reader.reset();
        desk.reset();
        DbConnection::setMain(&db());
        DeleteTodaysVisits(db());
    }

    std::unique_ptr<MasterdataDesk> desk;
    std::unique_ptr<DeskCardReader> reader;
    PresetDialogs boxes;
    QTemporaryDir folder;
};

// The demo's provided case at Mitte goes to the DMRZ; the card is put in when the run begins. The
// other desk holds the case's billing rows until the run's closing waits for them, then ends the
// waiting statement: the run closes nothing and leaves no file, the check-in stays.
TEST_F(BillingRunAtTheDesk, ACheckInDuringTheRunStaysWhenTheRunFails)
{
    LockingDesk other(databaseName(), LockingDesk::Ending::EndsStatement,
                      {S("SELECT * FROM tab_rezepte_ar WHERE Rezept_ID = 'RR00003101' FOR UPDATE")});
    ASSERT_TRUE(other.waitUntilLocked());
    const QString stagesBefore = db().scalar(kStages).toString();

    TForm_Abrechnung_GKV dialog;
    PrepareDmrzRun(dialog, db(), folder.path());
    bool seen = false;
    WhenTheRunBegins(dialog, [&] { seen = reader->putInSeen(kMemberCard); });
    // The run's own connection begins its closing transaction.
    QStringList visitsAtTheClosing;
    bool closing = false;
    DbConnection::setStatementSink([&](DbConnection& connection, const QString& sql, const QVariantList&) {
        if (&connection != &desk->connection() && &connection != &db() && sql == S("START TRANSACTION") &&
            !std::exchange(closing, true))
            visitsAtTheClosing = VisitsToday(db());
    });
    dialog.ButtonStart()->click();
    DbConnection::setStatementSink({});

    ASSERT_TRUE(seen);
    EXPECT_EQ(visitsAtTheClosing, QStringList{S("RR00000701|2")}) << "checked in before the run began to close";
    EXPECT_EQ(other.finish().lines, (QStringList{S("waited"), S("statement ended")}));
    EXPECT_EQ(VisitsToday(db()), QStringList{S("RR00000701|2")});
    EXPECT_EQ(dialog.GroupBoxProgress()->title(), S(" Abrechnungsdaten wurden nicht exportiert "));
    const QString hints = dialog.MemoHints()->toPlainText();
    EXPECT_TRUE(hints.contains(S("Fehler bei der Bearbeitung"))) << hints.toStdString();
    EXPECT_EQ(db().scalar(kStages).toString(), stagesBefore);
    EXPECT_TRUE(QDir(folder.path()).isEmpty());
}

namespace {

// A desk that checks members in runs the DMRZ billing of the demo's case inside the program's event
// loop. As the run begins, the server ends the desk's main session and a member card is put in: its
// check-in, inside the run's event processing, finds the connection lost, and the user answers
// "Programm beenden". Reports "ended" once the program's event loop has returned.
// Arguments: the database and the folder for the files.
const bool g_billingDesk = RegisterWorkstationRole("lost-during-billing", [](const WorkstationContext& context) {
    RegisterAttendanceLibrary();
    LostConnectionDesk ending(context.arguments.value(0));
    if (!ending.ready())
        return 3;
    PresetDialogs boxes;
    TForm_Abrechnung_GKV dialog;
    PrepareDmrzRun(dialog, DbConnection::mainOrThrow(), context.arguments.value(1));
    WhenTheRunBegins(dialog, [&] {
        if (!ending.loseConnectionAndPutIn(kMemberCard))
            context.report(S("card not seen"));
    });
    context.ready();
    ending.runUntilTheEnd(context, [&dialog] { dialog.ButtonStart()->click(); });
    return 0;
});

} // namespace

TEST_F(BillingRunAtTheDesk, ProgrammBeendenEndsTheProgramAndTheRunClosesNothing)
{
    const QString stagesBefore = db().scalar(kStages).toString();
    WorkstationProcess ending(S("lost-during-billing"), {databaseName(), folder.path()});
    ASSERT_TRUE(ending.waitUntilReady());
    const WorkstationRun run = ending.finish(30000);
    EXPECT_EQ(run.exitCode, 0) << run.errorOutput.toStdString();
    EXPECT_EQ(run.lines, QStringList{S("ended")}) << run.errorOutput.toStdString();
    EXPECT_EQ(db().scalar(kStages).toString(), stagesBefore);
    EXPECT_TRUE(VisitsToday(db()).isEmpty());
    EXPECT_TRUE(QDir(folder.path()).isEmpty());
}

// The billing-run dialog offscreen: channels, the start rule, stopping a run and the switch.
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include "billing/run/billing_run_dialog.h"
#include "billing/run/billing_run_follow_up.h"
#include "billing/run/external/external_provision.h"
#include "billing_run_fixture.h"
#include "support/preset_dialogs.h"
#include "support/qstring_print.h"
#include "support/shell/test_main_window.h"
#include "support/test_environment.h"

namespace {
// Drives the billing-run dialog against the test database and checks what the user sees next to
// what the run stored. The fixture adds a second provided case to the one from BillingRunDb and
// registers a test main window, and prepare() fills the dialog with both cases and shows it. A
// test then picks a channel where there is a choice, starts the run and compares hints, progress
// title and the number of billed rows. Answers to questions have to be queued before the start,
// because the run asks them while the start call is still executing.
QStringList Entries(const QComboBox* box)
{
    QStringList entries;
    for (int i = 0; i < box->count(); ++i)
        entries << box->itemText(i);
    return entries;
}
} // namespace

class BillingRunDialog : public BillingRunDb {
protected:
    void SetUp() override
    {
        // The base set-up has to come first: it truncates the tables, so rows added before it
        // would be lost.
        BillingRunDb::SetUp();
        Rows(db()).visits({{"BV00000001", "RR00000001", "2024-03-05 10:00:00"}});
        person("KN00000002", "KV00000002", "Jo", "Meier");
        prescription("RR00000002", "KN00000002", "KV00000002").insert();
        provide("RR00000002", "2024-05-31 16:00:00");
        Rows(db()).visits({{"BV00000011", "RR00000002", "2024-04-02 10:00:00"}});
        // The registered pointer refers to a member of this fixture, so TearDown() has to clear it
        // before the fixture is destroyed.
        SetMainWindow(&window);
        ASSERT_TRUE(folder.isValid());
    }
    void TearDown() override
    {
        SetMainWindow(nullptr);
        BillingRunDb::TearDown();
    }
    // Loads a complete, valid run over both cases; a test that needs bad data overrides single
    // values afterwards. The default run time comes back in the export file name, where 14.06.2024
    // 09:30:15 becomes 240614093015.
    void prepare(TForm_Abrechnung_GKV& dialog, int ikModus,
                 const QDateTime& runTime = QDateTime(QDate(2024, 6, 14), QTime(9, 30, 15)))
    {
        dialog.SetCaption(S("Abrechnung IK 260000011"));
        // The blanks around the IK are deliberate input: the expected file name contains
        // IK260000011 without them.
        dialog.SetBillingIK(S(" 260000011 "));
        dialog.SetRunKind(1);
        dialog.SetIkModus(ikModus);
        dialog.SetRunTime(runTime);
        dialog.SetBillingDate(QDate(2024, 6, 13));
        dialog.SetBenutzerId(3);
        dialog.SetExportFolder(folder.path());
        dialog.SetCaseList({{S("RR00000001"), 1, 0}, {S("RR00000002"), 1, 0}});
        // Without this, each isVisible() check would be false, since Qt reports children of a
        // hidden window as not visible.
        dialog.show();
    }
    // Counts over all prescriptions. The fixture provides its cases in stage bereitTA, so the
    // count starts at 0 and each closed case adds one. The name hides the inherited billed() that
    // inserts a billed row.
    static int billed() { return db().scalar(S("SELECT COUNT(*) FROM tab_rezepte_ar WHERE Stufe='TA'")).toInt(); }

    TestMainWindow window;
    PresetDialogs dialogs;
    QTemporaryDir folder;
};

TEST_F(BillingRunDialog, ChannelsByIkModusAndTheStartRule)
{
    // The placeholder has to stay at index 0: the loop below starts at 1 to visit the real
    // channels, and going back to 0 must lock the start again.
    const QStringList kOwnChannels{kChannelPlaceholder, kChannelAdh,          kChannelArni,
                                   kChannelAsBerlin,    kChannelAsBremen,     kChannelAzh,
                                   kChannelDmrz,        kChannelInvoicePrint, kChannelSrzh};
    const struct {
        int ikModus;
        QStringList entries;
        bool startEnabled;
    } cases[] = {
        {-1, {kChannelDmrzAgain}, true}, // a re-export
        {0, kOwnChannels, false},        {2, kOwnChannels, false},
        {1, {kChannelExternal}, true}, // billed by an outside service
        {3, {kChannelExternal}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ikModus);
        TForm_Abrechnung_GKV dialog;
        prepare(dialog, c.ikModus);
        EXPECT_EQ(Entries(dialog.ComboBoxFormat()), c.entries);
        EXPECT_EQ(dialog.ButtonStart()->isEnabled(), c.startEnabled);
        // A single entry is selected at once, so start and folder group are available together;
        // with the placeholder selected, neither is.
        EXPECT_EQ(dialog.GroupBoxExportFolder()->isVisible(), c.startEnabled);
        // The external service needs no folder.
        EXPECT_EQ(dialog.ButtonFolder()->isEnabled(), c.entries != QStringList{kChannelExternal});
        if (c.entries.size() > 1) {
            // Only the channels that write into the export folder show it.
            for (int i = 1; i < c.entries.size(); ++i) {
                dialog.ComboBoxFormat()->setCurrentIndex(i);
                EXPECT_TRUE(dialog.ButtonStart()->isEnabled());
                // A login follows the AS-Bremen and the SRZH entries.
                const bool login = c.entries[i] == kChannelAsBremen || c.entries[i] == kChannelSrzh;
                EXPECT_EQ(dialog.ButtonStart()->text(), login ? S("Weiter") : S("Abrechnung durchführen"));
                // The width follows the caption: 80 for the short one, 160 for the long one.
                EXPECT_EQ(dialog.ButtonStart()->width(), login ? 80 : 160);
                EXPECT_EQ(dialog.GroupBoxExportFolder()->isVisible(),
                          c.entries[i] == kChannelAzh || c.entries[i] == kChannelDmrz)
                    << c.entries[i].toStdString();
            }
            // Going back to the placeholder shows that the start rule is evaluated on each change,
            // not just unlocked once.
            dialog.ComboBoxFormat()->setCurrentIndex(0);
            EXPECT_FALSE(dialog.ButtonStart()->isEnabled());
        }
    }
}

TEST_F(BillingRunDialog, InvalidRunDataWritesNothing)
{
    TForm_Abrechnung_GKV dialog;
    prepare(dialog, 0);
    // Overrides the valid kind 1 from prepare(). The channel is still chosen, so the refusal comes
    // from the run data and not from the start rule.
    dialog.SetRunKind(3);
    dialog.ComboBoxFormat()->setCurrentIndex(dialog.ComboBoxFormat()->findText(kChannelDmrz));
    dialog.ButtonStartClick();
    EXPECT_EQ(dialog.MemoHints()->toPlainText(), S("Ungültige Verordnungsdaten"));
    EXPECT_EQ(dialog.GroupBoxProgress()->title(), S(" Abrechnungsdaten wurden nicht exportiert "));
    EXPECT_EQ(billed(), 0);
    EXPECT_FALSE(dialog.ComboBoxFormat()->isEnabled());
    EXPECT_FALSE(dialog.ButtonStart()->isEnabled()) << "one dialog carries one run";
}

TEST_F(BillingRunDialog, EscDuringARunAsksAndStopsOnlyOnYes)
{
    for (const DlgButton answer : {DlgButton::No, DlgButton::Yes}) {
        SCOPED_TRACE(answer == DlgButton::Yes ? "Yes" : "No");
        // The No pass bills both cases, so the Yes pass needs the database rebuilt to begin with
        // two provided cases and a billed count of 0.
        SetUp();
        // Both switches start off: the first so that the run has to turn it on itself, the second
        // because it is the stored value that closing the dialog restores.
        window.signaturesOn = false;
        window.storedSignaturesOn = false;
        TForm_Abrechnung_GKV dialog;
        prepare(dialog, 0);
        dialog.ComboBoxFormat()->setCurrentIndex(dialog.ComboBoxFormat()->findText(kChannelDmrz));
        dialogs.answer(answer);
        // The key arrives while the first case is worked on.
        QCoreApplication::postEvent(&dialog, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
        // The call returns when the run has ended. The posted key is therefore delivered from
        // inside the run, when it processes events, and the question is answered from the queue.
        dialog.ButtonStartClick();
        EXPECT_TRUE(dialogs.wasShown(S("Soll die Abrechnung abgebrochen werden?")));
        EXPECT_TRUE(window.signaturesOn) << "a run treats signatures as on";
        // No lets the run finish with both cases billed. Yes leaves none billed, not even the case
        // being worked on when the key arrived.
        EXPECT_EQ(billed(), answer == DlgButton::No ? 2 : 0);
        EXPECT_EQ(dialog.ButtonExit()->text(), S("&Schließen"));
        // The index goes back to -1 however the run ended, which marks that no case is being
        // worked on.
        EXPECT_EQ(dialog.CaseIndex(), -1);
        if (answer == DlgButton::Yes) {
            EXPECT_EQ(dialog.MemoHints()->toPlainText(),
                      S("Verordnungen werden bearbeitet ...\n*** Abbruch durch Benutzer ***\n\n"));
        } else {
            EXPECT_TRUE(dialog.MemoHints()->toPlainText().contains(S("DMRZ-IK260000011-240614093015.csv")));
            EXPECT_EQ(dialog.GroupBoxProgress()->title(), S(" Abrechnungsdaten wurden exportiert (100%) "));
            EXPECT_EQ(dialog.windowTitle(), S("Abrechnung IK 260000011 - DMRZ-IK260000011-240614093015.csv"));
            dialog.resize(620, 460);
            KeepScreenshot(dialog.grab().toImage(), S("billing-abrechnungslauf.png"));
        }
        // The dialog has to be closed before the switch is checked, since it is still on after the
        // run.
        dialog.close();
        EXPECT_FALSE(window.signaturesOn) << "closing reads the switch from the settings again";
    }
}

TEST_F(BillingRunDialog, TheExternalProvisionClosesTheCasesWithoutAFile)
{
    // The external provision writes this value into each row it creates, which the count on
    // tab_ars_verordnungen relies on.
    Rows(db()).globalValue(S("Mandant_ID"), S("MV00004711")).insert();
    TForm_Abrechnung_GKV dialog;
    prepare(dialog, 1);
    dialog.ButtonStartClick();
    // BillingRunDb does not remove this global value in its set-up, so it would carry over into
    // later tests.
    db().execute(S("DELETE FROM systab_global_values WHERE name='Mandant_ID'"));
    EXPECT_EQ(dialog.MemoHints()->toPlainText(),
              S("Die Abrechnungsdaten wurden zur externen Abrechnung bereitgestellt."));
    EXPECT_EQ(dialog.GroupBoxProgress()->title(), S(" Abrechnungsdaten wurden exportiert (100%) "));
    EXPECT_EQ(billed(), 2);
    EXPECT_EQ(db().scalar(S("SELECT COUNT(*) FROM tab_ars_verordnungen WHERE Mandant_ID='MV00004711'")).toInt(), 2);
    EXPECT_TRUE(QDir(folder.path()).isEmpty());
    dialog.resize(620, 460);
    KeepScreenshot(dialog.grab().toImage(), S("billing-bereitstellung-extern.png"));
    // These two tables are not in the truncate list of BillingRunDb, so the test empties them
    // itself.
    db().execute(S("DELETE FROM tab_ars_verordnungen"));
    db().execute(S("DELETE FROM tab_ars_leistungen"));
}

// A provision that fails at the second case keeps the first closed: the end says how many went
// and which did not, never done.
TEST_F(BillingRunDialog, AFailureAfterSomeCasesShowsHowManyWent)
{
    Rows(db()).globalValue(S("Mandant_ID"), S("MV00004711")).insert();
    // Makes the database refuse the visits of RR00000002 only. The first case goes through, the
    // second fails, and the signalled text has to reach the hints.
    db().execute(S("CREATE TRIGGER test_no_visit BEFORE INSERT ON tab_ars_leistungen FOR EACH ROW BEGIN "
                   "IF NEW.Rezept_ID='RR00000002' THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT='kein Besuch'; "
                   "END IF; END"));
    TForm_Abrechnung_GKV dialog;
    prepare(dialog, 1);
    dialog.ButtonStartClick();
    // A trigger outlives the test's rows, so it is dropped right after the run, before any check.
    db().execute(S("DROP TRIGGER test_no_visit"));
    db().execute(S("DELETE FROM systab_global_values WHERE name='Mandant_ID'"));
    EXPECT_EQ(dialog.GroupBoxProgress()->title(),
              S(" Abrechnungsdaten wurden nur teilweise exportiert (1 von 2 Fällen) "));
    // One of two cases went out, so the bar stops at 1 / 2 = 50 percent instead of running to 100.
    EXPECT_EQ(dialog.ProgressBar()->value(), 50);
    const QString hints = dialog.MemoHints()->toPlainText();
    EXPECT_TRUE(hints.contains(S("kein Besuch"))) << hints.toStdString();
    EXPECT_TRUE(hints.endsWith(S("1 von 2 Fällen wurden exportiert. Nicht exportiert:\nRR000000020010\n")))
        << hints.toStdString();
    EXPECT_EQ(billed(), 1);
    db().execute(S("DELETE FROM tab_ars_verordnungen"));
    db().execute(S("DELETE FROM tab_ars_leistungen"));
}

// An invoice-printing run tells where the user goes on (the runs list, which the library installs);
// the dialog itself opens nothing.
TEST_F(BillingRunDialog, AnInvoicePrintingRunTellsTheInstalledFollowUp)
{
    // Stands in for the runs list: it records the run time it is handed and fails the test if the
    // receipt-number print is requested instead.
    struct Recorded : BillingRunFollowUp {
        void ShowInvoicePrint(const QDateTime& runTime) override { invoicePrint = runTime; }
        void ShowReceiptPrint(const QDateTime&) override { ADD_FAILURE() << "no receipt-number print"; }
        QDateTime invoicePrint;
    } followUp;
    BillingRunFollowUp::Install(&followUp);
    TForm_Abrechnung_GKV dialog;
    prepare(dialog, 0);
    dialog.ComboBoxFormat()->setCurrentIndex(dialog.ComboBoxFormat()->findText(kChannelInvoicePrint));
    dialogs.answer(DlgButton::Yes);
    // A real click rather than a direct call, so the button also has to be visible, enabled and
    // connected.
    QTest::mouseClick(dialog.ButtonStart(), Qt::LeftButton);
    // Uninstalled before the local object goes out of scope, otherwise the installed pointer would
    // dangle.
    BillingRunFollowUp::Install(nullptr);
    EXPECT_TRUE(dialogs.wasShown(S("Wollen Sie zum Rechnungsdruck wechseln?")));
    // The follow-up finds its run by the run time, so it must arrive exactly as prepare() set it.
    EXPECT_EQ(followUp.invoicePrint, QDateTime(QDate(2024, 6, 14), QTime(9, 30, 15)));
    EXPECT_EQ(billed(), 2);
}

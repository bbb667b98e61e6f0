// Corrections from the runs list: cancellations and their refusals, the reset of a run and of a
// final stage, and who is offered them.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <map>

#include "billing/run/billing_run_dialog.h"
#include "billing/run/dmrz/dmrz_export.h"
#include "billing/run/dmrz/dmrz_lines.h"
#include "billing_state_check.h"
#include "data/core/db_error.h"
#include "data/core/dialogs.h"
#include "data/domain/billing_state.h"
#include "runs_list_fixture.h"
#include "support/qstring_print.h"
#include "support/stage_desk.h"

// Adds to the runs list fixture what the corrections are checked with: a text form of a
// prescription's stages to compare before and after, a switch for the reset right, and a way back
// to the billed state between the rounds of a test.
class RunsCorrections : public RunsList {
protected:
    // Gives one entry per stage in the order of AR_ID, such as "TA 2024-06-14 09:30 2024-05-31
    // 05000001", joined by " | ". A missing AR_Datum or BN shows as "-". Seconds and the RN are
    // not part of the text, so a change to these alone does not show in a comparison.
    QString stages(const char* rezeptId)
    {
        QStringList parts;
        const SqlRows rows =
            db().select(S("SELECT Stufe,IFNULL(DATE_FORMAT(AR_Datum,'%Y-%m-%d %H:%i'),'-'),AR_Bis,IFNULL(BN,'-') FROM "
                          "tab_rezepte_ar WHERE Rezept_ID='%1' ORDER BY AR_ID")
                            .arg(S(rezeptId)));
        for (const QVariantList& row : rows.rows)
            parts << row.value(0).toString() + u' ' + row.value(1).toString() + u' ' +
                         row.value(2).toDate().toString(Qt::ISODate) + u' ' + row.value(3).toString();
        return parts.join(S(" | "));
    }
    void grantReset(bool granted) { window->user.BillingResetRight = granted; }
    // RR00000001 and RR00000003 billed in the run again as the fixture has them, nothing finished.
    void billAsBefore()
    {
        // Deletes whatever stages a round left, cancelled or provided ones included, before the
        // two billed ones are stored again. Without this the old rows would show up in the next
        // round's comparisons.
        db().execute(S("DELETE FROM tab_rezepte_ar WHERE Rezept_ID IN('RR00000001','RR00000003')"));
        stage("RR00000001", kRunTime, "05000001", {});
        stage("RR00000003", kRunTime, "05000003", {});
        db().execute(S("UPDATE tab_rezepte SET istFertig=0"));
        // Has to come last, since the billing states are derived from the stages written above.
        db().execute(SqlRefreshAllBillingStates());
    }
};

// Each case sets up one obstacle by SQL, tries to cancel and takes the obstacle away again. The
// cases share one database, so an undo that leaves something behind would change the reason for
// the next refusal.
TEST_F(RunsCorrections, ACancellationIsRefusedAndNothingChanges)
{
    struct Case {
        const char* why;
        const char* setUp;
        const char* undo;
        const char* bn;
        const char* text;
    };
    // In the last two cases a stage with BN 05000009 follows the billed one, yet the older
    // 05000001 is the one selected. The refusal is the same whether or not the later stage has an
    // RN.
    const Case cases[] = {
        {"unknown kind", "UPDATE tab_rezepte SET RezeptArtID=3 WHERE Rezept_ID='RR00000001'",
         "UPDATE tab_rezepte SET RezeptArtID=1", "05000001", "Unbekannte Rezeptart"},
        {"external without RN", "UPDATE tab_iknummern SET IK_Modus=1", "UPDATE tab_iknummern SET IK_Modus=0",
         "05000001", "Nicht abgeschlossene externe Abrechnungen können hier nicht zurückgesetzt werden."},
        {"pending provision",
         "INSERT INTO tab_rezepte_ar (Rezept_ID,Standort_ID,Stufe,AR_Datum,IK_lfd) VALUES "
         "('RR00000001',1,'bereitTA','2024-06-13 00:00:00',1)",
         "DELETE FROM tab_rezepte_ar WHERE Stufe='bereitTA'", "05000001",
         "Die Verordnung steht zur nächsten Abrechnung bereit!\n\rStornierung erst nach Rücknahme der Bereitstellung "
         "möglich!"},
        {"later billing without RN",
         "INSERT INTO tab_rezepte_ar (Rezept_ID,Standort_ID,Stufe,AR_Bis,AR_Datum,IK_lfd,BN) VALUES "
         "('RR00000001',1,'TA','2024-06-12','2024-06-14 09:45:00',1,'05000009')",
         "DELETE FROM tab_rezepte_ar WHERE BN='05000009'", "05000001",
         "Die Verordnung wurde bereits mehrfach abgerechnet. Die letzte Abrechnung muss zuerst storniert werden."},
        {"later billing with RN",
         "INSERT INTO tab_rezepte_ar (Rezept_ID,Standort_ID,Stufe,AR_Bis,AR_Datum,IK_lfd,BN,RN) VALUES "
         "('RR00000001',1,'TA','2024-06-12','2024-06-14 09:45:00',1,'05000009','R-5')",
         "DELETE FROM tab_rezepte_ar WHERE BN='05000009'", "05000001",
         "Die Verordnung wurde bereits mehrfach abgerechnet. Die letzte Abrechnung muss zuerst storniert werden."},
    };
    const QString before = stages("RR00000001");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        db().execute(S(c.setUp));
        // Read after the setup, because some setups insert a stage of their own. Comparing with
        // the state before it would fail even if the cancellation wrote nothing.
        const QString prepared = stages("RR00000001");
        const auto frame = openList();
        ASSERT_TRUE(frame->ADOQuery_Liste().locate(S("ARD"), kRunTime));
        ASSERT_TRUE(selectCase(*frame, c.bn));
        // Drops what opening the list and selecting the case may have recorded, so that the
        // comparison below sees just the refusal.
        dialogs->clear();
        // A refusal may arrive as a dialog or as a DataError. Both ways are accepted as long as
        // the text is the expected one.
        try {
            EXPECT_FALSE(frame->CancelCase());
            EXPECT_EQ(dialogs->texts(), std::vector<QString>{S(c.text)});
        } catch (const DataError& error) {
            EXPECT_EQ(error.message(), S(c.text));
        }
        EXPECT_EQ(stages("RR00000001"), prepared);
        db().execute(S(c.undo));
        frame->CanCloseFrame();
    }
    EXPECT_EQ(stages("RR00000001"), before);

    // No cases listed, and typed numbers not saved yet.
    const auto frame = openList();
    // The typed number RE-1 stays unsaved, which is what makes the next cancellation refuse.
    dialogs->answerInput(S("RE-1"));
    frame->EditInvoiceNumber();
    dialogs->clear();
    EXPECT_FALSE(frame->CancelCase());
    EXPECT_EQ(dialogs->texts(),
              std::vector<QString>{S("Die vorhergehenden Änderungen müssen erst gespeichert werden.")});
    // The answer has to be queued before last() moves to another run, as RE-1 is still unsaved at
    // that point.
    dialogs->answer(DlgButton::No);
    frame->ADOQuery_Liste().last();
    // For the last run this click leaves no case listed, so the cancellation now ends with the
    // other message.
    frame->CheckBoxListItemAnyRn()->click();
    dialogs->clear();
    EXPECT_FALSE(frame->CancelCase());
    EXPECT_EQ(dialogs->texts(), std::vector<QString>{S("Keine Datensätze vorhanden.")});
}

// Desk A asks about the cancellation shown; while the question is open desk B, a process of its
// own, changes the case; then A answers Yes. Nothing is written, and A is asked to refresh. The
// ticked cases are cancelled the same way, each on its own.
TEST_F(RunsCorrections, ACancellationWritesNothingWhenAnotherDeskChangedTheCase)
{
    const struct {
        const char* why;
        // The commands desk B runs, in this order. In the first case the provided stage must exist
        // before the SQL can turn its bereitTA into a TA with the later time 09:45.
        QStringList steps;
    } cases[] = {
        {"billed again after the run",
         {S("provide RR00000001 1 TA 2024-06-13"),
          S("sql UPDATE tab_rezepte_ar SET Stufe='TA',AR_Datum='2024-06-14 09:45:00',AR_Bis='2024-06-13',BN='05000009' "
            "WHERE Rezept_ID='RR00000001' AND Stufe='bereitTA'"),
          S("sql UPDATE tab_rezepte SET AbgerechnetBis='2024-06-13',Bereitgestellt=0 WHERE Rezept_ID='RR00000001'")}},
        {"provided again", {S("provide RR00000001 1 TA 2024-06-13")}},
        {"given an invoice number", {S("invoice RR00000001 2024-06-14T09:30:15 R-7")}},
        {"cancelled", {S("cancel RR00000001")}},
    };
    // Four changes by desk B, each tried on the current case and on ticked cases, make eight
    // rounds.
    for (const bool ticked : {false, true}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(QString(S(c.why) + (ticked ? S(", ticked") : S(", current"))).toStdString());
            const auto frame = openList();
            ASSERT_TRUE(frame->ADOQuery_Liste().locate(S("ARD"), kRunTime));
            QString afterB;
            // The callback runs while A's question is open, so B's change falls between what A was
            // shown and what A writes. The stages are read as soon as B is done; a later
            // difference can then only come from A.
            dialogs->answer(DlgButton::Yes, [&](QDialog&) {
                EXPECT_TRUE(AllWorkstationsSucceeded({RunStageDesk(databaseName(), c.steps)}));
                afterB = stages("RR00000001");
            });
            if (ticked) {
                // B touches just RR00000001. The second ticked case is there to show that a
                // conflict on one does not keep the other from being cancelled.
                for (const char* bn : {"05000001", "05000003"}) {
                    ASSERT_TRUE(selectCase(*frame, bn));
                    tick(frame->ADOQuery_ListItem());
                }
                // The first queued answer, the one with desk B in it, serves the question for
                // 05000001. This one is for the question that follows.
                dialogs->answer(DlgButton::Yes);
                frame->CancelSelectedCases();
            } else {
                ASSERT_TRUE(selectCase(*frame, "05000001"));
                EXPECT_FALSE(frame->CancelCase());
            }
            EXPECT_EQ(stages("RR00000001"), afterB) << "nothing of A written";
            EXPECT_TRUE(dialogs->wasShown(S("Die Abrechnungsdaten der Verordnung RR00000001 wurden inzwischen an "
                                            "einem anderen Arbeitsplatz geändert. Es wurde nichts gespeichert. "
                                            "Bitte aktualisieren Sie die Anzeige.")));
            // When ticked, RR00000003 ends as storno and keeps its date and BN. In the other
            // rounds it was never chosen and stays TA.
            EXPECT_EQ(stages("RR00000003"), ticked ? S("storno 2024-06-14 09:30 2024-05-31 05000003")
                                                   : S("TA 2024-06-14 09:30 2024-05-31 05000003"));
            // An empty list means that the billing states stored with the prescriptions still
            // match their stages, after B's change as well as after A's attempt.
            EXPECT_EQ(StaleBillingStates(db()), QStringList());
            frame->CanCloseFrame();
            dialogs->clear();
            // B's changes and the cancellation of RR00000003 are really in the database, so each
            // round has to restore the starting point for the next one.
            billAsBefore();
        }
    }
}

TEST_F(RunsCorrections, AnExternalCaseIsCancelledAfterTheHint)
{
    db().execute(S("UPDATE tab_iknummern SET IK_Modus=1"));
    const auto frame = openList();
    ASSERT_TRUE(frame->IsExternalRun());
    // In external mode 05000001 is refused for want of an RN, as the refusal test shows. This case
    // gets as far as the question and is cancelled after Yes.
    frame->ADOQuery_ListItem().locate(S("QBN"), S("05000002"));
    dialogs->answer(DlgButton::Yes);
    EXPECT_TRUE(frame->CancelCase());
    EXPECT_TRUE(
        dialogs->wasShown(S("Hinweis: Stornieren Sie externe Abrechnungen\r\nnur in Abstimmung mit der "
                            "Abrechnungsstelle.\r\n\r\nSoll der ausgewählte Abrechnungfall storniert werden?")));
    EXPECT_EQ(stages("RR00000002"), S("storno 2024-06-14 09:30 2024-05-31 05000002"));
}

// Neither being an administrator nor holding the right is enough alone, so each is tried without
// the other before both together.
TEST_F(RunsCorrections, OnlyAdministratorsHoldingTheRightSeeTheResets)
{
    struct Case {
        bool admin;
        bool right;
        bool shown;
    };
    for (const Case c : {Case{true, false, false}, Case{false, true, false}, Case{true, true, true}}) {
        // Set before the list is opened, and the menu is updated before its actions are read, so
        // the visibility reflects this round's user.
        grantReset(c.right);
        const auto frame = openList(c.admin);
        frame->UpdateMenu();
        EXPECT_EQ(frame->MenuAction(S("Action_ResetRun"))->isVisible(), c.shown);
        EXPECT_EQ(frame->MenuAction(S("Action_ResetEA"))->isVisible(), c.shown);
        frame->CanCloseFrame();
    }
}

TEST_F(RunsCorrections, AResetPutsTheCasesBackUnlessOneIsProvidedAgain)
{
    db().execute(
        S("INSERT INTO systab_global_values (name,value,Standort_ID) VALUES ('opt_FixLegacyARFields','-1',0)"));
    // One final and one partial billing in the same run show that the reset picks the stage to
    // return to by case: EA becomes bereitEA, TA becomes bereitTA.
    db().execute(S("UPDATE tab_rezepte_ar SET Stufe='EA' WHERE Rezept_ID='RR00000003'"));
    // Both prescriptions get istFertig=1 and a BN1, so the checks below can tell values the reset
    // cleared from values that were never set.
    db().execute(S("UPDATE tab_rezepte SET istFertig=1,BN1='05000001' WHERE Rezept_ID IN('RR00000001','RR00000003')"));
    db().execute(SqlRefreshAllBillingStates());
    grantReset(true);
    const auto frame = openList();

    // Provided again meanwhile: refused, naming it, nothing written.
    db().execute(S("INSERT INTO tab_rezepte_ar (Rezept_ID,Standort_ID,Stufe,AR_Datum,IK_lfd) VALUES "
                   "('RR00000002',1,'bereitTA','2024-06-13 00:00:00',1)"));
    // The new stage was inserted after the list was opened, so the refusal has to come from the
    // database as it is now. One such case stops the reset of the whole run, which is why
    // RR00000001 is still billed.
    frame->ResetRun();
    EXPECT_TRUE(dialogs->wasShown(S("nächsten Abrechnung bereitstehen:\r\nRR00000002")));
    EXPECT_EQ(stages("RR00000001"), S("TA 2024-06-14 09:30 2024-05-31 05000001"));
    // Takes the obstacle away, so that the same run can be reset on the second try.
    db().execute(S("DELETE FROM tab_rezepte_ar WHERE Stufe='bereitTA'"));

    dialogs->answer(DlgButton::Yes);
    frame->ResetRun();
    EXPECT_TRUE(dialogs->wasShown(S("Soll der Abrechnungslauf 14.06.2024 09:30:15 zurückgesetzt werden?")));
    // The former AR_Bis, 2024-05-31, becomes the AR_Datum at midnight, AR_Bis goes to 2999-12-31
    // and the BN is cleared.
    EXPECT_EQ(stages("RR00000001"), S("bereitTA 2024-05-31 00:00 2999-12-31 -"));
    EXPECT_EQ(stages("RR00000003"), S("bereitEA 2024-05-31 00:00 2999-12-31 -"));
    // The older run is not touched; the totals follow the stages.
    EXPECT_EQ(stages("RR00000004"), S("TA 2024-05-02 08:00 2024-04-18 05000004"));
    // The IDs have a fixed width, so the text comparison picks the prescriptions below RR00000004
    // and leaves out the one of the older run.
    EXPECT_EQ(
        db().scalar(S("SELECT COUNT(*) FROM tab_rezepte WHERE BN1 IS NOT NULL AND Rezept_ID<'RR00000004'")).toInt(), 0);
    EXPECT_EQ(db().scalar(S("SELECT istFertig FROM tab_rezepte WHERE Rezept_ID='RR00000003'")).toInt(), 0);
    // Only the reset of a final stage takes istFertig back. RR00000001 had a partial billing, so
    // the 1 stored above stays, although its stage was reset just like the other.
    EXPECT_EQ(db().scalar(S("SELECT istFertig FROM tab_rezepte WHERE Rezept_ID='RR00000001'")).toInt(), 1);
    EXPECT_EQ(db().scalar(S("SELECT GROUP_CONCAT(AR ORDER BY Rezept_ID) FROM tab_rezepte WHERE Rezept_ID IN("
                            "'RR00000001','RR00000003')"))
                  .toString(),
              S("0,0"))
        << "without a billed stage no billing is counted";
    EXPECT_EQ(StaleBillingStates(db()), QStringList()) << "the prescriptions' billing states follow the stages";
}

// Desk A asks about the reset of the run; while the question is open desk B, a process of its own,
// changes cases of it. A's Yes resets the other cases; those B changed keep what B stored and are
// named in one message.
TEST_F(RunsCorrections, AResetLeavesTheCasesAnotherDeskChangedAndNamesThem)
{
    // Works on the bereitEA stage that the provide step before it creates, and bills it at 09:45
    // with a new BN.
    const QString billedAgain =
        S("sql UPDATE tab_rezepte_ar SET Stufe='EA',AR_Datum='2024-06-14 09:45:00',"
          "AR_Bis='2024-06-13',BN='05000013' WHERE Rezept_ID='RR00000003' AND Stufe='bereitEA'");
    // Brings istFertig back to 1, the value it had before B began. The flag alone would therefore
    // not reveal the change; the stages do.
    const QString finishedAgain = S("sql UPDATE tab_rezepte SET istFertig=1,AbgerechnetBis='2024-06-13',"
                                    "Bereitgestellt=0 WHERE Rezept_ID='RR00000003'");
    const struct {
        const char* why;
        QStringList steps;
        // The prescriptions that A's reset must leave out, in the order in which the message names
        // them.
        QStringList changed;
    } cases[] = {
        {"provided again", {S("provide RR00000001 1 TA 2024-06-13")}, {S("RR00000001")}},
        {"given an invoice number", {S("invoice RR00000001 2024-06-14T09:30:15 R-7")}, {S("RR00000001")}},
        {"final billing cancelled and billed again",
         {S("cancel RR00000003"), S("provide RR00000003 1 EA 2024-06-13"), billedAgain, finishedAgain},
         {S("RR00000003")}},
        {"both", {S("provide RR00000001 1 TA 2024-06-13"), S("cancel RR00000003")}, {S("RR00000001"), S("RR00000003")}},
    };
    // The stages expected after a successful reset. The keys also serve as the list of
    // prescriptions to check in each round.
    const std::map<QString, QString> reset = {{S("RR00000001"), S("bereitTA 2024-05-31 00:00 2999-12-31 -")},
                                              {S("RR00000003"), S("bereitEA 2024-05-31 00:00 2999-12-31 -")}};
    const auto finished = [](const QString& rezeptId) {
        return db().scalar(S("SELECT istFertig FROM tab_rezepte WHERE Rezept_ID=?"), {rezeptId}).toInt();
    };
    grantReset(true);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        // Needed in each round, as billAsBefore stores RR00000003 as TA with istFertig=0. The
        // billing states are refreshed before the list is opened.
        db().execute(S("UPDATE tab_rezepte_ar SET Stufe='EA' WHERE Rezept_ID='RR00000003'"));
        db().execute(S("UPDATE tab_rezepte SET istFertig=1 WHERE Rezept_ID='RR00000003'"));
        db().execute(SqlRefreshAllBillingStates());
        const auto frame = openList();
        ASSERT_TRUE(frame->ADOQuery_Liste().locate(S("ARD"), kRunTime));
        // Holds the stages and istFertig per prescription as B left them. It is filled inside the
        // callback, before A's Yes takes effect.
        std::map<QString, std::pair<QString, int>> afterB;
        dialogs->answer(DlgButton::Yes, [&](QDialog&) {
            EXPECT_TRUE(AllWorkstationsSucceeded({RunStageDesk(databaseName(), c.steps)}));
            for (const auto& [id, text] : reset)
                afterB[id] = {stages(qPrintable(id)), finished(id)};
        });
        frame->ResetRun();
        for (const auto& [id, text] : reset) {
            // A changed case must look exactly as B left it, while the others must show the reset.
            // In the case named "both" nothing is left to reset, and the message lists the two
            // IDs.
            if (c.changed.contains(id)) {
                EXPECT_EQ(stages(qPrintable(id)), afterB[id].first) << "nothing of A written on " << qPrintable(id);
                EXPECT_EQ(finished(id), afterB[id].second) << qPrintable(id);
            } else {
                EXPECT_EQ(stages(qPrintable(id)), text);
            }
        }
        // The message follows the number of cases: "Verordnung RR00000001 wurden ... sie wurde"
        // for one, "Verordnungen RR00000001, RR00000003 wurden ... sie wurden" for two.
        const bool one = c.changed.size() == 1;
        EXPECT_TRUE(dialogs->wasShown(S("Die Abrechnungsdaten der Verordnung%1 %2 wurden inzwischen an einem anderen "
                                        "Arbeitsplatz geändert; sie wurde%3 nicht zurückgesetzt. Bitte aktualisieren "
                                        "Sie die Anzeige.")
                                          .arg(one ? S("") : S("en"), c.changed.join(S(", ")), one ? S("") : S("n"))));
        EXPECT_EQ(StaleBillingStates(db()), QStringList());
        frame->CanCloseFrame();
        dialogs->clear();
        billAsBefore();
    }
}

// The reset is called on a partial and on a final billing. The first stays as it is; the second
// goes from EA to TA and keeps its date, AR_Bis and BN, so it remains billed, unlike after the
// reset of a run.
TEST_F(RunsCorrections, TheFinalStageResetLeavesPartialBillingsAlone)
{
    db().execute(S("UPDATE tab_rezepte_ar SET Stufe='EA' WHERE Rezept_ID='RR00000003'"));
    db().execute(SqlRefreshAllBillingStates());
    grantReset(true);
    const auto frame = openList();
    for (const char* bn : {"05000001", "05000003"}) {
        ASSERT_TRUE(selectCase(*frame, bn));
        frame->ResetFinalStage();
    }
    EXPECT_EQ(stages("RR00000001"), S("TA 2024-06-14 09:30 2024-05-31 05000001"));
    EXPECT_EQ(stages("RR00000003"), S("TA 2024-06-14 09:30 2024-05-31 05000003"));
    // This reset asks no question, and passing over a partial billing gives no message either.
    EXPECT_TRUE(dialogs->shown().empty());
    EXPECT_EQ(StaleBillingStates(db()), QStringList());
}

// Desk A's list shows a final stage; desk B, a process of its own, changes the case before A
// resets it. Nothing of A is written, and A is asked to refresh.
TEST_F(RunsCorrections, TheFinalStageResetWritesNothingWhenAnotherDeskChangedTheCase)
{
    const struct {
        const char* why;
        QStringList steps;
    } cases[] = {
        {"given an invoice number", {S("invoice RR00000003 2024-06-14T09:30:15 R-7")}},
        {"cancelled", {S("cancel RR00000003")}},
    };
    grantReset(true);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        db().execute(S("UPDATE tab_rezepte_ar SET Stufe='EA' WHERE Rezept_ID='RR00000003'"));
        db().execute(SqlRefreshAllBillingStates());
        const auto frame = openList();
        ASSERT_TRUE(selectCase(*frame, "05000003"));
        // With no question to wait in, B runs between the selection and the reset. The list must
        // already be open, so that A still works with the EA stage it has read.
        ASSERT_TRUE(AllWorkstationsSucceeded({RunStageDesk(databaseName(), c.steps)}));
        const QString afterB = stages("RR00000003");
        frame->ResetFinalStage();
        // With the invoice number the stage is still EA after B, so a reset that went through
        // would show as TA. After the cancellation, B's storno has to stay.
        EXPECT_EQ(stages("RR00000003"), afterB) << "nothing of A written";
        EXPECT_TRUE(dialogs->wasShown(S("Die Abrechnungsdaten der Verordnung RR00000003 wurden inzwischen an einem "
                                        "anderen Arbeitsplatz geändert. Es wurde nichts gespeichert. Bitte "
                                        "aktualisieren Sie die Anzeige.")));
        frame->CanCloseFrame();
        dialogs->clear();
        billAsBefore();
    }
}

// Bills one prescription with the export into a first folder, then has the runs list export the
// same run into a second one and compares the two files byte by byte.
TEST_F(RunsCorrections, TheReExportWritesTheFirstFileAgain)
{
    // The stage of the fixture's run is removed and the prescription provided afresh, so the new
    // run has a case to bill.
    db().execute(S("DELETE FROM tab_rezepte_ar WHERE Rezept_ID='RR00000001'"));
    provide("RR00000001", "2024-05-31 16:00:00");
    QTemporaryDir first;
    QTemporaryDir again;
    ASSERT_TRUE(first.isValid() && again.isValid());
    // Differs from kRunTime, so the search below finds this run and not the fixture's. It also
    // goes into the file name, which is why both exports can be looked up under the same one.
    const QDateTime runTime(QDate(2024, 6, 14), QTime(9, 50));
    BillingRunData data;
    data.billingIk = S("260000011");
    data.runKind = 1;
    data.runTime = runTime;
    data.billingDate = QDate(2024, 6, 13);
    data.cases = {{S("RR00000001"), 1, 0}};
    data.exportFolder = first.path();
    BillingRun run(db(), data);
    // Points at the single entry of data.cases and is set before the export is called.
    run.CaseIndex = 0;
    ExportDmrzCsv(run);

    const auto frame = openList();
    ASSERT_TRUE(frame->ADOQuery_Liste().locate(S("ARD"), runTime));
    // The dialog opens inside ReExportRun, so what is to be done in it has to be laid down
    // beforehand.
    PresetModal<TForm_Abrechnung_GKV>([&again](TForm_Abrechnung_GKV& dialog) {
        dialog.show();
        // Only the file again is offered.
        EXPECT_EQ(dialog.ComboBoxFormat()->count(), 1);
        EXPECT_EQ(dialog.ComboBoxFormat()->currentText(), kChannelDmrzAgain);
        // Both files bear the same name. In a shared folder the second would replace the first,
        // and the comparison would read one file twice.
        dialog.SetExportFolder(again.path());
        dialog.ButtonStartClick();
        return 0;
    });
    frame->ReExportRun();
    const QString name = DmrzFileName(S("260000011"), runTime);
    QFile a(QDir(first.path()).filePath(name));
    QFile b(QDir(again.path()).filePath(name));
    ASSERT_TRUE(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
    const QByteArray written = a.readAll();
    // Two empty files would be equal as well, so the first export must be shown to have content.
    EXPECT_FALSE(written.isEmpty());
    EXPECT_EQ(b.readAll(), written);
    // The folder chosen in the dialog is kept as the user's export folder.
    EXPECT_EQ(window->user.ExportFolderGKV, again.path());
}

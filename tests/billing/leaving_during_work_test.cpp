// The billing screens whose work lets events run, asked to go in the middle of that work on the
// real main window: the automatic provision stays until every ticked row is provided, and a
// billing run of the prepared cases goes to its end whatever is asked meanwhile.
#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QStringList>
#include <QTemporaryDir>
#include <QToolButton>

#include <functional>
#include <gtest/gtest.h>

#include "billing/prepared/prepared_cases_frame.h"
#include "billing/provision/auto_provision_frame.h"
#include "billing/run/billing_run_dialog.h"
#include "billing/run/details/billing_details_dialog.h"
#include "data/core/db_connection.h"
#include "data/core/dialogs.h"
#include "data/dataset/dataset.h"
#include "data/domain/billing_state.h"
#include "shell/session/session_context.h"
#include "support/qstring_print.h"
#include "support/shell/leaving_during_work.h"
#include "support/text.h"

namespace {

class BillingLeavingDuringWork : public DeskAtWork<MasterdataWindowTest> {
protected:
    static int provided(const QStringList& ids)
    {
        int count = 0;
        for (const QString& id : ids)
            count +=
                db().scalar(S("SELECT COUNT(*) FROM tab_rezepte_ar WHERE Rezept_ID = ? AND Stufe LIKE 'bereit%'"), {id})
                    .toInt();
        return count;
    }
};

TEST_F(BillingLeavingDuringWork, TheAutomaticProvisionStaysUntilEveryTickedRowIsProvided)
{
    // The candidates of the demo, provided anew for every request.
    QStringList candidates;
    const auto withdraw = [&candidates] {
        for (const QString& id : candidates)
            db().execute(S("DELETE FROM tab_rezepte_ar WHERE Rezept_ID = ? AND Stufe LIKE 'bereit%'"), {id});
        db().execute(SqlRefreshAllBillingStates());
    };
    const FrameWork provision{"Automatische Bereitstellung",
                              [&] {
                                  withdraw();
                                  auto* frame =
                                      static_cast<TAutoBereitstellungAR*>(open("Action_LoadFrame_AutoBreitstellungAR"));
                                  if (!frame)
                                      return frame;
                                  frame->RefreshList();
                                  candidates.clear();
                                  Dataset& rows = frame->ADOQuery_Bereitstellung();
                                  for (int row = 0; row < rows.recordCount(); ++row)
                                      candidates << rows.rowValue(row, rows.fieldByName(S("Rezept_ID"))).toString();
                                  return frame;
                              },
                              [&](TFRAME_DEFAULT& frame, const std::function<void()>& ask) {
                                  ASSERT_GT(candidates.size(), 1);
                                  // The request is made right after the question to provide is answered.
                                  dialogs.answer(DlgButton::Yes);
                                  dialogs.afterNextBox(ask);
                                  static_cast<TAutoBereitstellungAR&>(frame).ToolButton_Bereitstellung()->click();
                              },
                              [&](TFRAME_DEFAULT&) { EXPECT_EQ(provided(candidates), candidates.size()); }};
    ExpectLeavingWaitsForTheWork(*desk, "Action_Load_Frame_VerordnungenRechnungsnummern", provision);
    withdraw();
}

// The run dialog of "Abrechnung von Verordnungen" asked to go by its ✕ and Escape (the question to
// stop is answered No) and, behind it, by the frame's ✕ and another frame's node, all while the
// first cases are billed: the run bills every case, and the frame is still there afterwards.
TEST_F(BillingLeavingDuringWork, ABillingRunGoesToItsEndWhateverIsAskedMeanwhile)
{
    TFORM_HF& window = desk->window();
    ASSERT_NE(open("Action_Load_Frame_VerordnungenRechnungsnummern"), nullptr);
    auto* frame = qobject_cast<TFRAME_Verordnungsabrechnungen_Liste*>(open("Action_Load_Frame_AbrechnungVerordnungen"));
    ASSERT_NE(frame, nullptr);
    db().execute(S("UPDATE tab_rezepte_ar SET Signatur_ID_UEL = 'UL00000001', Signatur_ID_LEB = 'LB00000001' "
                   "WHERE Stufe LIKE 'bereit%'"));
    // Rehabilitation sport of the first IK, as the user chooses them.
    frame->ComboBoxRA()->setCurrentIndex(1);
    frame->Refresh(false);
    frame->ComboBoxIK()->setCurrentIndex(1);
    frame->IkChosen();
    ASSERT_FALSE(frame->LockedIK().isEmpty());
    ASSERT_TRUE(frame->Action_Abrechnungslauf()->isEnabled());
    QStringList cases;
    Dataset& rows = frame->ADOQuery_RezepteAR();
    for (int row = 0; row < rows.recordCount(); ++row)
        cases << rows.rowValue(row, rows.fieldByName(S("Rezept_ID"))).toString();
    ASSERT_FALSE(cases.isEmpty());
    const QPointer<TFRAME_DEFAULT> alive(frame);
    const auto billed = [&cases] {
        return db()
            .scalar(S("SELECT COUNT(*) FROM tab_rezepte_ar WHERE FIND_IN_SET(Rezept_ID, ?) AND Stufe IN ('TA', 'EA')"),
                    {cases.join(u',')})
            .toInt();
    };
    const int billedBefore = billed();
    // A location without digital signatures: the run turns them on for its outputs only.
    db().execute(S("DELETE FROM systab_global_values WHERE name LIKE 'SIG%' AND Standort_ID = ?"),
                 {Session().standort});

    QTemporaryDir folder;
    QueuedLeaving queued;
    int takenDuringRun = -1;
    PresetModal<TForm_DLG_VO_Abrechnungsdetails>([](TForm_DLG_VO_Abrechnungsdetails&) { return QDialog::Accepted; });
    PresetModal<TForm_Abrechnung_GKV>([&](TForm_Abrechnung_GKV& dialog) {
        return ExecWithWork(dialog, [&] {
            dialog.SetExportFolder(folder.path());
            dialog.ComboBoxFormat()->setCurrentIndex(dialog.ComboBoxFormat()->findText(kChannelDmrz));
            queued.closeWindow(dialog);
            queued.pressKey(dialog, Qt::Key_Escape);
            queued.clickFrameClose(window, *frame);
            queued.clickOtherFrameNode(window, *frame);
            dialogs.answer(DlgButton::No).answer(DlgButton::No);
            dialog.ButtonStartClick();
            takenDuringRun = queued.takenDuringWork();
            EXPECT_TRUE(dialog.isVisible());
            EXPECT_EQ(dialog.ButtonExit()->text(), S("&Schließen"));
            EXPECT_TRUE(dialog.MemoHints()->toPlainText().contains(S("DMRZ-IK")))
                << dialog.MemoHints()->toPlainText().toStdString();
            dialog.ButtonExit()->click();
        });
    });
    frame->Action_Abrechnungslauf()->trigger();
    EXPECT_EQ(takenDuringRun, queued.queued()) << "asked while the run let events run";
    EXPECT_TRUE(dialogs.wasShown(S("Soll die Abrechnung abgebrochen werden?")));
    EXPECT_EQ(billed(), billedBefore + cases.size()) << "every case billed";
    EXPECT_FALSE(Session().signaturesOn) << "the location's switch is back once the dialog has closed";
    FreeClosedMasterdataFrames();
    ASSERT_TRUE(alive);
    EXPECT_EQ(window.CurrentFrame(), frame);
    EXPECT_EQ(desk->manager().FrameCount(), 2);
}

} // namespace

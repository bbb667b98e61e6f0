// The customer screens whose work lets events run, asked to go in the middle of that work on the
// real main window: the services overview stays until its details are read, and the erasure dialog
// goes through its checks and its erasure whatever is asked meanwhile.
#include <QAction>
#include <QCoreApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>

#include <functional>
#include <gtest/gtest.h>
#include <string>

#include "components/panels/chevron_panel.h"
#include "customer_desk.h"
#include "customers/erasure/erasure_dialog.h"
#include "customers/list/customer_list.h"
#include "customers/overview/services_overview_frame.h"
#include "data/core/db_connection.h"
#include "data/core/dialogs.h"
#include "data/dataset/dataset.h"
#include "shell/lists/filter_tab_set.h"
#include "support/rows.h"
#include "support/shell/leaving_during_work.h"
#include "support/text.h"
#include "support/waiting.h"

namespace {

using CustomersLeavingDuringWork = DeskAtWork<CustomerDeskTest>;

// The three callbacks run in turn: one opens the overview and fills its list, one starts the work
// and asks to leave in the middle of it, and one checks the frame once the work is over.
TEST_F(CustomersLeavingDuringWork, TheServicesOverviewStaysUntilItsDetailsAreRead)
{
    const FrameWork overview{"Leistungsübersicht",
                             [this] {
                                 auto* frame = static_cast<TFRAME_LEISTUNGSUEBERSICHT_ZorvDevCtrl*>(
                                     open("Action_Show_FRAME_Leistungsuebersicht"));
                                 if (frame) {
                                     frame->FilterTabSet()->SetTabIndex(26);
                                     frame->LoadList();
                                 }
                                 return frame;
                             },
                             [](TFRAME_DEFAULT& frame, const std::function<void()>& ask) {
                                 auto& overview = static_cast<TFRAME_LEISTUNGSUEBERSICHT_ZorvDevCtrl&>(frame);
                                 // The work step needs rows from the opening step; with an empty
                                 // list there would be no details to read, and the last step would
                                 // prove nothing.
                                 ASSERT_FALSE(overview.ADOQuery_Liste().isEmpty());
                                 // Expanding reads the details once the panel has its room: the request waits behind
                                 // that.
                                 overview.ZorvDevChevronPanel_Kundendetails()->SetExpanded(true);
                                 ask();
                                 // Delivers just the queued calls addressed to the overview, in
                                 // the order they were posted, so the reading of the details runs
                                 // here without a full turn of the event loop.
                                 QCoreApplication::sendPostedEvents(&overview, QEvent::MetaCall);
                             },
                             [](TFRAME_DEFAULT& frame) {
                                 auto& overview = static_cast<TFRAME_LEISTUNGSUEBERSICHT_ZorvDevCtrl&>(frame);
                                 EXPECT_TRUE(overview.ADOQuery_Details().active());
                                 EXPECT_FALSE(overview.DetailValue(0)->text().isEmpty());
                             }};
    ExpectLeavingWaitsForTheWork(*desk, "Action_Load_Kundenuebersicht", overview);
}

// The erasure dialog of the customer list, closed by its ✕ or Escape while its checks run and while
// it erases: the checks and the erasure go to their end, and the list is still there afterwards.
TEST_F(CustomersLeavingDuringWork, TheErasureDialogFinishesItsChecksAndItsErasure)
{
    enum class Work { Checks, Erasure };
    const struct {
        const char* name;
        // A null member pointer stands for the request that is no window close; ask then sends the
        // Escape key instead.
        void (QueuedLeaving::*ask)(QWidget&);
    } requests[] = {
        {"✕", &QueuedLeaving::closeWindow},
        {"Escape", nullptr},
    };
    // Counts on through all four rounds, from KN00009901 to KN00009904, so no round inserts a
    // customer that is already there.
    int number = 9901;
    for (const Work work : {Work::Checks, Work::Erasure}) {
        for (const auto& request : requests) {
            const QString kundenId = S("KN0000%1").arg(number++);
            SCOPED_TRACE(std::string(work == Work::Checks ? "checks" : "erasure") + " / " + request.name);
            Rows(db()).customer(kundenId, S("Erika"), S("Löschbar")).insert();
            auto* list = qobject_cast<TFRAME_Kundenuebersicht*>(open("Action_Load_Kundenuebersicht"));
            ASSERT_NE(list, nullptr);
            list->Edit_Suchen()->setText(S("Löschbar"));
            list->Action_Search()->trigger();
            // Customers of the checks rounds keep the name Löschbar, so a later search can find
            // several; the id picks the one of this round.
            ASSERT_TRUE(list->ADOQuery_Kunden().locate(S("Kunden_ID"), kundenId));

            QueuedLeaving queued;
            const auto ask = [&](QDialog& dialog) {
                if (request.ask)
                    (queued.*request.ask)(dialog);
                else
                    queued.pressKey(dialog, Qt::Key_Escape);
            };
            bool checked = false;
            // Neither -1 is a value expected below, so a handler that never ran fails the test
            // instead of passing by chance.
            int taken = -1;
            int result = -1;
            PresetModal<TForm_DLG_Kunde_Loeschen>([&](TForm_DLG_Kunde_Loeschen& dialog) {
                dialog.SetPauseMs(10);
                // A fixed code makes the confirmation predictable: the input answered further down
                // is the same 42.
                dialog.SetCodeSource([] { return 42; });
                // The request comes with the first status line of the work.
                QMetaObject::Connection first;
                // Disconnects before asking, because the status bar changes more than once during
                // the work and each further message would queue another request, while exactly one
                // is expected.
                const auto askOnce = [&] {
                    QObject::disconnect(first);
                    ask(dialog);
                };
                // For the checks the connection must exist before the dialog runs; for the erasure
                // it is made only after the checks have ended, or their messages would set it off.
                if (work == Work::Checks)
                    first = QObject::connect(dialog.StatusBar(), &QStatusBar::messageChanged, askOnce);
                result = ExecWithWork(dialog, [&] {
                    // The enabled delete button marks the end of the checks; the wait gives up
                    // after ten seconds and leaves checked false.
                    checked = WaitUntil([&] { return dialog.BitBtn_Loeschen()->isEnabled(); }, 10000);
                    if (work == Work::Erasure) {
                        first = QObject::connect(dialog.StatusBar(), &QStatusBar::messageChanged, askOnce);
                        // Both answers are lined up before the click, so they are ready when the
                        // erasure asks for its confirmation and its code.
                        dialogs.answer(DlgButton::Yes).answerInput(S("42"));
                        dialog.BitBtn_Loeschen()->click();
                    }
                    taken = queued.taken();
                    // After the checks alone the dialog may still be open, and it has to be closed
                    // for its modal run to end.
                    if (dialog.isVisible())
                        dialog.reject();
                });
                return result;
            });
            list->Action_Kunde_Loeschen()->trigger();
            EXPECT_TRUE(checked) << "the checks ran to their end";
            EXPECT_EQ(taken, 1) << "asked during the work";
            const QString name =
                db().scalar(S("SELECT Name_2 FROM tab_kunden WHERE Kunden_ID = ?"), {kundenId}).toString();
            if (work == Work::Checks) {
                EXPECT_EQ(result, QDialog::Rejected);
                EXPECT_EQ(name, S("Löschbar"));
            } else {
                EXPECT_EQ(result, QDialog::Accepted);
                // Erasing keeps the customer's row and overwrites the name, so the row is still
                // found by its id, with a Name_2 that begins with "X ".
                EXPECT_TRUE(name.startsWith(S("X "))) << name.toStdString();
                EXPECT_TRUE(dialogs.wasShown(S("Löschbar Erika erfolgreich gelöscht!")));
            }
            FreeClosedMasterdataFrames();
            EXPECT_EQ(desk->window().CurrentFrame(), list);
            // The list is closed and freed so that the next round opens a new one.
            desk->manager().CloseFrame(list);
            FreeClosedMasterdataFrames();
        }
    }
}

} // namespace

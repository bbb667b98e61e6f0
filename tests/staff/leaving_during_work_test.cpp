// The staff screens whose work lets events run, asked to go in the middle of that work on the real
// main window: the calendar and the working times stay until their lists are read.
#include <QAction>
#include <QPushButton>
#include <QToolButton>

#include <functional>
#include <gtest/gtest.h>

#include "components/scheduler/scheduler.h"
#include "data/dataset/dataset.h"
#include "staff/calendar/calendar_frame.h"
#include "staff/timesheet/azn_frame.h"
#include "staff/timesheet/dm_azn.h"
#include "support/shell/leaving_during_work.h"
#include "support/text.h"

namespace {

using StaffLeavingDuringWork = DeskAtWork<MasterdataWindowTest>;

// The shared helper gets four things per screen: a name, a step that opens it and returns its
// frame, the work that is interrupted by a request to leave, and a check that the work was
// finished.
TEST_F(StaffLeavingDuringWork, EachScreenStaysUntilItsListIsRead)
{
    TFORM_HF& window = desk->window();
    const FrameWork screens[] = {
        {"Kalender",
         [&]() -> TFRAME_DEFAULT* {
             // A missing button yields a null frame, so the failure reaches the helper instead of
             // crashing at the click.
             auto* termine = window.findChild<QPushButton*>(S("Button_Termine"));
             if (!termine)
                 return nullptr;
             window.ShowWorkplaceTasks();
             termine->click();
             return desk->manager().FindFrame(S("FRAME_Termine_MA"));
         },
         [](TFRAME_DEFAULT& frame, const std::function<void()>& ask) {
             // The request has to be arranged before the call, because SetAllCalendarsChecked
             // returns only once its work is over.
             ask();
             ASSERT_TRUE(static_cast<TFRAME_Kalender_MA&>(frame).SetAllCalendarsChecked(true));
         },
         [](TFRAME_DEFAULT& frame) {
             EXPECT_FALSE(static_cast<TFRAME_Kalender_MA&>(frame).ZorvDevScheduler_MA()->Termine().empty());
         }},
        {"Arbeitszeitnachweis",
         [&]() -> TFRAME_DEFAULT* {
             QAction* show = window.findChild<QAction*>(S("Action_Show_FRAME_AZN"));
             if (!show)
                 return nullptr;
             show->trigger();
             // The list is closed after opening, so the refresh has real work to do and an active
             // list afterwards proves that it ran.
             auto* frame = qobject_cast<TFRAME_AZN_HF*>(window.CurrentFrame());
             if (frame)
                 frame->Module()->ZorvDevADODataSet_AZN().close();
             return frame;
         },
         [](TFRAME_DEFAULT& frame, const std::function<void()>& ask) {
             // The button is looked up before ask(), so a missing one ends this step without a
             // pending request to leave.
             auto* refresh = frame.findChild<QToolButton*>(S("ToolButton_Aktualisieren"));
             ASSERT_NE(refresh, nullptr);
             ask();
             refresh->click();
         },
         [](TFRAME_DEFAULT& frame) {
             Dataset& list = static_cast<TFRAME_AZN_HF&>(frame).Module()->ZorvDevADODataSet_AZN();
             EXPECT_TRUE(list.active());
             EXPECT_FALSE(list.isEmpty());
         }},
    };
    for (const FrameWork& screen : screens)
        ExpectLeavingWaitsForTheWork(*desk, "Action_Show_FRAME_Mitarbeiteruebersicht", screen);
}

} // namespace

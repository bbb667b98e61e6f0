// Frames while work that lets events run is under way (a progress, a card poll, an upload): the frame
// the work runs in stays open, in front and alive whatever asks it to go meanwhile, and a frame closed
// while one of its own calls runs is freed only after that call has returned.
#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>

#include <functional>
#include <gtest/gtest.h>
#include <vector>

#include "data/core/widget_helpers.h"
#include "main_window_test_support.h"
#include "shell/frames/nav_node.h"
#include "shell/mainwindow/progress_window.h"
#include "stub_frames.h"
#include "support/text.h"

namespace {

class FrameWorkTest : public MainWindowTest {
protected:
    void closeAll()
    {
        for (TFRAME_DEFAULT* frame : window->CurrentFrameManager()->Frames())
            window->CurrentFrameManager()->CloseFrame(frame);
        FreeClosedFrames();
    }
};

// What asks the working frame to go, as the user's clicks and the program's calls do; timers bring
// them into the middle of the work, as the event loop brings a click.
struct Request {
    const char* name;
    std::function<void(TFORM_HF& window, WorkingStubFrame& frame)> ask;
    // The ✕ waits for the work; the rest are refused.
    bool closedAfterWork;
};

TEST_F(FrameWorkTest, NothingClosesReplacesOrFreesTheFrameWhileItsWorkLetsEventsRun)
{
    window->showMainWindow();
    const Request requests[] = {
        {"✕", [](TFORM_HF&, WorkingStubFrame& frame) { frame.Button_Close()->click(); }, true},
        {"node of another frame",
         [](TFORM_HF& w, WorkingStubFrame&) { TreeNodeAction(w.ActiveFramesRoot()->child(0))->trigger(); }, false},
        {"navigation entry opening a frame",
         [](TFORM_HF& w, WorkingStubFrame&) {
             TFRAME_DEFAULT* opened = nullptr;
             w.CurrentFrameManager()->ShowFrame(opened, S("FRAME_Neu"), StubFrame::StaticClassName(), S("Neu"), {3, 2},
                                                w.TreeView_AktiveVorgaenge(), w.ActiveFramesRoot(), -1, nullptr, true);
         },
         false},
        {"next frame", [](TFORM_HF& w, WorkingStubFrame&) { w.CurrentFrameManager()->NavigateFrame(1); }, false},
        {"closing by its manager",
         [](TFORM_HF& w, WorkingStubFrame& frame) { w.CurrentFrameManager()->CloseFrame(&frame); }, true},
        {"program end", [](TFORM_HF& w, WorkingStubFrame&) { w.close(); }, false},
    };
    for (const WorkingStubFrame::Work work : {WorkingStubFrame::Work::Progress, WorkingStubFrame::Work::Events}) {
        for (const Request& request : requests) {
            SCOPED_TRACE(std::string(request.name) +
                         (work == WorkingStubFrame::Work::Progress ? " / progress" : " / events"));
            show(S("FRAME_Anderer"));
            auto* frame = show<WorkingStubFrame>(S("FRAME_Arbeit"));
            ASSERT_NE(frame, nullptr);
            frame->work = work;
            const QPointer<WorkingStubFrame> alive(frame);
            bool askedDuringWork = false;
            QTimer::singleShot(0, window, [&] {
                askedDuringWork = frame->steps.size() < size_t(WorkingStubFrame::kSteps);
                request.ask(*window, *frame);
            });
            frame->ExtRefresh()->trigger();

            ASSERT_TRUE(alive);
            EXPECT_TRUE(askedDuringWork);
            EXPECT_EQ(frame->steps.size(), size_t(WorkingStubFrame::kSteps));
            EXPECT_EQ(window->CurrentFrame(), frame);
            EXPECT_FALSE(frame->isHidden());
            EXPECT_EQ(activeNodes(), (QStringList{S("Knoten FRAME_Anderer"), S("Knoten FRAME_Arbeit")}));
            EXPECT_TRUE(window->isVisible());
            EXPECT_EQ(ProgressWindow(), nullptr);

            // Once the work is over, a closing that waited takes place.
            QCoreApplication::processEvents();
            FreeClosedFrames();
            EXPECT_EQ(alive.isNull(), request.closedAfterWork);
            EXPECT_EQ(window->CurrentFrameManager()->FrameCount(), request.closedAfterWork ? 1 : 2);
            closeAll();
        }
    }
}

// The progress window takes the input: a click on the main window made while it is up goes nowhere.
TEST_F(FrameWorkTest, TheProgressWindowTakesTheClicksMeantForTheMainWindow)
{
    window->resize(1280, 800);
    window->show();
    auto* frame = show<WorkingStubFrame>(S("FRAME_Arbeit"));
    ASSERT_NE(frame, nullptr);
    const QPoint closeAt = FrameClosePoint(*frame, *window);
    ASSERT_FALSE(closeAt.isNull());
    QueueClick(*window, closeAt);
    frame->ExtRefresh()->trigger();
    QCoreApplication::processEvents();
    EXPECT_EQ(window->CurrentFrameManager()->FrameCount(), 1);
    EXPECT_EQ(frame->steps.size(), size_t(WorkingStubFrame::kSteps));

    // Without work the same click closes it.
    QueueClick(*window, closeAt);
    QCoreApplication::processEvents();
    EXPECT_EQ(window->CurrentFrameManager()->FrameCount(), 0);
}

// A frame closed while a dialog of its own is up is written to when the dialog returns: it goes
// only after its call has returned.
TEST_F(FrameWorkTest, AFrameClosedInItsOwnDialogLivesUntilItsCallReturns)
{
    auto* frame = show<WorkingStubFrame>(S("FRAME_Arbeit"));
    ASSERT_NE(frame, nullptr);
    const QPointer<WorkingStubFrame> alive(frame);
    frame->whileDialog = [this, frame] { EXPECT_TRUE(window->CurrentFrameManager()->CloseFrame(frame)); };
    frame->ExtSelectAll()->trigger();
    ASSERT_TRUE(alive);
    EXPECT_EQ(frame->steps, std::vector<int>{0});
    EXPECT_EQ(window->CurrentFrameManager()->FrameCount(), 0);
    EXPECT_TRUE(activeNodes().isEmpty());
    FreeClosedFrames();
    EXPECT_TRUE(alive.isNull());
}

} // namespace

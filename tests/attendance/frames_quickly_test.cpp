// Frames opened and closed at a clicking pace in the real main window. The user's clicks arrive as
// the window system delivers them: queued, and taken by whatever is under the pointer when the
// event loop gets to them. A click on the frame's ✕ made while the frame is still opening thus
// lands in the middle of the opening (showing a frame turns the event loop).
#include <QAction>
#include <QCoreApplication>
#include <QEventLoop>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>
#include <QWindow>

#include <functional>
#include <gtest/gtest.h>
#include <vector>

#include "attendance/attendance_library.h"
#include "components/panels/panel_control.h"
#include "customers/customers_library.h"
#include "data/core/widget_helpers.h"
#include "masterdata/masterdata_library.h"
#include "prescriptions/prescriptions_library.h"
#include "shell/admin/admin_library.h"
#include "shell/frames/frame_registry.h"
#include "shell/frames/nav_node.h"
#include "shell/navigation/navigation_table.h"
#include "support/preset_dialogs.h"
#include "support/shell/desk_window.h"
#include "support/text.h"

namespace {

// MOVANTA_FRAME_ROUNDS runs the quick sequence longer (500 rounds under the sanitizer).
int RoundsAtEventSpeed()
{
    bool ok = false;
    const int rounds = qEnvironmentVariableIntValue("MOVANTA_FRAME_ROUNDS", &ok);
    return ok && rounds > 0 ? rounds : 20;
}

class FramesOpenedQuickly : public MasterdataWindowTest {
protected:
    void SetUp() override
    {
        RegisterAdministrationFrames();
        RegisterMasterdataLibrary();
        RegisterCustomersLibrary();
        RegisterPrescriptionsLibrary();
        RegisterAttendanceLibrary();
        MasterdataWindowTest::SetUp();
        // Questions a frame may ask on opening or closing get their default answer.
        dialogs = std::make_unique<PresetDialogs>();
        desk->window().resize(1280, 800);
        desk->window().show();
        tree = desk->window().findChild<QTreeWidget*>(S("TreeView_AktiveVorgaenge"));
        ASSERT_NE(tree, nullptr);
    }

    QAction* action(const char* name) { return desk->window().findChild<QAction*>(S(name)); }

    // The navigation actions of the window that open a frame of the program.
    std::vector<QAction*> frameActions()
    {
        std::vector<QAction*> actions;
        for (const FrameOpener& opener : FrameOpeners()) {
            if (QAction* found = action(opener.action);
                found && FrameRegistry::instance().contains(S(opener.frameClass)))
                actions.push_back(found);
        }
        return actions;
    }

    // A left click at the point of the window, queued as the window system queues it.
    void clickAt(QPoint point)
    {
        QWindow* handle = desk->window().windowHandle();
        ASSERT_NE(handle, nullptr);
        const QPointF global(desk->window().mapToGlobal(point));
        QCoreApplication::postEvent(handle, new QMouseEvent(QEvent::MouseButtonPress, QPointF(point), global,
                                                            Qt::LeftButton, Qt::LeftButton, Qt::NoModifier));
        QCoreApplication::postEvent(handle, new QMouseEvent(QEvent::MouseButtonRelease, QPointF(point), global,
                                                            Qt::LeftButton, Qt::NoButton, Qt::NoModifier));
    }

    // Where the user clicks the frame's ✕: on its title bar, or on the header of the page container
    // that takes the title bar's place.
    QPoint closePoint(TFRAME_DEFAULT* frame)
    {
        QPushButton* close = frame->Button_Close();
        if (close->isVisible())
            return close->mapTo(&desk->window(), close->rect().center());
        for (auto* container : frame->findChildren<TZorvDevPanelControl*>()) {
            if (container->isVisible() && !container->HeaderButtonRect(hbsClose).isEmpty())
                return container->mapTo(&desk->window(), container->HeaderButtonRect(hbsClose).center());
        }
        ADD_FAILURE() << frame->objectName().toStdString() << " has no ✕";
        return {};
    }

    // Every frame fills the same area, so its ✕ sits where the one of the first frame does.
    void openFirst(QAction* entry)
    {
        entry->trigger();
        closeAt = closePoint(desk->manager().CurrentFrame());
    }
    void clickClose() { clickAt(closeAt); }

    // The entry is chosen and its frame's ✕ clicked right after, before the frame has finished
    // opening.
    void openAndCloseAtOnce(QAction* entry)
    {
        clickClose();
        entry->trigger();
    }

    // Runs the steps one event after another, with the event loop turning in between (and timers
    // firing when there is a pause).
    static void runAsClicks(const std::vector<std::function<void()>>& steps, int pauseMs = 0)
    {
        QEventLoop loop;
        size_t next = 0;
        std::function<void()> step = [&] {
            if (next == steps.size()) {
                loop.quit();
                return;
            }
            steps[next++]();
            QTimer::singleShot(pauseMs, &loop, step);
        };
        QTimer::singleShot(0, &loop, step);
        loop.exec();
    }

    // Every node under "Aktive Vorgänge" brings an open frame of the manager forward, one node a frame.
    void expectNodesOfOpenFramesOnly()
    {
        ASSERT_EQ(tree->topLevelItemCount(), 1);
        QTreeWidgetItem* root = tree->topLevelItem(0);
        const QList<TFRAME_DEFAULT*> open = desk->manager().Frames();
        int framesWithNode = 0;
        for (TFRAME_DEFAULT* frame : open) {
            if (NavNodeOf(frame))
                ++framesWithNode;
        }
        EXPECT_EQ(root->childCount(), framesWithNode);
        for (int i = 0; i < root->childCount(); ++i) {
            QAction* showMe = TreeNodeAction(root->child(i));
            ASSERT_NE(showMe, nullptr) << root->child(i)->text(0).toStdString();
            auto* frame = qobject_cast<TFRAME_DEFAULT*>(showMe->parent()->parent());
            EXPECT_TRUE(open.contains(frame)) << root->child(i)->text(0).toStdString();
        }
    }

    std::unique_ptr<PresetDialogs> dialogs;
    QTreeWidget* tree = nullptr;
    QPoint closeAt;
};

// The day list, the course plan and the prescriptions overview, each closed by a click on its ✕
// while it is still opening, then the day list again: a frame closed that way must get no node,
// must not come forward and must not be used once it is freed.
TEST_F(FramesOpenedQuickly, OpenCloseAndReopenInQuickSuccession)
{
    QAction* daylist = action(kTageslisteAction);
    QAction* courses = action("Action_ShowKursplan");
    QAction* prescriptions = action("Action_Show_FRAME_VERORDNUNGEN");
    ASSERT_TRUE(daylist && courses && prescriptions);
    const auto rounds = [&](int count) {
        std::vector<std::function<void()>> steps;
        for (int round = 0; round < count; ++round) {
            for (QAction* entry : {daylist, courses, prescriptions})
                steps.push_back([this, entry] { openAndCloseAtOnce(entry); });
        }
        steps.push_back([daylist] { daylist->trigger(); });
        return steps;
    };
    // As in the program, a frame without a node (the news page) is open from the start, and the
    // user's click in "Aktive Vorgänge" left the focus in the tree.
    openFirst(action("Action_Show_Frame_HMK_KKLeistungen_Uebersicht"));
    clickAt(tree->viewport()->mapTo(&desk->window(), tree->visualItemRect(tree->topLevelItem(0)).center()));
    ProcessMessages();
    EXPECT_TRUE(tree->hasFocus());
    // At a user's pace, with the timers of the window running, and then as fast as events go.
    for (const auto& [count, pauseMs] : {std::pair{1, 300}, std::pair{RoundsAtEventSpeed(), 0}}) {
        runAsClicks(rounds(count), pauseMs);
        EXPECT_EQ(desk->manager().FrameCount(), 2);
        ASSERT_NE(desk->manager().CurrentFrame(), nullptr);
        EXPECT_EQ(desk->manager().CurrentFrame()->objectName(), S("FRAME_TAGESLISTE"));
        expectNodesOfOpenFramesOnly();
        EXPECT_EQ(TreeNodeAction(tree->currentItem()), NavNodeOf(desk->manager().CurrentFrame())->Action_ShowMe());
        runAsClicks({[this] { clickClose(); }});
        EXPECT_EQ(desk->manager().FrameCount(), 1);
    }
}

// Every frame of the navigation closed while it opens; then all opened behind each other, and
// closed from the front and from the middle while the rest stay open.
TEST_F(FramesOpenedQuickly, EveryNavigationFrameOpensAndClosesBetweenOthers)
{
    const std::vector<QAction*> actions = frameActions();
    ASSERT_GE(actions.size(), 15u);
    openFirst(actions.front());
    std::vector<std::function<void()>> steps;
    for (QAction* entry : actions)
        steps.push_back([this, entry] { openAndCloseAtOnce(entry); });
    for (QAction* entry : actions)
        steps.push_back([entry] { entry->trigger(); });
    for (size_t i = 0; i < actions.size(); ++i) {
        steps.push_back([this, i] { desk->manager().NavigateFrame(static_cast<int>(i % 2)); });
        steps.push_back([this] { clickClose(); });
        steps.push_back([entry = actions[(i * 7) % actions.size()]] { entry->trigger(); });
        steps.push_back([this] { expectNodesOfOpenFramesOnly(); });
    }
    for (size_t i = 0; i < actions.size(); ++i)
        steps.push_back([this] { clickClose(); });
    runAsClicks(steps);
    EXPECT_EQ(desk->manager().FrameCount(), 0);
    ASSERT_EQ(tree->topLevelItemCount(), 1);
    EXPECT_EQ(tree->topLevelItem(0)->childCount(), 0);
}

} // namespace

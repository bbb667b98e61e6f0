/*
 * Asks a screen to leave while its work is still letting events run, and checks that it goes only
 * afterwards. QueuedLeaving posts clicks, keys and closes to the native window, tags one event per
 * request and, as a filter on the application, counts the tagged ones on arrival and notes whether
 * EventWork was running. ExpectLeavingWaitsForTheWork plays each kind of request against a newly
 * opened frame and compares these counts with what became of the frame. The remaining helpers give
 * tests places where events run: a message box with its own loop, a dialog with queued work, a
 * wait with a time limit.
 */
#include "support/shell/leaving_during_work.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QEventLoop>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QThread>
#include <QTimer>
#include <QTreeWidget>
#include <QWindow>

#include <gtest/gtest.h>
#include <string>
#include <utility>

#include "data/core/widget_helpers.h"
#include "shell/frames/frame_default.h"
#include "shell/frames/frame_manager.h"
#include "shell/frames/nav_node.h"
#include "shell/mainwindow/main_window.h"

namespace {
// Marks the events the watch queued among all others the windows get.
struct QueuedByWatch {
    virtual ~QueuedByWatch() = default;
};
// The tag is a second base class, so eventFilter can find it from a plain QEvent pointer with
// dynamic_cast, whatever the kind of event.
struct QueuedMouse : QMouseEvent, QueuedByWatch {
    using QMouseEvent::QMouseEvent;
};
struct QueuedKey : QKeyEvent, QueuedByWatch {
    using QKeyEvent::QKeyEvent;
};
struct QueuedClose : QCloseEvent, QueuedByWatch {};

void postClick(QWidget& window, QPoint point)
{
    QWindow* handle = window.windowHandle();
    ASSERT_NE(handle, nullptr);
    // FrameClosePoint returns a null point when the frame shows no cross; this fails the test
    // instead of clicking the window's corner.
    ASSERT_FALSE(point.isNull());
    const QPointF local(point);
    const QPointF global(window.mapToGlobal(point));
    // Only the press carries the tag, so a whole click counts as one request; the release is a
    // plain event.
    QCoreApplication::postEvent(handle, new QueuedMouse(QEvent::MouseButtonPress, local, global, Qt::LeftButton,
                                                        Qt::LeftButton, Qt::NoModifier));
    QCoreApplication::postEvent(handle, new QMouseEvent(QEvent::MouseButtonRelease, local, global, Qt::LeftButton,
                                                        Qt::NoButton, Qt::NoModifier));
}
} // namespace

QueuedLeaving::QueuedLeaving()
{
    QCoreApplication::instance()->installEventFilter(this);
}

QueuedLeaving::~QueuedLeaving()
{
    QCoreApplication::instance()->removeEventFilter(this);
}

void QueuedLeaving::clickFrameClose(TFORM_HF& window, TFRAME_DEFAULT& frame)
{
    postClick(window, FrameClosePoint(frame, window));
    ++m_queued;
}

void QueuedLeaving::clickOtherFrameNode(TFORM_HF& window, TFRAME_DEFAULT& frame)
{
    QTreeWidget* tree = window.TreeView_AktiveVorgaenge();
    QTreeWidgetItem* root = window.ActiveFramesRoot();
    ASSERT_NE(root, nullptr);
    const TZorvDevNavNode* own = NavNodeOf(&frame);
    for (int i = 0; i < root->childCount(); ++i) {
        QTreeWidgetItem* node = root->child(i);
        // The frame's own node would not lead away from it, so the first other child is taken. A
        // frame without a node of its own excludes none.
        if (own && node == own->TreeNode())
            continue;
        // visualItemRect answers in the viewport's coordinates, so the mapping starts at the
        // viewport and not at the tree.
        postClick(window, tree->viewport()->mapTo(&window, tree->visualItemRect(node).center()));
        ++m_queued;
        return;
    }
    ADD_FAILURE() << "no other frame is open";
}

void QueuedLeaving::closeWindow(QWidget& window)
{
    ASSERT_NE(window.windowHandle(), nullptr);
    // Posted instead of calling close(), which would act at once; this way the request arrives
    // when the work next lets events run.
    QCoreApplication::postEvent(window.windowHandle(), new QueuedClose);
    ++m_queued;
}

void QueuedLeaving::pressKey(QWidget& window, int key)
{
    ASSERT_NE(window.windowHandle(), nullptr);
    QCoreApplication::postEvent(window.windowHandle(), new QueuedKey(QEvent::KeyPress, key, Qt::NoModifier));
    QCoreApplication::postEvent(window.windowHandle(), new QKeyEvent(QEvent::KeyRelease, key, Qt::NoModifier));
    ++m_queued;
}

bool QueuedLeaving::eventFilter(QObject* watched, QEvent* event)
{
    // Counted only on arrival at the native window, so a request is not counted again if its event
    // is passed on to a widget. The event itself is never held back.
    if (qobject_cast<QWindow*>(watched) && dynamic_cast<const QueuedByWatch*>(event)) {
        ++m_taken;
        m_takenDuringWork += EventWork::Running() ? 1 : 0;
    }
    return QObject::eventFilter(watched, event);
}

BeforeQueuedCall::BeforeQueuedCall(QObject& receiver, std::function<void()> then) : m_then(std::move(then))
{
    receiver.installEventFilter(this);
}

bool BeforeQueuedCall::eventFilter(QObject* watched, QEvent* event)
{
    // A queued signal or invokeMethod call reaches its receiver as a MetaCall event, so m_then
    // runs just before the first such call does.
    if (event->type() == QEvent::MetaCall && m_then) {
        // The filter and m_then are both cleared before the call, so a callback that lets events
        // run cannot set itself off again.
        watched->removeEventFilter(this);
        std::exchange(m_then, {})();
    }
    return QObject::eventFilter(watched, event);
}

bool RunEventsUntil(const std::function<bool()>& condition, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    // The condition is tested before the deadline, so one that already holds gives true even with
    // a timeout of 0, and the last round of events is still taken into account.
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        QThread::msleep(2);
    }
    return true;
}

DlgButton EventLoopDialogs::message(DlgType type, const QString& caption, const QString& text, DlgButtons buttons,
                                    const DlgButtonLabels& labels, DlgButton defaultButton)
{
    {
        // A real modal box stands for about 10 ms in a loop of its own, so queued events get their
        // chance as they would under a message the user reads. It is gone before the preset answer
        // is fetched.
        QDialog box(QApplication::activeWindow());
        box.setWindowModality(Qt::ApplicationModal);
        box.show();
        QEventLoop loop;
        QTimer::singleShot(10, &loop, &QEventLoop::quit);
        loop.exec();
    }
    const DlgButton answer = PresetDialogs::message(type, caption, text, buttons, labels, defaultButton);
    // The hook is emptied before it runs, so a further message brought up by it does not run it a
    // second time.
    if (m_afterNextBox)
        std::exchange(m_afterNextBox, {})();
    return answer;
}

void ExpectLeavingWaitsForTheWork(MasterdataDesk& desk, const char* otherEntry, const FrameWork& work)
{
    TFORM_HF& window = desk.window();
    TZorvDevFrameManager& manager = desk.manager();
    // closes says whether the frame must be gone after the work. Changing to another node or
    // ending the program has to leave it open; the cross closes it only where
    // work.closedByCrossAfterwards is set.
    const struct {
        const char* name;
        std::function<void(QueuedLeaving&, TFRAME_DEFAULT&)> ask;
        bool closes;
    } requests[] = {
        {"✕", [&](QueuedLeaving& queued, TFRAME_DEFAULT& frame) { queued.clickFrameClose(window, frame); },
         work.closedByCrossAfterwards},
        {"node of another frame",
         [&](QueuedLeaving& queued, TFRAME_DEFAULT& frame) { queued.clickOtherFrameNode(window, frame); }, false},
        {"end of the program", [&](QueuedLeaving& queued, TFRAME_DEFAULT&) { queued.closeWindow(window); }, false},
    };
    for (const auto& request : requests) {
        SCOPED_TRACE(std::string(work.screen) + " / " + request.name);
        QAction* other = window.findChild<QAction*>(QLatin1String(otherEntry));
        ASSERT_NE(other, nullptr) << otherEntry;
        // Opened first, so that the tree has a second node to click once the frame under test is
        // in front.
        other->trigger();
        TFRAME_DEFAULT* frame = work.open();
        ASSERT_NE(frame, nullptr);
        ASSERT_EQ(window.CurrentFrame(), frame);
        // Turns null when the frame is destroyed; from here on the raw pointer may be used only
        // while this one is set.
        const QPointer<TFRAME_DEFAULT> alive(frame);
        const int open = manager.FrameCount();
        bool returned = false;
        bool freedUnderTheWork = false;
        bool leftDuringWork = false;
        {
            // Context object of both connections: they end with this block, so the closings
            // further down no longer touch the flags.
            QObject watching;
            QObject::connect(frame, &QObject::destroyed, &watching, [&] { freedUnderTheWork = !returned; });
            QObject::connect(&manager, &TZorvDevFrameManager::CurrentFrameChanged, &watching,
                             [&] { leftDuringWork = leftDuringWork || EventWork::Running(); });
            QueuedLeaving queued;
            work.start(*frame, [&] { request.ask(queued, *frame); });
            returned = true;
            // Keeps the test from passing for nothing: a request that arrived only after the work
            // had returned would prove nothing about waiting.
            EXPECT_EQ(queued.takenDuringWork(), queued.queued()) << "asked after the work, not during it";
        }
        EXPECT_FALSE(freedUnderTheWork) << "freed while its work was under way";
        EXPECT_FALSE(leftDuringWork) << "closed or replaced while its work let events run";
        ASSERT_TRUE(alive);
        work.expectDone(*frame);

        // A closing that waited has followed, or follows now.
        QCoreApplication::processEvents();
        FreeClosedMasterdataFrames();
        EXPECT_EQ(alive.isNull(), request.closes);
        EXPECT_EQ(manager.FrameCount(), request.closes ? open - 1 : open);
        if (alive) {
            EXPECT_EQ(window.CurrentFrame(), frame);
        }
        EXPECT_TRUE(window.isVisible());
        // Closed as the user closes them, each asked first.
        for (TFRAME_DEFAULT* left : manager.Frames())
            EXPECT_TRUE(left->CloseFrame()) << left->objectName().toStdString();
        FreeClosedMasterdataFrames();
    }
}

TFRAME_DEFAULT* OpenByEntry(TFORM_HF& window, const char* entry)
{
    QAction* action = window.findChild<QAction*>(QLatin1String(entry));
    if (!action)
        return nullptr;
    action->trigger();
    return window.CurrentFrame();
}

int ExecWithWork(QDialog& dialog, const std::function<void()>& work)
{
    // The zero timer fires only in the loop that exec() starts, so the work runs with the dialog
    // open. With the dialog as its context, the call is dropped if the dialog is destroyed first.
    QTimer::singleShot(0, &dialog, work);
    return dialog.exec();
}

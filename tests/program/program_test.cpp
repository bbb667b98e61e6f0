// The program as main() puts it together, every library's screens registered, from the login
// dialog on the demo provider. With MOVANTA_WRITE_SCREENSHOTS=1 the main window with the customer
// overview open is kept as docs/main-window.png.
#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <gtest/gtest.h>

#include "data/core/widget_helpers.h"
#include "shell/frames/frame_default.h"
#include "shell/frames/frame_manager.h"
#include "shell/mainwindow/main_window.h"
#include "shell/navigation/navigation.h"
#include "shell/navigation/navigation_table.h"
#include "shell/program_frames.h"
#include "shell/startup/german_desk.h"
#include "shell/startup/startup.h"
#include "support/preset_dialogs.h"
#include "support/shell/program_start.h"
#include "support/test_environment.h"
#include "support/text.h"
#include "support/waiting.h"

namespace {

class Program : public ProgramStartTest {};

QStringList treeCaptions(const QTreeWidget* tree)
{
    QStringList captions;
    for (QTreeWidgetItemIterator it(const_cast<QTreeWidget*>(tree)); *it; ++it)
        captions << (*it)->text(0);
    return captions;
}

// The administrator logs in at "Mitte", looks through the trees and opens the customer overview
// with F3, as the desk does first thing in the morning.
struct Administrator {
    enum Step { AtLogin, WaitingForWindow, Done } step = AtLogin;
    QStringList notOffered;
    QStringList notInTree;
    QString overview;
    QTimer poll;
    QElapsedTimer treeWait;

    void act()
    {
        if (step == AtLogin) {
            if (LogInAtTheDialog(S("Mitte"), S("admin"))) {
                step = WaitingForWindow;
                treeWait.start();
            }
            return;
        }
        // The trees are built once the window has been shown and its devices started; a tree that
        // never comes fails below rather than waiting for the suite's time limit.
        auto* window = dynamic_cast<TFORM_HF*>(MainWindow());
        if (step != WaitingForWindow || !window || !window->isVisible() || !window->isEnabled() || EventWork::Running())
            return;
        if (window->TreeView_Navigation()->topLevelItemCount() == 0 && !treeWait.hasExpired(30000))
            return;
        step = Done;
        poll.stop();
        window->SetSwitchPauses(false);
        const QStringList shown =
            treeCaptions(window->TreeView_Navigation()) + treeCaptions(window->TreeView_Administration());
        for (const NavigationEntry& entry : NavigationEntries()) {
            const QString caption = QString::fromUtf8(entry.caption);
            if (!window->Navigation()->ActionAvailable(QString::fromLatin1(entry.action)))
                notOffered << caption;
            if (!shown.contains(caption))
                notInTree << caption;
        }
        // The news page opens with the login; F3 brings the customer overview before it.
        window->activateWindow();
        WaitUntil([&] { return window->isActiveWindow(); });
        QWidget* keys = QApplication::focusWidget();
        QTest::keyClick(keys ? keys : window, Qt::Key_F3);
        WaitUntil([&] {
            const TFRAME_DEFAULT* frame = window->CurrentFrameManager()->CurrentFrame();
            overview = frame ? frame->ClassName() : QString();
            return overview == S("TFRAME_Kundenuebersicht") && !EventWork::Running();
        });
        if (WritingScreenshots()) {
            window->showNormal();
            window->resize(1280, 800);
            EXPECT_TRUE(ShowSettled(*window));
            KeepScreenshot(window->grab().toImage(), S("main-window.png"));
        }
        window->action("Action_Programmende")->trigger();
    }
};

TEST_F(Program, TheAdministratorFindsEveryScreenOfTheNavigation)
{
    const GermanDesk german(*qApp);
    RegisterProgramFrames();
    PresetDialogs dialogs;
    Administrator admin;
    admin.poll.setInterval(20);
    QObject::connect(&admin.poll, &QTimer::timeout, [&] { admin.act(); });
    admin.poll.start();
    EXPECT_EQ(StartMovanta(*qApp), 0);
    ASSERT_EQ(admin.step, Administrator::Done);
    EXPECT_TRUE(admin.notOffered.isEmpty()) << "no library serves: " << admin.notOffered.join(S(", ")).toStdString();
    EXPECT_TRUE(admin.notInTree.isEmpty()) << "not in the trees: " << admin.notInTree.join(S(", ")).toStdString();
    EXPECT_EQ(admin.overview.toStdString(), "TFRAME_Kundenuebersicht");
    for (const auto& shown : dialogs.shown())
        ADD_FAILURE() << shown.text.toStdString() << " / " << shown.caption.toStdString();
}

} // namespace

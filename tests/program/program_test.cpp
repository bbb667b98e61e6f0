// The program as main() puts it together, every library's screens registered, from the login
// dialog on the demo provider: the administrator finds every screen, the front desk reads no data
// of the money right's list on any of its screens. With MOVANTA_WRITE_SCREENSHOTS=1 the main
// window with the customer overview open is kept as docs/main-window.png.
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <gtest/gtest.h>
#include <utility>
#include <vector>

#include "components/panels/chevron_panel.h"
#include "contracts/overview/vertraege_frame.h"
#include "data/core/db_connection.h"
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
#include "support/shell/money_reads.h"
#include "support/shell/program_start.h"
#include "support/test_environment.h"
#include "support/text.h"
#include "support/waiting.h"

namespace {

class Program : public ProgramStartTest {};
// A suite of its own: the program starts once in a process.
class FrontDeskProgram : public ProgramStartTest {};

QStringList treeCaptions(const QTreeWidget* tree)
{
    QStringList captions;
    for (QTreeWidgetItemIterator it(const_cast<QTreeWidget*>(tree)); *it; ++it)
        captions << (*it)->text(0);
    return captions;
}

// A user who logs in at "Mitte" through the login dialog, polled until the main window stands.
struct AtTheLogin {
    enum Step { AtLogin, WaitingForWindow, Done } step = AtLogin;
    QString user;
    QElapsedTimer treeWait;

    // The main window once it shows its trees, then once only; nullptr before and after.
    TFORM_HF* window()
    {
        if (step == AtLogin) {
            if (LogInAtTheDialog(S("Mitte"), user)) {
                step = WaitingForWindow;
                treeWait.start();
            }
            return nullptr;
        }
        // The trees are built once the window has been shown and its devices started; a tree that
        // never comes fails the test rather than waiting for the suite's time limit.
        auto* window = dynamic_cast<TFORM_HF*>(MainWindow());
        if (step != WaitingForWindow || !window || !window->isVisible() || !window->isEnabled() || EventWork::Running())
            return nullptr;
        if (window->TreeView_Navigation()->topLevelItemCount() == 0 && !treeWait.hasExpired(30000))
            return nullptr;
        step = Done;
        return window;
    }
};

// The administrator logs in at "Mitte", looks through the trees and opens the customer overview
// with F3, as the desk does first thing in the morning.
struct Administrator : AtTheLogin {
    QStringList notOffered;
    QStringList notInTree;
    QString overview;
    QTimer poll;

    Administrator() { user = S("admin"); }
    void act()
    {
        TFORM_HF* window = this->window();
        if (!window)
            return;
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

// Starts the program as main() does with the desk acting every 20 ms; a box shown fails the test.
template <class Desk> void RunProgramWith(Desk& desk)
{
    const GermanDesk german(*qApp);
    RegisterProgramFrames();
    PresetDialogs dialogs;
    desk.poll.setInterval(20);
    QObject::connect(&desk.poll, &QTimer::timeout, [&] { desk.act(); });
    desk.poll.start();
    EXPECT_EQ(StartMovanta(*qApp), 0);
    for (const auto& shown : dialogs.shown())
        ADD_FAILURE() << shown.text.toStdString() << " / " << shown.caption.toStdString();
}

TEST_F(Program, TheAdministratorFindsEveryScreenOfTheNavigation)
{
    Administrator admin;
    RunProgramWith(admin);
    ASSERT_EQ(admin.step, Administrator::Done);
    EXPECT_TRUE(admin.notOffered.isEmpty()) << "no library serves: " << admin.notOffered.join(S(", ")).toStdString();
    EXPECT_TRUE(admin.notInTree.isEmpty()) << "not in the trees: " << admin.notInTree.join(S(", ")).toStdString();
    EXPECT_EQ(admin.overview.toStdString(), "TFRAME_Kundenuebersicht");
}

// The front desk ("empfang", without the money right) logs in at "Mitte", opens every entry its
// trees show and, in "Übersicht Verträge", every mode the drop-down offers with the customer's
// details open, choosing them with the keyboard; then the cards of a contract with a mandate and
// of a prescription, each opened on it.
struct FrontDesk : AtTheLogin {
    // Customer and record ids of the cards opened last.
    std::vector<std::pair<QString, QString>> cards;
    int cardsOpened = 0;
    QStringList opened;
    QStringList modes;
    QStringList reads;
    bool openItemsShown = false;
    QTimer poll;

    FrontDesk() { user = S("empfang"); }
    void act()
    {
        TFORM_HF* window = this->window();
        if (!window)
            return;
        poll.stop();
        window->SetSwitchPauses(false);
        MoneyReads money;
        const QStringList shown =
            treeCaptions(window->TreeView_Navigation()) + treeCaptions(window->TreeView_Administration());
        for (const NavigationEntry& entry : NavigationEntries()) {
            if (!shown.contains(QString::fromUtf8(entry.caption)))
                continue;
            window->action(entry.action)->trigger();
            WaitUntil([] { return !EventWork::Running(); });
            const TFRAME_DEFAULT* frame = window->CurrentFrameManager()->CurrentFrame();
            opened << (frame ? frame->ClassName() : QString());
        }
        window->action("Action_Show_FRAME_Vertraege")->trigger();
        auto* contracts = dynamic_cast<TFRAME_Vertraege*>(window->CurrentFrameManager()->CurrentFrame());
        if (contracts) {
            contracts->ZorvDevChevronPanel_Details()->SetExpanded(true);
            QComboBox* selection = contracts->ComboBox_Selektion();
            selection->setFocus();
            for (int i = 0; i < selection->count(); ++i) {
                if (i > 0)
                    QTest::keyClick(selection, Qt::Key_Down);
                const auto modus = static_cast<VertraegeModus>(selection->itemData(i).toInt());
                WaitUntil([&] { return !EventWork::Running() && contracts->Modus() == modus; });
                modes << selection->currentText();
                openItemsShown =
                    openItemsShown || contracts->Panel_OP()->isVisible() || contracts->Panel_SummeOP()->isVisible();
            }
        }
        for (const auto& [kunde, id] : cards) {
            cardsOpened += window->ShowKundeWithVerordnung(kunde, 1, id) ? 1 : 0;
            WaitUntil([] { return !EventWork::Running(); });
        }
        reads = money.reads();
        window->action("Action_Programmende")->trigger();
    }
};

TEST_F(FrontDeskProgram, ReadsNoMoneyOnAnyScreenOfItsNavigation)
{
    FrontDesk desk;
    for (const char* sql : {"SELECT Kunden_ID, Rezept_ID FROM tab_vertraege WHERE StandortID=1 AND istFertig=0 AND "
                            "BK_ID IS NOT NULL AND LastschriftErteilt=1 ORDER BY Rezept_ID LIMIT 1",
                            "SELECT Kunden_ID, Rezept_ID FROM tab_rezepte WHERE StandortID=1 AND istFertig=0 ORDER BY "
                            "Rezept_ID LIMIT 1"}) {
        const SqlRows row = db().select(S(sql));
        ASSERT_EQ(row.rows.size(), 1u) << sql;
        desk.cards.emplace_back(row.rows[0].value(0).toString(), row.rows[0].value(1).toString());
    }
    RunProgramWith(desk);
    ASSERT_EQ(desk.step, FrontDesk::Done);
    EXPECT_TRUE(desk.opened.contains(S("TFRAME_Vertraege"))) << desk.opened.join(S(", ")).toStdString();
    EXPECT_FALSE(desk.opened.contains(QString())) << desk.opened.join(S(", ")).toStdString();
    EXPECT_EQ(desk.modes,
              (QStringList{S("Abschluss"), S("Alle"), S("Beendet"), S("Leistungen"), S("Modelle"), S("Zeitraum")}));
    EXPECT_FALSE(desk.openItemsShown);
    EXPECT_EQ(desk.cardsOpened, 2);
    EXPECT_TRUE(desk.reads.isEmpty()) << desk.reads.join(S("\n")).toStdString();
}

} // namespace

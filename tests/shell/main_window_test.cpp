/*
 * Checks the main window from its small geometry and caption helpers up to whole sessions with two
 * locations, Mitte (1) and Nord (2). The window tests open stub frames through the fixture, act on
 * the window by method, key or click, and read the result from the frame managers, the tree of
 * active nodes and the status panels. The stub frames record what they are asked in FrameLog() and
 * count the commands that reach them. That log and the registry keys are shared state, so tests
 * clear the log between steps and call InitWorkstation to make the window read a changed key.
 */
#include <QAction>
#include <QApplication>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QStatusBar>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>

#include <vector>

#include "components/panels/olb_control.h"
#include "components/panels/panel_control.h"
#include "components/sound/zorv_dev_jingle.h"
#include "data/core/registry.h"
#include "data/core/widget_helpers.h"
#include "data/session/helper_class.h"
#include "main_window_test_support.h"
#include "shell/frames/nav_node.h"
#include "shell/login/user_switch_dialog.h"
#include "shell/mainwindow/main_button.h"
#include "shell/mainwindow/progress_window.h"
#include "shell/settings/workstation_settings.h"
#include "support/preset_dialogs.h"

namespace {

// Returns a marker text for a missing panel, so that a comparison fails with a readable message
// instead of dereferencing null.
QString statusPanel(const TFORM_HF& window, int panel)
{
    auto* label = window.findChild<QLabel*>(S("StatusBar_Panel%1").arg(panel));
    return label ? label->text() : S("<fehlt>");
}

TEST(MainButton, OnlyTheCircleIsTheButton)
{
    // The values fit a circle around (26, 26) that takes distances up to 20, cut to whole pixels.
    // (40, 40) is 14 off on both axes, 19.8 away and inside; (41, 41) is 15 off on both, 21.2 away
    // and outside. On the axes 46 and 6 are the last hits, 47 and 5 the first misses.
    const struct {
        int x, y;
        bool inside;
    } cases[] = {
        {26, 26, true}, {46, 26, true},  {6, 26, true},  {26, 47, false}, {0, 0, false},  {51, 51, false},
        {40, 40, true}, {41, 41, false}, {12, 40, true}, {11, 41, false}, {26, 5, false}, {26, 6, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsInMVButton(c.x, c.y), c.inside) << c.x << "," << c.y;
    // The whole part of the distance counts: 21.93 is still inside a radius of 21.
    EXPECT_TRUE(IsInCircle(15, 16, 0, 0, 21));
    // The square root of 512 is 22.63, whose whole part 22 exceeds the radius.
    EXPECT_FALSE(IsInCircle(16, 16, 0, 0, 21));
}

TEST(MainButton, MenuOpensBelowTheMenuBand)
{
    // Frame 8 left and right, 31 title + 8 below: the client area starts inside the frame.
    EXPECT_EQ(MVMenuPosition(QRect(100, 50, 1016, 839), QSize(1000, 800)), QPoint(108, 50 + 19 + 60));
    // Half the difference between frame and client size, in whole pixels, is added to the corner.
    // Here 17 / 2 gives 8 on both axes, which cancels the -8 of the frame; above, 39 / 2 gives the
    // 19. The 60 is the height added for the menu band.
    EXPECT_EQ(MVMenuPosition(QRect(-8, -8, 1937, 1057), QSize(1920, 1040)), QPoint(0, 0 + 60));
}

TEST(MainCaption, NamesVersionUserLocationAndDatabase)
{
    // The version belongs to the whole process, so it is kept here and put back at the end. The
    // checks in between are EXPECTs, which let the test run on to that last line even when one
    // fails.
    const QString version = QCoreApplication::applicationVersion();
    QCoreApplication::setApplicationVersion(S("2.5.1"));
    TZorvDevStandorte standorte;
    TZorvBenutzerClass user;
    // The version is filled up to four parts, 2.5.1 becoming 2.5.1.0. The prefix "usr_web" is cut
    // from the database name once and at the front only: "usr_web12_1" leaves "12_1", while
    // "usr_webusr_web7" leaves "usr_web7". A name without the prefix stays whole.
    const struct {
        const char* user;
        const char* database;
        int standort;
        const char* expected;
    } cases[] = {
        {"admin", "movanta", 1,
         "MOVANTA® - Version [ 2.5.1.0 ] - Benutzer: admin - Standort: Mitte  (SID: 1) - Datenbank: movanta auf db1"},
        {"empfang", "usr_web12_1", 2,
         "MOVANTA® - Version [ 2.5.1.0 ] - Benutzer: empfang - Standort: Nord  (SID: 2) - Datenbank: 12_1 auf db1"},
        {"empfang", "usr_webusr_web7", 2,
         "MOVANTA® - Version [ 2.5.1.0 ] - Benutzer: empfang - Standort: Nord  (SID: 2) - Datenbank: usr_web7 auf db1"},
    };
    for (const auto& c : cases) {
        user.Benutzername = S(c.user);
        user.DBName = S(c.database);
        user.DBServer = S("db1");
        standorte.OpenStandort(c.standort, c.standort == 1 ? S("Mitte") : S("Nord"), true);
        EXPECT_EQ(MainCaptionText(user, standorte), S(c.expected));
    }
    // Without a location its parts stay empty.
    TZorvDevStandorte none;
    // The user still holds the values of the last case. The three spaces after "Standort:" are the
    // one before the empty name and the two before the bracket.
    EXPECT_EQ(
        MainCaptionText(user, none),
        S("MOVANTA® - Version [ 2.5.1.0 ] - Benutzer: empfang - Standort:   (SID: ) - Datenbank: usr_web7 auf db1"));
    QCoreApplication::setApplicationVersion(version);
}

TEST_F(MainWindowTest, TheWindowAfterTheLogin)
{
    window->showMainWindow();
    ASSERT_TRUE(window->isVisible());
    EXPECT_TRUE(window->isEnabled());
    EXPECT_EQ(window->objectName(), S("FORM_HF"));
    EXPECT_EQ(window->GetBenutzerID(), 1);
    // The children are looked up by object name, here and in other tests, so renaming one in the
    // window breaks the lookup although the code still compiles. EXPECT reports each missing name
    // in a single run.
    for (const char* name : {"Panel_Menu",
                             "GridPanel_MainMenu",
                             "Shape_MenuFooter",
                             "Image_MVButton",
                             "TabSet_Standorte",
                             "ActionToolBar_HFMenue_Standard",
                             "ActionToolBar_HFMenue_Right",
                             "Panel_Navi_Favoriten",
                             "Splitter_SideBar",
                             "ZorvDevPanelControl_TreeViews",
                             "ZorvDevPCPanel_Navigation",
                             "TreeView_Navigation",
                             "ZorvDevPCPanel_Arbeitsplatz",
                             "ZorvDevPCPanel_Administration",
                             "TreeView_Administration",
                             "Splitter_NaviFavoriten",
                             "ZorvDevOLBControl_AktiveVorgaenge",
                             "TreeView_AktiveVorgaenge",
                             "ButtonGroup_Arbeitsplatz",
                             "ZorvDevPanelControl_Arbeitsplatz",
                             "ZorvDevPCPanel_Arbeitsplatz_Aufgaben",
                             "MonthCalendar_Aufgaben_MA",
                             "ComboBox_Aufgaben_MA_Zeitraum",
                             "CheckBox_ueberfaellige",
                             "CheckBox_nur_eigene_Aufgaben",
                             "CheckBox_Erledigte_Abrufen",
                             "ZorvDevPCPanel_Arbeitsplatz_Termine",
                             "TreeView_Arbeitsplatz_Termine",
                             "Panel_Bereich",
                             "Image_BGSigPad",
                             "Image_MVButton_Aktive",
                             "Image_MVButton_Hover",
                             "Image_MVButton_Inaktive",
                             "StatusBar",
                             "MVMenu",
                             "PopupMenu_TrayIcon",
                             "ZorvDevStandorte",
                             "SecObjList",
                             "Timer_ActiveFrame",
                             "Timer_CheckPolling",
                             "Timer_DSignature",
                             "ZorvHelper",
                             "ZorvDevJingle"})
        EXPECT_TRUE(window->findChild<QObject*>(S(name)) || window->findChild<QTimer*>(S(name))) << name;

    EXPECT_EQ(statusPanel(*window, 1), S("CIK - Aus"));
    EXPECT_EQ(statusPanel(*window, 2), S("KVK - Aus"));
    EXPECT_EQ(statusPanel(*window, 3), S("NDS - Aktiv")); // the demo's Mitte signs digitally
    EXPECT_EQ(window->findChild<QLabel*>(S("StatusBar_Panel0"))->width(), 450);
    EXPECT_EQ(window->findChild<TZorvDevOlbPanel*>()->Caption(), S("--- Aktive Vorgänge ---"));
    EXPECT_EQ(activeNodes(), QStringList());
    EXPECT_EQ(window->ActiveFramesRoot()->text(0), S("Aktive Vorgänge (0)"));
    EXPECT_EQ(window->TabSet_Standorte()->count(), 1);
    EXPECT_EQ(window->TabSet_Standorte()->tabText(0), S(" Mitte "));
    EXPECT_EQ(window->findChild<TZorvDevPCPanel*>(S("ZorvDevPCPanel_Arbeitsplatz"))->Caption(),
              S("Arbeitsplatz - admin"));
    EXPECT_TRUE(window->windowTitle().contains(S("Benutzer: admin - Standort: Mitte  (SID: 1) - Datenbank: ")));
    EXPECT_EQ(window->findChild<QTimer*>(S("Timer_ActiveFrame"))->interval(), 500);

    // The start has read the location's check-in and sound settings.
    const TCheckInSettings& checkIn = window->CheckInSettings();
    // These are the values of Mitte. The signature test further down relies on the 20 again, to
    // see that Nord's new row is a copy.
    EXPECT_FALSE(checkIn.IgnoreKurszeit);
    EXPECT_EQ(checkIn.MaxMinVorKurs, 20);
    EXPECT_EQ(checkIn.MaxMinNachKurs, 15);
    EXPECT_TRUE(checkIn.AlwaysToFront);
    EXPECT_TRUE(checkIn.ZertKursMsg);
    ASSERT_NE(window->Jingle(), nullptr);
    EXPECT_EQ(window->Jingle()->volume(), 70);

    // The main menu offers what this version does; entries without a function stay hidden.
    QStringList offered;
    QMenu* menu = window->MVMenu();
    // Emitting the signal by hand runs the slots connected to it without opening a popup, which
    // would wait for input. The visibility read afterwards is the one the user would see.
    Q_EMIT menu->aboutToShow();
    for (QAction* entry : menu->actions()) {
        if (entry->isVisible() && !entry->isSeparator())
            offered << entry->text();
    }
    EXPECT_EQ(offered, (QStringList{S("&Standort"), S("&Hilfe"), S("&Einstellungen"), S("&Benutzer wechseln"),
                                    S("Programm &beenden")}));

    // The bars show pictures only, with every entry offered; a separator parts each group, and the
    // right bar from the standard one.
    QToolBar* right = window->findChild<QToolBar*>(S("ActionToolBar_HFMenue_Right"));
    for (QToolBar* bar : {window->findChild<QToolBar*>(S("ActionToolBar_HFMenue_Standard")), right}) {
        for (QAction* entry : bar->actions()) {
            if (entry->isSeparator())
                continue;
            // Makes each entry visible, so pictures of entries hidden at this moment are checked
            // as well. The list of the right bar below is read after this loop and therefore names
            // all its entries, hidden or not; separators are skipped here and keep their own
            // visibility.
            entry->setVisible(true);
            EXPECT_FALSE(entry->icon().pixmap(bar->iconSize()).isNull()) << entry->objectName().toStdString();
        }
    }
    QStringList rightBar;
    for (QAction* entry : right->actions()) {
        if (entry->isVisible())
            rightBar << (entry->isSeparator() ? S("|") : entry->text());
    }
    EXPECT_EQ(rightBar, (QStringList{S("|"), S("Movanta Onlinehilfe"), S("|"), S("Movanta Informationen und News")}));
}

// FormCloseQuery only asks and closes nothing, which is why the same four frames can be asked
// three times here. Within a location the frame shown last is asked first, and the location in
// front comes before the other one.
TEST_F(MainWindowTest, TheCloseProtocolAsksEveryLocationCurrentFirst)
{
    window->showMainWindow();
    StubFrame* mitteA = show(S("FRAME_MitteA"));
    StubFrame* mitteB = show(S("FRAME_MitteB"));
    openNord();
    StubFrame* nordA = show(S("FRAME_NordA"));
    show(S("FRAME_NordB"));
    // Mitte has to be in front again for the expected order; with Nord in front its frames would
    // be asked first.
    openMitte();

    EXPECT_TRUE(window->FormCloseQuery());
    EXPECT_EQ(FrameLog(),
              (QStringList{S("ask FRAME_MitteB"), S("ask FRAME_MitteA"), S("ask FRAME_NordB"), S("ask FRAME_NordA")}));

    // The first refusal stops: the rest is not asked.
    FrameLog().clear();
    mitteA->allowClose = false;
    // Mitte's second frame refuses, so the log ends there and Nord does not appear in it.
    EXPECT_FALSE(window->FormCloseQuery());
    EXPECT_EQ(FrameLog(), (QStringList{S("ask FRAME_MitteB"), S("ask FRAME_MitteA")}));

    // Unsaved data at the other location stops the end too, and that location comes forward
    // with the frame that asks.
    FrameLog().clear();
    mitteA->allowClose = true;
    nordA->allowClose = false;
    // The stub comes forward while it is being asked, as a frame with a question to the user
    // would. This makes the window change location in the middle of the round, and the checks
    // below see that the change is complete: location, current frame, tab and nodes.
    nordA->bringToFrontWhenAsked = true;
    EXPECT_FALSE(window->FormCloseQuery());
    EXPECT_EQ(FrameLog().last(), S("ask FRAME_NordA"));
    EXPECT_EQ(window->standorte().CurrentStandortID(), 2);
    EXPECT_EQ(window->CurrentFrame(), nordA);
    EXPECT_FALSE(nordA->isHidden());
    EXPECT_TRUE(mitteB->isHidden());
    EXPECT_EQ(window->TabSet_Standorte()->currentIndex(), 1);
    EXPECT_EQ(activeNodes(), (QStringList{S("Knoten FRAME_NordA"), S("Knoten FRAME_NordB")}));

    // Closing the window is refused as well; everything stays open.
    window->close();
    EXPECT_TRUE(window->isVisible());
    // Two frames at each location, so 4 means that neither the refused query nor the refused close
    // has removed one.
    EXPECT_EQ(manager(1)->FrameCount() + manager(2)->FrameCount(), 4);
}

TEST_F(MainWindowTest, AskingBeforeTheEndWhenTheWorkstationWantsIt)
{
    window->showMainWindow();
    show(S("FRAME_A"));
    for (const char* setting : {"-1", "True"}) {
        ASSERT_TRUE(WriteRegKey(QString(), S("QuestCloseApp"), S(setting)));
        // Writing the key alone does not reach the window; the setting is taken over when the
        // workstation is initialised again.
        window->InitWorkstation(true);
        ASSERT_TRUE(window->AskBeforeClosing()) << setting;
        PresetDialogs dialogs;
        // The answer has to be set before the query, since the dialog is answered while
        // FormCloseQuery is still running.
        dialogs.answer(DlgButton::No);
        EXPECT_FALSE(window->FormCloseQuery());
        EXPECT_EQ(dialogs.texts(), std::vector<QString>{S("Programm beenden?")});
        EXPECT_TRUE(FrameLog().isEmpty()) << "No ends the question before any frame is asked";
        dialogs.answer(DlgButton::Yes);
        EXPECT_TRUE(window->FormCloseQuery());
        EXPECT_EQ(FrameLog(), QStringList{S("ask FRAME_A")});
        // The next pass expects an empty log after its No, so the entry from this Yes must go.
        FrameLog().clear();
    }
    // Missing or not a Boolean: the last readable value stays.
    ASSERT_TRUE(WriteRegKey(QString(), S("QuestCloseApp"), S("vielleicht")));
    window->InitWorkstation(true);
    EXPECT_TRUE(window->AskBeforeClosing());
    // Unlike the text before it, "0" can be read as a Boolean and so replaces the value that was
    // kept.
    ASSERT_TRUE(WriteRegKey(QString(), S("QuestCloseApp"), S("0")));
    window->InitWorkstation(true);
    EXPECT_FALSE(window->AskBeforeClosing());
}

TEST_F(MainWindowTest, SwitchingTheLocationSwapsItsFrames)
{
    window->showMainWindow();
    // A plain object with a dynamic property takes the place of the info panel, so no real form is
    // needed. The switch has to set "visible" to false on leaving Mitte and to true on coming
    // back. The location is its parent and deletes it.
    auto* infoMitte = new QObject(window->standorte().Current());
    infoMitte->setObjectName(S("Form_InfoPanel"));
    infoMitte->setProperty("visible", true);
    StubFrame* mitteA = show(S("FRAME_MitteA"));
    StubFrame* mitteB = show(S("FRAME_MitteB"));
    window->CurrentFrameManager()->SetNavNodeCaption(mitteA, S("Kunde - Meier"), {5, 4});
    // Brings the older frame forward, so that the return to Mitte can tell the remembered frame
    // from the one opened last, which is mitteB.
    window->CurrentFrameManager()->BringFrameToFront(mitteA);

    openNord();
    EXPECT_EQ(window->TabSet_Standorte()->count(), 2);
    EXPECT_EQ(window->TabSet_Standorte()->tabText(1), S(" Nord "));
    EXPECT_EQ(window->TabSet_Standorte()->currentIndex(), 1);
    EXPECT_EQ(activeNodes(), QStringList());
    EXPECT_EQ(window->ActiveFramesRoot()->text(0), S("Aktive Vorgänge (0)"));
    EXPECT_TRUE(mitteA->isHidden());
    EXPECT_TRUE(mitteB->isHidden());
    EXPECT_FALSE(infoMitte->property("visible").toBool());
    EXPECT_TRUE(window->windowTitle().contains(S("Standort: Nord  (SID: 2)")));
    EXPECT_EQ(ProgressWindow(), nullptr) << "the progress window is gone after the switch";
    EXPECT_TRUE(window->isEnabled());
    EXPECT_EQ(window->helper().currentStandort(), 2);
    StubFrame* nord = show(S("FRAME_Nord"));
    EXPECT_EQ(nord->parentWidget(), window->Panel_Bereich());

    // Back at "Mitte" (by its tab): its nodes with their captions and pictures, its current frame.
    window->TabSet_Standorte()->setCurrentIndex(0);
    EXPECT_EQ(window->standorte().CurrentStandortID(), 1);
    EXPECT_EQ(activeNodes(), (QStringList{S("Kunde - Meier"), S("Knoten FRAME_MitteB")}));
    EXPECT_EQ(window->ActiveFramesRoot()->text(0), S("Aktive Vorgänge (2)"));
    // The pair {5, 4} given with the caption holds the normal picture first and the selected one
    // second. Both have to survive the rebuilding of the nodes.
    EXPECT_EQ(TreeNodeImageIndex(window->ActiveFramesRoot()->child(0)), 5);
    EXPECT_EQ(TreeNodeSelectedIndex(window->ActiveFramesRoot()->child(0)), 4);
    EXPECT_EQ(window->CurrentFrame(), mitteA);
    EXPECT_FALSE(mitteA->isHidden());
    EXPECT_TRUE(mitteB->isHidden());
    EXPECT_TRUE(nord->isHidden());
    EXPECT_TRUE(infoMitte->property("visible").toBool());
    EXPECT_EQ(window->TabSet_Standorte()->currentIndex(), 0);

    // The restored nodes work: a click brings their frame, closing removes the node.
    TreeNodeAction(window->ActiveFramesRoot()->child(1))->trigger();
    EXPECT_EQ(window->CurrentFrame(), mitteB);
    EXPECT_TRUE(mitteB->CloseFrame());
    // The count in the root's text is already down to one here, before FreeClosedFrames() runs.
    // After that call mitteB must not be used any more.
    EXPECT_EQ(window->ActiveFramesRoot()->text(0), S("Aktive Vorgänge (1)"));
    FreeClosedFrames();
    EXPECT_EQ(activeNodes(), QStringList{S("Kunde - Meier")});

    // Nord is open already, so this goes back to it and has to find the frame left there instead
    // of an empty location.
    openNord();
    EXPECT_EQ(activeNodes(), QStringList{S("Knoten FRAME_Nord")});
    EXPECT_EQ(window->CurrentFrame(), nord);
    EXPECT_FALSE(nord->isHidden());
}

// Closing the window deletes the frames, and with them their nodes one by one: no frame may come
// forward then, nor bring its location back.
TEST_F(MainWindowTest, ClosingTheWindowBringsNoFrameForward)
{
    window->showMainWindow();
    StubFrame* first = show(S("FRAME_A"));
    show(S("FRAME_B"));
    show(S("FRAME_C"));
    // The first frame's node is the current one, so that its deletion makes the next node current.
    window->CurrentFrameManager()->BringFrameToFront(first);
    int loaded = 0;
    // Connected after the frames are in place, so the counter sees just the loads caused by the
    // destruction that follows.
    QObject::connect(&window->standorte(), &TZorvDevStandorte::standortLoaded, [&loaded] { ++loaded; });
    // The pointer is cleared before desk destroys the window, so that nothing can reach the window
    // through it afterwards.
    window = nullptr;
    desk.reset();
    EXPECT_EQ(loaded, 0);
}

TEST_F(MainWindowTest, TheSignatureSettingFollowsTheLocation)
{
    // The demo's Mitte signs digitally, Nord does not.
    window->showMainWindow();
    openNord();
    EXPECT_FALSE(window->DigitalSignaturesOn());
    EXPECT_EQ(statusPanel(*window, 3), S("NDS - Aus"));
    openMitte();
    EXPECT_TRUE(window->DigitalSignaturesOn());
    EXPECT_EQ(window->DSigSetting(), S("Movanta Reha- und Gesundheitssport, Torstraße 5, 10119 Berlin"));
    EXPECT_EQ(statusPanel(*window, 3), S("NDS - Aktiv"));
    // A new location gets its configuration row (a copy of Mitte's) when the settings are
    // applied there.
    openNord();
    // Nord has been opened twice by now and still has no row, so opening a location does not write
    // to the table. The row comes from the InitWorkstation call below.
    EXPECT_EQ(db().scalar(S("SELECT COUNT(*) FROM systab_ini WHERE Standort_ID=2")).toInt(), 0);
    window->InitWorkstation(true);
    EXPECT_EQ(db().scalar(S("SELECT COUNT(*) FROM systab_ini WHERE Standort_ID=2")).toInt(), 1);
    // The 20 is Mitte's value, which shows that the new row was copied.
    EXPECT_EQ(window->CheckInSettings().MaxMinVorKurs, 20);
}

TEST_F(MainWindowTest, TheFrameTimerRunsOnlyForFramesThatNeedIt)
{
    window->showMainWindow();
    QTimer& timer = window->Timer_ActiveFrame();
    // Stopped first, so that a running timer after show() can only come from the frame coming
    // forward.
    timer.stop();
    StubFrame* plain = show(S("FRAME_Plain"));
    EXPECT_TRUE(timer.isActive()) << "a frame coming forward switches it on";
    // The wait processes events and ends soon after the condition holds, so the next line looks at
    // the timer right after the first tick. With an interval of 500 ms the limit of 5000 ms leaves
    // ample room on a slow machine.
    EXPECT_TRUE(QTest::qWaitFor([&] { return plain->ticks > 0; }, 5000));
    EXPECT_FALSE(timer.isActive()) << "the base switches it off at the first tick";
    EXPECT_EQ(plain->ticks, 1);

    StubFrame* blinking = show(S("FRAME_Blinkt"));
    blinking->keepTicking = true;
    // Two ticks are needed: the first would come even without keepTicking, the second only if that
    // tick has left the timer on.
    EXPECT_TRUE(QTest::qWaitFor([&] { return blinking->ticks >= 2; }, 5000));
    EXPECT_TRUE(timer.isActive());
    EXPECT_EQ(plain->ticks, 1) << "only the frame in front ticks";
}

TEST_F(MainWindowTest, CommandsReachTheCurrentFrame)
{
    window->showMainWindow();
    // Shortcuts are delivered to the active window only, so the test stops here if the window
    // cannot become active.
    ASSERT_TRUE(ShowActive(*window));
    StubFrame* first = show(S("FRAME_A"));
    StubFrame* second = show(S("FRAME_B"));
    // Without a widget in focus the keys go to the window itself, because keyClick needs a target.
    QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : window;
    QTest::keyClick(target, Qt::Key_S, Qt::ControlModifier);
    QTest::keyClick(target, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(target, Qt::Key_N, Qt::ControlModifier | Qt::ShiftModifier);
    QTest::keyClick(target, Qt::Key_F5);
    EXPECT_EQ(second->saves, 1);
    EXPECT_EQ(second->selectAlls, 1);
    EXPECT_EQ(second->newRecords, 1);
    EXPECT_EQ(second->refreshes, 1);
    EXPECT_EQ(first->saves + first->refreshes, 0);

    // Alt+Left and Alt+Right move between the frames, round the ends.
    QTest::keyClick(window, Qt::Key_Left, Qt::AltModifier);
    EXPECT_EQ(window->CurrentFrame(), first);
    QTest::keyClick(window, Qt::Key_Left, Qt::AltModifier);
    EXPECT_EQ(window->CurrentFrame(), second);
    QTest::keyClick(window, Qt::Key_Right, Qt::AltModifier);
    EXPECT_EQ(window->CurrentFrame(), first);

    // A frame that fails shows its message; the program goes on.
    first->failRefresh = true;
    PresetDialogs dialogs;
    QTest::keyClick(window, Qt::Key_F5);
    EXPECT_EQ(dialogs.texts(), std::vector<QString>{S("Die Liste konnte nicht gelesen werden.")});
    EXPECT_EQ(window->CurrentFrame(), first);
}

// An administration frame checks the rights while it is being built. A refusal therefore shows its
// message and throws AbortOperation before the frame manager has a frame or a node to keep.
TEST_F(MainWindowTest, AdministrationScreensAreForAdministratorsOnly)
{
    window->showMainWindow();
    auto* admin = show<AdminStubFrame>(S("FRAME_Benutzerverwaltung"));
    ASSERT_NE(admin, nullptr);
    EXPECT_EQ(admin->ZorvDevPanelControl_Default()->HeaderOptions().Buttons(),
              (TZorvDevPCHButtons{hbsClose, hbsMinimize}));

    // Built without a frame manager: refused with its own message.
    {
        PresetDialogs dialogs;
        // The null owner takes the place of the frame manager. The block around this check ends
        // its PresetDialogs, so the message is not counted with the one expected below.
        EXPECT_THROW(FrameRegistry::instance().create(AdminStubFrame::StaticClassName(), nullptr), AbortOperation);
        EXPECT_EQ(dialogs.texts(), std::vector<QString>{S("Fehlerhafte Initialisierung des Frames\nTFRAME_AdminStub\n"
                                                          "Owner muss der ZorvDevFrameManager sein!")});
    }

    // Another user: the message once, no frame, no node.
    window->currentUser().IstAdmin = false;
    PresetDialogs dialogs;
    TFRAME_DEFAULT* frame = nullptr;
    EXPECT_THROW(window->CurrentFrameManager()->ShowFrame(
                     frame, S("FRAME_Standort_Neu"), AdminStubFrame::StaticClassName(), S("Standort"), {3, 2},
                     window->TreeView_AktiveVorgaenge(), window->ActiveFramesRoot(), -1, nullptr, true),
                 AbortOperation);
    EXPECT_EQ(dialogs.texts(), std::vector<QString>{S("Sie verfügen nicht über die erforderlichen Rechte\n"
                                                      "um diesen Bereich einsehen zu können!")});
    EXPECT_EQ(dialogs.shown().front().type, DlgType::Error);
    EXPECT_EQ(frame, nullptr);
    // The one frame left is the administration screen opened at the start. Losing the rights does
    // not close it; that is the work of a user switch.
    EXPECT_EQ(window->CurrentFrameManager()->FrameCount(), 1);
    EXPECT_EQ(activeNodes(), QStringList{S("Knoten FRAME_Benutzerverwaltung")});
}

TEST_F(MainWindowTest, AUserSwitchClosesTheAdministrationScreensOfAnyLocation)
{
    window->showMainWindow();
    show(S("FRAME_Liste"));
    auto* usersMitte = show<AdminStubFrame>(S("FRAME_Benutzerverwaltung"));
    openNord();
    auto* locationsNord = show<AdminStubFrame>(S("FRAME_Standort_2"));
    // The switch to "empfang" needs Mitte in front, since that user has no access to Nord.
    openMitte();
    int switched = 0;
    QObject::connect(window, &TFORM_HF::userSwitched, [&] { ++switched; });

    // One of them keeps unsaved data: the switch does not happen, nothing is closed.
    locationsNord->allowClose = false;
    EXPECT_FALSE(switchUserTo(*window, S("empfang")));
    EXPECT_EQ(window->currentUser().Benutzername, S("admin"));
    EXPECT_TRUE(window->currentUser().IstAdmin);
    EXPECT_EQ(window->helper().currentUser(), 1);
    EXPECT_EQ(manager(1)->FrameCount(), 2);
    EXPECT_EQ(manager(2)->FrameCount(), 1);
    EXPECT_EQ(switched, 0);
    EXPECT_TRUE(FrameLog().contains(S("ask FRAME_Standort_2")));

    // All agree: every screen closes before the new user takes over, since each was built under the
    // rights of the user leaving, and asked that user first.
    locationsNord->allowClose = true;
    FrameLog().clear();
    EXPECT_TRUE(switchUserTo(*window, S("empfang")));
    EXPECT_TRUE(FrameLog().contains(S("ask FRAME_Liste")));
    EXPECT_EQ(window->currentUser().Benutzername, S("empfang"));
    EXPECT_FALSE(window->currentUser().IstAdmin);
    EXPECT_EQ(window->helper().currentUser(), 2);
    EXPECT_EQ(switched, 1);
    // Closed frames are still to be freed at this point. The frame pointers taken above must not
    // be used after this call.
    FreeClosedFrames();
    EXPECT_EQ(manager(1)->FrameCount(), 0);
    EXPECT_EQ(manager(2)->FrameCount(), 0);
    EXPECT_EQ(activeNodes(), QStringList{});
    EXPECT_TRUE(window->windowTitle().contains(S("Benutzer: empfang")));
    Q_UNUSED(usersMitte);

    // The same user logging in again keeps them; an administrator taking over does not.
    show(S("FRAME_Liste"));
    EXPECT_TRUE(switchUserTo(*window, S("empfang")));
    EXPECT_EQ(manager(1)->FrameCount(), 1);
    // "empfang" is still the user here and could not open the screen otherwise. The switch to
    // admin that follows is a change of user, so the ordinary list closes along with the
    // administration screen.
    window->currentUser().IstAdmin = true; // opened while allowed
    show<AdminStubFrame>(S("FRAME_Benutzerverwaltung"));
    EXPECT_TRUE(switchUserTo(*window, S("admin")));
    FreeClosedFrames();
    EXPECT_EQ(manager(1)->FrameCount(), 0);
}

// Stand-ins for the staff task list and the staff calendar.
class TasksStub : public StubFrame {
    Q_OBJECT
public:
    explicit TasksStub(QObject* owner) : StubFrame(owner) {}
    static QString StaticClassName() { return QStringLiteral("TFRAME_MA_Aufgaben"); }
    QString ClassName() const override { return StaticClassName(); }
};
class CalendarStub : public StubFrame {
    Q_OBJECT
public:
    explicit CalendarStub(QObject* owner) : StubFrame(owner) {}
    static QString StaticClassName() { return QStringLiteral("TFRAME_Kalender_MA"); }
    QString ClassName() const override { return StaticClassName(); }
};

TEST_F(MainWindowTest, TheWorkplacePageOpensTasksAndCalendar)
{
    window->showMainWindow();
    // Not part of this program yet: nothing opens.
    FrameRegistry::instance().remove(TasksStub::StaticClassName());
    FrameRegistry::instance().remove(CalendarStub::StaticClassName());
    window->CheckBox_Erledigte_Abrufen()->setChecked(true);
    window->SelectWorkplacePage(1);
    EXPECT_EQ(window->CurrentFrameManager()->FrameCount(), 0);

    RegisterFrameClass<TasksStub>();
    RegisterFrameClass<CalendarStub>();
    window->SelectWorkplacePage(0);
    auto* tasks = qobject_cast<StubFrame*>(window->CurrentFrameManager()->FindFrame(S("FRAME_MA_Aufgaben")));
    ASSERT_NE(tasks, nullptr);
    // Opening the page refreshes the list once. The checkbox and the date below add one each,
    // which makes 3, and selecting the shown page again makes 4.
    EXPECT_EQ(tasks->refreshes, 1);
    // Every change of the task controls refreshes the list.
    window->CheckBox_nur_eigene_Aufgaben()->setChecked(false);
    // Moving on by one day guarantees a real change, since selecting the date that is already
    // selected would not count as one.
    window->MonthCalendar_Aufgaben_MA()->setSelectedDate(
        window->MonthCalendar_Aufgaben_MA()->selectedDate().addDays(1));
    EXPECT_EQ(tasks->refreshes, 3);
    // The page shown is refreshed by its own button.
    window->SelectWorkplacePage(0);
    EXPECT_EQ(tasks->refreshes, 4);
    EXPECT_EQ(activeNodes(), QStringList()) << "no node for the workplace frames";

    window->SelectWorkplacePage(1);
    TFRAME_DEFAULT* calendar = window->CurrentFrameManager()->FindFrame(S("FRAME_Termine_MA"));
    ASSERT_NE(calendar, nullptr);
    // A calendar just created has nothing to catch up on. The flag is set when the page is left
    // and shown again, as the two calls below do.
    EXPECT_FALSE(calendar->property("ScrollToNowPending").toBool());
    window->SelectWorkplacePage(0);
    window->SelectWorkplacePage(1);
    EXPECT_TRUE(calendar->property("ScrollToNowPending").toBool()) << "back from the background";
    FrameRegistry::instance().remove(TasksStub::StaticClassName());
    FrameRegistry::instance().remove(CalendarStub::StaticClassName());
}

TEST(WorkstationSettings, HelpAndSupportOpenOnlyWhatTheyShould)
{
    const struct {
        const char* value;
        bool valid;
    } addresses[] = {
        {"https://hilfe.example.org/movanta", true},
        {"http://intranet/hilfe", true},
        {"", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"hilfe.example.org", false},
    };
    for (const auto& a : addresses) {
        ASSERT_TRUE(WriteRegKey(S("Deployment"), S("Onlinehilfe"), S(a.value)));
        EXPECT_EQ(OnlineHelpUrl().isValid(), a.valid) << a.value;
    }
    // The setting is a plain file name. Values with a path, "..", the empty text and a file that
    // does not exist all give an empty path.
    for (const char* name : {"", "../bin/sh", "/usr/bin/env", "nicht-da.exe", ".."}) {
        ASSERT_TRUE(WriteRegKey(S("Deployment"), S("SupportModul"), S(name)));
        EXPECT_EQ(SupportProgramPath(), QString()) << name;
    }
    // The running test program is a file sure to exist in the application's own folder, so its
    // bare name has to resolve to its full path.
    const QString own = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    ASSERT_TRUE(WriteRegKey(S("Deployment"), S("SupportModul"), own));
    EXPECT_EQ(SupportProgramPath(), QCoreApplication::applicationFilePath());
    // Removes the whole section, so that the last values written here do not reach later tests.
    DeleteRegKey(S("Deployment"));
}

} // namespace

#include "main_window_test.moc"

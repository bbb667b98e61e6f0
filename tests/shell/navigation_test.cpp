#include <QAction>
#include <QDir>
#include <QFontMetrics>
#include <QImage>
#include <QKeyEvent>
#include <QPainter>
#include <QPointer>
#include <QSplitter>
#include <QTest>
#include <QTreeWidget>

#include <functional>
#include <utility>

#include "business_stubs.h"
#include "components/panels/panel_control.h"
#include "main_window_test_support.h"
#include "shell/frames/nav_node.h"
#include "shell/navigation/navigation.h"
#include "shell/navigation/navigation_table.h"
#include "support/preset_dialogs.h"
#include "support/rows.h"
#include "support/test_environment.h"

namespace {

// The trees as the user reads them: one line per node, indented by its depth.
QStringList treeLines(const QTreeWidget* tree)
{
    QStringList lines;
    std::function<void(const QTreeWidgetItem*, int)> walk = [&](const QTreeWidgetItem* node, int depth) {
        lines << QString(depth * 2, u' ') + node->text(0);
        for (int i = 0; i < node->childCount(); ++i)
            walk(node->child(i), depth + 1);
    };
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        walk(tree->topLevelItem(i), 0);
    return lines;
}

QTreeWidgetItem* findNode(const QTreeWidget* tree, const QString& text)
{
    const QList<QTreeWidgetItem*> found = tree->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
    return found.value(0);
}

// Every frame class the navigation opens, and the record frames of its "new" entries.
QStringList navigationClasses()
{
    QStringList classes{S("TFRAME_Kundenstammdaten_ZorvDevCtrl"), S("TFRAME_AerzteStammdaten_ZorvDevCtrl"),
                        S("TFRAME_DEFAULT_MITARBEITER_FORM"), S("TFRAME_DEFAULT_ADMIN_USER_ZorvDevCtrl")};
    for (const FrameOpener& opener : FrameOpeners())
        classes << QString::fromLatin1(opener.frameClass);
    return classes;
}

const QStringList kAdministratorNavigation{
    S("Kunden"),
    S("  Kundenübersicht"),
    S("  Neuen Kunden erfassen"),
    S("  Leistungsübersicht"),
    S("Kursverwaltung"),
    S("  Kursplanung"),
    S("  Kursanwesenheit"),
    S("  Kursstatistik"),
    S("Dokumente"),
    S("  Übersicht Dokumente"),
    S("Ärzte"),
    S("  Ärzteübersicht"),
    S("  Neuen Arzt erfassen"),
    S("Krankenkassen"),
    S("  Übersicht Krankenkassen"),
    S("Verwaltung"),
    S("  Mitarbeiter"),
    S("    Übersicht Mitarbeiter"),
    S("    Neuen Mitarbeiter erfassen"),
    S("  Heilmittelkatalog (HMK)"),
    S("    HMK - Reha / Funktion"),
    S("  Verordnungen"),
    S("    Übersicht Verordnungen"),
    S("    Automatische Bereitstellung von Verordnungen"),
    S("    Abrechnung von Verordnungen"),
    S("    Bisherige Abrechnungen"),
    S("    Statistik Verordnungen"),
    S("  Verträge"),
    S("    Übersicht Verträge"),
    S("    Rechnungen"),
    S("    Vertragsmodelle"),
};

class NavigationTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        db().execute(S("DELETE FROM systab_benutzergruppe_rechte"));
    }
    // The group's definition of the main window's screen objects.
    void setRights(int group, const QString& definition)
    {
        db().execute(S("DELETE FROM systab_benutzergruppe_rechte WHERE Benutzergruppe_ID = ?"), {group});
        Rows(db())
            .row("systab_benutzergruppe_rechte")
            .set("Benutzergruppe_ID", group)
            .set("Rootobject", "TFORM_HF")
            .set("Definition", definition)
            .insert();
    }
    // Both trees side by side, as the navigation column shows them, for docs/.
    void writeScreenshot()
    {
        auto* column = window->findChild<QWidget*>(S("Panel_Navi_Favoriten"));
        auto* pages = window->findChild<TZorvDevPanelControl*>(S("ZorvDevPanelControl_TreeViews"));
        window->resize(1280, 860);
        window->findChild<QSplitter*>(S("Splitter_NaviFavoriten"))->setSizes({680, 120});
        QImage both(column->width() * 2 + 8, column->height(), QImage::Format_ARGB32);
        both.fill(Qt::white);
        QPainter painter(&both);
        pages->SetActiveIndex(0);
        painter.drawPixmap(0, 0, column->grab());
        pages->SetActiveIndex(2);
        painter.drawPixmap(column->width() + 8, 0, column->grab());
        painter.end();
        pages->SetActiveIndex(0);
        KeepScreenshot(both, S("navigation.png"));
    }
    QTreeWidget* navigation() const { return window->TreeView_Navigation(); }
    QTreeWidget* administration() const { return window->TreeView_Administration(); }
    bool enabled(const char* action) const { return window->action(action)->isEnabled(); }
};

TEST_F(NavigationTest, EveryNodeShowsWholeAtTheStartWidth)
{
    // "Automatische Bereitstellung von Verordnungen" two levels down, beside its icon: at the side
    // bar's width after the start no node text is cut.
    ScopedStubClasses classes(navigationClasses());
    window->showMainWindow();
    auto* pages = window->findChild<TZorvDevPanelControl*>(S("ZorvDevPanelControl_TreeViews"));
    const std::pair<QTreeWidget*, int> trees[] = {{navigation(), 0}, {administration(), 2}};
    for (const auto& [tree, page] : trees) {
        pages->SetActiveIndex(page);
        QCoreApplication::processEvents();
        const QFontMetrics fm(tree->font());
        for (QTreeWidgetItemIterator it(tree); *it; ++it) {
            // The icon and the item's margins beside the text.
            const int needed = 16 + 12 + fm.horizontalAdvance((*it)->text(0));
            EXPECT_LE(tree->visualItemRect(*it).left() + needed, tree->viewport()->width())
                << (*it)->text(0).toStdString();
        }
    }
    pages->SetActiveIndex(0);
}

TEST_F(NavigationTest, AnAdministratorFindsEveryScreenOfTheProgram)
{
    ScopedStubClasses classes(navigationClasses());
    window->showMainWindow();
    EXPECT_EQ(treeLines(navigation()), kAdministratorNavigation) << "no \"Controlling\": nothing hangs below it";
    EXPECT_EQ(treeLines(administration()),
              (QStringList{S("Benutzer"), S("  Benutzerübersicht"), S("  Neuen Benutzer erfassen"), S("Standorte"),
                           S("  Übersicht Standorte"), S("Etiketten"), S("  Übersicht Etiketten")}));

    if (WritingScreenshots())
        writeScreenshot();

    // A double click runs the entry, Enter the selected one; a group does nothing.
    QTreeWidgetItem* overview = findNode(navigation(), S("Kundenübersicht"));
    Q_EMIT navigation()->itemDoubleClicked(overview, 0);
    EXPECT_EQ(window->CurrentFrame()->objectName(), S("FRAME_Kundenuebersicht"));
    navigation()->setCurrentItem(findNode(navigation(), S("Kursplanung")));
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QCoreApplication::sendEvent(navigation(), &enter);
    EXPECT_TRUE(enter.isAccepted());
    EXPECT_EQ(window->CurrentFrame()->objectName(), S("FRAME_KURSUEBERSICHT"));
    Q_EMIT navigation()->itemDoubleClicked(findNode(navigation(), S("Verwaltung")), 0);
    EXPECT_EQ(activeNodes(), (QStringList{S("Kundenübersicht"), S("Kursplanung")}));

    // The rights dialog's "Aktualisierung Objektrechte" builds the same trees again.
    window->action("Action_RefreshAfterRights")->trigger();
    EXPECT_EQ(treeLines(navigation()), kAdministratorNavigation);
}

TEST_F(NavigationTest, ScreensOfLibrariesThatAreNotThereAreNotOffered)
{
    // Only the customer overview is part of this program.
    ScopedStubClasses classes({S("TFRAME_Kundenuebersicht")});
    window->showMainWindow();
    EXPECT_EQ(treeLines(navigation()), (QStringList{S("Kunden"), S("  Kundenübersicht")}));
    EXPECT_EQ(administration()->topLevelItemCount(), 0);
    for (const char* name : {"Action_New_Kunde", "Action_ShowKursplan", "Action_ShowHideTagesListe",
                             "Action_ShowHideMeldungsliste", "Action_Orteverwaltung", "Action_Show_FRAME_AZN"}) {
        EXPECT_FALSE(window->action(name)->isVisible()) << name;
        EXPECT_FALSE(window->action(name)->isEnabled()) << name;
    }
    // Ctrl+T has no screen to open.
    window->action("Action_ShowHideTagesListe")->trigger();
    EXPECT_EQ(window->CurrentFrameManager()->FrameCount(), 0);
}

TEST_F(NavigationTest, TheGroupsRightsDecideTheTreeAndTheActions)
{
    ScopedStubClasses classes(navigationClasses());
    // The front desk plans no courses, keeps no contracts and may not open the day list.
    setRights(2, S("<TFORM_HF><KUN Visible=\"False\"/><KUA Visible=\"False\"/><KUS Visible=\"False\"/>"
                   "<VTU Visible=\"False\"/><REU Visible=\"False\"/><VMU Visible=\"False\"/>"
                   "<Action_ShowHideTagesListe Enabled=\"False\"/></TFORM_HF>"));
    window->showMainWindow();
    ASSERT_TRUE(switchUserTo(*window, S("empfang")));

    // Without "Rechnungen" the group holds no money right: the other money screens go with it.
    QStringList expected = kAdministratorNavigation;
    for (const char* gone :
         {"Kursverwaltung", "  Kursplanung", "  Kursanwesenheit", "  Kursstatistik", "  Verträge",
          "    Übersicht Verträge", "    Rechnungen", "    Vertragsmodelle", "  Heilmittelkatalog (HMK)",
          "    HMK - Reha / Funktion", "    Automatische Bereitstellung von Verordnungen",
          "    Abrechnung von Verordnungen", "    Bisherige Abrechnungen"})
        expected.removeOne(S(gone));
    EXPECT_EQ(treeLines(navigation()), expected) << "one set of groups, the emptied ones gone";
    EXPECT_EQ(administration()->topLevelItemCount(), 0) << "nothing of the administrator remains";

    // What the tree hides no key or favourite opens: the actions are disabled as well.
    for (const char* hidden : {"Action_ShowKursplan", "Action_Show_Frame_KursAnwesenheit",
                               "Action_Show_FRAME_Vertraege", "Action_Show_FRAME_UserList", "Action_New_User",
                               "Action_Show_Frame_HMK_Reha_Fkt", "Action_ShowHideTagesListe"})
        EXPECT_FALSE(enabled(hidden)) << hidden;
    EXPECT_TRUE(enabled("Action_Load_Kundenuebersicht"));
    EXPECT_TRUE(enabled("Action_Show_FRAME_VERORDNUNGEN"));
    ASSERT_TRUE(ShowActive(*window));
    QTest::keyClick(window, Qt::Key_T, Qt::ControlModifier);
    window->action("Action_ShowKursplan")->trigger();
    EXPECT_EQ(window->CurrentFrameManager()->FrameCount(), 0);

    // The administrator again: everything is back.
    ASSERT_TRUE(switchUserTo(*window, S("admin")));
    EXPECT_EQ(treeLines(navigation()), kAdministratorNavigation);
    EXPECT_EQ(administration()->topLevelItemCount(), 3);
    EXPECT_TRUE(enabled("Action_ShowKursplan"));
    EXPECT_TRUE(enabled("Action_ShowHideTagesListe"));
    ASSERT_TRUE(ShowActive(*window));
    QTest::keyClick(window, Qt::Key_T, Qt::ControlModifier);
    EXPECT_EQ(activeNodes(), QStringList{S("Tagesliste")});
}

TEST_F(NavigationTest, AUserSwitchClosesTheScreensTheNewUserDoesNotSee)
{
    ScopedStubClasses classes(navigationClasses());
    // The front desk plans no courses; the locations list is for administrators.
    setRights(2, S("<TFORM_HF><KUN Visible=\"False\"/></TFORM_HF>"));
    window->showMainWindow();
    const auto open = [this](const char* action) {
        window->action(action)->trigger();
        return qobject_cast<StubFrame*>(window->CurrentFrame());
    };
    const QPointer<StubFrame> overview = open("Action_Load_Kundenuebersicht");
    StubFrame* locations = open("Action_Show_FRAME_Standorteliste");
    StubFrame* plan = open("Action_ShowKursplan");
    ASSERT_NE(locations, nullptr);
    ASSERT_NE(plan, nullptr);
    EXPECT_EQ(window->CurrentFrameManager()->FrameCount(), 3);

    // One of them refuses: no switch, nothing closed.
    locations->allowClose = false;
    FrameLog().clear();
    EXPECT_FALSE(switchUserTo(*window, S("empfang")));
    EXPECT_EQ(window->currentUser().Benutzername, S("admin"));
    EXPECT_EQ(window->CurrentFrameManager()->FrameCount(), 3);
    EXPECT_TRUE(FrameLog().contains(S("ask FRAME_Standorteliste")));

    locations->allowClose = true;
    FrameLog().clear();
    ASSERT_TRUE(switchUserTo(*window, S("empfang")));
    // Every screen is asked under the user leaving and closes; the one the new user is offered
    // comes back built anew.
    EXPECT_EQ(FrameLog().filter(S("ask ")), (QStringList{S("ask FRAME_KURSUEBERSICHT"), S("ask FRAME_Standorteliste"),
                                                         S("ask FRAME_Kundenuebersicht")}));
    FreeClosedFrames();
    EXPECT_EQ(overview, nullptr);
    EXPECT_EQ(window->CurrentFrameManager()->FrameCount(), 1);
    EXPECT_EQ(window->CurrentFrame()->objectName(), S("FRAME_Kundenuebersicht"));
    EXPECT_EQ(activeNodes(), QStringList{S("Kundenübersicht")});
}

// The controlling lists every contract customer's bank data: only those who may bill contracts
// and hold the money right see it, and it closes when the next user may not.
TEST_F(NavigationTest, TheControllingGoesWithTheBillingOfContracts)
{
    ScopedStubClasses classes(navigationClasses());
    setRights(2, S("<TFORM_HF><REU Visible=\"False\"/></TFORM_HF>"));
    window->showMainWindow();
    QAction* controlling = window->action("Action_ShowFrameControlling");
    EXPECT_TRUE(controlling->isVisible() && controlling->isEnabled());
    controlling->trigger();
    ASSERT_NE(window->CurrentFrameManager()->FindFrame(S("FRAME_CONTROLLING")), nullptr);

    ASSERT_TRUE(switchUserTo(*window, S("empfang")));
    FreeClosedFrames();
    EXPECT_EQ(window->CurrentFrameManager()->FindFrame(S("FRAME_CONTROLLING")), nullptr);
    EXPECT_FALSE(controlling->isVisible() || controlling->isEnabled());
    controlling->trigger();
    EXPECT_EQ(window->CurrentFrameManager()->FrameCount(), 0);

    // The group gets the billing back: the controlling comes with it.
    setRights(2, S("<TFORM_HF/>"));
    ASSERT_TRUE(switchUserTo(*window, S("admin")));
    ASSERT_TRUE(switchUserTo(*window, S("empfang")));
    EXPECT_TRUE(controlling->isVisible() && controlling->isEnabled());

    // "Rechnungen" left open without the whole money right: one rule for both screens, neither
    // opens, and what the administrator left open closes at the switch.
    setRights(2, S("<TFORM_HF><VOA Visible=\"False\"/></TFORM_HF>"));
    ASSERT_TRUE(switchUserTo(*window, S("admin")));
    for (const char* name : {"Action_Load_Vertraege_Rechnungen", "Action_ShowFrameControlling"})
        window->action(name)->trigger();
    EXPECT_EQ(window->CurrentFrameManager()->FrameCount(), 2);
    ASSERT_TRUE(switchUserTo(*window, S("empfang")));
    FreeClosedFrames();
    EXPECT_EQ(window->CurrentFrameManager()->FrameCount(), 0);
    EXPECT_EQ(findNode(navigation(), S("Rechnungen")), nullptr);
    for (const char* name : {"Action_Load_Vertraege_Rechnungen", "Action_ShowFrameControlling"}) {
        EXPECT_FALSE(window->action(name)->isEnabled()) << name;
        window->action(name)->trigger();
    }
    EXPECT_EQ(window->CurrentFrameManager()->FrameCount(), 0);
}

// The demo's front desk (group "Empfang", user empfang) as it logs in on the demo data: its own
// work stays, the money screens are neither offered nor opened by any key or favourite.
class FrontDeskTest : public MainWindowTest {
protected:
    FrontDeskTest() : MainWindowTest(S("empfang")) {}
};

TEST_F(FrontDeskTest, TheDemosFrontDeskIsDeniedTheMoneyScreens)
{
    ScopedStubClasses classes(navigationClasses());
    window->showMainWindow();
    const struct {
        const char* action;
        const char* node; // nullptr: none in the tree
    } money[] = {
        {"Action_Load_Vertraege_Rechnungen", "Rechnungen"},
        {"Action_ShowFrameControlling", nullptr},
        {"Action_LoadFrame_AutoBreitstellungAR", "Automatische Bereitstellung von Verordnungen"},
        {"Action_Load_Frame_AbrechnungVerordnungen", "Abrechnung von Verordnungen"},
        {"Action_Load_Frame_VerordnungenRechnungsnummern", "Bisherige Abrechnungen"},
    };
    for (const auto& screen : money) {
        SCOPED_TRACE(screen.action);
        QAction* action = window->action(screen.action);
        EXPECT_FALSE(action->isEnabled());
        if (screen.node)
            EXPECT_EQ(findNode(window->TreeView_Navigation(), S(screen.node)), nullptr);
        else
            EXPECT_FALSE(action->isVisible()) << "not in the main menu";
        const int frames = window->CurrentFrameManager()->FrameCount();
        action->trigger();
        EXPECT_EQ(window->CurrentFrameManager()->FrameCount(), frames);
    }
    // The front desk's own work.
    for (const char* own : {"Action_Load_Kundenuebersicht", "Action_New_Kunde", "Action_Show_FRAME_VERORDNUNGEN",
                            "Action_Show_FRAME_Vertraege", "Action_ShowHideTagesListe"})
        EXPECT_TRUE(window->action(own)->isEnabled()) << own;
}

TEST_F(NavigationTest, AnUnreadableDefinitionOffersNothing)
{
    ScopedStubClasses classes(navigationClasses());
    setRights(2, S("<TFORM_HF><KUN Visible="));
    window->showMainWindow();
    PresetDialogs dialogs;
    ASSERT_TRUE(switchUserTo(*window, S("empfang")));
    EXPECT_TRUE(dialogs.wasShown(S("Fehlerhafte Sicherheitsdefinition!")));
    EXPECT_EQ(navigation()->topLevelItemCount(), 0);
    for (const char* name : {"Action_Load_Kundenuebersicht", "Action_ShowHideTagesListe", "Action_Orteverwaltung"})
        EXPECT_FALSE(enabled(name)) << name;
}

TEST_F(NavigationTest, OpenersOpenTheirFramesAndPrepareThem)
{
    ScopedStubClasses classes(navigationClasses());
    FrameRegistry::instance().remove(BillingListStub::StaticClassName());
    classes.add<BillingListStub>();
    window->showMainWindow();
    ASSERT_TRUE(ShowActive(*window));

    window->action("Action_ShowInsuranceOverview")->trigger();
    auto* insurers = qobject_cast<NamedStubFrame*>(window->CurrentFrame());
    ASSERT_NE(insurers, nullptr);
    EXPECT_EQ(insurers->objectName(), S("FRAME_KKListe_Neu"));
    EXPECT_TRUE(insurers->query->active()) << "its list query is opened";
    EXPECT_EQ(window->GlobalFrameReference(S("FRAME_KKListe_Neu")), insurers);

    window->action("Action_Show_FRAME_VERORDNUNGEN")->trigger();
    auto* prescriptions = qobject_cast<NamedStubFrame*>(window->CurrentFrame());
    EXPECT_EQ(prescriptions->inits, 1);
    EXPECT_TRUE(prescriptions->search->hasFocus());

    // The billing list loads itself once, while its query is closed.
    window->action("Action_Load_Frame_AbrechnungVerordnungen")->trigger();
    window->action("Action_Load_Frame_AbrechnungVerordnungen")->trigger();
    auto* billing = qobject_cast<BillingListStub*>(window->CurrentFrame());
    ASSERT_NE(billing, nullptr);
    EXPECT_EQ(billing->kinds, QList<int>{0});

    // Without a node: the insurers' services of the remedies catalogue.
    window->action("Action_Show_Frame_HMK_KKLeistungen_Uebersicht")->trigger();
    EXPECT_EQ(window->CurrentFrame()->objectName(), S("FRAME_Heilmittelkatalog_KKListe"));

    // The day list takes the first place with its own pictures, and the signature refreshes it.
    QTest::keyClick(window, Qt::Key_T, Qt::ControlModifier);
    QTreeWidgetItem* first = window->ActiveFramesRoot()->child(0);
    EXPECT_EQ(first->text(0), S("Tagesliste"));
    EXPECT_EQ(TreeNodeImageIndex(first), 5);
    EXPECT_EQ(TreeNodeSelectedIndex(first), 4);
    auto* dayList = qobject_cast<StubFrame*>(window->GlobalFrameReference(S("FRAME_TAGESLISTE")));
    ASSERT_NE(dayList, nullptr);
    window->RefreshTagesliste();
    EXPECT_EQ(dayList->refreshes, 1);
    EXPECT_EQ(activeNodes(), (QStringList{S("Tagesliste"), S("Liste der Krankenkassen"),
                                          S("Übersicht der Verordnungen"), S("Abrechnung von Verordnungen")}));

    // F3: the customer overview with the focus in its search edit.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F3);
    auto* overview = qobject_cast<NamedStubFrame*>(window->CurrentFrame());
    EXPECT_EQ(overview->objectName(), S("FRAME_Kundenuebersicht"));
    EXPECT_TRUE(overview->search->hasFocus());
}

TEST_F(NavigationTest, CourseAttendanceOpensFurtherWindowsWithCtrl)
{
    ScopedStubClasses classes(navigationClasses());
    window->showMainWindow();
    TNavigation* navigation = window->Navigation();
    navigation->ShowKursAnwesenheit(false);
    QStringList opened;
    for (int i = 0; i < 3; ++i) {
        navigation->ShowKursAnwesenheit(true);
        opened << window->CurrentFrame()->objectName();
    }
    EXPECT_EQ(opened,
              (QStringList{S("FRAME_Kursanwesenheit_2"), S("FRAME_Kursanwesenheit_3"), S("FRAME_Kursanwesenheit_4")}));
    navigation->ShowKursAnwesenheit(false);
    EXPECT_EQ(window->CurrentFrame()->objectName(), S("FRAME_Kursanwesenheit_1"));
    EXPECT_EQ(window->CurrentFrameManager()->FrameCount(), 4);
    EXPECT_EQ(activeNodes(), QStringList(4, S("Kursanwesenheit")));
}

TEST_F(NavigationTest, TheCheckInMessageListOnlyAtTheLoginLocation)
{
    AttendanceServicesStub attendance;
    ScopedStubClasses classes({S("TFRAME_AuswahlCheckIN")});
    window->showMainWindow();
    QAction* messages = window->action("Action_ShowHideMeldungsliste");
    ASSERT_TRUE(messages->isEnabled());
    {
        PresetDialogs dialogs;
        messages->trigger();
        EXPECT_EQ(dialogs.texts(),
                  std::vector<QString>{S("Es sind keine Daten in der \"Checkin Meldungsliste\" vorhanden!")});
    }
    // The engine made its list in the background; the command brings it to the front, without a node.
    TFRAME_DEFAULT* list = nullptr;
    ASSERT_TRUE(window->CurrentFrameManager()->OpenFrame(list, S("FRAME_AuswahlCheckIN"), S("TFRAME_AuswahlCheckIN"),
                                                         nullptr, false));
    show(S("FRAME_A"));
    messages->trigger();
    EXPECT_EQ(window->CurrentFrame(), list);
    EXPECT_EQ(activeNodes(), QStringList{S("Knoten FRAME_A")});

    openNord();
    PresetDialogs dialogs;
    messages->trigger();
    EXPECT_EQ(dialogs.texts(),
              std::vector<QString>{S("Anzeige der CheckIn-Meldungsliste nur am Anmeldestandort möglich!")});
    EXPECT_EQ(dialogs.shown().front().type, DlgType::Hint) << "guidance, not a fault";
}

} // namespace

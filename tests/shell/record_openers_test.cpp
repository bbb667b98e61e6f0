/*
 * Opens customer, doctor, category, employee and user frames through the main window and checks
 * which frame comes to the front, what it loads and which navigation node it gets. Stub frames
 * registered in SetUp() record the calls they receive, and current<T>() fetches the one in front.
 * Further tests cover refused ids and locations, administrator rights, and dialogs reached through
 * replaceable hooks. These hooks are filled by stub objects that live for the length of a test, so
 * a command can be checked before and after its library is present.
 */
#include <QAction>
#include <QDropEvent>
#include <QMenu>
#include <QMimeData>
#include <QTemporaryDir>
#include <QUrl>

#include <vector>

#include "business_stubs.h"
#include "main_window_test_support.h"
#include "shell/admin/admin_library.h"
#include "shell/navigation/navigation.h"
#include "shell/navigation/rights_menu.h"
#include "support/preset_dialogs.h"

namespace {

class RecordOpenersTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        // The stubs have to be registered before a test calls an opener, which then creates them
        // in place of the real frames.
        classes.add<CustomerCardStub>();
        classes.add<DoctorStub>();
        classes.add<CategoryStub>();
        classes.add<EmployeeStub>();
        window->showMainWindow();
    }
    // Gives null when the frame in front is of another type, so a non-null result also proves
    // which kind of frame was opened.
    template <class T> T* current() const { return qobject_cast<T*>(window->CurrentFrame()); }

    ScopedStubClasses classes;
};

TEST_F(RecordOpenersTest, TheSameCustomerTwiceIsOneCardLoadedAgain)
{
    window->ShowKunde(S("KN00000001"));
    auto* card = current<CustomerCardStub>();
    ASSERT_NE(card, nullptr);
    // Puts a second card in front; without it the next call could not show that the first card is
    // brought back.
    window->ShowKunde(S("KN00000002"));
    window->ShowKunde(S("KN00000001"));
    EXPECT_EQ(current<CustomerCardStub>(), card) << "brought to front";
    EXPECT_EQ(card->objectName(), S("FRAME_KundenstammdatenEx_KN00000001"));
    // One card with two loads: the existing frame is used again, yet its record is read anew.
    EXPECT_EQ(card->loads, (QStringList{S("KN00000001"), S("KN00000001")}));
    EXPECT_EQ(activeNodes(), (QStringList{S("Kunde -"), S("Kunde -")}));

    // Nothing for an empty id; an id that can't name a frame is refused with a message.
    window->ShowKunde(QString());
    PresetDialogs dialogs;
    // The id becomes part of the frame's object name, and a semicolon isn't allowed in a component
    // name.
    window->ShowKunde(S("KN1;DROP"));
    EXPECT_EQ(dialogs.texts(), std::vector<QString>{S("\"FRAME_KundenstammdatenEx_KN1;DROP\" ist kein gültiger "
                                                      "Komponentenname.")});
    // Two customers, two frames: neither the repeated, the empty nor the refused id added one.
    EXPECT_EQ(window->CurrentFrameManager()->FrameCount(), 2);

    // The card takes files dropped from the desktop, nothing else.
    QTemporaryDir folder;
    // The file is never created, so the card has to accept it by its local path alone.
    const QString file = folder.filePath(S("Befund.pdf"));
    // Qt delivers a drop to the widget that accepted the preceding drag enter, so both events are
    // sent in that order. The result tells whether the enter event was accepted.
    const auto dropOnCard = [card](const QUrl& url) {
        QMimeData data;
        data.setUrls({url});
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(card, &enter);
        QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(card, &drop);
        return enter.isAccepted();
    };
    EXPECT_TRUE(dropOnCard(QUrl::fromLocalFile(file)));
    EXPECT_FALSE(dropOnCard(QUrl(S("https://example.org/x.pdf"))));
    EXPECT_TRUE(card->acceptDrops());
    // Only the local file arrived; the web address left no trace in the list.
    EXPECT_EQ(card->dropped, QStringList{file});
}

TEST_F(RecordOpenersTest, ACustomerWithAPrescriptionOnlyAtTheCurrentLocation)
{
    // A well-formed id with location 2 or 0 is refused with the message. An id that is one digit
    // short or has the wrong prefix is refused silently, even at location 1, the one that is
    // accepted further down.
    const struct {
        const char* kunde;
        int standort;
        bool message;
    } refused[] = {{"KN00000001", 2, true}, {"KN00000001", 0, true}, {"KN0000001", 1, false}, {"XN00000001", 1, false}};
    for (const auto& r : refused) {
        // Belongs to one row only, so a message from an earlier row can't be mistaken for this
        // one.
        PresetDialogs dialogs;
        EXPECT_FALSE(window->ShowKundeWithVerordnung(S(r.kunde), r.standort, S("RR00000001"))) << r.kunde;
        EXPECT_EQ(dialogs.wasShown(S("Die Kundendaten können jetzt nicht angezeigt werden.")), r.message) << r.kunde;
    }
    // A refusal must come before a frame is created, or empty cards would be left behind.
    EXPECT_EQ(window->CurrentFrameManager()->FrameCount(), 0);

    EXPECT_TRUE(window->ShowKundeWithVerordnung(S("KN00000001"), 1, S("RR00000001")));
    auto* card = current<CustomerCardStub>();
    ASSERT_NE(card, nullptr);
    // The stub notes customer and prescription joined by a slash, which shows that both ids
    // reached the same load.
    EXPECT_EQ(card->loads, QStringList{S("KN00000001/RR00000001")});
    EXPECT_TRUE(card->acceptDrops());
    // A card that can't load its customer is no success.
    card->loadResult = false;
    // The customer's card is already open, so this call loads it again and has to pass its failure
    // on to the caller.
    EXPECT_FALSE(window->ShowKundeWithVerordnung(S("KN00000001"), 1, S("VG00000001")));
}

TEST_F(RecordOpenersTest, RecordFramesGetTheirNodesAndRecords)
{
    window->ShowArzt(S("MD00000001"));
    EXPECT_EQ(current<DoctorStub>()->loads, QStringList{S("MD00000001")});
    // The second argument is the title: it is handed to the frame and also forms the node text
    // "HMK - Physiotherapie".
    window->ShowHMKKategorie(S("AK00000003"), S("Physiotherapie"));
    EXPECT_EQ(current<CategoryStub>()->loads, QStringList{S("AK00000003/Physiotherapie")});

    // The employee comes from the table; a new one is an empty record.
    window->ShowMitarbeiter(S("MA00000001"));
    auto* employee = current<EmployeeStub>();
    ASSERT_NE(employee, nullptr);
    EXPECT_EQ(employee->inits, 1);
    EXPECT_EQ(employee->query->fieldByName(S("Position")).asString(), S("Übungsleiterin"));
    // The id "0" stands for a new employee. The query is then in insert state and the frame's
    // init, which ran once for the stored employee, isn't called.
    window->ShowMitarbeiter(S("0"));
    auto* fresh = current<EmployeeStub>();
    EXPECT_EQ(fresh->objectName(), S("Frame_Mitarbeiter_0"));
    EXPECT_EQ(fresh->query->state(), DatasetState::Insert);
    EXPECT_EQ(fresh->inits, 0);
    EXPECT_EQ(activeNodes(), (QStringList{S("Arzt - MD00000001"), S("HMK - Physiotherapie"), S("MA - Hoffmann,Julia"),
                                          S("Neuen Mitarbeiter erfassen")}));

    // The user card of the administration.
    RegisterAdministrationFrames();
    window->ShowUser(S("3"));
    ASSERT_NE(window->CurrentFrameManager()->FindFrame(S("FRAME_User_3")), nullptr);
    // Doctor, category, two employee frames and the user card make five; each id has its own
    // frame.
    EXPECT_EQ(window->CurrentFrameManager()->FrameCount(), 5);
}

TEST_F(RecordOpenersTest, CustomerNamesOfTheLocation)
{
    // The same id names different people at locations 0 and 2, so a lookup needs both values. An
    // unknown id gives an empty name, while one that is a character short gives the error text.
    // The id with the quote has the full ten characters and gives an empty name like an unknown
    // one.
    const struct {
        const char* kunde;
        int standort;
        const char* name;
    } cases[] = {
        {"KN00000001", 0, "Müller, Anna"},
        {"KN00000001", 2, "Weber, Maria"},
        {"KN99999999", 1, ""},
        {"KN0000001", 1, "!Interner Fehler!"},
        {"KN\"0000001", 1, ""},
    };
    // Limited to location 1 because customer ids repeat between locations. The addition is
    // expected after the first name, set off by another comma.
    db().execute(S("UPDATE tab_kunden SET Namenszusatz = 'von' WHERE Kunden_ID = 'KN00000002' AND StandortID = 1"));
    for (const auto& c : cases)
        EXPECT_EQ(window->GetKundename(S(c.kunde), c.standort), S(c.name)) << c.kunde;
    EXPECT_EQ(window->GetKundename(S("KN00000002"), 1), S("Schmidt, Peter, von"));
}

TEST_F(RecordOpenersTest, DeletingACustomerIsForAdministrators)
{
    CustomerDialogsStub dialogs;
    window->ShowKunde(S("KN00000001"));
    window->ShowKunde(S("KN00000002"));
    window->ShowKundeLoeschen(S("KN00000001"));
    // The caller passes only the customer; the location, here 1, is added on the way to the
    // dialog.
    EXPECT_EQ(dialogs.calls, QStringList{S("Löschen KN00000001 1")});
    // Has to run before the nodes are counted, so that the card closed by the deletion is really
    // gone.
    FreeClosedFrames();
    EXPECT_EQ(activeNodes(), QStringList{S("Kunde -")});
    EXPECT_EQ(window->CurrentFrame()->objectName(), S("FRAME_KundenstammdatenEx_KN00000002"));

    // Changed while the window is open: the right is checked at the moment of the call, not when
    // the card was opened.
    window->currentUser().IstAdmin = false;
    PresetDialogs shown;
    window->ShowKundeLoeschen(S("KN00000002"));
    EXPECT_EQ(shown.texts(), std::vector<QString>{S("Zum Löschen eines Kunden benötigen Sie Adminrechte!")});
    // Still the one call from before, so the refusal happened ahead of the deletion dialog.
    EXPECT_EQ(dialogs.calls.size(), 1);
}

TEST_F(RecordOpenersTest, DialogsOfTheCustomersLibrary)
{
    // Without the library the commands are not offered.
    EXPECT_FALSE(window->action("Action_Orteverwaltung")->isEnabled());
    // Has no result to check: the call just has to return without a library behind it.
    window->ShowHMKLeistung(S("0"));

    CustomerDialogsStub dialogs;
    // Rebuilding the tree after the stub exists is what makes the action available; it was
    // disabled at the start of the test.
    window->Navigation()->BuildNavigationTree();
    ASSERT_TRUE(window->action("Action_Orteverwaltung")->isEnabled());
    window->action("Action_Orteverwaltung")->trigger();
    // The command for a new entry passes the id "0", hence "HMK 0" in the recorded calls.
    window->action("Action_Show_Form_HMK_New")->trigger();
    window->ShowDokumentAdd({S("KN00000001"), 1, S("Müller, Anna"), S("DM00000004")});
    EXPECT_EQ(dialogs.calls, (QStringList{S("Orte"), S("HMK 0"), S("Dokument KN00000001 DM00000004")}));

    // Ctrl+Alt+D adds a document to the customer card in front, and only there.
    window->ShowKunde(S("KN00000001"));
    window->action("Action_NewDokumentKunde")->trigger();
    EXPECT_EQ(current<CustomerCardStub>()->documentsAdded, 1);
}

// The editor of the administration, as far as the hook sees it.
class RightsEditorStub : public ObjectRightsEditor {
public:
    // Registers itself as the editor and unregisters in the destructor, so the global hook can't
    // keep a pointer to a stub that has gone out of scope.
    RightsEditorStub() { SetObjectRightsEditor(this); }
    ~RightsEditorStub() override { SetObjectRightsEditor(nullptr); }
    // Notes whose menu was used. The returned value stands for "rights were saved" and decides
    // whether the frame is refreshed afterwards.
    bool EditObjectRights(QWidget* owner) override
    {
        owners << owner;
        return saved;
    }
    QList<QWidget*> owners;
    bool saved = true;
};

TEST_F(RecordOpenersTest, AdministratorsOpenTheRightsEditorFromEveryPopupMenu)
{
    RightsEditorStub editor;
    // Repeated now that an editor is registered, so that the rights action takes it into account.
    window->Navigation()->UpdateRightsActions();
    window->ShowKunde(S("KN00000001"));
    auto* card = current<CustomerCardStub>();
    // The action is found by its object name among the card's children and triggered after a save,
    // so the name must stay exactly as it is.
    auto* refresh = new QAction(card);
    refresh->setObjectName(S("Action_RefreshAfterRights"));
    int refreshed = 0;
    QObject::connect(refresh, &QAction::triggered, [&] { ++refreshed; });

    // The card had no menu: it got one; the main window's menus have the entry first.
    auto* cardMenu = card->findChild<QMenu*>(S("PopupMenu_Rechte"));
    ASSERT_NE(cardMenu, nullptr);
    QAction* entry = cardMenu->actions().value(0);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->text(), S("Dialog Rechteverwaltung laden"));
    for (const char* name : {"MVMenu", "PopupMenu_TrayIcon", "PopupMenu_TreeView_NavUserAdmin"}) {
        auto* menu = window->findChild<QMenu*>(S(name));
        ASSERT_NE(menu, nullptr) << name;
        EXPECT_EQ(menu->actions().value(0)->text(), S("Dialog Rechteverwaltung laden")) << name;
    }

    // Visible once the administrator ticked "Menüpunkt Rechteverwaltung".
    EXPECT_FALSE(entry->isVisible());
    window->action("Action_ShowItem_Rechte")->setChecked(true);
    EXPECT_TRUE(entry->isVisible());
    entry->trigger();
    // The owner is the card, the frame whose popup menu was used, and not the main window.
    EXPECT_EQ(editor.owners, QList<QWidget*>{card});
    EXPECT_EQ(refreshed, 1);
    editor.saved = false;
    entry->trigger();
    EXPECT_EQ(refreshed, 1) << "not saved: nothing to refresh";

    // A second call leaves one entry per menu.
    AddRightsMenuItems(card, window->action("Action_Load_DLG_Rechte"));
    EXPECT_EQ(cardMenu->actions().size(), 1);

    // Another user: the entry is gone.
    window->currentUser().IstAdmin = false;
    // Action_ShowItem_Rechte is still ticked here, so the entry vanishes because of the missing
    // right alone.
    window->Navigation()->UpdateRightsActions();
    EXPECT_FALSE(entry->isVisible());
    EXPECT_FALSE(entry->isEnabled());
}

} // namespace

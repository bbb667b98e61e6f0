/*
 * Runs the object-rights editor and the location chooser against the suite's database, with no
 * dialog left to a person. A small screen registers three objects with its rights list, and the
 * editor builds its object tree and a working document per group from them. Saving writes a
 * group's differences to systab_benutzergruppe_rechte and triggers the screen's refresh action,
 * which applies the stored rights to the same objects, so a test can follow a tick from the list
 * to the table and back to the widget. The later tests create users with differing roles and
 * location rows, then check which locations the chooser lists and which one becomes current.
 */
#include <QAction>
#include <QCheckBox>
#include <QDomDocument>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTreeWidget>

#include <gtest/gtest.h>
#include <memory>

#include "data/dataset/ado_components.h"
#include "data/session/secure_objects.h"
#include "data/session/standorte.h"
#include "main_window_test_support.h"
#include "shell/admin/load_standort_dialog.h"
#include "shell/admin/object_rights_dialog.h"
#include "shell/record/object_rights.h"
#include "shell/record/object_rights_record.h"
#include "support/preset_dialogs.h"
#include "support/rows.h"

// A screen with objects under rights control: an action, a button and an edit. Its refresh after
// saving rights applies the rights of the group under test, as the navigation does for the user.
// Its C++ name differs from its class name, which alone names its rights.
class RightsTestFrame : public TFRAME_DEFAULT {
    Q_OBJECT
public:
    // The object names set here become the element names in a stored definition, as in <Button_Neu
    // Enabled="False"/>, so renaming one means changing the expected texts below.
    explicit RightsTestFrame(QObject* owner) : TFRAME_DEFAULT(owner)
    {
        show = new QAction(QStringLiteral("Kunden anzeigen"), this);
        show->setObjectName(QStringLiteral("Action_Show_Kunden"));
        button = new QPushButton(QStringLiteral("Neu"), ClientArea());
        button->setObjectName(QStringLiteral("Button_Neu"));
        edit = new QLineEdit(ClientArea());
        edit->setObjectName(QStringLiteral("Edit_Name"));
        auto* refresh = new QAction(QStringLiteral("Aktualisierung Objektrechte"), this);
        // No test triggers this action itself. A rise in refreshes therefore shows that the
        // editor's save reached the screen.
        refresh->setObjectName(QStringLiteral("Action_RefreshAfterRights"));
        connect(refresh, &QAction::triggered, this, [this] {
            ++refreshes;
            SecObjList()->Apply(DbConnection::mainOrThrow(), group, false);
        });
    }
    static QString StaticClassName() { return QStringLiteral("TFRAME_RechteTest"); }
    QString ClassName() const override { return StaticClassName(); }
    void AfterConstruction() override
    {
        TFRAME_DEFAULT::AfterConstruction();
        // The way an object is registered decides which rights the editor offers for it: the
        // action gets Visible and Enabled, the edit added with AddDBEdit also gets ReadOnly.
        SecObjList()->AddAction(show);
        SecObjList()->AddComponent(button);
        SecObjList()->AddDBEdit(edit);
    }

    QAction* show;
    QPushButton* button;
    QLineEdit* edit;
    // Empfang in the test data. Rights saved for Verwaltung, group 1, trigger the refresh too but
    // do not change these widgets.
    int group = 2;
    int refreshes = 0;
};

namespace {

class AdminRightsTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        // stored() reads the whole table, so each test has to begin without rows.
        db().execute(QStringLiteral("DELETE FROM systab_benutzergruppe_rechte"));
        owner = std::make_unique<RightsTestFrame>(nullptr);
        // The constructor only creates the objects; they enter the rights list here. Without this
        // call the editor would have none of the three to show.
        owner->AfterConstruction();
    }
    void TearDown() override
    {
        // The screen goes before the main window's fixture is taken down, the reverse of the order
        // in SetUp().
        owner.reset();
        MainWindowTest::TearDown();
    }

    static void select(QTreeWidget* tree, const char* caption)
    {
        // The search is recursive because the screen's objects hang below the root item. A failed
        // ASSERT leaves only this helper, so the test goes on with the earlier selection.
        const QList<QTreeWidgetItem*> found = tree->findItems(S(caption), Qt::MatchExactly | Qt::MatchRecursive);
        ASSERT_EQ(found.size(), 1) << caption;
        tree->setCurrentItem(found.first());
    }
    // Gives the right list of the currently selected object and group in list order, with + for
    // ticked and - for unticked: "Visible+", "ReadOnly-".
    static QStringList rights(const TFORM_DLG_OBJEKTRECHTE& dialog)
    {
        QStringList items;
        QListWidget* list = dialog.CheckListBox_Rights();
        for (int i = 0; i < list->count(); ++i)
            items << list->item(i)->text() + (list->item(i)->checkState() == Qt::Checked ? S("+") : S("-"));
        return items;
    }
    // Changes the tick for whatever object and group are selected at that moment, so the calls to
    // select() have to come first.
    static void setRight(TFORM_DLG_OBJEKTRECHTE& dialog, const char* attribute, bool on)
    {
        const QList<QListWidgetItem*> found = dialog.CheckListBox_Rights()->findItems(S(attribute), Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << attribute;
        found.first()->setCheckState(on ? Qt::Checked : Qt::Unchecked);
    }
    // The stored definitions by group.
    static QStringList stored()
    {
        // Ordered by group so that the comparison does not depend on the order of saving. A row
        // reads as "2 TFRAME_RechteTest <?xml ...", with the definition's exact text.
        const SqlRows rows = db().select(S("SELECT Benutzergruppe_ID, Rootobject, Definition FROM "
                                           "systab_benutzergruppe_rechte ORDER BY Benutzergruppe_ID"));
        QStringList result;
        for (size_t i = 0; i < rows.rows.size(); ++i)
            result << rows.rows[i].value(0).toString() + u' ' + rows.rows[i].value(1).toString() + u' ' +
                          rows.rows[i].value(2).toString();
        return result;
    }
    // Builds the exact text expected in the table. An empty inner part gives the self-closed root
    // <TFRAME_RechteTest/>, anything else is put between an opening and a closing root tag.
    static QString definition(const char* inner)
    {
        return S("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<TFRAME_RechteTest") +
               (*inner ? S(">") + S(inner) + S("</TFRAME_RechteTest>") : S("/>"));
    }

    // Records the messages shown while a test runs, for wasShown() to look up.
    PresetDialogs dialogs;
    std::unique_ptr<RightsTestFrame> owner;
};

TEST_F(AdminRightsTest, TheEditorListsTheOwnersObjectsAndTheGroups)
{
    TFORM_DLG_OBJEKTRECHTE dialog;
    dialog.LoadObjects(owner.get());
    EXPECT_EQ(dialog.windowTitle(), S("Objektrechte verwalten"));
    QTreeWidget* tree = dialog.TreeView_ObjectList();
    ASSERT_EQ(tree->topLevelItemCount(), 1);
    QTreeWidgetItem* root = tree->topLevelItem(0);
    // The tree shows the class name without its leading T, while the label below and the stored
    // Rootobject keep it.
    EXPECT_EQ(root->text(0), S("FRAME_RechteTest"));
    EXPECT_TRUE(root->isExpanded());
    QStringList children;
    for (int i = 0; i < root->childCount(); ++i)
        children << root->child(i)->text(0);
    // The order is by caption and not by registration, which began with the action. The action is
    // listed by its text, the button and the edit by their object names.
    EXPECT_EQ(children, (QStringList{S("Button_Neu"), S("Edit_Name"), S("Kunden anzeigen")}));
    EXPECT_EQ(tree->currentItem(), root);
    EXPECT_EQ(dialog.Label_ObjectClass()->text(), S("Class: TFRAME_RechteTest"));

    QStringList groups;
    for (int i = 0; i < dialog.ListView_Groups()->topLevelItemCount(); ++i)
        groups << dialog.ListView_Groups()->topLevelItem(i)->text(0);
    EXPECT_EQ(groups, (QStringList{S("Verwaltung"), S("Empfang")}));
    // The first group is selected from the start, so tests that tick a right without choosing a
    // group change Verwaltung.
    EXPECT_EQ(dialog.SelectedGroupDoc()->objectName(), S("GroupXMLData_1"));
    EXPECT_EQ(dialog.SelectedGroupDoc()->GroupID(), 1);

    select(tree, "Kunden anzeigen");
    // With nothing stored, the ticks show the state the objects were created with.
    EXPECT_EQ(rights(dialog), (QStringList{S("Visible+"), S("Enabled+")}));
    EXPECT_EQ(dialog.Label_Objectname()->text(), S("Name: Action_Show_Kunden"));
    EXPECT_EQ(dialog.Label_ObjectClass()->text(), S("Class: QAction"));
    select(tree, "Edit_Name");
    EXPECT_EQ(rights(dialog), (QStringList{S("Visible+"), S("Enabled+"), S("ReadOnly-")}));

    // Global groups (location 255) only when asked for.
    Rows(db()).userGroup(9, "Alle Standorte").at(255).insert();
    // Each toggle reloads the list: the two groups of the location and the global one make three,
    // then two again.
    dialog.CheckBox_GlobalUserGroups()->setChecked(true);
    EXPECT_EQ(dialog.ListView_Groups()->topLevelItemCount(), 3);
    dialog.CheckBox_GlobalUserGroups()->setChecked(false);
    EXPECT_EQ(dialog.ListView_Groups()->topLevelItemCount(), 2);
    db().execute(S("DELETE FROM systab_benutzergruppen WHERE Standort_ID=255"));
}

TEST_F(AdminRightsTest, OnlyTheDifferencesAreStoredAndTheScreenFollows)
{
    TFORM_DLG_OBJEKTRECHTE dialog;
    dialog.LoadObjects(owner.get());
    select(dialog.ListView_Groups(), "Empfang");
    select(dialog.TreeView_ObjectList(), "Kunden anzeigen");
    setRight(dialog, "Visible", false);
    ASSERT_TRUE(dialog.SaveRightsOfUsergroup());
    // Enabled still has its design-time value and so is missing from the element; only Visible
    // differs.
    EXPECT_EQ(stored(), QStringList{S("2 TFRAME_RechteTest ") + definition("<Action_Show_Kunden Visible=\"False\"/>")});
    // The screen applies the group's rights again and hides the entry.
    EXPECT_EQ(owner->refreshes, 1);
    EXPECT_FALSE(owner->show->isVisible());

    // Back to the design-time value: nothing is left to store.
    setRight(dialog, "Visible", true);
    dialog.Button_Uebernehmen()->click();
    // Empfang had a row from the first save, and saving without differences removes it. Verwaltung
    // below has no row yet, and the same kind of save inserts one.
    EXPECT_TRUE(stored().isEmpty());
    EXPECT_TRUE(owner->show->isVisible());

    // A group whose values are the design-time ones gets a definition of the root alone.
    select(dialog.ListView_Groups(), "Verwaltung");
    ASSERT_TRUE(dialog.SaveRightsOfUsergroup());
    EXPECT_EQ(stored(), QStringList{S("1 TFRAME_RechteTest ") + definition("")});
}

TEST_F(AdminRightsTest, OkStoresEveryChangedGroupAndCancelNone)
{
    // Cancel runs first on purpose: the table must still be empty after it, so the rows checked
    // behind the loop can only come from the OK pass.
    for (const bool ok : {false, true}) {
        SCOPED_TRACE(ok ? "OK" : "Abbrechen");
        TFORM_DLG_OBJEKTRECHTE dialog;
        dialog.LoadObjects(owner.get());
        select(dialog.TreeView_ObjectList(), "Button_Neu");
        // No group was chosen yet, so this changes Verwaltung; the ReadOnly tick below goes to
        // Empfang.
        setRight(dialog, "Enabled", false);
        select(dialog.ListView_Groups(), "Empfang");
        select(dialog.TreeView_ObjectList(), "Edit_Name");
        setRight(dialog, "ReadOnly", true);
        // Each group keeps its own ticks while the dialog is open.
        select(dialog.ListView_Groups(), "Verwaltung");
        select(dialog.TreeView_ObjectList(), "Button_Neu");
        EXPECT_EQ(rights(dialog), (QStringList{S("Visible+"), S("Enabled-")}));
        (ok ? dialog.Button_OK() : dialog.Button_Abbrechen())->click();
        EXPECT_EQ(dialog.result(), ok ? QDialog::Accepted : QDialog::Rejected);
        if (!ok) {
            EXPECT_TRUE(stored().isEmpty());
        }
    }
    EXPECT_EQ(stored(), (QStringList{S("1 TFRAME_RechteTest ") + definition("<Button_Neu Enabled=\"False\"/>"),
                                     S("2 TFRAME_RechteTest ") + definition("<Edit_Name ReadOnly=\"True\"/>")}));
    // Cancel triggers no refresh, and OK triggers a single one although it stores two groups.
    EXPECT_EQ(owner->refreshes, 1);
    EXPECT_TRUE(owner->edit->isReadOnly());
}

TEST_F(AdminRightsTest, StoredDefinitionsAreReadOverTheDesignTimeValues)
{
    // Farbe is no right of the action and Weg is no object of the screen. Both are in the stored
    // text to show that reading tolerates them.
    Rows(db())
        .row("systab_benutzergruppe_rechte")
        .set("Benutzergruppe_ID", 2)
        .set("Rootobject", "TFRAME_RechteTest")
        .set("Definition", definition("<Action_Show_Kunden Visible=\"False\" Farbe=\"rot\"/><Weg Visible=\"False\"/>"))
        .insert();
    TFORM_DLG_OBJEKTRECHTE dialog;
    dialog.LoadObjects(owner.get());
    select(dialog.ListView_Groups(), "Empfang");
    select(dialog.TreeView_ObjectList(), "Kunden anzeigen");
    EXPECT_EQ(rights(dialog), (QStringList{S("Visible-"), S("Enabled+")}));

    // Ticks given up again come back from what is stored.
    setRight(dialog, "Enabled", false);
    // Discarding returns to the stored state and not to the design-time one: Enabled is ticked
    // again, while Visible stays off.
    dialog.Button_Verwerfen()->click();
    EXPECT_EQ(rights(dialog), (QStringList{S("Visible-"), S("Enabled+")}));

    // What has no design-time counterpart is not stored again.
    ASSERT_TRUE(dialog.SaveRightsOfUsergroup());
    EXPECT_EQ(stored(), QStringList{S("2 TFRAME_RechteTest ") + definition("<Action_Show_Kunden Visible=\"False\"/>")});

    // Two rows for one group and screen: nothing is written.
    db().execute(S("ALTER TABLE systab_benutzergruppe_rechte DROP INDEX Gruppe_Objekt"));
    db().execute(S("INSERT INTO systab_benutzergruppe_rechte (Benutzergruppe_ID, Rootobject, Definition) "
                   "SELECT Benutzergruppe_ID, Rootobject, Definition FROM systab_benutzergruppe_rechte"));
    setRight(dialog, "Visible", true);
    dialog.Button_Uebernehmen()->click();
    EXPECT_TRUE(dialogs.wasShown(S("konnten nicht gespeichert werden")));
    EXPECT_EQ(stored().size(), 2);
    // The rows have to go first, as the unique key cannot be added while two of them share group
    // and screen.
    db().execute(S("DELETE FROM systab_benutzergruppe_rechte"));
    db().execute(S("ALTER TABLE systab_benutzergruppe_rechte ADD UNIQUE KEY Gruppe_Objekt "
                   "(Benutzergruppe_ID, Rootobject)"));
}

// Values are compared by meaning and not by spelling: Enabled "1" equals "True" and B's "0" equals
// "False", so neither counts. Only A's Visible differs, and it keeps its own spelling "false" in
// the result. Extra and C are missing from the defaults and are dropped, which leaves a count of
// 1.
TEST(ObjectRightsDocuments, ValuesMustBeBooleanTexts)
{
    QDomDocument defaults;
    ASSERT_TRUE(defaults.setContent(S("<R><A Visible=\"True\" Enabled=\"True\"/><B Visible=\"False\"/></R>")));
    const QDomDocument working = ObjectRights::Overlay(
        defaults, S("<R><A Visible=\"false\" Enabled=\"1\" Extra=\"x\"/><B Visible=\"0\"/><C Visible=\"True\"/></R>"));
    // Starts at a value no count can have, so the check below also proves that Difference() sets
    // it.
    int count = -1;
    EXPECT_EQ(ObjectRights::Difference(defaults, working, S("R"), &count).toString(-1),
              S("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<R><A Visible=\"false\"/></R>"));
    EXPECT_EQ(count, 1);
    // Overlay() takes over the unreadable value without complaint; the error comes only when
    // Difference() has to compare it.
    const QDomDocument broken = ObjectRights::Overlay(defaults, S("<R><B Visible=\"vielleicht\"/></R>"));
    EXPECT_THROW(ObjectRights::Difference(defaults, broken, S("R")), DataError);
}

TEST_F(AdminRightsTest, OnlyAdministratorsEditRights)
{
    // The login replaces the window's current user, whom the editor judges by. Had it failed, the
    // refusal below would be tested for the wrong user, hence the ASSERT.
    ASSERT_EQ(CheckUserLogin(S("empfang"), TestPassword(), 1, window->currentUser()), LoginOk);
    EXPECT_FALSE(TFORM_DLG_OBJEKTRECHTE::Execute(owner.get()));
    EXPECT_TRUE(dialogs.wasShown(S("nur Administratoren")));
}

// ---------------------------------------------------------------- opening a further location

class LoadStandortTest : public MainWindowTest {
protected:
    static int addUser(const QString& login, int group, int admin, int supervisor, const QList<int>& standorte)
    {
        Rows(db()).user(0, login, {}, {}, group).set("IstAdmin", admin).set("Supervisor", supervisor).insert();
        // Read before the location rows are inserted, since a later insert could change the
        // connection's last id.
        const int id = db().lastInsertId().toInt();
        for (int standort : standorte)
            Rows(db()).userLocation(id, standort).insert();
        return id;
    }
    // Walks the dialog's own dataset, so its cursor stands at the end afterwards. A missing group
    // name leaves a trailing space, as in "1 Movanta Mitte ".
    static QStringList rows(TForm_DLG_LoadStandort& dialog)
    {
        QStringList result;
        Dataset* list = dialog.ADOQuery_Standorte();
        for (list->first(); !list->eof(); list->next())
            result << list->fieldByName(S("Standort_ID")).asString() + u' ' +
                          list->fieldByName(S("Standort")).asString() + u' ' +
                          list->fieldByName(S("Benutzergruppe")).asString();
        return result;
    }

    PresetDialogs dialogs;
};

TEST_F(LoadStandortTest, TheLocationsAUserMayOpen)
{
    // A supervisor without location rows gets both locations, but a single row narrows the list to
    // that one. A group number without a group, 77 here, costs only the group name and not the
    // location. The rows given as 2, 1 come back in the order 1, 2.
    const struct {
        const char* name;
        int id;
        const char* found;
    } cases[] = {
        {"supervisor without rows", 1, "1 Movanta Mitte SUPERVISOR|2 Movanta Nord SUPERVISOR"},
        {"supervisor with a row", addUser(S("sv"), 1, 0, 1, {2}), "2 Movanta Nord SUPERVISOR"},
        {"administrator", addUser(S("chef"), 0, 1, 0, {1}), "1 Movanta Mitte ADMINISTRATOR"},
        {"group user", 2, "1 Movanta Mitte Empfang"},
        {"group missing", addUser(S("ohne"), 77, 0, 0, {2, 1}), "1 Movanta Mitte |2 Movanta Nord "},
        {"no rows", addUser(S("nirgends"), 2, 0, 0, {}), ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TForm_DLG_LoadStandort dialog;
        // Loading succeeds for the user without any location too; the list is then simply empty.
        ASSERT_TRUE(dialog.LoadStandorte(c.id));
        EXPECT_EQ(rows(dialog).join(u'|'), S(c.found));
    }
    // Checked in the SQL text because the cases above use only locations 1 and 2, which both have
    // a name.
    EXPECT_TRUE(TForm_DLG_LoadStandort::SqlStandortListe(3).contains(S("HAVING s.Bezeichnung IS NOT NULL")));
    QAction* open = window->action("Action_Standort_Open");
    EXPECT_TRUE(open->isVisible() && open->isEnabled());
}

TEST_F(LoadStandortTest, TheSearchNarrowsAndTheChoiceOpensTheLocation)
{
    TForm_DLG_LoadStandort dialog;
    ASSERT_TRUE(dialog.LoadStandorte(window->GetBenutzerID()));
    // The search ignores case and matches within the name: "nord" finds "Movanta Nord". Blanks
    // alone, as below, count as no search.
    dialog.Edit_Filter_Suche()->setText(S("nord"));
    EXPECT_EQ(rows(dialog), QStringList{S("2 Movanta Nord SUPERVISOR")});
    dialog.Edit_Filter_Suche()->setText(S("  "));
    EXPECT_EQ(rows(dialog).size(), 2);

    // Nothing to choose: the dialog says so and ends without a location.
    dialog.Edit_Filter_Suche()->setText(S("Süd"));
    EXPECT_EQ(rows(dialog).size(), 0);
    dialog.Button_Anmelden()->click();
    EXPECT_EQ(dialogs.texts().back(), S("Fehler beim Laden des Standortes!"));
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    // The failed choice leaves the location that was open before as the current one.
    EXPECT_EQ(window->standorte().CurrentStandortID(), 1);

    // Nord opens with its full name and becomes current.
    dialog.Edit_Filter_Suche()->setText(S("Nord"));
    dialog.Button_Anmelden()->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    ASSERT_EQ(window->standorte().CurrentStandortID(), 2);
    EXPECT_EQ(window->standorte().Current()->StandortName(), S("Movanta Nord"));

    // The current location chosen again: its event fires again and the dialog closes with OK.
    int loaded = 0;
    // Connected only after Nord has been opened, so the count covers the second choice alone.
    QObject::connect(&window->standorte(), &TZorvDevStandorte::standortLoaded, [&loaded] { ++loaded; });
    TForm_DLG_LoadStandort again;
    ASSERT_TRUE(again.LoadStandorte(window->GetBenutzerID()));
    again.Edit_Filter_Suche()->setText(S("Nord"));
    again.Confirm();
    EXPECT_EQ(again.result(), QDialog::Accepted);
    EXPECT_EQ(loaded, 1);
    EXPECT_EQ(window->standorte().CurrentStandortID(), 2);
}

} // namespace

#include "admin_rights_test.moc"

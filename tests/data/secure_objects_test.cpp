/*
 * Checks how the rights of a user group, stored as one XML definition per group and owner class,
 * change the widgets, actions and tree nodes of a form. Components are registered with
 * TZorvDevSecureObjects first; Apply then starts from their design-time values and lays the
 * group's definition over them. A definition that cannot be used leaves the registered components
 * restricted instead. RightsForm turns the state of its components into short strings, which the
 * cases compare with kDesign, kRestricted or a variation of kDesign.
 */
#include <QAction>
#include <QCheckBox>
#include <QFrame>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTreeWidget>

#include <gtest/gtest.h>
#include <map>
#include <memory>

#include "data/core/db_error.h"
#include "data/core/sql_literals.h"
#include "data/core/widget_helpers.h"
#include "data/dataset/dataset_helpers.h"
#include "data/session/secure_objects.h"
#include "support/preset_dialogs.h"
#include "support/rows.h"
#include "support/test_database.h"
#include "support/text.h"

namespace {

// One text for malformed XML, a root of another class, an empty text and NULL.
const QString kBroken = S("Fehlerhafte Sicherheitsdefinition!");

// The class name is test data: it has to equal the Rootobject column and the root tag of the
// definitions stored for this form. Q_OBJECT makes Qt report this name instead of QWidget, and is
// why the moc file is included at the end.
class TFORM_RIGHTSTEST : public QWidget {
    Q_OBJECT
};

// A second owner class, to show that a frame is accepted as owner and that rows stored under
// another class do not count for the form.
class TFRAME_RIGHTSTEST : public QFrame {
    Q_OBJECT
};

// A form with registered edits and actions in their design-time state, and one edit that is
// not under rights control.
struct RightsForm {
    // Declared first because the members below take it as parent while they are constructed. It
    // owns them, so the pointers are valid as long as this struct lives.
    TFORM_RIGHTSTEST form;
    QLineEdit* edit = new QLineEdit(&form);
    QPlainTextEdit* memo = new QPlainTextEdit(&form);
    QSpinBox* spin = new QSpinBox(&form);
    QCheckBox* check = new QCheckBox(&form);
    QLineEdit* free = new QLineEdit(&form);
    QAction* save = new QAction(S("Speichern"), &form);
    QAction* del = new QAction(S("Löschen"), &form);
    TZorvDevSecureObjects* rights = nullptr;

    // The starting states differ on purpose: one widget is read-only, one disabled, one hidden,
    // and one action is disabled. A restore that simply switched everything on would not match
    // kDesign.
    RightsForm()
    {
        edit->setObjectName(S("Edit_Name"));
        memo->setObjectName(S("Memo_Bemerkung"));
        memo->setReadOnly(true);
        spin->setObjectName(S("SpinEdit_Anzahl"));
        spin->setEnabled(false);
        check->setObjectName(S("CheckBox_Aktiv"));
        check->setVisible(false);
        free->setObjectName(S("Edit_Frei"));
        save->setObjectName(S("Action_Save"));
        del->setObjectName(S("Action_Delete"));
        del->setEnabled(false);
        // The names must be set by now, since registering a component without a name throws. The
        // edit "free" gets a name but is left out below, so that a definition can address it in
        // vain.
        rights = TZorvDevSecureObjects::Create(&form);
        rights->AddDBEdit(edit);
        rights->AddComponent(memo);
        rights->AddComponent(spin);
        rights->AddComponent(check);
        rights->AddAction(save);
        rights->AddAction(del);
    }

    // Per component: V/v visible, E/e enabled, R/r/- read-only (or none); a widget's own flags.
    // Qt reports a hidden action as disabled.
    std::map<QString, QString> states() const
    {
        std::map<QString, QString> result;
        // The element type is spelled out because the pointers are of different classes, from
        // which no common type is deduced.
        for (QWidget* w : std::initializer_list<QWidget*>{edit, memo, spin, check, free}) {
            // Invalid for a widget without such a property, like the check box, which then shows
            // '-'.
            const QVariant ro = w->property("readOnly");
            // isHidden() is used because isVisible() is false for the children of a form that is
            // not shown, and isEnabledTo() leaves the form's own state out. A visible, enabled and
            // writable edit gives "VEr"; the 0 ends the string for fromLatin1.
            const char state[] = {w->isHidden() ? 'v' : 'V', w->isEnabledTo(&form) ? 'E' : 'e',
                                  !ro.isValid() ? '-' : (ro.toBool() ? 'R' : 'r'), 0};
            result[w->objectName()] = QString::fromLatin1(state);
        }
        for (QAction* a : {save, del}) {
            const char state[] = {a->isVisible() ? 'V' : 'v', a->isEnabled() ? 'E' : 'e', '-', 0};
            result[a->objectName()] = QString::fromLatin1(state);
        }
        return result;
    }
};

// Mirrors the constructor of RightsForm: a component added or changed there needs its entry here
// and in kRestricted.
const std::map<QString, QString> kDesign = {
    {S("Edit_Name"), S("VEr")},      {S("Memo_Bemerkung"), S("VER")}, {S("SpinEdit_Anzahl"), S("Ver")},
    {S("CheckBox_Aktiv"), S("vE-")}, {S("Edit_Frei"), S("VEr")},      {S("Action_Save"), S("VE-")},
    {S("Action_Delete"), S("Ve-")},
};
// Every registered component hidden, disabled and read-only; the unregistered edit untouched.
const std::map<QString, QString> kRestricted = {
    {S("Edit_Name"), S("veR")},      {S("Memo_Bemerkung"), S("veR")}, {S("SpinEdit_Anzahl"), S("veR")},
    {S("CheckBox_Aktiv"), S("ve-")}, {S("Edit_Frei"), S("VEr")},      {S("Action_Save"), S("ve-")},
    {S("Action_Delete"), S("ve-")},
};

// "Name=state ..." so that a failure prints readably.
std::string flat(const std::map<QString, QString>& states)
{
    // The map is ordered by name, so equal states give equal strings.
    QStringList list;
    for (const auto& [name, state] : states)
        list << name + QLatin1Char('=') + state;
    return list.join(QLatin1Char(' ')).toStdString();
}

// A name that kDesign does not have is added, so a misspelt one shows up as a difference instead
// of being passed over.
std::map<QString, QString> designWith(std::map<QString, QString> changes)
{
    std::map<QString, QString> result = kDesign;
    for (const auto& [name, state] : changes)
        result[name] = state;
    return result;
}
} // namespace

class SecureObjects : public DbTest {
protected:
    // The table is shared by the cases and takes one row per group and class, so rows left by
    // another case would collide with new ones.
    void SetUp() override { truncate({S("systab_benutzergruppe_rechte")}); }

    // The definition is a QVariant so that NULL can be stored as well as text. A second row for
    // the same group and class throws DbError.
    static void store(int group, const QString& root, const QVariant& definition)
    {
        Rows(db())
            .row("systab_benutzergruppe_rechte")
            .set("Benutzergruppe_ID", group)
            .set("Rootobject", root)
            .set("Definition", definition)
            .insert();
    }
};

TEST(SecureObjectsCreate, RefusalsAndRegistration)
{
    // Has to exist before the first refusal, because it collects the dialogs that are checked
    // further down.
    PresetDialogs dialogs;
    EXPECT_EQ(TZorvDevSecureObjects::Create(nullptr), nullptr);
    QObject notAWidget;
    EXPECT_EQ(TZorvDevSecureObjects::Create(&notAWidget), nullptr);
    TFRAME_RIGHTSTEST frame;
    TZorvDevSecureObjects* rights = TZorvDevSecureObjects::Create(&frame);
    ASSERT_NE(rights, nullptr);
    // A second Create for the same owner gives nullptr and a message, not the object that is
    // already there.
    EXPECT_EQ(TZorvDevSecureObjects::Create(&frame), nullptr);
    // Must stop the case when the number is wrong, as the lines below index the list.
    ASSERT_EQ(dialogs.shown().size(), 3u);
    EXPECT_EQ(dialogs.shown()[0].text, S("Kein OwnerObject vorhanden!"));
    EXPECT_EQ(dialogs.shown()[1].text, S("Owner muss TForm oder TFrame sein!"));
    EXPECT_EQ(dialogs.shown()[2].text, S("Es existiert bereits ein Object vom Typ SecureObjects!"));
    for (const auto& box : dialogs.shown())
        EXPECT_EQ(box.type, DlgType::Plain);
    EXPECT_EQ(rights->objectName(), S("SecObjList"));
    EXPECT_EQ(rights->parent(), &frame);
    EXPECT_EQ(rights->OwnerClassName(), S("TFRAME_RIGHTSTEST"));

    // A null component is passed over silently; the list at the end shows that nothing was
    // registered for it.
    rights->AddComponent(nullptr);
    // Declared after its parent frame and so destroyed before it, which takes it out of the
    // frame's children. In the reverse order the frame would delete an object on the stack.
    QAction unnamed(&frame);
    try {
        rights->AddAction(&unnamed);
        ADD_FAILURE() << "unnamed component registered";
    } catch (const DataError& e) {
        EXPECT_EQ(e.message(), S("TZorvDevSecureObjects.AddComponent: Component has empty Name"));
    }
    QAction action(&frame);
    action.setObjectName(S("Action_Show"));
    // Registering the same action through both methods gives one entry.
    rights->AddAction(&action);
    rights->AddComponent(&action);
    // The code identifies a node: adding it again returns the same object and takes over the new
    // text.
    TZorvDevNodeObject* node = rights->AddNode(S("KDU"), S("Kunden"), &action, nullptr);
    EXPECT_EQ(rights->AddNode(S("KDU"), S("Kundenübersicht"), &action, nullptr), node);
    EXPECT_EQ(node->Text(), S("Kundenübersicht"));
    EXPECT_TRUE(node->Visible());
    // In order of registration, and without the action that was refused for its empty name.
    EXPECT_EQ(rights->Registered(), (QList<QObject*>{&action, node}));
}

TEST_F(SecureObjects, GroupDefinitionOverDesignTimeValues)
{
    // Three kinds of absence are told apart: no row leaves the design-time values, while a row
    // with an empty text or with NULL counts as broken.
    enum class Row { None, Text, Null };
    struct Case {
        const char* name;
        Row row;
        const char* definition;
        std::map<QString, QString> expected;
        // Expects one error dialog and no group rights kept; otherwise no dialog may appear.
        bool broken;
    };
    const QString root = S("TFORM_RIGHTSTEST");
    // A definition changes just what it names: the edit goes from "VEr" to "vER" with Visible
    // False and ReadOnly True. The spelling counts: "true", "1" and "yes" do not grant, and
    // anything but "False" keeps ReadOnly on, so the edit with "true", "1" and "" ends as "veR".
    // Attribute names may vary in case; with enabled False and ENABLED True on one element, False
    // wins. An action hidden by its definition also reads as disabled, hence "ve-".
    const std::vector<Case> cases = {
        {"no row", Row::None, "", kDesign, false},
        {"root only", Row::Text, "<TFORM_RIGHTSTEST/>", kDesign, false},
        {"hide, disable, read-only", Row::Text,
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?><TFORM_RIGHTSTEST><Edit_Name Visible=\"False\" ReadOnly=\"True\"/>"
         "<Action_Save Enabled=\"False\" Visible=\"False\"/><SpinEdit_Anzahl Visible=\"False\"/></TFORM_RIGHTSTEST>",
         designWith({{S("Edit_Name"), S("vER")}, {S("Action_Save"), S("ve-")}, {S("SpinEdit_Anzahl"), S("ver")}}),
         false},
        {"grants what design time withheld", Row::Text,
         "<TFORM_RIGHTSTEST><SpinEdit_Anzahl Enabled=\"True\"/><Memo_Bemerkung ReadOnly=\"False\"/>"
         "<CheckBox_Aktiv Visible=\"True\"/><Action_Delete Enabled=\"True\"/></TFORM_RIGHTSTEST>",
         designWith({{S("SpinEdit_Anzahl"), S("VEr")},
                     {S("Memo_Bemerkung"), S("VEr")},
                     {S("CheckBox_Aktiv"), S("VE-")},
                     {S("Action_Delete"), S("VE-")}}),
         false},
        {"attributes a component lacks or that are no rights", Row::Text,
         "<TFORM_RIGHTSTEST><Action_Save ReadOnly=\"True\" text=\"x\"/><CheckBox_Aktiv ReadOnly=\"True\"/>"
         "<Edit_Name objectName=\"Anders\" placeholderText=\"x\"/></TFORM_RIGHTSTEST>",
         kDesign, false},
        {"unregistered and unknown components", Row::Text,
         "<TFORM_RIGHTSTEST><Edit_Frei Visible=\"False\"/><Gibt_es_nicht Visible=\"False\"/></TFORM_RIGHTSTEST>",
         kDesign, false},
        {"values other than True/False grant nothing", Row::Text,
         "<TFORM_RIGHTSTEST><Edit_Name Visible=\"true\" Enabled=\"1\" ReadOnly=\"\"/>"
         "<SpinEdit_Anzahl Enabled=\"yes\"/><Memo_Bemerkung ReadOnly=\"false\"/><Action_Save Visible=\"TRUE\"/>"
         "</TFORM_RIGHTSTEST>",
         designWith({{S("Edit_Name"), S("veR")}, {S("Action_Save"), S("ve-")}}), false},
        {"attribute names in any case, the stricter of two", Row::Text,
         "<TFORM_RIGHTSTEST><Edit_Name visible=\"False\"/><Action_Save enabled=\"False\" ENABLED=\"True\"/>"
         "</TFORM_RIGHTSTEST>",
         designWith({{S("Edit_Name"), S("vEr")}, {S("Action_Save"), S("Ve-")}}), false},
        {"malformed", Row::Text, "<TFORM_RIGHTSTEST><Edit_Name Visible=\"False\"></TFORM_RIGHTSTEST>", kRestricted,
         true},
        {"root of another class", Row::Text, "<TFRAME_ANDERS><Edit_Name Visible=\"False\"/></TFRAME_ANDERS>",
         kRestricted, true},
        {"empty text", Row::Text, "", kRestricted, true},
        {"NULL", Row::Null, "", kRestricted, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One row per group and class is allowed, so the row of the case before has to go.
        truncate({S("systab_benutzergruppe_rechte")});
        // Rows of another group and another class must not count.
        store(8, root, S("<TFORM_RIGHTSTEST><Edit_Name Visible=\"False\"/></TFORM_RIGHTSTEST>"));
        store(7, S("TFRAME_RIGHTSTEST"), S("<TFRAME_RIGHTSTEST><Edit_Name Visible=\"False\"/></TFRAME_RIGHTSTEST>"));
        // Row::None stores nothing. The QVariant made from a type alone is a null value and
        // arrives as NULL, unlike an empty string.
        if (c.row == Row::Text)
            store(7, root, S(c.definition));
        else if (c.row == Row::Null)
            store(7, root, QVariant(QMetaType::fromType<QString>()));

        PresetDialogs dialogs;
        // A new form for each definition, because the design-time snapshot is taken once per
        // rights object and kept.
        RightsForm f;
        // True for a broken definition as well: the result does not tell whether the definition
        // could be used.
        EXPECT_TRUE(f.rights->Apply(db(), 7, false));
        EXPECT_EQ(flat(f.states()), flat(c.expected));
        // A definition may carry objectName as an attribute; it must not rename the component.
        EXPECT_EQ(f.edit->objectName(), S("Edit_Name"));
        EXPECT_EQ(f.rights->GroupID(), 7);
        if (c.broken) {
            ASSERT_EQ(dialogs.shown().size(), 1u);
            EXPECT_EQ(dialogs.shown()[0].type, DlgType::Error);
            EXPECT_EQ(dialogs.shown()[0].text, kBroken);
            // Nothing of an unusable definition is kept for later reading.
            EXPECT_TRUE(f.rights->GroupRights().documentElement().isNull());
        } else {
            EXPECT_TRUE(dialogs.shown().empty());
        }
    }
}

TEST_F(SecureObjects, DefaultsHoldTheDesignTimeSnapshot)
{
    RightsForm f;
    QTreeWidget tree;
    QAction show(&f.form);
    f.rights->AddNode(S("KDU"), S("Kundenübersicht"), &show, new QTreeWidgetItem(&tree, {S("Kunden")}));
    // Registering alone records nothing; the first Apply takes the snapshot.
    EXPECT_TRUE(f.rights->Defaults().documentElement().isNull());
    f.rights->Apply(db(), 7, false);

    const QDomDocument& defaults = f.rights->Defaults();
    EXPECT_TRUE(defaults.toString().contains(S("encoding=\"UTF-8\"")));
    const QDomElement root = defaults.documentElement();
    EXPECT_EQ(root.tagName(), S("TFORM_RIGHTSTEST"));
    // Sorted because QDomNamedNodeMap promises no order. A component without an element gives an
    // empty string, since the attributes of a null element are an empty map.
    auto attributes = [&](const char* name) {
        QStringList list;
        const QDomNamedNodeMap map = root.firstChildElement(S(name)).attributes();
        for (int i = 0; i < map.count(); ++i)
            list << QString(map.item(i).nodeName() + QLatin1Char('=') + map.item(i).nodeValue());
        list.sort();
        return list.join(' ');
    };
    // The form was never shown: Visible is each widget's own flag.
    EXPECT_EQ(attributes("Edit_Name"), S("Enabled=True ReadOnly=False Visible=True"));
    EXPECT_EQ(attributes("Memo_Bemerkung"), S("Enabled=True ReadOnly=True Visible=True"));
    EXPECT_EQ(attributes("SpinEdit_Anzahl"), S("Enabled=False ReadOnly=False Visible=True"));
    // No ReadOnly here: the snapshot holds an attribute just where the component has the property.
    // The action and the tree node below follow the same rule, the node with Visible alone.
    EXPECT_EQ(attributes("CheckBox_Aktiv"), S("Enabled=True Visible=False"));
    EXPECT_EQ(attributes("Action_Delete"), S("Enabled=False Visible=True"));
    EXPECT_EQ(attributes("KDU"), S("Visible=True"));
    EXPECT_TRUE(root.firstChildElement(S("Edit_Frei")).isNull());

    // Later changes and applies keep the snapshot.
    const QString before = defaults.toString();
    // Disabled by hand after the snapshot was taken. The last check expects "vEr", so Apply puts
    // the edit back to enabled from the snapshot and then hides it by the definition.
    f.edit->setEnabled(false);
    store(7, S("TFORM_RIGHTSTEST"), S("<TFORM_RIGHTSTEST><Edit_Name Visible=\"False\"/></TFORM_RIGHTSTEST>"));
    f.rights->Apply(db(), 7, false);
    EXPECT_EQ(f.rights->Defaults().toString(), before);
    EXPECT_EQ(f.states().at(S("Edit_Name")).toStdString(), "vEr");
}

TEST_F(SecureObjects, ReapplyStartsFromDesignTimeValues)
{
    // Groups 7 and 9 change different components, 11 has an unclosed root element and 10 gets no
    // row, so each switch shows whether anything of the previous group remains.
    store(7, S("TFORM_RIGHTSTEST"),
          S("<TFORM_RIGHTSTEST><Edit_Name Visible=\"False\"/><SpinEdit_Anzahl Enabled=\"True\"/></TFORM_RIGHTSTEST>"));
    store(9, S("TFORM_RIGHTSTEST"), S("<TFORM_RIGHTSTEST><Action_Save Enabled=\"False\"/></TFORM_RIGHTSTEST>"));
    store(11, S("TFORM_RIGHTSTEST"), S("<TFORM_RIGHTSTEST><Action_Save Enabled=\"False\">"));
    PresetDialogs dialogs;
    RightsForm f;
    // Shown so that isVisible() tells what a user would see, in addition to each widget's own
    // flag.
    f.form.show();

    f.rights->Apply(db(), 7, false);
    EXPECT_EQ(flat(f.states()), flat(designWith({{S("Edit_Name"), S("vEr")}, {S("SpinEdit_Anzahl"), S("VEr")}})));
    EXPECT_FALSE(f.edit->isVisible());
    // Group 9 says nothing about the edit or the spin box, yet both return to design time: the
    // edit is visible again and the spin box disabled again.
    f.rights->Apply(db(), 9, false);
    EXPECT_EQ(flat(f.states()), flat(designWith({{S("Action_Save"), S("Ve-")}})));
    EXPECT_TRUE(f.edit->isVisible());
    f.rights->Apply(db(), 11, false); // broken: everything restricted
    EXPECT_EQ(flat(f.states()), flat(kRestricted));
    EXPECT_FALSE(f.memo->isVisible());
    f.rights->Apply(db(), 10, false); // no row: the restricted state is not the new design time
    EXPECT_EQ(flat(f.states()), flat(kDesign));
    EXPECT_TRUE(f.memo->isVisible());
    // Four calls of Apply, one message: just the broken definition of group 11 reports anything.
    EXPECT_EQ(dialogs.texts(), std::vector<QString>{kBroken});
}

TEST_F(SecureObjects, AdministratorsGetDesignTimeValuesOnly)
{
    store(7, S("TFORM_RIGHTSTEST"), S("<TFORM_RIGHTSTEST><Edit_Name Visible=\"False\"/></TFORM_RIGHTSTEST>"));
    store(11, S("TFORM_RIGHTSTEST"), S("kaputt"));
    PresetDialogs dialogs;
    RightsForm f;
    f.rights->Apply(db(), 7, false);
    // Makes sure that the definition of group 7 has been loaded and taken effect, or the next part
    // would prove nothing.
    ASSERT_EQ(f.states().at(S("Edit_Name")).toStdString(), "vEr");

    // The definition loaded for the user before must not linger for the administrator.
    const qint64 statements = DbConnection::statementCount();
    EXPECT_TRUE(f.rights->Apply(db(), 7, true));
    EXPECT_EQ(flat(f.states()), flat(kDesign));
    EXPECT_TRUE(f.rights->GroupRights().documentElement().isNull());
    // Group 11 has an unusable definition, but an administrator's Apply does not read it, so there
    // is no dialog and no restriction.
    EXPECT_TRUE(f.rights->Apply(db(), 11, true));
    EXPECT_EQ(flat(f.states()), flat(kDesign));
    // The unchanged count shows that neither administrator call sent a statement to the database.
    EXPECT_EQ(DbConnection::statementCount(), statements);
    EXPECT_TRUE(dialogs.shown().empty());
}

TEST_F(SecureObjects, TreeNodesForVisibleEntries)
{
    store(7, S("TFORM_RIGHTSTEST"), S("<TFORM_RIGHTSTEST><KDN Visible=\"False\"/></TFORM_RIGHTSTEST>"));
    TFORM_RIGHTSTEST form;
    QTreeWidget tree(&form);
    QAction uebersicht(&form), neu(&form), mitarbeiter(&form);
    int runs = 0;
    QObject::connect(&uebersicht, &QAction::triggered, [&runs] { ++runs; });
    TZorvDevSecureObjects* rights = TZorvDevSecureObjects::Create(&form);
    QTreeWidgetItem* kunden = nullptr;
    QTreeWidgetItem* verwaltung = nullptr;
    std::map<QString, TZorvDevNodeObject*> nodes;
    // tree.clear() deletes the items, including those that Apply made for the nodes, so each call
    // needs a new Apply before the entries appear. The codes stay the same, so AddNode hands back
    // the nodes it already has, now with their new parent items.
    auto registerEntries = [&] {
        tree.clear();
        kunden = new QTreeWidgetItem(&tree, {S("Kunden")});
        verwaltung = new QTreeWidgetItem(&tree, {S("Verwaltung")});
        nodes[S("KDU")] = rights->AddNode(S("KDU"), S("Kundenübersicht"), &uebersicht, kunden);
        nodes[S("KDN")] = rights->AddNode(S("KDN"), S("Neuen Kunden erfassen"), &neu, kunden);
        // An entry without an action gets no tree item, whatever its rights are.
        nodes[S("KDL")] = rights->AddNode(S("KDL"), S("Leistungsübersicht"), nullptr, kunden);
        nodes[S("MIT")] = rights->AddNode(S("MIT"), S("Mitarbeiter"), &mitarbeiter, verwaltung);
    };
    auto children = [](QTreeWidgetItem* item) {
        QStringList texts;
        for (int i = 0; i < item->childCount(); ++i)
            texts << item->child(i)->text(0);
        return texts;
    };

    registerEntries();
    // Of the three entries under "Kunden" one remains: KDN is hidden by the definition and KDL has
    // no action.
    EXPECT_TRUE(rights->Apply(db(), 7, false));
    EXPECT_EQ(children(kunden), QStringList{S("Kundenübersicht")});
    EXPECT_EQ(children(verwaltung), QStringList{S("Mitarbeiter")});
    EXPECT_FALSE(nodes[S("KDN")]->Visible());
    EXPECT_EQ(nodes[S("KDN")]->TreeNode(), nullptr);
    EXPECT_EQ(nodes[S("KDL")]->TreeNode(), nullptr);
    // The node's item is used directly in the lines below, so a null has to end the case here.
    ASSERT_NE(nodes[S("KDU")]->TreeNode(), nullptr);
    EXPECT_EQ(TreeNodeAction(nodes[S("KDU")]->TreeNode()), &uebersicht);
    // ExecuteTreeNodeAction is given the tree and no item, so the entry has to be made the current
    // one first.
    tree.setCurrentItem(nodes[S("KDU")]->TreeNode());
    ExecuteTreeNodeAction(&tree, kTreeNodeSelected);
    EXPECT_EQ(runs, 1);

    // Rebuilt for an administrator: the same entries, now all of them with an action.
    registerEntries();
    // Four and not eight: the second registration reused the nodes.
    EXPECT_EQ(rights->Registered().size(), 4);
    EXPECT_TRUE(rights->Apply(db(), 7, true));
    // KDN appears because the definition does not apply to an administrator; KDL is still left out
    // for lack of an action.
    EXPECT_EQ(children(kunden), (QStringList{S("Kundenübersicht"), S("Neuen Kunden erfassen")}));
    EXPECT_EQ(TreeNodeAction(nodes[S("KDN")]->TreeNode()), &neu);

    // A broken definition builds no nodes at all.
    truncate({S("systab_benutzergruppe_rechte")});
    store(7, S("TFORM_RIGHTSTEST"), S("<TFORM_RIGHTSTEST>"));
    PresetDialogs dialogs;
    registerEntries();
    EXPECT_TRUE(rights->Apply(db(), 7, false));
    EXPECT_EQ(children(kunden), QStringList{});
    EXPECT_EQ(children(verwaltung), QStringList{});
    EXPECT_TRUE(dialogs.wasShown(kBroken));

    // This form registered nothing but nodes, so the list is empty afterwards, and Apply returns
    // false when there is nothing to control, for an administrator too.
    rights->RemoveNodes();
    EXPECT_TRUE(rights->Registered().isEmpty());
    EXPECT_FALSE(rights->Apply(db(), 7, true));
}

TEST_F(SecureObjects, ComponentsRegisteredLaterAreControlledToo)
{
    // Both names are unknown at the first Apply, which passes over them.
    store(7, S("TFORM_RIGHTSTEST"),
          S("<TFORM_RIGHTSTEST><Edit_Spaet Visible=\"False\"/><HRK Visible=\"False\"/></TFORM_RIGHTSTEST>"));
    RightsForm f;
    QTreeWidget tree;
    auto* root = new QTreeWidgetItem(&tree, {S("Verwaltung")});
    // Takes the snapshot before the late edit and the node exist, so the second Apply has to
    // extend it.
    f.rights->Apply(db(), 7, false);

    auto* late = new QLineEdit(&f.form);
    late->setObjectName(S("Edit_Spaet"));
    f.rights->AddComponent(late);
    // Removes nodes and leaves the widgets and actions registered, as the late edit, added just
    // before, is still controlled below.
    f.rights->RemoveNodes();
    TZorvDevNodeObject* hrk = f.rights->AddNode(S("HRK"), S("Heilmittelkatalog"), f.save, root);
    f.rights->Apply(db(), 7, false);
    EXPECT_TRUE(late->isHidden());
    EXPECT_FALSE(hrk->Visible());
    EXPECT_EQ(root->childCount(), 0);
    const QDomElement defaults = f.rights->Defaults().documentElement();
    // True although the edit is hidden by now: a late component enters the snapshot with the value
    // it had before its rights were applied.
    EXPECT_EQ(defaults.firstChildElement(S("Edit_Spaet")).attribute(S("Visible")), S("True"));
    EXPECT_EQ(defaults.firstChildElement(S("HRK")).attribute(S("Visible")), S("True"));

    // Uses the entries added late: without them there would be no value to return the edit to.
    f.rights->Apply(db(), 7, true);
    EXPECT_FALSE(late->isHidden());
    EXPECT_EQ(root->childCount(), 1);
}

// A screen whose C++ class has another name than its fixed class name: the rights stored under the
// fixed name are its own, those under the C++ name are not.
TEST_F(SecureObjects, RightsFollowTheOwnersFixedClassName)
{
    // Group 7 has a row under either name with different effects, so the result tells which one
    // was read: the edit is hidden and the save action stays enabled.
    store(7, S("TFRAME_Kundenuebersicht"),
          S("<TFRAME_Kundenuebersicht><Edit_Name Visible=\"False\"/></TFRAME_Kundenuebersicht>"));
    store(7, S("TFORM_RIGHTSTEST"), S("<TFORM_RIGHTSTEST><Action_Save Enabled=\"False\"/></TFORM_RIGHTSTEST>"));
    PresetDialogs dialogs;
    RightsForm f;
    // Set after the rights object was created and still followed, so the name is looked up when it
    // is needed and not fixed by Create.
    f.form.setProperty(OwnerClassNameProperty, S("TFRAME_Kundenuebersicht"));
    EXPECT_EQ(f.rights->OwnerClassName(), S("TFRAME_Kundenuebersicht"));
    EXPECT_TRUE(f.rights->Apply(db(), 7, false));
    EXPECT_EQ(flat(f.states()), flat(designWith({{S("Edit_Name"), S("vEr")}})));
    // The snapshot uses the same name for its root as the stored definitions do.
    EXPECT_EQ(f.rights->Defaults().documentElement().tagName(), S("TFRAME_Kundenuebersicht"));
    EXPECT_TRUE(dialogs.shown().empty());

    // An empty name is no name: the C++ class name stands in.
    f.form.setProperty(OwnerClassNameProperty, QString());
    EXPECT_EQ(f.rights->OwnerClassName(), S("TFORM_RIGHTSTEST"));
}

TEST_F(SecureObjects, DatabaseErrorLeavesEverythingRestricted)
{
    RightsForm f;
    QTreeWidget tree;
    QAction show(&f.form);
    auto* root = new QTreeWidgetItem(&tree, {S("Kunden")});
    TZorvDevNodeObject* node = f.rights->AddNode(S("KDU"), S("Kundenübersicht"), &show, root);
    // An administrator's Apply first brings everything to its design-time values, so that the
    // restriction below can come from the failing call alone.
    f.rights->Apply(db(), 7, true);
    ASSERT_EQ(flat(f.states()), flat(kDesign));

    // Deletes the node's item together with its parent, so the node needs a new parent before the
    // next Apply.
    tree.clear();
    root = new QTreeWidgetItem(&tree, {S("Kunden")});
    node->SetParentNode(root);
    // Never opened, so reading the definition fails with DbError.
    DbConnection unopened(S("rights_unopened"));
    // The error reaches the caller, and the components are restricted all the same. A caller that
    // catches it is left with a locked form, not with the rights of the Apply before.
    EXPECT_THROW(f.rights->Apply(unopened, 7, false), DbError);
    EXPECT_EQ(flat(f.states()), flat(kRestricted));
    // The node gets no item either, so a failed load leaves an empty menu branch.
    EXPECT_EQ(root->childCount(), 0);
    EXPECT_EQ(node->TreeNode(), nullptr);
}

TEST_F(SecureObjects, OneDefinitionPerGroupAndClass)
{
    store(7, S("TFORM_RIGHTSTEST"), S("<TFORM_RIGHTSTEST/>"));
    // The database refuses the second row for the same group and class, so Apply has one
    // definition to find. Another group or another class is accepted, which makes three rows in
    // the end.
    EXPECT_THROW(store(7, S("TFORM_RIGHTSTEST"), S("<TFORM_RIGHTSTEST/>")), DbError);
    store(8, S("TFORM_RIGHTSTEST"), S("<TFORM_RIGHTSTEST/>"));
    store(7, S("TFRAME_RIGHTSTEST"), S("<TFRAME_RIGHTSTEST/>"));
    EXPECT_EQ(db().scalar(S("SELECT COUNT(*) FROM systab_benutzergruppe_rechte")).toInt(), 3);
}

#include "secure_objects_test.moc"

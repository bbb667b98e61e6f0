/*
 * Edits user groups' rights on the objects of one form or frame, as one in-memory XML document per
 * group. LoadObjects() fills the object tree from the owner's SecObjList and then the groups;
 * selecting a group builds its document from defaults and stored text, and selecting an object
 * shows its rights as check boxes. A tick changes only the selected group's document and marks it
 * changed. Nothing reaches the database until a save, which then triggers the owner's refresh
 * action. The flag m_filling, shared by the list handlers, separates filling by code from input by
 * the user.
 */
#include "shell/admin/object_rights_dialog.h"

#include <QAction>
#include <QCheckBox>
#include <QDomElement>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTreeWidget>

#include "data/core/db_connection.h"
#include "data/core/dialogs.h"
#include "data/core/scope_guard.h"
#include "data/dataset/ado_components.h"
#include "data/session/secure_objects.h"
#include "shell/admin/admin_sql.h"
#include "shell/frames/screen_boundary.h"
#include "shell/record/object_rights.h"
#include "shell/record/object_rights_record.h"
#include "shell/session/session_context.h"
#include "ui_object_rights_dialog.h"

namespace {
// Tree items carry their object, and group items their working document, as a QObject pointer
// under these roles, so a selection leads straight to the data.
constexpr int kComponentRole = Qt::UserRole + 1;
constexpr int kGroupRole = Qt::UserRole + 2;

QObject* componentOf(const QTreeWidgetItem* item)
{
    return item ? item->data(0, kComponentRole).value<QObject*>() : nullptr;
}

// The caption of an object in the tree: an action's caption or a navigation entry's text when
// there is one, else its name.
QString captionOf(QObject* component)
{
    QString caption;
    if (auto* action = qobject_cast<QAction*>(component))
        caption = action->text();
    else if (auto* node = qobject_cast<TZorvDevNodeObject*>(component))
        caption = node->Text();
    return caption.trimmed().isEmpty() ? component->objectName() : caption;
}
} // namespace

// The object name is the only place the group id is kept: DocOfGroup() searches by it and
// GroupID() parses it, so "GroupXMLData_12" gives 12. Renaming the object would break both.
GroupWorkDoc::GroupWorkDoc(int groupId, QObject* owner) : QObject(owner)
{
    setObjectName(NameOf(groupId));
}

TFORM_DLG_OBJEKTRECHTE::TFORM_DLG_OBJEKTRECHTE(QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_ui(std::make_unique<Ui::TFORM_DLG_OBJEKTRECHTE>())
{
    m_ui->setupUi(this);
    m_ui->Splitter_Objekte->setSizes({300, 400});
    // The user cannot collapse the tree; LoadObjects() expands the root by code.
    m_ui->TreeView_ObjectList->setItemsExpandable(false);
    m_ui->TreeView_ObjectList->sortByColumn(0, Qt::AscendingOrder);
    // Every tick shows at once where the owner is open; a preview of its own is not needed.
    m_ui->CheckBox_LiveRefresh->hide();

    m_groups = new TZorvDevADODataSet(this);
    m_groups->setObjectName(QStringLiteral("ADOQuery_Usergroups"));
    m_groups->setLockType(LockType::ReadOnly);

    // Wraps a handler so that it receives the dialog and runs inside RunAtScreenBoundary(). The
    // wrapper takes no arguments, so signals that pass some can be connected to it as well.
    const auto guarded = [this](auto handler) {
        return [this, handler] { RunAtScreenBoundary([this, handler] { handler(this); }); };
    };
    connect(m_ui->TreeView_ObjectList, &QTreeWidget::currentItemChanged, this,
            guarded([](TFORM_DLG_OBJEKTRECHTE* d) { d->ShowObjectRights(d->SelectedComponent()); }));
    // Clearing and refilling the list can move the current item; m_filling keeps those moves from
    // loading rights for a half-built list.
    connect(m_ui->ListView_Groups, &QTreeWidget::currentItemChanged, this, guarded([](TFORM_DLG_OBJEKTRECHTE* d) {
                if (!d->m_filling)
                    d->ChangeRightsOfUsergroup();
            }));
    // Connected without the wrapper above because the handler needs the item that changed.
    connect(m_ui->CheckListBox_Rights, &QListWidget::itemChanged, this,
            [this](QListWidgetItem* item) { RunAtScreenBoundary([this, item] { RightItemChanged(item); }); });
    // Working documents belong to the dialog, not to the list, so ticks made in a group survive
    // when this switch removes it from view.
    connect(m_ui->CheckBox_GlobalUserGroups, &QCheckBox::toggled, this, guarded([](TFORM_DLG_OBJEKTRECHTE* d) {
                d->LoadGroups(d->m_ui->CheckBox_GlobalUserGroups->isChecked());
                d->FillGroupList();
            }));
    // Without a selected group the click does nothing; the message is for a save that was tried
    // and failed.
    connect(m_ui->Button_Uebernehmen, &QPushButton::clicked, this, guarded([](TFORM_DLG_OBJEKTRECHTE* d) {
                if (d->SelectedGroupDoc() && !d->SaveRightsOfUsergroup())
                    ShowError(QStringLiteral("Die Objektrechte der Benutzergruppe konnten nicht gespeichert werden."));
            }));
    connect(m_ui->Button_Verwerfen, &QPushButton::clicked, this,
            guarded([](TFORM_DLG_OBJEKTRECHTE* d) { d->DiscardGroupChanges(); }));
    connect(m_ui->Button_OK, &QPushButton::clicked, this, guarded([](TFORM_DLG_OBJEKTRECHTE* d) {
                if (d->SaveChangedGroups())
                    d->accept();
            }));
    connect(m_ui->Button_Abbrechen, &QPushButton::clicked, this, &QDialog::reject);
}

TFORM_DLG_OBJEKTRECHTE::~TFORM_DLG_OBJEKTRECHTE() = default;

// A missing owner returns false silently, a user who is no administrator gets a message. The
// dialog lives on the stack, so its working documents, and with them any unsaved ticks, end with
// this call.
bool TFORM_DLG_OBJEKTRECHTE::Execute(QWidget* owner)
{
    if (!owner)
        return false;
    if (!Session().isAdmin()) {
        ShowError(QStringLiteral("Die Rechteverwaltung steht nur Administratoren zur Verfügung!"));
        return false;
    }
    TFORM_DLG_OBJEKTRECHTE dialog(owner->window());
    dialog.LoadObjects(owner);
    return dialog.exec() == QDialog::Accepted;
}

// The QPointer turns null when the owner is destroyed, so callers must expect null here both for a
// lost owner and for one without a direct child of that name.
TZorvDevSecureObjects* TFORM_DLG_OBJEKTRECHTE::SecObjList() const
{
    return m_owner
               ? m_owner->findChild<TZorvDevSecureObjects*>(QStringLiteral("SecObjList"), Qt::FindDirectChildrenOnly)
               : nullptr;
}

QString TFORM_DLG_OBJEKTRECHTE::RootName() const
{
    // The fixed class name the rights are stored under, never the C++ type's name.
    if (const TZorvDevSecureObjects* rights = SecObjList())
        return rights->OwnerClassName();
    return m_owner ? m_owner->property(OwnerClassNameProperty).toString() : QString();
}

// The owner has to be set first, since RootName() and SecObjList() read it. Objects come before
// groups so that the first group selected already finds an object whose rights can be shown.
void TFORM_DLG_OBJEKTRECHTE::LoadObjects(QWidget* owner)
{
    m_owner = owner;
    QTreeWidget* tree = m_ui->TreeView_ObjectList;
    tree->clear();
    if (!owner)
        return;
    // The caption drops the class name's first letter: a root named TFORM_X shows as FORM_X. The
    // item stands for the owner itself, which has rights of its own.
    auto* root = new QTreeWidgetItem(tree, QStringList{RootName().mid(1)});
    root->setData(0, kComponentRole, QVariant::fromValue<QObject*>(owner));
    if (TZorvDevSecureObjects* rights = SecObjList()) {
        // Owners that never applied their rights have no design-time values yet.
        rights->BuildDefaults();
        for (QObject* component : rights->Registered()) {
            auto* item = new QTreeWidgetItem(root, QStringList{captionOf(component)});
            item->setData(0, kComponentRole, QVariant::fromValue(component));
        }
    }
    root->setExpanded(true);
    tree->sortItems(0, Qt::AscendingOrder);
    tree->setCurrentItem(root);
    ShowObjectRights(owner);
    LoadGroups(m_ui->CheckBox_GlobalUserGroups->isChecked());
    FillGroupList();
}

// Only the dataset is renewed; the visible list keeps its old entries until FillGroupList() runs.
void TFORM_DLG_OBJEKTRECHTE::LoadGroups(bool global)
{
    const int standort = Session().standort;
    m_groups->close();
    m_groups->SQL().assign(SqlUserGroupsOfLocation(standort, global));
    m_groups->open();
}

// Reusing an existing document is what preserves unsaved ticks when the group list is filled
// again. A new one starts empty and is filled when its group is first selected.
GroupWorkDoc* TFORM_DLG_OBJEKTRECHTE::DocOfGroup(int groupId)
{
    auto* doc = findChild<GroupWorkDoc*>(GroupWorkDoc::NameOf(groupId), Qt::FindDirectChildrenOnly);
    return doc ? doc : new GroupWorkDoc(groupId, this);
}

void TFORM_DLG_OBJEKTRECHTE::FillGroupList()
{
    QTreeWidget* list = m_ui->ListView_Groups;
    {
        // Holds only for this block, so the selection made after it is handled as a normal change.
        const ScopedValue filling(m_filling, true);
        list->clear();
        if (m_groups->active()) {
            for (m_groups->first(); !m_groups->eof(); m_groups->next()) {
                auto* item = new QTreeWidgetItem(
                    list, QStringList{m_groups->fieldByName(QStringLiteral("Bezeichnung")).asString()});
                GroupWorkDoc* doc = DocOfGroup(m_groups->fieldByName(QStringLiteral("Benutzergruppe_ID")).asInteger());
                item->setData(0, kGroupRole, QVariant::fromValue<QObject*>(doc));
            }
        }
    }
    // Selecting the first group fires currentItemChanged, which builds its document and redraws
    // the check boxes. With no groups nothing fires, so the rights are redrawn directly and show
    // unticked.
    if (list->topLevelItemCount() > 0)
        list->setCurrentItem(list->topLevelItem(0));
    else
        ShowObjectRights(SelectedComponent());
}

GroupWorkDoc* TFORM_DLG_OBJEKTRECHTE::SelectedGroupDoc() const
{
    const QTreeWidgetItem* item = m_ui->ListView_Groups->currentItem();
    return item ? qobject_cast<GroupWorkDoc*>(item->data(0, kGroupRole).value<QObject*>()) : nullptr;
}

QObject* TFORM_DLG_OBJEKTRECHTE::SelectedComponent() const
{
    return componentOf(m_ui->TreeView_ObjectList->currentItem());
}

// Only an empty document is built, so returning to a group keeps its unsaved ticks. Where the
// default is "True" and the stored text says "False", the document gets "False"; attributes the
// stored text does not mention keep the default.
void TFORM_DLG_OBJEKTRECHTE::ChangeRightsOfUsergroup()
{
    GroupWorkDoc* doc = SelectedGroupDoc();
    TZorvDevSecureObjects* rights = SecObjList();
    if (doc && doc->IsEmpty() && rights) {
        const QString stored = ObjectRights::StoredDefinition(DbConnection::mainOrThrow(), doc->GroupID(), RootName());
        doc->Document() = ObjectRights::Overlay(rights->Defaults(), stored);
        // Needed after DiscardGroupChanges(), where the flag may still be set from the ticks just
        // dropped.
        doc->SetChanged(false);
    }
    ShowObjectRights(SelectedComponent());
}

// Rebuilds the check boxes for one object from the selected group's document. Setting a check
// state emits itemChanged, so m_filling stays set throughout; otherwise drawing the list would be
// handled as ticks by the user.
void TFORM_DLG_OBJEKTRECHTE::ShowObjectRights(QObject* component)
{
    QListWidget* list = m_ui->CheckListBox_Rights;
    const ScopedValue filling(m_filling, true);
    list->clear();
    if (!component) {
        m_ui->Label_Objectname->setText(QStringLiteral("Name:"));
        m_ui->Label_ObjectClass->setText(QStringLiteral("Class:"));
        return;
    }
    for (int i = 0; i < TZorvDevSecureObjects::RightsAttributeCount; ++i) {
        const auto attribute = static_cast<TZorvDevSecureObjects::RightsAttribute>(i);
        // ReadRightsAttribute() only decides whether the object has an entry for this right. The
        // tick itself comes from the group's document, not from the object's present state.
        if (!TZorvDevSecureObjects::ReadRightsAttribute(component, attribute))
            continue;
        const QString name = TZorvDevSecureObjects::RightsAttributeName(attribute);
        // The item text doubles as the attribute name that RightItemChanged() writes to, so it
        // must not be translated or decorated.
        auto* item = new QListWidgetItem(name, list);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        item->setCheckState(GetGroupAttribute(component, name) ? Qt::Checked : Qt::Unchecked);
    }
    m_ui->Label_Objectname->setText(QStringLiteral("Name: ") + component->objectName());
    const QString className =
        component == m_owner ? RootName() : QString::fromLatin1(component->metaObject()->className());
    m_ui->Label_ObjectClass->setText(QStringLiteral("Class: ") + className);
}

// Anything missing, be it group, element or attribute, reads as not granted. A value that is
// present but no Boolean text makes BooleanText() throw DataError.
bool TFORM_DLG_OBJEKTRECHTE::GetGroupAttribute(const QObject* component, const QString& attribute) const
{
    const GroupWorkDoc* doc = SelectedGroupDoc();
    if (!doc || !component)
        return false;
    const QDomElement root = doc->Document().documentElement();
    if (root.isNull() || root.tagName() != RootName())
        return false;
    const QDomElement element = root.firstChildElement(component->objectName());
    if (element.isNull() || !element.hasAttribute(attribute))
        return false;
    return ObjectRights::BooleanText(element.attribute(attribute));
}

// Changes existing attributes only: elements and attributes come from the defaults, and an unknown
// name is ignored. Setting the value already there does not mark the document as changed.
void TFORM_DLG_OBJEKTRECHTE::SetGroupAttribute(const QString& componentName, const QString& attribute, bool state)
{
    GroupWorkDoc* doc = SelectedGroupDoc();
    if (!doc)
        return;
    QDomElement element = doc->Document().documentElement().firstChildElement(componentName);
    if (element.isNull() || !element.hasAttribute(attribute))
        return;
    const QString value = state ? QStringLiteral("True") : QStringLiteral("False");
    if (element.attribute(attribute) == value)
        return;
    // A QDomElement is a handle onto the document's node, so this writes into the group's document
    // although element is a local variable.
    element.setAttribute(attribute, value);
    doc->SetChanged(true);
}

void TFORM_DLG_OBJEKTRECHTE::RightItemChanged(QListWidgetItem* item)
{
    if (m_filling || !item)
        return;
    if (QObject* component = SelectedComponent())
        SetGroupAttribute(component->objectName(), item->text(), item->checkState() == Qt::Checked);
}

// Both root elements must bear the owner's root name before anything is written, so a document of
// another owner is not stored under this one. On failure the changed mark stays, and a later OK
// tries the group again.
bool TFORM_DLG_OBJEKTRECHTE::SaveGroup(GroupWorkDoc& doc)
{
    TZorvDevSecureObjects* rights = SecObjList();
    if (!m_owner || !rights || doc.IsEmpty())
        return false;
    const QDomElement defaults = rights->Defaults().documentElement();
    if (defaults.isNull() || defaults.tagName() != RootName() ||
        doc.Document().documentElement().tagName() != RootName())
        return false;
    if (!ObjectRights::Save(DbConnection::mainOrThrow(), doc.GroupID(), RootName(), rights->Defaults(), doc.Document()))
        return false;
    doc.SetChanged(false);
    return true;
}

// Owners without a direct child action of this name are simply not refreshed.
void TFORM_DLG_OBJEKTRECHTE::RefreshOwner()
{
    if (!m_owner)
        return;
    if (auto* refresh =
            m_owner->findChild<QAction*>(QStringLiteral("Action_RefreshAfterRights"), Qt::FindDirectChildrenOnly))
        refresh->trigger();
}

// Saves the selected group even when it has no changed mark; other groups' ticks stay pending.
bool TFORM_DLG_OBJEKTRECHTE::SaveRightsOfUsergroup()
{
    GroupWorkDoc* doc = SelectedGroupDoc();
    if (!doc || !SaveGroup(*doc))
        return false;
    RefreshOwner();
    return true;
}

// A failure does not stop the loop or undo earlier saves. If groups 3 and 7 changed and 7 fails, 3
// is stored and unmarked, the owner is refreshed and the message names 7; the next OK tries only
// 7. With no changes it returns true and the dialog closes.
bool TFORM_DLG_OBJEKTRECHTE::SaveChangedGroups()
{
    QStringList failed;
    bool saved = false;
    QTreeWidget* list = m_ui->ListView_Groups;
    // Walks the documents rather than the visible list, so changed groups that the global switch
    // has hidden are saved too.
    for (GroupWorkDoc* doc : findChildren<GroupWorkDoc*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (!doc->Changed())
            continue;
        if (SaveGroup(*doc)) {
            saved = true;
            continue;
        }
        // The id stands in for the name when the group is no longer in the list.
        QString name = QString::number(doc->GroupID());
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            if (list->topLevelItem(i)->data(0, kGroupRole).value<QObject*>() == doc)
                name = list->topLevelItem(i)->text(0);
        failed << name;
    }
    // One refresh after the loop covers all saved groups, even when others failed.
    if (saved)
        RefreshOwner();
    if (!failed.isEmpty()) {
        ShowError(QStringLiteral("Die Objektrechte folgender Benutzergruppen konnten nicht gespeichert werden:\n") +
                  failed.join(QStringLiteral(", ")));
        return false;
    }
    return true;
}

void TFORM_DLG_OBJEKTRECHTE::DiscardGroupChanges()
{
    GroupWorkDoc* doc = SelectedGroupDoc();
    if (!doc)
        return;
    // An empty document is the sign for ChangeRightsOfUsergroup() to read the stored definition
    // again; without this step it would keep the ticks.
    doc->Document() = QDomDocument();
    ChangeRightsOfUsergroup();
}

QTreeWidget* TFORM_DLG_OBJEKTRECHTE::TreeView_ObjectList() const
{
    return m_ui->TreeView_ObjectList;
}
QTreeWidget* TFORM_DLG_OBJEKTRECHTE::ListView_Groups() const
{
    return m_ui->ListView_Groups;
}
// Ticking an item of this list by code has the same effect as a click, because itemChanged does
// not tell the two apart.
QListWidget* TFORM_DLG_OBJEKTRECHTE::CheckListBox_Rights() const
{
    return m_ui->CheckListBox_Rights;
}
QLabel* TFORM_DLG_OBJEKTRECHTE::Label_Objectname() const
{
    return m_ui->Label_Objectname;
}
QLabel* TFORM_DLG_OBJEKTRECHTE::Label_ObjectClass() const
{
    return m_ui->Label_ObjectClass;
}
QCheckBox* TFORM_DLG_OBJEKTRECHTE::CheckBox_GlobalUserGroups() const
{
    return m_ui->CheckBox_GlobalUserGroups;
}
QPushButton* TFORM_DLG_OBJEKTRECHTE::Button_OK() const
{
    return m_ui->Button_OK;
}
QPushButton* TFORM_DLG_OBJEKTRECHTE::Button_Uebernehmen() const
{
    return m_ui->Button_Uebernehmen;
}
QPushButton* TFORM_DLG_OBJEKTRECHTE::Button_Verwerfen() const
{
    return m_ui->Button_Verwerfen;
}
QPushButton* TFORM_DLG_OBJEKTRECHTE::Button_Abbrechen() const
{
    return m_ui->Button_Abbrechen;
}

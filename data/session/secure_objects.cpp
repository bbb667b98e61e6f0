/*
 * Applies a user group's rights to the registered controls, actions and tree nodes of a form.
 * Components are registered first; Apply then captures their design-time values once, loads the
 * group's XML definition from systab_benutzergruppe_rechte, writes the resulting values and builds
 * the tree items last. A component's object name ties it to its XML element, and the owner's class
 * name ties the form to its database row and to the XML root. When the definition is broken or
 * can't be read, the registered components get the least rights instead.
 */
#include "data/session/secure_objects.h"

#include <QAction>
#include <QDomElement>
#include <QDomNamedNodeMap>
#include <QHash>
#include <QMetaProperty>
#include <QTreeWidgetItem>
#include <QWidget>

#include <algorithm>
#include <memory>

#include "data/core/bounded_reader.h"
#include "data/core/conversions.h"
#include "data/core/db_connection.h"
#include "data/core/db_error.h"
#include "data/core/dialogs.h"
#include "data/core/sql_literals.h"
#include "data/core/widget_helpers.h"
#include "data/dataset/dataset_helpers.h"

namespace {
// Capturing, applying and restricting all loop over this list, so an attribute missing here would
// be neither read nor written.
constexpr std::array<TZorvDevSecureObjects::RightsAttribute, TZorvDevSecureObjects::RightsAttributeCount> kAttributes =
    {TZorvDevSecureObjects::Visible, TZorvDevSecureObjects::Enabled, TZorvDevSecureObjects::ReadOnly};

// These are the names of the Qt properties, which differ in case from the XML names that
// RightsAttributeName gives.
const char* propertyName(TZorvDevSecureObjects::RightsAttribute attribute)
{
    switch (attribute) {
    case TZorvDevSecureObjects::Visible:
        return "visible";
    case TZorvDevSecureObjects::Enabled:
        return "enabled";
    case TZorvDevSecureObjects::ReadOnly:
        break;
    }
    return "readOnly";
}

// The value that grants the least: hidden, disabled, read-only.
bool restrictiveValue(TZorvDevSecureObjects::RightsAttribute attribute)
{
    return attribute == TZorvDevSecureObjects::ReadOnly;
}

// Must keep the exact spelling that parseValue accepts, since that comparison regards case.
QString boolText(bool value)
{
    return value ? QStringLiteral("True") : QStringLiteral("False");
}

// Only the two texts the editor writes count; anything else grants nothing.
bool parseValue(TZorvDevSecureObjects::RightsAttribute attribute, const QString& text)
{
    // A text such as "true" in lower case matches neither branch, so it gives false for Visible
    // and Enabled but true for ReadOnly.
    if (text == QLatin1String("True"))
        return true;
    if (text == QLatin1String("False"))
        return false;
    return restrictiveValue(attribute);
}

// An invalid property stands for "this component has no such attribute". A QLineEdit has a
// readOnly flag that passes; a QLabel has none, so the attribute is skipped for it in reading and
// writing alike.
QMetaProperty boolProperty(const QObject* component, TZorvDevSecureObjects::RightsAttribute attribute)
{
    const QMetaObject* meta = component->metaObject();
    const int index = meta->indexOfProperty(propertyName(attribute));
    if (index < 0)
        return {};
    const QMetaProperty property = meta->property(index);
    if (!property.isReadable() || !property.isWritable() || property.metaType().id() != QMetaType::Bool)
        return {};
    return property;
}

// Widgets take Visible and Enabled through their setters, which match the own flags that
// ReadRightsAttribute reads back. ReadOnly, and every attribute of an object that isn't a widget,
// goes through the property system; an attribute the object lacks is passed over silently.
void writeAttribute(QObject* component, TZorvDevSecureObjects::RightsAttribute attribute, bool value)
{
    if (auto* widget = qobject_cast<QWidget*>(component)) {
        if (attribute == TZorvDevSecureObjects::Visible) {
            // isHidden() is the opposite of the wanted value, so equality means a mismatch: hidden
            // (true) and wanted visible (true) calls setVisible, while a widget already in the
            // wanted state isn't touched.
            if (widget->isHidden() == value)
                widget->setVisible(value);
            return;
        }
        if (attribute == TZorvDevSecureObjects::Enabled) {
            widget->setEnabled(value);
            return;
        }
    }
    const QMetaProperty property = boolProperty(component, attribute);
    if (property.isValid())
        property.write(component, value);
}
} // namespace

TZorvDevNodeObject::TZorvDevNodeObject(QObject* parent) : QObject(parent) {}

QString TZorvDevSecureObjects::RightsAttributeName(RightsAttribute attribute)
{
    switch (attribute) {
    case Visible:
        return QStringLiteral("Visible");
    case Enabled:
        return QStringLiteral("Enabled");
    case ReadOnly:
        break;
    }
    return QStringLiteral("ReadOnly");
}

// Answers which node codes a group may see without opening the form: a throwaway owner carries the
// form's class name, the codes become nodes, and Apply runs on them as it would for the real form.
// A code that the definition doesn't mention keeps the visibility a new node starts with.
QSet<QString> TZorvDevSecureObjects::VisibleNodes(DbConnection& connection, const QString& ownerClass,
                                                  const QStringList& codes, int groupId, bool skipGroup)
{
    // On the stack, so that leaving the function also destroys the rights object and its nodes,
    // which are its children.
    QWidget owner;
    // Has to be set before Apply, which finds the database row and the XML root by this name;
    // without it the class would be plain QWidget.
    owner.setProperty(OwnerClassNameProperty, ownerClass);
    TZorvDevSecureObjects* rights = Create(&owner);
    if (!rights)
        return {};
    // Without an action and a parent node BuildNodes makes no tree item for these nodes; only
    // their Visible value is of use here.
    for (const QString& code : codes)
        rights->AddNode(code, {}, nullptr, nullptr);
    try {
        rights->Apply(connection, groupId, skipGroup);
    } catch (const DataError&) {
        // Apply left every entry hidden.
    }
    QSet<QString> visible;
    for (const QString& code : codes) {
        const auto* node = rights->findChild<TZorvDevNodeObject*>(code, Qt::FindDirectChildrenOnly);
        if (node && node->Visible())
            visible.insert(code);
    }
    return visible;
}

// Each refusal shows a message and gives nullptr, so callers have to test the result. The new
// object becomes a child of the owner, which destroys it, and is also found through that link when
// a second one is asked for.
TZorvDevSecureObjects* TZorvDevSecureObjects::Create(QObject* owner)
{
    if (!owner) {
        ShowPlain(QStringLiteral("Kein OwnerObject vorhanden!"));
        return nullptr;
    }
    auto* widget = qobject_cast<QWidget*>(owner);
    if (!widget) {
        ShowPlain(QStringLiteral("Owner muss TForm oder TFrame sein!"));
        return nullptr;
    }
    if (owner->findChild<TZorvDevSecureObjects*>(QString(), Qt::FindDirectChildrenOnly)) {
        ShowPlain(QStringLiteral("Es existiert bereits ein Object vom Typ SecureObjects!"));
        return nullptr;
    }
    return new TZorvDevSecureObjects(widget);
}

TZorvDevSecureObjects::TZorvDevSecureObjects(QWidget* owner) : QObject(owner)
{
    setObjectName(QStringLiteral("SecObjList"));
}

QWidget* TZorvDevSecureObjects::Owner() const
{
    return qobject_cast<QWidget*>(parent());
}

// The property goes before the real class name, so a widget can stand in for another form, as
// VisibleNodes does.
QString TZorvDevSecureObjects::OwnerClassName() const
{
    const QWidget* owner = Owner();
    if (!owner)
        return {};
    const QString fixed = owner->property(OwnerClassNameProperty).toString();
    return fixed.isEmpty() ? QString::fromLatin1(owner->metaObject()->className()) : fixed;
}

// No value means that the component lacks the attribute, which is not the same as false. The own
// flag matters because a form not yet shown would answer false to isVisible() for its controls;
// taken as design values, these would make ApplyDefinition hide them all.
std::optional<bool> TZorvDevSecureObjects::ReadRightsAttribute(const QObject* component, RightsAttribute attribute)
{
    if (!component)
        return std::nullopt;
    if (auto* widget = qobject_cast<const QWidget*>(component)) {
        // isVisible()/isEnabled() also answer for the parents; the snapshot wants the widget's own flag.
        if (attribute == Visible)
            return !widget->isHidden();
        if (attribute == Enabled)
            return !widget->testAttribute(Qt::WA_ForceDisabled);
    }
    const QMetaProperty property = boolProperty(component, attribute);
    if (!property.isValid())
        return std::nullopt;
    return property.read(component).toBool();
}

// Registered objects can be destroyed elsewhere, which leaves a null pointer in their entry.
void TZorvDevSecureObjects::pruneDestroyed()
{
    std::erase_if(m_entries, [](const Entry& entry) { return entry.object.isNull(); });
}

// The name is the key to the XML element, hence the refusal of an empty one. Null is ignored, and
// adding a known object again changes nothing, so its captured design values stay.
void TZorvDevSecureObjects::AddComponent(QObject* component)
{
    if (!component)
        return;
    if (component->objectName().isEmpty())
        throw DataError(QStringLiteral("TZorvDevSecureObjects.AddComponent: Component has empty Name"));
    pruneDestroyed();
    // Compares the object, not its name: two objects of the same name are both registered and
    // receive the rights of the same XML element.
    const bool known = std::any_of(m_entries.begin(), m_entries.end(),
                                   [component](const Entry& entry) { return entry.object == component; });
    if (!known)
        m_entries.push_back(Entry{component, false, {}, {}});
}

void TZorvDevSecureObjects::AddAction(QAction* action)
{
    AddComponent(action);
}

void TZorvDevSecureObjects::AddDBEdit(QWidget* edit)
{
    AddComponent(edit);
}

// A code already in use gets its existing node back with new text, action and parent. Its entry
// and the design values captured for it remain, so a repeated call doesn't take restricted values
// for the design. A new node needs its name before AddComponent, which throws on an empty one.
TZorvDevNodeObject* TZorvDevSecureObjects::AddNode(const QString& code, const QString& text, QAction* action,
                                                   QTreeWidgetItem* parentNode)
{
    auto* node = findChild<TZorvDevNodeObject*>(code, Qt::FindDirectChildrenOnly);
    if (!node) {
        node = new TZorvDevNodeObject(this);
        node->setObjectName(code);
    }
    AddComponent(node);
    node->SetText(text);
    node->SetAction(action);
    node->SetParentNode(parentNode);
    return node;
}

void TZorvDevSecureObjects::RemoveNodes()
{
    // The list is a copy, so the nodes can leave the parent and be deleted while it is walked.
    const auto nodes = findChildren<TZorvDevNodeObject*>(QString(), Qt::FindDirectChildrenOnly);
    for (TZorvDevNodeObject* node : nodes) {
        node->setParent(nullptr);
        std::unique_ptr<TZorvDevNodeObject> gone(node);
    }
    // Drops the entries of the deleted nodes at once; a node added later under the same code is
    // captured afresh.
    pruneDestroyed();
}

QList<QObject*> TZorvDevSecureObjects::Registered() const
{
    QList<QObject*> list;
    for (const Entry& entry : m_entries)
        if (entry.object)
            list << entry.object.data();
    return list;
}

void TZorvDevSecureObjects::BuildDefaults()
{
    // The loop below uses each entry's object without a null test and relies on this.
    pruneDestroyed();
    const QString rootName = OwnerClassName();
    if (rootName.isEmpty())
        return;
    // Made only once, so the elements captured by earlier calls stay while components registered
    // later are added.
    if (m_defaults.documentElement().isNull()) {
        m_defaults = QDomDocument();
        m_defaults.appendChild(m_defaults.createProcessingInstruction(
            QStringLiteral("xml"), QStringLiteral("version=\"1.0\" encoding=\"UTF-8\"")));
        m_defaults.appendChild(m_defaults.createElement(rootName));
    }
    QDomElement root = m_defaults.documentElement();
    for (Entry& entry : m_entries) {
        // Capturing a second time would read values that rights have already changed. If group 1
        // hid a button designed as visible, a new capture would record False, and group 2 without
        // a definition would never see it again.
        if (entry.captured)
            continue;
        entry.captured = true;
        // Kept as it was at capture, so renaming the object later doesn't cut it off from its
        // element in the definition.
        entry.name = entry.object->objectName();
        for (RightsAttribute attribute : kAttributes) {
            entry.design[attribute] = ReadRightsAttribute(entry.object, attribute);
            // An attribute the component lacks gets no XML attribute, and a component with none of
            // the three gets no element.
            if (!entry.design[attribute])
                continue;
            QDomElement element = root.firstChildElement(entry.name);
            if (element.isNull())
                element = root.appendChild(m_defaults.createElement(entry.name)).toElement();
            element.setAttribute(RightsAttributeName(attribute), boolText(*entry.design[attribute]));
        }
    }
}

// None means there is nothing to apply, Broken that a row exists but can't be used. Errors of the
// query itself aren't caught here; Apply deals with them.
TZorvDevSecureObjects::Definition TZorvDevSecureObjects::LoadGroupDefinition()
{
    // Emptied first, so that only a return of Loaded leaves rights in it.
    m_groupRights = QDomDocument();
    const QString rootName = OwnerClassName();
    if (rootName.isEmpty() || !m_connection)
        return Definition::None;
    // Both values go in with a single arg call, so a "%2" inside the name would not be taken for
    // the place of the group.
    const SqlRows rows = m_connection->select(QStringLiteral("SELECT * FROM\n"
                                                             "systab_benutzergruppe_rechte\n"
                                                             "WHERE 1\n"
                                                             "AND\n"
                                                             "Rootobject = %1\n"
                                                             "AND\n"
                                                             "Benutzergruppe_ID = %2")
                                                  .arg(sqlfString(rootName), QString::number(m_groupId)));
    if (rows.rows.empty())
        return Definition::None;
    // Two rows can't both hold: neither may decide, so the group gets nothing.
    if (rows.rows.size() == 1) {
        const QString text = rows.value(0, QStringLiteral("Definition")).toString();
        try {
            const QDomDocument document =
                ReadBoundedDom(text, QStringLiteral("Die Sicherheitsdefinition „%1“").arg(rootName));
            // A definition whose root names another class, or spells this one in other case,
            // counts as broken.
            if (document.documentElement().tagName() == rootName) {
                m_groupRights = document;
                return Definition::Loaded;
            }
        } catch (const InputRefused&) {
            // Broken as any other unreadable definition.
        }
    }
    // Reached with more than one row, with text that ReadBoundedDom refuses, and with a wrong
    // root.
    ShowError(QStringLiteral("Fehlerhafte Sicherheitsdefinition!"));
    return Definition::Broken;
}

// Lays the group's values over the design values and writes the result. With an empty
// m_groupRights this restores the design, which is how skipGroup and a group without a row are
// served.
void TZorvDevSecureObjects::ApplyDefinition()
{
    QHash<QString, QDomElement> groupElements;
    const QDomElement groupRoot = m_groupRights.documentElement();
    if (!groupRoot.isNull() && groupRoot.tagName() == OwnerClassName()) {
        // When a tag occurs twice, the first element counts and the later one is ignored as a
        // whole.
        for (QDomElement element = groupRoot.firstChildElement(); !element.isNull();
             element = element.nextSiblingElement())
            if (!groupElements.contains(element.tagName()))
                groupElements.insert(element.tagName(), element);
    }

    for (const Entry& entry : m_entries) {
        if (!entry.object || !entry.captured)
            continue;
        // Starts from the design, not from the present state, so a right that this group doesn't
        // mention returns to its design value. Design Visible and Enabled true with
        // Visible="False" stored gives false and true.
        std::array<std::optional<bool>, RightsAttributeCount> values = entry.design;
        const auto found = groupElements.constFind(entry.name);
        if (found != groupElements.constEnd()) {
            // Attribute names are matched regardless of case; when one is given twice, the
            // value that grants less wins.
            std::array<std::optional<bool>, RightsAttributeCount> stored;
            const QDomNamedNodeMap attributes = found->attributes();
            for (int i = 0; i < attributes.count(); ++i) {
                const QDomAttr attr = attributes.item(i).toAttr();
                for (RightsAttribute attribute : kAttributes) {
                    if (attr.name().compare(RightsAttributeName(attribute), Qt::CaseInsensitive) != 0)
                        continue;
                    const bool value = parseValue(attribute, attr.value());
                    // Visible="True" followed by visible="False" ends as false, since false is the
                    // restrictive value; in reverse order the later True is turned away. For
                    // ReadOnly it is True that wins.
                    if (!stored[attribute] || value == restrictiveValue(attribute))
                        stored[attribute] = value;
                }
            }
            // A stored value counts only where the component has that attribute; the definition
            // can't add one.
            for (RightsAttribute attribute : kAttributes)
                if (values[attribute] && stored[attribute])
                    values[attribute] = stored[attribute];
        }
        for (RightsAttribute attribute : kAttributes)
            if (values[attribute])
                writeAttribute(entry.object, attribute, *values[attribute]);
    }
}

// Asks the component itself instead of the captured design, so entries that were never captured
// are restricted too. The design values stay untouched, and a later ApplyDefinition can bring them
// back.
void TZorvDevSecureObjects::ApplyRestricted()
{
    for (const Entry& entry : m_entries) {
        if (!entry.object)
            continue;
        for (RightsAttribute attribute : kAttributes)
            if (ReadRightsAttribute(entry.object, attribute))
                writeAttribute(entry.object, attribute, restrictiveValue(attribute));
    }
}

// Has to run after the values are written, because it reads the visibility they set. Items are
// appended in the order of registration, and the answer tells whether anything is registered, not
// whether an item was made.
bool TZorvDevSecureObjects::BuildNodes()
{
    pruneDestroyed();
    for (const Entry& entry : m_entries) {
        auto* node = qobject_cast<TZorvDevNodeObject*>(entry.object.data());
        if (!node)
            continue;
        // Only the pointer is dropped; the earlier item belongs to its tree and isn't deleted
        // here.
        node->m_treeNode = nullptr;
        if (!node->m_action || !node->m_visible || !node->m_parentNode)
            continue;
        // The constructor appends the item to the parent node, which owns it from then on.
        auto* item = new QTreeWidgetItem(node->m_parentNode, QStringList{node->m_text});
        SetTreeNodeAction(item, node->m_action);
        node->m_treeNode = item;
    }
    return !m_entries.empty();
}

bool TZorvDevSecureObjects::Apply(DbConnection& connection, int groupId, bool skipGroup)
{
    m_connection = &connection;
    m_groupId = groupId;
    // Must come before any value is written, or newly registered components would be captured with
    // rights already applied.
    BuildDefaults();
    // Emptied for administrators too, so a definition loaded for an earlier user can't linger.
    m_groupRights = QDomDocument();
    Definition definition = Definition::None;
    if (!skipGroup) {
        try {
            definition = LoadGroupDefinition();
        } catch (...) {
            // The values of an earlier user (or the design-time ones) must not survive an unread definition.
            ApplyRestricted();
            BuildNodes();
            throw;
        }
    }
    // Only a broken definition restricts. With None the group gets the design values, with Loaded
    // those overlaid by its own.
    if (definition == Definition::Broken)
        ApplyRestricted();
    else
        ApplyDefinition();
    return BuildNodes();
}

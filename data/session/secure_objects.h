#pragma once

#include <QDomDocument>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>
#include <vector>

class DbConnection;
class QAction;
class QTreeWidgetItem;
class QWidget;

// One navigation entry under rights control. Its objectName is the entry's three-letter
// rights code; Apply turns it into a tree node below ParentNode while it stays visible.
class TZorvDevNodeObject : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool visible READ Visible WRITE SetVisible)
public:
    explicit TZorvDevNodeObject(QObject* parent = nullptr);

    // The tree item is not owned; it must outlive the entry's next Apply (the navigation
    // trees are emptied and rebuilt together with the entries).
    QTreeWidgetItem* ParentNode() const { return m_parentNode; }
    void SetParentNode(QTreeWidgetItem* node) { m_parentNode = node; }
    QAction* Action() const { return m_action; }
    void SetAction(QAction* action) { m_action = action; }
    QString Text() const { return m_text; }
    void SetText(const QString& text) { m_text = text; }
    bool Visible() const { return m_visible; }
    void SetVisible(bool visible) { m_visible = visible; }

    // The node the last Apply built for this entry, or nullptr.
    QTreeWidgetItem* TreeNode() const { return m_treeNode; }

private:
    friend class TZorvDevSecureObjects;

    QTreeWidgetItem* m_parentNode = nullptr;
    QPointer<QAction> m_action;
    QString m_text;
    bool m_visible = true;
    QTreeWidgetItem* m_treeNode = nullptr;
};

// The dynamic property that carries a form's or frame's fixed class name ("TFRAME_Kundenuebersicht"):
// the owner sets it, the rights are stored under it. The C++ class name may differ (a screen may
// be built by a class of another name), so it counts only for owners without the property.
inline constexpr char OwnerClassNameProperty[] = "movantaClassName";

// The rights component of a form or frame ("SecObjList"). The owner registers the widgets,
// actions and navigation entries that are under rights control; Apply gives each of them
// back its design-time Visible/Enabled/ReadOnly and then the values that the user group's
// stored definition sets for the owner's class (the rights XML in systab_benutzergruppe_rechte,
// root element = owner's class name, one child per component name, attributes "True"/"False").
//
// Safety: a stored definition only ever touches registered components and only these three
// attributes. Whenever the group's definition can't be read reliably (malformed text, a root of
// another name, an ambiguous row, a database error) every registered component is set to its
// most restrictive state rather than falling back to the design-time values, which usually
// grant everything. Attribute values other than "True"/"False" count as the restrictive value.
class TZorvDevSecureObjects : public QObject {
    Q_OBJECT
public:
    enum RightsAttribute { Visible, Enabled, ReadOnly };
    static constexpr int RightsAttributeCount = 3;
    // "Visible", "Enabled", "ReadOnly": the attribute names of the rights XML.
    static QString RightsAttributeName(RightsAttribute attribute);

    // Creates the owner's rights component. A missing owner, an owner that is not a widget
    // (form or frame) or a second rights component on the owner is refused with a plain
    // message box; the creation then ends silently with nullptr.
    static TZorvDevSecureObjects* Create(QObject* owner);

    // Registers a component by its objectName: nothing for nullptr, a component already
    // registered stays once; throws DataError for an empty name.
    void AddComponent(QObject* component);
    void AddAction(QAction* action);
    void AddDBEdit(QWidget* edit);
    // The navigation entry of that code (an existing one of this component, or a new
    // registered one), with caption, action and parent node set.
    TZorvDevNodeObject* AddNode(const QString& code, const QString& text, QAction* action, QTreeWidgetItem* parentNode);
    // Unregisters and destroys every navigation entry, so that the next user's entries can be
    // registered afresh. Tree nodes built for them stay with their tree.
    void RemoveNodes();

    // Restores the design-time values, then applies the group's definition for the owner's
    // class unless skipGroup (administrators) is set, and builds the tree nodes of the visible
    // navigation entries. True when any component is registered. A database error leaves
    // every registered component restricted and is passed on.
    bool Apply(DbConnection& connection, int groupId, bool skipGroup);

    // The navigation entries (codes) the group's rights show on the owner class's screen, read now
    // on a rights object of its own, so the rights of the screen at work stay as they are. An
    // unreadable definition shows none.
    static QSet<QString> VisibleNodes(DbConnection& connection, const QString& ownerClass, const QStringList& codes,
                                      int groupId, bool skipGroup);

    // Takes the design-time snapshot of every registered component that has none yet: the first
    // Apply takes it for all; components registered later get theirs at their first Apply.
    // The object-rights editor may call it for owners that never apply.
    void BuildDefaults();

    QWidget* Owner() const;
    // The owner's OwnerClassNameProperty; its Qt class name when that is not set.
    QString OwnerClassName() const;
    // The registered components in registration order (destroyed ones are left out).
    QList<QObject*> Registered() const;
    // The design-time values in the rights XML; empty before the first snapshot.
    const QDomDocument& Defaults() const { return m_defaults; }
    // The definition loaded for the group by the last Apply; empty when there was none.
    const QDomDocument& GroupRights() const { return m_groupRights; }
    int GroupID() const { return m_groupId; }

    // The component's own value of a rights attribute, nullopt when it has no such settable
    // property (a widget's Visible/Enabled are its own flags, not inherited from its parents).
    static std::optional<bool> ReadRightsAttribute(const QObject* component, RightsAttribute attribute);

private:
    explicit TZorvDevSecureObjects(QWidget* owner);

    struct Entry {
        QPointer<QObject> object;
        bool captured = false;
        QString name; // at capture time, the element name in Defaults
        std::array<std::optional<bool>, RightsAttributeCount> design;
    };
    enum class Definition { None, Loaded, Broken };

    void pruneDestroyed();
    Definition LoadGroupDefinition();
    void ApplyDefinition();
    void ApplyRestricted();
    bool BuildNodes();

    std::vector<Entry> m_entries;
    DbConnection* m_connection = nullptr;
    int m_groupId = 0;
    QDomDocument m_defaults;
    QDomDocument m_groupRights;
};

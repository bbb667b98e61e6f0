#pragma once

// TFORM_DLG_OBJEKTRECHTE ("Objektrechte", object rights): the editor of a user group's rights.

#include <QDialog>
#include <QDomDocument>
#include <QPointer>

#include <memory>

class QListWidgetItem;
class QTreeWidget;
class QTreeWidgetItem;
class QCheckBox;
class QLabel;
class QListWidget;
class QPushButton;
class TZorvDevADODataSet;
class TZorvDevSecureObjects;

namespace Ui {
class TFORM_DLG_OBJEKTRECHTE;
}

// One user group's working copy of the rights document while the editor is open, named
// "GroupXMLData_" + the group's Benutzergruppe_ID.
class GroupWorkDoc : public QObject {
    Q_OBJECT
public:
    static constexpr int PrefixLength = 13;
    static QString NameOf(int groupId) { return QStringLiteral("GroupXMLData_") + QString::number(groupId); }

    GroupWorkDoc(int groupId, QObject* owner);
    // Read back from the name.
    int GroupID() const { return objectName().mid(PrefixLength).toInt(); }
    QDomDocument& Document() { return m_document; }
    const QDomDocument& Document() const { return m_document; }
    bool IsEmpty() const { return m_document.documentElement().isNull(); }
    // Ticks set since the document was read or last saved.
    bool Changed() const { return m_changed; }
    void SetChanged(bool changed) { m_changed = changed; }

private:
    QDomDocument m_document;
    bool m_changed = false;
};

// "Objektrechte verwalten": which registered objects of one form or frame each user group may
// see, use or edit. A group starts from the owner's design-time values with its stored definition
// laid over them; "Übernehmen" stores the selected group, "&OK" stores every group with changes
// and closes, "Abbrechen" closes and forgets the changes. Stored is only what differs from the
// design-time values; after storing, the owner's "Action_RefreshAfterRights" runs when it has one.
class TFORM_DLG_OBJEKTRECHTE : public QDialog {
    Q_OBJECT
public:
    explicit TFORM_DLG_OBJEKTRECHTE(QWidget* parent = nullptr);
    ~TFORM_DLG_OBJEKTRECHTE() override;

    // For administrators only: prepares the editor for the owner and shows it modally. True when
    // it was closed with OK (everything changed is stored then).
    static bool Execute(QWidget* owner);

    // Prepares the dialog for an owner (a form or frame with its "SecObjList").
    void LoadObjects(QWidget* owner);
    // "Übernehmen": stores the selected group; false when nothing could be stored.
    bool SaveRightsOfUsergroup();
    // "&OK": stores every group with changes; false (and a message) when one could not be stored.
    bool SaveChangedGroups();
    // "Änderungen verwerfen": the selected group goes back to what is stored.
    void DiscardGroupChanges();
    // The groups of the current location, and with global the groups of every location (255).
    void LoadGroups(bool global);
    void FillGroupList();
    // Selecting a group: its working document is built on first use.
    void ChangeRightsOfUsergroup();
    void ShowObjectRights(QObject* component);
    bool GetGroupAttribute(const QObject* component, const QString& attribute) const;
    void SetGroupAttribute(const QString& componentName, const QString& attribute, bool state);

    GroupWorkDoc* SelectedGroupDoc() const;
    QWidget* Owner() const { return m_owner; }
    QString RootName() const;

    QTreeWidget* TreeView_ObjectList() const;
    QTreeWidget* ListView_Groups() const;
    QListWidget* CheckListBox_Rights() const;
    QLabel* Label_Objectname() const;
    QLabel* Label_ObjectClass() const;
    QCheckBox* CheckBox_GlobalUserGroups() const;
    QPushButton* Button_OK() const;
    QPushButton* Button_Uebernehmen() const;
    QPushButton* Button_Verwerfen() const;
    QPushButton* Button_Abbrechen() const;
    TZorvDevADODataSet* ADOQuery_Usergroups() const { return m_groups; }

private:
    TZorvDevSecureObjects* SecObjList() const;
    QObject* SelectedComponent() const;
    GroupWorkDoc* DocOfGroup(int groupId);
    bool SaveGroup(GroupWorkDoc& doc);
    void RefreshOwner();
    void RightItemChanged(QListWidgetItem* item);

    std::unique_ptr<Ui::TFORM_DLG_OBJEKTRECHTE> m_ui;
    QPointer<QWidget> m_owner;
    TZorvDevADODataSet* m_groups;
    bool m_filling = false;
};

#pragma once

// TFRAME_DEFAULT_ADMIN_USER_ZorvDevCtrl ("Administration: Benutzer", user): the user card.

#include <QStringList>

#include <memory>

#include "shell/frames/frame_admin.h"

class Dataset;
class DatasetModel;
class FieldLink;
class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QToolButton;
class TZorvDevADODataSet;
class TZorvDevDbGrid;

namespace Ui {
class TFRAME_DEFAULT_ADMIN_USER_ZorvDevCtrl;
}

// The user card: names, login, validity, blocking, administrator and supervisor flags, group,
// staff record, the locations where the user may log in and the special delete and change rights
// of non-administrators. Only administrators can open it. Opened through ShowUserCard, which
// calls LoadUser ("0" for a new user); saved with Ctrl+S or the save button.
class TFRAME_DEFAULT_ADMIN_USER_ZorvDevCtrl : public TFRAME_DEFAULT_ADMIN_ZorvDevCtrl {
    Q_OBJECT
public:
    explicit TFRAME_DEFAULT_ADMIN_USER_ZorvDevCtrl(QObject* owner = nullptr);
    ~TFRAME_DEFAULT_ADMIN_USER_ZorvDevCtrl() override;

    static QString StaticClassName() { return QStringLiteral("TFRAME_DEFAULT_ADMIN_USER_ZorvDevCtrl"); }
    QString ClassName() const override { return StaticClassName(); }

    // Refuses non-administrators, then reads the groups of the location and the staff.
    void AfterConstruction() override;
    void ShowNoRightsMessage() override;
    // Asks whether unsaved changes are to be saved.
    bool CanCloseFrame() override;

    // The user row ("" or "0": a new one) and the user's locations.
    Q_INVOKABLE void LoadUser(const QString& benutzerId);
    // Posts the user row when it really changed and writes every changed location tick; true when
    // nothing is left unsaved, false when a check refused the row (its message was shown and the
    // input stays in the card).
    Q_INVOKABLE bool SaveUser();
    // "Passwort setzen".
    void SetPassword();
    // Back to the stored values of the user row and the locations.
    void Undo();
    // True while the user row or the location ticks hold unsaved changes.
    bool HasChanges() const;
    // The location ticks hold changes not saved yet.
    bool StandorteChanged() const;
    // The Benutzer_ID of the loaded user; 0 for a new one.
    int BenutzerID() const;

    // The labels of the rights masks; row n stands for bit n.
    static const QStringList& LoeschrechteLabels();
    static const QStringList& AenderrechteLabels();

    TZorvDevADODataSet* ADOQuery_Benutzer() const { return m_user; }
    TZorvDevADODataSet* ADOQuery_StandorteBenutzer() const { return m_standorte; }
    TZorvDevADODataSet* ADOQuery_Benutzergruppen() const { return m_groups; }
    TZorvDevADODataSet* ADOQuery_MA() const { return m_staff; }
    Dataset* ClientDataSetLoeschrechte() const { return m_loeschrechte.get(); }
    Dataset* ClientDataSetAenderrechte() const { return m_aenderrechte.get(); }
    QToolButton* ToolButtonSave() const { return m_saveButton; }
    QToolButton* ToolButton_Undo() const { return m_undoButton; }
    QPushButton* Button_Passwort() const;
    QLineEdit* DBEdit_Benutzername() const;
    QCheckBox* DBCheckBox_Gesperrt() const;
    QWidget* PanelStandorte() const;
    QGroupBox* GroupBoxLoeschrechte() const;
    TZorvDevDbGrid* ZorvDevDbGridStandortBenutzer() const;
    TZorvDevDbGrid* ZorvDevDbGridLoeschrechte() const;
    TZorvDevDbGrid* ZorvDevDbGridAenderrechte() const;

protected:
    void ExtSaveExecute() override { SaveUser(); }
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setUpDatasets();
    void linkUserEdits();
    void setUpGrids();
    void setUpToolBar();
    void connectDatasets();
    void LoadGroups();
    void LoadStaff();
    void LoadUserStandorte(int benutzerId);
    void SetUpRightsGrid(TZorvDevDbGrid* grid, Dataset* rights, const QString& maskField);
    void ToggleRight(Dataset* rights, const QString& maskField);
    void FillRightsGrid();
    bool WriteStandorte(int benutzerId);
    void ShowTitle();
    void UpdateButtons();
    void UpdateVisibility();
    void UserNewRecord(Dataset& user);
    void UserBeforePost(Dataset& user);
    void UserAfterPost(Dataset& user);
    int CurrentStandortID() const;

    std::unique_ptr<Ui::TFRAME_DEFAULT_ADMIN_USER_ZorvDevCtrl> m_ui;
    TZorvDevADODataSet* m_user;
    TZorvDevADODataSet* m_standorte;
    TZorvDevADODataSet* m_groups;
    TZorvDevADODataSet* m_staff;
    std::unique_ptr<Dataset> m_loeschrechte;
    std::unique_ptr<Dataset> m_aenderrechte;
    DatasetModel* m_groupsModel;
    DatasetModel* m_staffModel;
    QToolButton* m_saveButton;
    QToolButton* m_undoButton;
    QList<FieldLink*> m_links;
    // Set by the post of a new user row: its id as the server gave it.
    int m_insertedId = 0;
    bool m_postingNew = false;
};

#pragma once

// TFRAME_KKListe ("Krankenkassen-Liste", list of health insurers): the insurers screen.

#include <QString>

#include <memory>

#include "data/dataset/ado_components.h"
#include "shell/lists/frame_list.h"

class QMenu;
class QPushButton;
class QToolButton;
class TFrame_AddressEdit;

namespace Ui {
class TFRAME_KKListe_Details;
}

// The tables of the insurers and their contact persons.
inline const QString InsurerTable = QStringLiteral("tab_krankenkassen_daten");
inline const QString InsurerPersonTable = QStringLiteral("tab_ansprechpartner");

// "Krankenkassenliste": the statutory health insurers (archived ones too) and, for the selected
// insurer, its contact persons with their addresses and each person's contacts. Insurers are
// shared by all locations; contact persons, their contacts and addresses live at the shared
// location 60000. One edit at a time: an insurer (new or existing), a new contact person or a
// new contact; while it runs, the lists and the other buttons rest.
class TFRAME_KKListe : public TFRAME_DEFAULT_LIST {
    Q_OBJECT
public:
    enum class EditMode { None, Insurer, ContactPerson, Contact };

    explicit TFRAME_KKListe(QObject* owner = nullptr);
    ~TFRAME_KKListe() override;

    static QString StaticClassName() { return QStringLiteral("TFRAME_KKListe"); }
    QString ClassName() const override { return StaticClassName(); }

    void AfterConstruction() override;
    // A pending edit asks whether to save it; the frame closes only after a save that worked.
    bool CanCloseFrame() override;

    // The list for the search edit's text, at the insurer shown before when it is still there.
    void SearchInsurers();
    void LoadContactPersons(const QString& kassenNr);
    void LoadContacts(const QString& ansprechpartnerId);
    // Opens the selected insurer in the edit area.
    void EditSelectedInsurer();
    // The checks of an insurer's number and name; shows what is missing and answers false.
    bool ValidateInsurer();
    bool SaveInsurer();
    bool SaveContactPerson();
    // Asks, then deletes the selected contact person with its contacts and address, unless
    // another user holds one of them.
    bool DeleteContactPerson();

    void Button_New_ListeClick();
    void Button_Edit_ListeClick() { EditSelectedInsurer(); }
    // "Speichern" of the insurer or contact person; true when it was saved.
    bool Button_Save_ListeDetailsClick();
    void Button_Cancel_ListeDetailsClick();
    void Button_New_DetailsClick();
    void Button_Delete_DetailsClick() { (void)DeleteContactPerson(); }
    void Button_New_SubDetailsClick();
    // "Speichern" of a contact; true when it was saved.
    bool Button_SaveClick();
    void Button_Cancel_SubDetailsClick();
    void Button_Delete_SubDetailsClick();
    void Edit_KKNameChange();

    EditMode Mode() const { return m_mode; }
    TZorvDevADODataSet& ADOQuery_Liste() { return m_liste; }
    TZorvDevADODataSet& ADOQuery_Details() { return m_details; }
    TZorvDevADODataSet& ADOQuery_SubDetails() { return m_subDetails; }
    TZorvDevADODataSet& ADOQuery_Ansprechpartner() { return m_person; }
    TZorvDevADODataSet& ADOQuery_Kontakt() { return m_contact; }
    TFrame_AddressEdit* AddressEdit() const { return m_address; }

protected:
    // Starts editing a new insurer or the selected one.
    virtual void BeginMasterEdit(bool isNew);
    // Writes the insurer row; true when it went through (also when there was nothing to write).
    virtual bool WriteMasterRecord();

    void Action_Open_Edit_SelectedRecordExecute() override { EditSelectedInsurer(); }
    void Action_MasterData_FirstExecute() override { NavigateDataSet(&m_liste, 0); }
    void Action_MasterData_PriorExecute() override { NavigateDataSet(&m_liste, 1); }
    void Action_MasterData_NextExecute() override { NavigateDataSet(&m_liste, 2); }
    void Action_MasterData_LastExecute() override { NavigateDataSet(&m_liste, 3); }
    void ExtRefreshExecute() override { SearchInsurers(); }
    void ZorvDevDbGrid_MasterdataGridSortChange() override;

private:
    void setUpDatasets();
    void connectButtons();
    void openList(const QString& keep);
    void followSelection();
    void rereadList();
    void OnChildCancelExecute();
    void endEdits();
    void endContactPersonEdit();
    void endContactEdit();
    void enterMode(EditMode mode);
    void leaveMode();
    void showEditArea(bool insurer, bool person, bool address, bool contact);
    void updateDetailButtons();
    void setBrowsing(bool browsing);
    TFrame_AddressEdit* ensureAddressEditor();
    bool insurerChanged() const;
    bool saveEditArea();
    void releaseInsurerLock();
    void showListMenu(const QPoint& pos);
    QString currentKassenNr() const;
    QString currentPersonId() const;
    int currentPersonStandort() const;

    std::unique_ptr<Ui::TFRAME_KKListe_Details> m_ui;
    TZorvDevADODataSet m_liste;
    TZorvDevADODataSet m_details;
    TZorvDevADODataSet m_subDetails;
    TZorvDevADODataSet m_person;
    TZorvDevADODataSet m_contact;
    Dataset m_kontaktarten;
    TFrame_AddressEdit* m_address = nullptr;
    QPushButton* m_newButton = nullptr;
    QPushButton* m_editButton = nullptr;
    QMenu* m_listMenu = nullptr;
    EditMode m_mode = EditMode::None;
    bool m_isNewInsurer = false;
    QString m_storedName;   // the insurer's name as stored, while it is edited
    QString m_editedNumber; // the insurer being edited
    bool m_nameLocked = false;
    bool m_scrollSuppressed = false;
    bool m_rereadQueued = false;
    QString m_loadedKassenNr; // whose contact persons are shown
};

#pragma once

// TFRAME_Kundenuebersicht ("Kundenübersicht", customer overview): the customer list.

#include <QString>

#include "shell/lists/frame_list_ctrl.h"

class QAction;
class QCheckBox;
class QMenu;
class QToolButton;
class TFrame_FilterTabSet;
class TZorvDevADODataSet;

// "Kundenübersicht": the customers of the current location, searched by name, address, number
// and contact data in one statement, or narrowed to a letter of the surname. From the selected
// row it opens the customer card, the remarks, the check-in by hand and the DSGVO entries
// (export and deletion), each only while its service is part of the program.
class TFRAME_Kundenuebersicht : public TFRAME_DEFAULT_LIST_ZorvDevCtrl {
    Q_OBJECT
public:
    explicit TFRAME_Kundenuebersicht(QObject* owner = nullptr);
    ~TFRAME_Kundenuebersicht() override;

    static QString StaticClassName() { return QStringLiteral("TFRAME_Kundenuebersicht"); }
    QString ClassName() const override { return StaticClassName(); }

    // Builds the field lists and runs the first search: the surnames beginning with "A" or "Ä".
    void AfterConstruction() override;
    void FrameShown() override;
    // Registers the list as "Kundenliste".
    bool CanPrint() override;

    // The statement of a search for the text with the switches and the letter tab as they are.
    QString SqlKunden(const QString& searchText);

    // ---- the selected row
    void LoadSelectedKN();
    void OpenFormBemerkungen();
    void CheckInKN();
    void KundeExport();
    void KundeLoeschen();
    // Enable the entries when the menus open.
    void GridMenuOpening();
    void DsgvoMenuOpening();

    TZorvDevADODataSet& ADOQuery_Kunden() const { return *m_kunden; }
    TFrame_FilterTabSet* FilterTabSet() const { return m_tabs; }
    QCheckBox* CheckBox_InaktiveKunden() const { return m_inaktive; }
    QMenu* PopupMenu_Grid() const { return m_gridMenu; }
    QMenu* PopupMenu_DSGVO() const { return m_dsgvoMenu; }
    QToolButton* ToolButton_DSGVO() const { return m_dsgvoButton; }
    QAction* Action_LoadSelectedKN() const { return m_load; }
    QAction* Action_OpenFormBemerkungen() const { return m_remarks; }
    QAction* Action_Reportdaten_laden() const { return m_reportData; }
    QAction* Action_Abwesenheitsmeldung() const { return m_absence; }
    QAction* Action_CheckInKN() const { return m_checkIn; }
    QAction* Action_Kunde_Export() const { return m_export; }
    QAction* Action_Kunde_Loeschen() const { return m_delete; }

protected:
    void Action_SearchExecute() override;
    void Action_MasterData_FirstExecute() override;
    void Action_MasterData_PriorExecute() override;
    void Action_MasterData_NextExecute() override;
    void Action_MasterData_LastExecute() override;
    // F5: the search again, while the list is on screen.
    void ExtRefreshExecute() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void SetUpGrid();
    void SetUpFilterPanel();
    void SetUpActions();
    void BuildFieldLists();
    void DefineListFields();
    void SwitchChanged();
    bool HasRows() const;
    QString SelectedKundenId() const;
    int Standort() const;

    TZorvDevADODataSet* m_kunden;
    TFrame_FilterTabSet* m_tabs = nullptr;
    QCheckBox* m_inaktive = nullptr;
    QMenu* m_gridMenu = nullptr;
    QMenu* m_dsgvoMenu = nullptr;
    QToolButton* m_dsgvoButton = nullptr;
    QAction* m_load = nullptr;
    QAction* m_remarks = nullptr;
    QAction* m_reportData = nullptr;
    QAction* m_absence = nullptr;
    QAction* m_checkIn = nullptr;
    QAction* m_export = nullptr;
    QAction* m_delete = nullptr;
    bool m_opening = false;
    bool m_shownOnce = false;
};

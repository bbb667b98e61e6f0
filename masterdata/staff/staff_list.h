#pragma once

// TFRAME_DEFAULT_MITARBEITER_LIST ("Mitarbeiter", staff, on the older list base): the staff list.

#include "data/dataset/ado_components.h"
#include "shell/lists/frame_list.h"

// "Mitarbeiterverwaltung": the staff members, searched by name, position, department or birth
// date; archived members only with "Archivsuche". A double click opens the member.
class TFRAME_DEFAULT_MITARBEITER_LIST : public TFRAME_DEFAULT_LIST {
    Q_OBJECT
public:
    explicit TFRAME_DEFAULT_MITARBEITER_LIST(QObject* owner = nullptr);
    ~TFRAME_DEFAULT_MITARBEITER_LIST() override;

    static QString StaticClassName() { return QStringLiteral("TFRAME_DEFAULT_MITARBEITER_LIST"); }
    QString ClassName() const override { return StaticClassName(); }

    void AfterConstruction() override;
    // Builds and opens the list for the search edit's text (not while a search runs).
    void Action_MitarbeitersucheExecute();

    TZorvDevADODataSet& ADOQuery_Liste() { return m_liste; }

protected:
    void Action_Open_Edit_SelectedRecordExecute() override;
    void Action_SetArchivSucheExecute() override { Action_MitarbeitersucheExecute(); }
    void Action_MasterData_FirstExecute() override { NavigateDataSet(&m_liste, 0); }
    void Action_MasterData_PriorExecute() override { NavigateDataSet(&m_liste, 1); }
    void Action_MasterData_NextExecute() override { NavigateDataSet(&m_liste, 2); }
    void Action_MasterData_LastExecute() override { NavigateDataSet(&m_liste, 3); }
    void ExtRefreshExecute() override;

private:
    TZorvDevADODataSet m_liste;
};

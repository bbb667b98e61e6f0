#pragma once

// TFRAME_Standorteliste ("Standorteliste", list of locations): the locations list.

#include "data/dataset/ado_components.h"
#include "shell/lists/frame_list.h"

class QToolButton;

// "Standorteliste": the provider's locations with their addresses, for administrators. A double
// click opens the location; "Neuer Standort" starts one.
class TFRAME_Standorteliste : public TFRAME_DEFAULT_LIST {
    Q_OBJECT
public:
    explicit TFRAME_Standorteliste(QObject* owner = nullptr);
    ~TFRAME_Standorteliste() override;

    static QString StaticClassName() { return QStringLiteral("TFRAME_Standorteliste"); }
    QString ClassName() const override { return StaticClassName(); }

    // Refuses non-administrators and owners other than the frame manager, then lists.
    void AfterConstruction() override;

    // Builds and opens the list for the search text.
    void SearchStandorte(const QString& text);
    // Shows the location's frame ("FRAME_Standort_" + id, "FRAME_Standort_Neu" for -1) and loads it.
    void OpenStandortFrame(int standortId);
    void Button_NewClick();

    TZorvDevADODataSet& ADOQuery_Liste() { return m_liste; }
    QToolButton* Button_New() const { return m_newButton; }

protected:
    void Action_Open_Edit_SelectedRecordExecute() override;
    void Action_MasterData_FirstExecute() override { NavigateDataSet(&m_liste, 0); }
    void Action_MasterData_PriorExecute() override { NavigateDataSet(&m_liste, 1); }
    void Action_MasterData_NextExecute() override { NavigateDataSet(&m_liste, 2); }
    void Action_MasterData_LastExecute() override { NavigateDataSet(&m_liste, 3); }
    void ExtRefreshExecute() override;

private:
    TZorvDevADODataSet m_liste;
    QToolButton* m_newButton;
};

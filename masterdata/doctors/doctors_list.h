#pragma once

// TFRAME_Aerzte_Uebersicht_ZorvDevCtrl ("Ärzteübersicht", doctors overview): the doctors list.

#include "data/dataset/ado_components.h"
#include "shell/lists/frame_list_ctrl.h"

class QAction;

// "Ärzteliste": the doctors with LANR, name and address, searched over all of them; archived
// doctors are never listed. "Arztdaten bearbeiten" (Enter, double click) opens the doctor.
class TFRAME_Aerzte_Uebersicht_ZorvDevCtrl : public TFRAME_DEFAULT_LIST_ZorvDevCtrl {
    Q_OBJECT
public:
    explicit TFRAME_Aerzte_Uebersicht_ZorvDevCtrl(QObject* owner = nullptr);
    ~TFRAME_Aerzte_Uebersicht_ZorvDevCtrl() override;

    static QString StaticClassName() { return QStringLiteral("TFRAME_Aerzte_Uebersicht_ZorvDevCtrl"); }
    QString ClassName() const override { return StaticClassName(); }

    void AfterConstruction() override;
    bool CanPrint() override;
    // Opens the selected doctor's frame.
    void EditArzt();

    TZorvDevADODataSet& ADOQuery_Liste() { return m_liste; }
    QAction* Action_Arztdaten_bearbeiten() const { return m_edit; }

protected:
    void Action_SearchExecute() override;
    void Action_MasterData_FirstExecute() override { NavigateDataSet(&m_liste, 0); }
    void Action_MasterData_PriorExecute() override { NavigateDataSet(&m_liste, 1); }
    void Action_MasterData_NextExecute() override { NavigateDataSet(&m_liste, 2); }
    void Action_MasterData_LastExecute() override { NavigateDataSet(&m_liste, 3); }
    void ExtRefreshExecute() override { Action_SearchExecute(); }
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TZorvDevADODataSet m_liste;
    QAction* m_edit;
};

#pragma once

// TFRAME_CONTROLLING ("Controlling"): the screen of the contracts' controlling evaluations.

#include "contracts/controlling/controlling_sql.h"
#include "data/dataset/dataset.h"
#include "shell/lists/frame_list_ctrl.h"

class QComboBox;
class QDateEdit;

// "Übersicht Controlling": three fixed evaluations over a period in the frame's grid, which
// exports them as CSV.
class TFRAME_CONTROLLING : public TFRAME_DEFAULT_LIST_ZorvDevCtrl {
    Q_OBJECT
public:
    explicit TFRAME_CONTROLLING(QObject* owner = nullptr);
    ~TFRAME_CONTROLLING() override;

    static QString StaticClassName() { return QStringLiteral("TFRAME_CONTROLLING"); }
    QString ClassName() const override { return StaticClassName(); }

    void AfterConstruction() override;

    // Chooses the evaluation in the drop-down (and runs it).
    void ChooseAbfrage(ControllingAbfrage abfrage);
    void SetZeitraum(const QDate& von, const QDate& bis);

    Dataset& ADOQuery_Controlling() { return m_query; }
    QComboBox* ComboBox_Abfrage() const { return m_abfrage; }
    QWidget* Panel_Filterbar() const { return m_filterbar; }

protected:
    void Action_SearchExecute() override;
    void Action_MasterData_FirstExecute() override { NavigateDataSet(&m_query, 0); }
    void Action_MasterData_PriorExecute() override { NavigateDataSet(&m_query, 1); }
    void Action_MasterData_NextExecute() override { NavigateDataSet(&m_query, 2); }
    void Action_MasterData_LastExecute() override { NavigateDataSet(&m_query, 3); }

private:
    ControllingAbfrage chosen() const;
    void abfrageChosen();
    void layoutColumns(ControllingAbfrage abfrage);

    Dataset m_query;
    QComboBox* m_abfrage = nullptr;
    QWidget* m_filterbar = nullptr;
    QDateEdit* m_von = nullptr;
    QDateEdit* m_bis = nullptr;
};

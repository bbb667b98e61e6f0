#pragma once

// TFRAME_Heilmittelkatalog_LKListe ("Heilmittelkatalog, Leistungskatalog-Liste", the catalogue's
// services): the templates list.

#include "data/dataset/ado_components.h"
#include "shell/lists/frame_list_ctrl.h"

class QAction;
class QComboBox;

// "Heilmittelkatalog - Leistungsübersicht": the templates of the remedies catalogue by provider
// group; with every group chosen a template is listed once per group it belongs to. A double
// click or "Leistung bearbeiten" opens the template, "Neue Leistung" starts one.
class TFRAME_Heilmittelkatalog_LKListe : public TFRAME_DEFAULT_LIST_ZorvDevCtrl {
    Q_OBJECT
public:
    explicit TFRAME_Heilmittelkatalog_LKListe(QObject* owner = nullptr);
    ~TFRAME_Heilmittelkatalog_LKListe() override;

    static QString StaticClassName() { return QStringLiteral("TFRAME_Heilmittelkatalog_LKListe"); }
    QString ClassName() const override { return StaticClassName(); }

    void AfterConstruction() override;
    // The list of the chosen group for the text.
    void SearchTemplates(const QString& text);
    void ToolButton_Edit_LeistungClick();
    void ToolButton_Neu_LeistungClick();

    TZorvDevADODataSet& ADOQuery_Liste() { return m_liste; }
    QComboBox* ComboBox_Leistungsbereiche() const { return m_groups; }

protected:
    void Action_SearchExecute() override;
    void Action_MasterData_FirstExecute() override { NavigateDataSet(&m_liste, 0); }
    void Action_MasterData_PriorExecute() override { NavigateDataSet(&m_liste, 1); }
    void Action_MasterData_NextExecute() override { NavigateDataSet(&m_liste, 2); }
    void Action_MasterData_LastExecute() override { NavigateDataSet(&m_liste, 3); }
    void ExtRefreshExecute() override { Action_SearchExecute(); }

private:
    TZorvDevADODataSet m_liste;
    QComboBox* m_groups;
    QAction* m_edit;
    QAction* m_new;
};

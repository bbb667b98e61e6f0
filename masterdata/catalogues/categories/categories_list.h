#pragma once

// TFRAME_Heilmittelkatalog_KKListe ("Heilmittelkatalog, Krankenkassen-Liste", remedies catalogue by
// insurers): the list of billing categories.

#include "data/dataset/ado_components.h"
#include "shell/lists/frame_list_ctrl.h"

class QAction;
class QCheckBox;
class QGroupBox;
class QLabel;
class TZorvDevDbGrid;

// "Heilmittelkataloge der Krankenkassen": the billing categories of the remedies catalogue (the
// active ones unless asked otherwise) with the insurers assigned to the selected one. New and
// edit open the category dialog, "Zuordnung der Krankenkassen bearbeiten" the assignment dialog,
// a double click the category's positions.
class TFRAME_Heilmittelkatalog_KKListe : public TFRAME_DEFAULT_LIST_ZorvDevCtrl {
    Q_OBJECT
public:
    explicit TFRAME_Heilmittelkatalog_KKListe(QObject* owner = nullptr);
    ~TFRAME_Heilmittelkatalog_KKListe() override;

    static QString StaticClassName() { return QStringLiteral("TFRAME_Heilmittelkatalog_KKListe"); }
    QString ClassName() const override { return StaticClassName(); }

    void AfterConstruction() override;
    void SearchCategories(bool onlyActive);
    void LoadCategoryInsurers(const QString& akId);

    void ToolButton_Neu_KatalogClick();
    void ToolButton_Edit_KatalogClick();
    void ToolButton_Open_KatalogClick();
    void Action_Edit_KK_AssignmentExecute();

    TZorvDevADODataSet& ADOQuery_Liste() { return m_liste; }
    TZorvDevADODataSet& ADOQuery_Kassen() { return m_kassen; }
    QCheckBox* CheckBox_NurAktiveKataloge() const { return m_onlyActive; }
    QAction* Action_Edit_KK_Assignment() const { return m_assignment; }
    QGroupBox* Panel_KassenDetails() const { return m_details; }

protected:
    void Action_SearchExecute() override;
    void Action_MasterData_FirstExecute() override { NavigateDataSet(&m_liste, 0); }
    void Action_MasterData_PriorExecute() override { NavigateDataSet(&m_liste, 1); }
    void Action_MasterData_NextExecute() override { NavigateDataSet(&m_liste, 2); }
    void Action_MasterData_LastExecute() override { NavigateDataSet(&m_liste, 3); }
    void ExtRefreshExecute() override { Action_SearchExecute(); }

private:
    void editCategory(const QString& akId);
    QString currentId() const;

    TZorvDevADODataSet m_liste;
    TZorvDevADODataSet m_kassen;
    QCheckBox* m_onlyActive;
    QGroupBox* m_details;
    QAction* m_assignment;
};

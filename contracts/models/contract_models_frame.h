#pragma once

// TFRAME_Vertragsmodelle_ZorvDevCtrl ("Vertragsmodelle", contract models): the list of a provider's
// contract models.

#include "data/dataset/dataset.h"
#include "shell/lists/frame_list_ctrl.h"

class DatasetModel;
class QAction;
class QComboBox;
class QLabel;
class TZorvDevDbGrid;

// "Vertragsmodelle": the contract models of one service provider, with the services and cost
// rows of the selected one (the cost rows only for a user with the money right). New and edit open the model dialog;
// Ctrl+Del deletes a model that no running contract uses (administrators only).
class TFRAME_Vertragsmodelle_ZorvDevCtrl : public TFRAME_DEFAULT_LIST_ZorvDevCtrl {
    Q_OBJECT
public:
    explicit TFRAME_Vertragsmodelle_ZorvDevCtrl(QObject* owner = nullptr);
    ~TFRAME_Vertragsmodelle_ZorvDevCtrl() override;

    static QString StaticClassName() { return QStringLiteral("TFRAME_Vertragsmodelle_ZorvDevCtrl"); }
    QString ClassName() const override { return StaticClassName(); }

    void AfterConstruction() override;

    // Creates, loads and shows the dialog; reloads the list when it closed with OK. Answers
    // whether the dialog could be loaded.
    bool ShowVertragsmodellDialog(const QString& vmId, const QString& dienstleisterId, bool isNew);
    void DeleteVertragsmodell(const QString& vmId);
    void LoadVertragsmodelle();
    // Chooses a provider in the drop-down ("#" for none).
    void SelectDienstleister(const QString& dienstleisterId);

    Dataset& ADOQuery_Dienstleister() { return m_providers; }
    Dataset& ADOQuery_Vertragsmodelle() { return m_models; }
    Dataset& ADOQuery_VM_Leistungen() { return m_services; }
    Dataset& ADOQuery_VM_Kosten() { return m_costs; }
    QComboBox* DBLookupComboBox_Dienstleister() const { return m_providerBox; }
    QAction* Action_New_Vertragsmodell() const { return m_actionNew; }
    QAction* Action_Edit_Vertragsmodell() const { return m_actionEdit; }
    // The colour the models grid draws a row's text with (faded for an expired model).
    QColor RowTextColor(int viewRow, const QColor& text, const QColor& background) const;

protected:
    void Action_SearchExecute() override;
    void Action_MasterData_FirstExecute() override { NavigateDataSet(&m_models, 0); }
    void Action_MasterData_PriorExecute() override { NavigateDataSet(&m_models, 1); }
    void Action_MasterData_NextExecute() override { NavigateDataSet(&m_models, 2); }
    void Action_MasterData_LastExecute() override { NavigateDataSet(&m_models, 3); }
    void ExtRefreshExecute() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void providerChosen();
    void loadDetails();
    QString selectedProvider() const;
    QString selectedModel() const;
    void editSelected();

    Dataset m_providers;
    Dataset m_target;
    Dataset m_models;
    Dataset m_services;
    Dataset m_costs;
    DatasetModel* m_providerList = nullptr;
    QComboBox* m_providerBox = nullptr;
    QLabel* m_costsCaption = nullptr;
    TZorvDevDbGrid* m_costsGrid = nullptr;
    QAction* m_actionNew = nullptr;
    QAction* m_actionEdit = nullptr;
};

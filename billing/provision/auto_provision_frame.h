#pragma once

#include <QDate>
#include <QDateTime>
#include <QStringList>

#include "billing/provision/auto_provision_sql.h"
#include "data/dataset/ado_components.h"
#include "data/domain/check_ar.h"
#include "shell/lists/frame_list_ctrl.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QToolButton;

// The stage of one automatic provision: final when no units are left, when the last visit
// reached the end of the approval or when the approval has ended (an approval ending today
// counts as ended).
bool AutoProvisionIsFinal(int vre, const QDate& gueltigBis, const QDate& ltnd, const QDateTime& serverNow);
// "n Verordung wurde bereitgestellt" / "n Verordungen wurden bereitgestellt", how many were
// found already provided and each that could not be provided ("<id>: <why>"); empty when nothing
// was any of these.
QString AutoProvisionMessage(int provided, int alreadyProvided, const QStringList& notProvided = {});

// "Automatische Bereitstellung von Verordnungen zur Abrechnung - mit ausschließlich DIGITALEN
// Unterschriften": the prescriptions whose visits since the last billing are all signed, provided
// for a partial or final billing in one step.
class TAutoBereitstellungAR : public TFRAME_DEFAULT_LIST_ZorvDevCtrl {
    Q_OBJECT
public:
    explicit TAutoBereitstellungAR(QObject* owner = nullptr);
    ~TAutoBereitstellungAR() override;

    static QString StaticClassName() { return QStringLiteral("TAutoBereitstellungAR"); }
    QString ClassName() const override { return StaticClassName(); }

    void AfterConstruction() override;
    void FrameShown() override;

    // Reads the candidates and adds new payers to the filter.
    void RefreshList();
    // Asks, then provides every ticked row; refreshes and tells how many.
    void ProvideSelected();
    // Provides one prescription while it holds what the list showed: billed up to billedUntil
    // (invalid: never), open and not provided.
    ProvisionResult InsertProvision(const QString& rezeptId, int standortId, int ikLfd, const QDate& date,
                                    const QString& stage, const QDate& billedUntil);
    // Ticks or unticks a payer (its clause in the filter text) and filters the list.
    void SetPayerShown(const QString& kkIk, bool shown);
    QString PayerFilterText() const { return m_filterText; }

    TZorvDevADODataSet& ADOQuery_Bereitstellung() { return m_rows; }
    Dataset& ClientDataSet_KostentragerFilter() { return *m_payers; }
    QComboBox* ComboBox_Standorte() const { return m_standorte; }
    QLineEdit* Edit_NTN() const { return m_ntn; }
    QCheckBox* CheckBox_6_Monatsregel() const { return m_sixMonths; }
    TZorvDevDbGrid* ZorvDevDbGrid_KostentraegerFilter() const { return m_payerGrid; }
    QToolButton* ToolButton_Bereitstellung() const { return m_provide; }

protected:
    void ExtRefreshExecute() override { RefreshList(); }
    void ExtSelectAllExecute() override;
    void Action_SearchExecute() override { RefreshList(); }
    void Action_MasterData_FirstExecute() override { NavigateDataSet(&m_rows, 0); }
    void Action_MasterData_PriorExecute() override { NavigateDataSet(&m_rows, 1); }
    void Action_MasterData_NextExecute() override { NavigateDataSet(&m_rows, 2); }
    void Action_MasterData_LastExecute() override { NavigateDataSet(&m_rows, 3); }

private:
    void SetupControls();
    void SetupGrids();
    void LoadLocations();
    AutoProvisionQuery CurrentQuery() const;
    void FillPayerFilter();
    void ApplyPayerFilter();
    void TogglePayer();
    void ToggleRow();
    void OpenCustomer();

    TZorvDevADODataSet m_rows;
    Dataset* m_payers;
    QString m_filterText = QStringLiteral("KK_IK <> '%'");
    QComboBox* m_standorte = nullptr;
    QLineEdit* m_ntn = nullptr;
    QCheckBox* m_sixMonths = nullptr;
    QPlainTextEdit* m_note = nullptr;
    TZorvDevDbGrid* m_payerGrid = nullptr;
    QToolButton* m_provide = nullptr;
    bool m_loading = false;
};

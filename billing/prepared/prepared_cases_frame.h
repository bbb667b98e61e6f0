#pragma once

// TFRAME_Verordnungsabrechnungen_Liste ("Liste der Verordnungsabrechnungen", prescription
// billings): the screen of the cases provided for billing.

#include <QDate>
#include <QString>

#include <vector>

#include "billing/prepared/prepared_cases.h"
#include "billing/prepared/prepared_cases_sql.h"
#include "billing/run/ik_record_lock.h"
#include "data/dataset/ado_components.h"
#include "shell/lists/frame_list_ctrl.h"
#include "shell/navigation/frame_interfaces.h"

class QAction;
class QComboBox;
class QDateEdit;
class QLabel;
class QMenu;
class QToolButton;
class TForm_Abrechnung_GKV;

// "Abrechnung - Verordnungen GKV": the prescriptions provided for billing up to a day, by IK and
// kind. The user signs the cases as course leader and provider, checks their values and starts
// the billing run of the selected ones. While an IK is chosen the frame holds the record lock
// "Abrechnungslauf" + IK, filed at the global location so that no other location bills the IK
// meanwhile.
class TFRAME_Verordnungsabrechnungen_Liste : public TFRAME_DEFAULT_LIST_ZorvDevCtrl, public SelfLoadingListFrame {
    Q_OBJECT
    Q_INTERFACES(SelfLoadingListFrame)
public:
    explicit TFRAME_Verordnungsabrechnungen_Liste(QObject* owner = nullptr);
    ~TFRAME_Verordnungsabrechnungen_Liste() override;

    static QString StaticClassName() { return QStringLiteral("TFRAME_Verordnungsabrechnungen_Liste"); }
    QString ClassName() const override { return StaticClassName(); }

    // The first call sets the kind (1 or 2, else every kind) and the end date to yesterday;
    // every call refreshes.
    void OpenList(int kind) override;
    void RefreshList() override { Refresh(false); }
    void FrameShown() override;
    bool CanPrint() override;
    bool CanCloseFrame() override;

    int KindFilter() const;
    QDate EndDate() const;
    // The chosen IK; empty for "(bitte auswählen)".
    QString SelectedIK() const;
    // The IK whose billing-run lock the frame holds; empty when none.
    QString LockedIK() const { return m_ikLock.ik(); }

    // Releases a lock held so far and locks the chosen IK; false without an IK or when another
    // user holds it (then with the message).
    bool LockBillingRun();
    void UnlockBillingRun();
    // `keep`: the IK stays chosen, and locked, while the list still offers it; any other choice
    // goes with its lock.
    void FillIkCombo(const QString& keep = {});
    // The IK list is refilled (dropping the IK choice and its lock, but for `keepIk`) unless the
    // IK choice itself refreshes.
    void Refresh(bool fromIkChoice, const QString& keepIk = {});
    // A refresh that keeps the chosen IK (with its lock) while the list still offers it, and the
    // ticks of the cases still listed: after a choice of the kind and after the run dialog.
    void RefreshKeepingChoice();
    // What the close-up of the IK or the correction choice does.
    void IkChosen();
    // A day after yesterday goes back to yesterday with the whole-days message; then refresh.
    void EndDateChosen(const QDate& date);

    void ToggleRow();
    // A click on "ÜL" (true) or "LE" shows the row's stored signature while signatures are on.
    void ShowRowSignature(bool courseLeader);
    void OpenCustomer(bool onPrescription);
    void OpenRemarks();
    void UndoArCode();
    // The details of the selected cases; false when there are none or the dialog was not
    // closed with OK.
    bool ShowDetails();
    void StartBillingRun();
    // Mode 1 the course leader, 2 the provider signs the selected cases.
    void StartDigitalSignature(int mode);

    TZorvDevADODataSet& ADOQuery_RezepteAR() { return m_cases; }
    QComboBox* ComboBoxRA() const { return m_kind; }
    QDateEdit* DateTimePickerBisDatum() const { return m_endDate; }
    QComboBox* ComboBoxIK() const { return m_ik; }
    QComboBox* ComboBoxARKorr() const { return m_correction; }
    QComboBox* ComboBox_Standort() const { return m_standort; }
    QToolButton* SpeedButton_ULDsig() const { return m_signLeader; }
    QToolButton* SpeedButton_LEDsig() const { return m_signProvider; }
    QLabel* Label_IK_Beschreibung() const { return m_ikDescription; }
    QLabel* Label_Abrechnen_Hinweis() const { return m_runHint; }
    QAction* Action_Abrechnungslauf() const { return m_run; }
    QAction* Action_Info_Rechnungslauf() const { return m_details; }
    QAction* Action_Load_Kunde() const { return m_openCustomer; }
    QAction* Action_Kunde_Bemerkungen() const { return m_openRemarks; }
    QAction* Action_UndoArCode() const { return m_undo; }

protected:
    void ExtRefreshExecute() override;
    void ExtSelectAllExecute() override;
    void Action_SearchExecute() override { Refresh(false); }
    void Action_MasterData_FirstExecute() override { NavigateDataSet(&m_cases, 0); }
    void Action_MasterData_PriorExecute() override { NavigateDataSet(&m_cases, 1); }
    void Action_MasterData_NextExecute() override { NavigateDataSet(&m_cases, 2); }
    void Action_MasterData_LastExecute() override { NavigateDataSet(&m_cases, 3); }

private:
    void SetupControls();
    void SetupGrid();
    void SetupActions();
    void LoadLocations();
    void CalcFields(Dataset& rows);
    PreparedCasesQuery CurrentQuery() const;
    bool HasRows() const { return m_cases.active() && !m_cases.isEmpty(); }
    // The selected rows in list order.
    std::vector<PreparedCase> SelectedCases() const;
    // The current row belongs to the location open now; else the message.
    bool RowAtCurrentLocation();
    void HandOver(TForm_Abrechnung_GKV& dialog);

    TZorvDevADODataSet m_cases;
    // The fields CalcFields reads and writes, found by name once per opening: looked up for each
    // of 10,000 rows they took a fifth of the list's opening.
    std::vector<Field*> m_calcFields;
    QComboBox* m_kind = nullptr;
    QDateEdit* m_endDate = nullptr;
    QComboBox* m_ik = nullptr;
    QComboBox* m_correction = nullptr;
    QComboBox* m_standort = nullptr;
    QToolButton* m_signLeader = nullptr;
    QToolButton* m_signProvider = nullptr;
    QLabel* m_insurer = nullptr;
    QLabel* m_location = nullptr;
    QLabel* m_ikDescription = nullptr;
    QLabel* m_runHint = nullptr;
    QAction* m_run = nullptr;
    QAction* m_details = nullptr;
    QAction* m_openCustomer = nullptr;
    QAction* m_openRemarks = nullptr;
    QAction* m_undo = nullptr;
    QMenu* m_rowMenu = nullptr;
    IkRecordLock m_ikLock{QStringLiteral("Abrechnungslauf")};
    QDate m_latestDay;
    bool m_opened = false;
};

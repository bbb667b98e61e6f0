#pragma once

// TFRAME_VerordnungenRechnungsnummern_Liste ("Liste der Rechnungsnummern der Verordnungen", the
// prescriptions' invoice numbers): the screen of the billing runs so far.

#include <QDateTime>
#include <QString>

#include "billing/past_runs/runs_list_sql.h"
#include "billing/run/billing_run_follow_up.h"
#include "billing/run/ik_record_lock.h"
#include "components/grid/grid_types.h"
#include "data/dataset/ado_components.h"
#include "shell/lists/frame_list_ctrl.h"

class QAction;
class QCheckBox;
class QDateEdit;
class QLabel;
class QMenu;
class QToolButton;
enum class ShownWrite;

// How a question about unsaved invoice numbers ended.
enum class InvoiceSaveOutcome { Saved, Dropped, Cancelled };

// "Bisherige Abrechnungen": the billing runs so far, one row per IK and run time, and below the
// billed cases of the chosen run with their receipt and invoice numbers, values and payments.
// While a run's cases are shown the frame holds the named lock "VerordnungenRechnungsnummern"
// on its IK, so that two workstations never edit the invoice numbers of one IK at once.
class TFRAME_VerordnungenRechnungsnummern_Liste : public TFRAME_DEFAULT_LIST_ZorvDevCtrl {
    Q_OBJECT
public:
    explicit TFRAME_VerordnungenRechnungsnummern_Liste(QObject* owner = nullptr);
    ~TFRAME_VerordnungenRechnungsnummern_Liste() override;

    static QString StaticClassName() { return QStringLiteral("TFRAME_VerordnungenRechnungsnummern_Liste"); }
    QString ClassName() const override { return StaticClassName(); }

    void AfterConstruction() override;
    void FrameShown() override;
    bool CanPrint() override;
    bool CanCloseFrame() override;

    // Saves pending invoice numbers (asking), releases the run lock and reads the runs again.
    void RefreshList();
    [[nodiscard]] bool LockRun(const QString& ik);
    void UnlockRun();
    // Bit 0 of the current run's IK_Modus: billed through an external service.
    bool IsExternalRun() const;
    // Writes the current case's invoice number while the case holds the number the list read
    // (legacyTotalsOn: "opt_FixLegacyARFields" as read once for all cases); the caller clears the
    // prescription's correction mark.
    [[nodiscard]] ShownWrite SaveInvoiceNumber(bool legacyTotalsOn);
    // "Abrechnungssumme: <sum> EUR" of the cases' billing values.
    void ShowRunTotal();
    // Asks about unsaved invoice numbers (Yes/No/Cancel) and saves or drops them.
    InvoiceSaveOutcome SaveChanges();
    bool Saved() const { return m_saved; }
    // The run's cases may be edited (lock held, cases open, not external).
    bool RunEditable() const { return m_editable; }
    const QString& LockedIk() const { return m_runLock.ik(); }

    // Enter in the cases grid: the input box for the current case's invoice number.
    void EditInvoiceNumber();
    // Sets the current case's invoice number as the grid editor or the input box would.
    void SetCaseInvoiceNumber(const QString& text);
    // "&Kundendaten anzeigen"; withPrescription: as Ctrl+Enter, the card on the prescription.
    void CallCustomer(bool withPrescription);
    // Enables and shows the context-menu entries for the current run and case.
    void UpdateMenu();

    // Corrections of the shown run. Cancels the current case's latest billing after the checks
    // and the question; true when it was cancelled.
    bool CancelCase();
    // The single cancellation for every ticked case in list order, then the runs again.
    void CancelSelectedCases();
    // Puts every listed case back into the provided state (after the question); refused while one
    // of them is provided again.
    void ResetRun();
    // The current case's final stage of this run becomes a partial one.
    void ResetFinalStage();
    // The run dialog offering only the DMRZ file again, with the listed cases.
    void ReExportRun();
    // "Forderungsmanagment Kostenträger": the payments of the current case's invoice, then the
    // cases again; refused while invoice numbers are unsaved.
    void OpenPayments();
    // "Belegnummerndruck": the receipt numbers of the run's cases, by customer, to print.
    void PrintReceipts();
    // After an invoice-printing run: both "any invoice number" boxes ticked as a user ticks them,
    // without their questions (the refresh applies the rights again, so a user without them sees
    // only what he may), and the list on the run.
    void ShowRunForInvoicePrint(const QDateTime& runTime);
    // "QRCode Begleitzettel drucken": the QR sheets of the shown run.
    void PrintQRCodes();

    TZorvDevADODataSet& ADOQuery_Liste() { return m_runs; }
    TZorvDevADODataSet& ADOQuery_ListItem() { return m_cases; }
    TZorvDevDbGrid* ZorvDevDbGrid_ListItem() const { return m_casesGrid; }
    QDateEdit* DateEdit_Von() const { return m_from; }
    QDateEdit* DateEdit_Bis() const { return m_to; }
    QCheckBox* CheckBoxListAnyRn() const { return m_anyRn; }
    QCheckBox* CheckBoxListItemAnyRn() const { return m_itemAnyRn; }
    QCheckBox* CheckBoxListItemChangeRn() const { return m_changeRn; }
    QCheckBox* CheckBoxListItemWithDetails() const { return m_withDetails; }
    QCheckBox* CheckBoxListItemEditInList() const { return m_editInList; }
    QLabel* Label_ARSumme() const { return m_sum; }
    QLabel* Label_ListItemHeader() const { return m_header; }
    QToolButton* ToolButton_ListItemSave() const { return m_saveButton; }
    QToolButton* ToolButton_ReExport() const { return m_reExportButton; }
    QMenu* PopupMenu_ListItem() const { return m_menu; }
    // A context-menu entry or tool action by its objectName.
    QAction* MenuAction(const QString& name) const;

protected:
    void ExtRefreshExecute() override;
    void ExtSaveExecute() override;
    void ExtSelectAllExecute() override;
    void Action_SearchExecute() override { RefreshList(); }
    void Action_MasterData_FirstExecute() override { NavigateDataSet(&m_runs, 0); }
    void Action_MasterData_PriorExecute() override { NavigateDataSet(&m_runs, 1); }
    void Action_MasterData_NextExecute() override { NavigateDataSet(&m_runs, 2); }
    void Action_MasterData_LastExecute() override { NavigateDataSet(&m_runs, 3); }
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void SetupFilterPanel();
    void SetupToolBar();
    void SetupGrids();
    void SetupMenu();
    void ConnectCorrections();
    bool CaseIsExternalWithoutRn() const;
    QAction* AddMenuAction(const char* name, const QString& text);
    void ApplyDetailsLayout();
    void ApplyRights();
    bool MayChangeBilling() const;
    void RiskyBoxClicked(QCheckBox* box, const QString& question);
    void ListItemChange();
    // "direkt in der Liste bearbeiten" makes the invoice number cell writable on an editable run.
    void ApplyEditInList();
    void ReloadCases();
    void SetSaved(bool saved);
    void WriteAllInvoiceNumbers();
    void BeforeCasePost();
    void AfterCasePost();
    void OfferToSelectedCases(const QString& rn);
    void DrawCaseCell(const QRect& rect, int dataCol, TZorvDevColumn* column, TGridDrawState state);
    RunsListQuery CurrentQuery() const;
    QDateTime RunTime() const;

    TZorvDevADODataSet m_runs;
    TZorvDevADODataSet m_cases;
    TZorvDevDbGrid* m_casesGrid = nullptr;
    QDateEdit* m_from = nullptr;
    QDateEdit* m_to = nullptr;
    QCheckBox* m_anyRn = nullptr;
    QCheckBox* m_itemAnyRn = nullptr;
    QCheckBox* m_changeRn = nullptr;
    QCheckBox* m_withDetails = nullptr;
    QCheckBox* m_editInList = nullptr;
    QLabel* m_sum = nullptr;
    QLabel* m_header = nullptr;
    QToolButton* m_saveButton = nullptr;
    QToolButton* m_reExportButton = nullptr;
    QMenu* m_menu = nullptr;

    bool m_saved = true;
    IkRecordLock m_runLock{QStringLiteral("VerordnungenRechnungsnummern")};
    bool m_editable = false;
    QString m_oldRn;
    bool m_inRnChange = false;
    // The post under way changed the invoice number and kept it.
    bool m_rnKept = false;
    bool m_refreshing = false;
    bool m_quietRiskyBoxes = false;
};

// The jumps after a run into this list: of an invoice-printing run through its navigation action
// (so the rights decide), on the run, with the main window's print preview; of a data-centre
// transfer on the run (every invoice number shown) with its receipt-number print. The billing
// library installs it for the run dialog.
BillingRunFollowUp& RunsListFollowUp();

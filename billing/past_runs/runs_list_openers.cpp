// The dialogs the runs list opens for the shown run (payments of an invoice, receipt numbers, QR
// sheets) and the jumps of an invoice-printing run and of a data-centre transfer.
#include <QAction>
#include <QCheckBox>
#include <QDateEdit>

#include "billing/past_runs/payments_dialog.h"
#include "billing/past_runs/receipt_print_dialog.h"
#include "billing/past_runs/runs_list_frame.h"
#include "billing/qr/qr_code_print_dialog.h"
#include "components/grid/db_grid.h"
#include "data/core/dialogs.h"
#include "data/core/scope_guard.h"
#include "data/core/widget_helpers.h"
#include "data/domain/receipt_number.h"
#include "shell/frames/frame_manager.h"
#include "shell/window/main_window_services.h"

void TFRAME_VerordnungenRechnungsnummern_Liste::OpenPayments()
{
    if (!m_cases.active() || m_cases.isEmpty())
        return;
    // The cases are read again after the dialog, which would throw away numbers that are only
    // pending in the dataset.
    if (!m_saved) {
        ShowInfo(QStringLiteral("Die vorhergehenden Änderungen müssen erst gespeichert werden."));
        return;
    }
    // The trimmed number identifies the invoice, so a case without one has no payments to show and
    // nothing opens.
    const QString rn = m_cases.fieldByName(QStringLiteral("QRN")).asString().trimmed();
    if (rn.isEmpty())
        return;
    std::unique_ptr<TFORM_Dlg_AR_Kuerzungen> dialog = TFORM_Dlg_AR_Kuerzungen::Create(
        m_casesGrid, m_runs.fieldByName(QStringLiteral("IKZ")).asString(), RunTime(), rn);
    // Without a dialog nothing can have changed, so the cases are not read again.
    if (!dialog)
        return;
    RunModal(*dialog);
    // Destroys the dialog before the cases are read again, not at the end of the method.
    dialog.reset();
    ReloadCases();
}

void TFRAME_VerordnungenRechnungsnummern_Liste::PrintReceipts()
{
    if (!m_cases.active() || m_cases.isEmpty()) {
        ShowInfo(QStringLiteral("Keine Daten für Belegnummerndruck vorhanden"));
        return;
    }
    const QString ik = m_runs.fieldByName(QStringLiteral("IKZ")).asString();
    TFORM_DLG_BELEGNUMMERNDRUCK dialog(m_casesGrid);
    // Reads a cell by row number, so the loop never moves the current case in the grid.
    const auto text = [this](int row, const char* field) {
        return m_cases.rowValue(row, m_cases.fieldByName(QLatin1String(field))).toString();
    };
    // Takes every listed case, whether ticked or not.
    for (int row = 0; row < m_cases.recordCount(); ++row) {
        // The kind is shortened to its first letter: Reha becomes R and FkT becomes F.
        dialog.AddReceipt(BuildBelegnummer(ik, text(row, "QRI"), text(row, "QSI").toInt()), text(row, "Kunde"),
                          m_cases.rowValue(row, m_cases.fieldByName(QStringLiteral("QAD"))).toDate(),
                          text(row, "RezeptArt").left(1));
    }
    // Orders the receipts by customer name, whereas the cases themselves come sorted by receipt
    // number.
    dialog.ClientDataSet_Belegnummerndruck().setIndexFieldNames(QStringLiteral("Kunde"));
    RunModal(dialog);
}

void TFRAME_VerordnungenRechnungsnummern_Liste::ShowRunForInvoicePrint(const QDateTime& runTime)
{
    m_quietRiskyBoxes = true;
    // Switches the questions on again on every way out, including an exception from the refresh.
    const ScopeGuard loud([this] { m_quietRiskyBoxes = false; });
    // The date range is only ever widened. With 1 to 31 March shown and a run of 2 April, the end
    // moves to 2 April and the start stays.
    if (runTime.date() < m_from->date())
        m_from->setDate(runTime.date());
    if (runTime.date() > m_to->date())
        m_to->setDate(runTime.date());
    RefreshList();
    for (QCheckBox* box : {m_anyRn, m_itemAnyRn}) {
        // A click, unlike setChecked, also emits the clicked signal. A box that is already ticked
        // is skipped, since a click would untick it.
        if (!box->isChecked())
            box->click();
    }
    // Only the run time is searched for, not the IK; the result is ignored, so a run that is not
    // listed raises no error.
    if (m_runs.active())
        (void)m_runs.locate(QStringLiteral("ARD"), runTime);
}

namespace {
// The runs list through its navigation action (so the rights decide), on the run; nullptr when the
// user may not open it.
TFRAME_VerordnungenRechnungsnummern_Liste* OpenRunsListOn(const QDateTime& runTime, QObject*& windowObject)
{
    MainWindowServices* window = MainWindow();
    // A dynamic_cast of a null pointer gives null, so the one check below covers both a missing
    // main window and one that is not a QObject.
    windowObject = dynamic_cast<QObject*>(window);
    if (!windowObject)
        return nullptr;
    QAction* open = windowObject->findChild<QAction*>(QStringLiteral("Action_Load_Frame_VerordnungenRechnungsnummern"));
    // A disabled action means the user may not open the list, so the jump ends without a message.
    if (!open || !open->isEnabled())
        return nullptr;
    // The frame is looked up only after the trigger, because the action is what loads it.
    open->trigger();
    TZorvDevFrameManager* manager = window->CurrentFrameManager();
    auto* frame = manager ? dynamic_cast<TFRAME_VerordnungenRechnungsnummern_Liste*>(
                                manager->FindFrame(QStringLiteral("FRAME_VerordnungenRechnungsnummern")))
                          : nullptr;
    if (!frame)
        return nullptr;
    frame->ShowRunForInvoicePrint(runTime);
    // Lets pending events run before the caller starts the preview or the receipt print on this
    // frame.
    ProcessMessages();
    return frame;
}
} // namespace

namespace {
class RunsListJumps : public BillingRunFollowUp {
public:
    void ShowInvoicePrint(const QDateTime& runTime) override
    {
        QObject* windowObject = nullptr;
        if (!OpenRunsListOn(runTime, windowObject))
            return;
        // The preview belongs to the main window, so the action is searched there and not in the
        // frame.
        if (QAction* preview = windowObject->findChild<QAction*>(QStringLiteral("Action_Print_Preview")))
            preview->trigger();
    }
    void ShowReceiptPrint(const QDateTime& runTime) override
    {
        QObject* windowObject = nullptr;
        if (TFRAME_VerordnungenRechnungsnummern_Liste* frame = OpenRunsListOn(runTime, windowObject))
            frame->PrintReceipts();
    }
};
} // namespace

BillingRunFollowUp& RunsListFollowUp()
{
    // Created at the first call and kept until the program ends, so the returned reference stays
    // valid for whoever stores it.
    static RunsListJumps jumps;
    return jumps;
}

void TFRAME_VerordnungenRechnungsnummern_Liste::PrintQRCodes()
{
    // Needs only a current run, not open cases, because the sheets are chosen by run time and IK.
    if (!m_runs.active() || m_runs.isEmpty())
        return;
    TForm_DLG_QRCodePrint dialog(m_casesGrid);
    dialog.SetBillingRun(RunTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")),
                         m_runs.fieldByName(QStringLiteral("IKZ")).asString(),
                         m_runs.fieldByName(QStringLiteral("IKB")).asString());
    RunModal(dialog);
}

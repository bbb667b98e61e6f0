// The dialogs the runs list opens for the shown run: payments of an invoice, receipt numbers, QR
// sheets.
#include "billing/qr/qr_code_print_dialog.h"
#include "billing/runs/payments_dialog.h"
#include "billing/runs/receipt_print_dialog.h"
#include "billing/runs/runs_list_frame.h"
#include "data/core/dialogs.h"
#include "data/domain/receipt_number.h"

void TFRAME_VerordnungenRechnungsnummern_Liste::OpenPayments()
{
    if (!m_cases.active() || m_cases.isEmpty())
        return;
    // Checked before the dialog opens, because the cases are reloaded after it.
    if (!m_saved) {
        ShowInfo(QStringLiteral("Die vorhergehenden Änderungen müssen erst gespeichert werden."));
        return;
    }
    const QString rn = m_cases.fieldByName(QStringLiteral("QRN")).asString().trimmed();
    if (rn.isEmpty())
        return;
    std::unique_ptr<TFORM_Dlg_AR_Kuerzungen> dialog = TFORM_Dlg_AR_Kuerzungen::Create(
        m_casesGrid, m_runs.fieldByName(QStringLiteral("IKZ")).asString(), RunTime(), rn);
    // Create may answer null; the list is then left as it is.
    if (!dialog)
        return;
    RunModal(*dialog);
    // Destroyed before the reload, so the dialog no longer exists when the cases change.
    dialog.reset();
    ReloadCases();
}

// Collects one receipt for each listed case and shows them in the print dialog; nothing is written
// to the cases here.
void TFRAME_VerordnungenRechnungsnummern_Liste::PrintReceipts()
{
    if (!m_cases.active() || m_cases.isEmpty()) {
        ShowInfo(QStringLiteral("Keine Daten für Belegnummerndruck vorhanden"));
        return;
    }
    const QString ik = m_runs.fieldByName(QStringLiteral("IKZ")).asString();
    TFORM_DLG_BELEGNUMMERNDRUCK dialog(m_casesGrid);
    // Reads a field by row number, so the loop below needs no stepping through the records.
    const auto text = [this](int row, const char* field) {
        return m_cases.rowValue(row, m_cases.fieldByName(QLatin1String(field))).toString();
    };
    for (int row = 0; row < m_cases.recordCount(); ++row) {
        // Uses the same BuildBelegnummer as the transfer to the centre, so equal IK, id and
        // location give an equal printed number. Of RezeptArt only the first character is passed
        // on.
        dialog.AddReceipt(BuildBelegnummer(ik, text(row, "QRI"), text(row, "QSI").toInt()), text(row, "Kunde"),
                          m_cases.rowValue(row, m_cases.fieldByName(QStringLiteral("QAD"))).toDate(),
                          text(row, "RezeptArt").left(1));
    }
    // Orders the receipts by customer instead of by their place in the list.
    dialog.ClientDataSet_Belegnummerndruck().setIndexFieldNames(QStringLiteral("Kunde"));
    RunModal(dialog);
}

// Needs only a selected run, not loaded cases: the dialog is given the run's time, to the second,
// and its two IK fields.
void TFRAME_VerordnungenRechnungsnummern_Liste::PrintQRCodes()
{
    if (!m_runs.active() || m_runs.isEmpty())
        return;
    TForm_DLG_QRCodePrint dialog(m_casesGrid);
    dialog.SetBillingRun(RunTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")),
                         m_runs.fieldByName(QStringLiteral("IKZ")).asString(),
                         m_runs.fieldByName(QStringLiteral("IKB")).asString());
    RunModal(dialog);
}

// The dialogs the runs list opens for the shown run: payments of an invoice.
#include "billing/runs/payments_dialog.h"
#include "billing/runs/runs_list_frame.h"
#include "data/core/dialogs.h"

void TFRAME_VerordnungenRechnungsnummern_Liste::OpenPayments()
{
    if (!m_cases.active() || m_cases.isEmpty())
        return;
    if (!m_saved) {
        ShowInfo(QStringLiteral("Die vorhergehenden Änderungen müssen erst gespeichert werden."));
        return;
    }
    const QString rn = m_cases.fieldByName(QStringLiteral("QRN")).asString().trimmed();
    if (rn.isEmpty())
        return;
    std::unique_ptr<TFORM_Dlg_AR_Kuerzungen> dialog = TFORM_Dlg_AR_Kuerzungen::Create(
        m_casesGrid, m_runs.fieldByName(QStringLiteral("IKZ")).asString(), RunTime(), rn);
    if (!dialog)
        return;
    RunModal(*dialog);
    dialog.reset();
    ReloadCases();
}

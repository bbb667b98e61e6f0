// What the customer list does with its selected row: open the card, the remarks, a check-in by
// hand, the export and the deletion. Each needs a row; the last four also a service that another
// part of the program installs, and stay disabled without it.
#include <QAction>

#include "components/signature/signature_request.h"
#include "customers/interfaces/customer_privacy.h"
#include "customers/list/customer_list.h"
#include "data/core/dialogs.h"
#include "data/core/scope_guard.h"
#include "data/dataset/ado_components.h"
#include "shell/devices/check_in_engine.h"
#include "shell/navigation/customer_remarks.h"
#include "shell/session/session_context.h"
#include "shell/window/main_window_services.h"

namespace {

CheckInEngine* InstalledCheckIn()
{
    MainWindowServices* window = MainWindow();
    return window ? window->CheckIn() : nullptr;
}

} // namespace

void TFRAME_Kundenuebersicht::GridMenuOpening()
{
    const bool rows = HasRows();
    m_load->setEnabled(rows);
    m_remarks->setEnabled(rows && CustomerRemarks());
    m_checkIn->setEnabled(rows && InstalledCheckIn());
}

void TFRAME_Kundenuebersicht::DsgvoMenuOpening()
{
    const bool rows = HasRows();
    m_export->setEnabled(rows && CustomerDataExport());
    m_delete->setEnabled(rows && CustomerErasure());
}

void TFRAME_Kundenuebersicht::LoadSelectedKN()
{
    // Opening a card can take a moment; a second Enter meanwhile opens nothing more.
    if (m_opening || !HasRows())
        return;
    MainWindowServices* window = MainWindow();
    if (!window)
        return;
    const ScopedValue opening(m_opening, true);
    window->ShowKunde(SelectedKundenId());
}

void TFRAME_Kundenuebersicht::OpenFormBemerkungen()
{
    CustomerRemarksService* remarks = CustomerRemarks();
    if (!remarks || !HasRows())
        return;
    (void)remarks->ShowKundenBemerkungen(SelectedKundenId(), Standort(), false, this);
}

void TFRAME_Kundenuebersicht::CheckInKN()
{
    CheckInEngine* engine = InstalledCheckIn();
    if (!engine || !HasRows())
        return;
    const QString kundenId = SelectedKundenId();
    if (kundenId.size() != 10) {
        ShowError(QStringLiteral("interner Fehler: ungültige Kundennummer"));
        return;
    }
    MainWindowServices& window = *MainWindow();
    window.ClearSignatureRequest();
    engine->CheckInByCustomerNo(kundenId, 0, QDateTime());
    // A visit that waits for its signature is signed right here. The request is copied: asking
    // for the signature starts a request of its own.
    const ZorvDevDSData request = window.PendingSignature();
    if (request.IsVisitRequest() && Session().signaturesOn)
        window.ShowFormSignature(request.RKV_ID, request.Standort_ID, request.Kundenname, request.CheckInZeit);
}

void TFRAME_Kundenuebersicht::KundeExport()
{
    CustomerDataExportService* exporter = CustomerDataExport();
    if (!exporter || !HasRows())
        return;
    (void)exporter->ExportXml(SelectedKundenId(), Standort(), this);
}

void TFRAME_Kundenuebersicht::KundeLoeschen()
{
    MainWindowServices* window = MainWindow();
    if (!CustomerErasure() || !window || !HasRows())
        return;
    // The main window checks the right, runs the deletion, closes the customer's cards and
    // reads the lists again.
    window->ShowKundeLoeschen(SelectedKundenId());
}

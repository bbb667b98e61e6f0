/*
 * Runs the signature pad for the main window, from the request to the stored signature. m_request
 * holds who signs and for what: visit requests fill it, the pad's screen reads its texts through
 * it, and the store methods use it to find the record. Pad callbacks drive the rest: a ready pad
 * starts the blinking toolbar symbol, "Ok" stores the strokes by the current layout, and "Ok" or
 * "Cancel" disconnects. The request must be filled before StartSignaturePad, because the texts are
 * fetched while connecting.
 */
#include "shell/devices/signature_host.h"

#include <QAction>
#include <QDialog>
#include <QPainter>
#include <QTimer>
#include <QWidget>

#include "components/signature/screen_signature_pad.h"
#include "components/signature/signature_control.h"
#include "components/signature/signature_data.h"
#include "components/signature/zorv_dev_signature.h"
#include "data/core/db_connection.h"
#include "data/core/db_error.h"
#include "data/core/dialogs.h"
#include "data/core/scope_guard.h"
#include "data/core/widget_helpers.h"
#include "data/domain/prescription_kinds.h"
#include "data/domain/signature_records.h"
#include "data/session/helper_class.h"
#include "shell/frames/screen_boundary.h"
#include "shell/navigation/business_services.h"
#include "shell/window/main_window_host.h"
#include "shell/window/toolbar_pictures.h"

namespace {
// Button events from other pad types skip padEvent, and FinishSignature does nothing for them.
bool isPadModel(TZorvDevSigPadType type)
{
    return type == TZorvDevSigPadType::spTWacomSTU300 || type == TZorvDevSigPadType::spTWacomSTU530;
}

// Only the first two letters count, in either case: "rr100" gives the short name of raRehasport,
// and every other prefix gives that of raFunktionstraining.
QString leistungsartOf(const QString& rkvId)
{
    return ShortKindName(rkvId.left(2).toUpper() == QLatin1String("RR") ? raRehasport : raFunktionstraining);
}

// The toolbar's signature symbol, plain and lit.
QIcon symbolIcon(bool lit)
{
    const QIcon plain = ToolbarIcon(ToolbarPicture::Signature);
    if (!lit)
        return plain;
    QIcon result;
    for (const QSize& size : plain.availableSizes()) {
        QPixmap pixmap = plain.pixmap(size);
        QPainter painter(&pixmap);
        // SourceAtop paints only where the symbol already has pixels, so its transparent surround
        // stays clear. Alpha 170 of 255 covers it with about two thirds orange and lets the
        // drawing show through.
        painter.setCompositionMode(QPainter::CompositionMode_SourceAtop);
        painter.fillRect(pixmap.rect(), QColor(255, 140, 0, 170));
        // The painter has to let go of the pixmap before the pixmap is added to the icon.
        painter.end();
        result.addPixmap(pixmap);
    }
    return result;
}
} // namespace

// The pad belongs to the window, not to this host, which is why the destructor detaches the
// callbacks set here. The timer is the window's too and is only started and stopped from here.
TSignatureHost::TSignatureHost(MainWindowHost& window, QTimer& timerDSignature)
    : QObject(&window), m_window(window), m_timer(timerDSignature), m_pad(new TZorvDevSignature(&window))
{
    setObjectName(QStringLiteral("SignatureHost"));
    m_pad->setObjectName(QStringLiteral("ZorvDevSignature"));
    m_pad->SetSigPadType(TZorvDevSigPadType::spTWacomSTU530);
    m_pad->SetSigPadGUI(TZorvDevSigPadGUI::spsRehaFktSimple);
    m_request.SigPadGUI = TZorvDevSigPadGUI::spsRehaFktSimple;
    m_pad->onGetSignatureData = [this](SignatureScreenData& data) { getSignatureData(data); };
    // The symbol is lit at once and the timer takes over from there; without a connected pad
    // nothing would be waiting for a signature.
    m_pad->onReadyBeforeSignare = [this] {
        if (!m_pad->PadConnected())
            return;
        setSymbolImage(kSignatureImageLit);
        m_timer.start();
    };
    // padEvent goes first, so on "Ok" the signature is stored and the pad disconnected before a
    // dialog reacts to the same button. Dialogs hear of the button for every pad type.
    m_pad->onPadEvent = [this](SignaturePad* wizCtl, const QString& id, int, TZorvDevSigPadType type) {
        if (wizCtl && isPadModel(type))
            padEvent(id);
        // The open dialogs react to "Ok" and "Cancel" themselves.
        if (m_captureDialog)
            m_captureDialog->PadButtonPressed(id);
        if (m_billingDialog)
            m_billingDialog->SignaturePadButton(id);
    };
    m_pad->onReadyAfterSignature = [this] {
        StopSignatureBlink();
        m_window.RefreshTagesliste();
    };
    m_pad->onCancelSignature = [this] { StopSignatureBlink(); };
    connect(&m_timer, &QTimer::timeout, this, &TSignatureHost::blink);
    setSymbolImage(kSignatureImage);
}

TSignatureHost::~TSignatureHost()
{
    // The pad outlives this host for a moment (a child of the window): it must not call back.
    m_timer.stop();
    m_pad->onGetSignatureData = nullptr;
    m_pad->onReadyBeforeSignare = nullptr;
    m_pad->onPadEvent = nullptr;
    m_pad->onReadyAfterSignature = nullptr;
    m_pad->onCancelSignature = nullptr;
}

// Takes over a visit only if it has a location, a valid time and an FR or RR prescription;
// otherwise the pending request stays as it was. IstKartenCheckIn is not touched here: the card
// reader clears the request before the check-in and sets the flag after it.
void TSignatureHost::SetVisitSignatureRequest(const QString& rkvId, int standortId, int zusatznummer,
                                              const QDateTime& checkInZeit, const QString& kundenname)
{
    const QString prefix = rkvId.left(2).toUpper();
    if (standortId <= 0 || !checkInZeit.isValid() || (prefix != QLatin1String("FR") && prefix != QLatin1String("RR")))
        return;
    m_request.RKV_ID = rkvId;
    m_request.Standort_ID = standortId;
    m_request.Zusatznummer = zusatznummer;
    m_request.Kundenname = kundenname;
    m_request.CheckInZeit = checkInZeit;
    m_request.Leistungsart = leistungsartOf(rkvId);
    m_request.SigPadGUI = TZorvDevSigPadGUI::spsRehaFktSimple;
    m_pad->SetSigPadGUI(TZorvDevSigPadGUI::spsRehaFktSimple);
}

void TSignatureHost::ClearSignatureRequest()
{
    if (m_window.DigitalSignaturesOn())
        m_request.Clear();
}

bool TSignatureHost::StartSignaturePad(TZorvDevSigPadGUI layout)
{
    // The screen's texts are asked for while connecting: the layout must be known by then.
    m_request.SigPadGUI = layout;
    m_pad->SetSigPadGUI(layout);
    // Dropping an existing connection first makes each start a new one, so the texts are fetched
    // again for the current request.
    m_pad->Disconnect();
    m_pad->Connect();
    if (!m_pad->PadConnected())
        return false;
    m_pad->ShowSignatureScreen(layout);
    return true;
}

// Repeats pad and dialog for the same visit until the pad does not start, the dialog ends with
// anything but kCancelledOnPad, or the user declines another try. The visit is saved already, so
// leaving the loop costs only the signature.
void TSignatureHost::ShowFormSignature(const QString& rkvId, int standortId, const QString& kundenname,
                                       const QDateTime& checkInZeit)
{
    AttendanceServices* services = InstalledAttendanceServices();
    if (!m_window.DigitalSignaturesOn() || !services)
        return;
    // The assignments below set only some of the fields; clearing first keeps a flag such as
    // IstKartenCheckIn from an earlier visit out of this one.
    ClearSignatureRequest();
    m_request.RKV_ID = rkvId;
    m_request.Standort_ID = standortId;
    m_request.CheckInZeit = checkInZeit;
    m_request.Kundenname = kundenname;
    // The dialog names the reason of the signature.
    m_request.Leistungsart = leistungsartOf(rkvId);
    for (;;) {
        if (!StartSignaturePad(TZorvDevSigPadGUI::spsRehaFktSimple) ||
            runCaptureDialog(*services) != SignatureCaptureDialog::kCancelledOnPad)
            return;
        if (!AskYesNo(visitSignatureText(QStringLiteral("wurde am Pad abgebrochen: der Besuch ist ohne Unterschrift "
                                                        "gespeichert.\nDie Teilnahme jetzt erneut unterschreiben "
                                                        "lassen?")),
                      QStringLiteral("Unterschrift nicht gespeichert")))
            return;
    }
}

QString TSignatureHost::visitSignatureText(const QString& what) const
{
    return QStringLiteral("Die Unterschrift von %1 zum Check-in am %2 %3")
        .arg(m_request.Kundenname, m_request.CheckInZeit.toString(QStringLiteral("dd.MM.yyyy HH:mm:ss")), what);
}

// The local unique_ptr owns the dialog, while m_captureDialog only lends it to onPadEvent for as
// long as exec() runs.
int TSignatureHost::runCaptureDialog(AttendanceServices& services)
{
    std::unique_ptr<SignatureCaptureDialog> dialog = services.CreateSignatureCaptureDialog(nullptr);
    if (!dialog)
        return QDialog::Rejected;
    m_captureDialog = dialog.get();
    // The on-screen pad opened before the dialog: the modal dialog must not block the signer's ink.
    auto* screenPad = dynamic_cast<ScreenSignaturePad*>(m_pad->WizCtl());
    if (screenPad)
        screenPad->setModalOwner(dynamic_cast<QWidget*>(dialog.get()));
    // Declared after the dialog, so it runs before the dialog is destroyed and no pad event can
    // reach a dead pointer. The pad may have been disconnected during exec(), so the remembered
    // control is compared with the current one before it is used.
    ScopeGuard forget([this, screenPad] {
        m_captureDialog = nullptr;
        if (screenPad && m_pad->WizCtl() == screenPad)
            screenPad->setModalOwner(nullptr);
    });
    dialog->InitSignaturCapture();
    return dialog->exec();
}

// Ends a signature without a tap on the pad, as when the member card is taken out. The button
// press may already disconnect the pad through padEvent; the second check disconnects only what is
// still open.
void TSignatureHost::FinishSignature()
{
    if (!m_pad->PadConnected() || !isPadModel(m_pad->SigPadType()))
        return;
    m_pad->PadButton(1);
    ProcessMessages();
    if (m_pad->PadConnected())
        m_pad->Disconnect();
    StopSignatureBlink();
    m_window.RefreshTagesliste();
}

void TSignatureHost::StopSignatureBlink()
{
    // The timer stops first, so no later tick lights the symbol again.
    m_timer.stop();
    setSymbolImage(kSignatureImage);
}

// Each tick swaps the two pictures. A pad that has gone away ends the blinking by itself at the
// next tick, even if no callback reported it.
void TSignatureHost::blink()
{
    if (!m_pad->PadConnected()) {
        StopSignatureBlink();
        return;
    }
    setSymbolImage(m_symbolImage == kSignatureImage ? kSignatureImageLit : kSignatureImage);
}

void TSignatureHost::setSymbolImage(int image)
{
    // The state is kept even when the window has no such action, because blink decides by it which
    // picture comes next.
    m_symbolImage = image;
    if (QAction* symbol = m_window.action("Action_ShowFormInfoDigitaleSignatur"))
        symbol->setIcon(symbolIcon(image == kSignatureImageLit));
}

// Fills the pad's screen according to the layout. For a visit, names and validity are read from
// the database by prescription and location; the other two layouts take their names straight from
// the request.
void TSignatureHost::getSignatureData(SignatureScreenData& data)
{
    switch (m_pad->SigPadGUI()) {
    case TZorvDevSigPadGUI::spsRehaFktSimple: {
        const std::optional<SignatureScreenRow> row = LoadSignatureScreenRow(m_request.RKV_ID, m_request.Standort_ID);
        // Without a matching row, data stays as the pad handed it over.
        if (!row)
            return;
        data.firstName = row->firstName;
        data.lastName = row->lastName;
        data.leistung = leistungsartOf(m_request.RKV_ID);
        data.time = m_request.CheckInZeit;
        data.voGueltigBis = row->gueltigBis;
        data.vre = row->vre;
        data.isCardCheckIn = m_request.IstKartenCheckIn;
        data.bgImage = m_window.SignaturePadBackground();
        break;
    }
    case TZorvDevSigPadGUI::spsUEL:
        data.firstName = m_request.UEL_Vorname;
        data.lastName = m_request.UEL_Nachname;
        data.leistung = m_request.Leistungsart;
        break;
    case TZorvDevSigPadGUI::spsLEB:
        data.firstName = m_request.LEB_Vorname;
        data.lastName = m_request.LEB_Nachname;
        data.leistung = m_request.Leistungsart;
        break;
    case TZorvDevSigPadGUI::spsNone:
        break;
    }
}

// "Ok" must read the strokes before the disconnect further down, since the control belongs to the
// running pad session. The layout then decides where they are stored. Other ids change nothing.
void TSignatureHost::padEvent(const QString& id)
{
    if (id == QLatin1String("Ok")) {
        ProcessMessages();
        if (SignatureControl* control = m_pad->SigCtl()) {
            const SignatureData signature = control->Signature();
            RunAtScreenBoundary([this, &signature] {
                switch (m_pad->SigPadGUI()) {
                case TZorvDevSigPadGUI::spsRehaFktSimple:
                    StoreVisitSignature(signature);
                    break;
                case TZorvDevSigPadGUI::spsUEL:
                    StoreUELSignature(signature);
                    break;
                case TZorvDevSigPadGUI::spsLEB:
                    StoreLEBSignature(signature);
                    break;
                case TZorvDevSigPadGUI::spsNone:
                    break;
                }
            });
        }
    }
    // The pad is released after "Ok" even when storing failed; a new attempt starts with a new
    // connection.
    if (id == QLatin1String("Ok") || id == QLatin1String("Cancel"))
        m_pad->Disconnect();
    // Cancelled on the pad: nothing is pending any more.
    if (id == QLatin1String("Cancel"))
        StopSignatureBlink();
}

// Returns true only when the signature was written to its visit. Each refusal goes through
// notStored, which puts customer, check-in time and reason on the info panel and returns false.
bool TSignatureHost::StoreVisitSignature(const SignatureData& signature)
{
    // signAgain is false when the visit no longer exists, as signing again could not help then.
    const auto notStored = [&](const QString& why, bool signAgain = true) {
        m_window.AddInfoPanelAlert(
            QStringLiteral("Unterschrift nicht gespeichert"),
            visitSignatureText(why + u'.') +
                (signAgain ? QStringLiteral(" Bitte die Teilnahme erneut unterschreiben lassen.") : QString()));
        return false;
    };
    if (signature.isEmpty())
        return notStored(QStringLiteral("enthält keine Unterschrift"));
    const QStringList visits = FindVisitsOfCheckIn(m_request.RKV_ID, m_request.Standort_ID, m_request.CheckInZeit);
    // The visit must be unambiguous: a signature belongs to exactly one attendance.
    if (visits.size() != 1)
        return notStored(visits.isEmpty() ? QStringLiteral("passt zu keinem Besuch")
                                          : QStringLiteral("passt zu mehreren Besuchen"));
    ProcessMessages();
    SignatureWrite written = SignatureWrite::Stored;
    try {
        // The signing time comes from ServerNow rather than from the workstation's clock.
        written = WriteVisitSignature(DbConnection::mainOrThrow(), m_request.Standort_ID,
                                      {visits.front(), m_request.RKV_ID, m_request.CheckInZeit}, signature.toText(),
                                      m_window.ZorvHelper().ServerNow(true));
    } catch (const DbError& e) {
        // The strokes are gone with the pad's page: the desk learns that they were not stored.
        if (e.isConnectionLost())
            throw;
        return notStored(QStringLiteral("konnte nicht gespeichert werden (%1)").arg(e.message()));
    }
    if (written == SignatureWrite::VisitDeleted)
        return notStored(QStringLiteral("wurde nicht gespeichert: der Besuch wurde inzwischen an einem anderen "
                                        "Arbeitsplatz gelöscht"),
                         false);
    ProcessMessages();
    return true;
}

// This method and StoreLEBSignature differ only in the prefix they pass on.
bool TSignatureHost::StoreUELSignature(const SignatureData& signature)
{
    return storeBillingSignature(signature, QStringLiteral("UL"));
}

bool TSignatureHost::StoreLEBSignature(const SignatureData& signature)
{
    return storeBillingSignature(signature, QStringLiteral("LB"));
}

// An empty signature is refused without a message. Otherwise an empty id means failure, whether
// the write returned none or threw; only a thrown error adds its text in why.
bool TSignatureHost::storeBillingSignature(const SignatureData& signature, const QString& prefix)
{
    if (signature.isEmpty())
        return false;
    QString id;
    QString why;
    try {
        id = WriteBillingSignature(m_window.ZorvHelper(), m_window.GetBenutzerID(), prefix, signature.toText());
    } catch (const DbError& e) {
        if (e.isConnectionLost())
            throw;
        why = QStringLiteral("\n") + e.message();
    }
    // The strokes are gone with the pad's page: the desk learns that they were not stored.
    if (id.isEmpty()) {
        ShowError(QStringLiteral("Die Unterschrift wurde nicht gespeichert. Bitte erneut unterschreiben lassen.") +
                  why);
        return false;
    }
    // Set only after a successful write, so the request then names the stored signature.
    m_request.Signatur_ID = id;
    return true;
}

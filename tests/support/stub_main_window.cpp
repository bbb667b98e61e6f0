/*
 * Gives screens under test a main window that opens nothing. Calls to open a screen or post a
 * notice become one line of text in calls, in the order they arrive, while the getters return
 * objects held in Parts. Those objects belong to the stub, so a reference handed to a screen is
 * valid only while the stub lives.
 */
#include "support/stub_main_window.h"

#include <QTimer>

#include "components/dropinfos/info_panel_msg.h"
#include "components/signature/signature_request.h"
#include "data/core/db_error.h"
#include "data/session/login_check.h"
#include "data/session/standorte.h"
#include "shell/infopanel/info_panel_services.h"
#include "shell/navigation/business_services.h"
#include "shell/settings/config_rows.h"

// Kept behind a pointer, so a change to these members does not touch the class definition in the
// header.
struct StubMainWindow::Parts {
    TZorvBenutzerClass user;
    TZorvDevStandorte standorte;
    QTimer activeFrame;
    TCheckInSettings settings;
    ZorvDevDSData signature;
};

StubMainWindow::StubMainWindow() : m_parts(std::make_unique<Parts>())
{
    // Only the interval is set here; the timer is not started, so it does not fire unless a test
    // or screen starts it.
    m_parts->activeFrame.setInterval(500);
}

// Defined here and not in the header, because unique_ptr can delete Parts only where the struct is
// complete.
StubMainWindow::~StubMainWindow() = default;

TZorvBenutzerClass& StubMainWindow::Benutzer()
{
    return m_parts->user;
}

TZorvDevStandorte& StubMainWindow::ZorvDevStandorte()
{
    return m_parts->standorte;
}

TZorvHelperClass& StubMainWindow::ZorvHelper()
{
    // Screens that number or lock records need a test window with a helper of its own.
    throw DataError(QStringLiteral("Das Testhauptfenster hat keine Nummernvergabe."));
}

QTimer& StubMainWindow::Timer_ActiveFrame()
{
    return m_parts->activeFrame;
}

const TCheckInSettings& StubMainWindow::CheckInSettings() const
{
    return m_parts->settings;
}

bool StubMainWindow::ShowKundeWithVerordnung(const QString& kundenId, int standortId, const QString& rkvId)
{
    calls << QStringLiteral("ShowKundeWithVerordnung %1 %2 %3").arg(kundenId).arg(standortId).arg(rkvId);
    // False tells the screen that nothing was shown, although the request has been recorded. A
    // derived class overrides this to play the successful case.
    return false;
}

void StubMainWindow::ShowHMKKategorie(const QString& akId, const QString& name)
{
    calls << QStringLiteral("ShowHMKKategorie ") + akId + u' ' + name;
}

void StubMainWindow::ShowDokumentAdd(const DokumentAddContext& context)
{
    // Only these two fields of the context reach the record; a test that depends on another field
    // has to override the method.
    calls << QStringLiteral("ShowDokumentAdd ") + context.kundenId + u' ' + context.dokumentId;
}

void StubMainWindow::ShowKundeLoeschen(const QString& kundenId)
{
    calls << QStringLiteral("ShowKundeLoeschen ") + kundenId;
}

QString StubMainWindow::GetKundename(const QString& kundenId, int standortId)
{
    calls << QStringLiteral("GetKundename %1 %2").arg(kundenId).arg(standortId);
    return {};
}

void StubMainWindow::KundeMessage(const QString& sender, const QString& kundenId)
{
    calls << QStringLiteral("KundeMessage ") + sender + u' ' + kundenId;
}

void StubMainWindow::AddInfoMessage(const QString& caption, const QString& text, quint8 priority)
{
    // The bar keeps caption and text apart, since both may contain spaces: caption "A b", text "c"
    // and priority 2 are recorded as "AddInfoMessage A b|c|2".
    calls << QStringLiteral("AddInfoMessage %1|%2|%3").arg(caption, text).arg(priority);
}

void StubMainWindow::AddInfoPanelAlert(const QString& caption, const QString& text)
{
    calls << QStringLiteral("AddInfoPanelAlert ") + caption + u'|' + text;
}

void StubMainWindow::AddInfoPanelError(const QString& key, const QString& text)
{
    calls << QStringLiteral("AddInfoPanelError ") + key + u'|' + text;
}

void StubMainWindow::AddKundeHinweis(const CheckInCustomerHint& kunde)
{
    calls << QStringLiteral("AddKundeHinweis ") + kunde.kundenId;
}

void StubMainWindow::PostInfoPanelMessage(std::unique_ptr<TInfoPanelMsg> message)
{
    // Only the caption outlives the call. The stub owns the message through its parameter and
    // destroys it on return, so a test cannot inspect it later; the message must not be null.
    calls << QStringLiteral("PostInfoPanelMessage ") + message->Caption();
}

ZorvDevDSData& StubMainWindow::PendingSignature()
{
    // Hands out the same object on each call and records nothing, so what a screen writes into it
    // can be read back here by the test.
    return m_parts->signature;
}

void StubMainWindow::SetVisitSignatureRequest(const QString& rkvId, int standortId, int, const QDateTime&,
                                              const QString&)
{
    // The additional number, the check-in time and the name are left unnamed in the signature and
    // out of the record, so two requests that differ only in these look the same in calls.
    calls << QStringLiteral("SetVisitSignatureRequest %1 %2").arg(rkvId).arg(standortId);
}

void StubMainWindow::ShowFormSignature(const QString& rkvId, int standortId, const QString&, const QDateTime&)
{
    calls << QStringLiteral("ShowFormSignature %1 %2").arg(rkvId).arg(standortId);
}

/*
 * Runs one signing session on a pad. Connect creates the pad and asks the host for the texts,
 * ShowSignatureScreen lays out the screen from them with fonts chosen by pad model, and the pad's
 * events come back through padEvent to the host's handlers. PadButton presses the same buttons
 * from the program. Pad and signature object outlive Disconnect, so the host can still read the
 * signature then; the next Connect replaces the pad and the next screen replaces the signature
 * object. Because handlers may call Connect, a pad is not destroyed while one of its events is
 * being handled.
 */
#include "components/signature/zorv_dev_signature.h"

#include <QTimer>
#include <QWidget>

#include "components/signature/screen_signature_pad.h"
#include "components/signature/signature_control.h"

namespace {

const QString DottedLine = QStringLiteral("_ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _");
const QString SignLine = QStringLiteral("X ______________________________________ ");

QFont verdana(int points)
{
    return QFont(QStringLiteral("Verdana"), points);
}

[[noreturn]] void throwNoPadType()
{
    throw SignaturePadError(QStringLiteral("Kein SigPadType angegeben"));
}

} // namespace

TZorvDevSignature::TZorvDevSignature(QObject* parent)
    : QObject(parent), m_padFactory([this](TZorvDevSigPadType type) -> std::unique_ptr<SignaturePad> {
          // The parent is looked up when a pad is created, not here; a parent that is not a widget
          // gives the pad a null parent.
          return std::make_unique<ScreenSignaturePad>(type, qobject_cast<QWidget*>(this->parent()));
      })
{
}

TZorvDevSignature::~TZorvDevSignature()
{
    // The pad must not call back into a half-destroyed component.
    if (m_wizCtl)
        m_wizCtl->setEventHandler(nullptr);
}

void TZorvDevSignature::SetPadFactory(PadFactory factory)
{
    m_padFactory = std::move(factory);
}

bool TZorvDevSignature::isPadModel() const
{
    return m_sigPadType == TZorvDevSigPadType::spTWacomSTU300 || m_sigPadType == TZorvDevSigPadType::spTWacomSTU530;
}

void TZorvDevSignature::PreparePadModel()
{
    // Fonts and button width depend on the model alone. An undefined type leaves the values of the
    // last model in place.
    switch (m_sigPadType) {
    case TZorvDevSigPadType::spTWacomSTU300:
        m_padModelName = QStringLiteral("STU-300");
        m_titleFont = verdana(10);
        m_nameFont = verdana(9);
        m_hintFont = verdana(8);
        m_lineFont = verdana(16);
        m_buttonWidth = 74;
        break;
    case TZorvDevSigPadType::spTWacomSTU530:
        m_padModelName = QStringLiteral("STU-530");
        m_titleFont = verdana(22);
        m_nameFont = verdana(22);
        m_hintFont = verdana(16);
        m_lineFont = verdana(20);
        m_buttonWidth = 150;
        break;
    case TZorvDevSigPadType::spTUndefined:
        break;
    }
}

void TZorvDevSignature::retirePad()
{
    if (!m_wizCtl)
        return;
    // Detached first, so that the old pad sends nothing more to this component, even while it is
    // being destroyed or waits in m_retiredPads.
    m_wizCtl->setEventHandler(nullptr);
    if (m_eventDepth == 0) {
        m_wizCtl.reset();
        return;
    }
    // Replaced from inside one of its own events: the pad (and its window) are still on the stack.
    m_retiredPads.push_back(std::move(m_wizCtl));
    // If a handler runs an event loop of its own, this can fire while the depth is still above 0.
    // It then frees nothing, and the pads wait for the next Connect or the destructor.
    QTimer::singleShot(0, this, [this] { dropRetiredPads(); });
}

void TZorvDevSignature::dropRetiredPads()
{
    if (m_eventDepth == 0)
        m_retiredPads.clear();
}

void TZorvDevSignature::Connect()
{
    if (m_sigPadType == TZorvDevSigPadType::spTUndefined)
        throwNoPadType();
    if (!isPadModel())
        return;
    // Clears pads left over from earlier events; inside a pad event it does nothing, as their code
    // may still be running.
    dropRetiredPads();
    retirePad();
    // A new pad is not connected until it says so, whatever the earlier one was.
    m_padConnected = false;
    // If padConnect fails, the new pad stays in m_wizCtl with m_padConnected false, and neither
    // host handler is called.
    m_wizCtl = m_padFactory ? m_padFactory(m_sigPadType) : nullptr;
    if (!m_wizCtl || !m_wizCtl->padConnect())
        return;
    m_padConnected = true;
    if (onSigPadConnect)
        onSigPadConnect();
    // The host gets the data of the previous request, or the defaults, and must overwrite each
    // field it wants changed.
    if (onGetSignatureData)
        onGetSignatureData(m_data);
}

void TZorvDevSignature::Disconnect()
{
    if (m_sigPadType == TZorvDevSigPadType::spTUndefined)
        throwNoPadType();
    if (!isPadModel() || !m_wizCtl || !m_padConnected)
        return;
    // This is the pad's own reset(), not that of the unique_ptr: the object stays alive and
    // WizCtl() keeps returning it. Reset and display come while the pad is still connected.
    m_wizCtl->reset();
    m_wizCtl->display();
    m_wizCtl->padDisconnect();
    m_wizCtl->setEventHandler(nullptr);
    m_padConnected = false;
}

void TZorvDevSignature::ShowSignatureScreen(TZorvDevSigPadGUI gui)
{
    // Set before the check, so SigPadGUI() reports spsNone after the exception.
    m_sigPadGUI = gui;
    if (gui == TZorvDevSigPadGUI::spsNone)
        throw SignaturePadError(QStringLiteral("GUI-Type der Signatur muss angegeben werden"));

    // m_sigCtl may come from an earlier screen, so the handler can also be called when the current
    // build failed before its signature field was added.
    auto fireReady = [this] {
        if (onReadyBeforeSignare && m_sigPadGUI != TZorvDevSigPadGUI::spsNone && isPadModel() && m_sigCtl)
            onReadyBeforeSignare();
    };
    // Without a pad (never connected) there is no screen to build and nothing was shown.
    if (!isPadModel() || !m_wizCtl)
        return;
    try {
        SignaturePad& pad = *m_wizCtl;
        PreparePadModel();
        if (gui == TZorvDevSigPadGUI::spsRehaFktSimple)
            buildRehaFktSimple(pad);
        else
            buildConfirmation(pad, gui);
        pad.display();
    } catch (...) {
        // The host is told on failure too, and then gets the pad's error unchanged.
        fireReady();
        throw;
    }
    fireReady();
}

void TZorvDevSignature::addSignatureField(SignaturePad& pad)
{
    pad.setFont(m_nameFont);
    // Each screen gets a new signature object and the old one is deleted, so a pointer from
    // SigCtl() must not be kept across screens. The pad is given a plain pointer; ownership stays
    // here.
    m_sigCtl = std::make_unique<SignatureControl>();
    pad.addSignature(QStringLiteral("Sig"), PadCoord::at(0), 0, m_sigCtl.get());
}

void TZorvDevSignature::buildRehaFktSimple(SignaturePad& pad)
{
    const QString name = m_data.firstName + u' ' + m_data.lastName;
    pad.setFont(m_titleFont);
    // Several texts share the id "txt"; a text that is addressed later, such as "Zeitpunkt", has
    // its own.
    pad.addText(QStringLiteral("txt"), PadCoord::left(), 5,
                QStringLiteral("Teilnahmebestätigung - ") + m_data.leistung.toUpper());
    pad.setFont(m_titleFont);
    pad.addText(QStringLiteral("Zeitpunkt"), PadCoord::left(), 40, m_data.time.toString(QStringLiteral("dd.MM.yyyy")));
    pad.setFont(m_titleFont);
    pad.addText(QStringLiteral("VRE"), PadCoord::left(), 120,
                QStringLiteral("- offene Einheiten nach dieser Teilnahme: ") + QString::number(m_data.vre));
    pad.setFont(m_titleFont);
    pad.addText(QStringLiteral("VOG"), PadCoord::left(), 160,
                QStringLiteral("- die Verordnung ist gültig bis: ") +
                    m_data.voGueltigBis.toString(QStringLiteral("dd.MM.yyyy")));
    pad.setFont(m_lineFont);
    pad.addText(QStringLiteral("txt"), PadCoord::left(), 210, DottedLine);
    pad.setFont(m_lineFont);
    pad.addText(QStringLiteral("txt"), PadCoord::left(), 300, SignLine);
    addSignatureField(pad);
    pad.setFont(m_nameFont);
    // "who" and "why" carry the signer's name and the reason. At y 1000 they lie far below the
    // buttons at 390; the name meant for reading is added again at 330.
    pad.addText(QStringLiteral("who"), PadCoord::right(), 1000, name);
    pad.setFont(m_nameFont);
    pad.addText(QStringLiteral("why"), PadCoord::right(), 1000,
                QStringLiteral("Teilnahmebestätigung ") + m_data.leistung);
    // Replaces the date-only text set above with date and time.
    pad.setObjectText(QStringLiteral("Zeitpunkt"), m_data.time.toString(QStringLiteral("dd.MM.yyyy - HH:mm")));
    pad.setFont(m_nameFont);
    pad.addText(QStringLiteral("txt"), PadCoord::at(30), 330, name);
    addCommonTail(pad, !m_data.isCardCheckIn);
}

void TZorvDevSignature::buildConfirmation(SignaturePad& pad, TZorvDevSigPadGUI gui)
{
    const QString name = m_data.firstName + u' ' + m_data.lastName;
    pad.setFont(m_titleFont);
    pad.addText(QStringLiteral("txt"), PadCoord::left(), 5,
                gui == TZorvDevSigPadGUI::spsUEL ? QStringLiteral("Bestätigung des Übungsleiters :")
                                                 : QStringLiteral("Bestätigung des Leistungserbringers :"));
    pad.setFont(m_titleFont);
    pad.addText(QStringLiteral("who"), PadCoord::right(), 1000, name);
    pad.setFont(m_titleFont);
    pad.addText(QStringLiteral("why"), PadCoord::right(), 1000, m_data.leistung);
    pad.setFont(m_lineFont);
    pad.addText(QStringLiteral("txt"), PadCoord::left(), 210, DottedLine);
    pad.setFont(m_lineFont);
    pad.addText(QStringLiteral("txt"), PadCoord::left(), 300, SignLine);
    addSignatureField(pad);
    pad.setFont(m_nameFont);
    pad.addText(QStringLiteral("txt"), PadCoord::at(30), 330, name);
    addCommonTail(pad, true);
}

void TZorvDevSignature::addCommonTail(SignaturePad& pad, bool withOk)
{
    pad.setFont(m_nameFont);
    pad.addButton(QStringLiteral("Cancel"), PadCoord::at(30), 390, QStringLiteral("Abbrechen"), m_buttonWidth);
    pad.setFont(m_nameFont);
    pad.addButton(QStringLiteral("Clear"), PadCoord::at(230), 390, QStringLiteral("Löschen"), m_buttonWidth);
    if (withOk) {
        pad.setFont(m_nameFont);
        // Positions are the same for both models, only the width differs: 84 on the STU-300, 160
        // on the STU-530.
        pad.addButton(QStringLiteral("Ok"), PadCoord::at(520), 390, QStringLiteral("Ok"), m_buttonWidth + 10);
    } else {
        // After a check-in by card, taking the card out confirms: the "Ok" lies outside the screen.
        pad.setFont(m_hintFont);
        // The button still has to exist, because PadButton(1) confirms by clicking it.
        pad.addButton(QStringLiteral("Ok"), PadCoord::at(-100), -100, QStringLiteral("Ok"), m_buttonWidth + 10);
        pad.setFont(m_hintFont);
        pad.addText(QStringLiteral("txt"), PadCoord::at(440), 375, QStringLiteral("  Nach der Unterschrift"));
        pad.setFont(m_hintFont);
        pad.addText(QStringLiteral("txt"), PadCoord::at(440), 420, QStringLiteral("die Chipkarte entnehmen!"));
    }
    // Needed on every screen: a pad from Connect starts without this handler, and Disconnect
    // removes it.
    pad.setEventHandler(this);
}

void TZorvDevSignature::PadButton(int button)
{
    if (!isPadModel() || !m_wizCtl)
        return;
    switch (button) {
    case 1:
        try {
            // The click may run padEvent before it returns. If that reported "Ok", the flag is
            // true and the report below is skipped; otherwise it is made here. Disconnect comes
            // last, so the host handles the confirmation with the pad still connected.
            m_okEventSeen = false;
            m_wizCtl->click(QStringLiteral("ok"));
            // The pad's own "Ok" event already reported the confirmation; report it once only.
            if (!m_okEventSeen && onReadyAfterSignature)
                onReadyAfterSignature();
            Disconnect();
        } catch (...) {
            // Confirming from the program (card taken out) must never stop the caller.
        }
        break;
    case 2:
        m_wizCtl->click(QStringLiteral("clear"));
        break;
    case 3:
        m_wizCtl->click(QStringLiteral("cancel"));
        // Unlike confirming, cancelling does not disconnect; that is left to the host. A cancel
        // event from the pad itself reaches the host through onPadEvent.
        if (onCancelSignature)
            onCancelSignature();
        break;
    default:
        break;
    }
}

void TZorvDevSignature::padEvent(SignaturePad* pad, const QString& id, int eventType)
{
    if (!onPadEvent)
        return;
    // While this is above 0, Connect sets the old pad aside instead of deleting it. The guard
    // lowers it again even when a handler throws. It touches this object after the handlers
    // return, so they must not delete the component.
    ++m_eventDepth;
    struct DepthGuard {
        int& depth;
        ~DepthGuard() { --depth; }
    } guard{m_eventDepth};
    onPadEvent(pad, id, eventType, m_sigPadType);
    // The match is case-sensitive and uses the id given to addButton. onPadEvent has already run,
    // so the host sees the raw event before the confirmation.
    if (id == QLatin1String("Ok")) {
        m_okEventSeen = true;
        if (onReadyAfterSignature)
            onReadyAfterSignature();
    }
}

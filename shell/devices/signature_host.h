#pragma once

#include <QDateTime>
#include <QObject>
#include <QString>

#include "components/signature/signature_request.h"

class AttendanceServices;
class BillingSignatureDialog;
class MainWindowHost;
class QTimer;
class SignatureCaptureDialog;
class SignatureData;
struct SignatureScreenData;
class TZorvDevSignature;

// The main window's signature pad "ZorvDevSignature" and the request it signs: the participant's
// confirmation of a visit just checked in (stored with the visit), and the confirmations of the
// course leader and the provider that the billing dialog asks for. While a screen waits for the
// signer, the signature symbol of the toolbar blinks.
class TSignatureHost : public QObject {
    Q_OBJECT
public:
    static constexpr int kSignatureImage = 11;
    static constexpr int kSignatureImageLit = 12;

    TSignatureHost(MainWindowHost& window, QTimer& timerDSignature);
    ~TSignatureHost() override;

    TZorvDevSignature* Pad() const { return m_pad; }
    ZorvDevDSData& PendingSignature() { return m_request; }

    // For a prescription ("RR" or "FR"), a location and a check-in time; anything else is ignored.
    void SetVisitSignatureRequest(const QString& rkvId, int standortId, int zusatznummer, const QDateTime& checkInZeit,
                                  const QString& kundenname);
    // Only while digital signatures are on.
    void ClearSignatureRequest();
    // Connects the pad anew and shows the layout's screen; false when the pad did not answer.
    bool StartSignaturePad(TZorvDevSigPadGUI layout);
    // Signs a past visit in the attendance library's capture dialog. Cancelled on the pad, the visit
    // stays without a signature: the desk is told and may have it signed again at once.
    void ShowFormSignature(const QString& rkvId, int standortId, const QString& kundenname,
                           const QDateTime& checkInZeit);
    // Presses "Ok" on the pad (card taken out), disconnects it, stops the blinking.
    void FinishSignature();
    void StopSignatureBlink();

    // Stores the signature with the request's visit (one row per visit, a new signature replaces
    // the old one). A request that matches no visit or several is not stored: the info panel
    // says so, naming the customer and the check-in time. True when stored.
    bool StoreVisitSignature(const SignatureData& signature);
    // A new confirmation of the course leader ("UL") or provider ("LB"); its id goes into the
    // request's Signatur_ID. True when stored.
    bool StoreUELSignature(const SignatureData& signature);
    bool StoreLEBSignature(const SignatureData& signature);

    SignatureCaptureDialog* FormSignaturCapture() const { return m_captureDialog; }
    void SetFormSignaturUelLeb(BillingSignatureDialog* dialog) { m_billingDialog = dialog; }
    // The picture the signature symbol shows now (11, or 12 while lit).
    int SymbolImage() const { return m_symbolImage; }

private:
    // The capture dialog on the started pad; answers its result.
    int runCaptureDialog(AttendanceServices& services);
    // "Die Unterschrift von <Kunde> zum Check-in am <Zeit> " + what happened to it.
    QString visitSignatureText(const QString& what) const;
    void getSignatureData(SignatureScreenData& data);
    void padEvent(const QString& id);
    void blink();
    void setSymbolImage(int image);
    bool storeBillingSignature(const SignatureData& signature, const QString& prefix);

    MainWindowHost& m_window;
    QTimer& m_timer;
    TZorvDevSignature* m_pad;
    ZorvDevDSData m_request;
    SignatureCaptureDialog* m_captureDialog = nullptr;
    BillingSignatureDialog* m_billingDialog = nullptr;
    int m_symbolImage = kSignatureImage;
};

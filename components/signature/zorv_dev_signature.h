#pragma once

#include <QDateTime>
#include <QFont>
#include <QImage>
#include <QObject>

#include <functional>
#include <memory>
#include <vector>

#include "components/signature/signature_pad.h"

class SignatureControl;

// The texts of the next pad screen, asked of the host by Connect (the host overwrites them).
struct SignatureScreenData {
    QString firstName = QStringLiteral("Max");
    QString lastName = QStringLiteral("Mustermann");
    QString leistung;   // service text
    QDateTime time;     // check-in time
    int vre = 0;        // remaining units after this visit
    QDate voGueltigBis; // prescription valid until
    bool isCardCheckIn = false;
    QImage bgImage; // kept, not shown
};

// Drives the signature pad: builds the attendance and billing confirmation screens, reports
// the pad's buttons to the host and holds the signature object the host stores after "Ok".
// It stores nothing itself. Main thread only.
class TZorvDevSignature : public QObject, private SignaturePadEvents {
    Q_OBJECT
public:
    using PadFactory = std::function<std::unique_ptr<SignaturePad>(TZorvDevSigPadType)>;

    explicit TZorvDevSignature(QObject* parent = nullptr);
    ~TZorvDevSignature() override;

    TZorvDevSigPadType SigPadType() const { return m_sigPadType; }
    void SetSigPadType(TZorvDevSigPadType type) { m_sigPadType = type; }
    TZorvDevSigPadGUI SigPadGUI() const { return m_sigPadGUI; }
    void SetSigPadGUI(TZorvDevSigPadGUI gui) { m_sigPadGUI = gui; }
    bool PadConnected() const { return m_padConnected; }
    QString PadModelName() const { return m_padModelName; }
    QFont TitleFont() const { return m_titleFont; }
    QFont NameFont() const { return m_nameFont; }
    QFont HintFont() const { return m_hintFont; }
    QFont LineFont() const { return m_lineFont; }
    int ButtonWidth() const { return m_buttonWidth; }
    const SignatureScreenData& ScreenData() const { return m_data; }

    // The pad of the last Connect, or null.
    SignaturePad* WizCtl() const { return m_wizCtl.get(); }
    // The signature object of the last screen, or null; its signature is what the host stores.
    SignatureControl* SigCtl() const { return m_sigCtl.get(); }

    // Throws "Kein SigPadType angegeben" without a pad type.
    void Connect();
    void Disconnect();
    // Throws "GUI-Type der Signatur muss angegeben werden" for spsNone; pad errors pass through.
    void ShowSignatureScreen(TZorvDevSigPadGUI gui);
    // 1 "ok", 2 "clear", 3 "cancel".
    void PadButton(int button);
    void PreparePadModel();

    // Which pad Connect creates; the on-screen pad unless set (tests set the scripted pad).
    void SetPadFactory(PadFactory factory);

    // The host's event handlers; unassigned ones are skipped.
    std::function<void()> onSigPadConnect;
    std::function<void(SignatureScreenData& data)> onGetSignatureData;
    std::function<void(SignaturePad* wizCtl, const QString& id, int eventType, TZorvDevSigPadType type)> onPadEvent;
    std::function<void()> onReadyBeforeSignare;
    std::function<void()> onReadyAfterSignature;
    std::function<void()> onCancelSignature;

private:
    void padEvent(SignaturePad* pad, const QString& id, int eventType) override;
    bool isPadModel() const;
    void buildRehaFktSimple(SignaturePad& pad);
    void buildConfirmation(SignaturePad& pad, TZorvDevSigPadGUI gui);
    void addSignatureField(SignaturePad& pad);
    void addCommonTail(SignaturePad& pad, bool withOk);
    void retirePad();
    void dropRetiredPads();

    TZorvDevSigPadType m_sigPadType = TZorvDevSigPadType::spTUndefined;
    TZorvDevSigPadGUI m_sigPadGUI = TZorvDevSigPadGUI::spsNone;
    bool m_padConnected = false;
    QString m_padModelName;
    QFont m_titleFont;
    QFont m_nameFont;
    QFont m_hintFont;
    QFont m_lineFont;
    int m_buttonWidth = 0;
    SignatureScreenData m_data;
    PadFactory m_padFactory;
    std::unique_ptr<SignaturePad> m_wizCtl;
    std::unique_ptr<SignatureControl> m_sigCtl;
    // Pads replaced while one of their events was being handled; freed once it has returned.
    std::vector<std::unique_ptr<SignaturePad>> m_retiredPads;
    int m_eventDepth = 0;
    bool m_okEventSeen = false;
};

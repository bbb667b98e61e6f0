#pragma once

#include <QDateTime>
#include <QRectF>

#include <functional>
#include <vector>

#include "components/signature/signature_pad.h"

// The screen and capture logic shared by the pads of this program: keeps the objects of the
// screen, lays them out in the model's screen space, captures ink into the signature field and
// acts on button presses the way the pad maker's standard buttons do ("Ok" finishes the
// signature, "Clear" wipes the ink, "Cancel" wipes it and ends the capture).
class BasicSignaturePad : public SignaturePad {
public:
    explicit BasicSignaturePad(TZorvDevSigPadType model);

    bool padConnect() override;
    void padDisconnect() override;
    void reset() override;
    void display() override;
    void setFont(const QFont& font) override;
    void addText(const QString& id, PadCoord x, int y, const QString& text) override;
    void addButton(const QString& id, PadCoord x, int y, const QString& text, int width) override;
    void addSignature(const QString& id, PadCoord x, int y, SignatureControl* signature) override;
    void setObjectText(const QString& id, const QString& text) override;
    void setEventHandler(SignaturePadEvents* handler) override;
    void click(const QString& id) override;

    TZorvDevSigPadType model() const { return m_model; }
    QSize screenSize() const { return m_screenSize; }
    bool isConnected() const { return m_connected; }
    bool isDisplayed() const { return m_displayed; }
    bool isCapturing() const;
    const std::vector<PadObject>& objects() const { return m_objects; }
    const PadObject* findObject(const QString& id) const;
    SignatureControl* signatureTarget() const;
    SignaturePadEvents* eventHandler() const { return m_handler; }

    // Where an object lies on the screen; a font in points is drawn at 96 pixels per inch.
    QRectF objectRect(const PadObject& object) const;
    static QFont screenFont(const QFont& font);
    // The visible button under a screen point, or null.
    const PadObject* buttonAt(const QPointF& point) const;
    // A button the signer can reach: on the screen shown and at least partly inside it.
    bool isReachable(const PadObject& button) const;

    // The signer's input. Ink counts only on a shown screen with a signature field, outside
    // the buttons, until "Ok" or "Cancel".
    bool penDown(const QPointF& point, double pressure, int timeMs);
    bool penMove(const QPointF& point, double pressure, int timeMs);
    void penUp();
    // The signer presses a shown button; false when there is none with that id in reach.
    bool pressByUser(const QString& id);

    // Clock of the signing time; the workstation clock unless a test sets another.
    void setClock(std::function<QDateTime()> clock) { m_clock = std::move(clock); }

protected:
    // Connect to the device; the base pad is always there.
    virtual bool openDevice() { return true; }
    virtual void closeDevice() {}
    // The screen or its ink changed.
    virtual void screenChanged() {}

private:
    const PadObject* findButton(const QString& id) const;
    void press(QString id); // by value: the handler may clear the screen
    PadObject& appendObject(PadObjectType type, const QString& id, PadCoord x, int y);

    TZorvDevSigPadType m_model;
    QSize m_screenSize;
    bool m_connected = false;
    bool m_displayed = false;
    bool m_captureClosed = false;
    bool m_penDown = false;
    QFont m_font;
    std::vector<PadObject> m_objects;
    SignaturePadEvents* m_handler = nullptr;
    std::function<QDateTime()> m_clock;
};

#pragma once

#include <QList>
#include <QPointF>
#include <QSet>
#include <QStringList>

#include "components/signature/basic_signature_pad.h"

// A pad without hardware for tests and demonstrations: records every call the program makes,
// and lets the test play the signer (draw strokes, press the buttons shown).
// Calls are recorded as "op|arg|...", e.g. "font|Verdana|22", "text|txt|left|5|...",
// "button|Ok|520|390|Ok|160", "signature|Sig|0|0", "value|Zeitpunkt|...", "handler|set".
class ScriptedSignaturePad : public BasicSignaturePad {
public:
    explicit ScriptedSignaturePad(TZorvDevSigPadType model = TZorvDevSigPadType::spTWacomSTU530);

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

    const QStringList& calls() const { return m_calls; }
    void clearCalls() { m_calls.clear(); }

    // Whether the pad answers the connect (a pad that is not plugged in does not).
    void setPresent(bool present) { m_present = present; }
    // The named operation ("connect", "text", "display", ...) throws from now on.
    void failOn(const QString& op) { m_failing.insert(op); }

    // The signer writes one stroke (pad coordinates, 10 ms between samples); false when the
    // pad takes no ink.
    bool drawStroke(const QList<QPointF>& points, double pressure = 0.5);
    // The signer presses a button shown on the screen.
    bool press(const QString& id) { return pressByUser(id); }

private:
    void record(const QString& op, const QStringList& args = {});

    QStringList m_calls;
    QSet<QString> m_failing;
    bool m_present = true;
    int m_clockMs = 0;
};

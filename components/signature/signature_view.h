#pragma once

#include <QColor>
#include <QPointer>
#include <QWidget>

#include "components/signature/signature_data.h"

class SignatureControl;

// Shows a signature: either a stored one, or the live signature object of a pad screen
// (then drawn in the pad's screen frame so the ink stays where the signer put it).
class SignatureView : public QWidget {
    Q_OBJECT
public:
    explicit SignatureView(QWidget* parent = nullptr);

    void setSignatureControl(SignatureControl* control);
    SignatureControl* signatureControl() const;
    void setSignature(const SignatureData& signature);
    // Loads a stored form; false when it is unreadable (the view is then empty).
    bool loadText(const QString& text);
    // The signature shown: the control's while one is bound.
    const SignatureData& signature() const;

    void setBackground(const QColor& colour);
    void setInk(const QColor& colour, double width);

    QSize sizeHint() const override { return {400, 100}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPointer<SignatureControl> m_control;
    SignatureData m_signature;
    QColor m_background = Qt::white;
    QColor m_ink = Qt::black;
    double m_inkWidth = 2.0;
};

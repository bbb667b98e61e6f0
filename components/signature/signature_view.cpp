/*
 * Paints either its own stored signature or that of a bound control, which takes precedence.
 * Storing a signature unbinds the control; binding one leaves the stored signature in place, to be
 * shown again once the control is unbound or destroyed.
 */
#include "components/signature/signature_view.h"

#include <QPainter>

#include "components/signature/signature_control.h"
#include "components/signature/signature_renderer.h"

SignatureView::SignatureView(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent, true);
}

SignatureControl* SignatureView::signatureControl() const
{
    return m_control;
}

void SignatureView::setSignatureControl(SignatureControl* control)
{
    // Also keeps a control that is set twice from being connected twice.
    if (m_control)
        disconnect(m_control, nullptr, this, nullptr);
    m_control = control;
    if (control) {
        connect(control, &SignatureControl::changed, this, qOverload<>(&QWidget::update));
        // update() only schedules the paint; by then the QPointer is null.
        connect(control, &QObject::destroyed, this, qOverload<>(&QWidget::update));
    }
    update();
}

void SignatureView::setSignature(const SignatureData& signature)
{
    setSignatureControl(nullptr);
    m_signature = signature;
    update();
}

bool SignatureView::loadText(const QString& text)
{
    const auto sig = SignatureData::fromText(text);
    setSignature(sig.value_or(SignatureData()));
    return sig.has_value();
}

const SignatureData& SignatureView::signature() const
{
    return m_control ? m_control->Signature() : m_signature;
}

void SignatureView::setBackground(const QColor& colour)
{
    m_background = colour;
    update();
}

void SignatureView::setInk(const QColor& colour, double width)
{
    m_ink = colour;
    m_inkWidth = width;
    update();
}

void SignatureView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), m_background);
    const SignatureData& sig = signature();
    QRectF frame;
    // A zero-sized area gives an invalid frame, and the ink bounds are used instead.
    if (m_control && sig.area().isValid())
        frame = QRectF(QPointF(0, 0), QSizeF(sig.area()));
    // A view of 8 pixels or less in either direction leaves no target, so no ink is drawn.
    PaintSignature(painter, sig, QRectF(rect()).adjusted(4, 4, -4, -4), m_inkWidth, m_ink, frame);
}

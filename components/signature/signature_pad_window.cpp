/*
 * Shows the pad's screen in a window and turns mouse and tablet input into pen strokes and button
 * presses. Input of both kinds runs through pointerDown, pointerMove and pointerUp, which convert
 * widget positions to pad pixels before they call the pad. Objects and ink are read from the pad
 * at each paint; the window itself tracks the held button and the sample clock. Painting and input
 * share scale() and origin(), so a button is hit where it is drawn.
 */
#include "components/signature/signature_pad_window.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QTabletEvent>

#include <cmath>

#include "components/signature/basic_signature_pad.h"
#include "components/signature/signature_control.h"
#include "components/signature/signature_renderer.h"

namespace {

// A mouse reports no pressure; this is the same middle value that SignaturePoint starts with.
constexpr double MousePressure = 0.5;

} // namespace

SignaturePadWindow::SignaturePadWindow(BasicSignaturePad* pad, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint), m_pad(pad)
{
    // Promises Qt that each paint covers the whole widget, which is why paintEvent fills the full
    // rectangle first.
    setAttribute(Qt::WA_OpaquePaintEvent, true);
    setMouseTracking(false);
    resize(sizeHint());
}

QSize SignaturePadWindow::sizeHint() const
{
    return m_pad->screenSize();
}

void SignaturePadWindow::centreOn(const QWidget* owner)
{
    const QWidget* host = owner ? owner->window() : nullptr;
    QRect frame(QPoint(0, 0), size());
    QRect over;
    if (host && host->isVisible()) {
        // The frame is not known before the first showing: the owner's window has the same one.
        const QRect outer = host->frameGeometry(), inner = host->geometry();
        // Adds the thickness of the owner's frame to the size: an outer 816 x 639 around an inner
        // 800 x 600 adds 16 and 39. move() places the outer frame, so centring needs the outer
        // size.
        frame.adjust(0, 0, outer.width() - inner.width(), outer.height() - inner.height());
        over = outer;
    } else if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        over = screen->availableGeometry();
    }
    // With neither a visible owner nor a screen the window stays where it is.
    if (over.isEmpty())
        return;
    frame.moveCenter(over.center());
    move(frame.topLeft());
}

// The smaller ratio keeps the proportions and fits the whole screen in: 800 x 480 pad pixels in a
// 1200 x 480 widget give min(1.5, 1) = 1. The lower bound keeps toScreen from dividing by zero
// when the widget has no size.
double SignaturePadWindow::scale() const
{
    const QSize s = m_pad->screenSize();
    return std::max(0.01, std::min(double(width()) / s.width(), double(height()) / s.height()));
}

// Splits the spare space evenly: in the 1200 x 480 example the screen starts at x = (1200 - 800) /
// 2 = 200.
QPointF SignaturePadWindow::origin() const
{
    const QSizeF s = QSizeF(m_pad->screenSize()) * scale();
    return QPointF((width() - s.width()) / 2.0, (height() - s.height()) / 2.0);
}

// Exact reverse of toWidget; the two must change together. In that example widget point (300, 100)
// is pad point (100, 100).
QPointF SignaturePadWindow::toScreen(const QPointF& widgetPoint) const
{
    return (widgetPoint - origin()) / scale();
}

QPointF SignaturePadWindow::toWidget(const QPointF& screenPoint) const
{
    return screenPoint * scale() + origin();
}

int SignaturePadWindow::elapsedMs()
{
    // Sample times count from the first sample of the signature.
    const SignatureControl* target = m_pad->signatureTarget();
    // Restarts as long as the target has no ink, so the first sample gets a time near 0 and so
    // does the first one after clearInk. Once there is ink the clock runs on, pauses between
    // strokes included.
    if (!m_clock.isValid() || !target || !target->Signature().hasInk())
        m_clock.start();
    // The cap is the largest sample time fromText accepts, and it keeps the cast within int.
    return int(std::min<qint64>(m_clock.elapsed(), 24LL * 60 * 60 * 1000));
}

void SignaturePadWindow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // Filled before the transformation, in widget coordinates, so the margins around the pad
    // screen are covered as well.
    painter.fillRect(rect(), palette().color(QPalette::Window).darker(130));
    painter.translate(origin());
    painter.scale(scale(), scale());
    const QRectF screen(QPointF(0, 0), QSizeF(m_pad->screenSize()));
    painter.fillRect(screen, Qt::white);
    // Keeps long texts and ink from running into the margins.
    painter.setClipRect(screen);
    if (!m_pad->isDisplayed())
        return;
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    for (const auto& o : m_pad->objects()) {
        const QRectF r = m_pad->objectRect(o);
        painter.setFont(BasicSignaturePad::screenFont(o.font));
        if (o.type == PadObjectType::Text) {
            painter.setPen(Qt::black);
            painter.drawText(r, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, o.text);
        } else if (o.type == PadObjectType::Button) {
            const bool down = o.id == m_pressedButton;
            painter.setPen(QPen(Qt::darkGray, 1.5));
            painter.setBrush(down ? QColor(200, 200, 200) : QColor(235, 235, 235));
            painter.drawRoundedRect(r.adjusted(1, 1, -1, -1), 6, 6);
            painter.setPen(Qt::black);
            painter.drawText(r, Qt::AlignCenter | Qt::TextSingleLine, o.text);
        }
    }
    if (const SignatureControl* target = m_pad->signatureTarget()) {
        // The ink in the pad's own coordinates, drawn where it was written.
        PaintSignature(painter, target->Signature(), screen, 2.0, QColor(0, 0, 140), screen);
    }
}

void SignaturePadWindow::pointerDown(const QPointF& widgetPoint, double pressure)
{
    const QPointF p = toScreen(widgetPoint);
    // A press on a button starts no stroke. The remembered id then keeps pointerMove from writing
    // ink until the release.
    if (const PadObject* button = m_pad->buttonAt(p)) {
        m_pressedButton = button->id;
        update();
        return;
    }
    m_pad->penDown(p, pressure, elapsedMs());
}

void SignaturePadWindow::pointerMove(const QPointF& widgetPoint, double pressure)
{
    if (m_pressedButton.isEmpty())
        m_pad->penMove(toScreen(widgetPoint), pressure, elapsedMs());
}

void SignaturePadWindow::pointerUp(const QPointF& widgetPoint)
{
    m_pad->penUp();
    if (m_pressedButton.isEmpty())
        return;
    // The id is copied and cleared before pressByUser, so whatever the press sets off finds no
    // button held down.
    const QString pressed = m_pressedButton;
    m_pressedButton.clear();
    update();
    // A press counts when released over the same button, as with any push button.
    const PadObject* button = m_pad->buttonAt(toScreen(widgetPoint));
    if (button && button->id == pressed)
        m_pad->pressByUser(pressed);
}

void SignaturePadWindow::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        pointerDown(event->position(), MousePressure);
}

void SignaturePadWindow::mouseMoveEvent(QMouseEvent* event)
{
    // A move event names no single button, so the set of held buttons is tested here, unlike in
    // press and release.
    if (event->buttons() & Qt::LeftButton)
        pointerMove(event->position(), MousePressure);
}

void SignaturePadWindow::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        pointerUp(event->position());
}

void SignaturePadWindow::tabletEvent(QTabletEvent* event)
{
    // Accepted tablet events keep Qt from sending the same stroke again as mouse events.
    event->accept();
    const double pressure = std::clamp(double(event->pressure()), 0.0, 1.0);
    switch (event->type()) {
    case QEvent::TabletPress:
        pointerDown(event->position(), pressure);
        break;
    case QEvent::TabletMove:
        // A pen hovering over the tablet also sends moves; without a button held they must not
        // write.
        if (event->buttons() != Qt::NoButton)
            pointerMove(event->position(), pressure);
        break;
    case QEvent::TabletRelease:
        pointerUp(event->position());
        break;
    default:
        break;
    }
}

void SignaturePadWindow::closeEvent(QCloseEvent* event)
{
    // Closing the window of a capture means the signer gives up: it is the screen's "Cancel".
    const PadObject* cancel = m_pad->findObject(QStringLiteral("Cancel"));
    // The type is checked too, since a text could carry the same id. With no capture running or no
    // such button the window just closes.
    if (m_pad->isCapturing() && cancel && cancel->type == PadObjectType::Button) {
        // The window stays open here; hiding it is left to the handling of the press, with
        // closeDevice as the pad's way to do so.
        event->ignore();
        m_pad->pressByUser(QStringLiteral("Cancel"));
        return;
    }
    event->accept();
}

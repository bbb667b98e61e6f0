/*
 * Shows a small self-hiding window with an optional title and word-wrapped lines. A new title or
 * text is stored, measured and repainted, so the window's size follows its content; showing it
 * resets the tick count and starts the timer, whose ticks end in hiding it. Measuring and painting
 * share textRect and hintFont, and the two must stay in step, or the wrapped text no longer fits
 * the measured height.
 */
#include "components/scheduler/scheduler_hint.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include "components/scheduler/scheduler_paint.h"

namespace {
QFont hintFont(bool bold = false)
{
    return SchedulerFont(QStringLiteral("Tahoma"), 8, bold);
}
} // namespace

TZorvDevSchedulerHint::TZorvDevSchedulerHint(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::NoFocus);
    resize(200, 200);
    hide();
    m_timer.setInterval(1000);
    connect(&m_timer, &QTimer::timeout, this, &TZorvDevSchedulerHint::HintTimer);
    measure();
}

void TZorvDevSchedulerHint::SetHintTitle(const QString& title)
{
    m_title = title;
    measure();
    update();
}

void TZorvDevSchedulerHint::SetHintText(const QStringList& lines)
{
    m_lines = lines;
    measure();
    update();
}

void TZorvDevSchedulerHint::SetHintDesign(TZorvDevSchedulerHintDesign design)
{
    if (m_design == design)
        return;
    m_design = design;
    update();
}

void TZorvDevSchedulerHint::ShowHintBox(bool visible)
{
    // Without a HintAllowed callback, or when it returns false, a request to show ends like a
    // request to hide, so a box already on screen disappears too.
    if (visible && HintAllowed && HintAllowed()) {
        m_ticks = 0;
        show();
        raise();
        m_timer.start();
        return;
    }
    m_timer.stop();
    hide();
}

void TZorvDevSchedulerHint::HintTimer()
{
    ++m_ticks;
    if (m_ticks > m_period) {
        m_timer.stop();
        hide();
    }
}

QRect TZorvDevSchedulerHint::textRect() const
{
    int top = 4;
    if (!m_title.trimmed().isEmpty())
        top = QFontMetrics(hintFont()).boundingRect(QStringLiteral("X")).height() + 6;
    // The callers use left, top and width; the bottom at 49 does not limit the text.
    return QRect(QPoint(6, top), QPoint(width() - 6 - 1, 50 - 1));
}

void TZorvDevSchedulerHint::measure()
{
    const QFontMetrics metrics(hintFont());
    int widest = 0;
    for (const QString& line : m_lines)
        widest = qMax(widest, metrics.horizontalAdvance(line));
    // The text has 6 px on either side: a widest line of 30 px gives 112, one of 250 gives 262,
    // and one over 400 gives 412, where lines wrap at 400.
    const int boxWidth = widest > 400 ? 412 : qMax(widest, 100) + 12;
    // The width is set first because textRect takes the wrapping width from width().
    resize(boxWidth, height());
    const QRect text = textRect();
    const QRect needed = metrics.boundingRect(QRect(text.left(), text.top(), text.width(), 100000),
                                              Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, m_lines.join('\n'));
    resize(boxWidth, text.top() + needed.height());
    QPainterPath outline;
    outline.addRoundedRect(QRectF(0, 0, width(), height()), 2, 2);
    // The mask is cut from the final size, so it has to follow the second resize.
    setMask(QRegion(outline.toFillPolygon().toPolygon()));
}

void TZorvDevSchedulerHint::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const bool blue = m_design == hdBlue;
    const QColor pen = blue ? QColor(0x3D, 0x61, 0x96) : QColor(0x7D, 0x8B, 0x9B);
    if (blue)
        FillGradient(p, rect(), QColor(0x3D, 0x61, 0x96), QColor(0x4D, 0x77, 0xB7), false);
    else
        FillGradient(p, rect(), QColor(0xF0, 0xF0, 0xF0), QColor(0xD6, 0xE2, 0xEB), true);
    const QColor textColor = blue ? Qt::white : Qt::black;
    p.setPen(textColor);
    if (!m_title.trimmed().isEmpty()) {
        p.setFont(hintFont(true));
        const int titleHeight = QFontMetrics(hintFont()).boundingRect(QStringLiteral("X")).height();
        p.drawText(QRect(6, 4, width() - 12, titleHeight), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, m_title);
    }
    p.setFont(hintFont());
    const QRect text = textRect();
    p.drawText(QRect(text.left(), text.top(), text.width(), height() - text.top()),
               Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, m_lines.join('\n'));
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(0.5, 0.5, width() - 1, height() - 1), 3, 3);
}

void TZorvDevSchedulerHint::mouseReleaseEvent(QMouseEvent* event)
{
    if (rect().contains(event->position().toPoint()) && OnClick)
        OnClick();
}

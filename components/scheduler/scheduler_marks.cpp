/*
 * Paints the three small appointment marks in code and hands them out by name. Each maker starts
 * from the same transparent blank, draws on it and returns it. SchedulerMark runs the makers on
 * its first call and keeps the results until the program ends, so that call needs a running GUI
 * application, as QPixmap does.
 */
#include "components/scheduler/scheduler_marks.h"

#include <QHash>
#include <QPainter>
#include <QPainterPath>

namespace {

QPixmap blankMark()
{
    QPixmap pixmap(10, 10);
    // A new QPixmap has undefined content, so without this fill stray pixels could show round the
    // mark.
    pixmap.fill(Qt::transparent);
    return pixmap;
}

// Two arrows chasing each other round a circle: the appointment repeats.
void drawCycle(QPainter& p, const QColor& color)
{
    p.setRenderHint(QPainter::Antialiasing, true);
    QPen pen(color, 1.4);
    pen.setCapStyle(Qt::FlatCap);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    const QRectF circle(1.5, 1.5, 7, 7);
    // Qt counts arc angles in sixteenths of a degree. The arcs run from 20 to 160 and from 200 to
    // 340 degrees, leaving gaps at the right and left for the arrow heads.
    p.drawArc(circle, 20 * 16, 140 * 16);
    p.drawArc(circle, 200 * 16, 140 * 16);
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    p.drawPolygon(QPolygonF({QPointF(0.0, 4.0), QPointF(3.6, 4.0), QPointF(1.8, 6.4)}));
    p.drawPolygon(QPolygonF({QPointF(10.0, 6.0), QPointF(6.4, 6.0), QPointF(8.2, 3.6)}));
}

QPixmap makeSerie()
{
    QPixmap pixmap = blankMark();
    QPainter p(&pixmap);
    drawCycle(p, QColor(0x1F, 0x3F, 0x7A));
    return pixmap;
}

// The cycle struck through: this occurrence was changed on its own.
QPixmap makeSerieX()
{
    QPixmap pixmap = blankMark();
    QPainter p(&pixmap);
    drawCycle(p, QColor(0x1F, 0x3F, 0x7A));
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(QPen(QColor(0xC0, 0x10, 0x10), 1.6, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(1.5, 8.5), QPointF(8.5, 1.5));
    return pixmap;
}

QPixmap makeLock()
{
    QPixmap pixmap = blankMark();
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(QPen(QColor(0x55, 0x55, 0x55), 1.2));
    p.setBrush(Qt::NoBrush);
    QPainterPath shackle;
    shackle.moveTo(2.8, 5.0);
    shackle.lineTo(2.8, 3.2);
    shackle.arcTo(QRectF(2.8, 0.6, 4.4, 4.4), 180, -180);
    shackle.lineTo(7.2, 5.0);
    p.drawPath(shackle);
    // The body is drawn after the shackle to cover its lower ends, and without smoothing so that
    // its edges stay sharp.
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QColor(0x7A, 0x55, 0x00));
    p.setBrush(QColor(0xF2, 0xC1, 0x2E));
    p.drawRect(1, 4, 7, 5);
    p.setPen(QColor(0x55, 0x3A, 0x00));
    p.drawLine(4, 6, 5, 6);
    p.drawPoint(4, 7);
    return pixmap;
}

} // namespace

const QPixmap& SchedulerMark(const QString& name)
{
    static const QHash<QString, QPixmap> marks = {
        {QStringLiteral("BMP_TERMIN_SERIE"), makeSerie()},
        {QStringLiteral("BMP_TERMIN_SERIEX"), makeSerieX()},
        {QStringLiteral("BMP_TERMIN_LOCK"), makeLock()},
    };
    static const QPixmap none;
    const auto it = marks.constFind(name);
    return it != marks.constEnd() ? *it : none;
}

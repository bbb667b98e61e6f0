/*
 * Hit-tests and paints the round main button and works out where its menu opens. Picture and hit
 * test share the same centre and radius, so changing a constant moves both together.
 */
#include "shell/mainwindow/main_button.h"

#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>

#include <cmath>

namespace {
constexpr int kButtonSize = 52;
constexpr int kCenter = 26;
constexpr int kRadius = 20;
} // namespace

// The distance is cut to a whole number before comparing, so the area reaches almost one pixel
// past the radius. With radius 20, an offset of (14, 15) gives 20.5, cut to 20, inside; (15, 15)
// gives 21.2, cut to 21, outside.
bool IsInCircle(int x, int y, int centerX, int centerY, int radius)
{
    const double dx = x - centerX;
    const double dy = y - centerY;
    return static_cast<int>(std::trunc(std::sqrt(dx * dx + dy * dy))) <= radius;
}

bool IsInMVButton(int x, int y)
{
    return IsInCircle(x, y, kCenter, kCenter, kRadius);
}

QPixmap MVButtonPixmap(MVButtonState state)
{
    QPixmap pixmap(kButtonSize, kButtonSize);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor light = state == MVButtonActive  ? QColor(0x2b, 0x6c, 0xb0)
                         : state == MVButtonHover ? QColor(0x7c, 0xb8, 0xee)
                                                  : QColor(0x5a, 0x9b, 0xd8);
    const QColor dark = state == MVButtonActive ? QColor(0x10, 0x3a, 0x66) : QColor(0x1d, 0x4f, 0x8a);
    QRadialGradient fill(QPointF(kCenter - 6, kCenter - 8), kRadius + 8);
    fill.setColorAt(0, light.lighter(130));
    fill.setColorAt(0.6, light);
    fill.setColorAt(1, dark);
    painter.setBrush(fill);
    painter.setPen(QPen(dark.darker(130), 1.5));
    painter.drawEllipse(QPointF(kCenter, kCenter), kRadius, kRadius);
    QFont font = painter.font();
    font.setBold(true);
    font.setPixelSize(15);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(QRect(kCenter - kRadius, kCenter - kRadius, 2 * kRadius, 2 * kRadius), Qt::AlignCenter,
                     QStringLiteral("MV"));
    return pixmap;
}

// A frame at (0, 0) of 1016 x 1038 around a client area of 1000 x 1000 gives x = 16 / 2 = 8 and y
// = 38 / 2 + 60 = 79.
QPoint MVMenuPosition(const QRect& frameGeometry, const QSize& clientSize)
{
    // Integer division truncates toward zero, as the frame widths are halved.
    const int x = frameGeometry.left() + (frameGeometry.width() - clientSize.width()) / 2;
    const int y = frameGeometry.top() + (frameGeometry.height() - clientSize.height()) / 2 + 60;
    return {x, y};
}

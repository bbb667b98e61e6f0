#include "components/scheduler/scheduler_paint.h"

#include <QFontMetrics>
#include <QLinearGradient>
#include <QPainter>
#include <QRect>

#include "components/panels/panel_fonts.h"

QColor AdjustLuma(const QColor& color, int n)
{
    if (n == 0)
        return color;
    int h = 0, s = 0, l = 0;
    color.getHsl(&h, &s, &l);
    l = qBound(0, l + (n * 255) / 1000, 255);
    return QColor::fromHsl(h < 0 ? 0 : h, s, l);
}

void FillGradient(QPainter& p, const QRect& rect, const QColor& from, const QColor& to, bool vertical)
{
    if (rect.isEmpty())
        return;
    QLinearGradient gradient(rect.topLeft(), vertical ? rect.bottomLeft() : rect.topRight());
    gradient.setColorAt(0, from);
    gradient.setColorAt(1, to);
    p.fillRect(rect, gradient);
}

int FitPrefixLength(const QFontMetrics& metrics, const QString& text, int limit)
{
    // The widths of the prefixes grow with their length, so the first prefix that reaches the
    // limit can be searched for instead of measured one character at a time.
    if (limit <= 0 || text.isEmpty())
        return 0;
    if (metrics.horizontalAdvance(text) < limit)
        return int(text.size());
    int low = 0;                 // width of this prefix is below the limit
    int high = int(text.size()); // width of this prefix reaches the limit
    while (high - low > 1) {
        const int mid = (low + high) / 2;
        if (metrics.horizontalAdvance(text, mid) < limit)
            low = mid;
        else
            high = mid;
    }
    return high;
}

QString FitText(const QFontMetrics& metrics, int width, const QString& text)
{
    const int taken = FitPrefixLength(metrics, text, width - 22);
    return taken < text.size() ? text.left(taken) + QStringLiteral("...") : text;
}

QFont SchedulerFont(const QString& family, int pointSize, bool bold)
{
    QFont font = FormFont(family, pointSize);
    font.setBold(bold);
    return font;
}

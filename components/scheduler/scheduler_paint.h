#pragma once

#include <QColor>
#include <QFont>
#include <QString>

class QFontMetrics;
class QPainter;
class QRect;

// Drawing helpers shared by the scheduler's controls.

// The luminance rule of the shell's colour adjustment: the HLS lightness shifted by n
// thousandths of its range (n = -80 darkens a little, +10 lightens a hair).
QColor AdjustLuma(const QColor& color, int n);

// Two-colour linear gradient over the rectangle: vertical changes from top to bottom,
// horizontal from left to right.
void FillGradient(QPainter& p, const QRect& rect, const QColor& from, const QColor& to, bool vertical);

// The number of characters taken when characters are appended one at a time while the text so
// far is narrower than limit (so the character that reaches the limit is still taken).
int FitPrefixLength(const QFontMetrics& metrics, const QString& text, int limit);

// The text unchanged when it fits into width - 22 px, else its beginning followed by "...".
QString FitText(const QFontMetrics& metrics, int width, const QString& text);

// The scheduler's fonts by the names it gives them, mapped to the installed families.
QFont SchedulerFont(const QString& family, int pointSize, bool bold = false);

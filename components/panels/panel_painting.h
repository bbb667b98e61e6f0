#pragma once

#include <QColor>
#include <QFlags>
#include <QFont>
#include <QFontMetrics>
#include <QRect>
#include <QString>

class QPainter;

// Small drawing kit shared by the owner-drawn panels: the system colours they name, their colour
// rules, gradients, outlines, glyphs, edges and text lines. Every control paints straight into
// its widget: Qt composes the picture in the window's backing store and shows it in one step,
// so nothing flickers.

enum class SysColor { ActiveCaption, Highlight, BtnFace, BtnText, BtnHighlight, BtnShadow, GrayText, WindowText };
QColor SystemColor(SysColor which);

// Per-channel average, remainder dropped.
QColor BlendColors(const QColor& a, const QColor& b);
// Raises or lowers the HLS luminance by perThousand thousandths of its range.
QColor ColorAdjustLuma(const QColor& color, int perThousand);

// A rectangle shrunk by n pixels on every side (negative grows it).
inline QRect Shrink(const QRect& r, int n)
{
    return r.adjusted(n, n, -n, -n);
}

// Linear course from `from` (top or left) to `to` (bottom or right) over the whole rectangle.
void FillGradient(QPainter& p, const QRect& r, const QColor& from, const QColor& to, Qt::Orientation orientation);
// Outline covering exactly the rectangle's pixels, optionally with 6 x 6 rounded corners.
void DrawOutline(QPainter& p, const QRect& r, const QColor& pen, bool rounded);
void FillOutlined(QPainter& p, const QRect& r, const QColor& pen, const QColor& fill, bool rounded);

// Flat glyphs of caption buttons and scroll arrows.
enum class FrameGlyph { Close, Help, Minimize, Maximize, Restore, ScrollLeft, ScrollRight, ScrollUp, ScrollDown };
void DrawFrameGlyph(QPainter& p, const QRect& r, FrameGlyph glyph, const QColor& color);

// Cuts the text so that it fits, ending with "...".
QString ElideText(const QFontMetrics& fm, const QString& text, int width);
// One line, vertically centred, transparent; `mnemonic` underlines the accelerator character.
void DrawTextLine(QPainter& p, const QRect& r, const QString& text, Qt::Alignment horizontal, bool ellipsis,
                  const QColor& color, bool mnemonic = true);
void DrawFocusRect(QPainter& p, const QRect& r);

enum class EdgeKind { Raised, Sunken };
void DrawEdge(QPainter& p, const QRect& r, EdgeKind kind);

// Font styles as the forms store them (bold, italic, underline, strike-out).
enum class PanelFontStyle { Bold = 0x1, Italic = 0x2, Underline = 0x4, StrikeOut = 0x8 };
Q_DECLARE_FLAGS(PanelFontStyles, PanelFontStyle)
Q_DECLARE_OPERATORS_FOR_FLAGS(PanelFontStyles)
PanelFontStyles FontStylesOf(const QFont& font);
QFont WithFontStyles(QFont font, PanelFontStyles styles);

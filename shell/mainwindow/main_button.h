#pragma once

#include <QPixmap>
#include <QPoint>
#include <QRect>
#include <QSize>

// The round main button of the menu band.

// True when the whole part of the distance between the point and the centre is at most the radius.
bool IsInCircle(int x, int y, int centerX, int centerY, int radius);
// The button's circle: radius 20 around (26, 26) of its 52 x 52 picture.
bool IsInMVButton(int x, int y);

enum MVButtonState { MVButtonNormal = 0, MVButtonHover = 1, MVButtonActive = 2 };
QPixmap MVButtonPixmap(MVButtonState state);

// Where the main menu pops up: just below the menu band, inside the window frame.
QPoint MVMenuPosition(const QRect& frameGeometry, const QSize& clientSize);

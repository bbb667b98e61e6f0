#pragma once

#include <QColor>
#include <QImage>
#include <QString>

class TZorvDevDbGrid;

// What a grid drew: the pixels of one cell, found by the column's field, that are near a colour
// (the sum of the three channel differences below `tolerance`). Antialiased ink and text keep
// some pixels at their full colour, so a few near ones tell that something of that colour is drawn.
int CellPixelsNear(const TZorvDevDbGrid& grid, const QImage& shot, int row, const char* field, const QColor& colour,
                   int tolerance = 60);

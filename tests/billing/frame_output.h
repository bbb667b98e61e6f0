#pragma once

#include <QColor>
#include <QImage>
#include <QString>

class FrameReports;
class TZorvDevDbGrid;

// What a frame puts out, read back as a user would see it.

// The pixels of one grid cell, found by the column's field, that are near a colour (the sum of
// the three channel differences below `tolerance`); -1 without such a column. Antialiased ink and
// text keep some pixels at their full colour, so a few near ones tell that something of that
// colour is drawn.
int CellPixelsNear(const TZorvDevDbGrid& grid, const QImage& shot, int row, const char* field, const QColor& colour,
                   int tolerance = 60);
// The text pdftotext finds in the PDF of the frame's built-in report `name`, blanks simplified;
// empty when the frame has no such report.
QString BuiltInReportText(const FrameReports& reports, const QString& name);

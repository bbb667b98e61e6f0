#pragma once

#include <QDate>
#include <QList>
#include <QString>

#include <functional>

#include "components/grid/list_grid.h"

class Dataset;
class TZorvDevColumn;
class TZorvDevDbGrid;
class QWidget;
struct TGridCanvas;

// The read-only lists of the course screens: the shared grid look, the columns in order (an
// empty field name is the running number "Nr."), and cell colours chosen per drawn row.

using CourseGridColumn = ListGridColumn;

void SetUpCourseGrid(TZorvDevDbGrid* grid, Dataset* dataset, const QList<CourseGridColumn>& columns);

// Runs before each data cell is drawn; it may change the canvas (font colour, bold).
using CourseCellStyle = std::function<void(TZorvDevDbGrid& grid, const TZorvDevColumn& column, TGridCanvas& canvas)>;
void SetCourseCellStyle(TZorvDevDbGrid* grid, CourseCellStyle style);

// The dates' free places (field "AFP") at or below 0 in red.
void PaintNoPlacesLeft(TZorvDevDbGrid* grid);

// A lookup field: `name` shows resultField of the lookup dataset's row whose lookupKeyFields equal
// this dataset's keyFields.
void AddLookupField(Dataset& dataset, const QString& name, int size, Dataset* lookup, const QString& keyFields,
                    const QString& lookupKeyFields, const QString& resultField);

// A widget filling the page of a frame without margins, for the frame's Designer form.
QWidget* NewPageContent(QWidget* page);

// Date pickers of a form wide enough for a date also while they are empty.
void WidenDatePickers(QWidget* form);

// Before an assignment's period is posted: a start ("Teilnahme ab") and no end before it;
// otherwise the message and the post is stopped.
void RequireAssignmentPeriod(Dataset& assignment);

// The German short weekday name ("Mo" ... "So") of a date; empty for none.
QString CourseWeekday(const QDate& date);

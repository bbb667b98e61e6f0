#pragma once

#include <QDate>
#include <QString>

#include <functional>

class Dataset;
class TZorvDevDbGrid;

// What the two dialogs for past attendances share in their lists.

// Calculated fields "WT" (short weekday name) and "KW" (ISO week number, two digits) of the
// date field: shown, never written.
void AddWeekdayFields(Dataset& list, const QString& dateField);

// The list's grid: the global designer, row selection, Sundays in red and rows that may not be
// edited (billed) with text and background half-way to white.
void SetUpPastVisitGrid(TZorvDevDbGrid& grid, const QString& dateField, std::function<bool(const QDate&)> editable);

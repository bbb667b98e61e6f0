#pragma once

#include <QString>

#include <functional>

class Dataset;
class QAction;
class QWidget;
class TZorvDevDbGrid;

// Chores the two list bases share.
namespace ListFrames {

// A new action of the frame (answering its shortcut there), named and captioned, whose trigger
// runs the handler at the screen boundary.
QAction* AddFrameAction(QWidget& frame, const char* name, const QString& text, const std::function<void()>& handler);

// 0 first, 1 prior, 2 next, 3 last record of an open dataset; nothing for a missing or closed one.
void NavigateDataSet(Dataset* query, int direction);

// Closes the query, gives it the statement (a TZorvDevADODataSet keeps it as its lines) and opens
// it; answers whether it is open, false for a missing query. Errors of the statement propagate.
bool OpenQuerySQL(Dataset* query, const QString& statement, bool moveFirst);

// A query: a dataset read by a statement (not one built in code).
bool IsOpenQuery(const Dataset* dataset);

// Hands the grid's sort text to its dataset when that is an open query.
void ApplyGridSortToQuery(TZorvDevDbGrid& grid);

// "Ergebnis der Abfrage: 1 Datensatz" / "Ergebnis der Abfrage: n Datensätze".
QString ResultCountText(int count);

} // namespace ListFrames

#pragma once

#include <QList>
#include <QString>
#include <QVariant>

#include <functional>
#include <utility>

class Dataset;
class DbConnection;
class TZorvDevDbGrid;

// A list read by a statement whose column SEL (0 or 1) the user ticks. The ticks stay in the
// list until applyUpdates(), which hands every row whose tick differs from what was read to
// `write`, all in one transaction; a row ticked twice writes nothing. cancelUpdates() drops
// them.
void KeepTicksUntilApplied(Dataset& list, std::function<void(DbConnection& db, Dataset& row, bool ticked)> write);

// Flips SEL of the current row, fills the working fields and posts the row into the list.
void ToggleTick(Dataset& list, const QList<std::pair<QString, QVariant>>& workingFields);

// A click into the grid's SEL column, or the space bar while that column is the current one,
// runs `toggle`.
void TickBySelColumn(TZorvDevDbGrid* grid, std::function<void()> toggle);

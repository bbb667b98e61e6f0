/*
 * Lets a user tick rows of a list and write the ticks to the database later. A click or the space
 * bar in the SEL column runs the caller's toggle, which can use ToggleTick to change and post the
 * current row. The posted change waits in the cached list until the update handler compares it
 * with the value that was read and passes real differences to the caller's write function.
 */
#include "customers/labels/tick_list.h"

#include <QKeyEvent>

#include "components/grid/db_grid.h"
#include "data/core/db_error.h"
#include "data/dataset/dataset.h"
#include "shell/frames/screen_boundary.h"

namespace {

bool OnSelColumn(const TZorvDevDbGrid* grid)
{
    const TZorvDevColumn* column = grid->SelectedColumn();
    return column && column->FieldName() == QLatin1String("SEL");
}

class SpaceTicks : public QObject {
public:
    SpaceTicks(TZorvDevDbGrid* grid, std::function<void()> toggle)
        : QObject(grid), m_grid(grid), m_toggle(std::move(toggle))
    {
    }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Only a space pressed in the SEL column is consumed here; in another column it goes on to
        // the grid as usual.
        if (watched == m_grid && event->type() == QEvent::KeyPress &&
            static_cast<QKeyEvent*>(event)->key() == Qt::Key_Space && OnSelColumn(m_grid)) {
            RunAtScreenBoundary(m_toggle);
            return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    TZorvDevDbGrid* m_grid;
    std::function<void()> m_toggle;
};

} // namespace

void KeepTicksUntilApplied(Dataset& list, std::function<void(DbConnection& db, Dataset& row, bool ticked)> write)
{
    list.setUpdateMode(UpdateMode::Cached);
    list.BeforeUpdateRecord = [write = std::move(write)](Dataset& row, UpdateKind kind) {
        if (kind != UpdateKind::Modify)
            return true; // rows are never added or removed here
        const Field& sel = row.fieldByName(QStringLiteral("SEL"));
        const bool ticked = sel.asInteger() != 0;
        // Both sides are reduced to a bool: 0 read and 1 now differ and are written, while a row
        // posted with SEL unchanged counts as done.
        if (ticked == (sel.oldValue().toInt() != 0))
            return true;
        DbConnection* db = row.connection();
        if (!db)
            throw DataError(QStringLiteral("Keine Datenbankverbindung vorhanden."));
        write(*db, row, ticked);
        return true;
    };
}

void ToggleTick(Dataset& list, const QList<std::pair<QString, QVariant>>& workingFields)
{
    Field& sel = list.fieldByName(QStringLiteral("SEL"));
    list.edit();
    sel.setValue(sel.asInteger() == 0 ? 1 : 0);
    for (const auto& [name, value] : workingFields)
        list.fieldByName(name).setValue(value);
    list.post();
}

void TickBySelColumn(TZorvDevDbGrid* grid, std::function<void()> toggle)
{
    grid->OnCellClick = [toggle](TZorvDevColumn* column) {
        if (column && column->FieldName() == QLatin1String("SEL"))
            RunAtScreenBoundary(toggle);
    };
    // The click handler above has already taken its own copy of toggle, so it can be moved here.
    // The grid is the filter's parent and deletes it.
    grid->installEventFilter(new SpaceTicks(grid, std::move(toggle)));
}

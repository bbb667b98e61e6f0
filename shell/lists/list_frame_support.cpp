/*
 * Helpers for list frames: they wire actions, move a dataset's record pointer, reopen a query with
 * new SQL, pass a grid's sort text on and word the result count. The functions keep no state; each
 * works on the frame, dataset or grid it is given, and only ApplyGridSortToQuery builds on another
 * of them, IsOpenQuery.
 */
#include "shell/lists/list_frame_support.h"

#include <QAction>
#include <QWidget>

#include "components/grid/db_grid.h"
#include "components/grid/grid_sort_text.h"
#include "data/dataset/ado_components.h"
#include "data/dataset/dataset.h"
#include "shell/frames/screen_boundary.h"

namespace ListFrames {

QAction* AddFrameAction(QWidget& frame, const char* name, const QString& text, const std::function<void()>& handler)
{
    auto* action = new QAction(text, &frame);
    action->setObjectName(QLatin1String(name));
    action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    frame.addAction(action);
    // The lambda holds its own copy of the handler, so the caller's may go out of scope; with the
    // frame as context object the connection ends when the frame is destroyed.
    QObject::connect(action, &QAction::triggered, &frame, [handler] { RunAtScreenBoundary(handler); });
    return action;
}

void NavigateDataSet(Dataset* query, int direction)
{
    if (!query || !query->active())
        return;
    switch (direction) {
    case 0:
        query->first();
        break;
    case 1:
        query->prior();
        break;
    case 2:
        query->next();
        break;
    case 3:
        query->last();
        break;
    default:
        break;
    }
}

bool OpenQuerySQL(Dataset* query, const QString& statement, bool moveFirst)
{
    if (!query)
        return false;
    query->close();
    if (auto* adoDataSet = qobject_cast<TZorvDevADODataSet*>(query))
        adoDataSet->SQL().setText(statement);
    else
        query->setCommandText(statement);
    query->open();
    if (moveFirst)
        query->first();
    return query->active();
}

bool IsOpenQuery(const Dataset* dataset)
{
    return dataset && dataset->active() && !dataset->commandText().isEmpty();
}

void ApplyGridSortToQuery(TZorvDevDbGrid& grid)
{
    Dataset* dataset = grid.DataSource();
    if (IsOpenQuery(dataset))
        ApplyGridSortText(*dataset, grid.GetSortText());
}

QString ResultCountText(int count)
{
    // Only 1 takes the singular: 0 gives "0 Datensätze".
    if (count == 1)
        return QStringLiteral("Ergebnis der Abfrage: ") + QStringLiteral("1 Datensatz");
    return QStringLiteral("Ergebnis der Abfrage: ") + QString::number(count) + QStringLiteral(" Datensätze");
}

} // namespace ListFrames

#include "prescriptions/dialogs/past_visit_dialog_parts.h"

#include <QColor>

#include "components/calendar/german_dates.h"
#include "components/grid/db_grid.h"
#include "components/grid/grid_designer.h"
#include "data/dataset/dataset.h"

namespace {

QColor Lightened(const QColor& color)
{
    return QColor((color.red() + 255) / 2, (color.green() + 255) / 2, (color.blue() + 255) / 2);
}

} // namespace

void AddWeekdayFields(Dataset& list, const QString& dateField)
{
    list.addField(QStringLiteral("WT"), FieldType::String, 3, FieldKind::Calculated);
    list.addField(QStringLiteral("KW"), FieldType::String, 2, FieldKind::Calculated);
    list.OnCalcFields = [dateField](Dataset& rows) {
        const QDate day = rows.fieldByName(dateField).asDate();
        rows.fieldByName(QStringLiteral("WT"))
            .setValue(day.isValid() ? GermanShortDayName(day.dayOfWeek()) : QString());
        rows.fieldByName(QStringLiteral("KW"))
            .setValue(day.isValid() ? QString::asprintf("%2.2d", day.weekNumber()) : QString());
    };
}

void SetUpPastVisitGrid(TZorvDevDbGrid& grid, const QString& dateField, std::function<bool(const QDate&)> editable)
{
    grid.SetDesigner(ZorvDevDbGridDesigner_Global());
    grid.SetReadOnly(true);
    grid.SetOptions(grid.Options() | TDBGridOption::dgRowSelect | TDBGridOption::dgAlwaysShowSelection);
    grid.SetDefaultDrawing(false);
    TZorvDevDbGrid* view = &grid;
    grid.OnDrawColumnCell = [view, dateField, editable = std::move(editable)](QObject*, const QRect& rect, int dataCol,
                                                                              TZorvDevColumn* column,
                                                                              TGridDrawState state) {
        TGridCanvas& canvas = view->Canvas();
        const QDate day = view->DrawingValue(dateField).toDate();
        if (day.isValid() && day.dayOfWeek() == Qt::Sunday)
            canvas.FontColor = Qt::red;
        if (day.isValid() && !editable(day)) {
            canvas.FontColor = Lightened(canvas.FontColor);
            canvas.Brush = Lightened(canvas.Brush);
        }
        view->DefaultDrawColumnCell(rect, dataCol, column, state);
    };
}

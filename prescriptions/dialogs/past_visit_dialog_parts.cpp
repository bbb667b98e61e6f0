/*
 * Gives the dialogs for past attendances their common behaviour: weekday fields and row drawing
 * for the list, one guarded way of closing, and the reading of a list row into a change. reject()
 * and closeEvent() both lead to CloseDialog() as long as m_closing is false. CloseAsking() raises
 * that flag around done(), so the closing it starts itself passes through to QDialog and does not
 * ask again.
 */
#include "prescriptions/dialogs/past_visit_dialog_parts.h"

#include <QCloseEvent>
#include <QColor>

#include "components/calendar/german_dates.h"
#include "components/grid/db_grid.h"
#include "components/grid/grid_designer.h"
#include "data/core/scope_guard.h"
#include "data/dataset/dataset.h"
#include "prescriptions/common/frame_parts.h"
#include "shell/frames/screen_boundary.h"

void AddWeekdayFields(Dataset& list, const QString& dateField)
{
    list.addField(QStringLiteral("WT"), FieldType::String, 3, FieldKind::Calculated);
    list.addField(QStringLiteral("KW"), FieldType::String, 2, FieldKind::Calculated);
    // The field name is captured by value because the handler runs long after this function has
    // returned.
    list.OnCalcFields = [dateField](Dataset& rows) {
        const QDate day = rows.fieldByName(dateField).asDate();
        rows.fieldByName(QStringLiteral("WT"))
            .setValue(day.isValid() ? GermanShortDayName(day.dayOfWeek()) : QString());
        // Week 5 is shown as "05"; a row without a valid date gets empty texts in both fields.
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
        // The date is read by field name and not from the column being drawn, so all cells of a
        // row are coloured alike.
        const QDate day = view->DrawingValue(dateField).toDate();
        if (day.isValid() && day.dayOfWeek() == Qt::Sunday)
            canvas.FontColor = Qt::red;
        if (day.isValid() && !editable(day)) {
            // Comes after the Sunday colour on purpose: a locked Sunday turns pale red instead of
            // losing its mark.
            canvas.FontColor = Lightened(canvas.FontColor);
            canvas.Brush = Lightened(canvas.Brush);
        }
        view->DefaultDrawColumnCell(rect, dataCol, column, state);
    };
}

bool PastVisitDialog::CloseAsking(const QString& question, DlgButton stay, const std::function<bool()>& save)
{
    if (HasUnsavedChanges()) {
        const DlgButton answer =
            Dialogs().message(DlgType::Confirmation, {}, question, DlgButton::Yes | DlgButton::No | stay);
        // Anything but a clear Yes or No counts as staying, whichever button `stay` names.
        if (answer != DlgButton::Yes && answer != DlgButton::No)
            return false;
        if (answer == DlgButton::Yes && !save())
            return false;
    }
    // Raised just for done(): left on after that, a later Esc would skip the question about
    // unsaved changes.
    ScopedValue<bool> closing(m_closing, true);
    done(m_saved ? QDialog::Accepted : QDialog::Rejected);
    return true;
}

void PastVisitDialog::reject()
{
    if (m_closing)
        QDialog::reject();
    else
        RunAtScreenBoundary([this] { CloseDialog(); });
}

void PastVisitDialog::closeEvent(QCloseEvent* event)
{
    if (m_closing) {
        QDialog::closeEvent(event);
        return;
    }
    // The window must not go yet; CloseDialog() decides and ends the dialog through done().
    event->ignore();
    RunAtScreenBoundary([this] { CloseDialog(); });
}

PastVisitChange CurrentRowChange(const Dataset& list, PastVisitChange::Kind kind, const QString& verlaufId)
{
    PastVisitChange change;
    change.kind = kind;
    change.verlaufId = verlaufId;
    change.datum = list.fieldByName(QStringLiteral("Datum")).asDateTime();
    change.bemerkung = list.fieldByName(QStringLiteral("Bemerkung")).asString();
    // A list without this column is allowed; the change then keeps the default of PastVisitChange,
    // which is 2.
    if (const Field* leistung = list.findField(QStringLiteral("Leistung")))
        change.leistung = leistung->asInteger();
    return change;
}

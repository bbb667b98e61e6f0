/*
 * Shared helpers for the lists and forms of the course screens. The grid functions hand their work
 * to the general list grid and add only the cell style as a callback run during drawing.
 * RequireAssignmentPeriod is meant for the moment before a post and stops it by raising an abort.
 */
#include "attendance/courses/course_grid.h"

#include <QBoxLayout>
#include <QDate>

#include "components/calendar/db_date_time_picker.h"
#include "components/calendar/german_dates.h"
#include "components/grid/db_grid.h"
#include "data/core/db_error.h"
#include "data/core/dialogs.h"
#include "data/dataset/dataset.h"

void SetUpCourseGrid(TZorvDevDbGrid* grid, Dataset* dataset, const QList<CourseGridColumn>& columns)
{
    SetUpListGrid(grid, dataset, columns);
}

void SetCourseCellStyle(TZorvDevDbGrid* grid, CourseCellStyle style)
{
    SetListGridCellStyle(grid, [style = std::move(style)](TZorvDevDbGrid& g, const TZorvDevColumn& column,
                                                          TGridCanvas& canvas, TGridDrawState) {
        // An empty style is allowed and draws plainly; calling an empty std::function would throw.
        if (style)
            style(g, column, canvas);
    });
}

void PaintNoPlacesLeft(TZorvDevDbGrid* grid)
{
    SetCourseCellStyle(grid, [](TZorvDevDbGrid& g, const TZorvDevColumn& column, TGridCanvas& canvas) {
        // A missing value converts to 0 and is therefore red as well.
        if (column.FieldName() == QLatin1String("AFP") && g.DrawingValue(QStringLiteral("AFP")).toInt() <= 0)
            canvas.FontColor = Qt::red;
    });
}

void AddLookupField(Dataset& dataset, const QString& name, int size, Dataset* lookup, const QString& keyFields,
                    const QString& lookupKeyFields, const QString& resultField)
{
    dataset.addField(LookupFieldDef(name, size, lookup, keyFields, lookupKeyFields, resultField));
}

void WidenDatePickers(QWidget* form)
{
    for (TZorvDevDbDateTimePicker* picker : form->findChildren<TZorvDevDbDateTimePicker*>())
        picker->setMinimumWidth(110);
}

// An empty end means open, and an end equal to the start is accepted.
void RequireAssignmentPeriod(Dataset& assignment)
{
    const QDate ab = assignment.fieldByName(QStringLiteral("GueltigAb")).asDate();
    const QDate bis = assignment.fieldByName(QStringLiteral("GueltigBis")).asDate();
    if (!ab.isValid()) {
        ShowError(QStringLiteral("Ergänzen Sie nachfolgende Angaben!\n\nTeilnahme ab"));
        Abort();
    }
    if (bis.isValid() && bis < ab) {
        ShowError(QStringLiteral("Das Ende der Teilnahme darf nicht vor ihrem Beginn liegen!"));
        Abort();
    }
}

QString CourseWeekday(const QDate& date)
{
    // An invalid date has day number 0, which is no weekday, so it is caught first.
    return date.isValid() ? GermanShortDayName(date.dayOfWeek()) : QString();
}

QWidget* NewPageContent(QWidget* page)
{
    // The page must not have a layout yet, since Qt does not replace an existing one.
    auto* content = new QWidget(page);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(content);
    return content;
}

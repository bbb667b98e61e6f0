#pragma once

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QPoint>
#include <QString>
#include <QStringList>
#include <QWidget>

#include "attendance/daylist/daylist_courses.h"

class Dataset;
class TFRAME_TAGESLISTE;
class TZorvDevDbGrid;
class TZorvDevSnapLine;

// The course panel beside the day list's grid: the series of the shown day with their times and
// counters (assigned, attended, attended through a one-day assignment), three rows per series.
// A double click opens the series' participant list; a row of today's list dragged onto a course
// moves the customer into it for today, a period or from today on, and both lists are read again.
// The snap line at its left edge folds the panel; while folded it holds no rows.
class DayListCoursePanel : public QWidget {
    Q_OBJECT
public:
    // Takes its place beside the frame's grid.
    explicit DayListCoursePanel(TFRAME_TAGESLISTE& frame);
    ~DayListCoursePanel() override;

    // Not folded by the snap line.
    bool Expanded() const;
    // Reads the series of the shown day and returns to the series selected before. A series has
    // started before `serverNow`; without it the server's clock is asked.
    void LoadCourseDates(const QDateTime& serverNow = {});
    // Counts the attendances of rows the day list has just appended (their Kurse, of every visit
    // new on the day) into the series read before, coloured by `serverNow` (the server's clock
    // without it); false when the panel holds no series of the shown day, which must then be read.
    bool CountAttendances(const QStringList& attendances, const QDateTime& serverNow = {});
    void Close();

    // The series of the current row ("" for none).
    const QString& SelectedSeries() const { return m_selected; }
    // Moves to the name row of the series.
    bool SelectSeries(const QString& serienId);
    // The participant list of the current series.
    void ShowParticipants();
    // Whether a drag of a day-list row may start at the point of the day-list grid.
    bool DragAllowed(const QPoint& gridPos) const;
    // A day-list row (its visits and customer) dropped on a course row (view row): the assignment,
    // then the panel and the day list are read again, the list back on the same visits. With
    // `choose` (Ctrl held) the dialog is shown also for a single visit.
    void DropRow(const QString& vids, const QString& kunde, int courseRow, bool choose);

    Dataset& ClientDataSet_Kurse() const { return *m_rows; }
    TZorvDevDbGrid* ZorvDevDbGrid_Kurstermine() const { return m_grid; }
    TZorvDevSnapLine* ZorvDevSnapLineKurstermine() const { return m_snap; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setUpRows();
    void setUpGrid();
    void drawCell(const QRect& rect, int dataCol, class TZorvDevColumn* column);
    bool dayListEvent(QEvent* event);
    bool courseGridEvent(QEvent* event);
    void startDrag();
    void returnToVisits(const QString& vids);
    // The panel's rows of the series held, coloured by the time.
    void showSeries(const QDateTime& now);

    TFRAME_TAGESLISTE& m_frame;
    Dataset* m_rows;
    TZorvDevDbGrid* m_grid;
    TZorvDevSnapLine* m_snap;
    // Compared only: the frame's form is gone while its widgets still send their last events.
    const QObject* m_dayListViewport;
    // The series of the day last read, with what was counted in since.
    QList<CourseOfDay> m_series;
    QDate m_seriesDay;
    QString m_selected;
    QPoint m_pressAt;
    bool m_pressed = false;
    bool m_loading = false;
};

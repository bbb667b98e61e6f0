/*
 * Shows the courses of the day list's day in a side panel and assigns visits to a course by drag
 * and drop. LoadCourseDates reads the series into m_series, and showSeries turns them into the
 * rows of m_rows, which drawCell paints; CountAttendances changes m_series without a new read and
 * shows it again. Moving to a row sets m_selected through AfterScroll, except while m_loading is
 * set. The event filter carries the drag: dayListEvent starts it, courseGridEvent takes the drop,
 * and DropRow stores the assignment, reads the panel and then the day list, and returns to the
 * visits.
 */
#include "attendance/daylist/daylist_course_panel.h"

#include <QApplication>
#include <QBoxLayout>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QHeaderView>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>

#include "attendance/common/attendance_grid.h"
#include "attendance/courses/course_move_dialog.h"
#include "attendance/courses/participant_list_dialog.h"
#include "attendance/daylist/daylist_courses.h"
#include "attendance/daylist/daylist_frame.h"
#include "attendance/daylist/daylist_sql.h"
#include "attendance/record/course_assignments.h"
#include "components/grid/db_grid.h"
#include "components/snapline/snap_line.h"
#include "data/core/db_connection.h"
#include "data/core/db_error.h"
#include "data/core/dialogs.h"
#include "data/core/scope_guard.h"
#include "data/dataset/dataset.h"
#include "data/domain/visit_records.h"
#include "shell/frames/screen_boundary.h"
#include "shell/session/session_context.h"

namespace {

const QString RowMime = QStringLiteral("application/x-movanta-tagesliste-zeile");
constexpr int PanelWidth = 190;
constexpr int SnapSize = 8;
// Below the title row of the day-list grid.
constexpr int TitleHeight = 20;

// Reads a field of the given row, counted from 0, without moving the current record, so the
// selection stays as it is.
QString fieldText(const Dataset& d, int row, const char* name)
{
    return d.rowValue(row, d.fieldByName(QLatin1String(name))).toString();
}

} // namespace

DayListCoursePanel::DayListCoursePanel(TFRAME_TAGESLISTE& frame)
    : QWidget(nullptr), m_frame(frame), m_rows(new Dataset(this)), m_grid(new TZorvDevDbGrid(this)),
      m_snap(new TZorvDevSnapLine(this)), m_dayListViewport(frame.ZorvDevDbGrid_Tagesliste()->viewport())
{
    setObjectName(QStringLiteral("Panel_Kurstermine"));
    TZorvDevDbGrid* dayList = frame.ZorvDevDbGrid_Tagesliste();
    // The grid and the panel share the place the grid had.
    auto* pair = new QWidget(dayList->parentWidget());
    pair->setObjectName(QStringLiteral("Panel_TageslisteKurse"));
    // This must come before the grid is added to the new row layout, which gives it another parent
    // and so another parent layout. replaceWidget hands the old layout item to the caller, hence
    // the delete; a null result does no harm.
    if (QLayout* layout = dayList->parentWidget()->layout())
        delete layout->replaceWidget(dayList, pair);
    auto* row = new QHBoxLayout(pair);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(2);
    // The grid takes all the stretch, so a change of the window's width goes to it while the panel
    // keeps its fixed width.
    row->addWidget(dayList, 1);
    row->addWidget(this);
    setFixedWidth(PanelWidth);
    auto* column = new QVBoxLayout(this);
    // The left margin keeps the snap line's strip free: of the panel's 190 pixels the course grid
    // gets 182.
    column->setContentsMargins(SnapSize, 0, 0, 0);
    column->addWidget(m_grid);

    m_snap->setObjectName(QStringLiteral("ZorvDevSnapLineKurstermine"));
    m_snap->SetAlignSnap(TSnapAlign::Left);
    m_snap->SetSnapSize(SnapSize);
    // Rows are read on unfolding, not on folding, so a folded panel costs no query here.
    m_snap->OnChange = [this](QObject*) {
        if (Expanded())
            RunAtScreenBoundary([this] { LoadCourseDates(); });
    };
    setUpRows();
    setUpGrid();

    // Rows of today's list are dragged onto a course.
    dayList->viewport()->installEventFilter(this);
    // The view's own item drag would compete with the one that dayListEvent starts from the mouse
    // events.
    dayList->setDragEnabled(false);
}

DayListCoursePanel::~DayListCoursePanel() = default;

void DayListCoursePanel::setUpRows()
{
    Dataset& d = *m_rows;
    d.setObjectName(QStringLiteral("ClientDataSet_Kurse"));
    // The user cannot edit these rows; showSeries lifts the lock while it fills them.
    d.setReadOnly(true);
    d.addField(QStringLiteral("Serien_ID"), FieldType::String, 10);
    d.addField(QStringLiteral("RowCnt"), FieldType::Integer);
    d.addField(QStringLiteral("Beginn"), FieldType::DateTime);
    d.addField(QStringLiteral("Color"), FieldType::Integer);
    d.addField(QStringLiteral("Alignment"), FieldType::Integer);
    d.addField(QStringLiteral("Bold"), FieldType::Boolean);
    // The size matches the 22 characters to which CoursePanelRows cuts its texts.
    d.addField(QStringLiteral("txt"), FieldType::String, 22);
    // While rows are being filled, each append may move the record, and the series remembered for
    // the return would be lost without the m_loading check. The whole viewport is repainted
    // because a new selection changes the three rows of the old series and those of the new one.
    d.AfterScroll = [this](Dataset& rows) {
        if (m_loading)
            return;
        m_selected = rows.fieldByName(QStringLiteral("Serien_ID")).asString();
        m_grid->viewport()->update();
    };
}

void DayListCoursePanel::setUpGrid()
{
    m_grid->setObjectName(QStringLiteral("ZorvDevDbGrid_Kurstermine"));
    SetUpAttendanceGrid(m_grid, m_rows, {{QStringLiteral("txt"), QStringLiteral("Kurstermine heute"), 160}});
    m_grid->SetOptions(m_grid->Options() & ~TDBGridOptions(TDBGridOption::dgIndicator));
    // drawCell paints background, text and frame itself.
    m_grid->SetDefaultDrawing(false);
    m_grid->OnDrawColumnCell = [this](QObject*, const QRect& rect, int dataCol, TZorvDevColumn* column,
                                      TGridDrawState) { drawCell(rect, dataCol, column); };
    m_grid->OnCellsDblClick = [this](QObject*) { RunAtScreenBoundary([this] { ShowParticipants(); }); };
    m_grid->viewport()->setAcceptDrops(true);
    m_grid->viewport()->installEventFilter(this);
}

// Values come from DrawingValue, the row being painted, and not from the current record. Selection
// is compared by series, so the three rows of a series light up together whichever of them is
// current. The rows of a day without courses have an empty Serien_ID and are never shown as
// selected.
void DayListCoursePanel::drawCell(const QRect& rect, int, TZorvDevColumn*)
{
    TGridCanvas& canvas = m_grid->Canvas();
    QPainter& p = *canvas.Painter;
    const QString serienId = m_grid->DrawingValue(QStringLiteral("Serien_ID")).toString();
    const bool selected = !serienId.isEmpty() && serienId == m_selected;
    p.fillRect(rect, ColorOfBgr(m_grid->DrawingValue(QStringLiteral("Color")).toInt()));
    QFont font = canvas.Font;
    font.setBold(m_grid->DrawingValue(QStringLiteral("Bold")).toBool());
    p.setFont(font);
    p.setPen(selected ? Qt::white : Qt::black);
    const int alignment =
        m_grid->DrawingValue(QStringLiteral("Alignment")).toInt() == 2 ? Qt::AlignHCenter : Qt::AlignLeft;
    p.drawText(rect.adjusted(3, 0, -3, 0), alignment | Qt::AlignVCenter,
               m_grid->DrawingValue(QStringLiteral("txt")).toString());
    if (!selected)
        return;
    // The selected series is framed in red.
    const int rowCnt = m_grid->DrawingValue(QStringLiteral("RowCnt")).toInt();
    p.setPen(QPen(Qt::red, 2));
    const QRect frame = rect.adjusted(1, 0, -1, 0);
    // The sides are drawn in each of the three rows, the top line in row 0 and the bottom line in
    // row 2, which together make one frame around the series.
    p.drawLine(frame.topLeft(), frame.bottomLeft());
    p.drawLine(frame.topRight(), frame.bottomRight());
    if (rowCnt == 0)
        p.drawLine(frame.left(), frame.top() + 1, frame.right(), frame.top() + 1);
    if (rowCnt == 2)
        p.drawLine(frame.left(), frame.bottom(), frame.right(), frame.bottom());
}

bool DayListCoursePanel::Expanded() const
{
    return m_snap->IsExpanded();
}

void DayListCoursePanel::Close()
{
    m_rows->close();
}

void DayListCoursePanel::LoadCourseDates(const QDateTime& serverNow)
{
    const QDate day = m_frame.ShownDay();
    const QDateTime now = serverNow.isValid() ? serverNow : Session().serverNow();
    // Closed before the read: if the read throws, the panel is left inactive and CountAttendances
    // answers false instead of counting into old series.
    m_rows->close();
    m_series = ReadCoursesOfDay(
        Session().connection().select(SqlCoursesOfDay(m_frame.Standort(), day, m_frame.CourseNumbers())));
    m_seriesDay = day;
    showSeries(now);
}

bool DayListCoursePanel::CountAttendances(const QStringList& attendances, const QDateTime& serverNow)
{
    // m_series is good for the day it was read for; once the frame shows another day, counting
    // here would mix two days.
    if (!m_rows->active() || m_seriesDay != m_frame.ShownDay())
        return false;
    // The counters are raised in m_series itself, so later calls add to them until LoadCourseDates
    // replaces the list.
    for (const QString& read : attendances)
        AddAttendances(m_series, read);
    showSeries(serverNow.isValid() ? serverNow : Session().serverNow());
    return true;
}

// Rebuilds all display rows from m_series without a query, then goes back to the series that was
// selected. If that series is gone the first row is taken. A day without courses leaves m_selected
// empty, so the next day with courses starts at its first series.
void DayListCoursePanel::showSeries(const QDateTime& now)
{
    const QString remembered = m_selected;
    const QDate day = m_seriesDay;
    const QList<CourseOfDay>& series = m_series;
    m_rows->close();
    if (TZorvDevColumn* column = m_grid->Columns().FindByField(QStringLiteral("txt")))
        column->SetTitleCaption(day == now.date() ? QStringLiteral("Kurstermine heute")
                                                  : QStringLiteral("Kurstermine (nur Ansicht)"));
    {
        ScopedValue loading(m_loading, true);
        m_rows->disableControls();
        // The guard turns the controls on again also when filling the rows throws.
        const ScopeGuard enable([this] { m_rows->enableControls(); });
        m_rows->setReadOnly(false);
        m_rows->createDataSet();
        for (const CoursePanelRow& row : CoursePanelRows(series, day, now)) {
            m_rows->append();
            m_rows->fieldByName(QStringLiteral("Serien_ID")).setValue(row.serienId);
            m_rows->fieldByName(QStringLiteral("RowCnt")).setValue(row.rowCnt);
            m_rows->fieldByName(QStringLiteral("Beginn")).setValue(row.beginn);
            m_rows->fieldByName(QStringLiteral("Color")).setValue(row.color);
            m_rows->fieldByName(QStringLiteral("Alignment")).setValue(row.alignment);
            m_rows->fieldByName(QStringLiteral("Bold")).setValue(row.bold);
            m_rows->fieldByName(QStringLiteral("txt")).setValue(row.txt);
            m_rows->post();
        }
        m_rows->setReadOnly(true);
        if (!SelectSeries(remembered))
            m_rows->first();
    }
    // Set by hand because AfterScroll was muted while the rows were filled and positioned.
    m_selected = m_rows->isEmpty() ? QString() : m_rows->fieldByName(QStringLiteral("Serien_ID")).asString();
    m_grid->viewport()->update();
}

bool DayListCoursePanel::SelectSeries(const QString& serienId)
{
    if (serienId.isEmpty() || !m_rows->active())
        return false;
    // RowCnt 0 is the name row; the series alone would fit three rows.
    return m_rows->locate(QStringLiteral("Serien_ID;RowCnt"), {serienId, 0});
}

void DayListCoursePanel::ShowParticipants()
{
    if (!m_rows->active() || m_rows->isEmpty())
        return;
    const QString serienId = m_rows->fieldByName(QStringLiteral("Serien_ID")).asString();
    if (serienId.isEmpty())
        return;
    // The double click may have hit any of the three rows of the series, so its name row is
    // searched for. The row below it holds the times, and both texts go to the dialog.
    int nameRow = -1;
    for (int row = 0; row < m_rows->recordCount(); ++row) {
        if (fieldText(*m_rows, row, "Serien_ID") == serienId && fieldText(*m_rows, row, "RowCnt").toInt() == 0) {
            nameRow = row;
            break;
        }
    }
    if (nameRow < 0 || nameRow + 1 >= m_rows->recordCount())
        return;
    TForm_DLG_Kuzu list(this);
    if (list.Prepare(fieldText(*m_rows, nameRow + 1, "txt"), fieldText(*m_rows, nameRow, "txt"), m_frame.ShownDay(),
                     m_frame.Standort(), serienId))
        RunModal(list);
}

// ---------------------------------------------------------------- drag and drop

bool DayListCoursePanel::DragAllowed(const QPoint& gridPos) const
{
    // The point is in the coordinates of the grid, not of its viewport: y = 20 still counts as
    // title, y = 21 can start a drag.
    return !m_frame.ReadOnlyView() && gridPos.y() > TitleHeight && m_frame.ClientDataSet_Tagesliste().active() &&
           !m_frame.ClientDataSet_Tagesliste().isEmpty();
}

// Sends the current day-list row, not the point pressed. The payload is the visit ids, a line
// break and the customer, which courseGridEvent splits again. The grid is the drag's source, by
// which the drop side knows it.
void DayListCoursePanel::startDrag()
{
    Dataset& rows = m_frame.ClientDataSet_Tagesliste();
    const QString vids = rows.fieldByName(QStringLiteral("VIDs")).asString();
    if (vids.isEmpty())
        return;
    auto* data = new QMimeData;
    data->setData(RowMime, (vids + QLatin1Char('\n') + rows.fieldByName(QStringLiteral("Kunde")).asString()).toUtf8());
    auto* drag = new QDrag(m_frame.ZorvDevDbGrid_Tagesliste());
    drag->setMimeData(data);
    // exec returns when the drag is over, and the drop may have read the day list again by then,
    // so nothing here uses the rows afterwards.
    drag->exec(Qt::MoveAction);
}

// Follows the left button from press to drag. A press on an allowed point arms m_pressed, a
// release disarms it, and a move beyond the platform's drag distance starts the drag. Press and
// release answer false, so the grid still handles them as usual.
bool DayListCoursePanel::dayListEvent(QEvent* event)
{
    if (event->type() == QEvent::MouseButtonPress) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        QWidget* viewport = m_frame.ZorvDevDbGrid_Tagesliste()->viewport();
        const QPoint gridPos = viewport->mapTo(m_frame.ZorvDevDbGrid_Tagesliste(), mouse->position().toPoint());
        m_pressed = mouse->button() == Qt::LeftButton && DragAllowed(gridPos);
        m_pressAt = mouse->position().toPoint();
    } else if (event->type() == QEvent::MouseButtonRelease) {
        m_pressed = false;
    } else if (event->type() == QEvent::MouseMove && m_pressed) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        // The button may have been released where this viewport did not see it; without this check
        // a later move would start a drag with no button held.
        if (!(mouse->buttons() & Qt::LeftButton)) {
            m_pressed = false;
        } else if ((mouse->position().toPoint() - m_pressAt).manhattanLength() >= QApplication::startDragDistance()) {
            // Disarmed before the drag starts, since the release that ends a drag does not reach
            // this viewport as a mouse event.
            m_pressed = false;
            startDrag();
            return true;
        }
    }
    return false;
}

bool DayListCoursePanel::courseGridEvent(QEvent* event)
{
    // The format alone is not enough: source() is null for a drag from another application, and
    // another widget could offer the same format. Such drags are ignored.
    const auto fromDayList = [this](const QDropEvent* drop) {
        const QObject* source = drop->source();
        return drop->mimeData()->hasFormat(RowMime) && (source == m_frame.ZorvDevDbGrid_Tagesliste() ||
                                                        source == m_frame.ZorvDevDbGrid_Tagesliste()->viewport());
    };
    switch (event->type()) {
    case QEvent::DragEnter: {
        auto* enter = static_cast<QDragEnterEvent*>(event);
        if (fromDayList(enter))
            enter->acceptProposedAction();
        else
            enter->ignore();
        return true;
    }
    case QEvent::DragMove: {
        auto* move = static_cast<QDragMoveEvent*>(event);
        if (!fromDayList(move)) {
            move->ignore();
            return true;
        }
        const int row = m_grid->rowAt(move->position().toPoint().y());
        // Moving the record selects the series under the mouse through AfterScroll, so its red
        // frame shows where the drop would go.
        if (row >= 0 && m_rows->active())
            m_rows->setRecNo(row + 1);
        move->acceptProposedAction();
        return true;
    }
    case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        if (!fromDayList(drop))
            return true;
        const QStringList parts = QString::fromUtf8(drop->mimeData()->data(RowMime)).split(QLatin1Char('\n'));
        const int row = m_grid->rowAt(drop->position().toPoint().y());
        const bool choose = drop->modifiers() & Qt::ControlModifier;
        drop->acceptProposedAction();
        const QString vids = parts.value(0);
        const QString kunde = parts.value(1);
        // The values are captured as copies, so the call needs nothing of the drop event. A drop
        // below the last row gives row -1, which DropRow turns away.
        RunAtScreenBoundary([this, vids, kunde, row, choose] { DropRow(vids, kunde, row, choose); });
        return true;
    }
    default:
        return false;
    }
}

void DayListCoursePanel::DropRow(const QString& vids, const QString& kunde, int courseRow, bool choose)
{
    if (!m_frame.ClientDataSet_Tagesliste().active() || vids.isEmpty() || !m_rows->active() || courseRow < 0 ||
        courseRow >= m_rows->recordCount())
        return;
    // Any row of a series will do, since all three carry Serien_ID and Beginn. Course row 4 is
    // record 5, the times row of the second series.
    m_rows->setRecNo(courseRow + 1);
    const QString serienId = m_rows->fieldByName(QStringLiteral("Serien_ID")).asString();
    if (serienId.isEmpty())
        return;
    const QDateTime beginn = m_rows->fieldByName(QStringLiteral("Beginn")).asDateTime();
    const int standort = m_frame.Standort();
    TForm_DLG_KuZu_Leistung dialog(this, beginn, serienId, kunde, vids, standort);
    // Without a service there is nothing to move. With a single visit and no Ctrl the dialog is
    // not shown, and its preset values are used as they are.
    bool move = dialog.ServiceCount() > 0;
    if (move && (dialog.SeveralVisits() || choose))
        move = RunModal(dialog) == QDialog::Accepted;
    if (move) {
        AssignmentMove assignment;
        assignment.standort = standort;
        assignment.rkvId = dialog.RkvId();
        assignment.verlaufId = dialog.VerlaufId();
        assignment.serienId = serienId;
        assignment.beginn = beginn;
        assignment.from = dialog.From();
        assignment.to = dialog.To();
        try {
            MoveAssignmentAtDate(assignment, dialog.Today());
        } catch (const DataError& e) {
            ShowError(QStringLiteral("Die Kurszuordnung wurde nicht gespeichert, es wurde nichts geändert:\n") +
                      e.message());
        }
    }
    // Both lists are read again also after a cancelled dialog or a failed write, so they show what
    // is stored. returnToVisits comes last because it searches the newly read rows.
    LoadCourseDates();
    m_frame.LoadDayList(true);
    returnToVisits(vids);
}

void DayListCoursePanel::returnToVisits(const QString& vids)
{
    // The same visits, in whatever order the list joins them; else the row that holds one of them.
    Dataset& rows = m_frame.ClientDataSet_Tagesliste();
    if (!rows.active())
        return;
    // Both sides are sorted, so visits 5 and 7 match a row that lists 7 and 5.
    QStringList wanted = ParseVisitIdList(vids);
    wanted.sort();
    const Field& field = rows.fieldByName(QStringLiteral("VIDs"));
    int partly = -1;
    for (int row = 0; row < rows.recordCount(); ++row) {
        QStringList shown = ParseVisitIdList(rows.rowValue(row, field).toString());
        shown.sort();
        if (shown == wanted) {
            rows.setRecNo(row + 1);
            return;
        }
        // The fallback looks for the first wanted id in text order, where "10" comes before "9",
        // and keeps the first row that has it. A full match further down still wins.
        if (partly < 0 && !wanted.isEmpty() && shown.contains(wanted.first()))
            partly = row;
    }
    if (partly >= 0)
        rows.setRecNo(partly + 1);
}

bool DayListCoursePanel::eventFilter(QObject* watched, QEvent* event)
{
    // Events that neither handler consumes go on to the base class and then to the watched
    // viewport.
    if (watched == m_dayListViewport) {
        if (dayListEvent(event))
            return true;
    } else if (watched == m_grid->viewport()) {
        if (courseGridEvent(event))
            return true;
    }
    return QWidget::eventFilter(watched, event);
}

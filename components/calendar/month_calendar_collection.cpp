/*
 * Fills a widget with as many month calendars as have room, at least one, and makes them act as a
 * single run of consecutive months. ArrangeCalendars discards the members and creates new ones
 * when size or layout changes, while UpdateCalendars keeps them and passes on dates and settings.
 * Both count from m_firstDate, and in the standard mode SelectDate then leaves the chosen day in
 * at most one member. Signals come back through CalendarItemClick and CalendarMonthChange; the
 * latter moves the whole run so that the member used keeps its place.
 */
#include "components/calendar/month_calendar_collection.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

#include "components/calendar/calendar_clock.h"
#include "components/calendar/month_calendar.h"

namespace {
// Hourglass and no painting while the members are rebuilt; one redraw afterwards, also
// when placing fails.
class PlacingGuard {
public:
    explicit PlacingGuard(QWidget* widget) : m_widget(widget)
    {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        // The earlier state is remembered, so a guard inside another one, or on a widget the host
        // has frozen, does not switch painting on too early.
        m_wasEnabled = widget->updatesEnabled();
        widget->setUpdatesEnabled(false);
    }
    ~PlacingGuard()
    {
        m_widget->setUpdatesEnabled(m_wasEnabled);
        m_widget->update();
        QApplication::restoreOverrideCursor();
    }
    PlacingGuard(const PlacingGuard&) = delete;
    PlacingGuard& operator=(const PlacingGuard&) = delete;

private:
    QWidget* m_widget;
    bool m_wasEnabled = true;
};
} // namespace

TZorvDevMonthCalendarCollection::TZorvDevMonthCalendarCollection(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
    m_color = palette().color(QPalette::Button);
    m_firstDate = CalendarToday();
    m_simpleDate = m_firstDate;
    setMinimumSize(m_cellWidth, m_cellHeight);
    resize(178, 174);
    // Called directly because the resize event for a hidden widget waits until it is shown.
    ArrangeCalendars();
}

TZorvDevMonthCalendarCollection::~TZorvDevMonthCalendarCollection() = default;

// ---------------------------------------------------------------- properties

void TZorvDevMonthCalendarCollection::SetColor(const QColor& color)
{
    m_color = color;
    update();
}

void TZorvDevMonthCalendarCollection::SetFirstDate(const QDate& date)
{
    m_firstDate = date;
    UpdateCalendars();
}

void TZorvDevMonthCalendarCollection::SetSimpleDate(const QDate& date)
{
    // In the multi-select mode the date is just stored; it shows once the standard mode is set,
    // when UpdateCalendars selects it.
    m_simpleDate = date;
    if (standard())
        SelectDate(date);
}

void TZorvDevMonthCalendarCollection::SetShowKW(bool on)
{
    m_showKW = on;
    // The settings go first, so the first member has its new width when UpdateCellSize derives the
    // minimum size from it. ArrangeCalendars then works out how many members fit.
    UpdateCalendars();
    ArrangeCalendars();
}

void TZorvDevMonthCalendarCollection::SetShowNaviButtons(bool on)
{
    m_showNaviButtons = on;
    UpdateCalendars();
}

void TZorvDevMonthCalendarCollection::SetShowTodayLink(bool on)
{
    m_showTodayLink = on;
    UpdateCalendars();
    ArrangeCalendars();
}

void TZorvDevMonthCalendarCollection::SetCalendarMode(TZorvDevMonthCalendarsMode mode)
{
    m_mode = mode;
    UpdateCalendars();
}

void TZorvDevMonthCalendarCollection::SetRegion(int region)
{
    m_region = region;
    UpdateCalendars();
}

void TZorvDevMonthCalendarCollection::SetSpace(int space)
{
    // A negative space counts as 0, so members cannot overlap.
    m_space = std::max(0, space);
    UpdateCellSize();
    ArrangeCalendars();
}

void TZorvDevMonthCalendarCollection::SetCenterHor(bool on)
{
    m_centerHor = on;
    ArrangeCalendars();
}

void TZorvDevMonthCalendarCollection::SetCenterVer(bool on)
{
    m_centerVer = on;
    ArrangeCalendars();
}

// ---------------------------------------------------------------- members

void TZorvDevMonthCalendarCollection::applySettings(TZorvDevMonthCalendar* calendar)
{
    calendar->SetShowKW(m_showKW);
    calendar->SetShowNaviButtons(m_showNaviButtons);
    calendar->SetShowTodayLink(m_showTodayLink);
    calendar->SetRegion(m_region);
    calendar->SetCalendarMode(standard() ? TZorvDevMonthCalendarMode::mcmStandard
                                         : TZorvDevMonthCalendarMode::mcmMultiSelect);
}

TZorvDevMonthCalendar* TZorvDevMonthCalendarCollection::CreateCalendar()
{
    auto* calendar = new TZorvDevMonthCalendar(this);
    applySettings(calendar);
    connect(calendar, &TZorvDevMonthCalendar::OnMonthChange, this, [this, calendar] { CalendarMonthChange(calendar); });
    connect(calendar, &TZorvDevMonthCalendar::OnTodayClicked, this,
            [this, calendar] { CalendarMonthChange(calendar); });
    connect(calendar, &TZorvDevMonthCalendar::OnItemClick, this,
            [this, calendar](const QString& text) { CalendarItemClick(calendar, text); });
    // The members share one list held by the collection, so a selection can span several months
    // and outlives the calendars when they are rearranged.
    calendar->SetMultiSelectList(&m_selectionList);
    m_calendars.append(calendar);
    return calendar;
}

void TZorvDevMonthCalendarCollection::releaseCalendars()
{
    // A member may be inside its own click handler (a host re-arranging from OnChange):
    // hide and detach now, free later.
    for (TZorvDevMonthCalendar* calendar : std::as_const(m_calendars)) {
        // A member waiting to be deleted can neither signal the collection nor change the shared
        // list any more.
        disconnect(calendar, nullptr, this, nullptr);
        calendar->SetMultiSelectList(nullptr);
        calendar->hide();
        calendar->deleteLater();
    }
    m_calendars.clear();
}

void TZorvDevMonthCalendarCollection::ArrangeCalendars()
{
    // A nested call is dropped, as it would clear m_calendars while the outer call is still
    // filling or walking it.
    if (m_arranging)
        return;
    m_arranging = true;
    PlacingGuard guard(this);

    releaseCalendars();
    const int w = m_showKW ? 170 : 162;
    const int h = m_showTodayLink ? 166 : 148;
    // Counting from day 1 keeps addMonths from having to shorten a day at the end of a month.
    const QDate firstMonth(m_firstDate.year(), m_firstDate.month(), 1);

    // The first member is made even if it does not fit, which is why the loop below starts at
    // column 1 in row 0.
    TZorvDevMonthCalendar* first = CreateCalendar();
    first->setGeometry(m_space, m_space, w, h);
    first->SetYear(firstMonth.year());
    first->SetMonth(firstMonth.month());
    first->show();

    int columns = 1;
    int rows = 1;
    // Strict comparisons: a block that fits to the pixel needs one pixel more.
    for (int r = 0; m_space + r * (h + m_space) + h + m_space < height(); ++r) {
        // With a space of 4 and w = 170, the second column ends at 4 + 174 + 170 + 4 = 352, so it
        // appears from a width of 353.
        for (int k = r == 0 ? 1 : 0; m_space + k * (w + m_space) + w + m_space < width(); ++k) {
            TZorvDevMonthCalendar* calendar = CreateCalendar();
            // CreateCalendar has already appended the member, so the second one sees a size of 2
            // and gets the first month plus 1.
            const QDate month = firstMonth.addMonths(int(m_calendars.size()) - 1);
            calendar->setGeometry(m_space + k * (w + m_space), m_space + r * (h + m_space), w, h);
            calendar->SetYear(month.year());
            calendar->SetMonth(month.month());
            calendar->show();
            if (r == 0)
                columns = k + 1;
            rows = r + 1;
        }
    }

    if (standard()) {
        SelectDate(m_simpleDate);
    } else {
        for (TZorvDevMonthCalendar* calendar : std::as_const(m_calendars))
            calendar->UpdateMultiDates();
    }

    if (m_centerHor || m_centerVer) {
        // A block has one gap fewer than it has columns, so one space is taken off. Two columns of
        // 170 with a space of 4 are 344 wide; in a width of 400 they start at 200 - 172 = 28.
        const int left0 = m_centerHor ? width() / 2 - ((w + m_space) * columns - m_space) / 2 : m_space;
        const int top0 = m_centerVer ? height() / 2 - ((h + m_space) * rows - m_space) / 2 : m_space;
        // Members were created row by row, so the remainder of i / columns gives the column and
        // the quotient the row.
        for (int i = 0; i < m_calendars.size(); ++i)
            m_calendars[i]->setGeometry(left0 + (i % columns) * (w + m_space), top0 + (i / columns) * (h + m_space), w,
                                        h);
    }
    m_arranging = false;
}

void TZorvDevMonthCalendarCollection::UpdateCalendars()
{
    {
        PlacingGuard guard(this);
        for (int i = 0; i < m_calendars.size(); ++i) {
            TZorvDevMonthCalendar* calendar = m_calendars[i];
            // Each step counts from m_firstDate itself, so a day shortened in one month does not
            // carry over: 31 January gives 28 or 29 February, then 31 March.
            calendar->SetCalDate(m_firstDate.addMonths(i));
            applySettings(calendar);
        }
        // SetCalDate has just marked a day in each member; this removes those marks except for the
        // month that holds the chosen date.
        if (standard())
            SelectDate(m_simpleDate);
    }
    // Raising the minimum can resize the widget and so rearrange the members, which must not
    // happen while the loop above is running.
    UpdateCellSize();
}

void TZorvDevMonthCalendarCollection::UpdateCellSize()
{
    if (m_calendars.isEmpty())
        return;
    m_cellWidth = m_calendars.first()->width() + 2 * m_space;
    m_cellHeight = m_calendars.first()->height() + 2 * m_space;
    setMinimumSize(m_cellWidth, m_cellHeight);
}

void TZorvDevMonthCalendarCollection::SelectDate(const QDate& date)
{
    for (TZorvDevMonthCalendar* calendar : std::as_const(m_calendars)) {
        // A null date has month 0 and matches no member, so it clears the choice everywhere.
        if (calendar->Year() == date.year() && calendar->Month() == date.month())
            calendar->SetItemIndex(date.day());
        else
            calendar->SetItemIndex(-1);
    }
}

void TZorvDevMonthCalendarCollection::CalendarItemClick(TZorvDevMonthCalendar* calendar, const QString& dateText)
{
    // The member has already marked the clicked day; SelectDate clears the day chosen earlier in
    // another member. The date is stored before OnChange, so a handler reads the new one.
    if (standard() && calendar->ItemIndex() > 0) {
        m_simpleDate = QDate(calendar->Year(), calendar->Month(), calendar->ItemIndex());
        SelectDate(m_simpleDate);
    }
    Q_EMIT OnChange(dateText);
}

void TZorvDevMonthCalendarCollection::CalendarMonthChange(TZorvDevMonthCalendar* calendar)
{
    const int index = int(m_calendars.indexOf(calendar));
    if (index < 0)
        return;
    // Works back from the member that moved: if the third one, index 2, now shows May 2024, the
    // run starts at 1 March 2024.
    m_firstDate = QDate(calendar->Year(), calendar->Month(), 1).addMonths(-index);
    // Does not come back here, since SetCalDate emits OnChange but not OnMonthChange or
    // OnTodayClicked.
    UpdateCalendars();
    if (standard())
        SelectDate(m_simpleDate);
}

// ---------------------------------------------------------------- widget

void TZorvDevMonthCalendarCollection::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), m_color);
}

void TZorvDevMonthCalendarCollection::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Below the size of one cell the widget grows back, and the nested event then passes this
    // test.
    if (width() < m_cellWidth || height() < m_cellHeight) {
        resize(std::max(width(), m_cellWidth), std::max(height(), m_cellHeight));
        return; // the resize above arranges
    }
    update();
    ArrangeCalendars();
}

void TZorvDevMonthCalendarCollection::mouseReleaseEvent(QMouseEvent* event)
{
    // A press that is released outside the widget is not a click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        Q_EMIT OnClick();
}

void TZorvDevMonthCalendarCollection::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        Q_EMIT OnDblClick();
}

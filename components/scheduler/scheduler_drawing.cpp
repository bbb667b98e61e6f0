// The background of the scheduler: page with time axis, off-time and day lines, the days bar
// with week number, dates, holidays and special days, and the title text.
#include <QPainter>
#include <QScrollBar>

#include "components/calendar/calendar_clock.h"
#include "components/calendar/calendar_dates.h"
#include "components/calendar/german_dates.h"
#include "components/scheduler/scheduler.h"
#include "components/scheduler/scheduler_controls.h"
#include "components/scheduler/scheduler_holidays.h"
#include "components/scheduler/scheduler_page.h"
#include "components/scheduler/scheduler_paint.h"

namespace {

// Text with its top-left corner at (x, y).
void textAt(QPainter& p, int x, int y, const QString& text)
{
    p.drawText(QRect(x, y, 4000, 200), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text);
}

// Text whose right edge is at x, top at y.
void textRightAt(QPainter& p, int x, int y, const QString& text)
{
    p.drawText(QRect(x - 4000, y, 4000, 200), Qt::AlignRight | Qt::AlignTop | Qt::TextSingleLine, text);
}

// Text centred horizontally on x, top at y.
void textCentredAt(QPainter& p, int x, int y, const QString& text)
{
    const int w = p.fontMetrics().horizontalAdvance(text);
    textAt(p, x - w / 2, y, text);
}

// Text turned by 90 degrees, reading from bottom to top, starting at (x, y); the tops of the
// letters face left.
void TextOutRotated(QPainter& p, int x, int y, const QString& text)
{
    p.save();
    p.translate(x, y);
    p.rotate(-90);
    textAt(p, 0, 0, text);
    p.restore();
}

void hLine(QPainter& p, int x1, int x2, int y)
{
    if (x2 > x1)
        p.drawLine(x1, y, x2 - 1, y);
}

void vLine(QPainter& p, int x, int y1, int y2)
{
    if (y2 > y1)
        p.drawLine(x, y1, x, y2 - 1);
}

QFont arial(int size, bool bold)
{
    return SchedulerFont(QStringLiteral("Arial"), size, bold);
}

int daysInView(TZorvDevSchedulerViewMode mode, const QDate& date)
{
    switch (mode) {
    case smDay:
        return 1;
    case smWorkWeek:
        return 5;
    case smCompleteWeek:
        return 7;
    case smMonth:
        return DaysOfMonth(date.year(), date.month());
    }
    return 1;
}

} // namespace

void TZorvDevScheduler::LayoutChildren()
{
    // Border width 1; title on top; days bar on top (calendar) or left (planner); scroll box fills the rest.
    const QRect area = rect().adjusted(1, 1, -1, -1);
    int top = area.top();
    m_title->setVisible(m_showTitle);
    if (m_showTitle) {
        m_title->setGeometry(area.left(), top, area.width(), TitleHeight);
        top += TitleHeight;
    }
    m_daysBar->setVisible(m_showDaysBar);
    QRect boxRect(area.left(), top, area.width(), area.bottom() + 1 - top);
    if (m_showDaysBar) {
        if (m_schedulerType == stCalendar) {
            m_daysBar->setGeometry(area.left(), top, area.width(), DaysBarSize);
            boxRect.setTop(top + DaysBarSize);
        } else {
            m_daysBar->setGeometry(area.left(), top, DaysBarSize, boxRect.height());
            boxRect.setLeft(area.left() + DaysBarSize);
        }
    }
    if (m_box->geometry() != boxRect)
        m_box->setGeometry(boxRect);
}

// The page's two directions: the time runs down the page in the calendar and across it in the
// planner, the days the other way (the days bar lies along the days). `t` is a position along
// the time, `d` one along the days.
struct TZorvDevScheduler::PageAxes {
    bool timeDown;

    QRect Rect(int t, int d, int timeLength, int dayLength) const
    {
        return timeDown ? QRect(d, t, dayLength, timeLength) : QRect(t, d, timeLength, dayLength);
    }
    // A line across the days at t, from d1 to d2 (exclusive).
    void LineAcrossDays(QPainter& p, int t, int d1, int d2) const
    {
        if (timeDown)
            hLine(p, d1, d2, t);
        else
            vLine(p, t, d1, d2);
    }
    // A line along the time at d, from t1 to t2 (exclusive).
    void LineAlongTime(QPainter& p, int d, int t1, int t2) const
    {
        if (timeDown)
            vLine(p, d, t1, t2);
        else
            hLine(p, t1, t2, d);
    }
};

void TZorvDevScheduler::BuildPage()
{
    LayoutChildren();
    m_building = true;
    const PageAxes axes{m_schedulerType == stCalendar};
    if ((axes.timeDown ? width() : height()) >= 40) {
        BuildPagePicture(axes);
        DrawDaysBar(axes);
    }
    m_building = false;
    m_lastBoxSize = m_box->size();
}

void TZorvDevScheduler::BuildPagePicture(const PageAxes& axes)
{
    m_page->ClearPicture();
    if (m_timeHourStep < 60)
        m_timeHourStep = 60;
    const int timeLength = 24 * m_timeHourStep;
    const auto boxAlongTime = [&] { return axes.timeDown ? m_box->height() : m_box->width(); };
    QScrollBar* timeBar = axes.timeDown ? m_box->verticalScrollBar() : m_box->horizontalScrollBar();
    m_box->ShowOnlyBar(axes.timeDown ? Qt::Vertical : Qt::Horizontal, timeLength > boxAlongTime());
    timeBar->setValue(0);

    const int boxAcrossTime =
        axes.timeDown ? m_box->width() - m_box->VerticalBarWidth() : m_box->height() - m_box->HorizontalBarHeight();
    int usable = qMax(0, boxAcrossTime - DayAxisStart);
    if (m_viewMode != smDay)
        usable -= usable % daysInView(m_viewMode, m_schedulerDate);
    const int dayLength = usable + DayAxisStart;
    const QSize pageSize = axes.Rect(0, 0, timeLength, dayLength).size();
    m_page->resize(pageSize);
    // The range follows at once, also while the control is not on the screen.
    timeBar->setRange(0, qMax(0, timeLength - boxAlongTime()));

    const TZorvDevSchedulerColors& c = *m_colors;
    QImage picture(pageSize, QImage::Format_RGB32);
    QPainter p(&picture);
    FillGradient(p, axes.Rect(0, 0, timeLength, TimeAxisWidth), c.TimelineBackColor1(), c.TimelineBackColor2(),
                 !axes.timeDown);
    p.fillRect(axes.Rect(0, TimeAxisWidth, timeLength, dayLength - TimeAxisWidth), c.PageBackColor());
    const int q = timeLength / 96;
    if (m_workHourStart > 0)
        p.fillRect(axes.Rect(0, TimeAxisWidth, q * 4 * m_workHourStart, dayLength - TimeAxisWidth),
                   c.PageOffTimeColor());
    if (m_workHourEnd < 24)
        p.fillRect(axes.Rect(q * 4 * m_workHourEnd, TimeAxisWidth, timeLength - q * 4 * m_workHourEnd,
                             dayLength - TimeAxisWidth),
                   c.PageOffTimeColor());
    if (m_viewMode == smCompleteWeek && m_fillWeekend) {
        const int d = ((dayLength - TimeAxisWidth) / 7) * 5 + TimeAxisWidth;
        p.fillRect(axes.Rect(0, d, timeLength, dayLength - d), c.PageOffTimeColor());
    }
    DrawTimeAxis(p, axes, q, dayLength);
    p.setPen(c.PageHoursLineColor());
    axes.LineAlongTime(p, TimeAxisWidth, 0, timeLength);

    // The day separators; the calendar closes its single day at the page's edge.
    const int days = daysInView(m_viewMode, m_schedulerDate);
    m_colWidth = (dayLength - TimeAxisWidth) / days;
    if (m_viewMode != smDay) {
        for (int i = 1; i <= days; ++i)
            axes.LineAlongTime(p, m_colWidth * i + TimeAxisWidth, 0, timeLength);
    } else if (axes.timeDown) {
        axes.LineAlongTime(p, dayLength - 1, 0, timeLength);
    }
    p.end();
    m_page->SetPicture(std::move(picture));
    m_pageBuilt = true;
}

void TZorvDevScheduler::DrawTimeAxis(QPainter& p, const PageAxes& axes, int quarter, int dayLength)
{
    const TZorvDevSchedulerColors& c = *m_colors;
    const QFont hourFont = arial(12, true);
    const QFont minuteFont = arial(8, false);
    const int minuteTop = 39 - QFontMetrics(minuteFont).height();
    // Right-aligned in the calendar's time column, below the line; in the planner's time row
    // right of the line, the hours at the top and the minutes at the bottom.
    const auto hourLabel = [&](int t, const QString& text) {
        if (axes.timeDown)
            textRightAt(p, 24, t + 2, text);
        else
            textAt(p, t + 4, 6, text);
    };
    const auto minuteLabel = [&](int t, const QString& text) {
        if (axes.timeDown)
            textRightAt(p, 38, t + 1, text);
        else
            textAt(p, t + 2, minuteTop, text);
    };
    p.setPen(c.TimelineFontColor());
    p.setFont(hourFont);
    hourLabel(0, QStringLiteral("00"));
    if (m_showQuarter) {
        p.setFont(minuteFont);
        minuteLabel(0, QStringLiteral("00"));
    }
    for (int i = 1; i <= 96; ++i) {
        const int t = quarter * i;
        const bool hour = i % 4 == 0;
        p.setPen(c.TimelineFontColor());
        if (!hour) {
            if (m_showQuarter) {
                p.setFont(minuteFont);
                minuteLabel(t, QString::number(i % 4 * 15));
            }
        } else if (i < 96) {
            p.setFont(hourFont);
            hourLabel(t, QStringLiteral("%1").arg(i / 4, 2, 10, QLatin1Char('0')));
            if (m_showQuarter) {
                p.setFont(minuteFont);
                minuteLabel(t, QStringLiteral("00"));
            }
        }
        p.setPen(c.TimelineLineColor());
        axes.LineAcrossDays(p, t, hour ? 10 : 30, TimeAxisWidth);
        p.setPen(hour ? c.PageHoursLineColor() : c.PageQuartLineColor());
        axes.LineAcrossDays(p, t, TimeAxisWidth, dayLength);
    }
}

namespace {

struct DayNames {
    QString holiday;
    QString special;
};

DayNames namesOf(const QDate& date, int region, bool specialDays)
{
    return {GetHolidayName(region, date), specialDays ? GetSpecialDayName(date) : QString()};
}

// Today's colours, else Sunday's for a Sunday or a public holiday; other days keep the bar.
void colourDayCell(QPainter& p, const TZorvDevSchedulerColors& c, const QDate& date, const QString& holiday,
                   const QRect& firstBand, const QRect& secondBand, bool firstVertical)
{
    if (date == CalendarToday()) {
        FillGradient(p, firstBand, c.DaysTodayBackColor1(), c.DaysTodayBackColor2(), firstVertical);
        FillGradient(p, secondBand, c.DaysTodayBackColor3(), c.DaysTodayBackColor4(), true);
    } else if (date.dayOfWeek() == 7 || !holiday.isEmpty()) {
        FillGradient(p, firstBand, c.DaysSundayBackColor1(), c.DaysSundayBackColor2(), firstVertical);
        FillGradient(p, secondBand, c.DaysSundayBackColor3(), c.DaysSundayBackColor4(), true);
    }
}

QString dayLabel(const QFontMetrics& metrics, const QDate& date, int colWidth)
{
    QString text = FormatGermanDate(date, QStringLiteral("ddd, dd.mm.yy"));
    if (metrics.horizontalAdvance(text) > colWidth - 8)
        text.chop(2);
    return text;
}

QString weekTitle(const QDate& first, const QDate& last)
{
    return FormatGermanDate(first, QStringLiteral("dddd, dd. mmmm yyyy")) + QStringLiteral(" bis ") +
           FormatGermanDate(last, QStringLiteral("dddd, dd. mmmm yyyy"));
}

} // namespace

void TZorvDevScheduler::DrawDaysBar()
{
    DrawDaysBar(PageAxes{m_schedulerType == stCalendar});
}

void TZorvDevScheduler::DrawDaysBar(const PageAxes& axes)
{
    const TZorvDevSchedulerColors& c = *m_colors;
    const int barLength = qMax(1, axes.timeDown ? m_daysBar->width() : m_daysBar->height());
    const int pageDays = axes.timeDown ? m_page->width() : m_page->height();
    QString title;
    QImage bar(axes.Rect(0, 0, DaysBarSize, barLength).size(), QImage::Format_RGB32);
    {
        QPainter p(&bar);
        FillGradient(p, axes.Rect(0, 0, 20, barLength), c.DaysBackColor1(), c.DaysBackColor2(), axes.timeDown);
        FillGradient(p, axes.Rect(20, 0, 30, barLength), c.DaysBackColor3(), c.DaysBackColor4(), true);
        p.setPen(c.DaysLineColor());
        axes.LineAlongTime(p, TimeAxisWidth, 0, DaysBarSize);
        axes.LineAlongTime(p, pageDays - 1, 0, DaysBarSize);
        axes.LineAcrossDays(p, 49, 0, barLength);

        p.setPen(c.DaysFontColor());
        m_weekCaption.clear();
        if (m_viewMode != smMonth) {
            const QString week = QString::number(m_schedulerDate.weekNumber()) + QLatin1Char('.');
            p.setFont(arial(11, true));
            textCentredAt(p, 20, 2, week);
            p.setFont(arial(11, false));
            textCentredAt(p, 20, 22, QStringLiteral("KW"));
            m_weekCaption = week + QStringLiteral(" KW");
        }
        const QFont dateFont = arial(9, true);
        const QFont nameFont = arial(8, false);
        // The two bands of a day cell from d1 to d2: the date's and the names'.
        auto bands = [&](int d1, int d2) {
            return std::pair{axes.Rect(0, d1, 20, d2 - d1), axes.Rect(20, d1, DaysBarSize - 1 - 20, d2 - d1)};
        };
        // The planner turns the texts to read upwards, from the end of the cell.
        auto centredText = [&](int row, const QString& text) {
            if (axes.timeDown)
                textCentredAt(p, barLength / 2, row, text);
            else
                TextOutRotated(p, row, barLength / 2 + p.fontMetrics().horizontalAdvance(text) / 2, text);
        };
        auto dayText = [&](int day, int row, const QString& text) {
            if (axes.timeDown)
                textAt(p, m_colWidth * day + 44, row, text);
            else
                TextOutRotated(p, row, m_colWidth * (day + 1) + 36, text);
        };

        if (m_viewMode == smDay) {
            const DayNames names = namesOf(m_schedulerDate, m_region, m_specialDays);
            const auto [first, second] = bands(DayAxisStart, pageDays - 1);
            colourDayCell(p, c, m_schedulerDate, names.holiday, first, second, axes.timeDown);
            title = QStringLiteral("Tagesansicht");
            p.setPen(c.DaysFontColor());
            p.setFont(dateFont);
            centredText(2, FormatGermanDate(m_schedulerDate, QStringLiteral("dddd, dd. mmmm yyyy")));
            p.setFont(nameFont);
            if (!names.holiday.isEmpty())
                centredText(20, FitText(p.fontMetrics(), barLength, names.holiday));
            if (!names.special.isEmpty())
                centredText(names.holiday.isEmpty() ? 20 : 33, FitText(p.fontMetrics(), barLength, names.special));
        } else {
            // Weeks name their days with holidays and special days, a month only with its dates.
            const bool month = m_viewMode == smMonth;
            const QDate firstDay = firstDayOfView();
            const int days = month ? firstDay.daysInMonth() : (m_viewMode == smWorkWeek ? 5 : 7);
            title = month ? FormatGermanDate(m_schedulerDate, QStringLiteral("mmmm yyyy"))
                          : weekTitle(firstDay, firstDay.addDays(days - 1));
            for (int i = 0; i <= days; ++i) {
                const QDate day = firstDay.addDays(i);
                const DayNames names = i < days ? namesOf(day, m_region, m_specialDays && !month) : DayNames();
                if (i < days) {
                    const auto [first, second] = bands(m_colWidth * i + 41, m_colWidth * (i + 1) + 40);
                    colourDayCell(p, c, day, names.holiday, first, second, axes.timeDown);
                }
                if (i > 0) {
                    p.setPen(c.DaysLineColor());
                    axes.LineAlongTime(p, m_colWidth * i + 40, 0, DaysBarSize);
                }
                if (i == days)
                    break;
                p.setPen(c.DaysFontColor());
                p.setFont(dateFont);
                if (month) {
                    dayText(i, 2, FormatGermanDate(day, QStringLiteral("dd")));
                    p.setFont(nameFont);
                    dayText(i, 20, FormatGermanDate(day, QStringLiteral("ddd")).left(2));
                    continue;
                }
                dayText(i, 2, dayLabel(p.fontMetrics(), day, m_colWidth));
                p.setFont(nameFont);
                if (!names.holiday.isEmpty())
                    dayText(i, 20, FitText(p.fontMetrics(), m_colWidth, names.holiday));
                if (!names.special.isEmpty())
                    dayText(i, names.holiday.isEmpty() ? 20 : 33, FitText(p.fontMetrics(), m_colWidth, names.special));
            }
        }
    }
    m_title->SetCaption(title);
    m_daysBar->SetBitmap(bar);
    UpdateDisplayControl();
}

void TZorvDevScheduler::UpdateDisplayControl()
{
    if (!m_displayControl)
        return;
    // Our controls publish "Caption"; the toolkit's labels and buttons call it "text".
    for (const char* name : {"Caption", "text"}) {
        if (m_displayControl->metaObject()->indexOfProperty(name) >= 0) {
            m_displayControl->setProperty(name, m_title->Caption());
            return;
        }
    }
}

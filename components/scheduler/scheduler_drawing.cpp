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

void TZorvDevScheduler::BuildPage()
{
    LayoutChildren();
    m_building = true;
    if (m_schedulerType == stCalendar)
        BuildCalendarPage();
    else
        BuildPlanerPage();
    m_building = false;
    m_lastBoxSize = m_box->size();
}

void TZorvDevScheduler::BuildCalendarPage()
{
    if (width() < 40)
        return;
    m_page->ClearPicture();
    if (m_timeHourStep < 60)
        m_timeHourStep = 60;
    const int pageHeight = 24 * m_timeHourStep;
    m_box->ShowOnlyBar(Qt::Vertical, pageHeight > m_box->height());
    m_box->verticalScrollBar()->setValue(0);

    int usable = qMax(0, m_box->width() - m_box->VerticalBarWidth() - DayAxisStart);
    if (m_viewMode != smDay)
        usable -= usable % daysInView(m_viewMode, m_schedulerDate);
    const int pageWidth = usable + DayAxisStart;
    m_page->resize(pageWidth, pageHeight);
    // The range follows at once, also while the control is not on the screen.
    m_box->verticalScrollBar()->setRange(0, qMax(0, pageHeight - m_box->height()));

    const TZorvDevSchedulerColors& c = *m_colors;
    QImage picture(pageWidth, pageHeight, QImage::Format_RGB32);
    QPainter p(&picture);
    FillGradient(p, QRect(0, 0, TimeAxisWidth, pageHeight), c.TimelineBackColor1(), c.TimelineBackColor2(), false);
    p.fillRect(QRect(TimeAxisWidth, 0, pageWidth - TimeAxisWidth, pageHeight), c.PageBackColor());
    const int q = pageHeight / 96;
    if (m_workHourStart > 0)
        p.fillRect(QRect(TimeAxisWidth, 0, pageWidth - TimeAxisWidth, q * 4 * m_workHourStart), c.PageOffTimeColor());
    if (m_workHourEnd < 24)
        p.fillRect(
            QRect(TimeAxisWidth, q * 4 * m_workHourEnd, pageWidth - TimeAxisWidth, pageHeight - q * 4 * m_workHourEnd),
            c.PageOffTimeColor());
    if (m_viewMode == smCompleteWeek && m_fillWeekend) {
        const int x = ((pageWidth - TimeAxisWidth) / 7) * 5 + TimeAxisWidth;
        p.fillRect(QRect(x, 0, pageWidth - x, pageHeight), c.PageOffTimeColor());
    }

    const QFont hourFont = arial(12, true);
    const QFont minuteFont = arial(8, false);
    p.setPen(c.TimelineFontColor());
    p.setFont(hourFont);
    textRightAt(p, 24, 2, QStringLiteral("00"));
    if (m_showQuarter) {
        p.setFont(minuteFont);
        textRightAt(p, 38, 1, QStringLiteral("00"));
    }
    for (int i = 1; i <= 96; ++i) {
        const int y = q * i;
        const bool hour = i % 4 == 0;
        p.setPen(c.TimelineFontColor());
        if (!hour) {
            if (m_showQuarter) {
                p.setFont(minuteFont);
                textRightAt(p, 38, y + 1, QString::number(i % 4 * 15));
            }
        } else if (i < 96) {
            p.setFont(hourFont);
            textRightAt(p, 24, y + 2, QStringLiteral("%1").arg(i / 4, 2, 10, QLatin1Char('0')));
            if (m_showQuarter) {
                p.setFont(minuteFont);
                textRightAt(p, 38, y + 1, QStringLiteral("00"));
            }
        }
        p.setPen(c.TimelineLineColor());
        hLine(p, hour ? 10 : 30, TimeAxisWidth, y);
        p.setPen(hour ? c.PageHoursLineColor() : c.PageQuartLineColor());
        hLine(p, TimeAxisWidth, pageWidth, y);
    }
    p.setPen(c.PageHoursLineColor());
    vLine(p, TimeAxisWidth, 0, pageHeight);
    DrawDayColumns(p, pageWidth, pageHeight);
    p.end();
    m_page->SetPicture(std::move(picture));
    m_pageBuilt = true;
    DrawDaysBar();
}

void TZorvDevScheduler::DrawDayColumns(QPainter& p, int pageWidth, int pageHeight)
{
    p.setPen(m_colors->PageHoursLineColor());
    const int days = daysInView(m_viewMode, m_schedulerDate);
    m_colWidth = (pageWidth - TimeAxisWidth) / days;
    if (m_viewMode == smDay) {
        vLine(p, pageWidth - 1, 0, pageHeight);
        return;
    }
    for (int i = 1; i <= days; ++i)
        vLine(p, m_colWidth * i + TimeAxisWidth, 0, pageHeight);
}

void TZorvDevScheduler::BuildPlanerPage()
{
    if (height() < 40)
        return;
    m_page->ClearPicture();
    if (m_timeHourStep < 60)
        m_timeHourStep = 60;
    const int pageWidth = 24 * m_timeHourStep;
    m_box->ShowOnlyBar(Qt::Horizontal, pageWidth > m_box->width());
    m_box->horizontalScrollBar()->setValue(0);

    int usable = qMax(0, m_box->height() - m_box->HorizontalBarHeight() - DayAxisStart);
    if (m_viewMode != smDay)
        usable -= usable % daysInView(m_viewMode, m_schedulerDate);
    const int pageHeight = usable + DayAxisStart;
    m_page->resize(pageWidth, pageHeight);
    m_box->horizontalScrollBar()->setRange(0, qMax(0, pageWidth - m_box->width()));

    const TZorvDevSchedulerColors& c = *m_colors;
    QImage picture(pageWidth, pageHeight, QImage::Format_RGB32);
    QPainter p(&picture);
    FillGradient(p, QRect(0, 0, pageWidth, TimeAxisWidth), c.TimelineBackColor1(), c.TimelineBackColor2(), true);
    p.fillRect(QRect(0, TimeAxisWidth, pageWidth, pageHeight - TimeAxisWidth), c.PageBackColor());
    const int q = pageWidth / 96;
    if (m_workHourStart > 0)
        p.fillRect(QRect(0, TimeAxisWidth, 4 * m_workHourStart * q, pageHeight - TimeAxisWidth), c.PageOffTimeColor());
    if (m_workHourEnd < 24)
        p.fillRect(
            QRect(q * 4 * m_workHourEnd, TimeAxisWidth, pageWidth - q * 4 * m_workHourEnd, pageHeight - TimeAxisWidth),
            c.PageOffTimeColor());
    if (m_viewMode == smCompleteWeek && m_fillWeekend) {
        const int y = ((pageHeight - TimeAxisWidth) / 7) * 5 + TimeAxisWidth;
        p.fillRect(QRect(0, y, pageWidth, pageHeight - y), c.PageOffTimeColor());
    }

    const QFont hourFont = arial(12, true);
    const QFont minuteFont = arial(8, false);
    const int minuteTop = 39 - QFontMetrics(minuteFont).height();
    p.setPen(c.TimelineFontColor());
    p.setFont(hourFont);
    textAt(p, 4, 6, QStringLiteral("00"));
    if (m_showQuarter) {
        p.setFont(minuteFont);
        textAt(p, 2, minuteTop, QStringLiteral("00"));
    }
    for (int i = 1; i <= 96; ++i) {
        const int x = q * i;
        const bool hour = i % 4 == 0;
        p.setPen(c.TimelineFontColor());
        if (!hour) {
            if (m_showQuarter) {
                p.setFont(minuteFont);
                textAt(p, x + 2, minuteTop, QString::number(i % 4 * 15));
            }
        } else if (i < 96) {
            p.setFont(hourFont);
            textAt(p, x + 4, 6, QStringLiteral("%1").arg(i / 4, 2, 10, QLatin1Char('0')));
            if (m_showQuarter) {
                p.setFont(minuteFont);
                textAt(p, x + 2, minuteTop, QStringLiteral("00"));
            }
        }
        p.setPen(c.TimelineLineColor());
        vLine(p, x, hour ? 10 : 30, TimeAxisWidth);
        p.setPen(hour ? c.PageHoursLineColor() : c.PageQuartLineColor());
        vLine(p, x, TimeAxisWidth, pageHeight);
    }
    p.setPen(c.PageHoursLineColor());
    hLine(p, 0, pageWidth, TimeAxisWidth);
    DrawDayRows(p, pageWidth, pageHeight);
    p.end();
    m_page->SetPicture(std::move(picture));
    m_pageBuilt = true;
    DrawPlanerDaysBar();
}

void TZorvDevScheduler::DrawDayRows(QPainter& p, int pageWidth, int pageHeight)
{
    p.setPen(m_colors->PageHoursLineColor());
    const int days = daysInView(m_viewMode, m_schedulerDate);
    m_colWidth = (pageHeight - TimeAxisWidth) / days;
    if (m_viewMode == smDay)
        return;
    for (int i = 1; i <= days; ++i)
        hLine(p, 0, pageWidth, m_colWidth * i + TimeAxisWidth);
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
    const TZorvDevSchedulerColors& c = *m_colors;
    const int barWidth = qMax(1, m_daysBar->width());
    const int barHeight = DaysBarSize;
    const int pageWidth = m_page->width();
    QString title;
    QImage bar(barWidth, barHeight, QImage::Format_RGB32);
    {
        QPainter p(&bar);
        FillGradient(p, QRect(0, 0, barWidth, 20), c.DaysBackColor1(), c.DaysBackColor2(), true);
        FillGradient(p, QRect(0, 20, barWidth, 30), c.DaysBackColor3(), c.DaysBackColor4(), true);
        p.setPen(c.DaysLineColor());
        vLine(p, TimeAxisWidth, 0, barHeight);
        vLine(p, pageWidth - 1, 0, barHeight);
        hLine(p, 0, barWidth, 49);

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
        auto bands = [](int x1, int x2) {
            return std::pair{QRect(x1, 0, x2 - x1, 20), QRect(x1, 20, x2 - x1, DaysBarSize - 1 - 20)};
        };

        if (m_viewMode == smDay) {
            const DayNames names = namesOf(m_schedulerDate, m_region, m_specialDays);
            const auto [first, second] = bands(DayAxisStart, pageWidth - 1);
            colourDayCell(p, c, m_schedulerDate, names.holiday, first, second, true);
            title = QStringLiteral("Tagesansicht");
            p.setPen(c.DaysFontColor());
            p.setFont(dateFont);
            textCentredAt(p, barWidth / 2, 2, FormatGermanDate(m_schedulerDate, QStringLiteral("dddd, dd. mmmm yyyy")));
            p.setFont(nameFont);
            if (!names.holiday.isEmpty())
                textCentredAt(p, barWidth / 2, 20, FitText(p.fontMetrics(), barWidth, names.holiday));
            if (!names.special.isEmpty())
                textCentredAt(p, barWidth / 2, names.holiday.isEmpty() ? 20 : 33,
                              FitText(p.fontMetrics(), barWidth, names.special));
        } else if (m_viewMode == smWorkWeek || m_viewMode == smCompleteWeek) {
            const int days = m_viewMode == smWorkWeek ? 5 : 7;
            const QDate monday = firstDayOfView();
            title = weekTitle(monday, monday.addDays(days - 1));
            for (int i = 0; i <= days; ++i) {
                const QDate day = monday.addDays(i);
                const DayNames names = i < days ? namesOf(day, m_region, m_specialDays) : DayNames();
                if (i < days) {
                    const auto [first, second] = bands(m_colWidth * i + 41, m_colWidth * (i + 1) + 40);
                    colourDayCell(p, c, day, names.holiday, first, second, true);
                }
                if (i > 0) {
                    p.setPen(c.DaysLineColor());
                    vLine(p, m_colWidth * i + 40, 0, barHeight);
                }
                if (i == days)
                    break;
                const int x = m_colWidth * i + 44;
                p.setPen(c.DaysFontColor());
                p.setFont(dateFont);
                textAt(p, x, 2, dayLabel(p.fontMetrics(), day, m_colWidth));
                p.setFont(nameFont);
                if (!names.holiday.isEmpty())
                    textAt(p, x, 20, FitText(p.fontMetrics(), m_colWidth, names.holiday));
                if (!names.special.isEmpty())
                    textAt(p, x, names.holiday.isEmpty() ? 20 : 33,
                           FitText(p.fontMetrics(), m_colWidth, names.special));
            }
        } else {
            const QDate firstOfMonth = firstDayOfView();
            const int days = firstOfMonth.daysInMonth();
            title = FormatGermanDate(m_schedulerDate, QStringLiteral("mmmm yyyy"));
            for (int i = 0; i <= days; ++i) {
                const QDate day = firstOfMonth.addDays(i);
                if (i < days) {
                    const auto [first, second] = bands(m_colWidth * i + 41, m_colWidth * (i + 1) + 40);
                    colourDayCell(p, c, day, GetHolidayName(m_region, day), first, second, true);
                }
                if (i > 0) {
                    p.setPen(c.DaysLineColor());
                    vLine(p, m_colWidth * i + 40, 0, barHeight);
                }
                if (i == days)
                    break;
                const int x = m_colWidth * i + 44;
                p.setPen(c.DaysFontColor());
                p.setFont(dateFont);
                textAt(p, x, 2, FormatGermanDate(day, QStringLiteral("dd")));
                p.setFont(nameFont);
                textAt(p, x, 20, FormatGermanDate(day, QStringLiteral("ddd")).left(2));
            }
        }
    }
    m_title->SetCaption(title);
    m_daysBar->SetBitmap(bar);
    UpdateDisplayControl();
}

void TZorvDevScheduler::DrawPlanerDaysBar()
{
    const TZorvDevSchedulerColors& c = *m_colors;
    const int barWidth = DaysBarSize;
    const int barHeight = qMax(1, m_daysBar->height());
    const int pageHeight = m_page->height();
    QString title;
    QImage bar(barWidth, barHeight, QImage::Format_RGB32);
    {
        QPainter p(&bar);
        FillGradient(p, QRect(0, 0, 20, barHeight), c.DaysBackColor1(), c.DaysBackColor2(), false);
        FillGradient(p, QRect(20, 0, 30, barHeight), c.DaysBackColor3(), c.DaysBackColor4(), true);
        p.setPen(c.DaysLineColor());
        hLine(p, 0, barWidth, TimeAxisWidth);
        hLine(p, 0, barWidth, pageHeight - 1);
        vLine(p, 49, 0, barHeight);

        p.setPen(c.DaysFontColor());
        m_weekCaption.clear();
        const QString week = QString::number(m_schedulerDate.weekNumber()) + QLatin1Char('.');
        p.setFont(arial(11, true));
        textCentredAt(p, 20, 2, week);
        p.setFont(arial(11, false));
        textCentredAt(p, 20, 22, QStringLiteral("KW"));
        m_weekCaption = week + QStringLiteral(" KW");

        const QFont dateFont = arial(9, true);
        const QFont nameFont = arial(8, false);
        auto bands = [](int y1, int y2) {
            return std::pair{QRect(0, y1, 20, y2 - y1), QRect(20, y1, DaysBarSize - 1 - 20, y2 - y1)};
        };
        if (m_viewMode == smDay) {
            const DayNames names = namesOf(m_schedulerDate, m_region, m_specialDays);
            const auto [first, second] = bands(DayAxisStart, pageHeight - 1);
            colourDayCell(p, c, m_schedulerDate, names.holiday, first, second, false);
            title = QStringLiteral("Tagesansicht");
            p.setPen(c.DaysFontColor());
            auto centred = [&](int x, const QString& text) {
                TextOutRotated(p, x, barHeight / 2 + p.fontMetrics().horizontalAdvance(text) / 2, text);
            };
            p.setFont(dateFont);
            centred(2, FormatGermanDate(m_schedulerDate, QStringLiteral("dddd, dd. mmmm yyyy")));
            p.setFont(nameFont);
            if (!names.holiday.isEmpty())
                centred(20, FitText(p.fontMetrics(), barHeight, names.holiday));
            if (!names.special.isEmpty())
                centred(names.holiday.isEmpty() ? 20 : 33, FitText(p.fontMetrics(), barHeight, names.special));
        } else {
            const int days = m_viewMode == smWorkWeek ? 5 : 7;
            const QDate monday = firstDayOfView();
            title = weekTitle(monday, monday.addDays(days - 1));
            for (int i = 0; i <= days; ++i) {
                const QDate day = monday.addDays(i);
                const DayNames names = i < days ? namesOf(day, m_region, m_specialDays) : DayNames();
                if (i < days) {
                    const auto [first, second] = bands(m_colWidth * i + 41, m_colWidth * (i + 1) + 40);
                    colourDayCell(p, c, day, names.holiday, first, second, false);
                }
                if (i > 0) {
                    p.setPen(c.DaysLineColor());
                    hLine(p, 0, barWidth, m_colWidth * i + 40);
                }
                if (i == days)
                    break;
                const int y = m_colWidth * (i + 1) + 36;
                p.setPen(c.DaysFontColor());
                p.setFont(dateFont);
                TextOutRotated(p, 2, y, dayLabel(p.fontMetrics(), day, m_colWidth));
                p.setFont(nameFont);
                if (!names.holiday.isEmpty())
                    TextOutRotated(p, 20, y, FitText(p.fontMetrics(), m_colWidth, names.holiday));
                if (!names.special.isEmpty())
                    TextOutRotated(p, names.holiday.isEmpty() ? 20 : 33, y,
                                   FitText(p.fontMetrics(), m_colWidth, names.special));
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

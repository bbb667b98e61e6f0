/*
 * Adds the choice of days to the shared month view. A click on a cell reaches ItemClick, which
 * either toggles a key in the host's list or passes the day to SetItemIndex. Each rebuild in the
 * base calls back into isCalDateCell and afterBuildDays, so the marks are worked out again from
 * the stored date or the list.
 */
#include "components/calendar/month_calendar.h"

#include "components/calendar/calendar_clock.h"
#include "components/calendar/calendar_dates.h"
#include "components/calendar/german_dates.h"

TZorvDevMonthCalendar::TZorvDevMonthCalendar(QWidget* parent)
    : MonthCalendarBase(new TZorvDevMonthCalendarColors, parent)
{
    // Has to run here and not in the base constructor, because the rebuild calls isCalDateCell,
    // which is pure virtual there.
    finishCreation();
}

void TZorvDevMonthCalendar::SetItemIndex(int index)
{
    m_itemIndex = index;
    if (index < 0) {
        BuildDays();
        return;
    }
    const QDate date = EncodeDate(Year(), Month(), index);
    if (!multiSelect()) {
        // The date goes in before the rebuild, since isCalDateCell compares each cell with
        // CalDate().
        storeCalDate(date);
        BuildDays();
        redraw();
    }
    Q_EMIT OnChange();
}

void TZorvDevMonthCalendar::SetShowNaviButtons(bool on)
{
    m_showNaviButtons = on;
    backButton()->setVisible(on);
    nextButton()->setVisible(on);
}

void TZorvDevMonthCalendar::SetCalendarMode(TZorvDevMonthCalendarMode mode)
{
    if (m_mode == mode)
        return;
    m_mode = mode;
    BuildDays();
    update();
    m_itemIndex = -1;
}

bool TZorvDevMonthCalendar::isCalDateCell(const QDate& date) const
{
    return !multiSelect() && date == CalDate() && ItemIndex() >= 0;
}

void TZorvDevMonthCalendar::afterBuildDays()
{
    if (multiSelect())
        UpdateMultiDates();
}

void TZorvDevMonthCalendar::UpdateMultiDates()
{
    if (!m_multiSelectList)
        return;
    closeQuickChange();
    for (int n = 1; n <= 31; ++n) {
        TCalendarItem* item = dayItem(n);
        // isVisibleTo skips the days a short month lacks, yet still counts cells while the
        // calendar itself is not shown.
        if (!item->isVisibleTo(this))
            continue;
        const QString key = FormatGermanDate(QDate(Year(), Month(), n), QStringLiteral("yyyymmdd"));
        item->SetMultiDate(m_multiSelectList->contains(key));
    }
}

void TZorvDevMonthCalendar::ItemClick(TCalendarItem* item)
{
    takeFocus();
    const QDate date(Year(), Month(), item->Tag());
    const QString text = FormatGermanDate(date, QStringLiteral("dd.mm.yyyy"));
    if (multiSelect() && m_multiSelectList) {
        // Comes before the toggle, because this rebuild sets the marks from the list as it stands.
        SetItemIndex(-1);
        const QString key = FormatGermanDate(date, QStringLiteral("yyyymmdd"));
        if (m_multiSelectList->removeOne(key)) {
            item->SetMultiDate(false);
        } else {
            m_multiSelectList->append(key);
            // Text order is date order for these fixed-width keys: "20240131" sorts before
            // "20240201".
            if (m_multiSelectSort)
                m_multiSelectList->sort();
            item->SetMultiDate(true);
        }
    } else {
        SetItemIndex(item->Tag());
    }
    Q_EMIT OnItemClick(text);
}

void TZorvDevMonthCalendar::TodayLinkClick()
{
    takeFocus();
    SetCalDate(CalendarToday());
    Q_EMIT OnTodayClicked();
}

void TZorvDevMonthCalendar::afterMonthStep()
{
    if (multiSelect()) {
        BuildDays();
        redraw();
    } else {
        KeepDayInMonth();
    }
    Q_EMIT OnMonthChange();
}

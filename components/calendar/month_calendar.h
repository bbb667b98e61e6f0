#pragma once

#include <QStringList>

#include "components/calendar/month_calendar_base.h"

enum class TZorvDevMonthCalendarMode { mcmStandard, mcmMultiSelect };

// The month calendar: in the standard mode one chosen date (CalDate, OnChange); in the
// multi-select mode clicks toggle "yyyymmdd" entries of a list the host owns.
class TZorvDevMonthCalendar : public MonthCalendarBase {
    Q_OBJECT
public:
    explicit TZorvDevMonthCalendar(QWidget* parent = nullptr);

    // Negative: no day chosen. 0 or more: the day of the shown month (throws
    // std::invalid_argument for a day the month has not).
    void SetItemIndex(int index);
    bool ShowNaviButtons() const { return m_showNaviButtons; }
    void SetShowNaviButtons(bool on);
    TZorvDevMonthCalendarMode CalendarMode() const { return m_mode; }
    void SetCalendarMode(TZorvDevMonthCalendarMode mode);
    // Not owned; the host keeps it alive while it is assigned.
    QStringList* MultiSelectList() const { return m_multiSelectList; }
    void SetMultiSelectList(QStringList* list) { m_multiSelectList = list; }
    bool MultiSelectSort() const { return m_multiSelectSort; }
    void SetMultiSelectSort(bool on) { m_multiSelectSort = on; }
    TZorvDevMonthCalendarColors* CalendarColors() const { return colorSet(); }

    void UpdateMultiDates();

Q_SIGNALS:
    void OnMonthChange();
    void OnTodayClicked();
    // Last after every day click, with the day as "dd.mm.yyyy".
    void OnItemClick(const QString& aDateStr);

protected:
    bool isCalDateCell(const QDate& date) const override;
    void afterBuildDays() override;
    void ItemClick(TCalendarItem* item) override;
    void TodayLinkClick() override;
    void afterMonthStep() override;

private:
    bool multiSelect() const { return m_mode == TZorvDevMonthCalendarMode::mcmMultiSelect; }

    bool m_showNaviButtons = true;
    TZorvDevMonthCalendarMode m_mode = TZorvDevMonthCalendarMode::mcmStandard;
    QStringList* m_multiSelectList = nullptr;
    bool m_multiSelectSort = true;
};

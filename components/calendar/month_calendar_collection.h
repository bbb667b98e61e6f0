#pragma once

#include <QDate>
#include <QList>
#include <QStringList>
#include <QWidget>

class TZorvDevMonthCalendar;

enum class TZorvDevMonthCalendarsMode { mccStandard, mccMultiSelect };

// Fills its area with as many month calendars as fit, consecutive months from FirstDate,
// row by row. Paging in one member moves the whole grid; the standard mode marks one date
// (SimpleDate) across the grid, the multi-select mode shares one selection list.
class TZorvDevMonthCalendarCollection : public QWidget {
    Q_OBJECT
public:
    explicit TZorvDevMonthCalendarCollection(QWidget* parent = nullptr);
    ~TZorvDevMonthCalendarCollection() override;

    QColor Color() const { return m_color; }
    void SetColor(const QColor& color);
    QDate FirstDate() const { return m_firstDate; }
    void SetFirstDate(const QDate& date);
    QDate SimpleDate() const { return m_simpleDate; }
    void SetSimpleDate(const QDate& date);
    bool ShowKW() const { return m_showKW; }
    void SetShowKW(bool on);
    bool ShowNaviButtons() const { return m_showNaviButtons; }
    void SetShowNaviButtons(bool on);
    bool ShowTodayLink() const { return m_showTodayLink; }
    void SetShowTodayLink(bool on);
    TZorvDevMonthCalendarsMode CalendarMode() const { return m_mode; }
    void SetCalendarMode(TZorvDevMonthCalendarsMode mode);
    int Region() const { return m_region; }
    void SetRegion(int region);
    int Space() const { return m_space; }
    void SetSpace(int space); // negative values become 0
    bool CenterHor() const { return m_centerHor; }
    void SetCenterHor(bool on);
    bool CenterVer() const { return m_centerVer; }
    void SetCenterVer(bool on);
    bool TabStop() const { return focusPolicy() != Qt::NoFocus; }
    void SetTabStop(bool on) { setFocusPolicy(on ? Qt::StrongFocus : Qt::NoFocus); }

    int CellWidth() const { return m_cellWidth; }
    int CellHeight() const { return m_cellHeight; }
    // The members in grid order.
    const QList<TZorvDevMonthCalendar*>& Calendars() const { return m_calendars; }

    void ArrangeCalendars();
    void UpdateCalendars();
    void SelectDate(const QDate& date);

Q_SIGNALS:
    // After every day click in a member, with the day as "dd.mm.yyyy".
    void OnChange(const QString& aDateStr);
    void OnClick();
    void OnDblClick();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    TZorvDevMonthCalendar* CreateCalendar();
    void applySettings(TZorvDevMonthCalendar* calendar);
    void releaseCalendars();
    void UpdateCellSize();
    void CalendarItemClick(TZorvDevMonthCalendar* calendar, const QString& dateText);
    void CalendarMonthChange(TZorvDevMonthCalendar* calendar);
    bool standard() const { return m_mode == TZorvDevMonthCalendarsMode::mccStandard; }

    QColor m_color;
    QDate m_firstDate;
    QDate m_simpleDate;
    bool m_showKW = true;
    bool m_showNaviButtons = true;
    bool m_showTodayLink = true;
    TZorvDevMonthCalendarsMode m_mode = TZorvDevMonthCalendarsMode::mccMultiSelect;
    int m_region = 0;
    int m_space = 5;
    bool m_centerHor = false;
    bool m_centerVer = false;
    int m_cellWidth = 180;
    int m_cellHeight = 176;
    QList<TZorvDevMonthCalendar*> m_calendars;
    QStringList m_selectionList; // survives every re-arrangement
    bool m_arranging = false;
};

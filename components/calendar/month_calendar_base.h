#pragma once

#include <QDate>
#include <QImage>
#include <QPointer>
#include <QWidget>

#include <array>

#include "components/calendar/calendar_parts.h"
#include "components/calendar/calendar_quick_change.h"
#include "components/calendar/month_calendar_colors.h"

class QTimer;

// What the plain and the data-aware month calendar share: one month with title bar, arrow
// buttons, weekday heads, ISO week numbers, 31 day cells, the today link and the
// quick month/year change. The fixed parts are drawn into an image of the control's size
// and copied when painting; the cells, buttons and link are child controls.
class MonthCalendarBase : public QWidget {
    Q_OBJECT
public:
    ~MonthCalendarBase() override;

    QString Caption() const { return m_caption; }
    void SetCaption(const QString& caption);
    int ItemIndex() const { return m_itemIndex; }
    int Month() const { return m_month; }
    void SetMonth(int month); // throws std::invalid_argument outside 1 to 12
    int Year() const { return m_year; }
    void SetYear(int year);
    QDate CalDate() const { return m_calDate; }
    void SetCalDate(const QDate& date);
    void SetCalDate(const QDateTime& value) { SetCalDate(value.date()); }
    bool Frame() const { return m_frame; }
    void SetFrame(bool on);
    bool ShowKW() const { return m_showKW; }
    void SetShowKW(bool on);
    bool ShowTodayLink() const { return m_showTodayLink; }
    void SetShowTodayLink(bool on);
    int Region() const { return m_region; }
    void SetRegion(int region); // 0 to 17, other values are ignored
    bool TabStop() const { return focusPolicy() != Qt::NoFocus; }
    void SetTabStop(bool on) { setFocusPolicy(on ? Qt::StrongFocus : Qt::NoFocus); }

    // The sub-controls, for hosts that look at them and for tests.
    TCalendarItem* dayItem(int day) const { return m_items.at(day - 1); }
    TCalendarButton* backButton() const { return m_backButton; }
    TCalendarButton* nextButton() const { return m_nextButton; }
    TCalendarTodayLink* todayLink() const { return m_todayLink; }
    TZorvCalendarQuickChange* quickChange() const { return m_quickChange; }
    int quickMode() const { return m_quickMode; }
    const QImage& background() const { return m_background; }
    const MonthCalendarPalette& drawingColors() const { return m_colors; }

    void BuildDays();
    void DrawBackground();
    void NaviButtonClick(TZorvDevMonthCalendarButtonMode button);
    void TitleClick();
    void TodayTimer();

Q_SIGNALS:
    void OnChange();
    // A click on the calendar's own surface (not on a cell, button or the link).
    void OnClick();

protected:
    MonthCalendarBase(TZorvDevMonthCalendarColors* colors, QWidget* parent);
    // Last step of a derived constructor: the first rebuild and the default colours.
    void finishCreation();

    // Whether the cell of the date shows as the chosen day.
    virtual bool isCalDateCell(const QDate& date) const = 0;
    virtual void afterBuildDays() {}
    virtual void ItemClick(TCalendarItem* item) = 0;
    virtual void TodayLinkClick() = 0;
    // After the arrows, PageUp/PageDown or a quick-change choice moved the shown month.
    virtual void afterMonthStep() = 0;
    virtual QColor quickNowColor() const { return m_colors.quickNow; }

    void KeepDayInMonth();
    TZorvDevMonthCalendarColors* colorSet() const { return m_colorSet; }
    // CalDate without the rebuild and the event of SetCalDate.
    void storeCalDate(const QDate& date) { m_calDate = date; }
    void takeFocus();
    void closeQuickChange();
    void redraw(); // background and repaint

    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

    int m_itemIndex = -1;

private:
    void setQuickMode(int mode);
    void QuickChangeDone();
    void ColorsChanged();
    void focusChanged(bool hasFocus);
    int calendarWidth() const { return m_showKW ? 170 : 162; }

    QString m_caption = QStringLiteral("Monat");
    int m_month = 1;
    int m_year = 2000;
    QDate m_calDate;
    bool m_frame = true;
    bool m_showKW = true;
    bool m_showTodayLink = true;
    int m_region = 0;

    TZorvDevMonthCalendarColors* m_colorSet;
    MonthCalendarPalette m_colors; // the drawing copy
    QImage m_background;
    bool m_hasFocus = false;
    std::array<TCalendarItem*, 31> m_items{};
    TCalendarButton* m_backButton = nullptr;
    TCalendarButton* m_nextButton = nullptr;
    TCalendarTodayLink* m_todayLink = nullptr;
    QTimer* m_timer = nullptr;
    QPointer<TZorvCalendarQuickChange> m_quickChange;
    int m_quickMode = 0;
    QDate m_lastToday;
};

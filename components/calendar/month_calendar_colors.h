#pragma once

#include <QColor>
#include <QObject>

// A colour value 0x00BBGGRR (blue in the highest of the three bytes), the way the calendar's
// colours are given.
inline QColor ColorFromBgr(quint32 bgr)
{
    return QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF));
}

// The colour as a value 0x00BBGGRR, the inverse of ColorFromBgr (what the calendars store).
inline quint32 ColorToBgr(const QColor& color)
{
    return quint32(color.red()) | (quint32(color.green()) << 8) | (quint32(color.blue()) << 16);
}

// The 14 colours of a month calendar; the calendar draws with its own copy of them.
struct MonthCalendarPalette {
    QColor back;      // background and day cells
    QColor text;      // day numbers
    QColor frame;     // one-pixel frame around the control
    QColor dateBack;  // chosen day and multi-selected days
    QColor dateText;  // number of the chosen day and multi-selected days
    QColor weekText;  // "Kw", week numbers, line under the weekday heads
    QColor sunday;    // Sundays, holidays, the head "So"
    QColor nowFrame;  // frame around today's cell
    QColor button;    // arrow buttons
    QColor buttonSel; // arrow under the mouse
    QColor linkBack;  // today link background
    QColor link;      // today link text
    QColor linkSel;   // today link text under the mouse
    QColor quickNow;  // current month or year on the quick-change panel

    static MonthCalendarPalette defaults();
};

// The published colour set of a month calendar. Every setter fires OnChangeColors, also
// when the value is unchanged, so the calendar can repaint from one place.
class TZorvDevMonthCalendarColors : public QObject {
    Q_OBJECT
public:
    explicit TZorvDevMonthCalendarColors(QObject* parent = nullptr);

    QColor BackColor() const { return m_colors.back; }
    QColor TextColor() const { return m_colors.text; }
    QColor FrameColor() const { return m_colors.frame; }
    QColor DateBackColor() const { return m_colors.dateBack; }
    QColor DateTextColor() const { return m_colors.dateText; }
    QColor WeekTextColor() const { return m_colors.weekText; }
    QColor SundayColor() const { return m_colors.sunday; }
    QColor NowFrameColor() const { return m_colors.nowFrame; }
    QColor ButtonColor() const { return m_colors.button; }
    QColor ButtonSelColor() const { return m_colors.buttonSel; }
    QColor LinkBackColor() const { return m_colors.linkBack; }
    QColor LinkColor() const { return m_colors.link; }
    QColor LinkSelColor() const { return m_colors.linkSel; }
    QColor QuickNowColor() const { return m_colors.quickNow; }

    void SetBackColor(const QColor& c) { set(&MonthCalendarPalette::back, c); }
    void SetTextColor(const QColor& c) { set(&MonthCalendarPalette::text, c); }
    void SetFrameColor(const QColor& c) { set(&MonthCalendarPalette::frame, c); }
    void SetDateBackColor(const QColor& c) { set(&MonthCalendarPalette::dateBack, c); }
    void SetDateTextColor(const QColor& c) { set(&MonthCalendarPalette::dateText, c); }
    void SetWeekTextColor(const QColor& c) { set(&MonthCalendarPalette::weekText, c); }
    void SetSundayColor(const QColor& c) { set(&MonthCalendarPalette::sunday, c); }
    void SetNowFrameColor(const QColor& c) { set(&MonthCalendarPalette::nowFrame, c); }
    void SetButtonColor(const QColor& c) { set(&MonthCalendarPalette::button, c); }
    void SetButtonSelColor(const QColor& c) { set(&MonthCalendarPalette::buttonSel, c); }
    void SetLinkBackColor(const QColor& c) { set(&MonthCalendarPalette::linkBack, c); }
    void SetLinkColor(const QColor& c) { set(&MonthCalendarPalette::link, c); }
    void SetLinkSelColor(const QColor& c) { set(&MonthCalendarPalette::linkSel, c); }
    void SetQuickNowColor(const QColor& c) { set(&MonthCalendarPalette::quickNow, c); }

    // All 14 defaults, one OnChangeColors.
    void LoadDefaults();
    const MonthCalendarPalette& colors() const { return m_colors; }

Q_SIGNALS:
    void OnChangeColors(TZorvDevMonthCalendarColors* sender);

protected:
    TZorvDevMonthCalendarColors(const QColor& quickNowDefault, QObject* parent);

private:
    void set(QColor MonthCalendarPalette::*member, const QColor& value);

    MonthCalendarPalette m_colors;
    QColor m_quickNowDefault;
};

// The data-aware calendar's set: the same colours, but QuickNowColor has no default (black)
// and the quick-change panel keeps its fixed highlight.
class TZorvDevDBMonthCalendarColors : public TZorvDevMonthCalendarColors {
    Q_OBJECT
public:
    explicit TZorvDevDBMonthCalendarColors(QObject* parent = nullptr);
};

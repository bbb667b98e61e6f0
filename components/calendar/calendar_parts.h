/*
 * Declares the calendar's font helper and its mouse-driven sub-controls, which share one click and
 * hover base. The base owns the mouse state and sends OnClick; the derived classes hold colours
 * and captions and paint themselves from them. None of them changes a date: the owner sets their
 * state through the setters and listens for OnClick. A day cell tells its owner which one it is by
 * its tag.
 */
#pragma once

#include <QFont>
#include <QWidget>

#include "components/calendar/month_calendar_colors.h"

// The calendar's own font, Tahoma 8: Tahoma where installed, else a metric-near free face.
QFont CalendarFont(int pointSize = 8, bool bold = false, bool underline = false);

// Decides both the direction of the triangle and the tooltip of the button.
enum class TZorvDevMonthCalendarButtonMode { bmCalBack, bmCalNext };
using TCalendarButtonMode = TZorvDevMonthCalendarButtonMode;

// Clicks of the calendar's sub-controls: a left press and a release over the control.
class CalendarClickable : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;
    bool hovered() const { return m_hover; }

Q_SIGNALS:
    // Sent after the pressed state has been cleared, so a handler finds the control at rest.
    void OnClick();

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    // Repaints by default because each control here looks different under the mouse. An override
    // that does not call update() loses that change.
    virtual void hoverChanged() { update(); }
    // Empty by default, since the link and the day cell draw no pressed state; the arrow button
    // overrides it to repaint.
    virtual void pressedChanged() {}
    // True from a left press until the next left release, also while the mouse is dragged outside
    // the control.
    bool m_pressed = false;

private:
    // Private, so that only the enter and leave handlers change it; derived classes read it
    // through hovered().
    bool m_hover = false;
};

// Arrow button of the title bar, 16 x 16; the area around the triangle stays as the calendar drew it.
class TCalendarButton : public CalendarClickable {
    Q_OBJECT
public:
    explicit TCalendarButton(TZorvDevMonthCalendarButtonMode mode, QWidget* parent = nullptr);

    QColor ButtonColor() const { return m_buttonColor; }
    void SetButtonColor(const QColor& color);
    QColor ButtonSelColor() const { return m_buttonSelColor; }
    void SetButtonSelColor(const QColor& color);
    TZorvDevMonthCalendarButtonMode ButtonMode() const { return m_mode; }
    void SetButtonMode(TZorvDevMonthCalendarButtonMode mode);
    bool pressed() const { return m_pressed; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void pressedChanged() override { update(); }

private:
    void updateHint();

    QColor m_buttonColor;
    QColor m_buttonSelColor;
    TZorvDevMonthCalendarButtonMode m_mode;
};

// The "Heute: ..." link at the bottom of a calendar.
class TCalendarTodayLink : public CalendarClickable {
    Q_OBJECT
public:
    // Takes its caption from CalendarNow(), so a clock set with SetCalendarClock must be in place
    // before the link is created.
    explicit TCalendarTodayLink(QWidget* parent = nullptr);

    QString Caption() const { return m_caption; }
    void SetCaption(const QString& caption);
    QColor LinkBackColor() const { return m_backColor; }
    void SetLinkBackColor(const QColor& color);
    QColor LinkColor() const { return m_color; }
    void SetLinkColor(const QColor& color);
    QColor LinkSelColor() const { return m_selColor; }
    void SetLinkSelColor(const QColor& color);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_caption;
    QColor m_backColor;
    QColor m_color;
    QColor m_selColor;
};

// One day cell, 18 x 16; the calendar keeps 31 of them and moves, recolours, shows and hides them.
class TCalendarItem : public CalendarClickable {
    Q_OBJECT
public:
    // The tag is fixed for the life of the cell, while the caption and the flags change with the
    // month shown.
    TCalendarItem(int tag, QWidget* parent = nullptr);

    int Tag() const { return m_tag; }
    QString Caption() const { return m_caption; }
    void SetCaption(const QString& caption);

    bool Selected() const { return m_selected; }
    // Adds only the dotted frame; colours and weight do not depend on it.
    void SetSelected(bool on) { setFlag(m_selected, on); }
    bool Sunday() const { return m_sunday; }
    void SetSunday(bool on) { setFlag(m_sunday, on); }
    bool IsToday() const { return m_isToday; }
    void SetIsToday(bool on) { setFlag(m_isToday, on); }
    bool IsCalDate() const { return m_isCalDate; }
    // Looks the same as MultiDate in colours and weight. The two flags are kept apart, so clearing
    // one leaves the cell highlighted while the other is still set.
    void SetIsCalDate(bool on) { setFlag(m_isCalDate, on); }
    bool MultiDate() const { return m_multiDate; }
    void SetMultiDate(bool on) { setFlag(m_multiDate, on); }

    QColor BackColor() const { return m_back; }
    void SetBackColor(const QColor& c) { setColor(m_back, c); }
    QColor TextColor() const { return m_text; }
    void SetTextColor(const QColor& c) { setColor(m_text, c); }
    QColor DateBackColor() const { return m_dateBack; }
    void SetDateBackColor(const QColor& c) { setColor(m_dateBack, c); }
    QColor DateTextColor() const { return m_dateText; }
    void SetDateTextColor(const QColor& c) { setColor(m_dateText, c); }
    QColor SundayColor() const { return m_sundayColor; }
    void SetSundayColor(const QColor& c) { setColor(m_sundayColor, c); }
    QColor NowFrameColor() const { return m_nowFrame; }
    void SetNowFrameColor(const QColor& c) { setColor(m_nowFrame, c); }
    // The six cell colours of a palette.
    void setColors(const MonthCalendarPalette& palette);

    // The colours and weight the cell draws its number with now.
    QColor currentBackColor() const;
    QColor currentTextColor() const;
    // Also true under the mouse, where the colours stay as they are.
    bool currentBold() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void setFlag(bool& flag, bool on);
    void setColor(QColor& member, const QColor& value);

    int m_tag;
    // Shown until the first SetCaption call.
    QString m_caption = QStringLiteral("0");
    bool m_selected = false;
    bool m_sunday = false;
    bool m_isToday = false;
    bool m_isCalDate = false;
    bool m_multiDate = false;
    // Invalid colours until the constructor applies the default palette through setColors.
    QColor m_back, m_text, m_dateBack, m_dateText, m_sundayColor, m_nowFrame;
};

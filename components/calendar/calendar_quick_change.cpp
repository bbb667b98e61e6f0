/*
 * Shows twelve months or twelve years as labels in a grid and reports which one was clicked.
 * SetExDate fills the caption tables, and ArrangeLabels copies the table of the current mode into
 * the labels, so a new date becomes visible only when SetMode runs after it. A click stores its
 * index and then sends OnChange, whose receiver reads the result from GetValue. A click beside the
 * labels takes the same path with index 0.
 */
#include "components/calendar/calendar_quick_change.h"

#include <QMouseEvent>
#include <QPainter>

#include "components/calendar/calendar_clock.h"
#include "components/calendar/calendar_parts.h"
#include "components/calendar/german_dates.h"
#include "components/calendar/month_calendar_colors.h"

QuickChangeLabel::QuickChangeLabel(int tag, QWidget* parent) : QLabel(parent), m_tag(tag)
{
    // Without this the label would not paint the Window colour that setBackColor puts into its
    // palette.
    setAutoFillBackground(true);
    setFont(CalendarFont(8));
}

// Remembers the resting position for the hover effect and drops any enlargement. The text must be
// set before, because adjustSize measures it.
void QuickChangeLabel::place(const QPoint& position)
{
    m_home = position;
    setFont(CalendarFont(8));
    adjustSize();
    move(position);
}

void QuickChangeLabel::setBackColor(const QColor& color)
{
    m_backColor = color;
    QPalette pal = palette();
    pal.setColor(QPalette::Window, color);
    setPalette(pal);
}

void QuickChangeLabel::enterEvent(QEnterEvent* event)
{
    // Counted from m_home and not from the current position, so repeated entering cannot make the
    // label drift. The 3 pixels to the left make up for part of the growth to the right.
    move(m_home.x() - 3, m_home.y());
    setFont(CalendarFont(9, true));
    adjustSize();
    QLabel::enterEvent(event);
}

void QuickChangeLabel::leaveEvent(QEvent* event)
{
    move(m_home);
    setFont(CalendarFont(8));
    adjustSize();
    QLabel::leaveEvent(event);
}

void QuickChangeLabel::mousePressEvent(QMouseEvent* event)
{
    // Pressing a second button during a left press sets this to false and so cancels the click.
    m_pressed = event->button() == Qt::LeftButton;
    event->accept();
}

void QuickChangeLabel::mouseReleaseEvent(QMouseEvent* event)
{
    const bool click = m_pressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    m_pressed = false;
    event->accept();
    if (click)
        Q_EMIT clicked(this);
}

TZorvCalendarQuickChange::TZorvCalendarQuickChange(QWidget* parent)
    : QWidget(parent), m_backColor(ColorFromBgr(0xF9F9F9)), m_textColor(ColorFromBgr(0x754A2F)),
      m_quickNowColor(ColorFromBgr(0xF2ECCC))
{
    resize(170, 166);
    // Qt no longer clears the background, so paintEvent has to fill the whole panel.
    setAttribute(Qt::WA_OpaquePaintEvent);
    for (int i = 0; i < 12; ++i) {
        auto* label = new QuickChangeLabel(i + 1, this);
        connect(label, &QuickChangeLabel::clicked, this, &TZorvCalendarQuickChange::labelClicked);
        m_labels[i] = label;
    }
    // Must come before ArrangeLabels, which reads the captions filled here.
    SetExDate(CalendarToday());
    ArrangeLabels();
}

void TZorvCalendarQuickChange::SetMode(int mode)
{
    if (mode != 1 && mode != 2)
        return;
    m_mode = mode;
    ArrangeLabels();
    update();
}

void TZorvCalendarQuickChange::SetBackColor(const QColor& color)
{
    // Repaints the panel only; the labels take the colour at the next ArrangeLabels.
    m_backColor = color;
    update();
}

void TZorvCalendarQuickChange::SetTextColor(const QColor& color)
{
    m_textColor = color;
    update();
}

void TZorvCalendarQuickChange::SetQuickNowColor(const QColor& color)
{
    m_quickNowColor = color;
    update();
}

void TZorvCalendarQuickChange::SetExDate(const QDate& date)
{
    m_exDate = date;
    const int year = date.year();
    for (int i = 0; i < 12; ++i) {
        m_monthCaptions[i] = GermanShortMonthName(i + 1);
        // The shown year lands on the seventh label: 2024 gives 2018 to 2029.
        m_yearCaptions[i] = QString::number(year - 6 + i);
    }
}

int TZorvCalendarQuickChange::GetValue() const
{
    // Keeps the table index valid and gives 0 for a click beside the labels.
    if (m_changeIndex < 1 || m_changeIndex > 12)
        return 0;
    if (m_mode == 1)
        return m_changeIndex;
    return m_yearCaptions[m_changeIndex - 1].toInt();
}

void TZorvCalendarQuickChange::ArrangeLabels()
{
    const QDate today = CalendarToday();
    for (int i = 0; i < 12; ++i) {
        QuickChangeLabel* label = m_labels[i];
        // In month mode only the month is compared, so the current month is marked whichever year
        // is shown.
        const bool now = m_mode == 1 ? today.month() == i + 1 : m_yearCaptions[i].toInt() == today.year();
        label->setBackColor(now ? m_quickNowColor : m_backColor);
        // Read after setBackColor, so the copy already holds the new background and setPalette
        // does not undo it.
        QPalette pal = label->palette();
        pal.setColor(QPalette::WindowText, m_textColor);
        label->setPalette(pal);
        label->setText(m_mode == 1 ? m_monthCaptions[i] : m_yearCaptions[i]);
        // Three columns 55 pixels apart and four rows 25 apart: label 6 (i = 5) sits at 122, 37.
        label->place(QPoint(12 + 55 * (i % 3), 12 + 25 * (i / 3)));
    }
}

void TZorvCalendarQuickChange::labelClicked(QuickChangeLabel* label)
{
    // Stored before the signal, because the receiver may call GetValue at once.
    m_changeIndex = label->Tag();
    Q_EMIT OnChange(label);
}

void TZorvCalendarQuickChange::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), m_backColor);
}

void TZorvCalendarQuickChange::mousePressEvent(QMouseEvent* event)
{
    m_pressed = event->button() == Qt::LeftButton;
    event->accept();
}

void TZorvCalendarQuickChange::mouseReleaseEvent(QMouseEvent* event)
{
    const bool click = m_pressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    m_pressed = false;
    event->accept();
    if (click) {
        // Clears an earlier choice, so GetValue does not return the old month or year again.
        m_changeIndex = 0;
        Q_EMIT OnChange(this);
    }
}

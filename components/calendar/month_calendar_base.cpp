/*
 * Holds the state of one month and shows it in two layers: BuildDays places and marks the day
 * cells, DrawBackground paints the fixed parts into m_background, and paintEvent copies that
 * image. Setters store a value and then refresh the layers it affects. Steps from the arrows, the
 * keys or the quick-change panel end in afterMonthStep, where the derived class rebuilds and
 * settles the chosen day. A derived constructor must call finishCreation, since BuildDays uses
 * virtual methods. m_quickMode is 0 while the panel is closed, 1 for choosing a month and 2 for a
 * year.
 */
#include "components/calendar/month_calendar_base.h"

#include <QFocusEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>

#include <algorithm>
#include <stdexcept>

#include "components/calendar/calendar_clock.h"
#include "components/calendar/calendar_dates.h"
#include "components/calendar/german_dates.h"

MonthCalendarBase::MonthCalendarBase(TZorvDevMonthCalendarColors* colors, QWidget* parent)
    : QWidget(parent), m_colorSet(colors), m_colors(colors->colors())
{
    // Making the calendar the parent hands it ownership of the colour set passed in.
    m_colorSet->setParent(this);
    // Qt holds the resize event back until the widget is shown, so resizeEvent does not meet the
    // child pointers while they are still null.
    resize(170, 166);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);

    const QDate today = CalendarToday();
    m_year = today.year();
    m_month = today.month();
    m_calDate = today;
    m_itemIndex = today.day();

    m_backButton = new TCalendarButton(TZorvDevMonthCalendarButtonMode::bmCalBack, this);
    m_backButton->move(2, 2);
    connect(m_backButton, &TCalendarButton::OnClick, this,
            [this] { NaviButtonClick(TZorvDevMonthCalendarButtonMode::bmCalBack); });
    m_nextButton = new TCalendarButton(TZorvDevMonthCalendarButtonMode::bmCalNext, this);
    m_nextButton->move(width() - 18, 2);
    connect(m_nextButton, &TCalendarButton::OnClick, this,
            [this] { NaviButtonClick(TZorvDevMonthCalendarButtonMode::bmCalNext); });

    // The 31 cells are created once and reused for every month; BuildDays moves, marks, shows or
    // hides them.
    for (int n = 1; n <= 31; ++n) {
        auto* item = new TCalendarItem(n, this);
        item->hide();
        connect(item, &TCalendarItem::OnClick, this, [this, item] { ItemClick(item); });
        m_items[n - 1] = item;
    }

    m_todayLink = new TCalendarTodayLink(this);
    m_todayLink->setGeometry(4, height() - 18, width() - 8, 14);
    connect(m_todayLink, &TCalendarTodayLink::OnClick, this, [this] { TodayLinkClick(); });

    m_timer = new QTimer(this);
    m_timer->setInterval(5000);
    connect(m_timer, &QTimer::timeout, this, &MonthCalendarBase::TodayTimer);
    // m_lastToday starts as a null date, so the first tick with the link switched on fills in its
    // caption; later ticks change it when the day changes.
    m_timer->start();
}

MonthCalendarBase::~MonthCalendarBase() = default;

void MonthCalendarBase::finishCreation()
{
    BuildDays();
    // Connected before LoadDefaults, so a change signalled during loading already reaches
    // ColorsChanged.
    connect(m_colorSet, &TZorvDevMonthCalendarColors::OnChangeColors, this, &MonthCalendarBase::ColorsChanged);
    m_colorSet->LoadDefaults();
}

// ---------------------------------------------------------------- properties

void MonthCalendarBase::SetCaption(const QString& caption)
{
    // Lasts until the next BuildDays, which replaces it with the month name and year.
    m_caption = caption;
    redraw();
}

void MonthCalendarBase::SetMonth(int month)
{
    if (month == m_month)
        return;
    if (month < 1 || month > 12)
        throw std::invalid_argument("Ungültiges Argument zum Codieren eines Datums");
    closeQuickChange();
    m_month = month;
    BuildDays();
    redraw();
}

void MonthCalendarBase::SetYear(int year)
{
    if (year == m_year)
        return;
    if (year < 1 || year > 9999)
        throw std::invalid_argument("Ungültiges Argument zum Codieren eines Datums");
    closeQuickChange();
    m_year = year;
    BuildDays();
    redraw();
}

void MonthCalendarBase::SetCalDate(const QDate& date)
{
    // An invalid date leaves everything as it was. A valid one triggers the rebuild and OnChange
    // even when it equals the current date, and the signal comes last so that handlers see the
    // finished state.
    if (!date.isValid())
        return;
    closeQuickChange();
    m_calDate = date;
    m_year = date.year();
    m_month = date.month();
    m_itemIndex = date.day();
    BuildDays();
    redraw();
    Q_EMIT OnChange();
}

void MonthCalendarBase::SetFrame(bool on)
{
    if (m_frame == on)
        return;
    m_frame = on;
    BuildDays();
    redraw();
}

void MonthCalendarBase::SetShowKW(bool on)
{
    if (m_showKW == on)
        return;
    m_showKW = on;
    BuildDays();
    redraw();
}

void MonthCalendarBase::SetShowTodayLink(bool on)
{
    if (m_showTodayLink == on)
        return;
    m_showTodayLink = on;
    // The 18 pixels of difference are the strip at the bottom that holds the link.
    resize(width(), on ? 166 : 148);
    redraw();
    m_todayLink->setVisible(on);
}

void MonthCalendarBase::SetRegion(int region)
{
    if (region == m_region || region < 0 || region > HolidayRegionMax)
        return;
    m_region = region;
    BuildDays();
    redraw();
}

// ---------------------------------------------------------------- rebuild and drawing

void MonthCalendarBase::BuildDays()
{
    closeQuickChange();
    const QDate first(m_year, m_month, 1);
    m_caption = FormatGermanDate(first, QStringLiteral("mmmm yyyy"));
    const int x0 = m_showKW ? 24 : 4;
    // The first day starts in its weekday's column. With week numbers shown, a month that begins
    // on a Wednesday starts at 24 + 20 * 2 = 64.
    int x = x0 + 20 * (first.dayOfWeek() - 1);
    int y = 38;
    const QDate today = CalendarToday();
    const int lastDay = DaysOfMonth(m_year, m_month);

    for (int n = 1; n <= 31; ++n) {
        TCalendarItem* item = m_items[n - 1];
        // Cells still carry the marks of the month shown before, so each is reset and hidden
        // first; those past lastDay then stay hidden.
        item->SetSunday(false);
        item->SetIsToday(false);
        item->SetIsCalDate(false);
        item->SetMultiDate(false);
        item->SetSelected(false);
        item->hide();
        if (n > lastDay)
            continue;
        const QDate date(m_year, m_month, n);
        const QString name = GetHolidayName(m_region, date);
        // Holidays share the Sunday look, and their name is added to the tooltip as a second line.
        if (!name.isEmpty())
            item->SetSunday(true);
        item->SetCaption(QString::number(n));
        item->move(x, y);
        item->setColors(m_colors);
        item->SetIsToday(date == today);
        item->SetIsCalDate(isCalDateCell(date));
        QString hint = FormatGermanDate(date, QStringLiteral("dddd, dd. mmmm yyyy"));
        if (!name.isEmpty())
            hint += QLatin1Char('\n') + name;
        item->setToolTip(hint);
        item->show();
        // With x0 = 24, Saturday sits at 124 and Sunday at 144, so only Sunday passes the test and
        // starts the next row.
        if (x > x0 + 100) { // the Sunday column
            item->SetSunday(true);
            y += 18;
            x = x0;
        } else {
            x += 20;
        }
    }
    // Runs once the cells are shown or hidden, because an override may go by their visibility.
    afterBuildDays();
}

void MonthCalendarBase::DrawBackground()
{
    // On a visible widget this can lead to a nested resizeEvent and a second DrawBackground; that
    // one finds the width already right, so the recursion ends.
    if (width() != calendarWidth())
        setFixedWidth(calendarWidth());
    const int w = width();
    const int h = height();
    if (m_background.size() != size())
        m_background = QImage(size(), QImage::Format_RGB32);
    QPainter p(&m_background);

    p.fillRect(0, 0, w, h, m_colors.back);
    if (m_frame) {
        p.setPen(m_colors.frame);
        p.drawRect(0, 0, w - 1, h - 1);
    }
    if (m_hasFocus && TabStop()) {
        p.setPen(QPen(Qt::black, 1, Qt::DotLine));
        p.drawRect(2, 2, w - 5, h - 5);
    }

    const QDate today = CalendarToday();
    const bool currentMonth = today.year() == m_year && today.month() == m_month;
    // Each band runs from its top colour on its first row towards its bottom colour.
    auto band = [&p](const QRect& r, quint32 top, quint32 bottom) {
        // The half pixels put the first stop on the centre of the first row and the last stop one
        // row past the end. A band of 4 rows therefore gets the mix at 0, 1/4, 2/4 and 3/4, and
        // does not quite reach the bottom colour.
        QLinearGradient g(QPointF(r.left(), r.top() + 0.5), QPointF(r.left(), r.top() + r.height() + 0.5));
        g.setColorAt(0, ColorFromBgr(top));
        g.setColorAt(1, ColorFromBgr(bottom));
        p.fillRect(r, g);
    };
    if (currentMonth) {
        band(QRect(2, 2, w - 4, 4), 0xD5EFD5, 0xB0E1AF);
        band(QRect(2, 6, w - 4, 12), 0x9EDA9E, 0xB3E2B3);
    } else {
        band(QRect(2, 2, w - 4, 4), 0xFBEBDC, 0xECD9BF);
        band(QRect(2, 6, w - 4, 12), 0xE6D0AF, 0xFAE4CE);
    }

    const QFont font = CalendarFont(8);
    const QFontMetrics fm(font);
    p.setFont(font);
    p.setPen(Qt::black);
    // Centres the text on row 9 whatever the font height: at a height of 14 the box starts at row
    // 2.
    p.drawText(QRect(0, 9 - fm.height() / 2, w, fm.height()), Qt::AlignHCenter | Qt::AlignTop, m_caption);

    // Moves the heads by the same 20 pixels as the cells in BuildDays, so a head stays 4 pixels
    // right of its column's left edge: 28 against 24, or 8 against 4.
    const int k = m_showKW ? 20 : 0;
    for (int day = 1; day <= 7; ++day) {
        p.setPen(day == 7 ? m_colors.sunday : QColor(Qt::black));
        p.drawText(QRect(k + 8 + 20 * (day - 1), 20, 20, fm.height()), Qt::AlignLeft | Qt::AlignTop,
                   GermanShortDayName(day));
    }
    p.setPen(m_colors.weekText);
    p.drawLine(4, 36, w - 5, 36);

    if (m_showKW) {
        p.drawText(QRect(6, 20, 20, fm.height()), Qt::AlignLeft | Qt::AlignTop, QStringLiteral("Kw"));
        const QList<int> weeks = MonthWeekNumbers(m_year, m_month);
        // The step of 18 must match the row height in BuildDays, or the numbers drift away from
        // their weeks.
        for (int row = 0; row < weeks.size(); ++row) {
            p.drawText(QRect(0, 40 + 18 * row, 18, fm.height()), Qt::AlignRight | Qt::AlignTop,
                       QString::number(weeks[row]));
        }
    }
}

void MonthCalendarBase::redraw()
{
    DrawBackground();
    update();
}

void MonthCalendarBase::paintEvent(QPaintEvent*)
{
    // Redraws first if the image no longer fits the widget. The image then covers the whole area,
    // as WA_OpaquePaintEvent requires.
    if (width() != calendarWidth() || m_background.size() != size())
        DrawBackground();
    QPainter p(this);
    p.drawImage(0, 0, m_background);
}

void MonthCalendarBase::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // May correct the width, so the arrow and the link are placed after it, from the final value.
    DrawBackground();
    update();
    m_nextButton->move(width() - 18, 2);
    m_todayLink->setGeometry(4, height() - 18, width() - 8, 14);
}

// ---------------------------------------------------------------- navigation

void MonthCalendarBase::takeFocus()
{
    if (focusPolicy() != Qt::NoFocus && isEnabled() && isVisible() && !hasFocus())
        setFocus(Qt::MouseFocusReason);
}

void MonthCalendarBase::NaviButtonClick(TZorvDevMonthCalendarButtonMode button)
{
    takeFocus();
    const bool back = button == TZorvDevMonthCalendarButtonMode::bmCalBack;
    if (m_quickMode == 1 || m_quickMode == 2) {
        // While the panel is open the arrows step between months, years and closed.
        const int mode = back ? m_quickMode - 1 : (m_quickMode == 1 ? 2 : 0);
        setQuickMode(mode);
        return;
    }
    // Changes the fields without rebuilding, so afterMonthStep has to bring cells and image up to
    // date. Next from December gives 13, which becomes January of the following year.
    m_month += back ? -1 : 1;
    if (m_month == 13) {
        m_month = 1;
        ++m_year;
    } else if (m_month == 0) {
        m_month = 12;
        --m_year;
    }
    afterMonthStep();
}

void MonthCalendarBase::KeepDayInMonth()
{
    // From 31 January a step to February 2023 gives the 28th. The shortened day is stored, so a
    // further step shows 28 March and not the 31st.
    const int day = std::min(m_calDate.day(), DaysOfMonth(m_year, m_month));
    SetCalDate(QDate(m_year, m_month, day));
}

void MonthCalendarBase::TitleClick()
{
    // Repeated clicks go from closed to months to years and back to closed.
    setQuickMode((m_quickMode + 1) % 3);
}

void MonthCalendarBase::TodayTimer()
{
    if (!m_showTodayLink)
        return;
    const QDateTime now = CalendarNow();
    // Most ticks end here, so the caption is formatted and set once per day.
    if (now.date() == m_lastToday)
        return;
    m_lastToday = now.date();
    m_todayLink->SetCaption(QStringLiteral("Heute: ") + FormatGermanDate(now, QStringLiteral("dd. mmmm yyyy")));
}

// ---------------------------------------------------------------- quick change

void MonthCalendarBase::closeQuickChange()
{
    // Mode and pointer are cleared at once, so a setQuickMode call before the deferred delete
    // builds a new panel instead of reusing the old one.
    m_quickMode = 0;
    if (!m_quickChange)
        return;
    // The panel may be inside its own click handler: hide now, free later.
    m_quickChange->hide();
    m_quickChange->deleteLater();
    m_quickChange = nullptr;
}

void MonthCalendarBase::setQuickMode(int mode)
{
    if (mode == 0) {
        closeQuickChange();
        return;
    }
    m_quickMode = mode;
    if (!m_quickChange) {
        m_quickChange = new TZorvCalendarQuickChange(this);
        m_quickChange->SetBackColor(m_colors.back);
        m_quickChange->SetTextColor(m_colors.text);
        m_quickChange->SetQuickNowColor(quickNowColor());
        connect(m_quickChange, &TZorvCalendarQuickChange::OnChange, this, &MonthCalendarBase::QuickChangeDone);
    }
    // Keeps the link uncovered: at a height of 166, h is 148 and the panel takes 126 rows from row
    // 20, ending 2 pixels above the link's strip.
    const int h = m_showTodayLink ? height() - 18 : height();
    m_quickChange->setGeometry(2, 20, width() - 4, h - 22);
    // The tables first, so the labels show the years around the shown month.
    m_quickChange->SetExDate(QDate(m_year, m_month, 1));
    m_quickChange->SetMode(mode);
    m_quickChange->show();
    m_quickChange->raise();
}

void MonthCalendarBase::QuickChangeDone()
{
    if (!m_quickChange)
        return;
    // Value and mode are read before closing, which resets the mode and drops the panel. A value
    // of 0 or less closes it without moving the month.
    const int value = m_quickChange->GetValue();
    const int mode = m_quickMode;
    closeQuickChange();
    if (value <= 0)
        return;
    if (mode == 1)
        SetMonth(value);
    else
        SetYear(value);
    // Also runs when the chosen month or year is the one already shown, in which case the setter
    // returned without doing anything.
    afterMonthStep();
}

// ---------------------------------------------------------------- colours, focus, mouse, keys

void MonthCalendarBase::ColorsChanged()
{
    // The copy is renewed before BuildDays, which hands it to the cells.
    m_colors = m_colorSet->colors();
    BuildDays();
    for (TCalendarButton* button : {m_backButton, m_nextButton}) {
        button->SetButtonColor(m_colors.button);
        button->SetButtonSelColor(m_colors.buttonSel);
    }
    m_todayLink->SetLinkBackColor(m_colors.linkBack);
    m_todayLink->SetLinkColor(m_colors.link);
    m_todayLink->SetLinkSelColor(m_colors.linkSel);
    redraw();
}

void MonthCalendarBase::focusChanged(bool hasFocus)
{
    if (m_hasFocus == hasFocus)
        return;
    m_hasFocus = hasFocus;
    redraw();
}

void MonthCalendarBase::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    focusChanged(true);
}

void MonthCalendarBase::focusOutEvent(QFocusEvent* event)
{
    QWidget::focusOutEvent(event);
    focusChanged(false);
}

void MonthCalendarBase::mousePressEvent(QMouseEvent* event)
{
    takeFocus();
    event->accept();
}

void MonthCalendarBase::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint pos = event->position().toPoint();
    // Qt sends the release to the widget that took the press, so the pointer may have left the
    // calendar by now; such a release does not count as a click.
    if (!rect().contains(pos))
        return;
    Q_EMIT OnClick();
    // The title area is the top strip between the two arrow buttons.
    if (pos.x() >= 18 && pos.x() <= width() - 18 && pos.y() >= 0 && pos.y() <= 18)
        TitleClick();
}

void MonthCalendarBase::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Escape:
        if (m_quickMode == 0) {
            event->ignore(); // lets a dialog close
            return;
        }
        closeQuickChange();
        break;
    case Qt::Key_PageUp:
        // Goes through the same path as the arrow, so with the panel open the key switches the
        // panel and not the month.
        NaviButtonClick(TZorvDevMonthCalendarButtonMode::bmCalBack);
        break;
    case Qt::Key_PageDown:
        NaviButtonClick(TZorvDevMonthCalendarButtonMode::bmCalNext);
        break;
    default:
        event->ignore();
        return;
    }
    event->accept();
}

// What the mouse does to the scheduler: new slots by double click, dropped and stretched boxes,
// days-bar clicks, the hint of a box, the popup menus and the stash panels.
#include <QPalette>
#include <QScrollBar>

#include "components/calendar/calendar_clock.h"
#include "components/calendar/german_dates.h"
#include "components/scheduler/scheduler.h"
#include "components/scheduler/scheduler_controls.h"
#include "components/scheduler/scheduler_hint.h"
#include "components/scheduler/scheduler_item.h"
#include "components/scheduler/scheduler_page.h"
#include "components/scheduler/scheduler_popup_menus.h"

// Routes a box's callbacks to the scheduler's handlers. The lambdas capture this, so the scheduler
// must outlive any box that can still call them.
void TZorvDevScheduler::ConnectTermin(TZorvDevSchedulerItem* box)
{
    box->OnClick = [](TZorvDevSchedulerItem* sender) { sender->raise(); };
    box->OnDblClick = [this](TZorvDevSchedulerItem* sender) { TerminDblClick(sender); };
    box->OnMouseEnter = [this](TZorvDevSchedulerItem* sender) { ShowTerminHint(sender); };
    box->OnMouseLeave = [this](TZorvDevSchedulerItem*) { HideHint(); };
    box->OnExMouseDown = [this](TZorvDevSchedulerItem*) { HideHint(); };
    box->OnSelected = [this](TZorvDevSchedulerItem* sender) { TerminSelected(sender); };
    box->OnDragging = [this](TZorvDevSchedulerItem* sender) { TerminDragging(sender); };
    // The host decides through the reference; without a handler, allow keeps the value the box
    // passed in. Resizing works the same way below.
    box->OnBeforeDrag = [this](TZorvDevSchedulerItem* sender, bool& allow) {
        if (OnTerminBeforeDrag)
            OnTerminBeforeDrag(sender, allow);
    };
    box->OnAfterDrag = [this](TZorvDevSchedulerItem* sender) { TerminAfterDrag(sender); };
    box->OnResized = [this](TZorvDevSchedulerItem* sender) { TerminResized(sender); };
    box->OnBeforeResize = [this](TZorvDevSchedulerItem* sender, bool& allow) {
        if (OnTerminBeforeResize)
            OnTerminBeforeResize(sender, allow);
    };
    box->OnAfterResize = [this](TZorvDevSchedulerItem* sender) { TerminAfterResize(sender); };
    box->OnDelete = [this](TZorvDevSchedulerItem* sender) { DeleteTermin(sender); };
}

void TZorvDevScheduler::ConnectMenus()
{
    // Both "new" entries end in one host callback, which receives the action and can tell the
    // menus apart by it. The callback is looked up when the entry is triggered, so the host may
    // set it after this connection is made.
    auto addTermin = [this](QAction* action) {
        connect(action, &QAction::triggered, this, [this, action] {
            if (OnPopupMenuTerminAdd)
                OnPopupMenuTerminAdd(action);
        });
    };
    addTermin(m_schedulerMenu->NewAction());
    addTermin(m_terminMenu->NewAction());
    connect(m_schedulerMenu->CalendarAction(), &QAction::triggered, this, [this] { SetSchedulerType(stCalendar); });
    connect(m_schedulerMenu->PlanerAction(), &QAction::triggered, this, [this] { SetSchedulerType(stPlaner); });
    connect(m_schedulerMenu->DayAction(), &QAction::triggered, this, [this] { SetViewMode(smDay); });
    connect(m_schedulerMenu->WorkWeekAction(), &QAction::triggered, this, [this] { SetViewMode(smWorkWeek); });
    connect(m_schedulerMenu->CompleteWeekAction(), &QAction::triggered, this, [this] { SetViewMode(smCompleteWeek); });
    connect(m_schedulerMenu->MonthAction(), &QAction::triggered, this, [this] { SetViewMode(smMonth); });
    connect(m_terminMenu->EditAction(), &QAction::triggered, this, [this] {
        TZorvDevSchedulerItem* box = m_terminMenu->PopupComponent();
        // Editing needs a box the menu was opened for, and a locked one is not passed to the host.
        if (box && !box->Locked() && OnPopupMenuTerminEdit)
            OnPopupMenuTerminEdit(box);
    });
    connect(m_terminMenu->DeleteAction(), &QAction::triggered, this,
            [this] { DeleteTermin(m_terminMenu->PopupComponent()); });
}

void TZorvDevScheduler::ColorsChanged()
{
    const TZorvDevSchedulerColors& c = *m_colors;
    QPalette palette = m_box->viewport()->palette();
    palette.setColor(QPalette::Window, c.ScrollBoxBackColor());
    m_box->viewport()->setPalette(palette);
    m_box->viewport()->setAutoFillBackground(true);
    m_title->SetColors(c.TitleBackColor1(), c.TitleBackColor2(), c.TitleFocusBackColor1(), c.TitleFocusBackColor2(),
                       c.TitleLineColor(), c.TitleFontColor());
    update();
    // The page picture and the days bar have the colours painted into them, so new colours need a
    // rebuild. It is skipped during creation and before a first page exists.
    if (!m_creating && m_pageBuilt)
        Rebuild(false);
}

void TZorvDevScheduler::FocusChanged()
{
    m_title->SetFocused(m_box->hasFocus());
}

void TZorvDevScheduler::BoxScrollCheck()
{
    // Every change of the time-axis position: Qt reports each change once, so the stash panels
    // follow every one of them.
    const int position = timeScroll();
    if (position == m_lastTimeScroll)
        return;
    // The position is stored before the update, so a further call at the same position returns
    // early.
    m_lastTimeScroll = position;
    UpdateStashInfo();
}

// ---- page and days bar

QDateTime TZorvDevScheduler::DateTimeAtCursor(const QPoint& pagePos)
{
    // Turns a page position into day and time: the calendar reads days from x and time from y, the
    // planner the other way round. A position on the time axis yields the current moment and
    // leaves the scheduler's date alone.
    const bool calendar = m_schedulerType == stCalendar;
    const int dayCoord = calendar ? pagePos.x() : pagePos.y();
    const int timeCoord = calendar ? pagePos.y() : pagePos.x();
    if (dayCoord < DayAxisStart)
        return CalendarNow();
    // A coordinate that has no snapped time counts as midnight.
    const QTime time = PixelToSnappedTime(timeCoord, m_timeHourStep).value_or(QTime(0, 0));
    QDate day = m_schedulerDate;
    // Integer division gives the column: with 100 px columns, a point 250 px past TimeAxisWidth is
    // in column 2, the third day of the view. The width check prevents a division by zero.
    if (m_viewMode != smDay && m_colWidth > 0)
        day = firstDayOfView().addDays((dayCoord - TimeAxisWidth) / m_colWidth);
    m_schedulerDate = day; // without rebuilding: the day lies in the view
    return QDateTime(day, time);
}

void TZorvDevScheduler::PageDblClick(const QPoint& pagePos)
{
    const int dayCoord = m_schedulerType == stCalendar ? pagePos.x() : pagePos.y();
    if (dayCoord < DayAxisStart)
        return;
    // This also moves the scheduler's date to the clicked day, even when the late-hour check below
    // then ends the method.
    const QDateTime moment = DateTimeAtCursor(pagePos);
    // A one-hour appointment must end on the same day.
    if (moment.time().hour() > 22)
        return;
    // The shared selection record is overwritten as a template for a new appointment. The IDs,
    // series position and reminder are reset so that nothing of the earlier selection remains, and
    // all fields are set before the host is called.
    TZorvDevTerminData& s = *m_selectionData;
    s.TerminID.clear();
    s.SourceID = QStringLiteral("KA");
    s.SerienID.clear();
    s.SeriePos = 0;
    s.Datum = moment.date();
    s.ZeitStart = moment.time();
    // A start at 22:45 gives 23:45; starts from 23:00 on were turned away above, so the sum does
    // not wrap past midnight.
    s.ZeitEnde = moment.time().addSecs(60 * 60);
    s.NextRemember = QDateTime();
    s.Bezeichnung = QStringLiteral("Neuer Termin");
    s.Beschreibung.clear();
    if (OnDataFromDblClick)
        OnDataFromDblClick(this);
}

void TZorvDevScheduler::DaysBarMouseDown(Qt::MouseButton button, const QPoint& pos)
{
    // Clicks zoom between the views: from a day, left opens the month and right the full week;
    // from a week, left opens the day and right the month; from a month, left opens the full week
    // and right the day. In the planner the two steps into the month leave view and date as they
    // are.
    if (!m_daysBarClick)
        return;
    const bool calendar = m_schedulerType == stCalendar;
    const int dayCoord = calendar ? pos.x() : pos.y();
    const int limit = calendar ? m_page->width() : m_page->height();
    // Only positions within the day columns count. The width check also protects the division that
    // follows.
    if (dayCoord <= TimeAxisWidth || dayCoord >= limit || m_colWidth <= 0)
        return;
    const int index = (dayCoord - TimeAxisWidth) / m_colWidth;

    QDate day = m_schedulerDate;
    TZorvDevSchedulerViewMode mode = m_viewMode;
    bool unchanged = false;
    switch (m_viewMode) {
    case smDay:
        if (button == Qt::LeftButton) {
            if (calendar)
                mode = smMonth;
            else
                unchanged = true;
        } else if (button == Qt::RightButton) {
            mode = smCompleteWeek;
        }
        break;
    case smWorkWeek:
    case smCompleteWeek:
        // Other mouse buttons keep the view mode but still move the date to the clicked day, here
        // and in the month.
        day = firstDayOfView().addDays(index);
        if (button == Qt::LeftButton) {
            mode = smDay;
        } else if (button == Qt::RightButton) {
            if (calendar)
                mode = smMonth;
            else
                unchanged = true;
        }
        break;
    case smMonth:
        day = firstDayOfView().addDays(index);
        if (button == Qt::LeftButton)
            mode = smCompleteWeek;
        else if (button == Qt::RightButton)
            mode = smDay;
        break;
    }
    if (!unchanged) {
        m_viewMode = mode; // directly: the date's setter below rebuilds
        SetSchedulerDate(day);
        // The host can clear proceed to suppress OnChangeViewMode; the new date and mode are
        // already in place by then and stay.
        bool proceed = true;
        if (DaysBarClickChange)
            DaysBarClickChange(this, proceed);
        if (!proceed)
            return;
    }
    // Also reached when the planner left everything unchanged, so the host hears of such clicks
    // too.
    if (OnChangeViewMode)
        OnChangeViewMode(this);
}

// ---- boxes

void TZorvDevScheduler::TerminDblClick(TZorvDevSchedulerItem* box)
{
    box->raise();
    if (OnTerminDblClick)
        OnTerminDblClick(box);
}

void TZorvDevScheduler::TerminSelected(TZorvDevSchedulerItem* box)
{
    // Without this host callback a click does not change the selection at all.
    if (!OnSelectTerminID)
        return;
    SelectTermin(box->TerminData()->TerminID, box->TerminData()->SeriePos);
    OnSelectTerminID(box);
}

void TZorvDevScheduler::TerminDragging(TZorvDevSchedulerItem* box)
{
    // The view follows the box only while both corners lie on the page; once it is dragged past an
    // edge, scrolling stops.
    const QRect bounds = m_page->rect();
    const QRect r = box->geometry();
    if (bounds.contains(r.topLeft()) && bounds.contains(r.bottomRight()))
        ensureVisible(box);
}

void TZorvDevScheduler::TerminAfterDrag(TZorvDevSchedulerItem* box)
{
    // Derives the new start and end from the box's edges but the new day from the cursor, so the
    // day under the mouse counts even if the box overlaps a neighbouring column.
    const bool calendar = m_schedulerType == stCalendar;
    const QPoint cursor = m_page->mapFromGlobal(box->LastCursor());
    // A drop on the last 2 px at the far edge (or beyond) puts the box back.
    if (calendar ? cursor.x() >= m_page->width() - 2 : cursor.y() >= m_page->height() - 2) {
        placeAgain(box);
        return;
    }
    const int pixel = calendar ? box->y() : box->x();
    int dayCoord = calendar ? cursor.x() : cursor.y();
    // A cursor on the time axis or before it is treated as being at the start of the day area,
    // which keeps the column index from going negative.
    if (dayCoord <= TimeAxisWidth)
        dayCoord = DayAxisStart;
    const std::optional<QTime> start = PixelToSnappedTime(pixel, m_timeHourStep);
    if (!start) {
        placeAgain(box);
        return;
    }
    const std::optional<QTime> end =
        PixelToSnappedTime(pixel + (calendar ? box->height() : box->width()), m_timeHourStep);
    QDate day = m_schedulerDate;
    if (m_viewMode != smDay && m_colWidth > 0)
        day = firstDayOfView().addDays((dayCoord - TimeAxisWidth) / m_colWidth);

    TZorvDevTerminData& data = *box->TerminData();
    // At least five minutes must remain: 10:00 to 10:05 is accepted. Otherwise the data keep their
    // old day and times, while the box is still placed again, marked tsEdit and reported to the
    // host.
    if (end && end->msecsSinceStartOfDay() - start->msecsSinceStartOfDay() >= 5 * 60 * 1000) {
        // This has to run before Datum changes, while the box still carries the day it is leaving.
        if (m_autoArrange)
            PlaceTerminArranged(box, true); // the old day without the box
        if (data.HasReminder()) {
            // The reminder keeps its lead time before the start, across days as well; one at or
            // after the start goes to the new start.
            const QDateTime oldStart(data.Datum, data.ZeitStart);
            // Adding 30 seconds rounds to the nearest minute. A reminder at 09:44:40 for a 10:00
            // start is 920 s ahead, which gives 950 / 60 = 15 minutes; moved to 14:00, it fires at
            // 13:45.
            const qint64 lead = (data.NextRemember.secsTo(oldStart) + 30) / 60;
            const QDateTime newStart(day, *start);
            data.NextRemember = lead > 0 ? newStart.addSecs(-lead * 60) : newStart;
        }
        data.Datum = day;
        data.ZeitStart = *start;
        data.ZeitEnde = *end;
        box->UpdateColors();
    }
    placeAgain(box);
    // The state is set before the callback, so the host already sees the box as edited.
    box->SetState(tsEdit);
    if (OnTerminAfterDrag)
        OnTerminAfterDrag(box);
}

void TZorvDevScheduler::TerminResized(TZorvDevSchedulerItem* box)
{
    const QRect r = box->geometry();
    // The corner is taken on the edge that moves along the time: the lower one in the calendar,
    // the right one in the planner. Zero margins scroll no further than needed to show it.
    const QPoint corner = m_schedulerType == stCalendar ? r.bottomRight() : r.topRight();
    if (m_page->rect().contains(corner))
        m_box->ensureVisible(corner.x(), corner.y(), 0, 0);
}

void TZorvDevScheduler::TerminAfterResize(TZorvDevSchedulerItem* box)
{
    const QRect r = box->geometry();
    const int pixel = m_schedulerType == stCalendar ? r.y() + r.height() : r.x() + r.width();
    const std::optional<QTime> end = PixelToSnappedTime(pixel, m_timeHourStep);
    TZorvDevTerminData& data = *box->TerminData();
    // An end less than five minutes after the start, or equal to the old one, leaves data and
    // state untouched and the host uninformed.
    if (!end || end->msecsSinceStartOfDay() < data.ZeitStart.msecsSinceStartOfDay() + 5 * 60 * 1000 ||
        *end == data.ZeitEnde)
        return;
    // Only the end changes, so the start and a reminder tied to it need no adjustment.
    data.ZeitEnde = *end;
    box->UpdateColors();
    placeAgain(box);
    box->SetState(tsEdit);
    if (OnTerminAfterResize)
        OnTerminAfterResize(box);
}

// ---- hint

void TZorvDevScheduler::HideHint()
{
    if (!m_hint->isHidden())
        m_hint->ShowHintBox(false);
}

void TZorvDevScheduler::ShowTerminHint(TZorvDevSchedulerItem* box)
{
    // While boxes are being arranged they can move under a resting mouse, and no hint is opened
    // then.
    if (m_arranging || !box || !box->TerminData())
        return;
    const TZorvDevTerminData& data = *box->TerminData();
    box->raise();
    // Hiding first keeps the old hint from being seen while its text, size and position change.
    HideHint();
    QStringList lines;
    lines << FormatGermanDate(data.Datum, QStringLiteral("dddd, dd. mmmm yyyy"));
    lines << QStringLiteral("Uhrzeit: ") + data.ZeitStart.toString(QStringLiteral("hh:mm")) + QStringLiteral(" - ") +
                 data.ZeitEnde.toString(QStringLiteral("hh:mm")) + QStringLiteral(" Uhr");
    // Both times become minutes of the day before subtracting: 09:15 to 10:45 gives 645 - 555 =
    // 90.
    lines << QStringLiteral("Dauer: ") +
                 QString::number(RoundedMinuteOfDay(data.ZeitEnde) - RoundedMinuteOfDay(data.ZeitStart)) +
                 QStringLiteral(" min");
    if (data.HasReminder())
        lines << QStringLiteral("Erinnerung: ") +
                     FormatGermanDate(data.NextRemember, QStringLiteral("dd.mm.yyyy hh:nn")) + QStringLiteral(" Uhr");
    if (!data.Bezeichnung.trimmed().isEmpty())
        lines << data.Bezeichnung;
    if (!data.Beschreibung.trimmed().isEmpty())
        lines << QStringLiteral("Beschreibung:") << data.Beschreibung;
    // Other sources, such as the "KA" of a double click, get an empty title, and the hint then
    // starts its text at the top.
    m_hint->SetHintTitle(data.SourceID == QLatin1String("ST")   ? QStringLiteral("Serientermin")
                         : data.SourceID == QLatin1String("KT") ? QStringLiteral("Kurstermin")
                                                                : QString());
    // Setting the text resizes the hint, so it must come before the placement below, which reads
    // its width and height.
    m_hint->SetHintText(lines);

    const QPoint cursor = mapFromGlobal(box->LastCursor());
    // The hint goes 2 px right of the cursor and above it, then is pushed back from the right and
    // bottom edges. With the cursor at y = 50 and a hint 80 px high, y becomes 0 instead of -30.
    int x = qMax(0, cursor.x() + 2);
    const int right = width() - (m_box->VerticalBarWidth() + 1);
    if (x + m_hint->width() > right)
        x = right - m_hint->width();
    int y = qMax(0, cursor.y() - m_hint->height());
    const int bottom = height() - (m_box->HorizontalBarHeight() + 1);
    if (y + m_hint->height() > bottom)
        y = bottom - m_hint->height();
    m_hint->move(x, y);
    m_hint->ShowHintBox(true);
}

// ---- stash panels

QString TZorvDevScheduler::StashCountText(int count)
{
    if (count <= 0)
        return {};
    if (count == 1)
        return QStringLiteral("1 Termin außerhalb des sichtbaren Bereichs");
    return QString::number(count) + QStringLiteral(" Termine außerhalb des sichtbaren Bereichs");
}

void TZorvDevScheduler::UpdateStashInfo()
{
    // Counts the boxes lying wholly outside the visible stretch of time and gives either panel a
    // time to scroll to. With the stash info switched off both counts stay 0, which hides the
    // panels.
    int before = 0;
    int after = 0;
    QTime latestStart;
    QTime earliestEnd;
    if (m_showStashInfo) {
        const bool calendar = m_schedulerType == stCalendar;
        const int scroll = timeScroll();
        const int extent = calendar ? m_box->height() : m_box->width();
        for (const TZorvDevSchedulerItem* box : m_termine) {
            const QRect r = box->geometry();
            const int pos = (calendar ? r.y() : r.x()) - scroll;
            const int len = calendar ? r.height() : r.width();
            const TZorvDevTerminData& data = *box->TerminData();
            // At scroll 480, a box at 400 with length 80 ends at 0 and counts as hidden; with
            // length 81 one pixel shows and it does not.
            if (pos + len < 1) {
                ++before;
                // Of the hidden boxes before the view, the latest start is kept, so a click leads
                // to the nearest one; after the view the earliest end serves the same purpose.
                if (!latestStart.isValid() || data.ZeitStart > latestStart)
                    latestStart = data.ZeitStart;
            } else if (pos >= extent) {
                ++after;
                if (!earliestEnd.isValid() || data.ZeitEnde < earliestEnd)
                    earliestEnd = data.ZeitEnde;
            }
        }
    }
    // With nothing hidden the time is invalid, which StashClick takes as nothing to do.
    m_stashUp->SetStashTime(before > 0 ? latestStart : QTime());
    m_stashUp->setToolTip(StashCountText(before));
    PlaceStashPanel(m_stashUp, before);

    QTime downTime;
    if (after > 0 && m_timeHourStep > 0) {
        // Scrolling there brings that end to the far edge of the view.
        const int minutes = visibleTimeLength() / m_timeHourStep * 60;
        // With 480 px visible at 60 px an hour, the view spans 480 minutes; an end at 18:00 is
        // minute 1080, so the target is 600, or 10:00. The lower limit of 0 keeps it from falling
        // before midnight.
        const int target = qMax(0, earliestEnd.msecsSinceStartOfDay() / 60000 - minutes);
        downTime = QTime(0, 0).addSecs(target * 60);
    }
    m_stashDown->SetStashTime(downTime);
    m_stashDown->setToolTip(StashCountText(after));
    PlaceStashPanel(m_stashDown, after);
}

void TZorvDevScheduler::PlaceStashPanel(TSchedulerStashPanel* panel, int count)
{
    if (count <= 0) {
        panel->hide();
        return;
    }
    // The type is set before the panel's height or width is read for its position.
    panel->SetStashType(m_schedulerType);
    const bool up = panel == m_stashUp;
    QPoint target;
    if (m_schedulerType == stCalendar) {
        target.setX(5);
        // The first panel sits 5 px below whatever title and days bar are shown, the second 5 px
        // above the lower edge.
        target.setY(up ? (m_showTitle ? TitleHeight : 0) + (m_showDaysBar ? DaysBarSize : 0) + 5
                       : height() - panel->height() - 5);
    } else {
        target.setY((m_showTitle ? TitleHeight : 0) + 5);
        target.setX(up ? (m_showDaysBar ? DaysBarSize : 0) + 5 : width() - panel->width() - 5);
    }
    // Scrolling calls this often, so the panel is moved and shown only when its position or
    // visibility differs.
    if (panel->pos() != target)
        panel->move(target);
    if (panel->isHidden())
        panel->show();
    panel->raise();
}

void TZorvDevScheduler::StashClick(TSchedulerStashPanel* panel)
{
    if (!panel->StashTime().isValid())
        return;
    ScrollToTime(panel->StashTime());
    // Refreshes the panels even if the scroll position did not change, in which case
    // BoxScrollCheck would return early.
    UpdateStashInfo();
}

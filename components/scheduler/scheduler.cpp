/*
 * Shows appointments as boxes on a page of days and hours, and keeps their places and the scroll
 * position in step with date, view, axis direction and scale. Changes of these go through
 * RebuildAt, which builds the page, scrolls to the remembered time and, when asked, calls
 * ArrangeTermine. There a box gets its place along the time from its data, and across it either
 * the day's full width or a lane shared with the day's other boxes. m_termine and m_owned hold the
 * same boxes in the same order, so a change to one must be made to the other. BeginUpdate and
 * EndUpdate nest and must be paired.
 */
#include "components/scheduler/scheduler.h"

#include <QPainter>
#include <QScrollBar>

#include <map>
#include <stdexcept>

#include "components/calendar/calendar_clock.h"
#include "components/calendar/calendar_dates.h"
#include "components/scheduler/scheduler_controls.h"
#include "components/scheduler/scheduler_hint.h"
#include "components/scheduler/scheduler_item.h"
#include "components/scheduler/scheduler_lanes.h"
#include "components/scheduler/scheduler_page.h"
#include "components/scheduler/scheduler_popup_menus.h"

TZorvDevScheduler::TZorvDevScheduler(QWidget* parent)
    : QWidget(parent), m_schedulerDate(CalendarToday()), m_selectionData(std::make_unique<TZorvDevTerminData>()),
      m_colors(std::make_unique<TZorvDevSchedulerColors>())
{
    // Qt no longer clears the background with this attribute, so paintEvent has to fill the whole
    // rectangle itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // The size must stand before the panels are placed: m_stashDown is positioned from height()
    // further down.
    resize(600, 500);

    m_title = new TZorvDevSchedulerTitle(this);
    m_daysBar = new TZorvDevSchedulerDaysBar(this);
    m_box = new TZorvDevSchedulerBox(this);
    m_page = new TZorvDevSchedulerPage;
    m_box->setWidget(m_page); // the scroll box owns the page
    m_infoPanel = new TSchedulerInfoPanel(this);
    m_infoPanel->move(100, 100);
    m_stashUp = new TSchedulerStashPanel(this);
    m_stashUp->SetStashMode(stmUp);
    m_stashUp->move(5, 100);
    m_stashDown = new TSchedulerStashPanel(this);
    m_stashDown->SetStashMode(stmDown);
    m_stashDown->move(5, height() - m_stashDown->height() - 5);
    m_hint = new TZorvDevSchedulerHint(this);
    // The flag is asked for at the moment a hint is due, so SetHintVisible only has to store it.
    m_hint->HintAllowed = [this] { return m_hintVisible; };
    m_schedulerMenu = new TSchedulerPopupMenu(this);
    m_terminMenu = new TTerminPopupMenu(this);
    ConnectMenus();

    m_stashUp->OnClick = [this](TSchedulerStashPanel* panel) { StashClick(panel); };
    m_stashDown->OnClick = [this](TSchedulerStashPanel* panel) { StashClick(panel); };

    // What the window creation wires.
    m_colors->OnChangeColors = [this] { ColorsChanged(); };
    // One scroll step is a quarter of an hour: 80 px per hour give 20 px.
    m_box->SetScrollStep(m_timeHourStep / 4);
    m_box->SetAutoFocused(m_autoFocused);
    m_box->OnResize = [this] { BoxResize(); };
    m_box->FocusChange = [this] { FocusChanged(); };
    m_box->OnScroll = [this] { BoxScrollCheck(); };
    m_daysBar->OnMouseDown = [this](Qt::MouseButton button, const QPoint& pos) { DaysBarMouseDown(button, pos); };
    m_daysBar->OnClick = [this] {
        if (!m_box->hasFocus())
            m_box->setFocus(Qt::MouseFocusReason);
    };
    // Takes over the handler set just above, so it must stay after it. A click on the days bar or
    // on the page thus moves the keyboard focus to the scroll box.
    m_page->OnClick = m_daysBar->OnClick;
    m_page->OnDblClick = [this](const QPoint& pos) { PageDblClick(pos); };
    m_page->OnMouseMove = [this](const QPoint&) { HideHint(); };
    m_page->SetPopupMenu(m_showPopupMenu ? m_schedulerMenu : nullptr);
    // Focus given to the scheduler itself goes on to the scroll box.
    setFocusProxy(m_box);

    ColorsChanged();
    LayoutChildren();
    // Cleared last, so that ColorsChanged and LayoutChildren above still run with the flag set.
    m_creating = false;
}

TZorvDevScheduler::~TZorvDevScheduler()
{
    // The scroll box is a child widget and is destroyed only by the QWidget base, after this
    // class's members are gone. Its callbacks are cut first, so that no late resize, scroll or
    // focus change calls into a half-destroyed scheduler.
    m_box->FocusChange = nullptr;
    m_box->OnResize = nullptr;
    m_box->OnScroll = nullptr;
    // The page lets go of the boxes before their owners free them.
    m_page->DetachAllItems();
    m_termine.clear();
    m_owned.clear();
    m_removed.clear();
}

// ---- properties

void TZorvDevScheduler::SetSchedulerDate(const QDate& date)
{
    try {
        // A date that is none leaves the view as it was.
        if (!date.isValid())
            throw std::invalid_argument("no date");
        m_schedulerDate = date;
        Rebuild(true);
    } catch (const std::exception&) {
        if (m_updateDepth > 0)
            EndUpdate();
        m_messages.SetMessageID(103);
    }
}

void TZorvDevScheduler::SetSchedulerType(TZorvDevSchedulerType type)
{
    if (m_schedulerType == type)
        return;
    // Must be read before the type changes: timeScroll picks the vertical bar for stCalendar and
    // the horizontal one for stPlaner, so a later reading would come from the wrong bar.
    const QTime scrollTime = GetScrollTime();
    m_schedulerType = type;
    bool viewModeChanged = false;
    // stPlaner has no month view. The view falls back to the whole week, and the host hears of it
    // through OnChangeViewMode, after the rebuild and before OnChangeSchedulerType.
    if (type == stPlaner && m_viewMode == smMonth) {
        m_viewMode = smCompleteWeek;
        viewModeChanged = true;
    }
    RebuildAt(scrollTime, true);
    if (viewModeChanged && OnChangeViewMode)
        OnChangeViewMode(this);
    if (OnChangeSchedulerType)
        OnChangeSchedulerType(this);
}

void TZorvDevScheduler::SetViewMode(TZorvDevSchedulerViewMode mode)
{
    if (m_viewMode == mode)
        return;
    // The mode in force may differ from the one asked for, since a month in stPlaner becomes the
    // whole week. A handler of OnChangeViewMode should therefore read ViewMode().
    m_viewMode = mode == smMonth && m_schedulerType == stPlaner ? smCompleteWeek : mode;
    Rebuild(true);
    if (OnChangeViewMode)
        OnChangeViewMode(this);
}

void TZorvDevScheduler::SetShowTitle(bool on)
{
    m_showTitle = on;
    LayoutChildren();
}

void TZorvDevScheduler::SetShowQuarter(bool on)
{
    m_showQuarter = on;
    // Only the background changes, so the boxes are not placed anew.
    Rebuild(false);
}

void TZorvDevScheduler::SetShowPopupMenu(bool on)
{
    m_showPopupMenu = on;
    m_page->SetPopupMenu(on ? m_schedulerMenu : nullptr);
}

void TZorvDevScheduler::SetWorkHourStart(int hour)
{
    // An hour outside the range, or not before the end, is ignored without notice. The order of
    // calls matters: to get from 6-18 to 19-22, set the end to 22 first, because 19 is refused
    // while the end is still 18.
    if (hour >= 0 && hour <= 23 && hour < m_workHourEnd)
        m_workHourStart = hour;
}

void TZorvDevScheduler::SetWorkHourEnd(int hour)
{
    // 24 is allowed here and stands for the end of the day. To move the hours forward in the day,
    // set the start first: from 6-18 to 1-5, an end of 5 is refused while the start is still 6.
    if (hour >= 1 && hour <= 24 && hour > m_workHourStart)
        m_workHourEnd = hour;
}

void TZorvDevScheduler::SetFillWeekend(bool on)
{
    m_fillWeekend = on;
    Rebuild(false);
}

void TZorvDevScheduler::SetTimeHourStep(int step)
{
    if (m_timeHourStep == step)
        return;
    m_timeHourStep = step;
    Rebuild(true);
    m_box->SetScrollStep(m_timeHourStep / 4);
}

void TZorvDevScheduler::SetHintDesign(TZorvDevSchedulerHintDesign design)
{
    m_hintDesign = design;
    m_hint->SetHintDesign(design);
}

void TZorvDevScheduler::SetAutoFocused(bool on)
{
    m_autoFocused = on;
    m_box->SetAutoFocused(on);
}

void TZorvDevScheduler::SetShowStashInfo(bool on)
{
    m_showStashInfo = on;
    if (!on) {
        m_stashUp->hide();
        m_stashDown->hide();
    }
}

void TZorvDevScheduler::SetShowDaysBar(bool on)
{
    m_showDaysBar = on;
    LayoutChildren();
    if (on) {
        // Before the first BuildPage there is nothing to draw the bar from; that build comes with
        // BoxResize.
        if (m_pageBuilt)
            DrawDaysBar();
        UpdateStashInfo();
    }
}

void TZorvDevScheduler::SetAutoArrangeTermine(bool on)
{
    if (m_autoArrange == on)
        return;
    m_autoArrange = on;
    ArrangeTermine();
}

QString TZorvDevScheduler::TitleCaption() const
{
    return m_title->Caption();
}

// ---- host operations

void TZorvDevScheduler::BeginUpdate(bool hide)
{
    // Painting stops until EndUpdate. The control is not taken off the screen even with hide:
    // the boxes are painted by the page, so suspending the painting spares every cost that
    // hiding would, without losing the focus or deferring the scroll box's geometry.
    m_lastHide = hide;
    // Only the outermost call switches painting off; nested ones just count.
    if (m_updateDepth++ == 0)
        setUpdatesEnabled(false);
}

void TZorvDevScheduler::EndUpdate()
{
    // A call without a matching BeginUpdate is ignored. After two BeginUpdate calls the first
    // EndUpdate lowers the depth from 2 to 1 and returns, and the second reaches 0 and paints
    // again.
    if (m_updateDepth == 0 || --m_updateDepth > 0)
        return;
    setUpdatesEnabled(true);
    update();
}

void TZorvDevScheduler::ClearTermine()
{
    // The boxes leave the page and both lists at once but stay alive in m_removed, so a box whose
    // handler led here can still finish that handler.
    m_page->DetachAllItems();
    for (auto& box : m_owned)
        m_removed.push_back(std::move(box));
    m_owned.clear();
    m_termine.clear();
    freeRemovedLater();
    m_page->update();
}

void TZorvDevScheduler::freeRemovedLater()
{
    // One queued call frees whatever has gathered by then, so further removals need no call of
    // their own.
    if (m_freePending)
        return;
    m_freePending = true;
    // With this as the context object, Qt drops the queued call if the scheduler is destroyed
    // first.
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_freePending = false;
            m_removed.clear();
        },
        Qt::QueuedConnection);
}

void TZorvDevScheduler::HideTermine()
{
    // The boxes stay in m_termine, and placing them shows them again. While hidden they take up no
    // lane in PlaceTerminArranged.
    BeginUpdate(false);
    for (TZorvDevSchedulerItem* box : m_termine)
        box->hide();
    EndUpdate();
    m_page->update();
}

TZorvDevSchedulerItem* TZorvDevScheduler::AddTermin(std::unique_ptr<TZorvDevTerminData> data, bool place)
{
    if (!data)
        return nullptr;
    // Added to m_owned here and to m_termine below, in step, because removeFromList uses one index
    // for both lists.
    m_owned.push_back(std::make_unique<TZorvDevSchedulerItem>(m_page));
    TZorvDevSchedulerItem* box = m_owned.back().get();
    box->hide();
    box->SetTerminLastColor(m_colors->TerminLastColor());
    box->SetTerminNowColor(m_colors->TerminNowColor());
    box->SetTerminNextColor(m_colors->TerminNextColor());
    ConnectTermin(box);
    box->SetPopupMenu(m_terminMenu);
    box->SetTerminData(std::move(data));
    box->SetState(tsNew);
    m_termine.push_back(box);
    // Without place the box stays hidden until it is placed later. For many appointments, add them
    // without place and call ArrangeTermine once; otherwise each new box lays out its day again.
    if (place) {
        if (m_autoArrange)
            PlaceTerminArranged(box, false);
        else
            PlaceTermin(box);
    }
    return box;
}

void TZorvDevScheduler::ArrangeTermine()
{
    // A host can hold the layout back with SetUpdateChangeVM(false). A window under 60 px in
    // either direction is not laid out at all.
    if (!m_updateChangeVM || width() < 60 || height() < 60)
        return;
    m_arranging = true;
    // The waiting text is put up but not forced onto the screen: the layout of a full week takes
    // well under a millisecond, and an immediate repaint of the window would cost more.
    if (!m_termine.empty()) {
        m_infoPanel->SetCaption(QStringLiteral("Termine werden geladen..."));
        m_infoPanel->move((width() - m_infoPanel->width()) / 2, (height() - m_infoPanel->height()) / 2);
        m_infoPanel->show();
        m_infoPanel->raise();
    }
    BeginUpdate(true);
    try {
        if (!m_autoArrange) {
            for (TZorvDevSchedulerItem* box : m_termine)
                PlaceTermin(box);
        } else {
            // Placing the boxes one by one, each laying out its day anew, ends in the layout of
            // each day's whole group; that layout is made once per day here. Boxes of other
            // days are hidden; the others stay shown and only move.
            std::map<qint64, std::vector<TZorvDevSchedulerItem*>> days;
            for (TZorvDevSchedulerItem* box : m_termine) {
                int offset = 0;
                if (!shownDayOffset(box, &offset))
                    continue;
                const TZorvDevTerminData& data = *box->TerminData();
                // Sets only the position and length along the time; applyLanes reads them back
                // from the geometry and adds the place across the days.
                placeAlongTime(box, data);
                days[data.Datum.toJulianDay()].push_back(box);
            }
            for (auto& [julian, boxes] : days) {
                int offset = 0;
                // The result needs no check, since only boxes of shown days were collected above.
                dayOffset(QDate::fromJulianDay(julian), &offset);
                std::vector<LaneMember> members(boxes.size());
                applyLanes(members, boxes, offset);
            }
        }
    } catch (const std::exception&) {
        // Caught here so that the lines below still run: without them painting would stay off, the
        // waiting text would stay up and Arranging() would remain true.
        m_messages.SetMessageID(101);
    }
    EndUpdate();
    m_infoPanel->hide();
    m_arranging = false;
    UpdateStashInfo();
}

// Finds where a day begins across the time axis, and whether the view shows it at all. In the day
// view the offset is written even when the answer is false, so callers must go by the result.
bool TZorvDevScheduler::dayOffset(const QDate& date, int* offset) const
{
    if (!date.isValid() || !m_schedulerDate.isValid())
        return false;
    const QDate first = firstDayOfView();
    switch (m_viewMode) {
    case smDay:
        *offset = DayAxisStart;
        return date == m_schedulerDate;
    case smWorkWeek:
    case smCompleteWeek: {
        // Monday has index 0. With days 100 px wide, Wednesday has index 2 and starts at 2 * 100 +
        // 41 = 241; Saturday, index 5, is not shown in a work week.
        const qint64 index = first.daysTo(date);
        if (index < 0 || index >= (m_viewMode == smWorkWeek ? 5 : 7))
            return false;
        *offset = int(index) * m_colWidth + DayAxisStart;
        return true;
    }
    case smMonth:
        if (date.year() != m_schedulerDate.year() || date.month() != m_schedulerDate.month())
            return false;
        *offset = (date.day() - 1) * m_colWidth + DayAxisStart;
        return true;
    }
    return false;
}

QDate TZorvDevScheduler::firstDayOfView() const
{
    switch (m_viewMode) {
    case smDay:
        return m_schedulerDate;
    case smWorkWeek:
    case smCompleteWeek:
        // Qt counts Monday as 1 and Sunday as 7, so a Wednesday goes back 2 days and a Sunday 6,
        // to the Monday before it.
        return m_schedulerDate.addDays(1 - m_schedulerDate.dayOfWeek());
    case smMonth:
        return QDate(m_schedulerDate.year(), m_schedulerDate.month(), 1);
    }
    return m_schedulerDate;
}

bool TZorvDevScheduler::shownDayOffset(TZorvDevSchedulerItem* box, int* offset)
{
    if (dayOffset(box->TerminData()->Datum, offset))
        return true;
    box->hide();
    return false;
}

QRect TZorvDevScheduler::terminRect(const TZorvDevTerminData& data, int dayPos, int dayExtent) const
{
    const int s = TimeToPixel(data.ZeitStart, m_timeHourStep);
    const int e = TimeToPixel(data.ZeitEnde, m_timeHourStep);
    // In the calendar a very short appointment still gets MinHeight, so its box may reach beyond
    // its end time.
    if (m_schedulerType == stCalendar)
        return QRect(dayPos, s, dayExtent, qMax(e - s, TZorvDevSchedulerItem::MinHeight));
    return QRect(s, dayPos, e - s, dayExtent);
}

void TZorvDevScheduler::placeAlongTime(TZorvDevSchedulerItem* box, const TZorvDevTerminData& data) const
{
    // The place across the days is kept as it is: x and width in the calendar, y and height in the
    // planner.
    const bool calendar = m_schedulerType == stCalendar;
    box->setGeometry(terminRect(data, calendar ? box->x() : box->y(), calendar ? box->width() : box->height()));
}

void TZorvDevScheduler::PlaceTermin(TZorvDevSchedulerItem* box)
{
    int offset = 0;
    if (!box || !shownDayOffset(box, &offset))
        return;
    // The box takes the day's full width less one pixel, so boxes that overlap in time lie on top
    // of each other; lanes come only from PlaceTerminArranged and ArrangeTermine.
    box->setGeometry(terminRect(*box->TerminData(), offset, m_colWidth - 1));
    box->show();
    box->SetResizeOrientation(m_schedulerType == stCalendar ? roVertical : roHorizontal);
}

void TZorvDevScheduler::PlaceTerminArranged(TZorvDevSchedulerItem* box, bool removing)
{
    int offset = 0;
    if (!box || !shownDayOffset(box, &offset))
        return;
    const TZorvDevTerminData& data = *box->TerminData();
    // Must come before applyLanes, which takes the box's place along the time from its geometry.
    placeAlongTime(box, data);
    // The whole day forms the group, whether or not its appointments overlap this one.
    std::vector<TZorvDevSchedulerItem*> group;
    // Hidden boxes have no place and are left out. The box itself is skipped here and added below,
    // because a new one is still hidden.
    for (TZorvDevSchedulerItem* other : m_termine)
        if (other != box && !other->isHidden() && other->TerminData()->Datum == data.Datum)
            group.push_back(other);
    // On removal the others are laid out as if the box were gone already; hiding it and taking it
    // off the list is left to the caller.
    if (!removing)
        group.push_back(box);
    std::vector<LaneMember> members(group.size());
    applyLanes(members, group, offset);
    box->SetResizeOrientation(m_schedulerType == stCalendar ? roVertical : roHorizontal);
}

// Gives the boxes of one day their lanes and final places. Precondition: members has an entry for
// each box, and placeAlongTime has run for the boxes.
void TZorvDevScheduler::applyLanes(std::vector<LaneMember>& members, const std::vector<TZorvDevSchedulerItem*>& boxes,
                                   int offset)
{
    const bool calendar = m_schedulerType == stCalendar;
    // Holds pointers into members, so members must not grow until the results are read. These are
    // read through members[i], which belongs to boxes[i] whatever becomes of the sequence in
    // order.
    std::vector<LaneMember*> order;
    order.reserve(members.size());
    for (size_t i = 0; i < boxes.size(); ++i) {
        const QRect r = boxes[i]->geometry();
        LaneMember& m = members[i];
        m.start = boxes[i]->TerminData()->ZeitStart;
        m.end = boxes[i]->TerminData()->ZeitEnde;
        m.timePos = calendar ? r.y() : r.x();
        m.timeLen = calendar ? r.height() : r.width();
        m.order = int(i);
        order.push_back(&m);
    }
    LayoutLanes(order, m_colWidth, m_colMarginWidth, offset);
    for (size_t i = 0; i < boxes.size(); ++i) {
        TZorvDevSchedulerItem* box = boxes[i];
        const LaneMember& m = members[i];
        box->SetLane(m.lane);
        // Lanes are computed in terms of time and day; only here do they become x and y, swapped
        // for the planner.
        if (calendar)
            box->setGeometry(m.dayPos, m.timePos, m.dayLen, m.timeLen);
        else
            box->setGeometry(m.timePos, m.dayPos, m.timeLen, m.dayLen);
        box->SetResizeOrientation(calendar ? roVertical : roHorizontal);
        box->show();
    }
}

void TZorvDevScheduler::ensureVisible(TZorvDevSchedulerItem* box)
{
    const QRect g = box->geometry();
    // The centre with half the size as margin on each side asks the scroll box to show the whole
    // box, not just a point of it.
    m_box->ensureVisible(g.center().x(), g.center().y(), g.width() / 2, g.height() / 2);
}

void TZorvDevScheduler::placeAgain(TZorvDevSchedulerItem* box)
{
    if (m_autoArrange)
        PlaceTerminArranged(box, false);
    else
        PlaceTermin(box);
}

TZorvDevSchedulerItem* TZorvDevScheduler::FindTermin(const QString& terminId, int seriePos) const
{
    // The id alone is not enough: boxes with the same TerminID are told apart by SeriePos. The
    // first match in the order of adding wins.
    for (TZorvDevSchedulerItem* box : m_termine)
        if (box->TerminData()->TerminID == terminId && box->TerminData()->SeriePos == seriePos)
            return box;
    return nullptr;
}

void TZorvDevScheduler::SelectTermin(const QString& terminId, int seriePos)
{
    for (TZorvDevSchedulerItem* box : m_termine) {
        const bool match = box->TerminData()->TerminID == terminId && box->TerminData()->SeriePos == seriePos;
        // Set on non-matching boxes too, which clears the former selection; an id that no box has
        // leaves none marked. A hidden match is marked but not scrolled to.
        box->SetIsItemIndex(match);
        if (match && !box->isHidden())
            ensureVisible(box);
    }
    m_selectedTerminID = terminId;
}

void TZorvDevScheduler::DeleteTermin(TZorvDevSchedulerItem* box)
{
    if (!box || box->Locked())
        return;
    // Copied up front, because OnAfterDeleteTermin gets only the id: the box is off the list by
    // then.
    const QString terminId = box->TerminData()->TerminID;
    bool allow = true;
    if (OnBeforeDeleteTermin)
        OnBeforeDeleteTermin(box, allow);
    if (!allow)
        return;
    try {
        // The rest of the day closes up while the box is still listed; removing keeps it out of
        // the lanes.
        if (m_autoArrange)
            PlaceTerminArranged(box, true);
        removeFromList(box);
        if (OnAfterDeleteTermin)
            OnAfterDeleteTermin(terminId);
    } catch (const std::exception&) {
        // Also catches what a handler of OnAfterDeleteTermin throws, so the box may already be
        // gone when this message is set.
        m_messages.SetMessageID(102);
    }
}

void TZorvDevScheduler::removeFromList(TZorvDevSchedulerItem* box)
{
    const auto it = std::find(m_termine.begin(), m_termine.end(), box);
    if (it == m_termine.end())
        return;
    // Worked out before the erase, which invalidates the iterator. The same index then finds the
    // owner in m_owned.
    const auto index = it - m_termine.begin();
    m_termine.erase(it);
    box->hide();
    m_page->DetachItem(box);
    // Ownership moves on before the entry is erased; erasing it first would destroy the box at
    // once, perhaps inside its own handler.
    m_removed.push_back(std::move(m_owned[size_t(index)]));
    m_owned.erase(m_owned.begin() + index);
    freeRemovedLater();
}

void TZorvDevScheduler::GetSelectionTerminData(TZorvDevTerminData* target) const
{
    if (!target)
        return;
    // Copied field by field into the caller's object. A field added to the data later has to be
    // added here as well, or hosts will not receive it.
    const TZorvDevTerminData& s = *m_selectionData;
    target->TerminID = s.TerminID;
    target->SourceID = s.SourceID;
    target->SerienID = s.SerienID;
    target->SeriePos = s.SeriePos;
    target->Datum = s.Datum;
    target->ZeitStart = s.ZeitStart;
    target->ZeitEnde = s.ZeitEnde;
    target->NextRemember = s.NextRemember;
    target->Bezeichnung = s.Bezeichnung;
    target->Beschreibung = s.Beschreibung;
}

QDateTime TZorvDevScheduler::GetFirstVisibleDate() const
{
    switch (m_viewMode) {
    case smDay:
    case smWorkWeek:
    case smCompleteWeek:
    case smMonth:
        return QDateTime(firstDayOfView(), QTime(0, 0));
    }
    return QDateTime(CalendarToday(), QTime(0, 0));
}

// The time part depends on the view: the day and the work week give 0:00 of the last day, the
// whole week and the month its last millisecond.
QDateTime TZorvDevScheduler::GetLastVisibleDate() const
{
    const QDate first = firstDayOfView();
    switch (m_viewMode) {
    case smDay:
        return QDateTime(m_schedulerDate, QTime(0, 0));
    case smWorkWeek:
        return QDateTime(first.addDays(4), QTime(0, 0));
    case smCompleteWeek:
        return QDateTime(first.addDays(6), QTime(23, 59, 59, 999));
    case smMonth:
        return QDateTime(QDate(first.year(), first.month(), first.daysInMonth()), QTime(23, 59, 59, 999));
    }
    return QDateTime(CalendarToday(), QTime(0, 0));
}

int TZorvDevScheduler::timeScroll() const
{
    return m_schedulerType == stCalendar ? m_box->verticalScrollBar()->value() : m_box->horizontalScrollBar()->value();
}

int TZorvDevScheduler::visibleTimeLength() const
{
    // The scroll bar lying across the end of the time axis is taken off: the horizontal one when
    // the time runs downwards, the vertical one when it runs to the right.
    return m_schedulerType == stCalendar ? m_box->height() - m_box->HorizontalBarHeight()
                                         : m_box->width() - m_box->VerticalBarWidth();
}

void TZorvDevScheduler::ScrollToTime(const QTime& time)
{
    if (!time.isValid())
        return;
    int pixel = TimeToPixel(time, m_timeHourStep);
    if (pixel > 0)
        ++pixel;
    (m_schedulerType == stCalendar ? m_box->verticalScrollBar() : m_box->horizontalScrollBar())->setValue(pixel);
}

void TZorvDevScheduler::ScrollToHour(int hour)
{
    // Hour 8 at 80 px gives 640, plus one 641, which GetScrollTime turns back into 8:00. Hour 0
    // stays at 0, and the scroll bar limits a value beyond its range.
    int pixel = hour * m_timeHourStep;
    if (pixel > 0)
        ++pixel;
    (m_schedulerType == stCalendar ? m_box->verticalScrollBar() : m_box->horizontalScrollBar())->setValue(pixel);
}

QTime TZorvDevScheduler::GetScrollTime() const
{
    const int pixel = timeScroll();
    if (m_timeHourStep <= 0)
        return QTime(0, 0);
    // The cap keeps the hour valid at the end of the axis: at 80 px, pixel 1920 would give hour
    // 24, which QTime does not accept. Minutes are rounded down, so pixel 650 gives 8:07.
    const int hour = qMin(pixel / m_timeHourStep, 23);
    return QTime(hour, (pixel % m_timeHourStep) * 60 / m_timeHourStep);
}

bool TZorvDevScheduler::SnapTime(QTime& time, const QTime& value) const
{
    // time is written only on success; after false it still holds the caller's old value.
    if (!value.isValid())
        return false;
    const std::optional<QTime> snapped = SnapHourMinute(value.hour(), value.minute());
    if (!snapped)
        return false;
    time = *snapped;
    return true;
}

void TZorvDevScheduler::Rebuild(bool arrange)
{
    RebuildAt(GetScrollTime(), arrange);
}

void TZorvDevScheduler::RebuildAt(const QTime& scrollTime, bool arrange)
{
    // Scrolling follows the build, because the scroll range depends on the new page. Without
    // arrange the boxes keep their geometry, so that suits only changes that move neither days nor
    // hours.
    BeginUpdate(true);
    BuildPage();
    EndUpdate();
    ScrollToTime(scrollTime);
    if (arrange)
        ArrangeTermine();
}

// ---- own painting and geometry

void TZorvDevScheduler::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), m_colors->SchedulerBackColor());
}

void TZorvDevScheduler::resizeEvent(QResizeEvent*)
{
    // No rebuild is asked for here; BoxResize decides on that when the scroll box reports its own
    // new size.
    LayoutChildren();
    UpdateStashInfo();
}

void TZorvDevScheduler::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    LayoutChildren();
}

void TZorvDevScheduler::BoxResize()
{
    // Keeps a resize that arrives during a page build from starting a second build inside it.
    if (m_building)
        return;
    const QSize size = m_box->size();
    // Only the extent shared by the days counts. In the calendar, going from 600x500 to 600x400
    // merely shows fewer hours and needs no rebuild, while in the planner the same change alters
    // the rows.
    const bool changed =
        m_schedulerType == stCalendar ? size.width() != m_lastBoxSize.width() : size.height() != m_lastBoxSize.height();
    m_lastBoxSize = size;
    // The first resize always builds the page, even if the extent equals the remembered one.
    if (changed || !m_pageBuilt) {
        Rebuild(true);
        UpdateStashInfo();
    }
}

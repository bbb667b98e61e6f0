#pragma once

#include <QDateTime>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

#include "components/scheduler/scheduler_colors.h"
#include "components/scheduler/scheduler_data.h"

class QMenu;
class TSchedulerInfoPanel;
class TSchedulerPopupMenu;
class TSchedulerStashPanel;
class TTerminPopupMenu;
class TZorvDevSchedulerBox;
class TZorvDevSchedulerDaysBar;
class TZorvDevSchedulerHint;
class TZorvDevSchedulerItem;
class TZorvDevSchedulerPage;
class TZorvDevSchedulerTitle;
struct LaneMember;

// The appointment planner. Hosts hand it one TZorvDevTerminData per appointment and react to
// its events; it knows no table and stores nothing. It shows a day, a work week, a whole week
// or a month on a 24-hour axis, with days as columns (stCalendar) or rows (stPlaner), places
// overlapping appointments side by side, and turns every drop, stretch and double click into a
// day and times snapped to 5 minutes.
//
// Geometry: the time axis is 40 px plus a line, so days start at 41 px; one hour is
// TimeHourStep px; boxes live on the page inside the scroll box, in page coordinates.
class TZorvDevScheduler : public QWidget {
    Q_OBJECT
public:
    using Notify = std::function<void(QObject* sender)>;
    using TerminEvent = std::function<void(TZorvDevSchedulerItem* ATermin)>;
    // A handler that sets allow to false refuses what is about to happen.
    using TerminVeto = std::function<void(TZorvDevSchedulerItem* ATermin, bool& allow)>;

    static constexpr int TimeAxisWidth = 40;
    static constexpr int DayAxisStart = 41;
    static constexpr int DaysBarSize = 50;
    static constexpr int TitleHeight = 20;

    explicit TZorvDevScheduler(QWidget* parent = nullptr);
    ~TZorvDevScheduler() override;

    // ---- properties
    QObject* DisplayControl() const { return m_displayControl; }
    void SetDisplayControl(QObject* control) { m_displayControl = control; }
    QDate SchedulerDate() const { return m_schedulerDate; }
    void SetSchedulerDate(const QDate& date);
    TZorvDevSchedulerType SchedulerType() const { return m_schedulerType; }
    void SetSchedulerType(TZorvDevSchedulerType type);
    TZorvDevSchedulerViewMode ViewMode() const { return m_viewMode; }
    void SetViewMode(TZorvDevSchedulerViewMode mode);
    bool UpdateChangeVM() const { return m_updateChangeVM; }
    void SetUpdateChangeVM(bool on) { m_updateChangeVM = on; }
    bool ShowTitle() const { return m_showTitle; }
    void SetShowTitle(bool on);
    bool ShowQuarter() const { return m_showQuarter; }
    void SetShowQuarter(bool on);
    bool ShowPopupMenu() const { return m_showPopupMenu; }
    void SetShowPopupMenu(bool on);
    int WorkHourStart() const { return m_workHourStart; }
    void SetWorkHourStart(int hour);
    int WorkHourEnd() const { return m_workHourEnd; }
    void SetWorkHourEnd(int hour);
    bool FillWeekend() const { return m_fillWeekend; }
    void SetFillWeekend(bool on);
    int TimeHourStep() const { return m_timeHourStep; }
    void SetTimeHourStep(int step);
    int ColMarginWidth() const { return m_colMarginWidth; }
    void SetColMarginWidth(int width) { m_colMarginWidth = width; }
    // Stored only; the hint box keeps its own period.
    int HintPeriod() const { return m_hintPeriod; }
    void SetHintPeriod(int period) { m_hintPeriod = period; }
    TZorvDevSchedulerHintDesign HintDesign() const { return m_hintDesign; }
    void SetHintDesign(TZorvDevSchedulerHintDesign design);
    bool HintVisible() const { return m_hintVisible; }
    void SetHintVisible(bool on) { m_hintVisible = on; }
    bool DaysBarClick() const { return m_daysBarClick; }
    void SetDaysBarClick(bool on) { m_daysBarClick = on; }
    bool AutoFocused() const { return m_autoFocused; }
    void SetAutoFocused(bool on);
    int Region() const { return m_region; }
    void SetRegion(int region) { m_region = region; }
    bool SpecialDays() const { return m_specialDays; }
    void SetSpecialDays(bool on) { m_specialDays = on; }
    bool ShowStashInfo() const { return m_showStashInfo; }
    void SetShowStashInfo(bool on);
    bool ShowDaysBar() const { return m_showDaysBar; }
    void SetShowDaysBar(bool on);
    bool AutoArrangeTermine() const { return m_autoArrange; }
    void SetAutoArrangeTermine(bool on);
    TZorvDevSchedulerColors& SchedulerColors() { return *m_colors; }

    // ---- state
    const std::vector<TZorvDevSchedulerItem*>& Termine() const { return m_termine; }
    int ColWidth() const { return m_colWidth; }
    QString SelectedTerminID() const { return m_selectedTerminID; }
    QString WeekCaption() const { return m_weekCaption; }
    bool Arranging() const { return m_arranging; }
    QString TitleCaption() const;

    // ---- operations for the host
    void BeginUpdate(bool hide);
    void EndUpdate();
    void ClearTermine();
    void HideTermine();
    // Creates a box that owns the data; none without data. With place the box is placed at once.
    TZorvDevSchedulerItem* AddTermin(std::unique_ptr<TZorvDevTerminData> data, bool place);
    void ArrangeTermine();
    void PlaceTermin(TZorvDevSchedulerItem* box);
    void PlaceTerminArranged(TZorvDevSchedulerItem* box, bool removing);
    TZorvDevSchedulerItem* FindTermin(const QString& terminId, int seriePos) const;
    void SelectTermin(const QString& terminId, int seriePos);
    void DeleteTermin(TZorvDevSchedulerItem* box);
    void GetSelectionTerminData(TZorvDevTerminData* target) const;
    const TZorvDevTerminData& SelectionData() const { return *m_selectionData; }
    QDateTime GetFirstVisibleDate() const;
    QDateTime GetLastVisibleDate() const;
    void ScrollToTime(const QTime& time);
    void ScrollToHour(int hour);
    QTime GetScrollTime() const;
    [[nodiscard]] bool SnapTime(QTime& time, const QTime& value) const;
    void UpdateStashInfo();
    void Rebuild(bool arrange);

    // ---- interactions (also reachable for hosts and tests)
    // The moment under a page position; writes the day into SchedulerDate without rebuilding.
    QDateTime DateTimeAtCursor(const QPoint& pagePos);
    void PageDblClick(const QPoint& pagePos);
    void DaysBarMouseDown(Qt::MouseButton button, const QPoint& pos);
    void ShowTerminHint(TZorvDevSchedulerItem* box);
    static QString StashCountText(int count);

    // ---- sub-controls
    TZorvDevSchedulerTitle* Title() const { return m_title; }
    TZorvDevSchedulerDaysBar* DaysBar() const { return m_daysBar; }
    TZorvDevSchedulerBox* ScrollBox() const { return m_box; }
    TZorvDevSchedulerPage* Page() const { return m_page; }
    TSchedulerInfoPanel* InfoPanel() const { return m_infoPanel; }
    TSchedulerStashPanel* StashUp() const { return m_stashUp; }
    TSchedulerStashPanel* StashDown() const { return m_stashDown; }
    TZorvDevSchedulerHint* Hint() const { return m_hint; }
    TSchedulerPopupMenu* SchedulerPopupMenu() const { return m_schedulerMenu; }
    TTerminPopupMenu* TerminPopupMenu() const { return m_terminMenu; }

    // ---- events
    // After a days-bar click set a new day; a handler that sets proceed to false stops the
    // scheduler's own handling (OnChangeViewMode then does not fire).
    std::function<void(QObject* sender, bool& proceed)> DaysBarClickChange;
    Notify OnChangeViewMode;
    Notify OnChangeSchedulerType;
    Notify OnDataFromDblClick;
    TerminVeto OnBeforeDeleteTermin;
    std::function<void(const QString& ATerminID)> OnAfterDeleteTermin;
    TerminEvent OnTerminDblClick;
    TerminVeto OnTerminBeforeDrag;
    TerminEvent OnTerminAfterDrag;
    TerminVeto OnTerminBeforeResize;
    TerminEvent OnTerminAfterResize;
    TerminEvent OnSelectTerminID;
    Notify OnPopupMenuTerminAdd;
    TerminEvent OnPopupMenuTerminEdit;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // Layout and drawing of the background (scheduler_drawing.cpp).
    void LayoutChildren();
    struct PageAxes;
    void BuildPage();
    void BuildPagePicture(const PageAxes& axes);
    void DrawTimeAxis(QPainter& p, const PageAxes& axes, int quarter, int dayLength);
    void DrawDaysBar();
    void DrawDaysBar(const PageAxes& axes);
    void UpdateDisplayControl();
    // BuildPage between BeginUpdate and EndUpdate, then back to the time shown before.
    void RebuildAt(const QTime& scrollTime, bool arrange);

    // Placement helpers.
    bool dayOffset(const QDate& date, int* offset) const;
    // dayOffset of the box's day; a box whose day is not shown is hidden.
    bool shownDayOffset(TZorvDevSchedulerItem* box, int* offset);
    // A box's place: along the time from its hours, across from dayPos, dayExtent wide.
    QRect terminRect(const TZorvDevTerminData& data, int dayPos, int dayExtent) const;
    QDate firstDayOfView() const;
    void placeAlongTime(TZorvDevSchedulerItem* box, const TZorvDevTerminData& data) const;
    void applyLanes(std::vector<LaneMember>& members, const std::vector<TZorvDevSchedulerItem*>& boxes, int offset);
    void placeAgain(TZorvDevSchedulerItem* box);
    void ensureVisible(TZorvDevSchedulerItem* box);
    void removeFromList(TZorvDevSchedulerItem* box);
    void freeRemovedLater();
    int timeScroll() const;
    int visibleTimeLength() const;

    // Handlers of the sub-controls and boxes (scheduler_interactions.cpp).
    void ConnectTermin(TZorvDevSchedulerItem* box);
    void TerminSelected(TZorvDevSchedulerItem* box);
    void TerminDragging(TZorvDevSchedulerItem* box);
    void TerminAfterDrag(TZorvDevSchedulerItem* box);
    void TerminResized(TZorvDevSchedulerItem* box);
    void TerminAfterResize(TZorvDevSchedulerItem* box);
    void TerminDblClick(TZorvDevSchedulerItem* box);
    void HideHint();
    void PlaceStashPanel(TSchedulerStashPanel* panel, int count);
    void StashClick(TSchedulerStashPanel* panel);
    void BoxResize();
    void BoxScrollCheck();
    void FocusChanged();
    void ColorsChanged();
    void ConnectMenus();

    // Properties.
    QPointer<QObject> m_displayControl;
    QDate m_schedulerDate;
    TZorvDevSchedulerType m_schedulerType = stCalendar;
    TZorvDevSchedulerViewMode m_viewMode = smCompleteWeek;
    bool m_updateChangeVM = true;
    bool m_showTitle = true;
    bool m_showQuarter = true;
    bool m_showPopupMenu = true;
    int m_workHourStart = 6;
    int m_workHourEnd = 18;
    bool m_fillWeekend = true;
    int m_timeHourStep = 80;
    int m_colMarginWidth = 3;
    int m_hintPeriod = 0;
    TZorvDevSchedulerHintDesign m_hintDesign = hdBlue;
    bool m_hintVisible = false;
    bool m_daysBarClick = true;
    bool m_autoFocused = true;
    int m_region = 0;
    bool m_specialDays = true;
    bool m_showStashInfo = true;
    bool m_showDaysBar = true;
    bool m_autoArrange = true;

    // State.
    // The boxes in the order of adding, and (in the same order) their ownership.
    std::vector<TZorvDevSchedulerItem*> m_termine;
    std::vector<std::unique_ptr<TZorvDevSchedulerItem>> m_owned;
    // Removed boxes live until control is back in the event loop: the removal may come from
    // inside one of their own handlers (the Delete key, a double click that makes the host reload).
    std::vector<std::unique_ptr<TZorvDevSchedulerItem>> m_removed;
    bool m_freePending = false;
    std::unique_ptr<TZorvDevTerminData> m_selectionData;
    int m_colWidth = 0;
    QString m_selectedTerminID;
    QString m_weekCaption;
    bool m_arranging = false;
    bool m_creating = true;
    bool m_pageBuilt = false;
    bool m_building = false;
    QSize m_lastBoxSize;
    int m_lastTimeScroll = 0;
    bool m_lastHide = true;
    int m_updateDepth = 0;

    std::unique_ptr<TZorvDevSchedulerColors> m_colors;
    TZorvDevSchedulerMessages m_messages;
    TZorvDevSchedulerTitle* m_title = nullptr;
    TZorvDevSchedulerDaysBar* m_daysBar = nullptr;
    TZorvDevSchedulerBox* m_box = nullptr;
    TZorvDevSchedulerPage* m_page = nullptr;
    TSchedulerInfoPanel* m_infoPanel = nullptr;
    TSchedulerStashPanel* m_stashUp = nullptr;
    TSchedulerStashPanel* m_stashDown = nullptr;
    TZorvDevSchedulerHint* m_hint = nullptr;
    TSchedulerPopupMenu* m_schedulerMenu = nullptr;
    TTerminPopupMenu* m_terminMenu = nullptr;
};

/*
 * Stacks several grids in one scrolling area and gives them a common look. The look setters store
 * a value and pass it to the grids present, and AddGrid gives the stored values to a new one.
 * Handlers hooked in AddGrid bring the grids' events back here, where they reach the host or cause
 * a new layout. AddGrid itself does not arrange the stack, so a grid takes its place at the next
 * ArrangeGrids. One timer drives all blinking title buttons and runs only while there are grids.
 */
#include "components/gridcollection/grid_collection.h"

#include <QMenu>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>

#include "data/core/db_error.h"
#include "data/core/dialogs.h"

namespace {
// Stops redrawing for the lifetime of the guard (also when a handler throws).
class RedrawLock {
public:
    // The previous setting is kept and restored, so an inner guard does not switch redrawing on
    // while an outer one still holds it off.
    explicit RedrawLock(QWidget* widget) : m_widget(widget), m_was(widget->updatesEnabled())
    {
        m_widget->setUpdatesEnabled(false);
    }
    ~RedrawLock() { m_widget->setUpdatesEnabled(m_was); }

private:
    QWidget* m_widget;
    bool m_was;
};
} // namespace

TZorvDevGridCollection::TZorvDevGridCollection(QWidget* parent) : StackArea(parent)
{
    setFocusPolicy(Qt::StrongFocus);

    // One phase lasts half a second, a full blink therefore one second.
    m_blinkTimer.setInterval(500);
    connect(&m_blinkTimer, &QTimer::timeout, this, &TZorvDevGridCollection::BlinkTick);
    m_colors.OnChangeColors = [this] { ColorsChanged(); };
    m_colors.LoadDefaults();
    resize(300, 200);
}

// The grids are children of Content() and are deleted with it, not here. Their handlers capture
// this object, so they are cleared before its members go.
TZorvDevGridCollection::~TZorvDevGridCollection()
{
    m_blinkTimer.stop();
    for (TGridControl* grid : std::as_const(m_grids))
        Unhook(grid);
    m_grids.clear();
}

void TZorvDevGridCollection::Unhook(TGridControl* grid)
{
    grid->Unhook();
    grid->OnGridClick = nullptr;
    grid->OnTitleButtonClick = nullptr;
    grid->OnClick = nullptr;
}

TGridControl* TZorvDevGridCollection::AddGrid(const QString& caption)
{
    auto* grid = new TGridControl(Content());
    grid->hide();
    grid->SetCaption(caption);
    grid->SetRowHeight(m_rowHeight);
    grid->SetMouseHover(m_mouseHover);
    grid->SetHeaderFontStyle(m_headerFontStyle);
    grid->SetCheckBoxStyle(m_checkBoxStyle);
    grid->SetPopupMenu(m_popupMenu);
    grid->SetCheckedBitmap(m_images.CheckedBitmap());
    grid->SetUncheckedBitmap(m_images.UncheckedBitmap());
    grid->SetLockedBitmap(m_images.LockedBitmap());
    grid->SetColors(m_colors.Colors());

    grid->OnExpandChange = [this](QObject*) {
        // SetAllExpanded changes many grids in a row and arranges once at the end; a single change
        // arranges at once.
        if (!m_expandingAll)
            ArrangeGrids();
    };
    grid->OnExpanded = RelayTo(OnGridExpanded);
    grid->OnCollapsed = RelayTo(OnGridCollapsed);
    grid->OnCloseClick = [this](QObject* sender) { CloseClicked(static_cast<TGridControl*>(sender)); };
    grid->OnGridClick = RelayTo(OnGridClick);
    grid->OnTitleButtonClick = RelayTo(OnTitleButtonClick);
    grid->OnMouseDown = RelayTo(OnGridMouseDown);
    grid->OnMouseUp = RelayTo(OnGridMouseUp);
    // A click inside a grid moves the keyboard focus to the collection.
    grid->OnClick = [this](QObject*) { setFocus(Qt::MouseFocusReason); };
    // Copied now: handlers assigned later reach only grids added later.
    grid->OnCellClick = OnCellClick;
    grid->OnLockedCheckboxClick = OnLockedCheckboxClick;

    m_grids.append(grid);
    // Starting a running timer again would restart its interval and delay the blink of the other
    // grids.
    if (!m_blinkTimer.isActive())
        m_blinkTimer.start();
    return grid;
}

void TZorvDevGridCollection::ArrangeGrids()
{
    ArrangeStack(m_grids, m_margin, m_space, [](TGridControl* grid, int) { return grid->ControlHeight(); });
}

// Switches only the grids that differ, so a call that changes nothing causes no layout.
void TZorvDevGridCollection::SetAllExpanded(bool expanded)
{
    if (m_grids.isEmpty())
        return;
    bool changed = false;
    {
        RedrawLock lock(this);
        m_expandingAll = true;
        try {
            for (TGridControl* grid : std::as_const(m_grids)) {
                if (grid->Expand() != expanded) {
                    grid->SetExpand(expanded);
                    changed = true;
                }
            }
        } catch (...) {
            // A flag left set after an exception would stop later single changes from arranging
            // the stack.
            m_expandingAll = false;
            throw;
        }
        m_expandingAll = false;
    }
    if (changed)
        ArrangeGrids();
}

// Closes a grid without asking OnGridCloseQuery; a null or foreign grid gives false and raises no
// event. OnGridBeforeClose still finds the grid in the list, while OnGridAfterClose and OnChange
// come after the new layout and get the collection as sender.
bool TZorvDevGridCollection::RemoveGrid(TGridControl* grid)
{
    if (!grid || !m_grids.contains(grid))
        return false;
    if (OnGridBeforeClose)
        OnGridBeforeClose(grid);
    m_grids.removeOne(grid);
    grid->hide();
    // The grid may be inside its own click handler: it goes when control returns to the loop.
    grid->deleteLater();
    if (m_grids.isEmpty())
        m_blinkTimer.stop();
    ArrangeGrids();
    if (OnGridAfterClose)
        OnGridAfterClose(this);
    if (OnChange)
        OnChange(this);
    return true;
}

void TZorvDevGridCollection::CloseClicked(TGridControl* grid)
{
    if (!grid)
        return;
    // This runs from a mouse click, and an exception must not travel through Qt's event loop, so
    // it ends here as a message or in silence.
    try {
        // Without a query handler the grid closes.
        bool mayClose = true;
        if (OnGridCloseQuery)
            OnGridCloseQuery(grid, mayClose);
        if (mayClose)
            (void)RemoveGrid(grid);
    } catch (const AbortOperation&) {
        // The host refused silently; the grid stays.
    } catch (const DataError& e) {
        ShowError(e.message());
    } catch (const std::exception& e) {
        ShowError(QString::fromUtf8(e.what()));
    }
}

TGridControl* TZorvDevGridCollection::GetGrid(int index) const
{
    return index >= 0 && index < GridCount() ? m_grids.at(index) : nullptr;
}

void TZorvDevGridCollection::SetSpace(int space)
{
    // Limiting comes before the comparison, so -5 with a space of 0 counts as no change.
    space = std::max(space, 0);
    if (space == m_space)
        return;
    m_space = space;
    ArrangeGrids();
}

void TZorvDevGridCollection::SetMargin(int margin)
{
    margin = std::max(margin, 0);
    if (margin == m_margin)
        return;
    m_margin = margin;
    ArrangeGrids();
}

void TZorvDevGridCollection::SetRowHeight(int height)
{
    m_rowHeight = std::max(height, 1);
    for (TGridControl* grid : std::as_const(m_grids))
        grid->SetRowHeight(m_rowHeight);
    // The row height can change a grid's ControlHeight, so the grids below it may have to move.
    ArrangeGrids();
}

void TZorvDevGridCollection::SetMouseHover(bool on)
{
    m_mouseHover = on;
    for (TGridControl* grid : std::as_const(m_grids))
        grid->SetMouseHover(on);
}

void TZorvDevGridCollection::SetHeaderFontStyle(PanelFontStyles style)
{
    m_headerFontStyle = style;
    for (TGridControl* grid : std::as_const(m_grids))
        grid->SetHeaderFontStyle(style);
}

void TZorvDevGridCollection::SetCheckBoxStyle(TCheckBoxStyle style)
{
    m_checkBoxStyle = style;
    for (TGridControl* grid : std::as_const(m_grids))
        grid->SetCheckBoxStyle(style);
}

void TZorvDevGridCollection::SetPopupMenu(QMenu* menu)
{
    m_popupMenu = menu;
    for (TGridControl* grid : std::as_const(m_grids))
        grid->SetPopupMenu(menu);
}

void TZorvDevGridCollection::ColorsChanged()
{
    for (TGridControl* grid : std::as_const(m_grids))
        grid->SetColors(m_colors.Colors());
}

void TZorvDevGridCollection::BlinkTick()
{
    // All buttons share this phase and so blink in step.
    m_blinkPhase = !m_blinkPhase;
    for (TGridControl* grid : std::as_const(m_grids)) {
        TGridTitleButton* button = grid->TitleButton();
        if (grid->BlinkTitleButton()) {
            button->SetBlinkMode(true);
            button->SetBlinkPhase(m_blinkPhase);
        } else {
            // The mode is set anew at each tick, so a change of BlinkTitleButton shows within half
            // a second.
            button->SetBlinkMode(false);
        }
    }
}

void TZorvDevGridCollection::resizeEvent(QResizeEvent* event)
{
    StackArea::resizeEvent(event);
    ArrangeGrids();
}

void TZorvDevGridCollection::wheelEvent(QWheelEvent* event)
{
    // One notch scrolls 30 pixels; the wheel never reaches the parent.
    m_wheelRest += event->angleDelta().y();
    // Qt reports 120 units per notch, and fine wheels send less. The rest is carried over: three
    // steps of 50 make 150, which scrolls one notch and keeps 30. Division and remainder both
    // round toward zero, so scrolling down collects the same way with negative values.
    const int notches = m_wheelRest / 120;
    m_wheelRest %= 120;
    QScrollBar* bar = verticalScrollBar();
    // Turning the wheel up gives positive notches and lowers the value: from 20, one notch up
    // stops at 0 instead of -10. The scroll bar itself limits the lower end.
    if (notches != 0 && bar->maximum() > 0)
        bar->setValue(std::max(bar->value() - notches * 30, 0));
    event->accept();
}

/*
 * Runs an accordion: a bar stacks its panels and opens one at a time. A panel in a bar sends
 * Expand and Collapse to the bar, which sets the states with DoExpand and DoCollapse and keeps the
 * open panel's place in m_panelIndex, -1 for none. Changes to options, images, font or padding
 * lead to UpdatePanels, which measures the titles, works out the open panel's height, copies the
 * options to the panels and stacks them. m_alignLock holds the stacking back until such a series
 * of steps is complete.
 */
#include "components/panels/olb_control.h"

#include <QEvent>
#include <QKeyEvent>
#include <QResizeEvent>

// ---- TZorvDevOlbPanel

TZorvDevOlbPanel::TZorvDevOlbPanel(QWidget* parent) : TZorvDevCustomDropDownPanel(parent)
{
    if (auto* control = qobject_cast<TZorvDevOLBControl*>(parent))
        SetOLBControl(control);
}

// The bar must drop its pointer while the panel's base parts still exist, because RemovePanel
// calls into them. A bar that goes first has already cleared m_olbControl.
TZorvDevOlbPanel::~TZorvDevOlbPanel()
{
    if (m_olbControl)
        m_olbControl->RemovePanel(this);
}

// A null bar is ignored, so this can move a panel to another bar but not take it out of one.
void TZorvDevOlbPanel::SetOLBControl(TZorvDevOLBControl* control)
{
    if (!control || control == m_olbControl)
        return;
    if (m_olbControl)
        m_olbControl->RemovePanel(this);
    if (parentWidget() != control) {
        const bool explicitlyHidden = isHidden() && testAttribute(Qt::WA_WState_ExplicitShowHide);
        setParent(control);
        // Hidden again under the new parent, so that AddPanel still finds a panel hidden on
        // purpose and does not show it.
        if (explicitlyHidden)
            hide();
    }
    control->AddPanel(this);
}

int TZorvDevOlbPanel::OLBIndex() const
{
    return m_olbControl ? static_cast<int>(m_olbControl->m_panels.indexOf(const_cast<TZorvDevOlbPanel*>(this))) : -1;
}

void TZorvDevOlbPanel::SetOLBIndex(int index)
{
    if (m_olbControl)
        m_olbControl->MovePanel(this, index);
}

void TZorvDevOlbPanel::SetMargins(const QMargins& margins)
{
    if (m_margins == margins)
        return;
    m_margins = margins;
    MarginsChanged();
}

void TZorvDevOlbPanel::SetAlignWithMargins(bool on)
{
    m_alignWithMargins = on;
    MarginsChanged();
}

void TZorvDevOlbPanel::MarginsChanged()
{
    TZorvDevOLBControl* control = m_olbControl;
    if (!control || InUpdate())
        return;
    // All panels share the first panel's margins; a change on any of them goes there first.
    TZorvDevOlbPanel* first = control->m_panels.first();
    ++control->m_alignLock;
    first->BeginUpdate();
    first->m_margins = m_margins;
    first->m_alignWithMargins = m_alignWithMargins;
    first->EndUpdate();
    --control->m_alignLock;
    control->CalcPanels();
}

// In a bar the bar decides, and its DoExpand raises no events; alone, the panel acts like its base
// class.
void TZorvDevOlbPanel::Expand()
{
    if (m_olbControl)
        m_olbControl->ExpandPanel(this);
    else
        TZorvDevCustomDropDownPanel::Expand();
}

void TZorvDevOlbPanel::Collapse()
{
    if (m_olbControl)
        m_olbControl->CollapsePanel(this);
    else
        TZorvDevCustomDropDownPanel::Collapse();
}

void TZorvDevOlbPanel::keyPressEvent(QKeyEvent* event)
{
    TZorvDevOLBControl* control = m_olbControl;
    const bool up = event->key() == Qt::Key_Up;
    if (!control || !(up || event->key() == Qt::Key_Down) || (event->modifiers() & ~Qt::KeypadModifier)) {
        TZorvDevCustomDropDownPanel::keyPressEvent(event);
        return;
    }
    // Adding the count keeps the index from going negative while a panel is open, as SetPanelIndex
    // takes it modulo the count. With four panels and the first open, Up gives 4 + 0 - 1 = 3, the
    // last; Down from the last gives 8, which wraps to 0.
    control->SetPanelIndex(control->PanelCount() + control->PanelIndex() + (up ? -1 : 1));
    if (TZorvDevOlbPanel* open = control->Panels(control->PanelIndex()); open && open->CanFocus())
        open->setFocus(Qt::OtherFocusReason);
    event->accept();
}

// ---- TZorvDevOLBControl

TZorvDevOLBControl::TZorvDevOLBControl(QWidget* parent) : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
    setAutoFillBackground(true);
    m_options.SetOnChange([this] { UpdatePanels(); });
    resize(200, 200);
}

TZorvDevOLBControl::~TZorvDevOLBControl()
{
    // The panels stay (they die with their parent after this) but forget the bar.
    for (TZorvDevOlbPanel* panel : std::as_const(m_panels))
        panel->m_olbControl = nullptr;
    m_panels.clear();
}

TZorvDevOlbPanel* TZorvDevOLBControl::Panels(int index) const
{
    return index >= 0 && index < PanelCount() ? m_panels.at(index) : nullptr;
}

// A negative index closes the open panel, which CollapsePanel refuses while AlwaysExpand is on.
void TZorvDevOLBControl::SetPanelIndex(int index)
{
    if (index == m_panelIndex || m_panels.isEmpty())
        return;
    if (index >= 0)
        ExpandPanel(m_panels.at(index % PanelCount()));
    else if (TZorvDevOlbPanel* open = Panels(m_panelIndex))
        CollapsePanel(open);
}

void TZorvDevOLBControl::SetImages(PanelImageList* images)
{
    if (FollowImageList(
            this, m_images, images, [this] { UpdatePanels(); }, [this] { SetImages(nullptr); }))
        UpdatePanels();
}

void TZorvDevOLBControl::SetColor(const QColor& color)
{
    QPalette pal = palette();
    pal.setColor(QPalette::Window, color);
    setPalette(pal);
}

void TZorvDevOLBControl::AddPanel(TZorvDevOlbPanel* panel)
{
    if (!panel || m_panels.contains(panel))
        return;
    TZorvDevOlbPanel* open = Panels(m_panelIndex);
    ++m_alignLock;
    panel->BeginUpdate();
    panel->m_olbControl = this;
    m_panels.append(panel);
    // Only the bar opens its panels: one that arrives open is closed.
    if (panel->Expanded())
        panel->DoCollapse();
    // A panel shows with the bar unless it was hidden on purpose.
    if (!(panel->isHidden() && panel->testAttribute(Qt::WA_WState_ExplicitShowHide)))
        panel->show();
    panel->EndUpdate();
    --m_alignLock;
    m_panelIndex = static_cast<int>(m_panels.indexOf(open));
    OrderPanels();
    UpdatePanels();
}

void TZorvDevOLBControl::RemovePanel(TZorvDevOlbPanel* panel)
{
    if (!m_panels.contains(panel))
        return;
    ++m_alignLock;
    TZorvDevOlbPanel* open = Panels(m_panelIndex);
    // The handler set by ApplyPanelOptions captures this bar, so a panel that leaves must not keep
    // it.
    panel->SetOnDrawTitleImage(nullptr);
    m_panels.removeOne(panel);
    panel->m_olbControl = nullptr;
    // If the open panel is the one removed, indexOf gives -1 and nothing counts as open; under
    // AlwaysExpand, CalcPanels then opens the first panel.
    m_panelIndex = static_cast<int>(m_panels.indexOf(open));
    --m_alignLock;
    OrderPanels();
    UpdatePanels();
}

// The open panel is remembered by pointer because its index may shift: with the last of three
// open, moving it to 0 turns m_panelIndex from 2 to 0. A newIndex outside the list is clamped to
// its ends.
void TZorvDevOLBControl::MovePanel(TZorvDevOlbPanel* panel, int newIndex)
{
    const int index = static_cast<int>(m_panels.indexOf(panel));
    newIndex = std::clamp(newIndex, 0, std::max(0, PanelCount() - 1));
    if (index < 0 || index == newIndex)
        return;
    ++m_alignLock;
    TZorvDevOlbPanel* open = Panels(m_panelIndex);
    m_panels.move(index, newIndex);
    m_panelIndex = static_cast<int>(m_panels.indexOf(open));
    --m_alignLock;
    OrderPanels();
    UpdatePanels();
}

void TZorvDevOLBControl::ExpandPanel(TZorvDevOlbPanel* panel)
{
    const int index = static_cast<int>(m_panels.indexOf(panel));
    if (index < 0 || index == m_panelIndex)
        return;
    // DoCollapse and not Collapse: the latter would come back to CollapsePanel, which refuses to
    // close the open panel under AlwaysExpand.
    if (TZorvDevOlbPanel* open = Panels(m_panelIndex))
        open->DoCollapse();
    m_panelIndex = index;
    panel->DoExpand();
    AlignPanels();
}

void TZorvDevOLBControl::CollapsePanel(TZorvDevOlbPanel* panel)
{
    const int index = static_cast<int>(m_panels.indexOf(panel));
    if (index < 0 || (index == m_panelIndex && m_options.AlwaysExpand()))
        return;
    panel->DoCollapse();
    if (index == m_panelIndex)
        m_panelIndex = -1;
    AlignPanels();
}

void TZorvDevOLBControl::OrderPanels()
{
    for (int i = 1; i < PanelCount(); ++i)
        setTabOrder(m_panels.at(i - 1), m_panels.at(i));
    AlignPanels();
}

// Titles are measured first because CalcPanels reckons with TitleHeight. The lock turns the
// AlignPanels calls inside into no-ops, so the panels are placed once, at the end.
void TZorvDevOLBControl::UpdatePanels()
{
    ++m_alignLock;
    UpdateMinimumSize();
    CalcPanels();
    --m_alignLock;
    AlignPanels();
}

void TZorvDevOLBControl::UpdateMinimumSize()
{
    int minWidth = 8;
    for (TZorvDevOlbPanel* panel : std::as_const(m_panels)) {
        panel->BeginUpdate();
        panel->MeasureTitle();
        panel->EndUpdate();
        minWidth = std::max(minWidth, panel->MinWidth());
    }
    const int minHeight = m_panels.isEmpty() ? 8 : m_panels.last()->TitleHeight();
    // A hint, not a constraint: a width or height the form sets stays the form's.
    m_minSize = QSize(minWidth, minHeight);
    updateGeometry();
}

// The open panel gets what the closed titles and the margins leave. Its own title is part of its
// height, hence visible - 1. For a height of 400 without padding, four visible panels, titles of
// 24 and margins of 2 above and below, that is 400 - 3 * 24 - 4 * 4 = 312.
void TZorvDevOLBControl::CalcPanels()
{
    const QMargins padding = contentsMargins();
    int available = height() - padding.top() - padding.bottom();
    int visible = 0;
    for (const TZorvDevOlbPanel* panel : std::as_const(m_panels))
        visible += panel->isVisibleTo(this) ? 1 : 0;
    if (!m_panels.isEmpty() && visible > 0) {
        const TZorvDevOlbPanel* first = m_panels.first();
        available -= (visible - 1) * first->TitleHeight();
        if (first->AlignWithMargins())
            available -= visible * (first->Margins().top() + first->Margins().bottom());
    }
    // Set quietly: this is the bar following its height, not a change of the options.
    if (m_options.m_autoExpandHeight || m_options.m_expandHeight > available)
        m_options.m_expandHeight = available;

    for (TZorvDevOlbPanel* panel : std::as_const(m_panels))
        ApplyPanelOptions(panel);
    AlignPanels();
    if (!m_panels.isEmpty() && m_options.AlwaysExpand() && m_panelIndex < 0)
        ExpandPanel(m_panels.first());
}

// The first panel's margins replace the panel's own. They are written straight to the fields, so
// MarginsChanged, which can run CalcPanels and so this method, is not entered.
void TZorvDevOLBControl::ApplyPanelOptions(TZorvDevOlbPanel* panel)
{
    if (!m_panels.contains(panel))
        return;
    panel->BeginUpdate();
    if (m_images)
        panel->SetOnDrawTitleImage(
            [this](QObject* sender, QPixmap& bitmap, int index) { DrawPanelImage(sender, bitmap, index); });
    else
        panel->SetOnDrawTitleImage(nullptr);
    const TZorvDevOlbPanel* first = m_panels.first();
    panel->m_margins = first->m_margins;
    panel->m_alignWithMargins = first->m_alignWithMargins;
    panel->SetAlignment(m_options.Alignment());
    panel->SetTitleStyle(m_options.TitleStyle());
    panel->SetTitleGradient(m_options.TitleGradient());
    panel->SetUserSymbol(m_options.UserSymbol());
    panel->SetExpandSymbol(m_options.ExpandSymbol());
    panel->SetExpandHeight(m_options.ExpandHeight());
    panel->SetTabStop(m_options.TabStop());
    if (panel->testAttribute(Qt::WA_SetFont))
        panel->setFont(QFont()); // back to the bar's font
    panel->EndUpdate();
}

// Hidden panels take no room, matching the count in CalcPanels. With the numbers there and the
// first panel open, that one lies at y = 2, the next at 2 + 312 + 2 + 2 = 318, and the stack ends
// at 400.
void TZorvDevOLBControl::AlignPanels()
{
    if (m_alignLock > 0)
        return;
    const QRect area = contentsRect();
    int y = area.top();
    for (TZorvDevOlbPanel* panel : std::as_const(m_panels)) {
        if (!panel->isVisibleTo(this))
            continue;
        const QMargins m = panel->AlignWithMargins() ? panel->Margins() : QMargins();
        y += m.top();
        const int h = panel->Expanded() ? panel->ExpandHeight() : panel->TitleHeight();
        panel->setGeometry(area.left() + m.left(), y, area.width() - m.left() - m.right(), h);
        // The real height is added, not h, as size limits on the panel may have changed it.
        y += panel->height() + m.bottom();
    }
}

void TZorvDevOLBControl::DrawPanelImage(QObject* sender, QPixmap& bitmap, int imageIndex)
{
    auto* panel = qobject_cast<TZorvDevOlbPanel*>(sender);
    if (panel && m_panels.contains(panel) && m_images)
        m_images->DrawInto(bitmap, imageIndex);
}

QSize TZorvDevOLBControl::minimumSizeHint() const
{
    return m_minSize;
}

QSize TZorvDevOLBControl::sizeHint() const
{
    return m_minSize.expandedTo(QSize(200, 200));
}

void TZorvDevOLBControl::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Only the bar's height enters the expand height, so a change of width alone just places the
    // panels anew.
    if (event->oldSize().height() != height() && m_alignLock == 0)
        CalcPanels();
    else
        AlignPanels();
}

void TZorvDevOLBControl::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // A new font changes the title heights, on which the expand height and the whole stack rest.
    if (event->type() == QEvent::FontChange)
        UpdatePanels();
}

bool TZorvDevOLBControl::event(QEvent* event)
{
    // The contents margins are the bar's padding.
    if (event->type() == QEvent::ContentsRectChange)
        UpdatePanels();
    return QWidget::event(event);
}

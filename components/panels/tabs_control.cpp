/*
 * Builds a TZorvDevTabItem for each caption, lays the tabs out in a row and handles selection and
 * scrolling. RebuildTabs replaces the tabs after changes to captions, images, tab size or
 * orientation; changes of colour, font or spacing update the existing ones. A click on a tab runs
 * through TabClick to SetTabIndex, where OnBeforeChange can refuse it. The arrow buttons only set
 * m_scrollState, which ScrollTimer reads on its next tick to move the tabs.
 */
#include "components/panels/tabs_control.h"

#include <QMouseEvent>
#include <QPainter>
#include <QScopeGuard>

#include "components/panels/panel_fonts.h"

TZorvDevTabsControl::TZorvDevTabsControl(QWidget* parent)
    : QWidget(parent), m_lineColor(QColor::fromRgb(0x4B5E7C)), m_color(QColor::fromRgb(0xBFDBFE)),
      m_leftButton(new TZorvDevScrollButton(sbsLeft, this)), m_rightButton(new TZorvDevScrollButton(sbsRight, this))
{
    setFont(FormFont(QStringLiteral("Tahoma"), 8));
    setMinimumHeight(m_tabHeight + 4);
    resize(200, m_tabHeight + 4);
    m_tabColors.OnChangeColors = [this] {
        for (TZorvDevTabItem* item : m_items)
            item->SetTabColors(m_tabColors);
    };
    m_leftButton->OnPress = [this] { m_scrollState = ScrollState::LeftHeld; };
    m_rightButton->OnPress = [this] { m_scrollState = ScrollState::RightHeld; };
    m_leftButton->OnRelease = m_rightButton->OnRelease = [this] { m_scrollState = ScrollState::Released; };
    PlaceButtons();
    m_scrollTimer.setInterval(300);
    connect(&m_scrollTimer, &QTimer::timeout, this, &TZorvDevTabsControl::ScrollTimer);
    m_scrollTimer.start();
}

TZorvDevTabsControl::~TZorvDevTabsControl() = default;

void TZorvDevTabsControl::SetTabItems(const QStringList& items)
{
    m_tabItems = items;
    RebuildTabs();
}

void TZorvDevTabsControl::AddTab(const QString& caption, bool rebuild)
{
    // The flag is used up by the RebuildTabs call below. With three tabs, TabItems then holds four
    // captions while TabCount stays 3 until something rebuilds the strip, be it only a new tab
    // height.
    if (!rebuild)
        m_skipRebuild = true;
    m_tabItems.append(caption);
    RebuildTabs();
}

void TZorvDevTabsControl::ClearTabs()
{
    m_tabItems.clear();
    RebuildTabs();
    m_tabIndex = -1;
}

TZorvDevTabItem* TZorvDevTabsControl::TabItem(int index) const
{
    return index >= 0 && index < TabCount() ? m_items.at(index) : nullptr;
}

bool TZorvDevTabsControl::CanChangeTab(int index)
{
    bool allow = true;
    if (OnBeforeChange)
        OnBeforeChange(this, index, allow);
    return allow;
}

void TZorvDevTabsControl::SetTabIndex(int index)
{
    if (!CanChangeTab(index))
        return;
    // Set before OnChange, so the handler reads the new index. An index without a tab, such as -1,
    // leaves all tabs inactive and fires no OnChange.
    m_tabIndex = index;
    for (TZorvDevTabItem* item : m_items)
        item->SetActive(false);
    if (TZorvDevTabItem* item = TabItem(index)) {
        item->SetActive(true);
        if (OnChange)
            OnChange(this, index);
    }
    BringButtonsToFront();
}

void TZorvDevTabsControl::TabClick(QObject* sender)
{
    auto* item = qobject_cast<TZorvDevTabItem*>(sender);
    if (item && !item->Active())
        SetTabIndex(item->ItemIndex());
}

void TZorvDevTabsControl::RebuildTabs()
{
    if (m_skipRebuild) {
        m_skipRebuild = false;
        return;
    }
    // A tab may be rebuilt away from inside its own click; it goes once the event is done.
    for (TZorvDevTabItem* item : m_items) {
        // Hidden at once, since deletion waits for the event loop and the old tab would stay in
        // view until then.
        item->hide();
        item->OnClick = nullptr;
        item->deleteLater();
    }
    m_items.clear();

    setUpdatesEnabled(false);
    {
        // Turns painting back on when the block is left, even by an exception.
        const auto redraw = qScopeGuard([this] {
            setUpdatesEnabled(true);
            update();
        });
        const int count = static_cast<int>(m_tabItems.size());
        for (int i = 0; i < count; ++i) {
            auto* item = new TZorvDevTabItem(this);
            item->SetCaption(m_tabItems.at(i));
            item->SetColor(m_color);
            item->SetTabHeight(m_tabHeight);
            item->SetTabWidth(m_tabWidth);
            item->SetTabColors(m_tabColors);
            item->SetSymbol(m_images ? m_images->Image(i) : QPixmap());
            item->SetOrientation(m_orientation);
            item->SetActive(false);
            item->setFont(font());
            item->SetLineColor(m_lineColor);
            item->SetItemIndex(i);
            item->OnClick = [this](QObject* sender) { TabClick(sender); };
            // Each new tab goes below the earlier ones, so where two overlap the left one is on
            // top.
            item->lower();
            // Must come before LayoutTabs, which skips hidden tabs: a new child widget counts as
            // hidden until it is shown.
            item->show();
            m_items.push_back(item);
        }
        LayoutTabs();
    }
    // Index 0 is only stored here: no tab is marked active and no event fires, so it takes
    // SetTabIndex or a click to highlight one.
    m_tabIndex = m_tabItems.isEmpty() ? -1 : 0;
    BringButtonsToFront();
}

void TZorvDevTabsControl::LayoutTabs()
{
    // Places the row afresh, so a scroll offset is lost. Two automatic tabs with captions of 50
    // pixels, no symbols and the default spacing land at 8 and 8 + 64 + 2 = 74; the first reaches
    // to 76 and overlaps the second by 2.
    int x = m_leftSpace + 8;
    // Puts the base of the tabs on the strip's edge line. With foTop, a strip of 28 and tabs of
    // 24, top is 4 and the base at 23 falls on 27, the bottom line. With foBottom the mirrored
    // base lies at 1, and -1 moves it to 0, the top line.
    const int top = m_orientation == foTop ? height() - m_tabHeight : -1;
    for (TZorvDevTabItem* item : m_items) {
        if (item->isHidden())
            continue;
        item->move(x, top);
        x += item->LayoutWidth() + m_tabSpace;
    }
}

void TZorvDevTabsControl::PlaceButtons()
{
    const int y = m_orientation == foBottom ? 1 : height() - m_tabHeight;
    m_leftButton->setGeometry(m_leftSpace, y, 12, m_tabHeight - 1);
    m_rightButton->setGeometry(width() - 12, y, 12, m_tabHeight - 1);
}

void TZorvDevTabsControl::BringButtonsToFront()
{
    if (!m_leftButton->isHidden())
        m_leftButton->raise();
    if (!m_rightButton->isHidden())
        m_rightButton->raise();
}

void TZorvDevTabsControl::ScrollTimer()
{
    m_scrollTimer.setInterval(m_scrollState == ScrollState::Released ? 300 : 10);
    if (m_items.empty())
        return;
    const TZorvDevTabItem* first = m_items.front();
    const TZorvDevTabItem* last = m_items.back();
    // In a strip 200 wide, a last tab at 150 with a width of 50 needs the arrow, as 150 + 50 + 8 =
    // 208.
    const bool needRight = last->x() + last->width() + 8 > width();
    const bool needLeft = first->x() < m_leftSpace + 8;
    m_leftButton->setVisible(needLeft);
    m_rightButton->setVisible(needRight);
    int shift = 0;
    // Movement stops once that side has nothing left to show. Without left space the first tab
    // goes from 8 to 3 and -2, and the same steps bring it back to 8.
    if (m_scrollState == ScrollState::LeftHeld && needLeft)
        shift = 5;
    else if (m_scrollState == ScrollState::RightHeld && needRight)
        shift = -5;
    if (shift != 0) {
        for (TZorvDevTabItem* item : m_items)
            item->move(item->x() + shift, item->y());
    }
    BringButtonsToFront();
}

void TZorvDevTabsControl::SetTabWidth(int width)
{
    // 0 means automatic width. Negative values become 0, and 1 to 14 become 15.
    if (width < 0)
        width = 0;
    else if (width >= 1 && width <= 14)
        width = 15;
    m_tabWidth = width;
    RebuildTabs();
}

void TZorvDevTabsControl::SetTabHeight(int height)
{
    m_tabHeight = std::clamp(height, 16, 24);
    setMinimumHeight(m_tabHeight + 4);
    PlaceButtons();
    RebuildTabs();
}

void TZorvDevTabsControl::SetTabSpace(int space)
{
    if (space < 0 || space > 5)
        return;
    m_tabSpace = space;
    LayoutTabs();
}

void TZorvDevTabsControl::SetLeftSpace(int space)
{
    m_leftSpace = std::max(0, space);
    LayoutTabs();
    PlaceButtons();
}

void TZorvDevTabsControl::SetTopLine(bool on)
{
    m_topLine = on;
    update();
}

void TZorvDevTabsControl::SetBottomLine(bool on)
{
    m_bottomLine = on;
    update();
}

void TZorvDevTabsControl::SetLineColor(const QColor& color)
{
    m_lineColor = color;
    for (TZorvDevTabItem* item : m_items)
        item->SetLineColor(color);
    update();
}

void TZorvDevTabsControl::SetColor(const QColor& color)
{
    m_color = color;
    for (TZorvDevTabItem* item : m_items)
        item->SetColor(color);
    update();
}

void TZorvDevTabsControl::SetImages(PanelImageList* images)
{
    FollowImageList(this, m_images, images, [this] { RebuildTabs(); });
    // The tabs hold their own pixmaps, so a new list shows only after a rebuild.
    RebuildTabs();
}

void TZorvDevTabsControl::SetTabsOrientation(TTabsOrientation orientation)
{
    m_orientation = orientation;
    PlaceButtons();
    RebuildTabs();
}

void TZorvDevTabsControl::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), m_color);
    p.setPen(QPen(m_lineColor, 0));
    if (m_topLine)
        p.drawLine(0, 0, width(), 0);
    if (m_bottomLine)
        p.drawLine(0, height() - 1, width(), height() - 1);
}

void TZorvDevTabsControl::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Tabs keep their scroll offset; only the vertical place follows the height.
    const int top = m_orientation == foTop ? height() - m_tabHeight : -1;
    for (TZorvDevTabItem* item : m_items)
        item->move(item->x(), top);
    PlaceButtons();
}

void TZorvDevTabsControl::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        // Tabs set a font of their own when created, so the strip hands its font on. Each tab then
        // resizes itself before the row is laid out again.
        for (TZorvDevTabItem* item : m_items)
            item->setFont(font());
        LayoutTabs();
    }
}

void TZorvDevTabsControl::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && OnClick)
        OnClick(this);
    QWidget::mouseReleaseEvent(event);
}

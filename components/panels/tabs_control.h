#pragma once

#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <vector>

#include "components/panels/panel_events.h"
#include "components/panels/panel_image_list.h"
#include "components/panels/tab_item.h"

using TTabBeforeChangeEvent = std::function<void(QObject* sender, int newIndex, bool& allowChange)>;
using TTabChangeEvent = std::function<void(QObject* sender, int tabIndex)>;

// Owner-drawn strip of tabs made from a list of captions (filter tab sets, staff calendar,
// contract models); scrolls with two arrows when the tabs do not fit.
// Strips built in code are never in a form-loading state, so TabIndex can be set at once.
class TZorvDevTabsControl : public QWidget {
    Q_OBJECT
public:
    explicit TZorvDevTabsControl(QWidget* parent = nullptr);
    ~TZorvDevTabsControl() override;

    const QStringList& TabItems() const { return m_tabItems; }
    // Every change of the list rebuilds the tabs.
    void SetTabItems(const QStringList& items);
    // Appends a caption; with rebuild false the tabs wait for the next change of the list.
    void AddTab(const QString& caption, bool rebuild);
    // No tabs, TabIndex -1, no events.
    void ClearTabs();

    int TabIndex() const { return m_tabIndex; }
    // Asks OnBeforeChange, activates the tab and fires OnChange (also for the current index).
    void SetTabIndex(int index);

    int TabWidth() const { return m_tabWidth; }
    void SetTabWidth(int width);
    int TabHeight() const { return m_tabHeight; }
    void SetTabHeight(int height);
    int TabSpace() const { return m_tabSpace; }
    void SetTabSpace(int space);
    int LeftSpace() const { return m_leftSpace; }
    void SetLeftSpace(int space);
    bool TopLine() const { return m_topLine; }
    void SetTopLine(bool on);
    bool BottomLine() const { return m_bottomLine; }
    void SetBottomLine(bool on);
    QColor LineColor() const { return m_lineColor; }
    void SetLineColor(const QColor& color);
    QColor Color() const { return m_color; }
    void SetColor(const QColor& color);
    TZorvDevTabColors& TabColors() { return m_tabColors; }
    PanelImageList* Images() const { return m_images; }
    void SetImages(PanelImageList* images);
    TTabsOrientation TabsOrientation() const { return m_orientation; }
    void SetTabsOrientation(TTabsOrientation orientation);

    int TabCount() const { return static_cast<int>(m_items.size()); }
    TZorvDevTabItem* TabItem(int index) const;
    TZorvDevScrollButton* LeftButton() const { return m_leftButton; }
    TZorvDevScrollButton* RightButton() const { return m_rightButton; }

    // One tick of the scroll timer: shows the arrows that are needed and moves the tabs 5 pixels
    // while an arrow is held (every 10 ms then, else every 300 ms).
    void ScrollTimer();
    int ScrollInterval() const { return m_scrollTimer.interval(); }

    TTabBeforeChangeEvent OnBeforeChange;
    TTabChangeEvent OnChange;
    PanelNotifyEvent OnClick;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    enum class ScrollState { Released, LeftHeld, RightHeld };

    void RebuildTabs();
    void LayoutTabs();
    void PlaceButtons();
    void BringButtonsToFront();
    bool CanChangeTab(int index);
    void TabClick(QObject* sender);

    QStringList m_tabItems;
    std::vector<TZorvDevTabItem*> m_items; // children of the strip
    int m_tabIndex = -1;
    int m_tabWidth = 0;
    int m_tabHeight = 24;
    int m_tabSpace = 2;
    int m_leftSpace = 0;
    bool m_topLine = true;
    bool m_bottomLine = true;
    QColor m_lineColor;
    QColor m_color;
    TZorvDevTabColors m_tabColors;
    QPointer<PanelImageList> m_images;
    TTabsOrientation m_orientation = foTop;
    bool m_skipRebuild = false;
    TZorvDevScrollButton* m_leftButton;
    TZorvDevScrollButton* m_rightButton;
    ScrollState m_scrollState = ScrollState::Released;
    QTimer m_scrollTimer;
};

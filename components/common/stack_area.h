#pragma once

#include <QList>
#include <QScopeGuard>
#include <QScrollArea>

#include <algorithm>

// What the stacked lists share (the drop-infos control, the grid collection): a vertically
// scrolling grey area whose items stand one below the other, the newest on top.
class StackArea : public QScrollArea {
    Q_OBJECT
public:
    // The widget the items live on (scrolled by the area).
    QWidget* Content() const { return m_content; }
    // Width left for the items' row: the area without frame and vertical scroll bar.
    int ClientWidth() const;

protected:
    explicit StackArea(QWidget* parent);

    // Places and shows the items, the last one on top, `margin` from the edges and `space` apart;
    // heightOf(item, width) gives an item's height at the items' width.
    template <typename Item, typename HeightOf>
    void ArrangeStack(const QList<Item*>& items, int margin, int space, HeightOf heightOf);

private:
    QWidget* m_content = nullptr;
    bool m_arranging = false;
};

template <typename Item, typename HeightOf>
void StackArea::ArrangeStack(const QList<Item*>& items, int margin, int space, HeightOf heightOf)
{
    if (m_arranging)
        return;
    if (items.isEmpty()) {
        m_content->resize(std::max(ClientWidth(), 0), 0);
        return;
    }
    m_arranging = true;
    const auto done = qScopeGuard([this] {
        m_arranging = false;
        viewport()->update();
    });
    // No redrawing while the items move.
    const bool wasEnabled = updatesEnabled();
    setUpdatesEnabled(false);
    const auto restore = qScopeGuard([this, wasEnabled] { setUpdatesEnabled(wasEnabled); });
    const int clientWidth = std::max(ClientWidth(), 0);
    const int itemWidth = std::max(clientWidth - 2 * margin, 0);
    int top = margin;
    int bottom = margin;
    for (auto it = items.crbegin(); it != items.crend(); ++it) {
        Item* item = *it;
        item->setGeometry(margin, top, itemWidth, heightOf(item, itemWidth));
        item->show();
        bottom = top + item->height();
        top = bottom + space;
    }
    m_content->resize(clientWidth, bottom + margin);
}

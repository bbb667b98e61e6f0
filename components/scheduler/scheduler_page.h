#pragma once

#include <QImage>
#include <QMenu>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <vector>

class TZorvDevSchedulerItem;

// The page inside the scroll box: shows the background picture built once per rebuild and
// the appointment boxes on it. The boxes are painted here, in their stacking order, and get the
// mouse, the keys and the focus through the page.
class TZorvDevSchedulerPage : public QWidget {
    Q_OBJECT
public:
    explicit TZorvDevSchedulerPage(QWidget* parent = nullptr);
    ~TZorvDevSchedulerPage() override;

    const QImage& Picture() const { return m_picture; }
    void SetPicture(QImage picture);
    void ClearPicture();
    QMenu* PopupMenu() const { return m_popupMenu; }
    void SetPopupMenu(QMenu* menu) { m_popupMenu = menu; }

    // The topmost shown box at a page position, or none.
    TZorvDevSchedulerItem* ItemAt(const QPoint& pos) const;
    TZorvDevSchedulerItem* FocusItem() const;
    void SetFocusItem(TZorvDevSchedulerItem* item);
    TZorvDevSchedulerItem* HoverItem() const;
    // Takes boxes off the page: they are neither painted nor reached by the mouse any more.
    void DetachItem(TZorvDevSchedulerItem* item);
    void DetachAllItems();

    std::function<void(const QPoint& pos)> OnDblClick;
    std::function<void(const QPoint& pos)> OnMouseMove;
    std::function<void()> OnClick;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    friend class TZorvDevSchedulerItem;

    void AddItem(TZorvDevSchedulerItem* item);
    void RemoveItem(TZorvDevSchedulerItem* item);
    void RaiseItem(TZorvDevSchedulerItem* item);
    void ItemChanged(const QRect& rect);
    void ItemHidden(TZorvDevSchedulerItem* item);
    void setHoverItem(TZorvDevSchedulerItem* item, const QPoint& global);
    void updateCursor(const QPoint& pos);

    QImage m_picture;
    QPointer<QMenu> m_popupMenu;
    std::vector<TZorvDevSchedulerItem*> m_items; // bottom to top
    QPointer<TZorvDevSchedulerItem> m_focusItem;
    QPointer<TZorvDevSchedulerItem> m_hoverItem;
    QPointer<TZorvDevSchedulerItem> m_pressItem;
    bool m_pressOnHandle = false;
};

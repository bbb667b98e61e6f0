#pragma once

#include <QDateTime>
#include <QMenu>
#include <QPointer>
#include <QWidget>

#include <functional>

#include "components/panels/panel_events.h"

using StackItemMouseEvent =
    std::function<void(QObject* sender, Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y)>;

// What the items of the stacked lists share (the drop-infos' notices, the grid collection's
// grids): a title bar with caption, time, expand triangle and close cross above a body that
// collapses into it. A click on the title toggles the body, one at the cross closes the item.
class StackItem : public QWidget {
    Q_OBJECT
public:
    static constexpr int kTitleHeight = 22;

    bool Expand() const { return m_expand; }
    void SetExpand(bool expand);

    // Opened by a right click.
    QMenu* PopupMenu() const { return m_popupMenu; }
    void SetPopupMenu(QMenu* menu) { m_popupMenu = menu; }

    // Drops the handlers a stack sets on every item (the items outlive the stack for a moment).
    void Unhook();

    PanelNotifyEvent OnExpandChange;
    PanelNotifyEvent OnExpanded;
    PanelNotifyEvent OnCollapsed;
    PanelNotifyEvent OnCloseClick;
    PanelNotifyEvent OnClick;
    StackItemMouseEvent OnMouseDown; // anywhere on the item
    StackItemMouseEvent OnMouseUp;

protected:
    explicit StackItem(QWidget* parent);

    struct TitleTime {
        QString text; // empty without a time
        QRect rect;
        int textEnd = 0; // right end of the caption's room
    };
    // The time (HH:mm) left of the triangle where `time` is valid.
    TitleTime LayoutTitleTime(const QDateTime& time) const;
    QFont TitleFont() const;
    // The caption, cut with "..." where it does not fit before textEnd.
    QString FitCaption(const QString& caption, int textEnd) const;
    void DrawTitleBar(QPainter& p, const QColor& startColor, const QColor& endColor, const QColor& textColor,
                      const TitleTime& title, const QString& caption, int captionHeight);

    // Runs after Expand has changed, before the repaint and the events.
    virtual void ExpandChanged() {}
    // A click on the body below the title bar.
    virtual void BodyClick() = 0;
    // Just before the popup menu opens on this item.
    virtual void BeforePopup(QMenu* menu) = 0;

    // A left press that is released inside the item clicks it.
    void PressForClick(QMouseEvent* event);
    void ReleaseForClick(QMouseEvent* event);
    void Notify(const StackItemMouseEvent& handler, QMouseEvent* event);
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void Click(const QPoint& pos);

    bool m_expand = true;
    bool m_pressed = false;
    QPointer<QMenu> m_popupMenu;
};

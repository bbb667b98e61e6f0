#pragma once

#include <QMenu>
#include <QObject>
#include <QPointer>
#include <QRect>

#include <functional>
#include <memory>

#include "components/scheduler/scheduler_data.h"

class QPainter;
class TZorvDevSchedulerPage;

// The box of one appointment inside the scheduler. It paints itself from its data (colour by
// past, running or future, a header with the title, marks for series and lock, the
// description), moves with the mouse and stretches through a 4-px handle at its lower or right
// edge. It computes no times: the owner turns its final position into times.
//
// A box is no window of its own: the page it lies on paints the boxes and hands them the mouse,
// keyboard and focus, so that a week with thousands of appointments stays quick. Geometry is in
// page coordinates.
class TZorvDevSchedulerItem : public QObject {
    Q_OBJECT
public:
    using Notify = std::function<void(TZorvDevSchedulerItem* sender)>;
    // A handler that sets allow to false refuses the drag or stretch before it starts.
    using Veto = std::function<void(TZorvDevSchedulerItem* sender, bool& allow)>;

    static constexpr int MinHeight = 19;
    static constexpr int HandleSize = 4;

    explicit TZorvDevSchedulerItem(TZorvDevSchedulerPage* page = nullptr);
    ~TZorvDevSchedulerItem() override;

    // The box's own enable flag: off means no focus, drag, double click or selection, and no
    // focus mark.
    bool Enabled() const { return m_enabled; }
    void SetEnabled(bool on);
    bool IsItemIndex() const { return m_isItemIndex; }
    void SetIsItemIndex(bool on);
    bool Locked() const { return m_locked; }
    void SetLocked(bool on);
    TZorvDevTerminData* TerminData() const { return m_data.get(); }
    // Takes ownership; a null pointer is ignored.
    void SetTerminData(std::unique_ptr<TZorvDevTerminData> data);
    TZorvDevTerminState State() const { return m_state; }
    void SetState(TZorvDevTerminState state) { m_state = state; }
    TZorvDevTerminColorMode ColorMode() const { return m_colorMode; }
    void SetColorMode(TZorvDevTerminColorMode mode);
    QColor TerminLastColor() const { return m_lastColor; }
    void SetTerminLastColor(const QColor& c) { m_lastColor = c; }
    QColor TerminNowColor() const { return m_nowColor; }
    void SetTerminNowColor(const QColor& c) { m_nowColor = c; }
    QColor TerminNextColor() const { return m_nextColor; }
    void SetTerminNextColor(const QColor& c) { m_nextColor = c; }
    QColor CustomColor() const { return m_customColor; }
    void SetCustomColor(const QColor& c);
    bool GradientMode() const { return m_gradientMode; }
    void SetGradientMode(bool on);
    bool DragEnabled() const { return m_dragEnabled; }
    void SetDragEnabled(bool on) { m_dragEnabled = on; }
    bool ResizeEnabled() const { return m_resizeEnabled; }
    void SetResizeEnabled(bool on);
    TZorvDevTerminOrientation ResizeOrientation() const { return m_orientation; }
    void SetResizeOrientation(TZorvDevTerminOrientation orientation);
    // The appointment popup menu (not owned); none removes it.
    QMenu* PopupMenu() const { return m_popupMenu; }
    void SetPopupMenu(QMenu* menu) { m_popupMenu = menu; }
    bool TabStop() const { return m_tabStop; }
    void SetTabStop(bool on) { m_tabStop = on; }
    // A changed occurrence of a series (set by the host).
    bool IsSerieEx() const { return m_isSerieEx; }
    void SetIsSerieEx(bool on);
    // The side-by-side lane of the owner's arranged placement.
    int Lane() const { return m_lane; }
    void SetLane(int lane) { m_lane = lane; }

    void UpdateColors();
    void SetItemFocused(bool focused);

    // ---- geometry and visibility on the page
    TZorvDevSchedulerPage* Page() const { return m_page; }
    QRect geometry() const { return m_geometry; }
    void setGeometry(const QRect& rect);
    void setGeometry(int x, int y, int w, int h) { setGeometry(QRect(x, y, w, h)); }
    void move(const QPoint& pos) { setGeometry(QRect(pos, m_geometry.size())); }
    void move(int x, int y) { move(QPoint(x, y)); }
    void resize(int w, int h) { setGeometry(QRect(m_geometry.topLeft(), QSize(w, h))); }
    int x() const { return m_geometry.x(); }
    int y() const { return m_geometry.y(); }
    int width() const { return m_geometry.width(); }
    int height() const { return m_geometry.height(); }
    QPoint pos() const { return m_geometry.topLeft(); }
    QSize size() const { return m_geometry.size(); }
    QRect rect() const { return QRect(QPoint(0, 0), m_geometry.size()); }
    bool isHidden() const { return m_hidden; }
    void setVisible(bool visible);
    void show() { setVisible(true); }
    void hide() { setVisible(false); }
    // To the front of the page's boxes.
    void raise();
    void update();
    QPoint mapToGlobal(const QPoint& local) const;
    QPoint mapFromGlobal(const QPoint& global) const;
    bool hasFocus() const;
    void setFocus();

    // The stretching strip in the box's own coordinates, and whether it is there at all.
    QRect HandleRect() const;
    bool HandleVisible() const { return m_resizeEnabled && !m_locked; }

    // Paints the box with its top-left corner at the painter's origin.
    void Paint(QPainter& p);

    // The colour chosen at the last rendering (past, running, future or custom).
    QColor BaseColor() const { return m_baseColor; }
    // The header text as drawn at the last painting; empty when there was no room.
    QString HeaderText() const { return m_headerText; }
    // Global cursor position of the last mouse event on the box or its handle.
    QPoint LastCursor() const { return m_lastCursor; }
    bool Dragging() const { return m_dragging; }
    bool Resizing() const { return m_resizing; }
    bool Hover() const { return m_hover; }

    Notify OnDragging;
    Veto OnBeforeDrag;
    Notify OnAfterDrag;
    Notify OnResized;
    Veto OnBeforeResize;
    Notify OnAfterResize;
    Notify OnDelete;
    Notify OnExMouseDown;
    Notify OnSelected;
    Notify OnClick;
    Notify OnDblClick;
    Notify OnMouseEnter;
    Notify OnMouseLeave;

private:
    friend class TZorvDevSchedulerPage;

    // What the page hands on. Positions are global.
    void MousePressed(Qt::MouseButton button, const QPoint& global);
    void MouseMoved(const QPoint& global);
    void MouseReleased(Qt::MouseButton button, const QPoint& global);
    void MouseDoubleClicked(Qt::MouseButton button, const QPoint& global);
    void HandlePressed(const QPoint& global);
    void HandleMoved(const QPoint& global);
    void HandleReleased(const QPoint& global);
    void ContextMenu(const QPoint& global);
    // True when the key was taken.
    bool KeyPressed(int key);
    void FocusIn();
    void FocusOut();
    void Enter(const QPoint& global);
    void Leave();

    // Decides the colour of the box now and schedules a repaint.
    void DrawTermin();
    QColor colorByTime() const;
    bool canTakeFocus() const;
    void takeFocus();
    int axisCoordinate(const QPoint& global) const;

    TZorvDevSchedulerPage* m_page = nullptr;
    std::unique_ptr<TZorvDevTerminData> m_data;
    QPointer<QMenu> m_popupMenu;
    QRect m_geometry{0, 0, 76, 76};
    bool m_hidden = false;
    bool m_enabled = true;
    bool m_tabStop = true;
    bool m_isItemIndex = false;
    bool m_locked = false;
    TZorvDevTerminState m_state = tsNone;
    TZorvDevTerminColorMode m_colorMode = tcDefault;
    QColor m_lastColor{0xD1, 0xD1, 0xD1};
    QColor m_nowColor{0x6A, 0xCA, 0x87};
    QColor m_nextColor{0x7E, 0xAE, 0xDE};
    QColor m_customColor{0xAB, 0xCD, 0xCE};
    bool m_gradientMode = true;
    bool m_dragEnabled = true;
    bool m_resizeEnabled = true;
    TZorvDevTerminOrientation m_orientation = roVertical;
    bool m_isSerieEx = false;
    int m_lane = 0;

    QColor m_baseColor;
    QString m_headerText;
    bool m_rendered = false;
    bool m_hover = false;
    bool m_hasFocus = false;
    bool m_mouseDown = false;
    bool m_dblClick = false;
    bool m_dragging = false;
    QPoint m_dragStartPos;
    QPoint m_dragStartCursor;
    QPoint m_dragStartGlobal; // the box's top-left on the screen when the drag began
    bool m_resizing = false;
    int m_resizeStart = 0;
    int m_resizeLast = 0;
    QPoint m_lastCursor;
};

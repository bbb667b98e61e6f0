#pragma once

#include <QGraphicsView>

class DesignScene;

// The view of the canvas: zoom, fields dropped from the data tree, and the keyboard (arrows
// move the selection by a grid step, Ctrl+arrows by one unit, Shift+arrows size it, Delete
// removes it).
class DesignView : public QGraphicsView {
    Q_OBJECT
public:
    explicit DesignView(QWidget* parent = nullptr);

    void setDesignScene(DesignScene* scene);
    DesignScene* designScene() const { return m_scene; }
    // Percent; 100 shows a report unit as one pixel.
    void setZoom(int percent);
    int zoom() const { return m_zoom; }

Q_SIGNALS:
    void zoomChanged(int percent);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    DesignScene* m_scene = nullptr;
    int m_zoom = 100;
    bool m_atHome = false; // shown from the page's top-left corner once
};

#pragma once

#include <QGraphicsItem>
#include <QRectF>
#include <QString>

#include "reports/designer/design_layout.h"
#include "reports/engine/report_definition.h"

class QPainter;

// How the designer draws an object in its rectangle: texts as written (with their [...] parts),
// lines, rectangles and check boxes as printed, pictures, barcodes and charts as sketches.
void PaintDesignObject(QPainter& painter, const ReportObject& object, const QRectF& rect);

// A band on the canvas: its caption strip and its area. The area's top-left corner is the
// item's origin; the bottom edge can be dragged to change the height.
class BandItem : public QGraphicsItem {
public:
    enum { Type = UserType + 1 };

    BandItem(const ReportBand& band, const DesignBandSlot& slot);
    int type() const override { return Type; }
    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

    const QString& name() const { return m_name; }
    BandType bandType() const { return m_type; }
    double areaHeight() const { return m_height; }
    // The height dragged to, while the bottom edge is dragged.
    bool resizing() const { return m_resizing; }

protected:
    void hoverMoveEvent(QGraphicsSceneHoverEvent* event) override;
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;

private:
    bool onBottomEdge(QPointF local) const;

    QString m_name;
    BandType m_type;
    QString m_caption;
    double m_width;
    double m_height;
    bool m_resizing = false;
};

// An object on the canvas, a child of its band's item. Moves with the mouse (snapping to the
// grid) and, when selected, sizes by its eight handles.
class ObjectItem : public QGraphicsItem {
public:
    enum { Type = UserType + 2 };

    ObjectItem(const ReportObject& object, BandItem* band);
    int type() const override { return Type; }
    QRectF boundingRect() const override;
    QPainterPath shape() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

    const QString& name() const { return m_object.name; }
    const QString& bandName() const { return m_band; }
    // Where the item is now, relative to its band (after a drag or a resize).
    QRectF placedRect() const { return m_rect.translated(pos()); }
    // Where the model has it.
    QRectF modelRect() const { return {m_object.left, m_object.top, m_object.width, m_object.height}; }

protected:
    QVariant itemChange(GraphicsItemChange change, const QVariant& value) override;
    void hoverMoveEvent(QGraphicsSceneHoverEvent* event) override;
    void hoverLeaveEvent(QGraphicsSceneHoverEvent* event) override;
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;

private:
    // Handles 0..7 clockwise from the top-left corner; -1 for none.
    int handleAt(QPointF local) const;
    QRectF handleRect(int handle) const;

    ReportObject m_object;
    QString m_band;
    QRectF m_rect; // relative to pos(); moves off (0, 0) while a top or left edge is dragged
    int m_handle = -1;
    QRectF m_startRect;
    QPointF m_pressPos;
};

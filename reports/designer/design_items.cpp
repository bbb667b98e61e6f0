/*
 * Draws the bands and objects of a report page on the designer's canvas and lets the mouse change
 * their geometry. An object's item is a child of its band's item, so its position counts from the
 * corner of the band's area. Dragging changes only the item's own position, rectangle or height;
 * the copy of the report object that an item holds stays as it was. Grid and snapping come from
 * the DesignScene, and in another scene the items follow the mouse unsnapped. Press, move and
 * release belong together: the press chooses between resizing and the base class's handling, and
 * the release ends the resizing.
 */
#include "reports/designer/design_items.h"

#include <QCursor>
#include <QGraphicsSceneHoverEvent>
#include <QGraphicsSceneMouseEvent>
#include <QPainter>
#include <QStyleOptionGraphicsItem>

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include "reports/designer/design_rules.h"
#include "reports/designer/design_scene.h"
#include "reports/engine/prepared_report.h"
#include "reports/engine/report_output.h"

namespace {

// Side of a handle's square, and the reach of an edge's grip to either side. Both are in item
// coordinates, so they grow and shrink on screen with the zoom.
constexpr double HandleSize = 6;
constexpr double EdgeGrip = 3;

QColor captionColor(BandType type)
{
    switch (type) {
    case BandType::MasterData:
    case BandType::DetailData:
        return {0xf6, 0xd9, 0xa8};
    case BandType::GroupHeader:
    case BandType::GroupFooter:
        return {0xc8, 0xe6, 0xc0};
    case BandType::Child:
        return {0xe4, 0xdc, 0xf0};
    default:
        return {0xc6, 0xd8, 0xee};
    }
}

// Appends only the parts that are set, in a fixed order: a child band B2 with condition c and
// parent B1 ends in ": B2 [c] nach B1".
QString bandCaption(const ReportBand& band)
{
    QString caption = BandTypeCaption(band.type) + QStringLiteral(": ") + band.name;
    if (!band.dataset.isEmpty())
        caption += QStringLiteral(" (") + band.dataset + u')';
    if (!band.condition.isEmpty())
        caption += QStringLiteral(" [") + band.condition + u']';
    if (band.type == BandType::Child && !band.parent.isEmpty())
        caption += QStringLiteral(" nach ") + band.parent;
    return caption;
}

void paintSketchText(QPainter& painter, const QRectF& rect, const QString& text)
{
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(9);
    painter.setFont(font);
    painter.setPen(QColor(0x55, 0x55, 0x55));
    painter.drawText(rect.adjusted(2, 2, -2, -2), Qt::AlignLeft | Qt::AlignBottom | Qt::TextWordWrap, text);
}

void paintBarcodeSketch(QPainter& painter, const ReportObject& o, const QRectF& rect)
{
    painter.fillRect(rect, Qt::white);
    const bool square = o.symbology == QLatin1String("qr") || o.symbology == QLatin1String("datamatrix");
    if (square) {
        const double side = std::min(rect.width(), rect.height());
        const double cell = side / 9;
        // A fixed pattern that does not depend on the expression. Three corners are filled as 3 by
        // 3 blocks, the rest follows the formula: cell (3, 3) gives 39, divisible by 3, and is
        // black; cell (4, 4) gives 56 and stays white.
        for (int y = 0; y < 9; ++y)
            for (int x = 0; x < 9; ++x)
                if ((x * 7 + y * 3 + x * y) % 3 == 0 || (x < 3 && y < 3) || (x > 5 && y < 3) || (x < 3 && y > 5))
                    painter.fillRect(QRectF(rect.left() + x * cell, rect.top() + y * cell, cell, cell), Qt::black);
    } else {
        static constexpr std::array<int, 12> widths = {2, 1, 1, 3, 1, 2, 2, 1, 3, 1, 1, 2};
        double x = rect.left() + 2;
        // Even steps draw a bar, odd ones leave a gap. The table has an even number of widths, so
        // the alternation holds when it starts over. The first width, 2, gives a bar of 3 units.
        for (size_t i = 0; x < rect.right() - 2; ++i) {
            const double w = widths[i % widths.size()] * 1.5;
            if (i % 2 == 0)
                painter.fillRect(QRectF(x, rect.top() + 2, w, rect.height() * 0.7), Qt::black);
            x += w;
        }
    }
    paintSketchText(painter, rect, o.symbology + u' ' + o.expression);
}

void paintChartSketch(QPainter& painter, const ReportObject& o, const QRectF& rect)
{
    painter.fillRect(rect, QColor(0xfa, 0xfa, 0xfa));
    painter.setPen(QPen(Qt::gray, 1));
    painter.drawRect(rect);
    const QRectF plot =
        rect.adjusted(rect.width() * 0.1, rect.height() * 0.15, -rect.width() * 0.1, -rect.height() * 0.2);
    static constexpr std::array<double, 4> values = {0.5, 0.8, 0.35, 0.65};
    const double step = plot.width() / values.size();
    // Each bar takes the middle 60 percent of its step: with a plot 80 wide the step is 20, and
    // the first bar starts 4 units in and is 12 wide. As y grows downwards, the height is
    // subtracted from the bottom.
    for (size_t i = 0; i < values.size(); ++i)
        painter.fillRect(QRectF(plot.left() + i * step + step * 0.2, plot.bottom() - plot.height() * values[i],
                                step * 0.6, plot.height() * values[i]),
                         QColor(0x5b, 0x8d, 0xc8));
    paintSketchText(painter, rect, QStringLiteral("Diagramm (%1) %2").arg(o.chartKind, o.title));
}

} // namespace

void PaintDesignObject(QPainter& painter, const ReportObject& o, const QRectF& rect)
{
    // Opacity, font, pen and brush set below must not leak into what the caller draws next;
    // restore() at the end undoes them.
    painter.save();
    // Objects set invisible are still drawn, only fainter, so they can be found on the canvas.
    if (!o.visible)
        painter.setOpacity(0.45);
    PreparedPage page;
    ReportPrimitive p = ObjectPrimitive(o, rect);
    switch (o.type) {
    case ObjectType::Picture:
        painter.fillRect(rect, QColor(0xee, 0xf2, 0xf6));
        painter.setPen(QPen(QColor(0xa0, 0xb0, 0xc0), 1));
        painter.drawLine(rect.topLeft(), rect.bottomRight());
        painter.drawLine(rect.bottomLeft(), rect.topRight());
        paintSketchText(painter, rect, QStringLiteral("Bild ") + o.source);
        break;
    case ObjectType::Barcode:
        paintBarcodeSketch(painter, o, rect);
        break;
    case ObjectType::Chart:
        paintChartSketch(painter, o, rect);
        break;
    default:
        // Texts, lines, rectangles and check boxes look as printed (a check box ticked).
        p.checked = true;
        // A page holding just this one primitive goes through the routine that paints report
        // pages, so the designer needs no drawing code of its own for these types.
        page.primitives.push_back(std::move(p));
        PaintReportPage(painter, page);
        break;
    }
    painter.restore();
}

BandItem::BandItem(const ReportBand& band, const DesignBandSlot& slot)
    : m_name(band.name), m_type(band.type), m_caption(bandCaption(band)), m_width(slot.area.width()),
      m_height(slot.area.height())
{
    // The origin is the corner of the area, not of the caption, so an object with top 0 sits
    // directly below the caption strip.
    setPos(slot.area.topLeft());
    setFlag(ItemIsSelectable);
    setAcceptHoverEvents(true);
    setZValue(0);
}

QRectF BandItem::boundingRect() const
{
    // The caption lies above the origin, at negative y. The extra strip at the bottom lets the
    // mouse reach the lower half of the resize grip, which lies outside the area.
    return {0, -BandCaptionHeight, m_width, BandCaptionHeight + m_height + EdgeGrip};
}

void BandItem::paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget*)
{
    const QRectF caption(0, -BandCaptionHeight, m_width, BandCaptionHeight);
    const QRectF area(0, 0, m_width, m_height);
    QColor color = captionColor(m_type);
    if (isSelected())
        color = color.darker(125);
    painter->fillRect(caption, color);
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(11);
    font.setBold(isSelected());
    painter->setFont(font);
    painter->setPen(QColor(0x30, 0x30, 0x30));
    painter->drawText(caption.adjusted(4, 0, -4, 0), Qt::AlignVCenter | Qt::AlignLeft, m_caption);

    painter->fillRect(area, Qt::white);
    auto* design = dynamic_cast<DesignScene*>(scene());
    const double grid = design ? design->gridStep() : 0;
    // The zoom turns the grid step into a distance on screen: a step of 5 gives 2.5 at half size,
    // so no dots, and 5 at full size. The test below also keeps a step of 0 out of the loops,
    // which would never end with it.
    const double zoom = option ? option->levelOfDetailFromTransform(painter->worldTransform()) : 1;
    // Dots only where they are far enough apart to be seen.
    if (design && design->showGrid() && grid * zoom >= 4) {
        // Pen width 0 is one device pixel at every zoom.
        painter->setPen(QPen(QColor(0xb8, 0xb8, 0xb8), 0));
        for (double y = 0; y <= m_height; y += grid)
            for (double x = 0; x <= m_width; x += grid)
                painter->drawPoint(QPointF(x, y));
    }
    painter->setPen(QPen(QColor(0x90, 0x90, 0x90), 0, Qt::DashLine));
    painter->drawLine(area.bottomLeft(), area.bottomRight());
}

bool BandItem::onBottomEdge(QPointF local) const
{
    // With a height of 40 the grip reaches from y 37 to 43.
    return std::abs(local.y() - m_height) <= EdgeGrip && local.x() >= 0 && local.x() <= m_width;
}

void BandItem::hoverMoveEvent(QGraphicsSceneHoverEvent* event)
{
    setCursor(onBottomEdge(event->pos()) ? Qt::SizeVerCursor : Qt::ArrowCursor);
    QGraphicsItem::hoverMoveEvent(event);
}

void BandItem::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    // Accepting the press brings the following moves to this item. The base class is skipped, so
    // its selection handling does not run for a press on the edge.
    if (event->button() == Qt::LeftButton && onBottomEdge(event->pos())) {
        m_resizing = true;
        event->accept();
        return;
    }
    QGraphicsItem::mousePressEvent(event);
}

void BandItem::mouseMoveEvent(QGraphicsSceneMouseEvent* event)
{
    if (!m_resizing) {
        QGraphicsItem::mouseMoveEvent(event);
        return;
    }
    auto* design = dynamic_cast<DesignScene*>(scene());
    // The area starts at y 0, so the mouse's y is the new height itself. It stops at 0 when the
    // mouse goes above the area.
    const double height = std::max(0.0, design ? design->snap(event->pos().y()) : event->pos().y());
    if (height != m_height) {
        // Has to come before the height changes, because boundingRect depends on it and the scene
        // must still see the old extent.
        prepareGeometryChange();
        m_height = height;
    }
}

void BandItem::mouseReleaseEvent(QGraphicsSceneMouseEvent* event)
{
    // The scene has read the new height before this runs.
    m_resizing = false;
    QGraphicsItem::mouseReleaseEvent(event);
}

// The band must not be null, as its name is read here. Negative sizes become 0 in the drawn
// rectangle, while m_object keeps them.
ObjectItem::ObjectItem(const ReportObject& object, BandItem* band)
    : QGraphicsItem(band), m_object(object), m_band(band->name()),
      m_rect(0, 0, std::max(0.0, object.width), std::max(0.0, object.height))
{
    // Set before ItemSendsGeometryChanges is on, so itemChange does not snap it and an object
    // placed off the grid stays where the model has it.
    setPos(object.left, object.top);
    setFlags(ItemIsSelectable | ItemIsMovable | ItemSendsGeometryChanges);
    setAcceptHoverEvents(true);
    setToolTip(object.name);
}

QRectF ObjectItem::boundingRect() const
{
    // Handles stick out by half their size, 3 units; the margin of 6 covers them and their
    // outlines when repainting.
    return m_rect.adjusted(-HandleSize, -HandleSize, HandleSize, HandleSize);
}

// Hit testing uses this outline instead of the larger bounding rectangle. A line of height 0 can
// thus be hit within a strip 6 units high.
QPainterPath ObjectItem::shape() const
{
    QPainterPath path;
    // Thin lines are grabbed by a strip around them.
    path.addRect(m_rect.adjusted(-EdgeGrip, -EdgeGrip, EdgeGrip, EdgeGrip));
    return path;
}

void ObjectItem::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    PaintDesignObject(*painter, m_object, m_rect);
    painter->setPen(QPen(QColor(0xa0, 0xa0, 0xa0), 0, Qt::DotLine));
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(m_rect);
    if (!isSelected())
        return;
    painter->setPen(QPen(QColor(0x1f, 0x5f, 0x9f), 0));
    painter->drawRect(m_rect);
    for (int h = 0; h < 8; ++h)
        painter->fillRect(handleRect(h), QColor(0x1f, 0x5f, 0x9f));
}

QRectF ObjectItem::handleRect(int handle) const
{
    const double xs[] = {m_rect.left(), m_rect.center().x(), m_rect.right()};
    const double ys[] = {m_rect.top(), m_rect.center().y(), m_rect.bottom()};
    // Clockwise from the top-left corner.
    static constexpr std::array<std::pair<int, int>, 8> at = {
        {{0, 0}, {1, 0}, {2, 0}, {2, 1}, {2, 2}, {1, 2}, {0, 2}, {0, 1}}};
    // Each pair picks a column and a row: handle 3 is (2, 1), the middle of the right edge. On a
    // rectangle of 100 by 40 at the origin its square runs from (97, 17) to (103, 23).
    const auto [x, y] = at[static_cast<size_t>(handle)];
    return {xs[x] - HandleSize / 2, ys[y] - HandleSize / 2, HandleSize, HandleSize};
}

int ObjectItem::handleAt(QPointF local) const
{
    if (!isSelected())
        return -1;
    // Each handle is hit up to 1 unit outside its square. Where handles overlap on a small object,
    // the lowest number wins.
    for (int h = 0; h < 8; ++h)
        if (handleRect(h).adjusted(-1, -1, 1, 1).contains(local))
            return h;
    return -1;
}

QVariant ObjectItem::itemChange(GraphicsItemChange change, const QVariant& value)
{
    // The returned point replaces the proposed position. It is relative to the band, so objects
    // snap to the band's grid.
    if (change == ItemPositionChange) {
        if (auto* design = dynamic_cast<DesignScene*>(scene())) {
            const QPointF p = value.toPointF();
            return QPointF(design->snap(p.x()), design->snap(p.y()));
        }
    }
    return QGraphicsItem::itemChange(change, value);
}

void ObjectItem::hoverMoveEvent(QGraphicsSceneHoverEvent* event)
{
    static constexpr std::array<Qt::CursorShape, 8> cursors = {
        Qt::SizeFDiagCursor, Qt::SizeVerCursor, Qt::SizeBDiagCursor, Qt::SizeHorCursor,
        Qt::SizeFDiagCursor, Qt::SizeVerCursor, Qt::SizeBDiagCursor, Qt::SizeHorCursor};
    const int h = handleAt(event->pos());
    setCursor(h >= 0 ? cursors[static_cast<size_t>(h)] : Qt::SizeAllCursor);
    QGraphicsItem::hoverMoveEvent(event);
}

void ObjectItem::hoverLeaveEvent(QGraphicsSceneHoverEvent* event)
{
    unsetCursor();
    QGraphicsItem::hoverLeaveEvent(event);
}

void ObjectItem::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    // Any other button, or a press beside the handles, gives -1 and leaves selecting and moving to
    // the base class.
    m_handle = event->button() == Qt::LeftButton ? handleAt(event->pos()) : -1;
    if (m_handle >= 0) {
        // Every move is worked out from this rectangle and press point, not from the previous
        // move, so rounding by the grid does not add up.
        m_startRect = m_rect;
        m_pressPos = event->pos();
        event->accept();
        return;
    }
    QGraphicsItem::mousePressEvent(event);
}

void ObjectItem::mouseMoveEvent(QGraphicsSceneMouseEvent* event)
{
    if (m_handle < 0) {
        QGraphicsItem::mouseMoveEvent(event);
        return;
    }
    auto* design = dynamic_cast<DesignScene*>(scene());
    // With pos() at 12 and an edge at 30, the value snapped is 42; if that becomes 40, the edge
    // ends up at 28.
    auto snapped = [&](double local, double origin) {
        // The grid is the band's: edges snap in band coordinates.
        return design ? design->snap(local + origin) - origin : local;
    };
    // The item's position stays fixed during a resize and m_rect shifts instead, so both points
    // share one coordinate system.
    const QPointF delta = event->pos() - m_pressPos;
    QRectF r = m_startRect;
    // Corner handles move two edges, the others one: 0 moves left and top, 1 only the top, 3 only
    // the right, 5 only the bottom.
    const bool left = m_handle == 0 || m_handle == 6 || m_handle == 7;
    const bool right = m_handle >= 2 && m_handle <= 4;
    const bool top = m_handle <= 2;
    const bool bottom = m_handle >= 4 && m_handle <= 6;
    // An edge dragged past its opposite one stops there, so the rectangle shrinks to size 0 but
    // never turns over.
    if (left)
        r.setLeft(std::min(snapped(r.left() + delta.x(), pos().x()), r.right()));
    if (right)
        r.setRight(std::max(snapped(r.right() + delta.x(), pos().x()), r.left()));
    if (top)
        r.setTop(std::min(snapped(r.top() + delta.y(), pos().y()), r.bottom()));
    if (bottom)
        r.setBottom(std::max(snapped(r.bottom() + delta.y(), pos().y()), r.top()));
    if (r != m_rect) {
        prepareGeometryChange();
        m_rect = r;
    }
}

void ObjectItem::mouseReleaseEvent(QGraphicsSceneMouseEvent* event)
{
    // m_rect keeps its offset after a top or left drag; placedRect adds pos() to it.
    m_handle = -1;
    QGraphicsItem::mouseReleaseEvent(event);
}

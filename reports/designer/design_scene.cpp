/*
 * Draws one page of the report model as graphics items and turns mouse gestures into model edits.
 * The model's changed signal runs rebuild(), which deletes the items and creates new ones, so item
 * pointers hold only until the next model change and the selection is kept by name. A drag is read
 * from the items when the button is released, goes to the model and comes back as a rebuild.
 * m_rebuilding marks selection changes made by the code itself, which onSelectionChanged() then
 * skips.
 */
#include "reports/designer/design_scene.h"

#include <QGraphicsRectItem>
#include <QGraphicsSceneMouseEvent>
#include <QPen>
#include <QRegularExpression>

#include <algorithm>
#include <vector>

#include "data/core/scope_guard.h"
#include "reports/designer/design_items.h"
#include "reports/designer/design_model.h"

namespace {
constexpr double SceneMargin = 24;
} // namespace

DesignScene::DesignScene(ReportDesignModel& model, QObject* parent) : QGraphicsScene(parent), m_model(model)
{
    setBackgroundBrush(QColor(0x9a, 0xa4, 0xae));
    connect(&m_model, &ReportDesignModel::changed, this, &DesignScene::rebuild);
    connect(this, &QGraphicsScene::selectionChanged, this, &DesignScene::onSelectionChanged);
    // rebuild() finds the selection by name, so a renamed item must be renamed here too or it
    // drops out. The pattern is anchored and escaped to match whole names: renaming Memo1 leaves
    // Memo10 alone.
    connect(&m_model, &ReportDesignModel::renamed, this, [this](const QString& oldName, const QString& newName) {
        m_selectedObjects.replaceInStrings(
            QRegularExpression(QStringLiteral("^") + QRegularExpression::escape(oldName) + u'$'), newName);
        if (m_selectedBand == oldName)
            m_selectedBand = newName;
    });
    rebuild();
}

DesignScene::~DesignScene()
{
    // Items go while the scene can still tell them apart; no selection signals on the way out.
    blockSignals(true);
    clear();
}

void DesignScene::setPage(int page)
{
    if (page == m_page)
        return;
    m_page = page;
    // The names belong to the page being left. The new number is not checked here; rebuild()
    // brings it into range.
    m_selectedObjects.clear();
    m_selectedBand.clear();
    rebuild();
}

double DesignScene::snap(double value) const
{
    return m_model.snap(value);
}

double DesignScene::gridStep() const
{
    return m_model.grid();
}

void DesignScene::setShowGrid(bool on)
{
    m_showGrid = on;
    update();
}

void DesignScene::rebuild()
{
    {
        ScopedValue rebuilding(m_rebuilding, true);
        const QSignalBlocker quiet(this);
        clear();
        const auto& pages = m_model.definition().pages;
        // Pages may have gone since the last rebuild: index 2 with two pages left becomes 1. The
        // clamp needs at least one page in the definition.
        m_page = std::clamp(m_page, 0, static_cast<int>(pages.size()) - 1);
        const ReportPage& page = pages[static_cast<size_t>(m_page)];
        m_layout = LayoutDesignPage(page);
        setSceneRect(m_layout.paper.adjusted(-SceneMargin, -SceneMargin, SceneMargin, SceneMargin));
        auto* paper = addRect(m_layout.paper, QPen(QColor(0x60, 0x60, 0x60), 0), QBrush(Qt::white));
        paper->setZValue(-2);
        auto* margins = addRect(m_layout.content, QPen(QColor(0xc0, 0xc0, 0xc0), 0, Qt::DashLine));
        margins->setZValue(-1);
        for (size_t i = 0; i < page.bands.size(); ++i) {
            auto* band = new BandItem(page.bands[i], m_layout.bands[i]);
            addItem(band);
            for (const ReportObject& o : page.bands[i].objects)
                new ObjectItem(o, band);
        }
        // The selection survives the rebuild by name.
        QStringList kept;
        for (const QString& name : std::as_const(m_selectedObjects))
            if (ObjectItem* item = objectItem(name)) {
                item->setSelected(true);
                kept << name;
            }
        m_selectedObjects = kept;
        if (BandItem* band = bandItem(m_selectedBand); band && kept.isEmpty())
            band->setSelected(true);
        else
            m_selectedBand.clear();
    }
    // Sent after the inner block has ended both guards, so listeners see the finished page and can
    // change the selection in turn.
    Q_EMIT designSelectionChanged();
}

void DesignScene::onSelectionChanged()
{
    if (m_rebuilding)
        return;
    {
        // Deselecting a band below fires selectionChanged again; the flag makes that nested call
        // return at once.
        ScopedValue rebuilding(m_rebuilding, true);
        QStringList objects;
        QString band;
        const QList<QGraphicsItem*> selected = selectedItems();
        for (QGraphicsItem* item : selected)
            if (auto* o = qgraphicsitem_cast<ObjectItem*>(item))
                objects << o->name();
        // Objects and a band are never selected together.
        for (QGraphicsItem* item : selected) {
            if (auto* b = qgraphicsitem_cast<BandItem*>(item)) {
                // Objects win over bands, and of several bands the first in the list stays: with
                // Memo1 and two bands selected, both bands are deselected.
                if (objects.isEmpty() && band.isEmpty())
                    band = b->name();
                else
                    b->setSelected(false);
            }
        }
        if (objects == m_selectedObjects && band == m_selectedBand)
            return;
        m_selectedObjects = objects;
        m_selectedBand = band;
        m_model.endMerge();
    }
    Q_EMIT designSelectionChanged();
}

void DesignScene::selectObjects(const QStringList& names)
{
    select(names, {});
}

void DesignScene::selectBand(const QString& name)
{
    select({}, name);
}

// Names without an item on this page are left out, and two empty arguments clear the selection.
// The getters hand out copies, so a caller may pass selectedObjects() back in although the member
// is cleared first.
void DesignScene::select(const QStringList& objects, const QString& band)
{
    {
        ScopedValue rebuilding(m_rebuilding, true);
        clearSelection();
        m_selectedObjects.clear();
        m_selectedBand.clear();
        for (const QString& name : objects)
            if (ObjectItem* item = objectItem(name)) {
                item->setSelected(true);
                m_selectedObjects << name;
            }
        if (BandItem* item = bandItem(band)) {
            item->setSelected(true);
            m_selectedBand = band;
        }
        m_model.endMerge();
    }
    Q_EMIT designSelectionChanged();
}

QString DesignScene::currentBand() const
{
    if (!m_selectedBand.isEmpty())
        return m_selectedBand;
    return m_selectedObjects.isEmpty() ? QString() : m_model.bandOf(m_selectedObjects.first());
}

std::optional<DesignScene::BandPoint> DesignScene::bandAt(QPointF scenePos) const
{
    const DesignBandSlot* slot = m_layout.slotAt(scenePos);
    if (!slot)
        return std::nullopt;
    // The caption counts as the band's top.
    const QPointF local = scenePos - slot->area.topLeft();
    // With the area at (50, 100), a point (60, 95) in the caption gives (10, 0).
    return BandPoint{slot->band, QPointF(std::clamp(local.x(), 0.0, slot->area.width()), std::max(0.0, local.y()))};
}

void DesignScene::setTool(std::optional<ObjectType> tool)
{
    m_tool = tool;
    if (!tool)
        Q_EMIT toolUsed();
}

QString DesignScene::dropField(QPointF scenePos, const QString& dataset, const QString& field)
{
    const auto at = bandAt(scenePos);
    if (!at)
        return {};
    // Add first, select second: selectObjects() needs the item that rebuild() creates when the
    // model reports the change.
    const QString name = m_model.addFieldText(at->band, dataset, field, at->local);
    if (!name.isEmpty())
        selectObjects({name});
    return name;
}

ObjectItem* DesignScene::objectItem(const QString& name) const
{
    for (QGraphicsItem* item : items())
        if (auto* o = qgraphicsitem_cast<ObjectItem*>(item); o && o->name() == name)
            return o;
    return nullptr;
}

BandItem* DesignScene::bandItem(const QString& name) const
{
    for (QGraphicsItem* item : items())
        if (auto* b = qgraphicsitem_cast<BandItem*>(item); b && b->name() == name)
            return b;
    return nullptr;
}

void DesignScene::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    // A chosen tool takes the click before the items see it, so neither selecting nor dragging
    // starts. A click outside the bands places nothing and keeps the tool.
    if (m_tool && event->button() == Qt::LeftButton) {
        event->accept();
        const auto at = bandAt(event->scenePos());
        if (!at)
            return;
        const ObjectType type = *m_tool;
        const QString name = m_model.addObject(at->band, type, at->local);
        if (!name.isEmpty())
            selectObjects({name});
        setTool(std::nullopt);
        return;
    }
    QGraphicsScene::mousePressEvent(event);
}

void DesignScene::mouseReleaseEvent(QGraphicsSceneMouseEvent* event)
{
    QString resizedBand;
    double height = 0;
    // Read before the base class handles the release, which lets go of the mouse grabber. Name and
    // height are copied because the model change deletes the item.
    if (auto* band = dynamic_cast<BandItem*>(mouseGrabberItem()); band && band->resizing()) {
        resizedBand = band->name();
        height = band->areaHeight();
    }
    QGraphicsScene::mouseReleaseEvent(event);
    // Items are rebuilt from here on: nothing below may touch the items of the event.
    if (!resizedBand.isEmpty()) {
        m_model.setBandHeight(resizedBand, height);
        return;
    }
    commitPlacements();
}

void DesignScene::mouseDoubleClickEvent(QGraphicsSceneMouseEvent* event)
{
    for (QGraphicsItem* item : items(event->scenePos())) {
        if (auto* o = qgraphicsitem_cast<ObjectItem*>(item)) {
            // Copied because a listener may change the model, and the rebuild would delete the
            // item. items() lists the topmost first, so the object on top gets the double click.
            const QString name = o->name();
            event->accept();
            Q_EMIT objectDoubleClicked(name);
            return;
        }
    }
    QGraphicsScene::mouseDoubleClickEvent(event);
}

// Sends every object whose dragged place differs from its place in the model, in one call. They
// are collected first because the model change deletes the items being walked over; a plain click
// finds no difference and makes no edit.
void DesignScene::commitPlacements()
{
    std::vector<ReportDesignModel::Placement> placements;
    for (QGraphicsItem* item : items()) {
        auto* o = qgraphicsitem_cast<ObjectItem*>(item);
        if (!o || o->placedRect() == o->modelRect())
            continue;
        QRectF rect = o->placedRect();
        QString band = o->bandName();
        // An object dragged onto another band moves there.
        const QPointF topLeft = o->parentItem()->mapToScene(rect.topLeft());
        // The top-left corner decides. At scene (70, 230), over another band whose area starts at
        // (50, 215), it becomes local (20, 15) and is then snapped. Outside the bands the object
        // keeps its own band and the rectangle as dragged.
        if (const auto at = bandAt(topLeft); at && at->band != band) {
            band = at->band;
            rect.moveTopLeft(QPointF(snap(at->local.x()), snap(at->local.y())));
        }
        placements.push_back({o->name(), band, rect});
    }
    if (!placements.empty())
        m_model.placeObjects(placements);
}

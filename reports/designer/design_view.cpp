/*
 * Shows the design scene at a chosen zoom and translates keys, the wheel and dropped fields into
 * calls on the scene and its model. It keeps no copy of the design: selection and tool live in the
 * scene, and edits go to the model, whose change signal rebuilds the canvas. Without a scene, keys
 * and drops fall through to the base class.
 */
#include "reports/designer/design_view.h"

#include <QDragEnterEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QResizeEvent>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>

#include "reports/designer/design_model.h"
#include "reports/designer/design_scene.h"

namespace {

bool carriesField(const QMimeData* mime)
{
    return mime && mime->hasFormat(QLatin1String(ReportFieldMimeType));
}

} // namespace

DesignView::DesignView(QWidget* parent) : QGraphicsView(parent)
{
    setObjectName(QStringLiteral("DesignView"));
    setAcceptDrops(true);
    setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    setFocusPolicy(Qt::StrongFocus);
    setDragMode(QGraphicsView::NoDrag);
}

void DesignView::setDesignScene(DesignScene* scene)
{
    m_scene = scene;
    setScene(scene);
}

void DesignView::setZoom(int percent)
{
    percent = std::clamp(percent, 25, 400);
    // The transform is compared too, as it can differ from m_zoom. At 400 another step up asks for
    // 425, is clamped to 400 and ends here without a signal.
    if (percent == m_zoom && transform().m11() == percent / 100.0)
        return;
    m_zoom = percent;
    setTransform(QTransform::fromScale(percent / 100.0, percent / 100.0));
    Q_EMIT zoomChanged(percent);
}

void DesignView::resizeEvent(QResizeEvent* event)
{
    QGraphicsView::resizeEvent(event);
    // A page higher than the view would open in its middle: the designer starts at its top.
    if (!m_atHome && m_scene && event->size().height() > 100) {
        // A view 100 pixels high or less does not use up this one jump. The base class went first,
        // so the scroll ranges already fit the new size.
        m_atHome = true;
        horizontalScrollBar()->setValue(horizontalScrollBar()->minimum());
        verticalScrollBar()->setValue(verticalScrollBar()->minimum());
    }
}

void DesignView::keyPressEvent(QKeyEvent* event)
{
    if (!m_scene) {
        QGraphicsView::keyPressEvent(event);
        return;
    }
    ReportDesignModel& model = m_scene->model();
    const QStringList selected = m_scene->selectedObjects();
    const Qt::KeyboardModifiers mods = event->modifiers();
    // With snapping on and a grid of 5, an arrow key steps 5 units and Ctrl+arrow 1; with snapping
    // off both step 1.
    const double step = (mods & Qt::ControlModifier) || !model.snapToGrid() ? 1 : model.grid();
    QPointF direction;
    switch (event->key()) {
    case Qt::Key_Left:
        direction = {-1, 0};
        break;
    case Qt::Key_Right:
        direction = {1, 0};
        break;
    case Qt::Key_Up:
        direction = {0, -1};
        break;
    case Qt::Key_Down:
        direction = {0, 1};
        break;
    case Qt::Key_Delete:
        if (!selected.isEmpty())
            model.removeObjects(selected);
        else if (!m_scene->selectedBand().isEmpty())
            model.removeBand(m_scene->selectedBand());
        event->accept();
        return;
    case Qt::Key_Escape:
        m_scene->setTool(std::nullopt);
        m_scene->selectObjects({});
        event->accept();
        return;
    default:
        QGraphicsView::keyPressEvent(event);
        return;
    }
    // Arrow keys end here even with nothing selected, so they do not scroll the view.
    event->accept();
    if (!selected.isEmpty()) {
        if (mods & Qt::ShiftModifier)
            model.nudgeObjects(selected, {}, direction * step);
        else
            model.nudgeObjects(selected, direction * step);
    } else if (!m_scene->selectedBand().isEmpty() && direction.y() != 0 && (mods & Qt::ShiftModifier)) {
        const QString band = m_scene->selectedBand();
        // Shift+Down on a band of height 40 with a step of 5 asks for 45.
        if (const ReportBand* b = model.findBand(band))
            model.setBandHeight(band, b->height + direction.y() * step);
    }
}

void DesignView::wheelEvent(QWheelEvent* event)
{
    if (event->modifiers() & Qt::ControlModifier) {
        setZoom(m_zoom + (event->angleDelta().y() > 0 ? 25 : -25));
        event->accept();
        return;
    }
    QGraphicsView::wheelEvent(event);
}

void DesignView::dragEnterEvent(QDragEnterEvent* event)
{
    // Accepted wherever the drag enters the view, band or not: without this no move events would
    // follow, and those check for a band.
    if (carriesField(event->mimeData()))
        event->acceptProposedAction();
    else
        QGraphicsView::dragEnterEvent(event);
}

void DesignView::dragMoveEvent(QDragMoveEvent* event)
{
    if (carriesField(event->mimeData())) {
        const bool onBand = m_scene && m_scene->bandAt(mapToScene(event->position().toPoint()));
        if (onBand)
            event->acceptProposedAction();
        else
            event->ignore();
        return;
    }
    QGraphicsView::dragMoveEvent(event);
}

void DesignView::dropEvent(QDropEvent* event)
{
    if (!carriesField(event->mimeData()) || !m_scene) {
        QGraphicsView::dropEvent(event);
        return;
    }
    const QStringList parts =
        QString::fromUtf8(event->mimeData()->data(QLatin1String(ReportFieldMimeType))).split(u'\n');
    // Data that does not split into exactly two parts is refused, as is a drop for which
    // dropField() returns no name.
    if (parts.size() == 2 &&
        !m_scene->dropField(mapToScene(event->position().toPoint()), parts[0], parts[1]).isEmpty()) {
        event->acceptProposedAction();
        // The new object is selected, so with the focus here the arrow keys can move it at once.
        setFocus();
        return;
    }
    event->ignore();
}

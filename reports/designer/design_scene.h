#pragma once

#include <QGraphicsScene>
#include <QPointF>
#include <QString>
#include <QStringList>

#include <optional>

#include "reports/designer/design_layout.h"
#include "reports/engine/report_definition.h"

class BandItem;
class ObjectItem;
class ReportDesignModel;

// What a dataset field carries when it is dragged from the data tree: "Dataset\nField".
inline constexpr char ReportFieldMimeType[] = "application/x-movanta-report-field";

// The canvas of one page of the design model: the paper, the bands as strips, the objects as
// items. It is rebuilt from the model after every change; mouse edits become model edits when
// the button is released, so every one of them is one undo step.
class DesignScene : public QGraphicsScene {
    Q_OBJECT
public:
    explicit DesignScene(ReportDesignModel& model, QObject* parent = nullptr);
    ~DesignScene() override;

    ReportDesignModel& model() const { return m_model; }
    int page() const { return m_page; }
    void setPage(int page);
    const DesignPageLayout& pageLayout() const { return m_layout; }

    double snap(double value) const;
    double gridStep() const;
    bool showGrid() const { return m_showGrid; }
    void setShowGrid(bool on);

    // The selection by name: objects, or one band.
    QStringList selectedObjects() const { return m_selectedObjects; }
    QString selectedBand() const { return m_selectedBand; }
    void selectObjects(const QStringList& names);
    void selectBand(const QString& name);
    // The band of the selection (the selected band or the first selected object's).
    QString currentBand() const;

    struct BandPoint {
        QString band;
        QPointF local; // relative to the band's area
    };
    std::optional<BandPoint> bandAt(QPointF scenePos) const;

    // The kind of object a click places; nullopt is the pointer (and says so by toolUsed).
    void setTool(std::optional<ObjectType> tool);
    std::optional<ObjectType> tool() const { return m_tool; }
    // Places a text object showing the field where it was dropped; the new object's name, or
    // empty outside the bands.
    QString dropField(QPointF scenePos, const QString& dataset, const QString& field);

    ObjectItem* objectItem(const QString& name) const;
    BandItem* bandItem(const QString& name) const;

Q_SIGNALS:
    void designSelectionChanged();
    // A click placed an object of the tool, or the tool was put away: the pointer is back.
    void toolUsed();
    // A double click on an object: its content is to be edited.
    void objectDoubleClicked(const QString& name);

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseDoubleClickEvent(QGraphicsSceneMouseEvent* event) override;

private:
    void rebuild();
    void onSelectionChanged();
    void select(const QStringList& objects, const QString& band);
    void commitPlacements();

    ReportDesignModel& m_model;
    int m_page = 0;
    DesignPageLayout m_layout;
    bool m_showGrid = true;
    bool m_rebuilding = false;
    QStringList m_selectedObjects;
    QString m_selectedBand;
    std::optional<ObjectType> m_tool;
};

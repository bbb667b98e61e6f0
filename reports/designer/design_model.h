#pragma once

#include <QObject>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <QUndoStack>

#include <functional>
#include <vector>

#include "reports/engine/report_definition.h"

// The definition open in the report designer and every edit of it as one undoable step: bands
// and objects added, placed, changed, removed, copied and pasted, variables, script and pages.
// Windows only show it and call its edits, so the editing can be tested without one.
class ReportDesignModel : public QObject {
    Q_OBJECT
public:
    explicit ReportDesignModel(ReportDefinition definition, QObject* parent = nullptr);
    ~ReportDesignModel() override;

    // What a new report starts with: an A4 page with report title, master data and page footer.
    static ReportDefinition NewDefinition();

    const ReportDefinition& definition() const { return m_definition; }
    QUndoStack& undoStack() { return m_undo; }
    bool isModified() const { return !m_undo.isClean(); }
    void markSaved() { m_undo.setClean(); }

    const ReportBand* findBand(const QString& name) const;
    const ReportObject* findObject(const QString& name) const;
    // The band holding the object; empty when there is none.
    QString bandOf(const QString& objectName) const;
    // The page holding the band; -1 when there is none.
    int pageOf(const QString& bandName) const;

    // The grid objects snap to, in report units (96 per inch); the keyboard moves by one step.
    double grid() const { return m_grid; }
    void setGrid(double units) { m_grid = units > 0 ? units : m_grid; }
    bool snapToGrid() const { return m_snap; }
    void setSnapToGrid(bool on) { m_snap = on; }
    double snap(double value) const;

    // Report name and description are the saved report's; they are no editing step.
    void setReportInfo(const QString& name, const QString& description);

    // ---- edits. Consecutive edits with the same non-empty merge key are one undo step (typing
    // in one field, arrow presses on one selection); endMerge() starts a new one.
    void endMerge() { ++m_mergeEpoch; }

    // Answers the new band's name; the anchor is the band selected (where relevant bands go).
    QString addBand(int page, BandType type, const QString& anchorBand = {});
    void removeBand(const QString& name);
    void moveBand(const QString& name, int delta);
    void setBandHeight(const QString& name, double height);
    // Answers the new object's name; empty when the band does not exist.
    QString addObject(const QString& bandName, ObjectType type, QPointF position, QSizeF size = {});
    // A text object showing the dataset field; an unbound data band gets the dataset.
    QString addFieldText(const QString& bandName, const QString& dataset, const QString& field, QPointF position);
    void removeObjects(const QStringList& names);

    // Where an object goes: its band and its rectangle there.
    struct Placement {
        QString object;
        QString band;
        QRectF rect;
    };
    // Moves and sizes objects (the mouse); a band grows to hold what was placed in it.
    void placeObjects(const std::vector<Placement>& placements);
    // Moves objects by the offset and sizes them by the growth of width and height (the keyboard).
    void nudgeObjects(const QStringList& names, QPointF offset, QPointF growth = {});

    // Changes one object, band or page; the edit answers whether it changed anything.
    using ObjectEdit = std::function<bool(ReportObject&)>;
    using BandEdit = std::function<bool(ReportBand&)>;
    using PageEdit = std::function<bool(ReportPage&)>;
    void editObject(const QString& name, const QString& text, const ObjectEdit& edit, const QString& mergeKey = {});
    void editBand(const QString& name, const QString& text, const BandEdit& edit, const QString& mergeKey = {});
    void editPage(int page, const QString& text, const PageEdit& edit, const QString& mergeKey = {});
    // Renames a band or object (references of other bands follow); false with the reason.
    [[nodiscard]] bool rename(const QString& oldName, const QString& newName, QString* why = nullptr);

    int addPage();
    void removePage(int page);
    void setVariables(const std::vector<ReportVariable>& variables);
    void setScript(const QString& script);
    // Another definition in place of this one (read from a file), undoable as one step.
    void replaceDefinition(const ReportDefinition& definition);

    // The objects as text for the clipboard (our format), and pasted back into a band under
    // new names; answers the names of the pasted objects. A text that is no definition (read as
    // one is), or objects past the definition's bounds, paste nothing, and `error` says why.
    QString copyObjects(const QStringList& names) const;
    QStringList pasteObjects(const QString& text, const QString& bandName, QString* error = nullptr);

Q_SIGNALS:
    // After every change of the definition (an edit, undo or redo).
    void changed();
    // Before the change of a rename: a selection by name follows it.
    void renamed(const QString& oldName, const QString& newName);

private:
    class Snapshot;
    using Edit = std::function<bool(ReportDefinition&)>;
    // Runs the edit on a copy; a change becomes one undo step.
    bool apply(const QString& text, const Edit& edit, const QString& mergeKey = {});
    void restore(const ReportDefinition& definition);
    ReportBand* bandIn(ReportDefinition& definition, const QString& name) const;
    bool pasteInto(ReportDefinition& definition, ReportBand& band, const ReportDefinition& clip, QStringList& pasted,
                   QString& why) const;

    ReportDefinition m_definition;
    QUndoStack m_undo;
    double m_grid = 8;
    bool m_snap = true;
    int m_mergeEpoch = 0;
};

// The band and object of a definition found by name (nullptr when missing).
ReportObject* FindDesignObject(ReportDefinition& definition, const QString& name, ReportBand** band = nullptr);

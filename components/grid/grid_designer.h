#pragma once

#include <QColor>
#include <QList>
#include <QObject>
#include <QPointer>

#include <functional>

#include "components/grid/grid_types.h"

// The fourteen colours a grid designer lends its grids. Every setter that changes a value,
// and every assignment of a whole set, reports once to the owning designer.
class TZorvDevRowColors {
public:
    TZorvDevRowColors();
    TZorvDevRowColors(const TZorvDevRowColors&) = delete;
    TZorvDevRowColors& operator=(const TZorvDevRowColors&) = delete;

    // Copies all fourteen colours and reports once.
    void Assign(const TZorvDevRowColors& other);

    QColor ActiveCellColor() const { return m_activeCell; }
    QColor ActiveCellTextColor() const { return m_activeCellText; }
    QColor ActiveRowColor() const { return m_activeRow; }
    QColor ActiveRowTextColor() const { return m_activeRowText; }
    QColor EditCellColor() const { return m_editCell; }
    QColor EditCellTextColor() const { return m_editCellText; }
    QColor EvenRowColor() const { return m_evenRow; }
    QColor EvenRowTextColor() const { return m_evenRowText; }
    QColor FixedCellColor() const { return m_fixedCell; }
    QColor FixedCellTextColor() const { return m_fixedCellText; }
    QColor OddRowColor() const { return m_oddRow; }
    QColor OddRowTextColor() const { return m_oddRowText; }
    QColor GridlineColorFixed() const { return m_gridlineFixed; }
    QColor GridlineColorCells() const { return m_gridlineCells; }

    void SetActiveCellColor(const QColor& c) { set(m_activeCell, c); }
    void SetActiveCellTextColor(const QColor& c) { set(m_activeCellText, c); }
    void SetActiveRowColor(const QColor& c) { set(m_activeRow, c); }
    void SetActiveRowTextColor(const QColor& c) { set(m_activeRowText, c); }
    void SetEditCellColor(const QColor& c) { set(m_editCell, c); }
    void SetEditCellTextColor(const QColor& c) { set(m_editCellText, c); }
    void SetEvenRowColor(const QColor& c) { set(m_evenRow, c); }
    void SetEvenRowTextColor(const QColor& c) { set(m_evenRowText, c); }
    void SetFixedCellColor(const QColor& c) { set(m_fixedCell, c); }
    void SetFixedCellTextColor(const QColor& c) { set(m_fixedCellText, c); }
    void SetOddRowColor(const QColor& c) { set(m_oddRow, c); }
    void SetOddRowTextColor(const QColor& c) { set(m_oddRowText, c); }
    void SetGridlineColorFixed(const QColor& c) { set(m_gridlineFixed, c); }
    void SetGridlineColorCells(const QColor& c) { set(m_gridlineCells, c); }

private:
    friend class TZorvDevDbGridDesigner;
    void set(QColor& slot, const QColor& value);
    void changed();

    QColor m_activeCell, m_activeCellText, m_activeRow, m_activeRowText;
    QColor m_editCell, m_editCellText, m_evenRow, m_evenRowText;
    QColor m_fixedCell, m_fixedCellText, m_oddRow, m_oddRowText;
    QColor m_gridlineFixed, m_gridlineCells;
    std::function<void()> m_onChange;
};

// Shared appearance of data grids: options and row colours that every grid naming the
// designer draws with. One sits on the main data module for nearly all grids.
class TZorvDevDbGridDesigner : public QObject {
    Q_OBJECT
public:
    explicit TZorvDevDbGridDesigner(QObject* parent = nullptr);
    ~TZorvDevDbGridDesigner() override;

    TZorvDevDbGridDesignerOptions Options() const { return m_options; }
    void SetOptions(TZorvDevDbGridDesignerOptions options);
    bool HasOption(TZorvDevDbGridDesignerOption option) const { return m_options.testFlag(option); }
    TZorvDevRowColors& RowColors() { return m_colors; }
    const TZorvDevRowColors& RowColors() const { return m_colors; }
    void SetRowColors(const TZorvDevRowColors& colors) { m_colors.Assign(colors); }

    void RegisterGrid(TZorvDevDbGrid* grid);
    void UnregisterGrid(TZorvDevDbGrid* grid);
    int GridCount() const { return static_cast<int>(m_grids.size()); }
    // Every registered grid re-lays out and repaints, then OnDesignChange fires.
    void NotifyGrids();

    TGridNotifyEvent OnDesignChange;

protected:
    virtual void DoDesignChange();

private:
    TZorvDevDbGridDesignerOptions m_options;
    TZorvDevRowColors m_colors;
    QList<QPointer<TZorvDevDbGrid>> m_grids;
};

// The designers of the main data module that the screens' grids share: the current look
// ("ZorvDevDbGridDesigner_Global") and the older one ("ZorvDevDbGridDesigner_Global_Old").
void SetupGlobalGridDesigner(TZorvDevDbGridDesigner& designer);
void SetupGlobalOldGridDesigner(TZorvDevDbGridDesigner& designer);
// Application-wide instances, created on first use and owned by the application object.
TZorvDevDbGridDesigner* ZorvDevDbGridDesigner_Global();
TZorvDevDbGridDesigner* ZorvDevDbGridDesigner_Global_Old();

// A colour stored as 0x00BBGGRR (blue in the highest byte), as the settings hold colours.
QColor GridColorFromBgr(quint32 bgr);

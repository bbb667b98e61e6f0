/*
 * Holds the options and row colours that data grids draw with, and tells the registered grids when
 * either changes. A colour setter or whole-set assignment runs the colour set's callback, which
 * the designer points at NotifyGrids; SetOptions calls it directly. Two accessors build shared
 * designers on first use and run a setup function over the new object before handing it out.
 */
#include "components/grid/grid_designer.h"

#include <QApplication>
#include <QPalette>

#include "components/grid/db_grid.h"

// Red comes from the lowest byte: 16577259 is 0xFCF2EB, giving red 235, green 242 and blue 252.
// The highest byte is ignored.
QColor GridColorFromBgr(quint32 bgr)
{
    return QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF));
}

// The palette is read once, here, so a later change of the application palette does not reach
// these colours.
TZorvDevRowColors::TZorvDevRowColors()
{
    const QPalette pal = QApplication::palette();
    const QColor highlight = pal.color(QPalette::Active, QPalette::Highlight);
    const QColor highlightText = pal.color(QPalette::Active, QPalette::HighlightedText);
    const QColor window = pal.color(QPalette::Active, QPalette::Base);
    const QColor windowText = pal.color(QPalette::Active, QPalette::Text);
    m_activeCell = highlight;
    m_activeCellText = highlightText;
    m_activeRow = highlight;
    m_activeRowText = highlightText;
    m_editCell = window;
    m_editCellText = windowText;
    m_evenRow = QColor(252, 222, 118);
    m_evenRowText = windowText;
    m_fixedCell = pal.color(QPalette::Active, QPalette::Button);
    m_fixedCellText = pal.color(QPalette::Active, QPalette::ButtonText);
    m_oddRow = QColor(209, 212, 215);
    m_oddRowText = windowText;
    m_gridlineFixed = QColor(0, 0, 0);
    m_gridlineCells = QColor(192, 192, 192);
}

void TZorvDevRowColors::set(QColor& slot, const QColor& value)
{
    if (slot == value)
        return;
    slot = value;
    changed();
}

void TZorvDevRowColors::changed()
{
    if (m_onChange)
        m_onChange();
}

// The callback is not copied, so the target goes on reporting to its own designer. Writing the
// members directly gives one report instead of up to fourteen.
void TZorvDevRowColors::Assign(const TZorvDevRowColors& o)
{
    if (&o == this)
        return;
    m_activeCell = o.m_activeCell;
    m_activeCellText = o.m_activeCellText;
    m_activeRow = o.m_activeRow;
    m_activeRowText = o.m_activeRowText;
    m_editCell = o.m_editCell;
    m_editCellText = o.m_editCellText;
    m_evenRow = o.m_evenRow;
    m_evenRowText = o.m_evenRowText;
    m_fixedCell = o.m_fixedCell;
    m_fixedCellText = o.m_fixedCellText;
    m_oddRow = o.m_oddRow;
    m_oddRowText = o.m_oddRowText;
    m_gridlineFixed = o.m_gridlineFixed;
    m_gridlineCells = o.m_gridlineCells;
    changed();
}

TZorvDevDbGridDesigner::TZorvDevDbGridDesigner(QObject* parent)
    : QObject(parent),
      m_options(TZorvDevDbGridDesignerOption::doShowIndices | TZorvDevDbGridDesignerOption::doShowCheckBoxes)
{
    m_colors.m_onChange = [this] { NotifyGrids(); };
}

TZorvDevDbGridDesigner::~TZorvDevDbGridDesigner()
{
    m_colors.m_onChange = nullptr;
    // The grids drop the designer when they see it go (their QPointer clears).
    const auto grids = m_grids;
    // Emptied before the grids are told, so an UnregisterGrid call coming back from one of them
    // finds nothing to remove and fires no design change.
    m_grids.clear();
    for (const QPointer<TZorvDevDbGrid>& grid : grids) {
        if (grid)
            grid->DesignerDestroyed(this);
    }
}

void TZorvDevDbGridDesigner::SetOptions(TZorvDevDbGridDesignerOptions options)
{
    if (m_options == options)
        return;
    m_options = options;
    NotifyGrids();
}

void TZorvDevDbGridDesigner::RegisterGrid(TZorvDevDbGrid* grid)
{
    if (!grid || m_grids.contains(grid))
        return;
    m_grids << grid;
    DoDesignChange();
}

void TZorvDevDbGridDesigner::UnregisterGrid(TZorvDevDbGrid* grid)
{
    const qsizetype removed = m_grids.removeAll(grid);
    // Entries whose grid was destroyed without unregistering have turned null and are swept out
    // along the way.
    m_grids.removeAll(nullptr);
    if (removed > 0)
        DoDesignChange();
}

void TZorvDevDbGridDesigner::NotifyGrids()
{
    // A copy, so that a grid registering or unregistering while it is told does not change the
    // list under the loop.
    const auto grids = m_grids;
    for (const QPointer<TZorvDevDbGrid>& grid : grids) {
        if (grid)
            grid->DesignerChanged(this);
    }
    DoDesignChange();
}

void TZorvDevDbGridDesigner::DoDesignChange()
{
    if (OnDesignChange)
        OnDesignChange(this);
}

void SetupGlobalGridDesigner(TZorvDevDbGridDesigner& designer)
{
    using O = TZorvDevDbGridDesignerOption;
    designer.setObjectName(QStringLiteral("ZorvDevDbGridDesigner_Global"));
    designer.SetOptions(O::doShowBitmaps | O::doShowIndices | O::doShowCheckBoxes | O::doFlatCheckBoxes |
                        O::doShowRowColors | O::doShowActiveRow | O::doFlatTitles);
    // The changes are gathered in a set without a callback, so the seven setters stay silent and
    // SetRowColors notifies the grids once. Colours not set here keep the designer's values.
    TZorvDevRowColors colors;
    colors.Assign(designer.RowColors());
    colors.SetEvenRowColor(Qt::white);
    colors.SetOddRowColor(GridColorFromBgr(16577259));
    colors.SetEvenRowTextColor(Qt::black);
    colors.SetOddRowTextColor(Qt::black);
    colors.SetFixedCellTextColor(Qt::black);
    colors.SetGridlineColorFixed(QColor(128, 128, 128));
    colors.SetGridlineColorCells(GridColorFromBgr(14139033));
    designer.SetRowColors(colors);
}

void SetupGlobalOldGridDesigner(TZorvDevDbGridDesigner& designer)
{
    // The full setup runs first and is then amended, so changes made there carry over to this look
    // too.
    SetupGlobalGridDesigner(designer);
    designer.setObjectName(QStringLiteral("ZorvDevDbGridDesigner_Global_Old"));
    designer.SetOptions(designer.Options() &
                        ~TZorvDevDbGridDesignerOptions(TZorvDevDbGridDesignerOption::doShowIndices));
    designer.RowColors().SetEvenRowColor(QApplication::palette().color(QPalette::Active, QPalette::ToolTipBase));
}

namespace {
// The slot turns null when the application object deletes the designer, so a later call builds a
// new one instead of returning a dangling pointer.
TZorvDevDbGridDesigner* sharedDesigner(QPointer<TZorvDevDbGridDesigner>& slot, void (*setup)(TZorvDevDbGridDesigner&))
{
    if (!slot) {
        slot = new TZorvDevDbGridDesigner(QCoreApplication::instance());
        setup(*slot);
    }
    return slot;
}
} // namespace

TZorvDevDbGridDesigner* ZorvDevDbGridDesigner_Global()
{
    static QPointer<TZorvDevDbGridDesigner> designer;
    return sharedDesigner(designer, SetupGlobalGridDesigner);
}

TZorvDevDbGridDesigner* ZorvDevDbGridDesigner_Global_Old()
{
    static QPointer<TZorvDevDbGridDesigner> designer;
    return sharedDesigner(designer, SetupGlobalOldGridDesigner);
}

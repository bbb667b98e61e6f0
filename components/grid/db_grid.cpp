/*
 * Shows a dataset in a table view and keeps the two cursors, the column layout and the sort order
 * in step. Rows reach the view through a DatasetModel wrapped by the GridModel; the dataset's
 * signals lead to syncFromDataset, and a move in the view goes back through currentChanged. Column
 * changes pass through LayoutChanged, which refreshes the model, the section widths and the
 * auto-width column. Flags such as m_syncing, m_applyingGeometry and m_inAutoWidth break the loops
 * these two-way links would otherwise form. Between BeginLoad and EndLoad layout work and sort
 * notifications are held back, and EndLoad rebuilds the sort list and the layout once.
 */
#include "components/grid/db_grid.h"

#include <QAbstractButton>
#include <QApplication>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "components/grid/grid_headers.h"
#include "components/grid/grid_model.h"
#include "data/core/db_error.h"
#include "data/core/dialogs.h"
#include "data/dataset/dataset.h"
#include "data/dataset/dataset_model.h"

namespace {
constexpr int IndicatorWidth = 11;
constexpr int MinAutoWidth = 11;
constexpr int LongList = 10000;

// Loading or sorting a long list frees megabytes at once (the driver's copy of the result,
// the sort keys), and glibc keeps such pages mapped below the rows that stay. Handing them
// back keeps a program that shows long lists close to the size of its data.
void releaseFreedHeap()
{
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}
} // namespace

TZorvDevDbGrid::TZorvDevDbGrid(QWidget* parent) : QTableView(parent), m_columns(this)
{
    const QPalette pal = palette();
    m_fixedColor = pal.color(QPalette::Active, QPalette::Button);
    m_titleFont = font();
    m_titleFontColor = pal.color(QPalette::Active, QPalette::WindowText);

    m_model = new GridModel(this, this);
    // While rows come and go the view moves its current index itself; the dataset has its own
    // cursor rules then and reports the record it ends on.
    // Connected before the view's own handlers, which run in connection order.
    const auto begin = [this] { ++m_modelChanging; };
    // Held at zero, so an end signal without its begin cannot make the counter negative and upset
    // later pairs.
    const auto end = [this] { m_modelChanging = std::max(m_modelChanging - 1, 0); };
    connect(m_model, &QAbstractItemModel::rowsAboutToBeInserted, this, begin);
    connect(m_model, &QAbstractItemModel::rowsInserted, this, end);
    connect(m_model, &QAbstractItemModel::rowsAboutToBeRemoved, this, begin);
    connect(m_model, &QAbstractItemModel::rowsRemoved, this, end);
    connect(m_model, &QAbstractItemModel::rowsAboutToBeMoved, this, begin);
    connect(m_model, &QAbstractItemModel::rowsMoved, this, end);
    connect(m_model, &QAbstractItemModel::modelAboutToBeReset, this, begin);
    connect(m_model, &QAbstractItemModel::modelReset, this, end);

    m_titleHeader = new GridTitleHeader(this);
    m_indicatorHeader = new GridIndicatorHeader(this);
    setHorizontalHeader(m_titleHeader);
    setVerticalHeader(m_indicatorHeader);
    m_delegate = new GridCellDelegate(this);
    setItemDelegate(m_delegate);
    setModel(m_model);

    setShowGrid(false); // the cells draw their own lines in the designer's colours
    setWordWrap(false);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);

    m_corner = findChild<QAbstractButton*>();
    if (m_corner)
        m_corner->installEventFilter(this);

    // A section includes the grid line and a column width does not: with a one-pixel line, a
    // section dragged to 81 gives a column width of 80. The flag marks resizes made by the grid
    // itself, which must not be written back as the user's choice.
    connect(m_titleHeader, &QHeaderView::sectionResized, this, [this](int logical, int, int size) {
        if (m_applyingGeometry)
            return;
        if (TZorvDevColumn* c = m_columns.Items(logical)) {
            m_applyingGeometry = true;
            c->SetWidth(size - lineWidth());
            m_applyingGeometry = false;
            UpdateAutoWidth();
        }
    });
    connect(m_titleHeader, &QHeaderView::sectionMoved, this, [this](int, int from, int to) {
        if (m_applyingGeometry)
            return;
        // Keep column order and visual order one: move the column, put the section back.
        m_applyingGeometry = true;
        // Dragging section 0 to place 2 is undone with moveSection(2, 0), and then the column
        // itself moves from 0 to 2. The header's logical and visual indexes thus stay equal, which
        // lets the rest of the class use one index for both. The undo emits sectionMoved again,
        // hence the flag.
        m_titleHeader->moveSection(to, from);
        m_applyingGeometry = false;
        m_columns.Move(from, to);
    });

    // Has to come last: it sizes both headers, sets the edit triggers and runs LayoutChanged,
    // which needs the model in place.
    SetOptions(m_options);
}

TZorvDevDbGrid::~TZorvDevDbGrid()
{
    // The designer and the dataset may both outlive the grid, so neither may keep a way to call
    // it. The connections are cut by hand because their lambdas use members that are destroyed
    // before QObject's destructor would drop them.
    if (m_designer)
        m_designer->UnregisterGrid(this);
    for (const auto& c : m_datasetConnections)
        disconnect(c);
    // The view must not look at a model whose source is going.
    m_model->setSource(nullptr);
}

// ---------------------------------------------------------------- data link

void TZorvDevDbGrid::SetDataSource(Dataset* dataset)
{
    if (dataset == m_dataset)
        return;
    for (const auto& c : m_datasetConnections)
        disconnect(c);
    m_datasetConnections.clear();
    m_dataset = dataset;
    // The old source model is kept alive until m_model points to the new one; freeing it earlier
    // would leave m_model with a dangling source during the switch.
    std::unique_ptr<DatasetModel> old = std::move(m_sourceModel);
    if (dataset) {
        m_sourceModel = std::make_unique<DatasetModel>(dataset);
        m_datasetConnections << connect(dataset, &Dataset::currentChanged, this, [this] { syncFromDataset(); });
        m_datasetConnections << connect(dataset, &Dataset::stateChanged, this, [this] {
            viewport()->update();
            m_indicatorHeader->viewport()->update();
        });
        m_datasetConnections << connect(dataset, &Dataset::viewReset, this, [this] { datasetReset(); });
        m_datasetConnections << connect(dataset, &Dataset::updateRecordRequested, this, [this] { takeTypedDate(); });
        // The source model wraps the dataset that is going away, so it is detached from m_model
        // first and deleted after that.
        m_datasetConnections << connect(dataset, &QObject::destroyed, this, [this] {
            m_model->setSource(nullptr);
            m_sourceModel.reset();
            LayoutChanged();
        });
    }
    m_model->setSource(m_sourceModel.get());
    old.reset();
    // Customized columns survive a change of dataset. Default columns are rebuilt from the visible
    // fields, which leaves none when the dataset is null.
    if (!m_columns.Customized())
        m_columns.RebuildDefault(defaultFieldNames());
    LayoutChanged();
}

// Runs when the dataset asks for the pending record values, so that a date still being typed in
// the open cell editor is included. Without an open date editor there is nothing to do. Text that
// is not accepted puts the focus back in the editor and is reported as a DataError before anything
// is committed.
void TZorvDevDbGrid::takeTypedDate()
{
    QWidget* editor = state() == QAbstractItemView::EditingState ? indexWidget(currentIndex()) : nullptr;
    if (!GridCellDelegate::IsDateEditor(editor))
        return;
    const QString error = m_delegate->TypedDateError(editor);
    if (!error.isEmpty()) {
        editor->setFocus(Qt::OtherFocusReason);
        throw DataError(error);
    }
    commitData(editor);
}

bool TZorvDevDbGrid::DataLinkActive() const
{
    return m_dataset && m_dataset->active();
}

// The order of the dataset's fields is kept, because datasetReset compares this list with the
// present columns position by position.
QStringList TZorvDevDbGrid::defaultFieldNames() const
{
    QStringList names;
    if (!m_dataset)
        return names;
    for (Field* f : m_dataset->fields()) {
        if (f->visible())
            names << f->fieldName();
    }
    return names;
}

void TZorvDevDbGrid::datasetReset()
{
    // Checked before the columns, so it applies to customized grids too. A list of 10000 records
    // triggers it, one of 9999 does not.
    if (DataLinkActive() && m_dataset->recordCount() >= LongList)
        releaseFreedHeap();
    if (m_columns.Customized()) {
        viewport()->update();
        return;
    }
    QStringList current;
    for (int i = 0; i < m_columns.Count(); ++i)
        current << m_columns.Items(i)->FieldName();
    const QStringList wanted = defaultFieldNames();
    // Default columns are rebuilt only when the visible field names or their order differ.
    // Reopening a dataset with the same fields therefore leaves the existing columns and their
    // settings alone.
    if (current != wanted) {
        m_columns.RebuildDefault(wanted);
        LayoutChanged();
    }
}

// Moves the view's current cell to the dataset's record. The repaint comes before the early exits,
// because the look of the rows can change even when there is no record to move to.
void TZorvDevDbGrid::syncFromDataset()
{
    viewport()->update();
    m_indicatorHeader->viewport()->update();
    if (!DataLinkActive() || m_dataset->controlsDisabled() || m_dataset->isEmpty())
        return;
    // Record numbers start at 1 and model rows at 0, so record 5 is row 4. The range check covers
    // moments when the dataset and the model disagree about the number of rows.
    const int row = m_dataset->recNo() - 1;
    if (row < 0 || row >= m_model->rowCount())
        return;
    // The current column is kept if there is one, otherwise the last one remembered. If that is
    // negative or hidden, the first visible column is taken, and with none visible the view stays
    // where it is.
    int column = currentIndex().isValid() ? currentIndex().column() : m_currentColumn;
    if (column < 0 || isColumnHidden(column)) {
        column = -1;
        for (int i = 0; i < m_model->columnCount() && column < 0; ++i) {
            if (!isColumnHidden(i))
                column = i;
        }
    }
    if (column < 0)
        return;
    const QModelIndex index = m_model->index(row, column);
    if (index != currentIndex()) {
        // The flag tells currentChanged that this move came from the dataset, so it is not sent
        // back there as a new record number.
        m_syncing = true;
        setCurrentIndex(index);
        m_syncing = false;
    }
    // During an export the current cell still follows the dataset, but the view does not scroll
    // along.
    if (!m_exporting)
        scrollTo(index);
}

// Carries a move made in the view over to the dataset. Moves that came from the dataset, that
// happen while rows change or while controls are disabled, or that stay on the dataset's record
// end at the check below; this covers moves between columns of one row.
void TZorvDevDbGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    QTableView::currentChanged(current, previous);
    if (current.isValid())
        m_currentColumn = current.column();
    // Row colours follow the active row.
    viewport()->update();
    m_indicatorHeader->viewport()->update();
    if (m_syncing || m_modelChanging > 0 || !current.isValid() || !DataLinkActive() || m_dataset->controlsDisabled() ||
        current.row() == m_dataset->recNo() - 1)
        return;
    try {
        // Leaving a record can fail or be called off. An AbortOperation is passed over silently,
        // while a DataError is shown to the user.
        m_dataset->setRecNo(current.row() + 1);
    } catch (const AbortOperation&) {
    } catch (const DataError& e) {
        ShowError(e.message());
    }
    // If the dataset did not end on the chosen row, the view has to go back to the dataset's
    // record. This is queued because the view is still in the middle of changing its current
    // index.
    if (m_dataset && m_dataset->recNo() - 1 != current.row())
        QMetaObject::invokeMethod(
            this, [this] { syncFromDataset(); }, Qt::QueuedConnection);
}

int TZorvDevDbGrid::SelectedIndex() const
{
    const QModelIndex index = currentIndex();
    return index.isValid() ? index.column() : -1;
}

void TZorvDevDbGrid::SetSelectedIndex(int column)
{
    if (column < 0 || column >= m_model->columnCount())
        return;
    // With no current cell, the row comes from the dataset's record. An inactive dataset gives -1,
    // and the call then has no effect.
    const int row = currentIndex().isValid() ? currentIndex().row() : (DataLinkActive() ? m_dataset->recNo() - 1 : -1);
    if (row >= 0)
        setCurrentIndex(m_model->index(row, column));
}

Field* TZorvDevDbGrid::SelectedField() const
{
    const TZorvDevColumn* c = SelectedColumn();
    return c ? c->GetField() : nullptr;
}

// ---------------------------------------------------------------- layout

void TZorvDevDbGrid::LayoutChanged()
{
    if (m_loading)
        return;
    m_model->columnsChanged();
    applyColumnGeometry();
    // The editor cannot stay open over check boxes.
    if (HasOption(TDBGridOption::dgAlwaysShowEditor)) {
        for (int i = 0; i < m_columns.Count(); ++i) {
            if (m_columns.Items(i)->Visible() && showsCheckBox(i)) {
                // The option is removed from m_options itself, so it stays off after the check-box
                // column goes, until SetOptions sets it again.
                m_options &= ~TDBGridOptions(TDBGridOption::dgAlwaysShowEditor);
                applyEditTriggers();
                break;
            }
        }
    }
    viewport()->update();
    syncFromDataset();
}

void TZorvDevDbGrid::ColumnGeometryChanged()
{
    if (m_applyingGeometry || m_loading)
        return;
    applyColumnGeometry();
}

void TZorvDevDbGrid::applyColumnGeometry()
{
    // Resizing a section emits sectionResized; under this flag the handler leaves the column
    // widths as they are. The auto-width column is fitted afterwards, when the other sections have
    // their final sizes.
    m_applyingGeometry = true;
    for (int i = 0; i < m_columns.Count() && i < m_model->columnCount(); ++i) {
        const TZorvDevColumn* c = m_columns.Items(i);
        setColumnHidden(i, !c->Visible());
        // A hidden section reports size 0. Resizing it only stores the width that the header uses
        // once the section is shown again.
        if (m_titleHeader->sectionSize(i) != c->Width() + lineWidth() || !c->Visible())
            m_titleHeader->resizeSection(i, c->Width() + lineWidth());
    }
    m_applyingGeometry = false;
    UpdateAutoWidth();
}

// Gives the first column marked AutoWidth the space the other visible columns leave. If that
// column is hidden nothing happens, even when a later one is marked as well.
void TZorvDevDbGrid::UpdateAutoWidth()
{
    if (m_inAutoWidth || m_loading)
        return;
    TZorvDevColumn* autoColumn = nullptr;
    for (int i = 0; i < m_columns.Count() && !autoColumn; ++i) {
        if (m_columns.Items(i)->AutoWidth())
            autoColumn = m_columns.Items(i);
    }
    if (!autoColumn || !autoColumn->Visible())
        return;
    // The resize below can change the viewport and so lead back here through resizeEvent.
    m_inAutoWidth = true;
    const bool indicator = HasOption(TDBGridOption::dgIndicator);
    int total = indicator ? m_indicatorHeader->width() : 0;
    for (int i = 0; i < m_columns.Count(); ++i) {
        if (m_columns.Items(i)->Visible())
            total += m_columns.Items(i)->Width() + lineWidth();
    }
    const int client = viewport()->width() + (indicator ? m_indicatorHeader->width() : 0);
    // The column's own width is part of total and is added back. With one-pixel lines, an
    // indicator of 12, a viewport of 300 and columns of 100 and 50, total is 164 and client 312,
    // so the second column gets 198: 101 + 199 fills the 300. When too little space is left, the
    // width stops at MinAutoWidth and the view scrolls.
    const int width = std::max(client - total + autoColumn->Width(), MinAutoWidth);
    if (width != autoColumn->Width()) {
        // Written straight to the field, so fitting the width does not pass through SetWidth as a
        // change of the column would.
        autoColumn->m_width = width;
        m_applyingGeometry = true;
        m_titleHeader->resizeSection(autoColumn->Index(), width + lineWidth());
        m_applyingGeometry = false;
    }
    m_inAutoWidth = false;
}

void TZorvDevDbGrid::resizeEvent(QResizeEvent* event)
{
    QTableView::resizeEvent(event);
    UpdateAutoWidth();
}

void TZorvDevDbGrid::BeginLoad()
{
    m_loading = true;
}

// The flag must be cleared first, because LayoutChanged and UpdateAutoWidth return at once while
// it is set. It does not count, so one EndLoad closes any number of BeginLoad calls.
void TZorvDevDbGrid::EndLoad()
{
    if (!m_loading)
        return;
    m_loading = false;
    RebuildSortList();
    LayoutChanged();
    UpdateAutoWidth();
}

// Text height plus 3 pixels and the row line: a font 15 pixels high with a one-pixel line gives
// 19. SetOptions uses it for the data rows and the title row alike.
int TZorvDevDbGrid::DefaultRowHeight() const
{
    return QFontMetrics(font()).height() + 3 + rowLineWidth();
}

// ---------------------------------------------------------------- properties

void TZorvDevDbGrid::SetOptions(TDBGridOptions options)
{
    m_options = options;
    const bool titles = options.testFlag(TDBGridOption::dgTitles);
    const bool indicator = options.testFlag(TDBGridOption::dgIndicator);
    m_titleHeader->setVisible(titles);
    m_indicatorHeader->setVisible(indicator);
    const int height = DefaultRowHeight();
    m_indicatorHeader->setDefaultSectionSize(height);
    m_indicatorHeader->setMinimumSectionSize(1);
    m_indicatorHeader->setFixedWidth(IndicatorWidth + lineWidth());
    m_titleHeader->setFixedHeight(height);
    const bool resize = options.testFlag(TDBGridOption::dgColumnResize);
    m_titleHeader->setSectionResizeMode(resize ? QHeaderView::Interactive : QHeaderView::Fixed);
    m_titleHeader->setSectionsMovable(resize);
    m_titleHeader->setFirstSectionMovable(resize);
    setTabKeyNavigation(options.testFlag(TDBGridOption::dgTabs));
    // Multiple selection works on whole rows and takes precedence over dgRowSelect, which counts
    // only in single selection.
    if (options.testFlag(TDBGridOption::dgMultiSelect)) {
        setSelectionMode(QAbstractItemView::ExtendedSelection);
        setSelectionBehavior(QAbstractItemView::SelectRows);
    } else {
        setSelectionMode(QAbstractItemView::SingleSelection);
        setSelectionBehavior(options.testFlag(TDBGridOption::dgRowSelect) ? QAbstractItemView::SelectRows
                                                                          : QAbstractItemView::SelectItems);
    }
    if (m_corner)
        m_corner->setCursor(m_topLeftMenuEnabled && titles && indicator ? Qt::PointingHandCursor : Qt::ArrowCursor);
    applyEditTriggers();
    LayoutChanged();
}

void TZorvDevDbGrid::applyEditTriggers()
{
    // A read-only grid never opens an editor, whatever the options say. CanEditColumn repeats the
    // test for calls to edit that do not depend on triggers.
    if (m_readOnly || !HasOption(TDBGridOption::dgEditing)) {
        setEditTriggers(QAbstractItemView::NoEditTriggers);
        return;
    }
    EditTriggers triggers =
        QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked;
    if (HasOption(TDBGridOption::dgAlwaysShowEditor))
        triggers |= QAbstractItemView::CurrentChanged;
    setEditTriggers(triggers);
}

void TZorvDevDbGrid::SetDefaultDrawing(bool on)
{
    m_defaultDrawing = on;
    viewport()->update();
}

void TZorvDevDbGrid::SetReadOnly(bool on)
{
    m_readOnly = on;
    applyEditTriggers();
}

void TZorvDevDbGrid::SetAlwaysScroll(TScrollStyle style)
{
    m_alwaysScroll = style;
    const bool h = style == TScrollStyle::ssHorizontal || style == TScrollStyle::ssBoth;
    const bool v = style == TScrollStyle::ssVertical || style == TScrollStyle::ssBoth;
    setHorizontalScrollBarPolicy(h ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(v ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAsNeeded);
}

// The old designer is unregistered before the new one is stored, so the grid is listed with one
// designer at most. Setting the same designer again does nothing.
void TZorvDevDbGrid::SetDesigner(TZorvDevDbGridDesigner* designer)
{
    if (m_designer == designer)
        return;
    if (m_designer)
        m_designer->UnregisterGrid(this);
    m_designer = designer;
    if (designer)
        designer->RegisterGrid(this);
    DesignChange();
}

void TZorvDevDbGrid::DesignerChanged(TZorvDevDbGridDesigner* designer)
{
    if (designer && designer == m_designer)
        DesignChange();
}

// Only forgets the pointer and does not call UnregisterGrid, since the designer is already being
// destroyed. The columns then show their own draw styles again.
void TZorvDevDbGrid::DesignerDestroyed(TZorvDevDbGridDesigner* designer)
{
    if (m_designer.data() != designer)
        return;
    m_designer = nullptr;
    DesignChange();
}

void TZorvDevDbGrid::DesignChange()
{
    if (!m_loading) {
        LayoutChanged();
        m_titleHeader->viewport()->update();
        m_indicatorHeader->viewport()->update();
        if (m_corner)
            m_corner->update();
    }
    if (!m_loading && OnDesignChange)
        OnDesignChange(this);
}

void TZorvDevDbGrid::SetSortByTitleClick(bool on)
{
    m_sortByTitleClick = on;
}

void TZorvDevDbGrid::SetSortLayout(TZorvDevSortLayout layout)
{
    m_sortLayout = layout;
    if (!m_loading)
        DoGridSortChange();
}

void TZorvDevDbGrid::SetSortExclusive(bool on)
{
    m_sortExclusive = on;
    if (!on || m_loading)
        return;
    // Only the first sorted column in column order stays, at rank 0.
    bool kept = false;
    for (int i = 0; i < m_columns.Count(); ++i) {
        TZorvDevColumn* c = m_columns.Items(i);
        if (!c->IsSorted())
            continue;
        if (!kept) {
            c->m_sortIndex = 0;
            kept = true;
        } else {
            c->m_sortState = TZorvDevSorting::ssUnsorted;
            c->m_sortIndex = -1;
        }
    }
    RebuildSortList();
    DoGridSortChange();
}

// The corner's cursor depends on this flag together with the title and indicator options, so the
// present options are applied once more.
void TZorvDevDbGrid::SetTopLeftMenuEnabled(bool enabled)
{
    m_topLeftMenuEnabled = enabled;
    SetOptions(m_options);
    if (m_corner)
        m_corner->update();
}

// Numbers 1 to 3 map to array places 0 to 2. Other numbers give an empty label here and are
// ignored by the setter.
QString TZorvDevDbGrid::TopLeftMenuLabelUser(int number) const
{
    return number >= 1 && number <= 3 ? m_labelUser[number - 1] : QString();
}

void TZorvDevDbGrid::SetTopLeftMenuLabelUser(int number, const QString& label)
{
    if (number >= 1 && number <= 3)
        m_labelUser[number - 1] = label;
}

void TZorvDevDbGrid::SetTitleOptions(TZorvDevDbGridTitleOptions options)
{
    m_titleOptions = options;
    m_titleHeader->viewport()->update();
}

void TZorvDevDbGrid::SetFixedColor(const QColor& color)
{
    m_fixedColor = color;
    m_titleHeader->viewport()->update();
    m_indicatorHeader->viewport()->update();
    viewport()->update();
}

void TZorvDevDbGrid::SetTitleFont(const QFont& font, const QColor& color)
{
    m_titleFont = font;
    // An invalid colour means that the present title colour stays.
    if (color.isValid())
        m_titleFontColor = color;
    m_titleHeader->viewport()->update();
}

// ---------------------------------------------------------------- sorting

void TZorvDevDbGrid::SortColumnsChanged(TZorvDevColumn* column, bool multiColumn)
{
    if (!multiColumn) {
        for (int i = 0; i < m_columns.Count(); ++i) {
            TZorvDevColumn* c = m_columns.Items(i);
            if (c != column && c->IsSorted()) {
                c->m_sortState = TZorvDevSorting::ssUnsorted;
                c->m_sortIndex = -1;
            }
        }
        if (column && column->IsSorted())
            column->m_sortIndex = 0;
    }
    RebuildSortList();
    if (!m_loading)
        DoGridSortChange();
}

void TZorvDevDbGrid::RebuildSortList()
{
    std::vector<const TZorvDevColumn*> sorted;
    for (int i = 0; i < m_columns.Count(); ++i) {
        if (m_columns.Items(i)->IsSorted())
            sorted.push_back(m_columns.Items(i));
    }
    // Orders by rank, with equal ranks left in column order. Column A descending at rank 1 and B
    // ascending at rank 0 give "B ASC", then "A DESC".
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const TZorvDevColumn* a, const TZorvDevColumn* b) { return a->SortIndex() < b->SortIndex(); });
    m_sortList.clear();
    for (const TZorvDevColumn* c : sorted) {
        m_sortList << c->FieldName() + (c->SortState() == TZorvDevSorting::ssAscending ? QStringLiteral(" ASC")
                                                                                       : QStringLiteral(" DESC"));
    }
}

// The callback runs before the signal, and the sort text is fetched after it returns.
void TZorvDevDbGrid::DoGridSortChange()
{
    m_titleHeader->viewport()->update();
    if (OnGridSortChange)
        OnGridSortChange(this);
    Q_EMIT GridSortChanged(GetSortText());
}

// ---------------------------------------------------------------- events by area

void TZorvDevDbGrid::DoTopLeftClick()
{
    // The callback comes before the menu, so it can still prepare what the menu shows.
    if (OnTopLeftClick)
        OnTopLeftClick(this);
    ShowTopLeftMenu();
}

// This and the following functions up to DoTitleDblClick only pass the event to a callback, if one
// is set. The last two hand over the column, the others the grid.
void TZorvDevDbGrid::DoTopLeftDblClick()
{
    if (OnTopLeftDblClick)
        OnTopLeftDblClick(this);
}

void TZorvDevDbGrid::DoIndicatorsClick()
{
    if (OnIndicatorsClick)
        OnIndicatorsClick(this);
}

void TZorvDevDbGrid::DoIndicatorsDblClick()
{
    if (OnIndicatorsDblClick)
        OnIndicatorsDblClick(this);
}

void TZorvDevDbGrid::DoCellsDblClick()
{
    if (OnCellsDblClick)
        OnCellsDblClick(this);
}

void TZorvDevDbGrid::DoTitlesDblClick()
{
    if (OnTitlesDblClick)
        OnTitlesDblClick(this);
}

void TZorvDevDbGrid::DoCellsClick()
{
    if (OnCellsClick)
        OnCellsClick(this);
}

void TZorvDevDbGrid::DoCellDblClick(TZorvDevColumn* column)
{
    if (OnCellDblClick)
        OnCellDblClick(column);
}

void TZorvDevDbGrid::DoTitleDblClick(TZorvDevColumn* column)
{
    if (OnTitleDblClick)
        OnTitleDblClick(column);
}

void TZorvDevDbGrid::DoTitleClick(TZorvDevColumn* column, Qt::KeyboardModifiers modifiers)
{
    const bool editing =
        m_dataset && (m_dataset->state() == DatasetState::Edit || m_dataset->state() == DatasetState::Insert);
    // A click sorts only outside Edit and Insert state, so a record being changed is not reordered
    // under the user. Ctrl and columns marked ssNoSorting skip the sort as well, but OnTitlesClick
    // below is called in every case.
    if (m_sortByTitleClick && m_dataset && !editing && column && !(modifiers & Qt::ControlModifier) &&
        column->SortState() != TZorvDevSorting::ssNoSorting) {
        using S = TZorvDevSorting;
        // In exclusive mode a click switches between ascending and descending, starting with
        // ascending. Otherwise it goes from unsorted to ascending, descending and back to
        // unsorted; the descending step passes the column's own rank, so it keeps its place among
        // the sorted columns.
        if (m_sortExclusive) {
            column->ApplySort(column->SortState() == S::ssAscending ? S::ssDescending : S::ssAscending, 0, false);
        } else if (column->SortState() == S::ssAscending) {
            column->ApplySort(S::ssDescending, column->SortIndex(), true);
        } else if (column->SortState() == S::ssDescending) {
            column->ApplySort(S::ssUnsorted, -1, true);
        } else {
            column->ApplySort(S::ssAscending, -1, true);
        }
    }
    if (OnTitlesClick)
        OnTitlesClick(this);
}

// ---------------------------------------------------------------- check boxes and editing

TZorvColumnDrawStyle TZorvDevDbGrid::ShownDrawStyle(const TZorvDevColumn* column) const
{
    if (!column)
        return TZorvColumnDrawStyle::cdsDefault;
    const TZorvColumnDrawStyle style = column->DrawStyle();
    if (!m_designer)
        return style;
    using O = TZorvDevDbGridDesignerOption;
    switch (style) {
    case TZorvColumnDrawStyle::cdsCheckBox:
        return m_designer->HasOption(O::doShowCheckBoxes) ? style : TZorvColumnDrawStyle::cdsDefault;
    case TZorvColumnDrawStyle::cdsListImage:
        return m_designer->HasOption(O::doShowBitmaps) ? style : TZorvColumnDrawStyle::cdsDefault;
    case TZorvColumnDrawStyle::cdsIndex:
    case TZorvColumnDrawStyle::cdsIndexFixed:
        return m_designer->HasOption(O::doShowIndices) ? style : TZorvColumnDrawStyle::cdsDefault;
    default:
        return style;
    }
}

bool TZorvDevDbGrid::showsCheckBox(int column) const
{
    return ShownDrawStyle(m_columns.Items(column)) == TZorvColumnDrawStyle::cdsCheckBox;
}

bool TZorvDevDbGrid::CanEditColumn(int column) const
{
    const TZorvDevColumn* c = m_columns.Items(column);
    if (!c || m_readOnly || !HasOption(TDBGridOption::dgEditing) || c->ReadOnly())
        return false;
    // No in-place editor on check-box or index columns.
    const TZorvColumnDrawStyle style = c->DrawStyle();
    return style != TZorvColumnDrawStyle::cdsCheckBox && style != TZorvColumnDrawStyle::cdsIndex &&
           style != TZorvColumnDrawStyle::cdsIndexFixed;
}

// Every request to open an editor passes through here, so the column rules hold for keys, clicks
// and direct calls alike.
bool TZorvDevDbGrid::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event)
{
    if (index.isValid() && !CanEditColumn(index.column()))
        return false;
    return QTableView::edit(index, trigger, event);
}

void TZorvDevDbGrid::toggleCheckCell()
{
    TZorvDevColumn* column = SelectedColumn();
    // Tests the shown style, so a value cannot be toggled while the designer hides its box.
    if (!column || !showsCheckBox(column->Index()))
        return;
    try {
        column->ToggleCheck();
    } catch (const AbortOperation&) {
    } catch (const DataError& e) {
        ShowError(e.message());
    }
    // Repaints after a failure too, so the box shows the value the column really has.
    viewport()->update();
}

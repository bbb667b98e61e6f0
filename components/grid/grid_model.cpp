/*
 * Presents a dataset model with the grid's own columns: m_map holds the source column of each grid
 * column, or -1, and data(), setData() and flags() translate through it. Row numbers are the same
 * in both models. setSource() ties the source's signals to this model's own change notices. The
 * map is rebuilt on a new source, on a source reset and in columnsChanged(), which therefore has
 * to run after the grid's columns change.
 */
#include "components/grid/grid_model.h"

#include "components/grid/db_grid.h"

GridModel::GridModel(TZorvDevDbGrid* grid, QObject* parent) : QAbstractTableModel(parent), m_grid(grid) {}

void GridModel::setSource(DatasetModel* source)
{
    beginResetModel();
    // Left connected, the former source would go on announcing its rows and resets here. A null
    // source is allowed: the model then has columns but no rows.
    for (const auto& c : m_connections)
        disconnect(c);
    m_connections.clear();
    m_source = source;
    connectSource();
    rebuildMap();
    endResetModel();
}

void GridModel::connectSource()
{
    if (!m_source)
        return;
    DatasetModel* s = m_source;
    m_connections << connect(s, &QAbstractItemModel::modelAboutToBeReset, this, [this] { beginResetModel(); });
    m_connections << connect(s, &QAbstractItemModel::modelReset, this, [this] {
        // The map is renewed before the reset ends, because views read the column count and data
        // again as soon as it does.
        rebuildMap();
        endResetModel();
    });
    m_connections << connect(s, &QAbstractItemModel::rowsAboutToBeInserted, this,
                             [this](const QModelIndex&, int first, int last) { beginInsertRows({}, first, last); });
    m_connections << connect(s, &QAbstractItemModel::rowsInserted, this, [this] { endInsertRows(); });
    m_connections << connect(s, &QAbstractItemModel::rowsAboutToBeRemoved, this,
                             [this](const QModelIndex&, int first, int last) { beginRemoveRows({}, first, last); });
    m_connections << connect(s, &QAbstractItemModel::rowsRemoved, this, [this] { endRemoveRows(); });
    m_connections << connect(s, &QAbstractItemModel::rowsAboutToBeMoved, this,
                             [this](const QModelIndex&, int first, int last, const QModelIndex&, int to) {
                                 // Both sides count the target row as it stands before the move,
                                 // so it passes unchanged.
                                 beginMoveRows({}, first, last, {}, to);
                             });
    m_connections << connect(s, &QAbstractItemModel::rowsMoved, this, [this] { endMoveRows(); });
    m_connections << connect(s, &QAbstractItemModel::layoutAboutToBeChanged, this,
                             [this] { Q_EMIT layoutAboutToBeChanged(); });
    m_connections << connect(s, &QAbstractItemModel::layoutChanged, this, [this] { Q_EMIT layoutChanged(); });
    m_connections << connect(
        s, &QAbstractItemModel::dataChanged, this, [this](const QModelIndex& topLeft, const QModelIndex& bottomRight) {
            // One source column may feed several grid columns, so the whole width is reported:
            // with three columns, a change to one cell of row 4 is announced for columns 0 to 2.
            if (m_columns > 0 && topLeft.isValid() && bottomRight.isValid())
                Q_EMIT dataChanged(index(topLeft.row(), 0), index(bottomRight.row(), m_columns - 1));
        });
}

void GridModel::columnsChanged()
{
    beginResetModel();
    // The source follows the grid's fields; its own reset is part of this one.
    if (m_source) {
        const QSignalBlocker blocker(m_source);
        QStringList names;
        const TZorvDevDbGridColumns& columns = m_grid->Columns();
        for (int i = 0; i < columns.Count(); ++i) {
            const QString name = columns.Items(i)->FieldName();
            // A field is requested once, whatever its case: columns "Name", "Ort", "NAME" and one
            // without a field ask for "Name" and "Ort".
            if (!name.isEmpty() && !names.contains(name, Qt::CaseInsensitive))
                names << name;
        }
        m_source->setColumns(names);
    }
    // Has to follow setColumns(), since columnOf() must answer for the new set of source columns.
    rebuildMap();
    endResetModel();
}

void GridModel::rebuildMap()
{
    const TZorvDevDbGridColumns& columns = m_grid->Columns();
    m_columns = columns.Count();
    m_map.resize(m_columns);
    for (int i = 0; i < m_columns; ++i) {
        const QString name = columns.Items(i)->FieldName();
        m_map[i] = m_source && !name.isEmpty() ? m_source->columnOf(name) : -1;
    }
}

int GridModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() || !m_source ? 0 : m_source->rowCount();
}

int GridModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_columns;
}

QVariant GridModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || !m_source || index.column() >= m_columns)
        return {};
    const TZorvDevColumn* column = m_grid->Columns().Items(index.column());
    if (!column)
        return {};
    const TZorvColumnDrawStyle style = column->DrawStyle();
    const bool indexColumn = style == TZorvColumnDrawStyle::cdsIndex || style == TZorvColumnDrawStyle::cdsIndexFixed;
    // Answered before the map is consulted, so columns without a field know their record number
    // too.
    if (role == RecordNumberRole)
        return index.row() + 1;
    if (role == Qt::TextAlignmentRole)
        return QVariant(column->Alignment() | Qt::AlignVCenter);
    // Index columns count rows from 1 and need no field: row 0 shows "1".
    if (indexColumn && role == Qt::DisplayRole)
        return QString::number(index.row() + 1);
    const int sc = m_map.value(index.column(), -1);
    if (sc < 0)
        return {};
    return m_source->data(m_source->index(index.row(), sc), role);
}

bool GridModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    // flags() is the gate for writing: the source's cell must be editable and the grid must agree
    // through CanEditColumn().
    if (!index.isValid() || !m_source || !(flags(index) & Qt::ItemIsEditable))
        return false;
    const int sc = m_map.value(index.column(), -1);
    return sc >= 0 && m_source->setData(m_source->index(index.row(), sc), value, role);
}

QVariant GridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole) {
        if (const TZorvDevColumn* c = m_grid->Columns().Items(section))
            return c->TitleCaption();
        return {};
    }
    if (orientation == Qt::Vertical && role == Qt::DisplayRole)
        return section + 1;
    return {};
}

Qt::ItemFlags GridModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
    const int sc = m_map.value(index.column(), -1);
    if (sc >= 0 && m_source && (m_source->flags(m_source->index(index.row(), sc)) & Qt::ItemIsEditable) &&
        m_grid->CanEditColumn(index.column()))
        f |= Qt::ItemIsEditable;
    return f;
}

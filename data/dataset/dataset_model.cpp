/*
 * Presents the records and fields of a dataset to Qt views as a flat table. The dataset's paired
 * signals are turned into the model's begin and end calls, and after construction the row count
 * changes only inside such a pair, so views work with the count last announced to them. Reads go
 * from the cell's column to a field and then to the dataset by row number, leaving the cursor
 * alone. Writes put the dataset's cursor on the row first and then use its edit state.
 */
#include "data/dataset/dataset_model.h"

#include "data/core/db_error.h"

DatasetModel::DatasetModel(Dataset* dataset, QObject* parent) : QAbstractTableModel(parent), m_dataset(dataset)
{
    Q_ASSERT(dataset);
    refreshColumns();
    m_rows = dataset->active() ? dataset->recordCount() : 0;

    connect(dataset, &Dataset::viewAboutToReset, this, [this] { beginResetModel(); });
    connect(dataset, &Dataset::viewReset, this, [this] { resetFromDataset(); });
    connect(dataset, &Dataset::rowAboutToBeInserted, this, [this](int row) { beginInsertRows({}, row, row); });
    // The count goes up before endInsertRows, because views ask for rowCount during that call and
    // must already find the new row.
    connect(dataset, &Dataset::rowInserted, this, [this](int) {
        ++m_rows;
        endInsertRows();
    });
    connect(dataset, &Dataset::rowAboutToBeRemoved, this, [this](int row) { beginRemoveRows({}, row, row); });
    connect(dataset, &Dataset::rowRemoved, this, [this](int) {
        --m_rows;
        endRemoveRows();
    });
    // Qt takes the target as the row in front of which the moved one lands, counted before the
    // move: taking row 2 down one place needs 4 here, not 3.
    connect(dataset, &Dataset::rowAboutToMove, this,
            [this](int from, int to) { beginMoveRows({}, from, from, {}, to); });
    connect(dataset, &Dataset::rowMoved, this, [this](int, int) { endMoveRows(); });
    connect(dataset, &Dataset::rowChanged, this, [this](int row) {
        // A row outside the announced count, or a model without columns, has no valid index to
        // report.
        if (row >= 0 && row < m_rows && !m_columns.isEmpty())
            Q_EMIT dataChanged(index(row, 0), index(row, static_cast<int>(m_columns.size()) - 1));
    });
}

// Second half of a reset: beginResetModel must already have run, which the viewAboutToReset
// connection does.
void DatasetModel::resetFromDataset()
{
    refreshColumns();
    m_rows = m_dataset && m_dataset->active() ? m_dataset->recordCount() : 0;
    endResetModel();
}

void DatasetModel::refreshColumns()
{
    m_columns.clear();
    if (!m_dataset)
        return;
    if (m_columnNames.isEmpty()) {
        for (Field* f : m_dataset->fields()) {
            if (f->visible())
                m_columns << f;
        }
    } else {
        // Names the dataset does not know are dropped, so later columns move up: with A, X, B and
        // no field X, B becomes column 1.
        for (const QString& name : m_columnNames) {
            if (Field* f = m_dataset->findField(name))
                m_columns << f;
        }
    }
}

void DatasetModel::setColumns(const QStringList& fieldNames)
{
    beginResetModel();
    m_columnNames = fieldNames;
    refreshColumns();
    endResetModel();
}

Field* DatasetModel::fieldAt(int column) const
{
    return column >= 0 && column < m_columns.size() ? m_columns[column] : nullptr;
}

// Gives -1 for a field that is not shown; fieldAt turns that into a null pointer.
int DatasetModel::columnOf(const QString& fieldName) const
{
    for (int i = 0; i < m_columns.size(); ++i) {
        if (m_columns[i]->fieldName().compare(fieldName, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

int DatasetModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_rows;
}

int DatasetModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_columns.size());
}

QVariant DatasetModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || !m_dataset || index.row() >= m_rows)
        return {};
    Field* field = fieldAt(index.column());
    // The dataset can hold fewer records than announced while its controls are off, so its own
    // count is checked as well.
    if (!field || index.row() >= m_dataset->recordCount())
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return m_dataset->rowDisplayText(index.row(), *field);
    case Qt::EditRole:
    case ValueRole:
        return m_dataset->rowValue(index.row(), *field);
    case Qt::TextAlignmentRole:
        switch (field->dataType()) {
        case FieldType::Integer:
        case FieldType::LargeInt:
        case FieldType::Float:
        case FieldType::Currency:
        case FieldType::Bcd:
            return QVariant(Qt::AlignRight | Qt::AlignVCenter);
        default:
            return QVariant(Qt::AlignLeft | Qt::AlignVCenter);
        }
    default:
        return {};
    }
}

bool DatasetModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (role != Qt::EditRole || !index.isValid() || !m_dataset)
        return false;
    Field* field = fieldAt(index.column());
    if (!field || field->readOnly() || m_dataset->readOnly())
        return false;
    try {
        // Record numbers start at 1, so row 4 is record 5. The cursor is set only when it stands
        // elsewhere, because setRecNo ends a pending edit; several cells of one record thus stay
        // in one edit.
        if (m_dataset->recNo() != index.row() + 1)
            m_dataset->setRecNo(index.row() + 1);
        m_dataset->edit();
        field->setValue(value);
    } catch (const DataError&) {
        return false;
    } catch (const AbortOperation&) {
        return false;
    }
    return true;
}

QVariant DatasetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole) {
        if (Field* f = fieldAt(section))
            return f->displayLabel();
        return {};
    }
    if (orientation == Qt::Vertical && role == Qt::DisplayRole)
        return section + 1;
    return {};
}

Qt::ItemFlags DatasetModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
    Field* field = fieldAt(index.column());
    if (field && !field->readOnly() && m_dataset && !m_dataset->readOnly())
        f |= Qt::ItemIsEditable;
    return f;
}

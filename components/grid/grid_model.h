#pragma once

#include <QAbstractTableModel>
#include <QPointer>
#include <QVector>

#include "data/dataset/dataset_model.h"

class TZorvDevDbGrid;

// What a data grid shows of its dataset's item model: one row per record as the dataset
// model has them, one column per grid column (a column may name no field, or a field twice).
// Rows, resets and changes of the dataset model are passed on as they come.
class GridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // Whole record number of a row (index columns); the raw field value is DatasetModel::ValueRole.
    static constexpr int RecordNumberRole = Qt::UserRole + 2;

    GridModel(TZorvDevDbGrid* grid, QObject* parent = nullptr);

    void setSource(DatasetModel* source);
    DatasetModel* source() const { return m_source; }
    // Reads the grid's columns again (a reset).
    void columnsChanged();
    // The source column of a grid column; -1 for none.
    int sourceColumn(int column) const { return column >= 0 && column < m_map.size() ? m_map[column] : -1; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    void rebuildMap();
    void connectSource();

    TZorvDevDbGrid* m_grid;
    QPointer<DatasetModel> m_source;
    QVector<int> m_map;
    int m_columns = 0;
    QList<QMetaObject::Connection> m_connections;
};

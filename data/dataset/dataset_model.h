#pragma once

#include <QAbstractTableModel>
#include <QPointer>

#include "data/dataset/dataset.h"

// Item model over a dataset for grids, lists and combo boxes: one row per visible record,
// one column per visible field (or the columns given). Edits go through the dataset
// (edit, set value; the post follows when the record is left).
class DatasetModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // Raw value of a cell (the field's value, not its text).
    static constexpr int ValueRole = Qt::UserRole + 1;

    explicit DatasetModel(Dataset* dataset, QObject* parent = nullptr);

    Dataset* dataset() const { return m_dataset; }
    // Field names shown as columns; empty: every visible field.
    void setColumns(const QStringList& fieldNames);
    Field* fieldAt(int column) const;
    int columnOf(const QString& fieldName) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    void resetFromDataset();
    void refreshColumns();

    QPointer<Dataset> m_dataset;
    QStringList m_columnNames;
    QList<Field*> m_columns;
    int m_rows = 0; // as last announced; the dataset may change silently while controls are off
};

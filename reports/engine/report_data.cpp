/*
 * Gives reports access by row and field position to a live dataset or to rows held in memory.
 * Callers resolve a name with fieldIndex() and pass the result to value(), where an index of -1
 * yields an invalid QVariant, as other positions out of range do.
 */
#include "reports/engine/report_data.h"

#include "data/dataset/dataset.h"

DatasetReportSource::DatasetReportSource(const QString& name, Dataset* dataset) : m_name(name), m_dataset(dataset) {}

int DatasetReportSource::rowCount() const
{
    // The QPointer turns null when the dataset is destroyed, so a closed or deleted dataset reads
    // as empty.
    return m_dataset && m_dataset->active() ? m_dataset->recordCount() : 0;
}

QStringList DatasetReportSource::fieldNames() const
{
    return m_dataset ? m_dataset->fieldNames() : QStringList();
}

int DatasetReportSource::fieldIndex(const QString& field) const
{
    if (!m_dataset)
        return -1;
    const QList<Field*> fields = m_dataset->fields();
    for (int i = 0; i < fields.size(); ++i)
        if (fields[i]->fieldName().compare(field, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QVariant DatasetReportSource::value(int row, int field) const
{
    if (!m_dataset || !m_dataset->active() || row < 0 || row >= m_dataset->recordCount() || field < 0 ||
        field >= m_dataset->fieldCount())
        return {};
    const QVariant v = m_dataset->rowValue(row, m_dataset->field(field));
    return IsNullValue(v) ? QVariant() : v;
}

int DatasetReportSource::currentRow() const
{
    // recNo() counts from 1: record 3 is row 2. Without a current record the first row is used.
    return m_dataset && m_dataset->active() && m_dataset->recNo() > 0 ? m_dataset->recNo() - 1 : 0;
}

TableReportSource::TableReportSource(const QString& name, const QStringList& fields) : m_name(name), m_fields(fields)
{
    // Keys are lower-cased to match fieldIndex(). Of names differing only in case, the last one
    // wins.
    for (int i = 0; i < fields.size(); ++i)
        m_index.insert(fields[i].toLower(), i);
}

int TableReportSource::fieldIndex(const QString& field) const
{
    return m_index.value(field.toLower(), -1);
}

QVariant TableReportSource::value(int row, int field) const
{
    if (row < 0 || row >= rowCount() || field < 0)
        return {};
    const QVariantList& values = m_rows[static_cast<size_t>(row)];
    // A row may hold fewer values than there are fields.
    return field < values.size() ? values[field] : QVariant();
}

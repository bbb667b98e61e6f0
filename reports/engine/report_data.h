#pragma once

#include <QHash>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <vector>

#include "data/dataset/dataset.h"

// The rows a report reads under one name. Rows are read by position: preparing a report never
// moves the cursor of a screen's dataset.
class ReportDataSource {
public:
    virtual ~ReportDataSource() = default;
    virtual QString name() const = 0;
    virtual int rowCount() const = 0;
    virtual QStringList fieldNames() const = 0;
    // -1 for an unknown field; names compare without regard to case.
    virtual int fieldIndex(const QString& field) const = 0;
    // NULL is an invalid QVariant; so is every value of row -1 (a band printed without rows).
    virtual QVariant value(int row, int field) const = 0;
    // The row read while no band walks the source (the script, a title, a dataset the script
    // opened): the first, or the current row of a screen's dataset.
    virtual int currentRow() const { return 0; }
};

// A dataset of the dataset layer (the frame's registered datasets and queries).
class DatasetReportSource : public ReportDataSource {
public:
    DatasetReportSource(const QString& name, Dataset* dataset);
    QString name() const override { return m_name; }
    int rowCount() const override;
    QStringList fieldNames() const override;
    int fieldIndex(const QString& field) const override;
    QVariant value(int row, int field) const override;
    int currentRow() const override;
    Dataset* dataset() const { return m_dataset; }

private:
    QString m_name;
    QPointer<Dataset> m_dataset;
};

// Rows built in code (built-in reports, tests).
class TableReportSource : public ReportDataSource {
public:
    TableReportSource(const QString& name, const QStringList& fields);
    void addRow(const QVariantList& values) { m_rows.push_back(values); }
    QString name() const override { return m_name; }
    int rowCount() const override { return static_cast<int>(m_rows.size()); }
    QStringList fieldNames() const override { return m_fields; }
    int fieldIndex(const QString& field) const override;
    QVariant value(int row, int field) const override;

private:
    QString m_name;
    QStringList m_fields;
    QHash<QString, int> m_index;
    std::vector<QVariantList> m_rows;
};

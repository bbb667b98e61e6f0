#pragma once

#include <QObject>
#include <QPointer>
#include <QVariant>

#include <functional>

#include "data/dataset/dataset.h"

// The tie between a data-aware control and one field of a dataset: it tells the control when
// to show the field anew (another record, a reset, a change by someone else, the way back to
// browsing) and when to hand over its value (the dataset asks before a post).
class FieldDataLink : public QObject {
    Q_OBJECT
public:
    explicit FieldDataLink(QObject* parent = nullptr);

    void setDataSource(Dataset* dataset);
    Dataset* dataSource() const { return m_dataset; }
    void setFieldName(const QString& name);
    const QString& fieldName() const { return m_fieldName; }

    // The field while the dataset is open; nullptr otherwise.
    Field* field() const;
    bool editing() const;
    // Puts a browsing dataset into edit state; answers whether it is editing afterwards.
    [[nodiscard]] bool edit();
    // The control holds a value the field does not have yet.
    bool modified() const { return m_modified; }
    void setModified(bool on) { m_modified = on; }
    // Writes into the field without the control being told to show it anew.
    void write(const QVariant& value);

    // Show the field's value now.
    std::function<void()> OnDataChange;
    // Hand the control's value to the field now (only called while modified).
    std::function<void()> OnUpdateData;

private:
    void dataChange();

    QPointer<Dataset> m_dataset;
    QString m_fieldName;
    QList<QMetaObject::Connection> m_connections;
    bool m_modified = false;
    bool m_writing = false;
};

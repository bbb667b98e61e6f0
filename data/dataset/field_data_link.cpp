/*
 * Turns the signals of one dataset into the two callbacks of a control. setDataSource() makes the
 * connections, dataChange() leads to OnDataChange, and write() goes the other way while m_writing
 * is set. The field is looked up by name at each use, so name and dataset may be set in either
 * order.
 */
#include "data/dataset/field_data_link.h"

#include "data/core/scope_guard.h"

FieldDataLink::FieldDataLink(QObject* parent) : QObject(parent) {}

void FieldDataLink::setDataSource(Dataset* dataset)
{
    for (const auto& c : std::as_const(m_connections))
        disconnect(c);
    m_connections.clear();
    // A value still pending for the old dataset is dropped, not written.
    m_modified = false;
    m_dataset = dataset;
    if (dataset) {
        m_connections << connect(dataset, &Dataset::currentChanged, this, &FieldDataLink::dataChange);
        m_connections << connect(dataset, &Dataset::viewReset, this, &FieldDataLink::dataChange);
        m_connections << connect(dataset, &Dataset::fieldChanged, this, [this](Field* f) {
            // A calculated or looked-up field follows the fields it is made of.
            const Field* shown = field();
            // A null field counts as a change to whichever field is shown. During write() the
            // signal only echoes the link's own value and is skipped.
            if (!m_writing && (!f || f == shown || (shown && shown->fieldKind() != FieldKind::Data)))
                dataChange();
        });
        // Entering edit state is no data change: re-reading then would drop a value that is
        // on its way into the field.
        m_connections << connect(dataset, &Dataset::stateChanged, this, [this] {
            if (m_dataset &&
                (m_dataset->state() == DatasetState::Browse || m_dataset->state() == DatasetState::Inactive))
                dataChange();
        });
        m_connections << connect(dataset, &Dataset::updateRecordRequested, this, [this] {
            if (m_modified && OnUpdateData)
                OnUpdateData();
        });
    }
    dataChange();
}

void FieldDataLink::setFieldName(const QString& name)
{
    m_fieldName = name;
    dataChange();
}

Field* FieldDataLink::field() const
{
    if (!m_dataset || !m_dataset->active() || m_fieldName.isEmpty())
        return nullptr;
    return m_dataset->findField(m_fieldName);
}

bool FieldDataLink::editing() const
{
    return m_dataset && (m_dataset->state() == DatasetState::Edit || m_dataset->state() == DatasetState::Insert);
}

bool FieldDataLink::edit()
{
    if (!m_dataset || !m_dataset->active())
        return false;
    if (!editing())
        m_dataset->edit();
    return editing();
}

void FieldDataLink::write(const QVariant& value)
{
    Field* f = field();
    if (!f)
        return;
    {
        ScopedValue writing(m_writing, true);
        f->setValue(value);
    }
    // Reached only when setValue() did not throw: a refused value stays marked as modified and is
    // asked for again at the next updateRecordRequested.
    m_modified = false;
}

void FieldDataLink::dataChange()
{
    if (OnDataChange)
        OnDataChange();
}

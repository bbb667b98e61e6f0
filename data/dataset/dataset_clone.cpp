// Clones of a dataset: the rows of the source under a cursor and filter of their own.
#include "data/core/db_error.h"
#include "data/dataset/dataset.h"
#include "data/dataset/dataset_rows.h"

void Dataset::cloneCursor(const Dataset& source)
{
    if (&source == this)
        throw DataError(QStringLiteral("Eine Datenmenge kann nicht sich selbst klonen."));
    if (!source.active())
        throw DataError(source.messageOwner() +
                        QStringLiteral("Operation bei geschlossener Datenmenge nicht ausführbar"));
    close();
    m_fields.clear();
    m_slotCount = 0;
    m_autoFields = false;
    for (const auto& f : source.m_fields) {
        Field& copy = addField(f->definition());
        copy.setDisplayFormat(f->displayFormat());
        copy.setDisplayWidth(f->displayWidth());
        copy.setVisible(f->visible());
    }
    m_rows.clear();
    m_deleted.clear();
    m_rows.reserve(source.m_rows.size());
    for (const auto& row : source.m_rows) {
        // A row being inserted in the source is nothing the clone holds yet.
        if (row.get() == source.m_insertRow)
            continue;
        auto copy = std::make_unique<Row>();
        copy->id = m_nextRowId++;
        copy->values = source.m_state == DatasetState::Edit && row.get() == source.currentRow() ? source.m_editBackup
                                                                                                : row->values;
        m_rows.push_back(std::move(copy));
    }
    m_commandText.clear();
    m_updateMode = UpdateMode::None;
    m_readOnly = true;
    m_filterCaseInsensitive = source.filterIgnoresCase();
    showOpenedRows();
    if (AfterOpen)
        AfterOpen(*this);
}

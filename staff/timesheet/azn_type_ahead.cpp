/*
 * Keeps one case-folded text per row in a vector indexed by row id minus the first id met, folding
 * a row when it is first asked for or ahead through fill.
 */
#include "staff/timesheet/azn_type_ahead.h"

#include "data/dataset/dataset.h"

const QString& AznSuchTexte::text(const Dataset& dataset)
{
    const quint64 id = dataset.rowId();
    const auto folded = [&dataset, this] {
        QString text = dataset.field(m_field).asString().toCaseFolded();
        // A null text marks a slot not folded yet, so an empty value is kept as empty but non-null
        // and folded only once.
        return text.isNull() ? QString(QLatin1String("")) : text;
    };
    if (m_texts.empty()) {
        m_base = id;
        m_texts.reserve(static_cast<size_t>(dataset.recordCount()));
    }
    if (id < m_base) {
        m_single = folded();
        return m_single;
    }
    const size_t slot = id - m_base;
    if (slot >= m_texts.size())
        m_texts.resize(slot + 1);
    if (m_texts[slot].isNull())
        m_texts[slot] = folded();
    return m_texts[slot];
}

void AznSuchTexte::fill(Dataset& dataset)
{
    // One pass of a filter that keeps every row visits each row with its id.
    const bool filtered = dataset.filtered();
    dataset.setFilterFunction([this](const Dataset& row) {
        (void)text(row);
        return true;
    });
    dataset.setFiltered(true);
    dataset.setFiltered(filtered);
    dataset.setFilterFunction({});
}

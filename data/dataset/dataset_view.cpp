// The rows a dataset shows: its filter and its sort order.
#include <QList>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "data/core/scope_guard.h"
#include "data/dataset/dataset.h"
#include "data/dataset/dataset_rows.h"
#include "data/dataset/dataset_sort.h"
#include "data/dataset/filter_expression.h"

// The filters are given the dataset and not the row, so m_filterRow has to point at the row under
// test while they run. With both an expression and a function set, a row must pass both, and the
// function is not asked once the expression has refused.
bool Dataset::rowVisible(Row* row) const
{
    if (!m_filtered || (!m_filterExpr && !m_filterFunction))
        return true;
    ScopedValue peek(const_cast<Dataset*>(this)->m_filterRow, row);
    bool ok = true;
    if (m_filterExpr)
        ok = m_filterExpr->matches(*this, filterIgnoresCase());
    if (ok && m_filterFunction)
        ok = m_filterFunction(*this);
    return ok;
}

bool Dataset::filterIgnoresCase() const
{
    // Rows read by a statement compare text without case, as the screens' filters expect.
    return m_filterCaseInsensitive || !m_commandText.isEmpty();
}

// Compares key by key; the first key that differs decides. Equal rows give false in both
// directions, for descending keys too, as a strict ordering demands. NULL comes first ascending
// and therefore last descending.
bool Dataset::rowLess(const Row* a, const Row* b) const
{
    for (const SortKey& key : m_sortKeys) {
        const Field* f = findField(key.field);
        if (!f)
            continue;
        const int c = CompareSortValues(valueOf(a, *f), valueOf(b, *f), f->dataType());
        if (c != 0)
            return key.descending ? c > 0 : c < 0;
    }
    return false;
}

void Dataset::sortView()
{
    if (m_sortKeys.isEmpty() || m_view.size() < 2)
        return;
    // fields and specs must stay in step, since SortOrder passes one key index that is used for
    // both. A key whose field is not found is therefore left out of both lists.
    std::vector<const Field*> fields;
    std::vector<SortKeySpec> specs;
    bool stored = true; // lookup fields ask another dataset, which is not safe from other threads
    for (const SortKey& key : m_sortKeys) {
        if (const Field* f = findField(key.field)) {
            fields.push_back(f);
            specs.push_back({f->dataType(), key.descending});
            // A single lookup key is enough to keep the reading of all keys on one thread.
            stored = stored && f->fieldKind() != FieldKind::Lookup;
        }
    }
    if (fields.empty())
        return;
    const std::vector<std::uint32_t> order = SortOrder(
        m_view.size(), specs, [&](size_t row, size_t key) { return valueOf(m_view[row], *fields[key]); }, stored);
    // The order holds positions in the old view: {2, 0, 1} puts the third row first. The rows go
    // into a second vector because m_view is still being read by those positions.
    std::vector<Row*> sorted;
    sorted.reserve(m_view.size());
    for (const std::uint32_t i : order)
        sorted.push_back(m_view[i]);
    m_view = std::move(sorted);
}

void Dataset::rebuildView()
{
    // Must be taken before the view is cleared, since currentRow() looks it up in m_view.
    Row* current = currentRow();
    if (!controlsDisabled())
        Q_EMIT viewAboutToReset();
    m_view.clear();
    m_view.reserve(m_rows.size());
    for (auto& row : m_rows) {
        if (rowVisible(row.get()))
            m_view.push_back(row.get());
    }
    sortView();
    // The cursor follows the row, not its position. If the filter has dropped that row, the cursor
    // goes to the first one; an empty view leaves it at -1, with m_bof and m_eof both true.
    int index = current ? findViewIndex(current) : -1;
    if (index < 0 && !m_view.empty())
        index = 0;
    m_cursor = index;
    m_bof = m_cursor <= 0;
    m_eof = m_view.empty();
    if (!controlsDisabled())
        Q_EMIT viewReset();
}

int Dataset::findViewIndex(const Row* row) const
{
    // Tries the cursor position first to spare the linear search. During rebuildView m_cursor
    // still belongs to the old view, hence the range check and the comparison of the row itself.
    if (m_cursor >= 0 && m_cursor < static_cast<int>(m_view.size()) && m_view[m_cursor] == row)
        return m_cursor;
    for (int i = 0; i < static_cast<int>(m_view.size()); ++i) {
        if (m_view[i] == row)
            return i;
    }
    return -1;
}

Dataset::Row* Dataset::currentRow() const
{
    if (m_cursor < 0 || m_cursor >= static_cast<int>(m_view.size()))
        return nullptr;
    return m_view[m_cursor];
}

void Dataset::setFilterText(const QString& expression)
{
    // Built before any member changes, so an exception from the constructor leaves the former
    // filter in place. Blank text gives no expression, which rowVisible takes as no restriction.
    std::unique_ptr<FilterExpression> expr;
    if (!expression.trimmed().isEmpty())
        expr = std::make_unique<FilterExpression>(expression);
    m_filterText = expression;
    m_filterExpr = std::move(expr);
    if (active() && m_filtered) {
        checkBrowseMode();
        rebuildView();
        if (!controlsDisabled())
            Q_EMIT currentChanged();
    }
}

void Dataset::setFilterFunction(std::function<bool(const Dataset&)> predicate)
{
    m_filterFunction = std::move(predicate);
    if (active() && m_filtered) {
        checkBrowseMode();
        rebuildView();
        if (!controlsDisabled())
            Q_EMIT currentChanged();
    }
}

void Dataset::setFilterCaseInsensitive(bool on)
{
    m_filterCaseInsensitive = on;
    if (active() && m_filtered)
        rebuildView();
}

void Dataset::setFiltered(bool on)
{
    if (m_filtered == on)
        return;
    m_filtered = on;
    if (active()) {
        checkBrowseMode();
        rebuildView();
        if (!controlsDisabled())
            Q_EMIT currentChanged();
        if (AfterScroll)
            AfterScroll(*this);
    }
}

void Dataset::setIndexFieldNames(const QString& fields)
{
    QList<SortKey> keys;
    for (const QString& part : fields.split(u';', Qt::SkipEmptyParts)) {
        QString name = part.trimmed();
        bool desc = false;
        // The space belongs to the suffix, so a field merely ending in "desc" keeps its name.
        // "Name; Datum DESC" gives Name ascending and Datum descending.
        if (name.endsWith(QLatin1String(" DESC"), Qt::CaseInsensitive)) {
            desc = true;
            name.chop(5);
        } else if (name.endsWith(QLatin1String(" ASC"), Qt::CaseInsensitive)) {
            name.chop(4);
        }
        keys << SortKey{name.trimmed(), desc};
    }
    setSortKeys(keys);
}

void Dataset::setSortKeys(const QList<SortKey>& keys)
{
    for (const SortKey& key : keys)
        fieldByName(key.field); // unknown names fail here, not later
    // Assigned only after all names have been looked up, so a failure there keeps the old keys. An
    // empty list brings back the order of m_rows at the next rebuild.
    m_sortKeys = keys;
    if (active()) {
        checkBrowseMode();
        rebuildView();
        if (!controlsDisabled())
            Q_EMIT currentChanged();
    }
}

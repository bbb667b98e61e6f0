// Moving a dataset's cursor: first to last, bookmarks, locating a row and looking values up.
#include <QHash>

#include <algorithm>

#include "data/core/db_error.h"
#include "data/dataset/dataset.h"
#include "data/dataset/dataset_rows.h"

// Callers end a pending edit first (checkBrowseMode): posting or cancelling it can move rows.
void Dataset::doScroll(int newCursor)
{
    // Staying on the same row raises no events. BeforeScroll still sees the old row, so an
    // exception from it leaves the cursor unmoved. Disabled controls silence currentChanged but
    // not AfterScroll. The callers set m_bof and m_eof after this returns.
    if (newCursor == m_cursor)
        return;
    if (BeforeScroll)
        BeforeScroll(*this);
    m_cursor = newCursor;
    if (!controlsDisabled())
        Q_EMIT currentChanged();
    if (AfterScroll)
        AfterScroll(*this);
}

void Dataset::first()
{
    checkActive();
    checkBrowseMode();
    if (!m_view.empty())
        doScroll(0);
    m_bof = true;
    // An empty view is at its beginning and its end at once, so loops that test either flag stop
    // immediately.
    m_eof = m_view.empty();
}

void Dataset::last()
{
    checkActive();
    checkBrowseMode();
    if (!m_view.empty())
        doScroll(static_cast<int>(m_view.size()) - 1);
    m_eof = true;
    m_bof = m_view.empty();
}

// m_eof is set only by a step that finds no further row, not by arriving on the last one. With
// three rows, two calls after first() reach the last row with m_eof still false and the third sets
// it, so a loop until the end also handles the last row.
void Dataset::next()
{
    checkActive();
    checkBrowseMode();
    if (m_cursor + 1 < static_cast<int>(m_view.size())) {
        doScroll(m_cursor + 1);
        m_eof = false;
    } else {
        m_eof = true;
    }
    m_bof = false;
}

void Dataset::prior()
{
    checkActive();
    checkBrowseMode();
    if (m_cursor > 0) {
        doScroll(m_cursor - 1);
        m_bof = false;
    } else {
        m_bof = true;
    }
    m_eof = false;
}

// Moves as far as the view allows and returns the distance really covered. With ten rows and the
// cursor at 7, moveBy(5) stops at 9, returns 2 and sets m_eof; moveBy(2) reaches the same row but
// leaves m_eof false.
int Dataset::moveBy(int distance)
{
    checkActive();
    checkBrowseMode();
    if (m_view.empty())
        return 0;
    const int target = std::clamp(m_cursor + distance, 0, static_cast<int>(m_view.size()) - 1);
    const int moved = target - m_cursor;
    doScroll(target);
    m_bof = distance < 0 && moved != distance;
    m_eof = distance > 0 && moved != distance;
    return moved;
}

void Dataset::setRecNo(int recNo)
{
    checkActive();
    checkBrowseMode();
    if (m_view.empty())
        return;
    // Numbers out of range go to the nearest end: with ten rows, 0 selects the first and 99 the
    // last. Both flags are cleared even there, unlike in first() and last().
    doScroll(std::clamp(recNo, 1, static_cast<int>(m_view.size())) - 1);
    m_bof = m_eof = false;
}

// Holds the row's id rather than its position, so it still finds the row after the order of the
// view has changed.
Bookmark Dataset::bookmark() const
{
    const Row* row = currentRow();
    return row ? Bookmark{row->id} : Bookmark{};
}

quint64 Dataset::rowId() const
{
    // While a calculated or a filtered row is set, that row is meant instead of the one under the
    // cursor; the calculated row takes precedence.
    const Row* row = m_calcRow ? m_calcRow : (m_filterRow ? m_filterRow : currentRow());
    return row ? row->id : 0;
}

bool Dataset::bookmarkValid(const Bookmark& bookmark) const
{
    if (!bookmark.isValid())
        return false;
    // Only rows in the view count, as in gotoBookmark, which throws for a row that is not there.
    return std::any_of(m_view.begin(), m_view.end(), [&](const Row* r) { return r->id == bookmark.id; });
}

void Dataset::gotoBookmark(const Bookmark& bookmark)
{
    checkActive();
    checkBrowseMode();
    for (int i = 0; i < static_cast<int>(m_view.size()); ++i) {
        if (m_view[i]->id == bookmark.id) {
            doScroll(i);
            m_bof = m_eof = false;
            return;
        }
    }
    throw DataError(QStringLiteral("Datensatz nicht gefunden"));
}

bool Dataset::locate(const QString& keyField, const QVariant& value, LocateOptions options)
{
    return locate(keyField, QVariantList{value}, options);
}

// Goes to the first row in view order whose fields all match. Without a match the cursor and both
// flags stay as they were, though a pending edit has already been ended by then.
bool Dataset::locate(const QString& keyFields, const QVariantList& values, LocateOptions options)
{
    checkActive();
    checkBrowseMode();
    const std::vector<Field*> fields = resolveFields(keyFields);
    if (fields.size() != static_cast<size_t>(values.size()))
        throw DataError(QStringLiteral("Unterschiedliche Anzahl von Argumenten!"));

    // The search values in the fields' own types; a value that does not fit matches nothing.
    QVariantList wanted;
    for (size_t i = 0; i < fields.size(); ++i) {
        try {
            wanted << fields[i]->convert(values[static_cast<int>(i)]);
        } catch (const DataError&) {
            return false;
        }
    }
    for (int r = 0; r < static_cast<int>(m_view.size()); ++r) {
        bool match = true;
        for (size_t i = 0; i < fields.size() && match; ++i) {
            const QVariant have = valueOf(m_view[r], *fields[i]);
            const QVariant& want = wanted[static_cast<int>(i)];
            const FieldType t = fields[i]->dataType();
            const bool text = t == FieldType::String || t == FieldType::WideString || t == FieldType::Memo;
            // NULL matches NULL and nothing else; it is settled here so that the text comparison
            // does not take it for an empty string.
            if (IsNullValue(want) || IsNullValue(have)) {
                match = IsNullValue(want) && IsNullValue(have);
            } else if (text) {
                const QString h = have.toString(), w = want.toString();
                const Qt::CaseSensitivity cs = options.caseInsensitive ? Qt::CaseInsensitive : Qt::CaseSensitive;
                match = options.partialKey ? h.startsWith(w, cs) : h.compare(w, cs) == 0;
            } else {
                // The options for case and partial keys have no effect on fields that are not
                // text.
                match = FieldValuesEqual(have, want);
            }
        }
        if (match) {
            doScroll(r);
            m_bof = m_eof = false;
            return true;
        }
    }
    return false;
}

// Answers from a hash index over m_rows, not the view, so the cursor stays put and rows absent
// from the view are found too. The index is built on the first call for a set of key fields and
// reused by later ones.
QVariant Dataset::lookup(const QString& keyFields, const QVariantList& values, const QString& resultField) const
{
    if (!active())
        return {};
    const std::vector<Field*> fields = resolveFields(keyFields);
    const Field& result = fieldByName(resultField);
    // The indexes hold plain row pointers and keys made from old values, so they are valid for one
    // m_version only. Whatever removes rows or changes values has to change that number.
    if (m_lookupVersion != m_version) {
        m_lookupIndex.clear();
        m_lookupVersion = m_version;
    }
    const QString indexName = keyFields.toLower();
    auto it = m_lookupIndex.find(indexName);
    if (it == m_lookupIndex.end()) {
        QHash<QString, const Row*> index;
        index.reserve(static_cast<qsizetype>(m_rows.size()));
        for (const auto& row : m_rows) {
            QVariantList keys;
            for (Field* f : fields)
                keys << valueOf(row.get(), *f);
            const QString k = JoinKeyValues(keys, false);
            // With duplicate keys the first row in m_rows wins.
            if (!index.contains(k))
                index.insert(k, row.get());
        }
        it = m_lookupIndex.insert(indexName, index);
    }
    QVariantList converted;
    for (size_t i = 0; i < fields.size() && i < static_cast<size_t>(values.size()); ++i) {
        try {
            // Converting to the field's type gives the search key the same form as the indexed
            // keys; a value that cannot be converted finds nothing.
            converted << fields[i]->convert(values[static_cast<int>(i)]);
        } catch (const DataError&) {
            return {};
        }
    }
    const Row* row = it->value(JoinKeyValues(converted, false));
    return row ? valueOf(row, result) : QVariant();
}

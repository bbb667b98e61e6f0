/*
 * Takes a dataset's current row through edit or insert to post or cancel, deletes rows, and writes
 * changes to a table as SQL. m_rows owns the rows, while m_view holds raw pointers to the visible
 * ones and m_cursor indexes that view, so a row that is freed must leave the view too. In
 * Immediate mode post and deleteRecord write at once through writeChange. In Cached mode changes
 * gather in the rows' status and change records and in m_deleted, until applyUpdates writes them
 * or cancelUpdates discards them. Row signals go out only while controls are enabled.
 */
#include <QPointer>

#include <algorithm>
#include <exception>

#include "data/core/db_connection.h"
#include "data/core/db_error.h"
#include "data/core/scope_guard.h"
#include "data/core/sql_literals.h"
#include "data/dataset/dataset.h"
#include "data/dataset/dataset_rows.h"
#include "data/dataset/statement_builders.h"

// Editing a dataset's rows and writing them back.

// ---------------------------------------------------------------- editing

UpdateStatus Dataset::updateStatus() const
{
    // m_calcRow and m_filterRow go before the cursor. writeChange sets m_filterRow, so a
    // BeforeUpdateRecord handler gets the status of the row being written, not of the current one.
    const Row* row = m_calcRow ? m_calcRow : (m_filterRow ? m_filterRow : currentRow());
    if (!row)
        return UpdateStatus::Unmodified;
    // A row still being inserted gets its Inserted status only in post, so until then it is
    // recognised by its pointer.
    if (row == m_insertRow)
        return UpdateStatus::Inserted;
    return row->status;
}

// Starts an edit of the current row. A second call during an edit or insert does nothing, so the
// first backup survives. On an empty view it appends, and the caller ends up in Insert state
// instead of Edit.
void Dataset::edit()
{
    checkActive();
    if (m_state == DatasetState::Edit || m_state == DatasetState::Insert)
        return;
    if (m_readOnly)
        throw DataError(QStringLiteral("Datenmenge kann nicht geändert werden"));
    if (m_view.empty()) {
        append();
        return;
    }
    if (BeforeEdit)
        BeforeEdit(*this);
    Row* row = currentRow();
    // This copy serves twice: cancel puts it back, and post keeps it as the change record's
    // original if the row was unmodified until then.
    m_editBackup = row->values;
    m_modified = false;
    if (row->change) {
        // Keep the assignments of earlier, unwritten posts.
        m_editAssignedBefore = row->change->assigned;
    } else {
        // An empty list tells cancel that no change record existed when the edit began.
        m_editAssignedBefore.clear();
    }
    setState(DatasetState::Edit);
    if (AfterEdit)
        AfterEdit(*this);
}

void Dataset::insert()
{
    insertRecord(false);
}

void Dataset::append()
{
    insertRecord(true);
}

// Puts an empty row into both m_rows and m_view and makes it current. The row is provisional as
// long as m_insertRow points to it: post clears the pointer, dropInsertRow removes the row.
void Dataset::insertRecord(bool atEnd)
{
    checkActive();
    // Settles an open edit first. A failing post ends the insert here, and the position is worked
    // out only afterwards because the cursor may have moved.
    checkBrowseMode();
    if (m_readOnly)
        throw DataError(QStringLiteral("Datenmenge kann nicht geändert werden"));
    if (BeforeInsert)
        BeforeInsert(*this);
    if (BeforeScroll)
        BeforeScroll(*this);
    auto row = std::make_unique<Row>();
    row->id = m_nextRowId++;
    row->values.resize(m_slotCount);
    Row* raw = row.get();
    int viewPos = static_cast<int>(m_view.size());
    auto it = m_rows.end();
    if (!atEnd) {
        // Keep the natural order: in front of the current row.
        viewPos = m_cursor < 0 ? 0 : m_cursor;
        // The view index cannot be used for m_rows, since filter and sort order make the two
        // differ; the row is found by its pointer. With no current row the new one goes to the
        // end.
        if (Row* current = currentRow())
            it = std::find_if(m_rows.begin(), m_rows.end(), [&](const auto& r) { return r.get() == current; });
    }
    m_rows.insert(it, std::move(row));
    if (!controlsDisabled())
        Q_EMIT rowAboutToBeInserted(viewPos);
    m_view.insert(m_view.begin() + viewPos, raw);
    m_cursor = viewPos;
    if (!controlsDisabled())
        Q_EMIT rowInserted(viewPos);
    m_bof = m_eof = false;
    m_insertRow = raw;
    m_editBackup.clear();
    m_editAssignedBefore.clear();
    setState(DatasetState::Insert);
    if (!controlsDisabled())
        Q_EMIT currentChanged();
    if (OnNewRecord) {
        try {
            OnNewRecord(*this);
        } catch (...) {
            // A new record that could not be set up is no record.
            dropInsertRow();
            m_modified = false;
            setState(DatasetState::Browse);
            if (!controlsDisabled())
                Q_EMIT currentChanged();
            throw;
        }
    }
    // Values set by OnNewRecord do not count as input. Without this reset checkBrowseMode would
    // post an untouched new row instead of cancelling it.
    m_modified = false;
    if (AfterInsert)
        AfterInsert(*this);
    if (AfterScroll)
        AfterScroll(*this);
}

// Asks listeners to hand over input they still hold. Callers do this before they test m_modified
// or read the fields, as the answer may change both.
void Dataset::updateRecord()
{
    if (m_state == DatasetState::Edit || m_state == DatasetState::Insert)
        Q_EMIT updateRecordRequested();
}

// Brings the dataset out of Edit or Insert: a modified row is posted, an untouched one cancelled.
// A closed dataset is left alone without an error, but a failing post throws and the edit stays
// open.
void Dataset::checkBrowseMode()
{
    if (!active())
        return;
    updateRecord();
    if (m_state == DatasetState::Edit || m_state == DatasetState::Insert) {
        if (m_modified)
            post();
        else
            cancel();
    }
}

// Checks, records and, in Immediate mode, writes the edit. The state changes only after all of
// that has worked, so a throw from BeforePost, the required check or the write leaves the edit
// open for another try.
void Dataset::post()
{
    checkActive();
    updateRecord();
    if (m_state != DatasetState::Edit && m_state != DatasetState::Insert)
        return;
    if (BeforePost)
        BeforePost(*this);
    for (const auto& f : m_fields) {
        if (f->isDataField() && f->required() && f->isNull())
            throw DataError(QStringLiteral("Feld '%1' muss einen Wert haben.").arg(f->displayLabel()));
    }
    Row* row = currentRow();
    const bool inserting = m_state == DatasetState::Insert;

    // The change record as it stands, to restore when the write fails (the edit goes on).
    const UpdateStatus oldStatus = row->status;
    // A copy is needed because the steps below alter the record in place before writeChange can
    // fail.
    std::unique_ptr<RowChange> oldChange = row->change ? std::make_unique<RowChange>(*row->change) : nullptr;

    if (inserting) {
        row->status = UpdateStatus::Inserted;
        if (!row->change) {
            row->change = std::make_unique<RowChange>();
            row->change->assigned.assign(m_slotCount, false);
        }
        row->change->original.clear();
    } else if (m_modified) {
        // Only the first change sets the original. In Cached mode a value 5 posted as 6 and later
        // as 7 keeps 5 as its original. A row with status Inserted stays Inserted, so it is still
        // written as an INSERT.
        if (row->status == UpdateStatus::Unmodified) {
            row->status = UpdateStatus::Modified;
            row->change->original = m_editBackup;
        }
    }

    if (m_updateMode == UpdateMode::Immediate && (inserting || m_modified)) {
        try {
            writeChange(row, inserting ? UpdateKind::Insert : UpdateKind::Modify);
        } catch (...) {
            row->status = oldStatus;
            row->change = std::move(oldChange);
            throw;
        }
        row->status = UpdateStatus::Unmodified;
        row->change.reset();
    } else if (!inserting && !m_modified && row->status == UpdateStatus::Unmodified) {
        row->change.reset();
    }

    // From here on the new row counts as a normal one: changeCount and mergeChangeLog no longer
    // skip it.
    m_insertRow = nullptr;
    m_modified = false;
    m_editBackup.clear();
    m_editAssignedBefore.clear();
    ++m_version;
    setState(DatasetState::Browse);
    placeAfterPost(row);
    internalAfterPost();
    if (AfterPost)
        AfterPost(*this);
}

void Dataset::internalAfterPost() {}

// Puts a posted row where filter and sort order now want it: it leaves the view, stays in place or
// moves. The row itself stays in m_rows in each case.
void Dataset::placeAfterPost(Row* row)
{
    const int from = findViewIndex(row);
    if (from < 0)
        return;
    if (!rowVisible(row)) {
        if (!controlsDisabled())
            Q_EMIT rowAboutToBeRemoved(from);
        m_view.erase(m_view.begin() + from);
        // The cursor keeps its index, so the following row moves under it; only behind the last
        // row does it step back. An emptied view gives -1.
        if (m_cursor >= static_cast<int>(m_view.size()))
            m_cursor = static_cast<int>(m_view.size()) - 1;
        m_bof = m_eof = m_view.empty();
        if (!controlsDisabled()) {
            Q_EMIT rowRemoved(from);
            Q_EMIT currentChanged();
        }
        return;
    }
    if (m_sortKeys.isEmpty()) {
        if (!controlsDisabled())
            Q_EMIT rowChanged(from);
        return;
    }
    // Move the row to its place in the sort order.
    m_view.erase(m_view.begin() + from);
    // The row was taken out first, so the search runs over a sorted view. Keys 10, 20, 30 with the
    // first changed to 25 leave 20, 30 and give to = 1 for from = 0, which is reported as
    // destination 2. Among equal keys the row goes last.
    auto pos = std::upper_bound(m_view.begin(), m_view.end(), row,
                                [this](const Row* a, const Row* b) { return rowLess(a, b); });
    const int to = static_cast<int>(pos - m_view.begin());
    m_view.insert(pos, row);
    m_cursor = to;
    if (to != from && !controlsDisabled()) {
        // Report as model moves do: the destination counts before the removal.
        Q_EMIT rowAboutToMove(from, to > from ? to + 1 : to);
        Q_EMIT rowMoved(from, to);
    }
    if (!controlsDisabled()) {
        Q_EMIT rowChanged(to);
        Q_EMIT currentChanged();
    }
}

// Ends the edit without keeping it: an inserted row is dropped, an edited one gets its backup
// back. Outside Edit and Insert it returns before any event, so callers need not test the state.
void Dataset::cancel()
{
    checkActive();
    if (m_state != DatasetState::Edit && m_state != DatasetState::Insert)
        return;
    if (BeforeCancel)
        BeforeCancel(*this);
    Row* row = currentRow();
    if (m_state == DatasetState::Insert) {
        dropInsertRow();
    } else if (row) {
        row->values = m_editBackup;
        if (row->change) {
            // The flags go back to what earlier posts left. A record that came up only during this
            // edit is dropped, provided the row has no pending change.
            if (!m_editAssignedBefore.empty())
                row->change->assigned = m_editAssignedBefore;
            else if (row->status == UpdateStatus::Unmodified)
                row->change.reset();
        }
        if (!controlsDisabled())
            Q_EMIT rowChanged(m_cursor);
    }
    m_modified = false;
    m_editBackup.clear();
    m_editAssignedBefore.clear();
    ++m_version;
    setState(DatasetState::Browse);
    if (!controlsDisabled()) {
        Q_EMIT fieldChanged(nullptr);
        Q_EMIT currentChanged();
    }
    if (AfterCancel)
        AfterCancel(*this);
}

// Removes the provisional row from the view first and then from m_rows, which frees it. After an
// append to three rows the cursor stands at 3 and is set back to 2. The state is left to the
// caller.
void Dataset::dropInsertRow()
{
    const int pos = findViewIndex(m_insertRow);
    if (pos >= 0) {
        if (!controlsDisabled())
            Q_EMIT rowAboutToBeRemoved(pos);
        m_view.erase(m_view.begin() + pos);
        if (!controlsDisabled())
            Q_EMIT rowRemoved(pos);
    }
    auto it = std::find_if(m_rows.begin(), m_rows.end(), [&](const auto& r) { return r.get() == m_insertRow; });
    if (it != m_rows.end())
        m_rows.erase(it);
    m_insertRow = nullptr;
    if (m_cursor >= static_cast<int>(m_view.size()))
        m_cursor = static_cast<int>(m_view.size()) - 1;
    m_bof = m_eof = m_view.empty();
}

// Deletes the current row. During an insert this just cancels the new row, so neither the delete
// events nor a write take place.
void Dataset::deleteRecord()
{
    checkActive();
    if (m_state == DatasetState::Insert) {
        cancel();
        return;
    }
    if (m_view.empty())
        throw DataError(QStringLiteral("Operation bei leerer Datenmenge nicht ausführbar"));
    if (m_readOnly)
        throw DataError(QStringLiteral("Datenmenge kann nicht geändert werden"));
    checkBrowseMode();
    if (BeforeDelete)
        BeforeDelete(*this);
    if (BeforeScroll)
        BeforeScroll(*this);
    Row* row = currentRow();
    // The database comes first: if the write throws, the row is still in m_rows and in the view. A
    // row with status Inserted is not yet in the table and needs no DELETE.
    if (m_updateMode == UpdateMode::Immediate && row->status != UpdateStatus::Inserted)
        writeChange(row, UpdateKind::Delete);

    const int pos = m_cursor;
    if (!controlsDisabled())
        Q_EMIT rowAboutToBeRemoved(pos);
    m_view.erase(m_view.begin() + pos);
    auto it = std::find_if(m_rows.begin(), m_rows.end(), [&](const auto& r) { return r.get() == row; });
    if (it != m_rows.end()) {
        std::unique_ptr<Row> owned = std::move(*it);
        m_rows.erase(it);
        // Cached deletes keep the row alive, as applyUpdates needs its key values and
        // cancelUpdates brings it back. A row that was only inserted locally simply vanishes.
        if (m_updateMode == UpdateMode::Cached && owned->status != UpdateStatus::Inserted) {
            owned->status = UpdateStatus::Deleted;
            m_deleted.push_back(std::move(owned));
        }
    }
    if (m_cursor >= static_cast<int>(m_view.size()))
        m_cursor = static_cast<int>(m_view.size()) - 1;
    m_bof = m_eof = m_view.empty();
    ++m_version;
    if (!controlsDisabled()) {
        Q_EMIT rowRemoved(pos);
        Q_EMIT currentChanged();
    }
    if (AfterDelete)
        AfterDelete(*this);
    if (AfterScroll)
        AfterScroll(*this);
}

// ---------------------------------------------------------------- write-back

void Dataset::setUpdateTable(const QString& table, const QString& keyFields, const QStringList& updateFields)
{
    m_updateTable = table;
    // Key names come separated by semicolons, and blanks around them are dropped: "A; B" gives A
    // and B.
    m_keyFields = keyFields.split(u';', Qt::SkipEmptyParts);
    for (QString& k : m_keyFields)
        k = k.trimmed();
    m_updateFields = updateFields;
    // Naming a table switches writing on, but a mode chosen before, such as Cached, is kept.
    if (m_updateMode == UpdateMode::None)
        m_updateMode = UpdateMode::Immediate;
}

int Dataset::changeCount() const
{
    int count = static_cast<int>(m_deleted.size());
    for (const auto& row : m_rows) {
        if (row.get() != m_insertRow && row->status != UpdateStatus::Unmodified)
            ++count;
    }
    return count;
}

// writeRow takes no row and reads the fields through m_filterRow. That lets applyUpdates write
// rows that are not under the cursor, or that have already left the view.
void Dataset::writeChange(Row* row, UpdateKind kind)
{
    ScopedValue writing(m_filterRow, row); // the field accessors read the row being written
    writeRow(kind);
}

void Dataset::writeRow(UpdateKind kind)
{
    // A handler that returns true has dealt with the row itself; no SQL is built and no row count
    // checked.
    if (BeforeUpdateRecord && BeforeUpdateRecord(*this, kind))
        return;
    if (m_updateTable.isEmpty())
        throw DataError(QStringLiteral("Keine Tabelle zum Speichern angegeben."));
    DbConnection* conn = connection();
    if (!conn)
        throw DataError(QStringLiteral("Keine Datenbankverbindung vorhanden."));

    // An empty m_updateFields means all data fields are written.
    std::vector<const Field*> fields;
    for (const auto& f : m_fields) {
        if (f->isDataField() &&
            (m_updateFields.isEmpty() || m_updateFields.contains(f->fieldName(), Qt::CaseInsensitive)))
            fields.push_back(f.get());
    }
    // Unlike the builders, NULL stays NULL here: the row is written as it is.
    auto literal = [](const Field& f, const QVariant& v) {
        return IsNullValue(v) ? QStringLiteral("NULL") : sqlfValue(f, v);
    };
    auto keyWhere = [&]() {
        if (m_keyFields.isEmpty())
            throw DataError(QStringLiteral("Keine Schlüsselfelder zum Speichern angegeben."));
        // The constant condition lets each key add its part with AND. A key column K whose old
        // value is NULL gives WHERE 1 AND K IS NULL, because = never matches NULL in SQL.
        QString where = QStringLiteral(" WHERE 1");
        for (const QString& key : m_keyFields) {
            const Field& f = fieldByName(key);
            // The old value finds the stored row even when the key itself was edited.
            const QVariant old = f.oldValue();
            where += QStringLiteral(" AND ") + f.fieldName() +
                     (IsNullValue(old) ? QStringLiteral(" IS NULL") : QStringLiteral("=") + sqlfValue(f, old));
        }
        return where;
    };

    QString sql;
    switch (kind) {
    case UpdateKind::Insert: {
        QStringList names, values;
        for (const Field* f : fields) {
            // Columns nobody assigned keep the table's defaults.
            if (!f->hasNewValue() && !m_keyFields.contains(f->fieldName(), Qt::CaseInsensitive))
                continue;
            names << f->fieldName();
            values << literal(*f, f->value());
        }
        sql = QStringLiteral("INSERT INTO ") + m_updateTable + QStringLiteral(" (") + names.join(u',') +
              QStringLiteral(") VALUES (") + values.join(u',') + QLatin1Char(')');
        break;
    }
    case UpdateKind::Modify: {
        QStringList sets;
        for (const Field* f : fields) {
            if (f->hasNewValue() && !FieldValuesEqual(f->oldValue(), f->value()))
                sets << f->fieldName() + QLatin1Char('=') + literal(*f, f->value());
        }
        // Fields set back to their old values leave nothing to write, so the row count check below
        // is skipped as well.
        if (sets.isEmpty())
            return;
        sql = QStringLiteral("UPDATE ") + m_updateTable + QStringLiteral(" SET ") + sets.join(u',') + keyWhere();
        break;
    }
    case UpdateKind::Delete:
        sql = QStringLiteral("DELETE FROM ") + m_updateTable + keyWhere();
        break;
    }
    const qint64 affected = conn->execute(sql);
    if (affected != 1) {
        throw DataError(QStringLiteral("Der Datensatz wurde nicht gefunden: er wurde zwischenzeitlich von einem "
                                       "anderen Benutzer geändert oder gelöscht."));
    }
}

// Writes all pending changes in one transaction. Deletes go first, so a new row can take over a
// unique key that a deleted row held.
void Dataset::applyUpdates()
{
    checkActive();
    checkBrowseMode();
    if (changeCount() == 0)
        return;
    DbConnection* conn = connection();
    if (!conn)
        throw DataError(QStringLiteral("Keine Datenbankverbindung vorhanden."));
    Transaction tx(*conn);
    for (auto& row : m_deleted)
        writeChange(row.get(), UpdateKind::Delete);
    for (auto& row : m_rows) {
        if (row->status == UpdateStatus::Inserted)
            writeChange(row.get(), UpdateKind::Insert);
        else if (row->status == UpdateStatus::Modified)
            writeChange(row.get(), UpdateKind::Modify);
    }
    // Inside a caller's transaction the rows stand only with its commit; until then, and
    // after its rollback, they stay pending so that the save can be repeated.
    conn->whenCommitted([self = QPointer<Dataset>(this)] {
        if (self)
            self->mergeChangeLog();
    });
    tx.commit();
}

void Dataset::mergeChangeLog()
{
    m_deleted.clear();
    for (auto& row : m_rows) {
        // The callback may run long after applyUpdates, at the commit of an outer transaction; a
        // row being inserted by then was not part of that save.
        if (row.get() == m_insertRow)
            continue;
        row->status = UpdateStatus::Unmodified;
        row->change.reset();
    }
}

// Discards the pending changes of all rows. An open edit is cancelled first, so no provisional row
// or backup is left when the rows are rearranged.
void Dataset::cancelUpdates()
{
    checkActive();
    cancel();
    // Read before the block below raises the disable count, which would make the answer always
    // false.
    const bool announce = !controlsDisabled();
    if (announce)
        Q_EMIT viewAboutToReset();
    std::exception_ptr failure;
    {
        ScopedCount silent(m_disableCount);
        // Deleted rows return, inserted rows go, modified rows get their old values.
        for (auto& row : m_deleted) {
            row->status = UpdateStatus::Unmodified;
            row->change.reset();
            m_rows.push_back(std::move(row));
        }
        m_deleted.clear();
        std::erase_if(m_rows, [](const auto& r) { return r->status == UpdateStatus::Inserted; });
        for (auto& row : m_rows) {
            if (row->status == UpdateStatus::Modified && row->change && !row->change->original.empty())
                row->values = row->change->original;
            row->status = UpdateStatus::Unmodified;
            row->change.reset();
        }
        // Ids rise in order of creation, so returned rows find their place again: 1, 3 and a
        // restored 2 become 1, 2, 3.
        std::sort(m_rows.begin(), m_rows.end(), [](const auto& a, const auto& b) { return a->id < b->id; });
        m_view.clear();
        m_cursor = -1;
        ++m_version;
        try {
            for (auto& row : m_rows)
                computeCalcFields(row.get());
        } catch (...) {
            // The error is held back so that the view is rebuilt and viewAboutToReset gets its
            // viewReset; only then is it thrown on.
            failure = std::current_exception();
        }
        // Built even when the calc hook failed: the old view names dropped rows.
        rebuildView();
    }
    // Grids hear of the result once, however the calc hook ended.
    if (announce) {
        Q_EMIT viewReset();
        Q_EMIT currentChanged();
    }
    if (failure)
        std::rethrow_exception(failure);
}

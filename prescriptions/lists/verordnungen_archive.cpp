/*
 * Archives a list of prescriptions row by row in short time slices driven by zero-delay timers.
 * Start resets the counters and queues Step; each Step handles rows until its slice is used up,
 * reports progress and queues itself again until the last row is done. ArchiveAsShown decides each
 * row in its own transaction, and the ids it turns down collect in m_changed for the final
 * message. Both ways out of a run, completion and a DataError, end with the finished signal.
 */
#include "prescriptions/lists/verordnungen_archive.h"

#include <QElapsedTimer>
#include <QTimer>

#include "data/core/db_connection.h"
#include "data/core/db_error.h"
#include "prescriptions/lists/verordnungen_sql.h"
#include "shell/session/session_context.h"

namespace {
// A slice ends after this long, so that paints and clicks get their turn.
constexpr int kSliceMs = 40;
} // namespace

TVerordnungenArchivierung::TVerordnungenArchivierung(std::vector<ArchiveRow> rows, const VerordnungenQuery& shown,
                                                     const QDate& fertigDatum, QObject* parent, DbConnection* db)
    : QObject(parent), m_rows(std::move(rows)), m_shown(shown), m_fertigDatum(fertigDatum), m_db(db)
{
}

void TVerordnungenArchivierung::Start()
{
    // The run counts as running from here on, before the first row is touched, so a caller can
    // disable its controls right after Start.
    m_running = true;
    m_work.emplace();
    m_done = 0;
    m_changed.clear();
    QTimer::singleShot(0, this, &TVerordnungenArchivierung::Step);
}

bool TVerordnungenArchivierung::ArchiveAsShown(DbConnection& db, const ArchiveRow& row)
{
    // The locks come first, so that the read after them sees what the desks before committed and
    // no provision or billing slips in before the commit.
    Transaction transaction(db);
    (void)db.select(SqlLockStagesOfPrescription(row.rezeptId, row.standort));
    (void)db.select(SqlLockPrescription(row.rezeptId, row.standort));
    // Narrowing the list's own query to one prescription repeats all its filters, so a row that no
    // longer meets them gives no result and is turned down.
    VerordnungenQuery query = m_shown;
    query.rezeptId = row.rezeptId;
    const SqlRows now = db.select(SqlBuildVerordnungen(query));
    if (now.rows.size() != 1 || now.value(0, QStringLiteral("Stufe")).toString() != row.stufe ||
        now.value(0, QStringLiteral("cAR")).toInt() != row.cAR)
        return false;
    // Finished means with its date: the overview's "Fertige" finds it by that.
    db.execute(SqlFinishPrescription(row.rezeptId, row.standort, m_fertigDatum));
    transaction.commit();
    return true;
}

QString TVerordnungenArchivierung::ChangedRowsText() const
{
    if (m_changed.isEmpty())
        return {};
    return QStringLiteral("Nicht archiviert, da inzwischen an einem anderen Arbeitsplatz geändert: %1. Bitte "
                          "aktualisieren Sie die Liste.")
        .arg(m_changed.join(QStringLiteral(", ")));
}

void TVerordnungenArchivierung::Step()
{
    DbConnection& db = m_db ? *m_db : Session().connection();
    QElapsedTimer slice;
    slice.start();
    try {
        // The time is checked between rows only, so a slice can overrun by the length of one row
        // but never splits a transaction.
        while (m_done < Total() && slice.elapsed() < kSliceMs) {
            const ArchiveRow& row = m_rows[static_cast<size_t>(m_done)];
            if (!ArchiveAsShown(db, row))
                m_changed << row.rezeptId;
            // Counted only after the row is dealt with; a row that throws is therefore not part of
            // m_done.
            ++m_done;
        }
    } catch (const DataError& e) {
        // Cleared before the signal, because the frame's handler reloads the list and LoadList
        // returns at once while a run is active.
        m_running = false;
        m_work.reset();
        const QString changed = ChangedRowsText();
        // Skipped rows are in m_done too: 10 rows done with 2 changed elsewhere report 8 archived.
        Q_EMIT finished(m_done - static_cast<int>(m_changed.size()),
                        changed.isEmpty() ? e.message() : e.message() + QStringLiteral("\n") + changed);
        return;
    }
    Q_EMIT progress(m_done, Total());
    if (m_done < Total()) {
        QTimer::singleShot(0, this, &TVerordnungenArchivierung::Step);
        return;
    }
    m_running = false;
    m_work.reset();
    Q_EMIT finished(m_done - static_cast<int>(m_changed.size()), ChangedRowsText());
}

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

TVerordnungenArchivierung::TVerordnungenArchivierung(std::vector<ArchiveRow> rows, const QDate& fertigDatum,
                                                     QObject* parent, DbConnection* db)
    : QObject(parent), m_rows(std::move(rows)), m_fertigDatum(fertigDatum), m_db(db)
{
}

void TVerordnungenArchivierung::Start()
{
    m_running = true;
    m_work.emplace();
    m_done = 0;
    QTimer::singleShot(0, this, &TVerordnungenArchivierung::Step);
}

void TVerordnungenArchivierung::Step()
{
    DbConnection& db = m_db ? *m_db : Session().connection();
    QElapsedTimer slice;
    slice.start();
    int done = m_done;
    try {
        Transaction transaction(db);
        while (done < Total() && slice.elapsed() < kSliceMs) {
            const ArchiveRow& row = m_rows[static_cast<size_t>(done)];
            // Finished means with its date: the overview's "Fertige" finds it by that.
            db.execute(SqlFinishPrescription(row.rezeptId, row.standort, m_fertigDatum));
            ++done;
        }
        transaction.commit();
    } catch (const DataError& e) {
        m_running = false;
        m_work.reset();
        Q_EMIT finished(m_done, e.message());
        return;
    }
    m_done = done;
    Q_EMIT progress(m_done, Total());
    if (m_done < Total()) {
        QTimer::singleShot(0, this, &TVerordnungenArchivierung::Step);
        return;
    }
    m_running = false;
    m_work.reset();
    Q_EMIT finished(m_done, QString());
}

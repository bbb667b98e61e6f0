/*
 * Carries a list of collected changes to the database and reports the outcome of each one. Deletes
 * run first, then changes to stored visits, then the new visits together under one
 * VisitInsertBatch. Errors are caught for each change and gathered in the result, so the caller
 * can show them after all writes are through.
 */
#include "prescriptions/dialogs/past_visit_writes.h"

#include "data/core/db_connection.h"
#include "data/core/db_error.h"
#include "data/domain/visit_writers.h"
#include "shell/session/session_context.h"

namespace {

QString NotFoundText(const PastVisitChange& change)
{
    return QStringLiteral("Die Teilnahme vom %1 ist nicht mehr vorhanden.")
        .arg(change.datum.date().toString(QStringLiteral("dd.MM.yyyy")));
}

} // namespace

// Each write keeps the prescription's visit summary in its own transaction.
PastVisitWriteResult WritePastVisits(const QString& rezeptId, int standort, const std::vector<PastVisitChange>& changes)
{
    PastVisitWriteResult result;
    auto failed = [&result](const PastVisitChange& change, const QString& error) {
        result.failedIds << change.verlaufId;
        result.errors << error;
    };
    // A write can fail without an exception by answering false; it is then reported as a visit
    // that no longer exists.
    auto written = [&](const PastVisitChange& change, bool done) {
        if (done)
            ++result.written;
        else
            failed(change, NotFoundText(change));
    };

    // Deletes and changes first: a day moved or dropped makes room for a new one.
    for (const PastVisitChange::Kind kind : {PastVisitChange::Deleted, PastVisitChange::Changed}) {
        // The whole list is walked once for each kind, so the deletes come first however the
        // caller ordered the changes.
        for (const PastVisitChange& change : changes) {
            if (change.kind != kind)
                continue;
            try {
                if (kind == PastVisitChange::Deleted)
                    written(change, DeleteVisits(change.verlaufId, standort, dvVerlaufId));
                else
                    written(change, DbUpdateVisit(change.verlaufId, standort, change.leistung,
                                                  change.bemerkung.trimmed(), change.datum));
            } catch (const DataError& e) {
                failed(change, e.message());
            }
        }
    }

    // Pointers into `changes`, which outlives this vector; nothing is copied.
    std::vector<const PastVisitChange*> inserts;
    for (const PastVisitChange& change : changes) {
        if (change.kind == PastVisitChange::New)
            inserts.push_back(&change);
    }
    // Without new visits the numbering is not taken at all.
    if (inserts.empty())
        return result;
    try {
        // The numbering is held once for all new visits; errors are shown by the caller after
        // it has been given back.
        VisitInsertBatch batch(Session().connection());
        for (const PastVisitChange* change : inserts) {
            try {
                written(*change,
                        batch.Insert(rezeptId, standort, change->leistung, change->datum, change->bemerkung.trimmed()));
            } catch (const DataError& e) {
                failed(*change, e.message());
            }
        }
    } catch (const DataError& e) {
        // Errors of single inserts are caught inside the loop, so this one concerns the batch
        // itself, such as its start. Every new visit not yet noted is marked as failed with the
        // same text; the check on failedIds keeps an id from being listed twice.
        for (const PastVisitChange* change : inserts) {
            if (!result.failedIds.contains(change->verlaufId))
                failed(*change, e.message());
        }
    }
    return result;
}

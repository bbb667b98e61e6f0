/*
 * Runs the statements behind working-time entries and turns result rows into structs by column
 * position. Saving is the central path: it draws a number through NaechsteAznId, writes and
 * re-keys the history, then posts the dataset, all in a transaction that is repeated when the
 * server reports a clash. The reads stand alone and keep no state.
 */
#include "staff/record/timesheet_record.h"

#include <QElapsedTimer>

#include "data/core/db_connection.h"
#include "data/core/db_error.h"
#include "data/core/lock_wait.h"
#include "data/dataset/dataset.h"
#include "data/session/lock_conflicts.h"
#include "staff/record/timesheet_record_sql.h"
#include "staff/record/timesheet_rows.h"

namespace {
// Each retry follows a number another workstation took; a few dozen cover any desk count. The desk
// waits in its window's thread: past the time one lock wait may take, the save gives up and says so.
constexpr int kSaveAttempts = 50;
constexpr qint64 kSaveRetryMs = kLockWaitSeconds * 1000;

// Separates clashes worth repeating from other errors: only these two codes lead
// AznEintragSpeichern into another attempt.
bool numberTaken(const DbError& e)
{
    return e.nativeCode() == kServerDuplicateKey || e.nativeCode() == kServerDeadlock;
}
} // namespace

QString NaechsteID(DbConnection& db, const QString& table, const QString& keyColumn, const QString& prefix,
                   std::optional<int> standort)
{
    return AznNaechsteId(db.scalar(SqlAznMaximum(table, keyColumn, standort)), prefix);
}

int NaechsteAznId(DbConnection& db, int standort)
{
    // NaechsteID returns text, so the two-letter prefix is cut off again: with 41 as the highest
    // number it gives "AZ00000042", and mid(2) with toInt makes 42 of it.
    return NaechsteID(db, QStringLiteral("tab_azn"), QStringLiteral("AZN_ID"), QStringLiteral("AZ"), standort)
        .mid(2)
        .toInt();
}

void VerlaufSchreiben(DbConnection& db, const AznVerlaufZeile& zeile)
{
    db.execute(QStringLiteral("INSERT INTO tab_azn_verlauf (ID, Praefix, Standort_ID, Bearb_Datum, Bearb_ID, "
                              "Veraenderungen) VALUES (?, ?, ?, ?, ?, ?)"),
               {zeile.id, zeile.praefix, zeile.standort, zeile.bearbDatum, zeile.bearbId, zeile.veraenderungen});
}

QList<std::pair<int, int>> AznAndereZeiten(DbConnection& db, const QString& mitarbeiterId, const QDate& datum,
                                           int aznId, int standort)
{
    const SqlRows rows = db.select(SqlAznAndereZeiten(mitarbeiterId, datum, aznId, standort));
    QList<std::pair<int, int>> spans;
    for (const QVariantList& row : rows.rows)
        spans.append({row.value(0).toInt(), row.value(1).toInt()});
    return spans;
}

QList<AznMonatsEintrag> AznMonatsEintraege(DbConnection& db, const QString& mitarbeiterId, int year, int month)
{
    const auto [erster, letzter] = AznMonatsSpanne(year, month);
    QList<AznMonatsEintrag> eintraege;
    // The indexes follow the select list of SqlAznMonat, so a column moved there must be moved
    // here. An entry without a matching service has null in column 4, which toInt reads as 0, so
    // it is not counted.
    for (const QVariantList& row : db.select(SqlAznMonat(mitarbeiterId, erster, letzter)).rows)
        eintraege.append({row.value(3).toInt(),
                          {row.value(0).toInt(), row.value(1).toInt(), row.value(4).toInt() == 1},
                          row.value(2).toString()});
    return eintraege;
}

QList<AznStatistikZeile> AznMonatsLeistungen(DbConnection& db, const QString& mitarbeiterId, int year, int month)
{
    const auto [erster, letzter] = AznMonatsSpanne(year, month);
    QList<AznStatistikZeile> zeilen;
    for (const QVariantList& row : db.select(SqlAznMonatStatistik(mitarbeiterId, erster, letzter)).rows)
        zeilen.append({row.value(0).toInt(), row.value(1).toString(), row.value(2).toInt()});
    return zeilen;
}

void AznEintragSpeichern(DbConnection& db, Dataset& eintrag, const AznSpeicherAuftrag& auftrag)
{
    Field& standortFeld = eintrag.fieldByName(QStringLiteral("Standort_ID"));
    Field& idFeld = eintrag.fieldByName(QStringLiteral("AZN_ID"));
    QElapsedTimer retrying;
    retrying.start();
    for (int attempt = 1;; ++attempt) {
        try {
            Transaction tx(db);
            const int standort = standortFeld.asInteger();
            // A new entry has no old place and never counts as moved. Example: entry 17 edited
            // from location 1 to 2, where 30 is the highest number, becomes 31.
            const bool verschoben = !auftrag.neu && standort != auftrag.alterStandort;
            // Read inside the attempt's own transaction, so a retry sees the numbers taken meanwhile.
            if (auftrag.neu || verschoben)
                idFeld.setValue(NaechsteAznId(db, standort));
            if (!auftrag.neu) {
                // Written under the old key even for a moved entry, because the update below then
                // carries this row along with the older ones. The old number comes from the order,
                // as the field may already hold the new one.
                VerlaufSchreiben(db, {AznVerlaufId(auftrag.alteId), QStringLiteral("AZ"), auftrag.alterStandort,
                                      auftrag.jetzt, auftrag.benutzerId, auftrag.aenderungen});
            }
            if (verschoben) {
                db.execute(SqlAznVerlaufUmschluesseln(AznVerlaufId(auftrag.alteId), auftrag.alterStandort,
                                                      AznVerlaufId(idFeld.asInteger()), standort));
            }
            // Posted last: a failure before leaves the entry in the editor with its input.
            eintrag.post();
            tx.commit();
            return;
        } catch (const DbError& e) {
            // The transaction object is gone before this handler runs, so the failed attempt has
            // ended before the next one begins.
            if (!numberTaken(e) || attempt >= kSaveAttempts || retrying.hasExpired(kSaveRetryMs))
                throw;
        }
    }
}

#include "data/domain/visit_writers.h"

#include <QDate>
#include <QStringList>

#include <optional>

#include "data/core/conversions.h"
#include "data/core/db_connection.h"
#include "data/core/db_error.h"
#include "data/core/dialogs.h"
#include "data/core/questions.h"
#include "data/core/server_lock.h"
#include "data/core/sql_literals.h"
#include "data/dataset/dataset_helpers.h"
#include "data/domain/domain_sql.h"
#include "data/domain/prescription_kinds.h"
#include "data/domain/visit_months.h"
#include "data/domain/visit_records.h"
#include "data/domain/visit_summary.h"
#include "data/session/lock_conflicts.h"
#include "data/session/record_id_rules.h"

namespace {
// A rival writer that numbers visits without the numbering lock can still take our number;
// the key refuses the second row and the next attempt takes the next number.
constexpr int kInsertAttempts = 5;

const QString kVisitTable = QStringLiteral("tab_besuchsverlauf");

// Holds the server lock of the location under which TZorvHelperClass::NextRecordId numbers and
// reserves visit ids, unless `hold` has it already. Holding it while a visit numbers itself keeps
// the two from handing out the same id.
void HoldNumberingLock(DbConnection& db, int standort, NumberingHold& hold)
{
    if (hold.lock && hold.standort == standort)
        return;
    auto lock = std::make_unique<ServerLock>(db, NumberingLockName(kVisitTable, standort), kNumberingLockSeconds);
    if (!lock->acquired())
        throw DataError(QStringLiteral("Es konnte keine neue Nummer vergeben werden: die Nummernvergabe ist belegt."));
    hold.lock = std::move(lock);
    hold.standort = standort;
}

// The last number given at the location, read FROM tab_besuchsverlauf WHERE StandortID=location:
// the greatest of the highest visit number of the location, the highest BV number reserved for
// the location through the lock table and the highest number rows of other tables still name.
QString lastVisitNumberSql(const QString& location)
{
    QString sql = QStringLiteral("GREATEST(CAST(RIGHT(IFNULL(MAX(Verlauf_ID),\"0\"),8) AS SIGNED),"
                                 "IFNULL((SELECT MAX(CAST(RIGHT(ID_in_Tabellen,8) AS SIGNED)) FROM systab_sperrtabelle "
                                 "WHERE StandortID=") +
                  location +
                  QStringLiteral(" AND Tabellennamen=\"tab_besuchsverlauf\" AND LEFT(ID_in_Tabellen,2)=\"BV\"),0)");
    for (const QString& referring : TablesReferringTo(kVisitTable))
        sql += QStringLiteral(",(SELECT CAST(RIGHT(IFNULL(MAX(Verlauf_ID),\"0\"),8) AS SIGNED) FROM ") + referring +
               QStringLiteral(" WHERE Standort_ID=") + location + u')';
    return sql + u')';
}

// The billed period of the prescription (rkvId, location: SQL expressions) holds the day as stored
// now: a screen compared the day with the period it read when it opened, and a closing on another
// desk may have moved it since. The read locks the row for the write's transaction, as the summary
// update after or before it does, so it waits for a closing's commit and sees its result; the
// closings read no visit with a lock, so waiting for them meets no cycle.
QString billedPeriodHoldsSql(const QString& rkvId, const QString& location, const QDate& day)
{
    return QStringLiteral("EXISTS(SELECT 1 FROM tab_rezepte r WHERE r.Rezept_ID=") + rkvId +
           QStringLiteral(" AND r.StandortID=") + location + QStringLiteral(" AND r.AbgerechnetBis>=") +
           sqlfDate(true, day) + QStringLiteral(" FOR UPDATE)");
}

// A new visit of a prescription lies after its billed period. Contracts and therapy prescriptions
// have no billed period (and no row in tab_rezepte to lock).
QString afterBilledPeriodSql(const QString& rkvId, const QString& location, const QDateTime& datum)
{
    if (!IsRehaKind(KindOfRezeptId(rkvId)))
        return QStringLiteral("1");
    return QStringLiteral("NOT ") + billedPeriodHoldsSql(sqlfString(rkvId, true), location, datum.date());
}

[[noreturn]] void RaiseBilledMeanwhile(const QDate& day, const QDate& billedUntil)
{
    throw DataError(
        QStringLiteral("Der Tag %1 liegt inzwischen in einem bereits abgerechneten Zeitraum "
                       "(abgerechnet bis %2). Es wurde nichts gespeichert. Bitte aktualisieren "
                       "Sie die Anzeige.")
            .arg(day.toString(QStringLiteral("dd.MM.yyyy")), billedUntil.toString(QStringLiteral("dd.MM.yyyy"))));
}

QString insertVisitSql(const QString& rkvId, const QString& location, int leistung, const QDateTime& datum,
                       const QString& bemerkung)
{
    return QStringLiteral("INSERT INTO tab_besuchsverlauf (Verlauf_ID,StandortID,RKV_ID,Datum,Leistung,Bemerkung) "
                          "SELECT CONCAT(\"BV\",LPAD(") +
           lastVisitNumberSql(location) + QStringLiteral("+1,8,\"0\")),") + location + QLatin1Char(',') +
           sqlfString(rkvId, true) + QLatin1Char(',') + sqlfDateTime(true, datum) + QLatin1Char(',') +
           QString::number(leistung) + QLatin1Char(',') + sqlfStringOrNull(bemerkung) +
           QStringLiteral(" FROM tab_besuchsverlauf WHERE StandortID=") + location + QStringLiteral(" HAVING ") +
           afterBilledPeriodSql(rkvId, location, datum);
}

// The visits numbered one after the other in their order, without remark, in one statement.
QString insertVisitsSql(const QString& location, const std::vector<ArrivingVisit>& visits)
{
    QStringList rows;
    for (size_t i = 0; i < visits.size(); ++i) {
        const ArrivingVisit& visit = visits.at(i);
        rows << QStringLiteral("SELECT ") + QString::number(i + 1) + QStringLiteral(" nr,") +
                    sqlfString(visit.rkvId, true) + QStringLiteral(" RKV_ID,") + sqlfDateTime(true, visit.time) +
                    QStringLiteral(" Datum,") + QString::number(visit.leistung) +
                    QStringLiteral(" Leistung FROM DUAL WHERE ") +
                    afterBilledPeriodSql(visit.rkvId, location, visit.time);
    }
    return QStringLiteral("INSERT INTO tab_besuchsverlauf (Verlauf_ID,StandortID,RKV_ID,Datum,Leistung,Bemerkung) "
                          "SELECT CONCAT(\"BV\",LPAD(n.last+a.nr,8,\"0\")),") +
           location + QStringLiteral(",a.RKV_ID,a.Datum,a.Leistung,NULL FROM (SELECT ") + lastVisitNumberSql(location) +
           QStringLiteral(" last FROM tab_besuchsverlauf WHERE StandortID=") + location + QStringLiteral(") n JOIN (") +
           rows.join(QStringLiteral(" UNION ALL ")) + QStringLiteral(") a ORDER BY a.nr");
}

QString insertDetailSql(const QString& rkvId, const QString& location, int leistung, const QDateTime& datum,
                        const QString& serienId)
{
    return QStringLiteral(
               "INSERT INTO tab_besuchsverlauf_details (Verlauf_ID,Standort_ID,Serien_ID) SELECT Verlauf_ID,") +
           location + QLatin1Char(',') + sqlfString(serienId, true) +
           QStringLiteral(" FROM tab_besuchsverlauf WHERE 1") + QStringLiteral(" AND RKV_ID=") +
           sqlfString(rkvId, true) + QStringLiteral(" AND Datum=") + sqlfDateTime(true, datum) +
           QStringLiteral(" AND StandortID=") + location + QStringLiteral(" AND Leistung=") +
           QString::number(leistung) + QStringLiteral(" ORDER BY Verlauf_ID DESC LIMIT 1") +
           QStringLiteral(" ON DUPLICATE KEY UPDATE Serien_ID=Serien_ID");
}

// Runs the insert of a visit that numbers itself; a number taken meanwhile is retried.
qint64 InsertNumberedVisit(DbConnection& db, const QString& insertVisit)
{
    for (int attempt = 1;; ++attempt) {
        try {
            return db.execute(insertVisit);
        } catch (const DbError& e) {
            if (e.nativeCode() != kServerDuplicateKey || attempt >= kInsertAttempts)
                throw;
        }
    }
}

// A server error of a visit's write: its transaction is taken back whole, and the user learns so
// before the server's reason (a retry then stores the visit once).
[[noreturn]] void RaiseVisitNotStored(const DbError& e, size_t visits = 1)
{
    // Whether a commit that lost its connection reached the server is not known here.
    if (e.isConnectionLost())
        throw e;
    const QString sentence = visits == 1 ? QStringLiteral("Der Besuch wurde nicht gespeichert.\n")
                                         : QStringLiteral("Die Besuche wurden nicht gespeichert.\n");
    throw DbError(sentence + e.message(), e.nativeCode(), e.statement());
}

// Raised when the insert left out a visit whose day its prescription's billed period holds by now:
// the transaction is taken back whole, and the user refreshes the screen that showed the period.
void RaiseIfBilledMeanwhile(DbConnection& db, int standort, const std::vector<ArrivingVisit>& visits)
{
    for (const ArrivingVisit& visit : visits) {
        if (!IsRehaKind(KindOfRezeptId(visit.rkvId)))
            continue;
        const QDate billedUntil = db.scalar(QStringLiteral("SELECT AbgerechnetBis FROM tab_rezepte WHERE Rezept_ID=? "
                                                           "AND StandortID=?"),
                                            {visit.rkvId, standort})
                                      .toDate();
        if (billedUntil.isValid() && visit.time.date() <= billedUntil)
            RaiseBilledMeanwhile(visit.time.date(), billedUntil);
    }
}

// The visits written by one statement (`insert`) and, for a series id of 10 characters, their
// detail rows. Visits, their month counts, detail rows and the prescriptions' summaries are one
// operation: none stays without the others. The numbering lock is taken into `hold` before any row:
// a desk that held rows while it waited for the numbering would make the holder of the numbering
// wait for them in turn. Whoever holds `hold` gives it back after the transaction, once the
// numbers are seen; the rows it waits for meanwhile hold it up for kLockWaitSeconds at most.
bool InsertVisitsWithTheirRows(DbConnection& db, int standort, const std::vector<ArrivingVisit>& visits,
                               const QString& insert, NumberingHold& hold)
{
    const QString location = QString::number(standort);
    HoldNumberingLock(db, standort, hold);
    Transaction transaction(db);
    std::vector<NewSummaryVisit> summed;
    for (const ArrivingVisit& visit : visits)
        summed.push_back({visit.rkvId, visit.leistung, visit.time.date()});
    const std::vector<bool> counted = AddNewVisitsToSummaries(db, standort, summed);
    if (InsertNumberedVisit(db, insert) != static_cast<qint64>(visits.size())) {
        RaiseIfBilledMeanwhile(db, standort, visits);
        return false;
    }
    for (size_t i = 0; i < visits.size(); ++i) {
        const ArrivingVisit& visit = visits[i];
        if (!counted[i])
            CountVisit(db, visit.rkvId, standort, visit.time.date(), 1);
        if (visit.serienId.size() != 10)
            continue;
        const qint64 affected =
            db.execute(insertDetailSql(visit.rkvId, location, visit.leistung, visit.time, visit.serienId));
        if (affected != 1 && affected != 2)
            return false;
    }
    transaction.commit();
    return true;
}

// A deadlock (with the delete of a visit, say) took the visits' transaction back whole: when it was
// the writer's own, the writer writes them again; inside a caller's transaction the caller does.
bool InsertVisitsAgainAfterDeadlock(DbConnection& db, int standort, const std::vector<ArrivingVisit>& visits,
                                    const QString& insert, NumberingHold& hold)
{
    return RetryOnDeadlock(!db.inTransaction(),
                           [&] { return InsertVisitsWithTheirRows(db, standort, visits, insert, hold); });
}

bool InsertOneVisit(DbConnection& db, const QString& rkvId, int standort, int leistung, const QDateTime& datum,
                    const QString& serienId, const QString& bemerkung, NumberingHold& hold)
{
    return InsertVisitsAgainAfterDeadlock(db, standort, {{rkvId, leistung, serienId, datum}},
                                          insertVisitSql(rkvId, QString::number(standort), leistung, datum, bemerkung),
                                          hold);
}

// The visits of one arrival in one statement.
bool InsertArrivalVisits(DbConnection& db, int standort, const std::vector<ArrivingVisit>& visits, NumberingHold& hold)
{
    return InsertVisitsAgainAfterDeadlock(db, standort, visits, insertVisitsSql(QString::number(standort), visits),
                                          hold);
}

// "DELETE FROM table WHERE 1 AND location=.. AND key='id'"; answers false on any server error.
bool DeleteWhere(DbConnection& db, const QString& table, const QString& locationColumn, const QString& keyColumn,
                 const QString& id, int standort)
{
    const QStringList lines{QStringLiteral("DELETE FROM ") + table + QStringLiteral(" WHERE 1"),
                            QStringLiteral("AND ") + locationColumn + QStringLiteral("=") + QString::number(standort),
                            QStringLiteral("AND ") + keyColumn + QStringLiteral("=") + sqlfQuoted(id, true)};
    try {
        db.execute(lines.join(kSqlLineBreak));
        return true;
    } catch (const DbError&) {
        return false;
    }
}
} // namespace

bool DbInsertVisit(const QString& rkvId, int standort, int leistung, const QDateTime& datum, const QString& serienId,
                   const QString& bemerkung)
{
    return DbInsertVisit(DbConnection::mainOrThrow(), rkvId, standort, leistung, datum, serienId, bemerkung);
}

bool DbInsertVisit(DbConnection& db, const QString& rkvId, int standort, int leistung, const QDateTime& datum,
                   const QString& serienId, const QString& bemerkung)
{
    NumberingHold hold;
    try {
        return InsertOneVisit(db, rkvId, standort, leistung, datum, serienId, bemerkung, hold);
    } catch (const DbError& e) {
        RaiseVisitNotStored(e);
    }
}

NumberingHold::NumberingHold() = default;

NumberingHold::~NumberingHold() = default;

VisitInsertBatch::VisitInsertBatch(DbConnection& db) : m_db(db) {}

bool VisitInsertBatch::Insert(const QString& rkvId, int standort, int leistung, const QDateTime& datum,
                              const QString& bemerkung, const QString& serienId)
{
    try {
        return InsertOneVisit(m_db, rkvId, standort, leistung, datum, serienId, bemerkung, m_numbering);
    } catch (const DbError& e) {
        RaiseVisitNotStored(e);
    }
}

bool VisitInsertBatch::InsertArrival(int standort, const std::vector<ArrivingVisit>& visits)
{
    if (visits.size() == 1)
        return Insert(visits.front().rkvId, standort, visits.front().leistung, visits.front().time, QString(),
                      visits.front().serienId);
    try {
        return InsertArrivalVisits(m_db, standort, visits, m_numbering);
    } catch (const DbError& e) {
        RaiseVisitNotStored(e, visits.size());
    }
}

bool DbUpdateVisit(const QString& verlaufId, int standort, int leistung, const QString& bemerkung,
                   const QDateTime& datum)
{
    QString sql = QStringLiteral("UPDATE tab_besuchsverlauf SET Leistung=") + QString::number(leistung) +
                  QStringLiteral(",Bemerkung=") + sqlfStringOrNull(bemerkung);
    if (datum.isValid())
        sql += QStringLiteral(",Datum=") + sqlfDateTime(true, datum);
    sql += QStringLiteral(" WHERE Verlauf_ID=") + sqlfString(verlaufId, true) + QStringLiteral(" AND StandortID=") +
           QString::number(standort);
    // A visit given a day goes there only after its prescription's billed period, as a new one.
    if (datum.isValid())
        sql += QStringLiteral(" AND NOT ") + billedPeriodHoldsSql(QStringLiteral("tab_besuchsverlauf.RKV_ID"),
                                                                  QStringLiteral("tab_besuchsverlauf.StandortID"),
                                                                  datum.date());
    DbConnection& db = DbConnection::mainOrThrow();
    // A visit given a date moves in the month counts with it; its prescription's summary changes
    // with it too.
    Transaction transaction(db);
    if (datum.isValid())
        CountVisitMoved(db, verlaufId, standort, datum);
    const bool updated = ExecSql(sql) == 1;
    if (!updated && datum.isValid()) {
        const QDate billedUntil =
            db.scalar(QStringLiteral("SELECT r.AbgerechnetBis FROM tab_besuchsverlauf v JOIN tab_rezepte r ON "
                                     "r.Rezept_ID=v.RKV_ID AND r.StandortID=v.StandortID WHERE v.Verlauf_ID=? AND "
                                     "v.StandortID=?"),
                      {verlaufId, standort})
                .toDate();
        if (billedUntil.isValid() && datum.date() <= billedUntil)
            RaiseBilledMeanwhile(datum.date(), billedUntil);
    }
    RefreshVisitSummariesOfVisits(db, standort, {verlaufId});
    transaction.commit();
    return updated;
}

bool DbInsertVisitDetail(const QString& verlaufId, int standort, int leistung, const QString& bemerkung,
                         const QDateTime& datum, const QString& serienId)
{
    DbConnection& db = DbConnection::mainOrThrow();
    Transaction transaction(db);
    const qint64 inserted =
        db.execute(QStringLiteral("INSERT INTO tab_besuchsverlauf_details (Verlauf_ID,Standort_ID,Serien_ID) VALUES(") +
                   sqlfString(verlaufId, true) + QLatin1Char(',') + QString::number(standort) + QLatin1Char(',') +
                   sqlfString(serienId, true) + QLatin1Char(')'));
    if (inserted != 1 || !DbUpdateVisit(verlaufId, standort, leistung, bemerkung, datum))
        return false;
    transaction.commit();
    return true;
}

bool DeleteVisits(const QString& ids, int standort, int mode)
{
    if (ids.isEmpty())
        return false;
    QString column;
    QString value;
    switch (mode) {
    case dvVerlaufId:
    case dvRkvId:
        column = mode == dvVerlaufId ? QStringLiteral("tab_besuchsverlauf.Verlauf_ID")
                                     : QStringLiteral("tab_besuchsverlauf.RKV_ID");
        value = QStringLiteral("=") + sqlfString(ids, true);
        break;
    case dvVerlaufIdList:
    case dvRkvIdList: {
        const std::optional<QString> list = SqlVisitIdList(ids);
        if (!list)
            return false;
        column = mode == dvVerlaufIdList ? QStringLiteral("tab_besuchsverlauf.Verlauf_ID")
                                         : QStringLiteral("tab_besuchsverlauf.RKV_ID");
        value = QStringLiteral("IN(") + *list + QLatin1Char(')');
        break;
    }
    default:
        return false;
    }

    // The signature goes too, whether signatures are on or not: the next visit may take the
    // deleted one's id, and it must not find a signature its participant never gave.
    QStringList lines{QStringLiteral("DELETE"),
                      QStringLiteral("tab_besuchsverlauf"),
                      QStringLiteral(",tab_tagesliste"),
                      QStringLiteral(",tab_besuchsverlauf_details"),
                      QStringLiteral(",tab_besuchsverlauf_dsig"),
                      QStringLiteral("FROM tab_besuchsverlauf"),
                      QStringLiteral("LEFT JOIN tab_besuchsverlauf_details"),
                      QStringLiteral("ON(tab_besuchsverlauf_details.Verlauf_ID=tab_besuchsverlauf.Verlauf_ID AND "
                                     "tab_besuchsverlauf_details.Standort_ID=tab_besuchsverlauf.StandortID)"),
                      QStringLiteral("LEFT JOIN tab_besuchsverlauf_dsig"),
                      QStringLiteral("ON(tab_besuchsverlauf_dsig.Verlauf_ID=tab_besuchsverlauf.Verlauf_ID AND "
                                     "tab_besuchsverlauf_dsig.Standort_ID=tab_besuchsverlauf.StandortID)")};
    lines << QStringLiteral("LEFT JOIN tab_tagesliste")
          << QStringLiteral("ON(tab_besuchsverlauf.Verlauf_ID = tab_tagesliste.Verlauf_ID AND "
                            "tab_besuchsverlauf.StandortID = tab_tagesliste.Standort_ID)")
          << QStringLiteral("WHERE") << QStringLiteral("tab_besuchsverlauf.StandortID = ") + QString::number(standort)
          << QStringLiteral("AND") << column << value;

    try {
        DbConnection& db = DbConnection::mainOrThrow();
        Transaction transaction(db);
        // The visits are counted off their months before they go; so their prescriptions are known.
        const QStringList prescriptions =
            CountVisitsWhere(db,
                             QStringLiteral("tab_besuchsverlauf.StandortID=") + QString::number(standort) +
                                 QStringLiteral(" AND ") + column + QLatin1Char(' ') + value,
                             -1);
        db.execute(lines.join(kSqlLineBreak));
        RefreshVisitSummaries(db, standort, prescriptions);
        transaction.commit();
    } catch (const DbError& e) {
        throw DbError(QStringLiteral("Del_BV_Error:\n") + e.message(), e.nativeCode(), e.statement());
    }
    return true;
}

bool DeleteContract(const QString& vertragId, int standort, bool deleteAllowed)
{
    if (!ConfirmDelete(2, deleteAllowed))
        return false;
    if (!ConfirmByCode(QStringLiteral("Vertrag löschen"), QStringLiteral("Um den Vertrag zu löschen")))
        return false;

    struct Step {
        const char* table;
        const char* locationColumn;
        const char* keyColumn;
    };
    static const Step kBeforeVisits[] = {
        {"tab_vertraege_kosten", "Standort_ID", "Vertrag_ID"},
        {"tab_vertraege_laufzeit", "Standort_ID", "Vertrag_ID"},
        {"tab_vertrag_leistungen", "Standort_ID", "Rezept_ID"},
        {"tab_kurse_zuordnungen", "Standort_ID", "RKV_ID"},
    };
    const auto run = [&](DbConnection& db, const Step& step) {
        return DeleteWhere(db, QLatin1String(step.table), QLatin1String(step.locationColumn),
                           QLatin1String(step.keyColumn), vertragId, standort);
    };

    DbConnection& db = DbConnection::mainOrThrow();
    bool deleted = true;
    bool abgerechnet = false;
    {
        // A step that fails takes the earlier ones back with it; so does the visits' error.
        Transaction transaction(db);
        // A contract with invoices is never deleted: the screen saw none, but another desk may have
        // stored one since. Every invoice write first locks the customer's contracts, so what is read
        // after this contract's lock holds until the commit.
        (void)db.select(QStringLiteral("SELECT Rezept_ID FROM tab_vertraege WHERE Rezept_ID = ? AND StandortID = ? "
                                       "FOR UPDATE"),
                        {vertragId, standort});
        abgerechnet = db.scalar(QStringLiteral("SELECT COUNT(*) FROM tab_vertraege_rechnungen WHERE Vertrag_ID = ? "
                                               "AND Standort_ID = ? LOCK IN SHARE MODE"),
                                {vertragId, standort})
                          .toInt() > 0;
        deleted = !abgerechnet;
        for (const Step& step : kBeforeVisits) {
            if (!deleted)
                break;
            if (!run(db, step)) {
                deleted = false;
                break;
            }
        }
        if (deleted)
            deleted = DeleteVisits(vertragId, standort, dvRkvId);
        if (deleted)
            deleted = run(db, Step{"tab_vertraege", "StandortID", "Rezept_ID"});
        if (deleted)
            transaction.commit();
    }
    // The message comes after the rollback, so no row stays locked while it is open.
    if (abgerechnet)
        ShowError(QStringLiteral("Zu diesem Vertrag wurden inzwischen Rechnungen generiert, löschen daher nicht "
                                 "erlaubt! Der Vertrag wurde nicht gelöscht."));
    else if (!deleted)
        ShowError(QStringLiteral("Fehler beim Löschen des Vertrages!"));
    return deleted;
}

#include "data/domain/visit_summary.h"

#include <algorithm>
#include <map>

#include "data/core/db_connection.h"
#include "data/core/sql_literals.h"
#include "data/domain/prescription_kinds.h"
#include "data/domain/visit_months.h"
#include "data/domain/visit_records.h"

namespace {

QString SqlIdList(const QStringList& ids)
{
    QStringList literals;
    for (const QString& id : ids)
        literals << sqlfString(id, true);
    return literals.join(u',');
}

// The summary's columns of the visits with a used unit that meet the condition, joined with their
// signatures as v and s: RKV_ID, StandortID, UnsigniertBis, SigniertBis, BesuchtBis, BesuchteEinheiten.
QString SummaryOfUsedVisits(const QString& condition)
{
    const QString stored = SqlStoredVisitSignature(QStringLiteral("s"));
    return QStringLiteral("SELECT v.RKV_ID, v.StandortID, MAX(IF(") + stored +
           QStringLiteral(",NULL,DATE(v.Datum))) UnsigniertBis, MAX(IF(") + stored +
           QStringLiteral(",DATE(v.Datum),NULL)) SigniertBis, MAX(DATE(v.Datum)) BesuchtBis, COUNT(*) "
                          "BesuchteEinheiten FROM tab_besuchsverlauf v LEFT JOIN tab_besuchsverlauf_dsig s ON "
                          "(s.Verlauf_ID=v.Verlauf_ID AND s.Standort_ID=v.StandortID) WHERE ") +
           SqlUsedUnit(QStringLiteral("v")) + condition + QStringLiteral(" GROUP BY v.RKV_ID, v.StandortID");
}

// UPDATE of the prescriptions r by the summaries of their visits meeting the condition.
QString SqlSetSummaries(const QString& condition)
{
    QStringList assignments;
    for (const QString& column : VisitSummaryColumns())
        assignments << QStringLiteral("r.") + column + u'=' + SqlSummaryColumnOfVisits(column);
    return QStringLiteral("UPDATE tab_rezepte r LEFT JOIN (") + SummaryOfUsedVisits(condition) +
           QStringLiteral(") u ON (u.RKV_ID=r.Rezept_ID AND u.StandortID=r.StandortID) SET ") + assignments.join(u',');
}

// Sets the summaries of the prescriptions at the location whose id is in `ids` (an SQL list or
// subquery). The reads of an UPDATE see what others committed, not this transaction's snapshot.
QString SqlRefreshSummaries(int standort, const QString& ids)
{
    const QString location = sqlfInteger(standort);
    return SqlSetSummaries(QStringLiteral(" AND v.StandortID=") + location + QStringLiteral(" AND v.RKV_ID IN(") + ids +
                           QLatin1Char(')')) +
           QStringLiteral(" WHERE r.StandortID=") + location + QStringLiteral(" AND r.Rezept_ID IN(") + ids +
           QLatin1Char(')');
}

// The visits whose month counts go along with the prescription's one visit (indexes[0]): every
// visit when they are the visits of one day of one prescription and records of their own.
std::vector<size_t> CountedAlong(const std::vector<NewSummaryVisit>& visits, size_t prescriptions,
                                 const std::vector<size_t>& indexes)
{
    QStringList records;
    for (const NewSummaryVisit& visit : visits) {
        if (visit.day != visits[indexes.front()].day || records.contains(visit.rkvId) || prescriptions != 1)
            return {indexes.front()};
        records << visit.rkvId;
    }
    std::vector<size_t> all(visits.size());
    for (size_t i = 0; i < visits.size(); ++i)
        all[i] = i;
    return all;
}

// The month counts of the visits (of one day) taken back from the rows that are there.
void TakeBackCounts(DbConnection& db, int standort, const std::vector<NewSummaryVisit>& visits,
                    const std::vector<size_t>& along)
{
    const QDate day = visits[along.front()].day;
    QStringList records;
    for (const size_t i : along)
        records << visits[i].rkvId;
    db.execute(QStringLiteral("UPDATE tab_besuchsverlauf_monate m SET ") +
                   SqlCountOnMonthRow(QStringLiteral("m"), day, -1) + QStringLiteral(" WHERE m.RKV_ID IN(") +
                   SqlIdList(records) + QStringLiteral(") AND m.StandortID=? AND m.Monat=?"),
               {standort, QDate(day.year(), day.month(), 1)});
}

} // namespace

QString SqlStoredVisitSignature(const QString& signatureAlias)
{
    return QStringLiteral("IFNULL(") + signatureAlias + QStringLiteral(".DS,'')<>''");
}

QStringList VisitSummaryColumns()
{
    return {QStringLiteral("BesuchteEinheiten"), QStringLiteral("BesuchtBis"), QStringLiteral("UnsigniertBis"),
            QStringLiteral("SigniertBis")};
}

QString SqlSummaryColumnOfVisits(const QString& column)
{
    // A prescription without visits has used none.
    if (column == QLatin1String("BesuchteEinheiten"))
        return QStringLiteral("IFNULL(u.BesuchteEinheiten,0)");
    return QStringLiteral("u.") + column;
}

QString SqlRefreshAllVisitSummaries()
{
    return SqlSetSummaries({});
}

QString SqlVisitSummariesOfVisits()
{
    return SummaryOfUsedVisits({});
}

void RefreshVisitSummaries(DbConnection& db, int standort, const QStringList& rkvIds)
{
    // Contracts and therapy prescriptions have no summary: their writes cost no statement.
    QStringList prescriptions;
    for (const QString& id : rkvIds) {
        if (IsRehaKind(KindOfRezeptId(id)))
            prescriptions << id;
    }
    if (prescriptions.isEmpty())
        return;
    db.execute(SqlRefreshSummaries(standort, SqlIdList(prescriptions)));
}

void RefreshVisitSummariesOfVisits(DbConnection& db, int standort, const QStringList& verlaufIds)
{
    if (verlaufIds.isEmpty())
        return;
    db.execute(SqlRefreshSummaries(standort, QStringLiteral("SELECT RKV_ID FROM tab_besuchsverlauf WHERE StandortID=") +
                                                 sqlfInteger(standort) + QStringLiteral(" AND Verlauf_ID IN(") +
                                                 SqlIdList(verlaufIds) + QLatin1Char(')')));
}

void LockSummaryOfVisit(DbConnection& db, int standort, const QString& verlaufId)
{
    // An update that changes nothing takes the prescription's row alone; the visit is only read.
    db.execute(QStringLiteral("UPDATE tab_rezepte r JOIN tab_besuchsverlauf v ON r.Rezept_ID=v.RKV_ID AND "
                              "r.StandortID=v.StandortID SET r.BesuchteEinheiten=r.BesuchteEinheiten WHERE "
                              "v.Verlauf_ID=? AND v.StandortID=?"),
               {verlaufId, standort});
}

std::vector<bool> AddNewVisitsToSummaries(DbConnection& db, int standort, const std::vector<NewSummaryVisit>& visits)
{
    std::vector<bool> counted(visits.size(), false);
    std::map<QString, std::vector<size_t>> ofPrescription;
    for (size_t i = 0; i < visits.size(); ++i) {
        const NewSummaryVisit& visit = visits[i];
        if (IsUsedUnit(visit.leistung) && IsRehaKind(KindOfRezeptId(visit.rkvId)) && visit.day.isValid())
            ofPrescription[visit.rkvId].push_back(i);
    }
    for (const auto& [rkvId, indexes] : ofPrescription) {
        QDate latest;
        for (const size_t i : indexes)
            latest = std::max(latest, visits[i].day);
        // The visits of a check-in (this prescription's one and those of other records on its day)
        // take their month counts along where the month rows are there: one statement fewer at the
        // front desk.
        const std::vector<size_t> along =
            indexes.size() == 1 ? CountedAlong(visits, ofPrescription.size(), indexes) : std::vector<size_t>{};
        QString sql = QStringLiteral("UPDATE tab_rezepte r");
        QStringList counts;
        for (size_t a = 0; a < along.size(); ++a) {
            const NewSummaryVisit& visit = visits[along[a]];
            const QString m = QStringLiteral("m") + QString::number(a);
            sql += QStringLiteral(" LEFT JOIN tab_besuchsverlauf_monate ") + m + QStringLiteral(" ON ") + m +
                   QStringLiteral(".RKV_ID=") + sqlfString(visit.rkvId, true) + QStringLiteral(" AND ") + m +
                   QStringLiteral(".StandortID=r.StandortID AND ") + m + QStringLiteral(".Monat=") +
                   sqlfDate(true, QDate(visit.day.year(), visit.day.month(), 1));
            counts << SqlCountOnMonthRow(m, visit.day, 1);
        }
        sql += QStringLiteral(" SET r.BesuchteEinheiten=r.BesuchteEinheiten+") + QString::number(indexes.size()) +
               QStringLiteral(",r.BesuchtBis=GREATEST(IFNULL(r.BesuchtBis,?),?),"
                              "r.UnsigniertBis=GREATEST(IFNULL(r.UnsigniertBis,?),?)");
        for (const QString& count : counts)
            sql += u',' + count;
        sql += QStringLiteral(" WHERE r.Rezept_ID=? AND r.StandortID=?");
        // The server counts the rows it found: the prescription's and the month rows that were there.
        const qint64 found = db.execute(sql, {latest, latest, latest, latest, rkvId, standort});
        if (found == qint64(1 + along.size())) {
            for (const size_t i : along)
                counted[i] = true;
        } else if (found > 1) {
            // Some month rows were there, others not: those that were give their count back, and
            // the month counts take every visit.
            TakeBackCounts(db, standort, visits, along);
        }
    }
    return counted;
}

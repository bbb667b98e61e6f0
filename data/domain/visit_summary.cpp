#include "data/domain/visit_summary.h"

#include "data/core/db_connection.h"
#include "data/core/sql_literals.h"
#include "data/domain/prescription_kinds.h"
#include "data/domain/visit_records.h"

namespace {

// One scope per thread at a time is enough: a workstation writes on its main connection.
thread_local VisitSummaryScope* t_scope = nullptr;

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

// Sets the summaries of the prescriptions at the location whose id is in `ids` (an SQL list or
// subquery). The reads of an UPDATE see what others committed, not this transaction's snapshot.
QString SqlRefreshSummaries(int standort, const QString& ids)
{
    const QString location = sqlfInteger(standort);
    return QStringLiteral("UPDATE tab_rezepte r LEFT JOIN (") +
           SummaryOfUsedVisits(QStringLiteral(" AND v.StandortID=") + location + QStringLiteral(" AND v.RKV_ID IN(") +
                               ids + QLatin1Char(')')) +
           QStringLiteral(") u ON (u.RKV_ID=r.Rezept_ID AND u.StandortID=r.StandortID) SET "
                          "r.UnsigniertBis=u.UnsigniertBis, r.SigniertBis=u.SigniertBis, r.BesuchtBis=u.BesuchtBis, "
                          "r.BesuchteEinheiten=IFNULL(u.BesuchteEinheiten,0) WHERE r.StandortID=") +
           location + QStringLiteral(" AND r.Rezept_ID IN(") + ids + QLatin1Char(')');
}

void RunWhenCommitted(DbConnection& db, const QString& sql)
{
    db.whenCommitted([&db, sql] { db.execute(sql); });
}

} // namespace

QString SqlStoredVisitSignature(const QString& signatureAlias)
{
    return QStringLiteral("IFNULL(") + signatureAlias + QStringLiteral(".DS,'')<>''");
}

QString SqlRefreshAllVisitSummaries()
{
    return QStringLiteral("UPDATE tab_rezepte r LEFT JOIN (") + SummaryOfUsedVisits({}) +
           QStringLiteral(") u ON (u.RKV_ID=r.Rezept_ID AND u.StandortID=r.StandortID) SET "
                          "r.UnsigniertBis=u.UnsigniertBis, r.SigniertBis=u.SigniertBis, r.BesuchtBis=u.BesuchtBis, "
                          "r.BesuchteEinheiten=IFNULL(u.BesuchteEinheiten,0)");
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
    if (prescriptions.isEmpty() || VisitSummaryScope::Of(db))
        return;
    RunWhenCommitted(db, SqlRefreshSummaries(standort, SqlIdList(prescriptions)));
}

void RefreshVisitSummariesOfVisits(DbConnection& db, int standort, const QStringList& verlaufIds)
{
    if (verlaufIds.isEmpty() || VisitSummaryScope::Of(db))
        return;
    RunWhenCommitted(
        db, SqlRefreshSummaries(standort, QStringLiteral("SELECT RKV_ID FROM tab_besuchsverlauf WHERE StandortID=") +
                                              sqlfInteger(standort) + QStringLiteral(" AND Verlauf_ID IN(") +
                                              SqlIdList(verlaufIds) + QLatin1Char(')')));
}

VisitSummaryScope::VisitSummaryScope(DbConnection& db, int standort, const QStringList& rkvIds)
    : m_db(db), m_standort(standort), m_rkvIds(rkvIds), m_outer(t_scope)
{
    t_scope = this;
}

VisitSummaryScope::~VisitSummaryScope()
{
    t_scope = m_outer;
}

VisitSummaryScope* VisitSummaryScope::Of(const DbConnection& db)
{
    for (VisitSummaryScope* scope = t_scope; scope; scope = scope->m_outer) {
        if (&scope->m_db == &db)
            return scope;
    }
    return nullptr;
}

void VisitSummaryScope::Refresh()
{
    if (!m_rkvIds.isEmpty())
        RunWhenCommitted(m_db, SqlRefreshSummaries(m_standort, SqlIdList(m_rkvIds)));
}

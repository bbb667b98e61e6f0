#include "data/domain/kept_state_sql.h"

#include <QStringList>

#include "data/domain/billing_state.h"
#include "data/domain/visit_months.h"
#include "data/domain/visit_summary.h"

namespace {

// "NOT (k.A<=>d.A AND ...)" over the named columns of the kept (k) and derived (d) side.
QString SqlAnyColumnDiffers(const QStringList& kept, const QStringList& derived)
{
    QStringList same;
    for (qsizetype i = 0; i < kept.size(); ++i)
        same << kept.at(i) + QStringLiteral("<=>") + derived.at(i);
    return QStringLiteral("NOT (") + same.join(QStringLiteral(" AND ")) + u')';
}

} // namespace

QString SqlVisitSummaryDifferences()
{
    QStringList kept;
    QStringList derived;
    QStringList pairs;
    for (const QString& column : VisitSummaryColumns()) {
        kept << QStringLiteral("r.") + column;
        derived << SqlSummaryColumnOfVisits(column);
        pairs << kept.last() + u',' + derived.last();
    }
    return QStringLiteral("SELECT r.Rezept_ID,r.StandortID,") + pairs.join(u',') +
           QStringLiteral(" FROM tab_rezepte r ") + QStringLiteral("LEFT JOIN (") + SqlVisitSummariesOfVisits() +
           QStringLiteral(") u ON (u.RKV_ID=r.Rezept_ID AND u.StandortID=r.StandortID) WHERE ") +
           SqlAnyColumnDiffers(kept, derived);
}

QString SqlBillingStateDifferences()
{
    // In the order of BillingStateColumns.
    return QStringLiteral("SELECT x.Rezept_ID,x.StandortID,x.AbgerechnetBis,x.Bis,x.Bereitgestellt,x.Bereit FROM "
                          "(SELECT r.Rezept_ID,r.StandortID,r.AbgerechnetBis,") +
           SqlBilledUpToOfStages() + QStringLiteral(" Bis,r.Bereitgestellt,") + SqlProvidedOfStages() +
           QStringLiteral(" Bereit FROM tab_rezepte r) x WHERE ") +
           SqlAnyColumnDiffers({QStringLiteral("x.AbgerechnetBis"), QStringLiteral("x.Bereitgestellt")},
                               {QStringLiteral("x.Bis"), QStringLiteral("x.Bereit")});
}

QString SqlVisitMonthDifferences()
{
    // Kept and counted rows side by side in one pass over the visits: a union summed per month (the
    // first part names the columns of both).
    QStringList keptColumns;
    QStringList countedColumns;
    QStringList zeros;
    QStringList countedZeros;
    QStringList sums;
    QStringList keptSums;
    QStringList countedSums;
    for (int day = 1; day <= kVisitMonthDays; ++day) {
        const QString column = VisitMonthDayColumn(day);
        keptColumns << column + QStringLiteral(" k%1").arg(day);
        countedColumns << column;
        zeros << QStringLiteral("0");
        countedZeros << QStringLiteral("0 c%1").arg(day);
        sums << QStringLiteral("SUM(k%1) sk%1,SUM(c%1) sc%1").arg(day);
        keptSums << QStringLiteral("sk%1").arg(day);
        countedSums << QStringLiteral("sc%1").arg(day);
    }
    return QStringLiteral("SELECT RKV_ID,StandortID,Monat,") + sums.join(u',') +
           QStringLiteral(" FROM (SELECT RKV_ID,StandortID,Monat,") + keptColumns.join(u',') + u',' +
           countedZeros.join(u',') +
           QStringLiteral(" FROM tab_besuchsverlauf_monate UNION ALL SELECT RKV_ID,StandortID,Monat,") +
           zeros.join(u',') + u',' + countedColumns.join(u',') + QStringLiteral(" FROM (") + SqlVisitMonthsOfVisits() +
           QStringLiteral(") c) x GROUP BY RKV_ID,StandortID,Monat HAVING ") +
           SqlAnyColumnDiffers(keptSums, countedSums);
}

QString SqlVisitMonthPrescriptionDifferences()
{
    const QStringList kept{QStringLiteral("m.Kunden_ID"), QStringLiteral("m.RehaKatNr"), QStringLiteral("m.RehaPosNr")};
    const QStringList derived{QStringLiteral("r.Kunden_ID"), QStringLiteral("r.RehaKatNr"),
                              QStringLiteral("r.RehaPosNr")};
    return QStringLiteral("SELECT m.RKV_ID,m.StandortID,m.Monat,m.Kunden_ID,r.Kunden_ID,m.RehaKatNr,r.RehaKatNr,"
                          "m.RehaPosNr,r.RehaPosNr FROM tab_besuchsverlauf_monate m LEFT JOIN tab_rezepte r ON "
                          "r.Rezept_ID=m.RKV_ID AND r.StandortID=m.StandortID WHERE ") +
           SqlAnyColumnDiffers(kept, derived);
}

namespace {
const QString kSignaturesWithoutVisit =
    QStringLiteral(" FROM tab_besuchsverlauf_dsig d LEFT JOIN tab_besuchsverlauf v ON v.Verlauf_ID=d.Verlauf_ID AND "
                   "v.StandortID=d.Standort_ID WHERE v.Verlauf_ID IS NULL");
} // namespace

QString SqlSignaturesWithoutVisit()
{
    return QStringLiteral("SELECT d.Verlauf_ID,d.Standort_ID") + kSignaturesWithoutVisit +
           QStringLiteral(" ORDER BY d.Standort_ID,d.Verlauf_ID");
}

namespace {
// The moment of the check-in: the arrival a visit dated at its course's start keeps, or its own
// time. A visit moved into a course since (it has a detail row) may be dated later than it was
// signed: only its day counts.
const QString kSignaturesBeforeTheirVisit = QStringLiteral(
    " FROM tab_besuchsverlauf_dsig d JOIN tab_besuchsverlauf v ON v.Verlauf_ID=d.Verlauf_ID AND "
    "v.StandortID=d.Standort_ID LEFT JOIN tab_tagesliste tl ON tl.Verlauf_ID=d.Verlauf_ID AND "
    "tl.Standort_ID=d.Standort_ID LEFT JOIN tab_besuchsverlauf_details det ON det.Verlauf_ID=d.Verlauf_ID AND "
    "det.Standort_ID=d.Standort_ID WHERE d.Erfassungszeitpunkt < CASE WHEN tl.Ankunft IS NOT NULL THEN tl.Ankunft "
    "WHEN det.Verlauf_ID IS NOT NULL THEN DATE(v.Datum) ELSE v.Datum END");
} // namespace

QString SqlSignaturesBeforeTheirVisit()
{
    return QStringLiteral("SELECT d.Verlauf_ID,d.Standort_ID") + kSignaturesBeforeTheirVisit +
           QStringLiteral(" ORDER BY d.Standort_ID,d.Verlauf_ID");
}

QStringList SqlRepairKeptState()
{
    // A signature without its visit would pass to the next visit given its number; one taken
    // before its visit's check-in was such a signature and belongs to an earlier visit.
    return {QStringLiteral("DELETE d") + kSignaturesWithoutVisit,
            QStringLiteral("DELETE d") + kSignaturesBeforeTheirVisit,
            SqlRefreshAllVisitSummaries(),
            SqlRefreshAllBillingStates(),
            QStringLiteral("DELETE FROM tab_besuchsverlauf_monate"),
            SqlFillVisitMonths(),
            SqlFillVisitMonthPrescriptions()};
}

/*
 * Composes the SELECT texts for the DMRZ file and runs none of them. The single-case and batch
 * functions share two builders, one for stages and one for visits, so a changed column or join
 * reaches both. What differs between them is the condition put in, the extra columns and the
 * ordering. The date window of the visits comes from the caller.
 */
#include "billing/run/dmrz/dmrz_sql.h"

#include <QStringList>

#include "billing/cases/case_data_sql.h"
#include "billing/run/billing_run_sql.h"
#include "data/core/sql_literals.h"
#include "data/domain/rehab_fees.h"

namespace {
// The stages `a` meeting `cases` (a condition on a.Rezept_ID and a.Standort_ID) as SqlDmrzCase
// reads one.
QString SqlDmrzStages(const QString& cases, const QDateTime& runTime, bool newRun)
{
    // The stage of a new run still has AR_Bis 2999-12-31, as the condition further down demands,
    // so the period's end is taken from the day of AR_Datum: 2024-03-15 10:20 gives 2024-03-15.
    // The same expression bounds the search for earlier periods.
    const QString arBis = newRun ? QStringLiteral("DATE(a.AR_Datum)") : QStringLiteral("a.AR_Bis");
    // A new run's lines bring the mark of the visits read before them, for the closing.
    const QString mark = newRun ? SqlStageVisitsMark(QStringLiteral("a.Rezept_ID"), QStringLiteral("a.Standort_ID"),
                                                     QStringLiteral("a.AR_Datum"))
                                : QStringLiteral("NULL");
    // AR_Von is the latest AR_Bis of a billed stage that ends before this one. With periods ended
    // on 31 January and 29 February and this one on 31 March it is 29 February; with none, an
    // issue date of 10 January gives 9 January. A missing card, insurer or doctor leaves NULLs,
    // while a missing prescription or catalogue position drops the stage. EXISTS keeps several
    // catalogue rows of one position from multiplying it. The condition in `cases` is joined by
    // AND without brackets, so one with OR must bring its own.
    return QStringLiteral("SELECT a.Rezept_ID,a.Standort_ID,a.BN,") + arBis + QStringLiteral(" AR_Bis,") + mark +
           QStringLiteral(
               " VisitsMark,a.AR_Datum ProvidedAt,r.Ausstellungsdatum,r.GueltigAb,r.GKZ,r.RehaPosNr,r.BSNR,"
               "r.AbgebrochenAm,k.Vorname,k.Familienname,k.Strasse,k.PLZ,k.Ortsname,k.Geburtsdatum,k.VersichertenNr,"
               "k.Versichertenstatus,kk.KassenNrAR,d.VertragsArztNr,(SELECT i.IK_Nummer FROM tab_iknummern i WHERE "
               "i.Standort_ID=a.Standort_ID AND i.RezeptArtID=r.RezeptArtID AND i.IK_lfd=r.IK_lfd LIMIT 1) "
               "IK_LE,IFNULL((SELECT MAX(b.AR_Bis) FROM tab_rezepte_ar b WHERE b.Rezept_ID=a.Rezept_ID AND "
               "b.Standort_ID=a.Standort_ID AND ") +
           SqlStageIsBilled(QStringLiteral("b")) + QStringLiteral(" AND b.AR_Bis<") + arBis +
           QStringLiteral("),r.Ausstellungsdatum-INTERVAL 1 DAY) AR_Von FROM tab_rezepte_ar a JOIN tab_rezepte r ON "
                          "r.Rezept_ID=a.Rezept_ID AND r.StandortID=a.Standort_ID LEFT JOIN tab_kundendaten_kvk k ON "
                          "k.KVK_ID=r.KVK_ID AND k.StandortID=r.StandortID LEFT JOIN tab_krankenkassen_daten kk ON "
                          "kk.KassenNr=k.KK_Nummer LEFT JOIN tab_aerzte d ON d.Arzt_ID=r.Arzt_ID WHERE ") +
           cases + QStringLiteral(" AND ") +
           (newRun ? QString(SqlStageIsProvided(QStringLiteral("a")) + QStringLiteral(" AND a.AR_Bis=\"2999-12-31\""))
                   : QString(SqlStageIsBilled(QStringLiteral("a")) + QStringLiteral(" AND a.AR_Datum=") +
                             sqlfDateTime(true, runTime))) +
           QStringLiteral(" AND EXISTS(SELECT 1 FROM tab_hmk_rehakatalog c WHERE c.RehaKatNr=r.RehaKatNr AND "
                          "c.RehaPosNr=r.RehaPosNr)");
}

// The visits `v` (read from `visits`) meeting `condition` with bit 1 of Leistung: Datum, WertInCent
// and Bezeichnung of the fee valid on the visit's day, then `more`.
QString SqlDmrzVisitRows(const QString& more, const QString& visits, const QString& condition, bool keepWithoutFee)
{
    // The validity test belongs in the ON clause: in WHERE it would drop the visits that LEFT JOIN
    // keeps with NULL. Two fees valid on the same day would give the visit twice. Leistung 3
    // passes the bit test, 1 and 4 do not. `more` must start with a comma, and `visits` must
    // supply the alias v.
    return QStringLiteral("SELECT v.Datum,h.WertInCent,h.Bezeichnung") + more + QStringLiteral(" FROM ") + visits +
           QStringLiteral(" JOIN tab_rezepte r ON r.Rezept_ID=v.RKV_ID AND r.StandortID=v.StandortID ") +
           (keepWithoutFee ? QStringLiteral("LEFT ") : QString()) +
           QStringLiteral("JOIN tab_hmk_rehakatalog h ON h.RehaKatNr=r.RehaKatNr AND h.RehaPosNr=r.RehaPosNr AND ") +
           SqlRehaFeeValidAt(QStringLiteral("h"), QStringLiteral("DATE(v.Datum)")) + QStringLiteral(" WHERE ") +
           condition + QStringLiteral(" AND (v.Leistung&2)<>0");
}

// BETWEEN takes in both ends, and the upper one is the end of the day, so a visit at 18:30 on `to`
// still counts.
QString VisitsOfCaseBetween(const QString& rezeptId, int standort, const QDate& from, const QDate& to)
{
    return QStringLiteral("v.RKV_ID=") + sqlfString(rezeptId) + QStringLiteral(" AND v.StandortID=") +
           sqlfInteger(standort) + QStringLiteral(" AND v.Datum BETWEEN ") + sqlfDayStart(true, from) +
           QStringLiteral(" AND ") + sqlfDayEnd(true, to);
}
} // namespace

QString SqlDmrzCase(const QString& rezeptId, int standort, const QDateTime& runTime, bool newRun)
{
    // There is no ORDER BY before the LIMIT, so the row is definite only while a single stage
    // meets the condition.
    return SqlDmrzStages(QStringLiteral("a.Rezept_ID=") + sqlfString(rezeptId) + QStringLiteral(" AND a.Standort_ID=") +
                             sqlfInteger(standort),
                         runTime, newRun) +
           QStringLiteral(" LIMIT 1");
}

// A case without a matching stage simply has no row, so the result can be shorter than `cases`.
QString SqlDmrzCases(std::span<const BillingCase> cases, const QDateTime& runTime, bool newRun)
{
    return SqlDmrzStages(SqlCasesAre(QStringLiteral("a.Rezept_ID"), QStringLiteral("a.Standort_ID"), cases), runTime,
                         newRun);
}

QString SqlDmrzVisits(const QString& rezeptId, int standort, const QDate& from, const QDate& to, bool keepWithoutFee)
{
    // Verlauf_ID settles the order of visits with the same Datum, so that repeated reads list them
    // alike.
    return SqlDmrzVisitRows({}, QStringLiteral("tab_besuchsverlauf v"),
                            VisitsOfCaseBetween(rezeptId, standort, from, to), keepWithoutFee) +
           QStringLiteral(" ORDER BY v.Datum,v.Verlauf_ID");
}

// Needs at least one window, as IN() would otherwise be empty, and each case just once, as
// overlapping windows of one case would repeat its visits.
QString SqlDmrzVisitsOfCases(std::span<const DmrzVisitWindow> windows)
{
    QStringList ids;
    QJsonArray rows;
    for (const DmrzVisitWindow& w : windows) {
        ids << sqlfString(w.rezeptId);
        // The values stand in the order of the column definitions given to SqlJsonRows below;
        // change both together.
        rows.append(QJsonArray{w.rezeptId, w.standort, SqlJsonDateTime(QDateTime(w.from, QTime(0, 0))),
                               SqlJsonDateTime(QDateTime(w.to, QTime(23, 59, 59)))});
    }
    // Joining the windows as a table gives each case its own dates in one statement. The join also
    // compares the location, which the IN list does not, so equal Rezept_IDs of two locations stay
    // apart.
    return SqlDmrzVisitRows(
               QStringLiteral(",v.RKV_ID,v.StandortID"),
               SqlJsonRows(rows, {QStringLiteral("Rezept_ID VARCHAR(255)"), QStringLiteral("Standort_ID INT"),
                                  QStringLiteral("Von DATETIME"), QStringLiteral("Bis DATETIME")}) +
                   QStringLiteral(" w JOIN tab_besuchsverlauf v ON v.RKV_ID=w.Rezept_ID AND "
                                  "v.StandortID=w.Standort_ID AND v.Datum BETWEEN w.Von AND w.Bis"),
               QStringLiteral("v.RKV_ID IN(") + ids.join(QLatin1Char(',')) + QLatin1Char(')'), false) +
           QStringLiteral(" ORDER BY v.RKV_ID,v.StandortID,v.Datum,v.Verlauf_ID");
}

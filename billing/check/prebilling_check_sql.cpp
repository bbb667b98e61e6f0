/*
 * Builds the SQL text of the pre-billing check; nothing is executed here. Each function takes the
 * prescription's keys from the checker and returns a single statement. One statement reads the
 * prescription with its insured person, insurer, doctor and visit counts as a single row, the
 * other two list days and weeks that hold too many visits. The row's counts and both lists
 * restrict visits with the same SqlUsedUnit condition, so they agree on what counts as a visit.
 */
#include "billing/check/prebilling_check_sql.h"

#include <QStringList>

#include "data/core/sql_literals.h"
#include "data/domain/check_ar.h"
#include "data/domain/prescription_kinds.h"
#include "data/domain/rehab_fees.h"
#include "data/domain/visit_records.h"
#include "data/domain/visit_week.h"

namespace {

// The prescription's visits with a used unit.
QString UsedVisitsOf(const TCheckAr& checker)
{
    // The fragment starts at FROM and ends inside the WHERE clause: callers put the select list
    // before it and may append GROUP BY or further AND terms. The alias v is fixed, and callers
    // rely on it.
    return QStringLiteral("FROM tab_besuchsverlauf v WHERE v.RKV_ID=") + sqlfString(checker.RezeptID(), true) +
           QStringLiteral(" AND v.StandortID=") + sqlfInteger(checker.StandortID()) + QStringLiteral(" AND ") +
           SqlUsedUnit(QStringLiteral("v"));
}

// The descriptions of the fees valid on the days of the prescription's visits, which the DMRZ
// file names per visit.
QString FeeTextsOfVisits()
{
    // A correlated subselect on the outer alias r, with a leading comma because it stands in the
    // middle of the select list. DISTINCT names a description once even if ten visits fall under
    // it; without a matching fee the column is NULL.
    return QStringLiteral(",(SELECT GROUP_CONCAT(DISTINCT h.Bezeichnung SEPARATOR ' ') FROM tab_besuchsverlauf w JOIN "
                          "tab_hmk_rehakatalog h ON h.RehaKatNr=r.RehaKatNr AND h.RehaPosNr=r.RehaPosNr AND ") +
           SqlRehaFeeValidAt(QStringLiteral("h"), QStringLiteral("DATE(w.Datum)")) +
           QStringLiteral(" WHERE w.RKV_ID=r.Rezept_ID AND w.StandortID=r.StandortID) Leistungstexte");
}

} // namespace

QString SqlCheckData(const TCheckAr& checker, int kind)
{
    // Any other kind selects the constant 0, so the DPW column exists in every case.
    const QString perWeek = kind == raRehasport           ? QStringLiteral("r.EmpfAnzProWoche")
                            : kind == raFunktionstraining ? QStringLiteral("r.DurchfuehrungProWoche")
                                                          : QStringLiteral("0");
    // The visit condition stands in the ON clause, not in WHERE: a prescription without used
    // visits keeps its row, with TNall 0 and ts1TN NULL. TNNG counts visits from the day after
    // GueltigBis on: with 31.03., a visit on 31.03. at 18:00 is still within the period, one on
    // 01.04. at 00:00 is counted. An inactive customer yields no row.
    return JoinSqlLines({
        QStringLiteral("SELECT (SELECT COUNT(*) FROM tab_kundendaten_kvk c WHERE c.KVK_ID=r.KVK_ID AND "
                       "c.StandortID=r.StandortID) cKV"),
        QStringLiteral(",kk.KassenNrAR KKNR, kv.KK_Nummer KassenNrKarte, IF(r.KVK_ID IS NULL,NULL,kv.Geburtsdatum) "
                       "GebuDate"),
        QStringLiteral(",kv.Strasse, kv.Ortsname, kv.PLZ, kv.Vorname, kv.Familienname, TRIM(kv.VersichertenNr) "
                       "VersichertenNr"),
        QStringLiteral(",kv.Versichertenstatus, kv.Statusergaenzung, kv.Gueltigkeit, r.BSNR, md.VertragsArztNr "
                       "VertragsarztNr, i.IK_Nummer IK"),
        QStringLiteral(",r.RehaPosNr, r.RehaKatNr, r.EinheitenUndLaufzeit, r.Anzahl, r.Ausstellungsdatum, r.GueltigAb, "
                       "r.GKZ"),
        FeeTextsOfVisits(),
        QStringLiteral(",") + perWeek + QStringLiteral(" DPW"),
        QStringLiteral(",IF(r.GueltigBis IS NULL,0,COUNT(IF(v.Datum>=r.GueltigBis+INTERVAL 1 DAY,1,NULL))) TNNG"),
        QStringLiteral(",COUNT(v.RKV_ID) TNall, DATE(MIN(v.Datum)) ts1TN, NOW() ServerNow"),
        QStringLiteral("FROM tab_rezepte r"),
        QStringLiteral("INNER JOIN tab_kunden k ON (k.Kunden_ID=r.Kunden_ID AND k.StandortID=r.StandortID)"),
        QStringLiteral("LEFT JOIN tab_kundendaten_kvk kv ON (kv.KVK_ID=r.KVK_ID AND kv.StandortID=r.StandortID)"),
        QStringLiteral("LEFT JOIN tab_krankenkassen_daten kk ON (kk.KassenNr=kv.KK_Nummer)"),
        QStringLiteral("LEFT JOIN tab_aerzte md ON (md.Arzt_ID=r.Arzt_ID)"),
        QStringLiteral("LEFT JOIN tab_iknummern i ON (i.IK_lfd=r.IK_lfd AND i.Standort_ID=r.StandortID)"),
        QStringLiteral("LEFT JOIN tab_besuchsverlauf v ON (v.RKV_ID=r.Rezept_ID AND v.StandortID=r.StandortID AND ") +
            SqlUsedUnit(QStringLiteral("v")) + QLatin1Char(')'),
        QStringLiteral("WHERE k.istAktiv=1"),
        checker.KeyCondition(true, true),
        QStringLiteral("GROUP BY r.Rezept_ID, r.StandortID"),
    });
}

QString SqlDoubledDays(const TCheckAr& checker)
{
    // DATE() drops the time, so visits at 09:00 and 17:00 of one day form a group of two and the
    // day is returned.
    return QStringLiteral("SELECT DATE(v.Datum) d ") + UsedVisitsOf(checker) +
           QStringLiteral(" GROUP BY DATE(v.Datum) HAVING COUNT(*)>1 ORDER BY d");
}

// The comparison is strict: with perWeek 2, a week with two visits passes and one with three is
// returned. With perWeek 0 every week that has a used visit is returned.
QString SqlCrowdedWeeks(const TCheckAr& checker, int perWeek)
{
    // Grouped by the week rule of visits, which keeps 30.12.2024 out of the week of 01.01.2024.
    return QStringLiteral("SELECT YEAR(v.Datum) y, YEARWEEK(v.Datum,3) yw ") + UsedVisitsOf(checker) +
           QStringLiteral(" GROUP BY ") + SqlVisitWeekGroup(QStringLiteral("v.Datum")) +
           QStringLiteral(" HAVING COUNT(*)>") + sqlfInteger(perWeek) + QStringLiteral(" ORDER BY MIN(v.Datum)");
}

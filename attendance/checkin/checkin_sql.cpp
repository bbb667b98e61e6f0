/*
 * Puts together the MySQL text of the check-in's statements; running them is left to the callers.
 * Small helpers return fragments that rely on table aliases, chiefly r for a prescription or
 * contract, v for a visit and tl for its day-list row. The service list is a union of contract,
 * prescription and remedy branches whose columns match by position, and it serves both the plain
 * list and the combined decision query.
 */
#include "attendance/checkin/checkin_sql.h"

#include "data/core/sql_literals.h"
#include "data/domain/service_period.h"
#include "data/domain/visit_records.h"
#include "data/domain/visit_week.h"

namespace {

QString customerOf(const QString& alias, const QString& kundenId, int standort)
{
    return alias + QStringLiteral(".Kunden_ID=") + sqlfString(kundenId) + QStringLiteral(" AND ") + alias +
           QStringLiteral(".StandortID=") + sqlfInteger(standort);
}

// The customer's prescriptions and contracts at the location (kr.Rezept_ID), joined to their visits v.
QString customerVisits(const QString& kundenId, int standort)
{
    QString records;
    // UNION ALL removes no duplicates, so the counts over this set rely on a Rezept_ID standing in
    // only one of the three tables.
    for (const char* table : {"tab_rezepte", "tab_rezepte_pt", "tab_vertraege"}) {
        if (!records.isEmpty())
            records += QStringLiteral(" UNION ALL ");
        records += QStringLiteral("SELECT x.Rezept_ID FROM ") + QLatin1String(table) + QStringLiteral(" x WHERE ") +
                   customerOf(QStringLiteral("x"), kundenId, standort);
    }
    return QStringLiteral("(") + records +
           QStringLiteral(") kr JOIN tab_besuchsverlauf v ON v.RKV_ID=kr.Rezept_ID AND v.StandortID=") +
           sqlfInteger(standort) + SqlJoinDayListRow(QStringLiteral("v"), QStringLiteral("tl"));
}

// A correlated subquery over the visits of the record r.
QString visitsOf(const QString& aggregate, const QString& condition)
{
    // Works only inside a query that has a record under the alias r. Without GROUP BY it gives one
    // value even when no visit matches: 0 for COUNT, but NULL for SUM, which the caller has to
    // catch with IFNULL.
    return QStringLiteral("(SELECT ") + aggregate +
           QStringLiteral(" FROM tab_besuchsverlauf v WHERE v.RKV_ID=r.Rezept_ID AND v.StandortID=r.StandortID AND ") +
           condition + u')';
}

QString validToday(const QString& alias)
{
    // Both ends are inclusive and a missing end counts as still valid; a missing start does not
    // pass. The brackets keep the OR apart from conditions joined on with AND.
    return alias + QStringLiteral(".GueltigAb<=CURDATE() AND (") + alias + QStringLiteral(".GueltigBis IS NULL OR ") +
           alias + QStringLiteral(".GueltigBis>=CURDATE())");
}

// "start,certified,weekday,series digits,active" per course assignment of the record r valid today.
QString courseAssignments()
{
    // Only the assignment kz has to be valid today: a course or series that is inactive or out of
    // date still gives a line, with 0 as its last field. CONCAT_WS drops a NULL field together
    // with its comma, so the positions hold only while all fields are filled.
    return QStringLiteral("(SELECT GROUP_CONCAT(CONCAT_WS(\",\",ks.Zeit_Start,ku.zertKurs,DAYOFWEEK(ks.GueltigAb),"
                          "RIGHT(ks.Serien_ID,8),IF(ku.istAktiv=1 AND ") +
           validToday(QStringLiteral("ku")) + QStringLiteral(" AND ") + validToday(QStringLiteral("ks")) +
           QStringLiteral(",1,0)) ORDER BY ks.Zeit_Start SEPARATOR \"\\r\")"
                          " FROM tab_kurse_zuordnungen kz"
                          " JOIN tab_kurs_serien ks ON ks.Serien_ID=kz.Serien_ID AND ks.Standort_ID=kz.Standort_ID"
                          " JOIN tab_kurse ku ON ku.Kurs_ID=ks.Kurs_ID AND ku.Standort_ID=ks.Standort_ID"
                          " WHERE kz.RKV_ID=r.Rezept_ID AND kz.Standort_ID=r.StandortID AND ") +
           validToday(QStringLiteral("kz")) + u')';
}

// These constants hold SQL text, not values: the server works out NOW() at every run, so the week
// moves on while the program stays open.
const QString kUsedUnit = SqlUsedUnit(QStringLiteral("v"));
// 129 is 128 + 1, so either of these two bits is enough: Leistung 1, 128 and 130 pass, 2 and 6 do
// not.
const QString kAbsence = QStringLiteral("(v.Leistung&129)<>0");
const QString kThisWeek = SqlSameVisitWeek(QStringLiteral("v.Datum"), QStringLiteral("NOW()"));

QString todays(const QString& condition)
{
    return condition + QStringLiteral(" AND ") + SqlVisitOfToday(QStringLiteral("v"));
}

// `day`: the day the period counts of contracts measure from, as an SQL expression.
QString contractServices(const QString& kundenId, int standort, const QString& day)
{
    // A service is listed until the later of its own end and the contract's: with a contract to 31
    // March and a service to 30 June it shows until 30 June. If only one end is set, that one
    // counts; if neither is, there is no limit.
    const QString period = SqlVisitInServicePeriod(QStringLiteral("v"), QStringLiteral("vl"), day);
    // As the first branch of the union this one names the columns for the whole result; the other
    // branches must deliver the same 18 columns in the same order. Course assignments are looked
    // up for Leistung_ID 1 only.
    return QStringLiteral("SELECT vl.Leistung_ID,0 VM,vl.DPZ,vl.DPZ_Art,0 RezeptArtID,IFNULL(r.Verordnung_ID,\"\") "
                          "Verordnung_ID,IF(vl.Leistung_ID=1,") +
           courseAssignments() + QStringLiteral(",NULL) kuzu,") +
           visitsOf(QStringLiteral("COUNT(*)"), SqlVisitOfToday(QStringLiteral("v"))) +
           QStringLiteral(" AnzHeute,IFNULL(vm.Modellname,\"\") Modellname,IFNULL(vl.GueltigAb,r.GueltigAb) GueltigAb,"
                          "IFNULL(vl.GueltigBis,r.GueltigBis) GueltigBis,vl.Wochentage,r.Rezept_ID,") +
           visitsOf(QStringLiteral("COUNT(*)"), period) + QStringLiteral(" Z,IFNULL(dl.Bezeichnung,\"\") HM,0 TNZ,") +
           visitsOf(QStringLiteral("IFNULL(BIT_OR(v.Leistung),0)"), todays(kAbsence)) +
           QStringLiteral(" aw,0 noCIO"
                          " FROM tab_vertraege r"
                          " JOIN tab_vertrag_leistungen vl ON vl.Rezept_ID=r.Rezept_ID AND vl.Standort_ID=r.StandortID"
                          " LEFT JOIN tab_vertrag_dienstleistungen dl ON dl.Dienstleistung_ID=vl.Dienstleistung_ID"
                          " LEFT JOIN tab_vertragsmodelle vm ON vm.VM_ID=r.VM_ID WHERE ") +
           customerOf(QStringLiteral("r"), kundenId, standort) +
           QStringLiteral(
               " AND r.GueltigAb IS NOT NULL AND (r.istFertig=0 OR r.EndetMitVO BETWEEN 2 AND 32)"
               " AND LEAST(IFNULL(r.GueltigAb,\"2999-01-01\"),IFNULL(vl.GueltigAb,\"2999-01-01\"))<=CURDATE()"
               " AND ((r.GueltigBis IS NULL AND vl.GueltigBis IS NULL)"
               " OR (r.GueltigBis IS NULL AND vl.GueltigBis>=CURDATE())"
               " OR (vl.GueltigBis IS NULL AND r.GueltigBis>=CURDATE())"
               " OR GREATEST(r.GueltigBis,vl.GueltigBis)>=CURDATE())"
               " AND vl.Typ=2");
}

QString prescriptions(const QString& kundenId, int standort)
{
    // Z counts the visits with the bit of value 2 in Leistung over the whole prescription, TNZ the
    // same within this week. DPZ comes from a different column for each RezeptArtID and is 0 where
    // neither fits. The last column is 1 up to and including the latest AR_Datum of the two steps
    // named; with no such step the comparison is NULL and gives 0.
    return QStringLiteral("SELECT 1,r.Anzahl,CASE r.RezeptArtID WHEN 1 THEN r.EmpfAnzProWoche WHEN 2 THEN "
                          "r.DurchfuehrungProWoche ELSE 0 END,\"Woche\",r.RezeptArtID,\"\",") +
           courseAssignments() + u',' + visitsOf(QStringLiteral("COUNT(*)"), todays(kUsedUnit)) +
           QStringLiteral(",\"\",r.GueltigAb,r.GueltigBis,255,r.Rezept_ID,") +
           visitsOf(QStringLiteral("COUNT(*)"), QStringLiteral("(v.Leistung&2)<>0")) +
           QStringLiteral(",IFNULL(r.RehaPosNr,\"\"),") +
           visitsOf(QStringLiteral("COUNT(*)"), QStringLiteral("(v.Leistung>>1)&1 AND ") + kThisWeek) + u',' +
           visitsOf(QStringLiteral("IFNULL(BIT_OR(v.Leistung),0)"), todays(kAbsence)) +
           QStringLiteral(",IF(r.korrigiert<>0 AND CURDATE()<=(SELECT DATE(MAX(ar.AR_Datum)) FROM tab_rezepte_ar ar"
                          " WHERE ar.Rezept_ID=r.Rezept_ID AND ar.Standort_ID=r.StandortID"
                          " AND ar.Stufe IN (\"bereitTA\",\"bereitEA\")),1,0)"
                          " FROM tab_rezepte r WHERE ") +
           customerOf(QStringLiteral("r"), kundenId, standort) + QStringLiteral(" AND r.istFertig=0");
}

// One branch per remedy of a physiotherapy or occupational-therapy prescription.
QString remedy(const QString& kundenId, int standort, int number)
{
    // The number picks the columns and also the bit: a visit with Leistung 6 counts for remedy 1
    // (6>>1&1) and remedy 2 (6>>2&1), one with Leistung 4 only for remedy 2. A remedy whose VM is
    // 0 or NULL gives no row.
    const QString n = QString::number(number);
    // The condition 1 fills the place visitsOf needs when no visit is to be left out. The week
    // count tests kUsedUnit and not the remedy's bit, so both remedies of a prescription show the
    // same number.
    return QStringLiteral("SELECT ") + n + QStringLiteral(",r.VM") + n + QStringLiteral(",r.DPW") + n +
           QStringLiteral(",\"Woche\",r.RezeptArtID,\"\",") + courseAssignments() + u',' +
           visitsOf(QStringLiteral("COUNT(*)"), todays(kUsedUnit)) +
           QStringLiteral(",\"\",NULL,NULL,255,r.Rezept_ID,") +
           visitsOf(QStringLiteral("IFNULL(SUM((v.Leistung>>") + n + QStringLiteral(")&1),0)"), QStringLiteral("1")) +
           QStringLiteral(",LEFT(IFNULL(r.HM") + n + QStringLiteral(",\"\"),42),") +
           visitsOf(QStringLiteral("COUNT(*)"), kUsedUnit + QStringLiteral(" AND ") + kThisWeek) +
           QStringLiteral(",0,0 FROM tab_rezepte_pt r WHERE ") + customerOf(QStringLiteral("r"), kundenId, standort) +
           QStringLiteral(" AND r.istFertig=0 AND r.VM") + n + QStringLiteral(">0");
}

QString services(const QString& kundenId, int standort, const QString& day, bool withPhysio)
{
    // The day reaches the contract branch only; the prescriptions count from the server's own
    // date.
    QString sql =
        contractServices(kundenId, standort, day) + QStringLiteral(" UNION ALL ") + prescriptions(kundenId, standort);
    if (withPhysio)
        sql += QStringLiteral(" UNION ALL ") + remedy(kundenId, standort, 1) + QStringLiteral(" UNION ALL ") +
               remedy(kundenId, standort, 2);
    return sql;
}

} // namespace

QString SqlCheckInStatus(const QString& kundenId, int standort)
{
    const QString customer = QStringLiteral("k.Kunden_ID=") + sqlfString(kundenId) +
                             QStringLiteral(" AND k.StandortID=") + sqlfInteger(standort);
    // The one-row table d keeps a row alive when no customer matches, so ct arrives even then. hv
    // has no GROUP BY and therefore gives one row as well. TLS for an arrival at 10:00: at 10:04
    // the limit of 10:05 is still ahead and gives 1, at 10:05 it no longer is and gives 2. NULLIF
    // lets CONCAT_WS skip an empty Namenszusatz without a stray comma.
    return QStringLiteral(
               "SELECT NOW() ct,k.IstAktiv istAktiv,k.Anrede_ID,"
               "CONCAT_WS(\", \",k.Name_2,NULLIF(k.Namenszusatz,\"\"),k.Name_1) Kunde,"
               "IF(MONTH(k.Geburtsdatum)=MONTH(NOW()) AND DAYOFMONTH(k.Geburtsdatum)=DAYOFMONTH(NOW()),1,0) GeBuTag,"
               "CASE WHEN hv.OffenBis IS NULL THEN 0 WHEN hv.OffenBis+INTERVAL 5 MINUTE>NOW() THEN 1 ELSE 2 END TLS,"
               "IFNULL(hv.AnzLeistungen,0) AnzLeistungen,"
               "(SELECT GROUP_CONCAT(bm.Bemerkung ORDER BY bm.Erfass_Datum SEPARATOR \"\\r\")"
               " FROM tab_kunden_bemerkungen bm WHERE bm.Kunden_ID=k.Kunden_ID AND bm.Standort_ID=k.StandortID"
               " AND bm.Erledigt=0) Bemerkungen,"
               "(SELECT COUNT(*) FROM tab_rezepte_pt pe WHERE pe.Kunden_ID=k.Kunden_ID AND pe.StandortID=k.StandortID"
               " AND pe.istFertig=0) hatPE"
               " FROM (SELECT 1) d LEFT JOIN tab_kunden k ON ") +
           customer + QStringLiteral(" LEFT JOIN (SELECT SUM(") + kUsedUnit +
           QStringLiteral(") AnzLeistungen,MAX(IF(") + kUsedUnit + QStringLiteral(" AND ") +
           SqlOpenVisit(QStringLiteral("tl")) + QStringLiteral(",IFNULL(tl.Ankunft,v.Datum),NULL)) OffenBis FROM ") +
           customerVisits(kundenId, standort) + QStringLiteral(" WHERE ") + SqlVisitOfToday(QStringLiteral("v")) +
           QStringLiteral(") hv ON 1");
}

QString SqlCheckInServices(const QString& kundenId, int standort, const QDateTime& checkInTime, bool withPhysio)
{
    // Standing after the last branch, ORDER BY sorts the whole union, by the column names of the
    // contract branch.
    return services(kundenId, standort, sqlfDate(true, checkInTime.date()), withPhysio) +
           QStringLiteral(" ORDER BY Rezept_ID,Leistung_ID");
}

QString SqlCheckInDecision(const QString& kundenId, int standort, const QDateTime& checkInTime)
{
    // The remedies need no switch here: without an unfinished therapy prescription they have no row.
    const QString day = checkInTime.isValid() ? sqlfDate(true, checkInTime.date()) : QStringLiteral("CURDATE()");
    // The join repeats the status columns on every service row. Both parts are selected with a
    // star, so a column added to one must not take a name the other already uses.
    return QStringLiteral("SELECT st.*,sv.* FROM (") + SqlCheckInStatus(kundenId, standort) +
           QStringLiteral(") st LEFT JOIN (") + services(kundenId, standort, day, true) +
           QStringLiteral(") sv ON 1 ORDER BY sv.Rezept_ID,sv.Leistung_ID");
}

QString SqlProvidedUntil(const QStringList& rezeptIds, int standort)
{
    // Needs at least one id, since MySQL does not accept an empty IN list.
    QStringList ids;
    for (const QString& id : rezeptIds)
        ids << sqlfString(id);
    return QStringLiteral("SELECT Rezept_ID,DATE(MAX(AR_Datum)) AR_Datum FROM tab_rezepte_ar WHERE Standort_ID=") +
           sqlfInteger(standort) + QStringLiteral(" AND Rezept_ID IN (") + ids.join(u',') +
           QStringLiteral(") AND Stufe LIKE \"bereit%\" GROUP BY Rezept_ID");
}

QString SqlArrivalRows(const QStringList& rkvIds, int standort, const QDateTime& visitTime, const QDateTime& arrival)
{
    QStringList ids;
    for (const QString& id : rkvIds)
        ids << sqlfString(id);
    // The visits are found by their exact Datum, so visitTime must be the very time they were
    // written with. The test for a missing tl.Verlauf_ID leaves existing day-list rows untouched
    // and avoids a second row for a visit.
    return QStringLiteral("INSERT INTO tab_tagesliste (Verlauf_ID,Standort_ID,Umkleide_ID,Schrank_ID,Ankunft) "
                          "SELECT v.Verlauf_ID,v.StandortID,\"\",\"\",") +
           sqlfDateTime(true, arrival) + QStringLiteral(" FROM tab_besuchsverlauf v") +
           SqlJoinDayListRow(QStringLiteral("v"), QStringLiteral("tl")) + QStringLiteral(" WHERE v.StandortID=") +
           sqlfInteger(standort) + QStringLiteral(" AND v.RKV_ID IN (") + ids.join(u',') +
           QStringLiteral(") AND v.Datum=") + sqlfDateTime(true, visitTime) + QStringLiteral(" AND ") + kUsedUnit +
           QStringLiteral(" AND tl.Verlauf_ID IS NULL");
}

QString SqlOpenVisitsOfToday(const QString& kundenId, int standort)
{
    // QUOTE makes each id a string literal, so the joined text can stand in an IN list as it is.
    return QStringLiteral("SELECT GROUP_CONCAT(QUOTE(v.Verlauf_ID)) VIDs FROM ") + customerVisits(kundenId, standort) +
           QStringLiteral(" WHERE v.Datum BETWEEN CURDATE() AND CONCAT(CURDATE(),\" 23:59:59\") AND ") +
           SqlOpenVisit(QStringLiteral("tl"));
}

std::optional<QString> SqlCheckOutVisits(const QString& visitIds, int standort, const QDateTime& time)
{
    const QString ende = sqlfTime(true, time.time());
    QStringList values;
    for (const QString& id : ParseVisitIdList(visitIds))
        values << u'(' + sqlfString(id) + u',' + sqlfInteger(standort) + QStringLiteral(",\"---\",\"---\",") + ende +
                      u')';
    if (values.isEmpty())
        return std::nullopt;
    // Relies on a unique key that a second row for the same visit would break. Where the row
    // exists only Ende changes; its arrival, room and locker stay.
    return QStringLiteral("INSERT INTO tab_tagesliste (Verlauf_ID,Standort_ID,Schrank_ID,Umkleide_ID,Ende) VALUES ") +
           values.join(u',') + QStringLiteral(" ON DUPLICATE KEY UPDATE Ende=") + ende;
}

QString SqlInsuranceCardHolders(const QString& insuranceNo)
{
    // Aggregates without GROUP BY give one row in every case: with no current card n is 0 and the
    // rest NULL. With n = 1 the MIN values are that card's own, so n has to be looked at first.
    return QStringLiteral("SELECT COUNT(*) n,MIN(PatientenNr) PatientenNr,MIN(StandortID) StandortID,"
                          "MIN(Vorname) Vorname,MIN(Familienname) Familienname FROM tab_kundendaten_kvk"
                          " WHERE VersichertenNr=") +
           sqlfString(insuranceNo) + QStringLiteral(" AND istArchiv=0");
}

QString SqlInsuranceCardOwners(const QString& insuranceNo)
{
    return QStringLiteral("SELECT kv.Vorname,kv.Familienname,IFNULL(s.Bezeichnung,\"\") Bezeichnung"
                          " FROM tab_kundendaten_kvk kv LEFT JOIN tab_standorte s ON s.Standort_ID=kv.StandortID"
                          " WHERE kv.VersichertenNr=") +
           sqlfString(insuranceNo) + QStringLiteral(" ORDER BY kv.StandortID,kv.Familienname,kv.Vorname,kv.KVK_ID");
}

QString SqlCourseNameOfSeries(const QString& serienId, int standort)
{
    // USING matches course and location together, so a series finds only the course of its own
    // location. An unknown series gives no row.
    return QStringLiteral(
               "SELECT k.Bezeichnung FROM tab_kurs_serien s INNER JOIN tab_kurse k USING(Kurs_ID,Standort_ID)"
               " WHERE s.Serien_ID=") +
           sqlfString(serienId) + QStringLiteral(" AND s.Standort_ID=") + sqlfInteger(standort);
}

QString SqlRehaCatalogNames()
{
    return QStringLiteral("SELECT RehaPosNr,Bezeichnung FROM tab_hmk_rehakatalog WHERE RehaKatNr=1");
}

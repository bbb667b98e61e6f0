/*
 * Builds the overview's MySQL statements as lists of lines and runs none of them. The main
 * statement is a union of prescriptions and contracts: both halves take their customer columns and
 * joins from the same helpers, and the service columns after them must keep the same number and
 * order. Filters are appended after each half's WHERE, so every added condition starts with AND.
 * Text values pass through the literal helpers, whereas customerCondition is inserted as it comes
 * and must already be finished SQL, as ServicesSearchCondition returns it.
 */
#include "customers/overview/services_overview_sql.h"

#include "data/core/sql_literals.h"
#include "data/domain/domain_sql.h"
#include "data/domain/visit_records.h"

namespace {

// The customer's columns with the contacts of the three kinds, the same in both parts of the union.
// Each part reads its service table in key order and joins in that order, so its rows are grouped
// as they come: no temporary table, whatever the location's size.
QStringList customerColumns()
{
    // STRAIGHT_JOIN makes MySQL join in the written order. The contact join yields one row per
    // contact; GROUP_CONCAT folds them back together and skips the NULL that IF gives for the
    // other kinds. CONCAT_WS skips NULL too, so an empty Namenszusatz leaves "Muster, Erika"
    // without a trailing blank.
    return {
        QStringLiteral("SELECT STRAIGHT_JOIN kd.Anrede_ID, an.Anrede, kd.Kunden_ID"),
        QStringLiteral(",CONCAT(kd.Name_2, \", \", CONCAT_WS(\" \", kd.Name_1, NULLIF(kd.Namenszusatz, \"\"))) "
                       "Kunde"),
        QStringLiteral(",kd.Strasse, kd.Ort_ID, o.Ort, o.PLZ, kd.Geburtsdatum"),
        QStringLiteral(",GROUP_CONCAT(IF(kt.Kontaktart_ID = 1, kt.Kontakt, NULL) ORDER BY kt.Kontakt_ID SEPARATOR \", "
                       "\") Telefon"),
        QStringLiteral(
            ",GROUP_CONCAT(IF(kt.Kontaktart_ID = 2, kt.Kontakt, NULL) ORDER BY kt.Kontakt_ID SEPARATOR \", \") Mobil"),
        QStringLiteral(
            ",GROUP_CONCAT(IF(kt.Kontaktart_ID = 3, kt.Kontakt, NULL) ORDER BY kt.Kontakt_ID SEPARATOR \", \") EMail")};
}

// The alias names the service table of the calling half, which must have Kunden_ID and StandortID.
// The inner join drops services without a customer at the same location; the left joins keep
// customers who lack a place, a salutation or contacts.
QStringList customerJoins(const QString& alias)
{
    return {
        QStringLiteral("INNER JOIN tab_kunden kd ON (kd.Kunden_ID = ") + alias +
            QStringLiteral(".Kunden_ID AND kd.StandortID = ") + alias + QStringLiteral(".StandortID)"),
        QStringLiteral("LEFT JOIN tab_orte o ON (o.Ort_ID = kd.Ort_ID)"),
        QStringLiteral("LEFT JOIN tab_anreden an ON (an.Anrede_ID = kd.Anrede_ID)"),
        QStringLiteral("LEFT JOIN tab_kontakte kt ON (kt.KAM_ID = kd.Kunden_ID AND kt.StandortID = kd.StandortID)")};
}

int kindValue(const QString& laid)
{
    bool number = false;
    const int kind = laid.toInt(&number);
    // A failed toInt gives 0, which would read as every kind. With -1 an unreadable value stays
    // distinct and switches the contract half off.
    return number ? kind : -1;
}

} // namespace

QString ServicesSearchCondition(const QString& text)
{
    // The text is wrapped in percent signs before it is made a literal, so a match may lie
    // anywhere in the column. The parentheses around the OR list are essential: AND binds tighter,
    // and without them a hit on one column would bypass the other filters. The statement must have
    // joined the aliases kd and o.
    const QString pattern = sqlfLikeString(QLatin1Char('%') + text + QLatin1Char('%'));
    QStringList parts;
    for (const char* column : {"kd.Name_2", "kd.Name_1", "kd.Kunden_ID", "o.Ort", "o.PLZ"})
        parts << QLatin1String(column) + QStringLiteral(" LIKE ") + pattern;
    return QStringLiteral("AND (") + parts.join(QStringLiteral(" OR ")) + QLatin1Char(')');
}

QStringList SqlServicesOverview(const ServicesOverviewFilter& filter, int standort)
{
    const QString location = QString::number(standort);
    const int kind = kindValue(filter.laid);
    QStringList sql;
    // Prescriptions of rehabilitation sport and functional training.
    sql << customerColumns() << QStringLiteral(",rz1.Rezept_ID")
        << QStringLiteral(",CASE rz1.RezeptArtID WHEN 1 THEN \"Rehabilitationssport\" WHEN 2 THEN "
                          "\"Funktionstraining\" END Leistungsart")
        << QStringLiteral(",CAST(rz1.RezeptArtID AS SIGNED) Leistungsart_ID, rz1.GueltigAb")
        << QStringLiteral(",CAST(rz1.istFertig AS SIGNED) istFertig")
        << QStringLiteral(",IFNULL(ik.IK_Nummer, CAST(rz1.RezeptArtID AS CHAR)) Dienstleister_ID")
        << QStringLiteral(",IFNULL(NULLIF(ik.Beschreibung, \"\"), \" --- \") Dienstleister")
        << QStringLiteral("FROM tab_rezepte rz1")
        << QStringLiteral("LEFT JOIN tab_iknummern ik ON (ik.Standort_ID = rz1.StandortID AND ik.RezeptArtID = "
                          "rz1.RezeptArtID AND ik.IK_lfd = rz1.IK_lfd)")
        << customerJoins(QStringLiteral("rz1")) << QStringLiteral("WHERE kd.istAktiv = 1");
    if (!filter.customerCondition.isEmpty())
        sql << filter.customerCondition;
    sql << QStringLiteral("AND rz1.StandortID = ") + location
        << QStringLiteral("AND rz1.Ausstellungsdatum IS NOT NULL");
    // Without finished services this half keeps only istFertig 0, so a paused prescription (2)
    // disappears as well. The contract half tests for <> 1 instead and keeps the paused ones.
    if (!filter.finished)
        sql << QStringLiteral("AND rz1.istFertig = 0");
    // The kind narrows this half through a pattern on the prescription id; the half itself stays
    // in the statement for every kind. The provider and model filters do not touch it, so with
    // kind "0" and a chosen provider the prescriptions are still listed.
    if (filter.laid != QLatin1String("0"))
        sql << QStringLiteral("AND rz1.Rezept_ID ") + ServiceKindLikeSql(kind);
    sql << QStringLiteral("GROUP BY rz1.Rezept_ID, rz1.StandortID");

    // Contracts, only for every kind or the contracts.
    sql << QStringLiteral("UNION ALL") << customerColumns() << QStringLiteral(",vt.Rezept_ID")
        << QStringLiteral(",vm.Modellname Leistungsart")
        << QStringLiteral(",CAST(0 AS SIGNED) Leistungsart_ID, vt.GueltigAb")
        << QStringLiteral(",CAST(vt.istFertig AS SIGNED) istFertig") << QStringLiteral(",vt.Dienstleister_ID")
        << QStringLiteral(",IFNULL(NULLIF(CONCAT_WS(\" \", NULLIF(dl.Name_1, \"\"), NULLIF(dl.Name_2, \"\")), \"\"), "
                          "\" --- \") Dienstleister")
        << QStringLiteral("FROM tab_vertraege vt")
        << QStringLiteral("LEFT JOIN tab_vertrag_dienstleister dl ON (dl.Dienstleister_ID = vt.Dienstleister_ID)")
        << QStringLiteral("LEFT JOIN tab_vertragsmodelle vm ON (vm.VM_ID = vt.VM_ID)")
        << customerJoins(QStringLiteral("vt"));
    // Kinds 0 and 6 fill the contract half. For any other kind WHERE 0 empties it, while the union
    // keeps its shape and no further filters are needed.
    if (kind != 0 && kind != 6) {
        sql << QStringLiteral("WHERE 0");
    } else {
        sql << QStringLiteral("WHERE kd.istAktiv = 1");
        if (!filter.customerCondition.isEmpty())
            sql << filter.customerCondition;
        sql << QStringLiteral("AND vt.StandortID = ") + location << QStringLiteral("AND vt.GueltigAb IS NOT NULL")
            << QStringLiteral("AND vt.Dienstleister_ID IS NOT NULL");
        if (!filter.finished)
            sql << QStringLiteral("AND vt.istFertig <> 1");
        // The two "all" ids are markers from the pick lists, not keys. They must be left out here,
        // or the statement would look for a provider or model with that id.
        if (filter.dlid != kAlleDienstleister)
            sql << QStringLiteral("AND vt.Dienstleister_ID = ") + sqlfString(filter.dlid);
        if (filter.vmid != kAlleVertragsmodelle)
            sql << QStringLiteral("AND vt.VM_ID = ") + sqlfString(filter.vmid);
    }
    // Needed after WHERE 0 as well: a query with aggregates but no GROUP BY returns one row of
    // NULLs even when nothing matches, and that row would show up in the list.
    sql << QStringLiteral("GROUP BY vt.Rezept_ID, vt.StandortID");
    return sql;
}

QStringList SqlPrescriptionServiceDetails(const QString& rezeptId, int standort)
{
    const QString id = sqlfString(rezeptId);
    const QString location = QString::number(standort);
    // The same condition is used in three selects, which works because each of them gives its own
    // table the alias r. The id is searched in all three tables, so the caller need not know which
    // kind of service it belongs to.
    const QString service =
        QStringLiteral("WHERE r.Rezept_ID = ") + id + QStringLiteral(" AND r.StandortID = ") + location;
    // Shared by the last visit and the visit count, so both look at the same visits. They run as
    // subqueries because a join would multiply with the contacts: 10 visits and 3 contacts would
    // count as 30.
    const QString visits = QStringLiteral("FROM tab_besuchsverlauf v WHERE v.RKV_ID = ") + id +
                           QStringLiteral(" AND v.StandortID = ") + location + QStringLiteral(" AND ") +
                           SqlUsedUnit(QStringLiteral("v"));
    // The inner union brings three tables to the same five columns. tab_rezepte_pt has no end here
    // and takes the larger of VM1 and VM2 as its count; contracts have neither card nor count, so
    // they give hatKVK 0 and Anzahl 0. The first select names the columns, so their order must
    // match in all three. The contacts become one line each, cut to 255 characters in total, and
    // the final GROUP BY folds them into one row. An id found in none of the tables gives no row.
    return {
        QStringLiteral("SELECT s.Kunden_ID, s.Gueltigkeit, s.hatKVK, s.GueltigBis, s.Anzahl"),
        QStringLiteral(",kd.Strasse, o.PLZ, o.Ort"),
        QStringLiteral(",LEFT(GROUP_CONCAT(IF(kt.Kontakt_ID IS NULL, NULL, CONCAT_WS(\" \\t\", ka.Kontaktart, "
                       "kt.Kontakt, IF(kt.istPrivat = 0, \"(geschäftl.)\", \"(privat)\"), NULLIF(kt.Bemerkungen, "
                       "\"\"))) ORDER BY kt.Kontaktart_ID, kt.Kontakt_ID SEPARATOR \"\\n\"), 255) Kontakte"),
        QStringLiteral(",(SELECT MAX(v.Datum) ") + visits + QStringLiteral(") LetzterBesuch"),
        QStringLiteral(",(SELECT COUNT(*) ") + visits + QStringLiteral(") Besuche"),
        QStringLiteral("FROM ("),
        QStringLiteral("SELECT r.Kunden_ID, kvk.Gueltigkeit, kvk.KVK_ID IS NOT NULL hatKVK, r.GueltigBis, "
                       "CAST(r.Anzahl AS SIGNED) Anzahl"),
        QStringLiteral("FROM tab_rezepte r"),
        QStringLiteral(
            "LEFT JOIN tab_kundendaten_kvk kvk ON (kvk.KVK_ID = r.KVK_ID AND kvk.StandortID = r.StandortID)"),
        service,
        QStringLiteral("UNION ALL"),
        QStringLiteral("SELECT r.Kunden_ID, kvk.Gueltigkeit, kvk.KVK_ID IS NOT NULL, NULL, CAST(GREATEST(r.VM1, "
                       "r.VM2) AS SIGNED)"),
        QStringLiteral("FROM tab_rezepte_pt r"),
        QStringLiteral(
            "LEFT JOIN tab_kundendaten_kvk kvk ON (kvk.KVK_ID = r.KVK_ID AND kvk.StandortID = r.StandortID)"),
        service,
        QStringLiteral("UNION ALL"),
        QStringLiteral("SELECT r.Kunden_ID, NULL, 0, r.GueltigBis, 0"),
        QStringLiteral("FROM tab_vertraege r"),
        service,
        QStringLiteral(") s"),
        QStringLiteral("INNER JOIN tab_kunden kd ON (kd.Kunden_ID = s.Kunden_ID AND kd.StandortID = ") + location +
            QStringLiteral(")"),
        QStringLiteral("LEFT JOIN tab_orte o ON (o.Ort_ID = kd.Ort_ID)"),
        QStringLiteral("LEFT JOIN tab_kontakte kt ON (kt.KAM_ID = kd.Kunden_ID AND kt.StandortID = kd.StandortID)"),
        QStringLiteral("LEFT JOIN tab_kontaktart ka ON (ka.Kontaktart_ID = kt.Kontaktart_ID)"),
        QStringLiteral("GROUP BY s.Kunden_ID"),
    };
}

namespace {

// A pick list: its "all" entry first, then the rows, by name.
QStringList SqlPickList(const QString& nullId, const char* nullText, const QString& rows)
{
    // The first select names the columns of the union, so rows must deliver rank, id and name in
    // this order. The "all" entry has rank 0 and the callers' rows have rank 1; sorting by name
    // alone could put a provider before it.
    return {QStringLiteral("SELECT ID, Bezeichnung FROM ("),
            QStringLiteral("SELECT 0 Rang, ") + sqlfString(nullId) + QStringLiteral(" ID, ") +
                sqlfString(QString::fromUtf8(nullText)) + QStringLiteral(" Bezeichnung"),
            QStringLiteral("UNION ALL"), rows, QStringLiteral(") liste ORDER BY Rang, Bezeichnung")};
}

} // namespace

// Any kind other than "6" turns the row condition into 0, which leaves the "all" entry as the only
// choice. Empty name parts become NULL and are skipped, so a provider with only Name_2 gets no
// leading blank.
QStringList SqlDienstleisterList(const QString& laid)
{
    return SqlPickList(kAlleDienstleister, "(alle Dienstleister)",
                       QStringLiteral("SELECT 1, Dienstleister_ID, CONCAT_WS(\" \", NULLIF(Name_1, \"\"), "
                                      "NULLIF(Name_2, \"\")) FROM tab_vertrag_dienstleister WHERE ") +
                           (laid == QLatin1String("6") ? QStringLiteral("1") : QStringLiteral("0")));
}

QStringList SqlVertragsmodellList(const QString& dlid)
{
    // Models are looked up for exactly the given provider id; a provider without models still gets
    // the "all" entry.
    return SqlPickList(
        kAlleVertragsmodelle, "(alle Vertragsmodelle)",
        QStringLiteral("SELECT 1, VM_ID, Modellname FROM tab_vertragsmodelle WHERE Dienstleister_ID = ") +
            sqlfString(dlid));
}

/*
 * Builds the SQL text of the working-time screens; nothing here runs a statement, so the caller
 * executes what it gets back. Fixed text is joined with values that have passed through the sqlf
 * helpers, which means callers hand in raw values and never quote them themselves. The entry list
 * takes its conditions from the filter lines and puts them in twice, once for the page and once
 * for its total. The expression for a customer's name and the condition for a listed customer are
 * shared by the pick list and the entry list, so both show the same name.
 */
#include "staff/timesheet/timesheet_sql.h"

#include "data/core/sql_literals.h"

namespace {
// Brings in Geraete_SerienNr and Bezug_ID, which the serial number filter names. It is added only
// with that filter; the LEFT JOIN itself would keep entries without a device.
const QString kGeraeteJoin =
    QStringLiteral("LEFT JOIN tab_azn_geraete ON(tab_azn.Geraete_ID=tab_azn_geraete.Geraete_ID)");
// The customer's name as the customer list shows it, and which customers the list holds.
const QString kKundeName = QStringLiteral("CONCAT_WS(', ', CASE Name_2 WHEN \"\" THEN NULL ELSE Name_2 END, Name_1)");
// The IS NULL branch is needed because NULL<>"löschen" yields NULL, not true: without it every
// customer with no Namenszusatz would drop out of the list.
const QString kKundeGelistet = QStringLiteral("istArchiv=0 AND (Namenszusatz<>\"löschen\" OR Namenszusatz IS NULL)");
} // namespace

QString SqlAznBenutzer()
{
    // Both ends of the validity count as valid, so a user whose gueltig_bis is today is still
    // listed. A NULL gueltig_bis means no end, while a NULL gueltig_von fails the comparison and
    // hides the user.
    return JoinSqlLines(
        {QStringLiteral("SELECT Benutzer_ID, Benutzername, Mitarbeiter_ID, istAdmin, Vorname, Nachname"),
         QStringLiteral("FROM systab_benutzer"), QStringLiteral("WHERE gesperrt=0 AND gueltig_von<=CURDATE()"),
         QStringLiteral("AND (gueltig_bis IS NULL OR gueltig_bis >=CURDATE())"),
         QStringLiteral("ORDER BY Benutzername")});
}

QString SqlAznBereiche()
{
    return QStringLiteral("SELECT * FROM tab_azn_bereiche ORDER BY Bereich_ID");
}

QString SqlAznGeraete(int standort)
{
    // The location is compared as a text literal here, in the same form as in the serial number
    // filter of AznFilterZeilen.
    return JoinSqlLines({QStringLiteral("SELECT * FROM tab_azn_geraete"),
                         QStringLiteral("WHERE Bezug_ID = ") + sqlfString(QString::number(standort)),
                         QStringLiteral("ORDER BY Geraete_ID")});
}

QString SqlAznKunden()
{
    // CONCAT_WS skips NULL, so turning an empty Name_2 into NULL avoids a leading separator:
    // Name_2 "B" and Name_1 "A" give "B, A", an empty Name_2 gives just "A".
    return JoinSqlLines(
        {QStringLiteral("SELECT Kunden_ID, ") + kKundeName + QStringLiteral(" AS Kunde, StandortID, istAktiv"),
         QStringLiteral("FROM tab_kunden"), QStringLiteral("WHERE ") + kKundeGelistet,
         QStringLiteral("ORDER BY Kunde")});
}

QString SqlAznLeistungen()
{
    return QStringLiteral("SELECT * FROM tab_azn_leistungen ORDER BY Leistungs_Bezeichnung");
}

QString SqlAznMitarbeiter()
{
    // There is no condition, so archived employees come too; IstArchiv and Namenszusatz are in the
    // row for the caller to tell them apart.
    return JoinSqlLines(
        {QStringLiteral("SELECT Mitarbeiter_ID, Arbeitsort_ID, IstArchiv, Namenszusatz, Name_1, Name_2"),
         QStringLiteral("FROM tab_mitarbeiter"), QStringLiteral("ORDER BY Name_1, Name_2")});
}

QString SqlAznKurse(int standort)
{
    // Gives courses the column names of projects. 1 - IstArchiv turns the archive flag round (0
    // becomes active 1, 1 becomes 0), and constants fill the project columns that are not read
    // from the course table.
    return JoinSqlLines(
        {QStringLiteral("SELECT Kurs_ID AS Projekt_ID, Kursbezeichnung AS Projekt_Bezeichnung, "
                        "1 - IstArchiv AS istAktiv,"),
         QStringLiteral("CURDATE() AS DatumArchiv, CURDATE() AS Projekt_StartDatum, KursleiterID AS "
                        "Projekt_Leiter_ID, StandortID,"),
         QStringLiteral("0 AS Projekt_SollDauer, '' AS Matchcode"), QStringLiteral("FROM tab_kursliste"),
         QStringLiteral("WHERE StandortID = ") + sqlfInteger(standort), QStringLiteral("ORDER BY Kursbezeichnung")});
}

QString SqlAznStandorte()
{
    return QStringLiteral("SELECT Standort_ID,BezeichnungKurz FROM tab_standorte");
}

QString SqlAznBenutzerKonfig(int benutzerId)
{
    return QStringLiteral("SELECT * FROM tab_azn_configuser WHERE Benutzer_ID = ") + sqlfInteger(benutzerId);
}

namespace {
// The services of areas: one area's, or with an empty condition every area's.
QString aznBereichLeistungenSql(const QString& bedingung)
{
    // The LEFT JOINs keep an area without services as one row whose service columns are NULL, so
    // readers must expect a NULL Leistungs_ID. The condition stands after the joins and has to
    // bring its own WHERE.
    return JoinSqlLines({QStringLiteral("SELECT b.Bereich_ID, b.Bereich_Bezeichnung, l.Leistungs_ID, "
                                        "l.Leistungs_Bezeichnung, l.MatchCode, l.AnzTN_Default1"),
                         QStringLiteral("FROM tab_azn_bereiche b"),
                         QStringLiteral("LEFT JOIN tab_azn_bereichleistungen bl ON bl.Bereich_ID = b.Bereich_ID"),
                         QStringLiteral("LEFT JOIN tab_azn_leistungen l ON l.Leistungs_ID = bl.Leistungs_ID"),
                         bedingung, QStringLiteral("ORDER BY l.Leistungs_Bezeichnung")});
}

// The courses of areas with the location of each link.
QString aznBereichProjekteSql(const QString& bedingung)
{
    // A course is matched by its number and its location together; by number alone, a link at
    // location 2 could take the name of location 1's course with the same number. A link without a
    // matching course keeps its Standort_ID but has NULL course columns.
    return JoinSqlLines(
        {QStringLiteral("SELECT b.Bereich_ID, b.Bereich_Bezeichnung, k.Kurs_ID AS Projekt_ID, k.Kursbezeichnung AS "
                        "Projekt_Bezeichnung, 1 - k.IstArchiv AS istAktiv, '' AS Matchcode, bp.Standort_ID"),
         QStringLiteral("FROM tab_azn_bereiche b"),
         QStringLiteral("LEFT JOIN tab_azn_bereichprojekte bp ON bp.Bereich_ID = b.Bereich_ID"),
         QStringLiteral("LEFT JOIN tab_kursliste k ON bp.Projekt_ID = k.Kurs_ID AND bp.Standort_ID = k.StandortID"),
         bedingung, QStringLiteral("ORDER BY k.Kursbezeichnung")});
}
} // namespace

QString SqlAznBereichLeistungen(const QString& bereichId)
{
    return aznBereichLeistungenSql(QStringLiteral("WHERE b.Bereich_ID = ") + sqlfString(bereichId));
}

QString SqlAznBereichProjekte(const QString& bereichId, int standort)
{
    // The test on bp.Standort_ID also removes the rows the LEFT JOIN filled with NULL: an area
    // without links at this location gives no row at all, unlike an area without services.
    return aznBereichProjekteSql(QStringLiteral("WHERE b.Bereich_ID = ") + sqlfString(bereichId) +
                                 QStringLiteral(" AND bp.Standort_ID = ") + sqlfInteger(standort));
}

QString SqlAznAlleBereichLeistungen()
{
    return aznBereichLeistungenSql({});
}

QString SqlAznAlleBereichProjekte()
{
    return aznBereichProjekteSql({});
}

QString SqlAznVerlauf(int aznId, int standort)
{
    // The ID is compared as text padded with zeros to ten digits, so entry 42 is looked up as
    // 0000000042. Verlauf_ID decides the order of changes that carry the same Bearb_Datum.
    return JoinSqlLines(
        {QStringLiteral("SELECT * FROM tab_azn_verlauf"),
         QStringLiteral("WHERE ID = ") + sqlfString(QStringLiteral("%1").arg(aznId, 10, 10, QLatin1Char('0'))) +
             QStringLiteral(" AND Standort_ID = ") + sqlfInteger(standort) + QStringLiteral(" AND Praefix = \"AZ\""),
         QStringLiteral("ORDER BY Bearb_Datum DESC, Verlauf_ID DESC")});
}

QString SqlAznLeereEintraege()
{
    return QStringLiteral("SELECT * FROM tab_azn LIMIT 0");
}

QStringList AznFilterZeilen(const AznListenFilter& f, bool zusatzFilter)
{
    // With the panel hidden the values still held in the filter are ignored, and SqlAznListen then
    // covers the whole table.
    if (!f.panelSichtbar)
        return {};
    // The date range is the one condition that applies whenever the panel is visible, which is why
    // it carries the WHERE and the later ones can start with AND. BETWEEN includes both days.
    QStringList lines{QStringLiteral("WHERE Datum BETWEEN ") + sqlfDate(true, f.von) + QStringLiteral(" AND ") +
                      sqlfDate(true, f.bis)};
    const auto add = [&lines](const QString& condition) { lines << QStringLiteral("AND ") + condition; };
    if (!f.mitarbeiterId.isEmpty())
        add(QStringLiteral("Mitarbeiter_ID = ") + sqlfString(f.mitarbeiterId));
    if (!f.bereichId.isEmpty())
        add(QStringLiteral("Bereich_ID = ") + sqlfString(f.bereichId));
    if (!f.leistungsId.isEmpty())
        add(QStringLiteral("Leistungs_ID = ") + sqlfString(f.leistungsId));
    if (!f.projektId.isEmpty())
        add(QStringLiteral("Projekt_ID = ") + sqlfString(f.projektId));
    if (!f.kundenId.isEmpty()) {
        add(QStringLiteral("Kunden_ID = ") + sqlfString(f.kundenId));
        // The same Kunden_ID can exist at several locations. Without a kundenStandort the entries
        // of that number are found at all of them.
        if (f.kundenStandort)
            add(QStringLiteral("tab_azn.Standort_ID = ") + sqlfInteger(*f.kundenStandort));
    }
    // These two conditions name columns of the device table, so the statement around them must
    // contain kGeraeteJoin. SqlAznListen decides on the join by the same test; change both
    // together.
    if (!f.serienNr.isEmpty()) {
        // The text may stand anywhere in the number: "12" also finds "A123". The other LIKE
        // filters work the same way.
        add(QStringLiteral("Geraete_SerienNr LIKE ") + sqlfLikeString(u'%' + f.serienNr + u'%'));
        add(QStringLiteral("Bezug_ID = ") + sqlfString(QString::number(f.standort)));
    }
    if (!f.belegNr.isEmpty())
        add(QStringLiteral("BelegNr LIKE ") + sqlfLikeString(u'%' + f.belegNr + u'%'));
    if (zusatzFilter) {
        if (!f.taetigkeit.isEmpty())
            add(QStringLiteral("Taetigkeit LIKE ") + sqlfLikeString(u'%' + f.taetigkeit + u'%'));
        if (!f.bemerkung.isEmpty())
            add(QStringLiteral("Bemerkung LIKE ") + sqlfLikeString(u'%' + f.bemerkung + u'%'));
    }
    return lines;
}

// Each row carries the customer's name from a subquery on number and location; it is NULL when the
// customer is archived or otherwise not listed. An offset has no effect without a page size.
QString SqlAznListen(const AznListenFilter& filter, bool zusatzFilter, int offset, int pageSize)
{
    const QStringList where = AznFilterZeilen(filter, zusatzFilter);
    const bool geraete = filter.panelSichtbar && !filter.serienNr.isEmpty();
    // The customer's name comes with the page (the name the customer list would give), so the
    // 100,000 customers are read only when a screen needs the list itself.
    QStringList lines{QStringLiteral("SELECT tab_azn.*, "),
                      QStringLiteral("(SELECT ") + kKundeName +
                          QStringLiteral(" FROM tab_kunden k WHERE k.Kunden_ID=tab_azn.Kunden_ID AND "
                                         "k.StandortID=tab_azn.Standort_ID AND ") +
                          kKundeGelistet + QStringLiteral(") AS Kunde, "),
                      QStringLiteral("(SELECT COUNT(*) FROM tab_azn")};
    // The count is a query with its own FROM, so it needs the join again; the one added to the
    // outer query below does not reach into it.
    if (geraete)
        lines << kGeraeteJoin;
    // The same conditions as in the outer query keep Gesamt equal to the number of rows without
    // LIMIT. With 120 matches, offset 100 and page size 50, 20 rows come back, each with Gesamt
    // 120. A page past the end has no row and therefore no total either.
    lines << where << QStringLiteral(") AS Gesamt ");
    if (geraete)
        lines << QStringLiteral(", tab_azn_geraete.Geraete_SerienNr ");
    lines << QStringLiteral("FROM tab_azn ");
    if (geraete)
        lines << kGeraeteJoin;
    lines << where << QStringLiteral("ORDER BY Datum DESC, Mitarbeiter_ID ASC, Zeit_Beginn ASC");
    if (pageSize > 0)
        lines << QStringLiteral("LIMIT ") + QString::number(offset) + QStringLiteral(", ") + QString::number(pageSize);
    return JoinSqlLines(lines);
}

const QStringList& AznSpalten()
{
    // Built on the first call and kept until the program ends, so callers may hold on to the
    // reference.
    static const QStringList columns{QStringLiteral("Standort_ID"),
                                     QStringLiteral("AZN_ID"),
                                     QStringLiteral("Datum"),
                                     QStringLiteral("Zeit_Beginn"),
                                     QStringLiteral("Zeit_Ende"),
                                     QStringLiteral("Mitarbeiter_ID"),
                                     QStringLiteral("Kunden_ID"),
                                     QStringLiteral("Bereich_ID"),
                                     QStringLiteral("Leistungs_ID"),
                                     QStringLiteral("Projekt_ID"),
                                     QStringLiteral("Geraete_ID"),
                                     QStringLiteral("Taetigkeit"),
                                     QStringLiteral("Bemerkung"),
                                     QStringLiteral("BelegNr"),
                                     QStringLiteral("BelegNr_Abrechnung"),
                                     QStringLiteral("Abgerechnet"),
                                     QStringLiteral("Anfahrt_Pauschale"),
                                     QStringLiteral("Anzahl_der_Teilnehmer"),
                                     QStringLiteral("Erfass_ID"),
                                     QStringLiteral("Erfass_Datum")};
    return columns;
}

/*
 * Builds SQL texts and runs none. The link statements leave placeholders for the caller to bind in
 * order, while the others write their values into the text through the sqlf helpers. Callers read
 * results by position, so the order of a select list is part of its contract. Both month queries
 * share one condition and so cover the same entries.
 */
#include "staff/record/timesheet_record_sql.h"

#include "data/core/sql_literals.h"

QString SqlAznBereichLeistungVerknuepfen()
{
    return QStringLiteral("INSERT IGNORE INTO tab_azn_bereichleistungen (Bereich_ID, Leistungs_ID) VALUES (?, ?)");
}

QString SqlAznBereichLeistungLoesen()
{
    return QStringLiteral("DELETE FROM tab_azn_bereichleistungen WHERE Bereich_ID = ? AND Leistungs_ID = ?");
}

QString SqlAznStandardLeistungenVerknuepfen()
{
    // The placeholder stands in the select list, so the one bound area is repeated for each
    // standard service: three such services give three link rows.
    return QStringLiteral("INSERT IGNORE INTO tab_azn_bereichleistungen (Bereich_ID, Leistungs_ID) "
                          "SELECT ?, Leistungs_ID FROM tab_azn_leistungen WHERE StandardLeistung=1");
}

QString SqlAznBereichProjektVerknuepfen()
{
    return QStringLiteral(
        "INSERT IGNORE INTO tab_azn_bereichprojekte (Bereich_ID, Projekt_ID, Standort_ID) VALUES (?, ?, ?)");
}

QString SqlAznBereichProjektLoesen()
{
    return QStringLiteral(
        "DELETE FROM tab_azn_bereichprojekte WHERE Bereich_ID = ? AND Projekt_ID = ? AND Standort_ID = ?");
}

QString SqlAznMaximum(const QString& table, const QString& keyColumn, std::optional<int> standort)
{
    // Table and column go into the text as they are and must be plain identifiers. Over no rows
    // MAX still returns one row holding null, which AznNaechsteId turns into the first number.
    QString sql = QStringLiteral("SELECT MAX(") + keyColumn + QStringLiteral(") AS Maximum FROM ") + table;
    if (standort)
        sql += QStringLiteral(" WHERE Standort_ID = ") + sqlfInteger(*standort);
    return sql;
}

QString SqlAznAndereZeiten(const QString& mitarbeiterId, const QDate& datum, int aznId, int standort)
{
    // Numbers repeat between locations, so the id excludes an entry only at its own one: with id 5
    // at location 1, entry 5 of location 2 is still returned. The outer brackets keep the OR from
    // escaping the date and employee conditions.
    return JoinSqlLines({QStringLiteral("SELECT Zeit_Beginn, Zeit_Ende FROM tab_azn"),
                         QStringLiteral("WHERE Datum = ") + sqlfDate(true, datum) +
                             QStringLiteral(" AND Mitarbeiter_ID = ") + sqlfString(mitarbeiterId),
                         QStringLiteral("AND ((Standort_ID = ") + sqlfInteger(standort) +
                             QStringLiteral(" AND AZN_ID <> ") + sqlfInteger(aznId) +
                             QStringLiteral(") OR Standort_ID <> ") + sqlfInteger(standort) + u')'});
}

QString SqlAznVerlaufUmschluesseln(const QString& alteId, int alterStandort, const QString& neueId, int neuerStandort)
{
    // Matches id, prefix and location together, so rows of another prefix or location with the
    // same id stay as they are.
    return QStringLiteral("UPDATE tab_azn_verlauf SET ID = ") + sqlfString(neueId) +
           QStringLiteral(", Standort_ID = ") + sqlfInteger(neuerStandort) + QStringLiteral(" WHERE ID = ") +
           sqlfString(alteId) + QStringLiteral(" AND Praefix = \"AZ\" AND Standort_ID = ") + sqlfInteger(alterStandort);
}

namespace {
QString aznMonatBedingung(const QString& mitarbeiterId, const QDate& erster, const QDate& letzter)
{
    // Expects tab_azn under the alias a; BETWEEN includes both days.
    return QStringLiteral("WHERE a.Mitarbeiter_ID = ") + sqlfString(mitarbeiterId) +
           QStringLiteral(" AND a.Datum BETWEEN ") + sqlfDate(true, erster) + QStringLiteral(" AND ") +
           sqlfDate(true, letzter);
}
} // namespace

QString SqlAznMonat(const QString& mitarbeiterId, const QDate& erster, const QDate& letzter)
{
    return JoinSqlLines(
        {QStringLiteral("SELECT a.Zeit_Beginn, a.Zeit_Ende, a.Taetigkeit, DAYOFMONTH(a.Datum) AS Tag, "
                        "l.Abzurechnen"),
         QStringLiteral("FROM tab_azn a LEFT JOIN tab_azn_leistungen l ON l.Leistungs_ID = a.Leistungs_ID"),
         aznMonatBedingung(mitarbeiterId, erster, letzter),
         QStringLiteral("ORDER BY Abzurechnen DESC, a.Datum, a.Zeit_Beginn")});
}

QString SqlAznMonatStatistik(const QString& mitarbeiterId, const QDate& erster, const QDate& letzter)
{
    // HHMM values cannot be subtracted directly: 830 to 1015 is (10*60+15) - (8*60+30) = 105
    // minutes, not 185. Grouping is by service id, so MAX only picks that service's name.
    return JoinSqlLines(
        {QStringLiteral("SELECT COUNT(*) AS Anz, MAX(l.Leistungs_Bezeichnung) AS Leistungs_Bezeichnung,"),
         QStringLiteral("SUM((a.Zeit_Ende DIV 100) * 60 + a.Zeit_Ende MOD 100 - (a.Zeit_Beginn DIV 100) * 60 - "
                        "a.Zeit_Beginn MOD 100) AS Summe"),
         QStringLiteral("FROM tab_azn a LEFT JOIN tab_azn_leistungen l ON l.Leistungs_ID = a.Leistungs_ID"),
         aznMonatBedingung(mitarbeiterId, erster, letzter), QStringLiteral("GROUP BY a.Leistungs_ID"),
         QStringLiteral("ORDER BY Summe DESC")});
}

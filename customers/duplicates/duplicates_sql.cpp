/*
 * Builds the two SELECT statements of the duplicate check as lists of lines, which the caller
 * joins with line breaks. The candidate statement merges a search by insurance card with one by
 * name, and the detail statement reads one customer picked from it. User input enters the text
 * through the sqlf helpers.
 */
#include "customers/duplicates/duplicates_sql.h"

#include "data/core/sql_literals.h"

namespace {

// Matches the text anywhere in the column: "Mei" becomes %Mei%. An empty text becomes %%, which as
// a LIKE pattern fits any string but not NULL.
QString Contains(const QString& text)
{
    return sqlfLikeString(QLatin1Char('%') + text + QLatin1Char('%'));
}

} // namespace

QStringList SqlDuplicateCandidates(const DuplicateSearch& search)
{
    QStringList sql{QStringLiteral("SELECT * FROM (")};
    // A card number counts only together with its insurer, so both must be filled. The block ends
    // with UNION and therefore has to come before the name search.
    if (!search.versichertenNr.trimmed().isEmpty() && !search.kkNummer.trimmed().isEmpty()) {
        sql << QStringLiteral(
                   "SELECT \"KV\" SRC, k.Kunden_ID, k.StandortID, CONCAT_WS(\", \",k.Name_2,k.Name_1) Kunde,")
            << QStringLiteral("STR_TO_DATE(TRIM(kv.Geburtsdatum),\"%d%m%Y\") Geburtsdatum")
            << QStringLiteral("FROM tab_kundendaten_kvk kv, tab_kunden k")
            << QStringLiteral("WHERE kv.PatientenNr = k.Kunden_ID AND kv.StandortID = k.StandortID")
            << QStringLiteral("AND kv.VersichertenNr = ") + sqlfString(search.versichertenNr.trimmed())
            << QStringLiteral("AND kv.KK_Nummer = ") + sqlfString(search.kkNummer.trimmed()) << QStringLiteral("UNION");
    }
    sql << QStringLiteral("SELECT \"KN\" SRC, k.Kunden_ID, k.StandortID, CONCAT_WS(\", \",k.Name_2,k.Name_1) Kunde,")
        << QStringLiteral("k.Geburtsdatum") << QStringLiteral("FROM tab_kunden k")
        << QStringLiteral("WHERE (k.Name_1 LIKE ") + Contains(search.name1) + QStringLiteral(" AND k.Name_2 LIKE ") +
               Contains(search.name2) + QLatin1Char(')');
    // Finds the same person under another surname. Without a valid birth date the condition is
    // left out, since the first name alone would match too many.
    if (search.geburtsdatum.isValid())
        sql << QStringLiteral("OR (k.Name_1 LIKE ") + Contains(search.name1) +
                   QStringLiteral(" AND k.Geburtsdatum = ") + sqlfDate(true, search.geburtsdatum) + QLatin1Char(')');
    // A customer found by card and by name comes out of the UNION twice, as the SRC values differ.
    // Grouping by id and location lists it once.
    sql << QStringLiteral(") TMP") << QStringLiteral("GROUP BY Kunden_ID, StandortID")
        << QStringLiteral("ORDER BY Kunde");
    return sql;
}

// The LEFT JOINs keep a customer who has no town, card or location row. Several card rows would
// multiply the result, which LIMIT 1 cuts to one.
QStringList SqlDuplicateDetail(const QString& kundenId, int standort)
{
    return {QStringLiteral("SELECT k.Kunden_ID, k.StandortID, s.Bezeichnung Standort, k.Name_1, k.Name_2,"),
            QStringLiteral("k.Geburtsdatum, k.Strasse, o.PLZ, o.Ort"),
            QStringLiteral("FROM tab_kunden k"),
            QStringLiteral("LEFT JOIN tab_orte o ON o.Ort_ID = k.Ort_ID"),
            QStringLiteral("LEFT JOIN tab_kundendaten_kvk kv ON kv.PatientenNr = k.Kunden_ID AND kv.StandortID = "
                           "k.StandortID"),
            QStringLiteral("LEFT JOIN tab_standorte s ON s.Standort_ID = k.StandortID"),
            QStringLiteral("WHERE k.StandortID = ") + sqlfInteger(standort),
            QStringLiteral("AND k.Kunden_ID = ") + sqlfString(kundenId),
            QStringLiteral("AND k.istArchiv = 0"),
            QStringLiteral("LIMIT 1")};
}

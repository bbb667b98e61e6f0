/*
 * Builds the statements that read the fee catalogue for the list, its filter boxes and the entry
 * dialog. Only text is produced here; values go in through the sqlf helpers, and running the
 * statements is left to the callers.
 */
#include "masterdata/catalogues/fees/fees_sql.h"

#include <QStringList>

#include "data/core/sql_literals.h"
#include "data/domain/rehab_fees.h"

QString SqlFeeList(const FeeListFilter& filter)
{
    // "WHERE 1" is always true, so each filter below can add its own "AND" line whether or not
    // another one precedes it.
    QStringList sql{QStringLiteral("SELECT hmk.RehaKatNr, hmk.RehaPosNr, hmk.GueltigAb, hmk.Bezeichnung, "
                                   "hmk.Kategorie, CAST(hmk.Wert AS CHAR) AS Wert, hmk.WertInCent, hmk.TK"),
                    QStringLiteral("FROM tab_hmk_rehakatalog hmk"), QStringLiteral("WHERE 1")};
    if (filter.onlyCurrent)
        sql << QStringLiteral("AND ") + SqlRehaFeeCurrentOrAnnounced(QStringLiteral("hmk"), filter.today);
    const QString search = filter.text.trimmed();
    if (!search.isEmpty()) {
        const QString like = sqlfLikeString(u'%' + search + u'%');
        // A single arg call fills all three %1 at once, and a percent sign in the search text is
        // not taken for a further marker.
        sql << QStringLiteral("AND (hmk.Bezeichnung LIKE %1 OR hmk.RehaPosNr LIKE %1 OR hmk.Kategorie LIKE %1)")
                   .arg(like);
    }
    if (filter.rehaPosNr)
        sql << QStringLiteral("AND hmk.RehaPosNr = ") + sqlfInteger(*filter.rehaPosNr);
    if (filter.kategorie)
        sql << QStringLiteral("AND hmk.Kategorie = ") + sqlfString(*filter.kategorie);
    sql << QStringLiteral("ORDER BY hmk.RehaPosNr, hmk.RehaKatNr, hmk.GueltigAb");
    return sql.join(QStringLiteral("\r\n"));
}

QString SqlFeePositionChoices()
{
    // RehaPosNr is selected as well because the rows are sorted by it and not by its text in Wert.
    return QStringLiteral("SELECT DISTINCT LEFT(CAST(RehaPosNr AS CHAR), 15) AS Wert, RehaPosNr "
                          "FROM tab_hmk_rehakatalog ORDER BY RehaPosNr");
}

QString SqlFeeCatalogueChoices()
{
    return QStringLiteral("SELECT DISTINCT LEFT(Kategorie, 250) AS Wert FROM tab_hmk_rehakatalog ORDER BY Wert");
}

QString SqlFeeCatalogues()
{
    // The subquery keeps the latest row of each position. If a position was "A" from 2020 and "B"
    // from 2023, only "B" counts; where positions still differ, MAX settles on one name per
    // catalogue.
    return QStringLiteral("SELECT r.RehaKatNr, MAX(r.Kategorie) AS Katalog\r\nFROM tab_hmk_rehakatalog r\r\n"
                          "WHERE r.GueltigAb = (SELECT MAX(x.GueltigAb) FROM tab_hmk_rehakatalog x "
                          "WHERE x.RehaKatNr = r.RehaKatNr AND x.RehaPosNr = r.RehaPosNr)\r\n"
                          "GROUP BY r.RehaKatNr\r\nORDER BY Katalog");
}

QString SqlFeeEntry(int rehaKatNr, int rehaPosNr, const QDate& gueltigAb, bool isNew)
{
    // "1 = 0" matches no row but still delivers the columns, which a new entry needs.
    return QStringLiteral("SELECT RehaKatNr, RehaPosNr, GueltigAb, Bezeichnung, Kategorie, CAST(Wert AS CHAR) AS Wert, "
                          "WertInCent, TK\r\nFROM tab_hmk_rehakatalog\r\nWHERE ") +
           (isNew ? QStringLiteral("1 = 0")
                  : QStringLiteral("RehaPosNr = ") + sqlfInteger(rehaPosNr) + QStringLiteral(" AND RehaKatNr = ") +
                        sqlfInteger(rehaKatNr) + QStringLiteral(" AND GueltigAb = ") + sqlfDate(true, gueltigAb));
}

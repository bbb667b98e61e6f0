/*
 * Builds the SQL text for the category list and the two dialogs and runs none of it. Ids and
 * search text pass through the literal helpers, never straight into a statement. Some functions
 * return one string and others a list of lines, which callers hand to setSQL.
 */
#include "masterdata/catalogues/categories/categories_sql.h"

#include "data/core/sql_literals.h"

QString SqlCategoryList(const QString& text, bool onlyActive)
{
    // The condition that always holds lets the filters below start with AND, whichever of them
    // apply.
    QStringList sql{QStringLiteral("SELECT * FROM tab_hmk_abrechnungskategorie"), QStringLiteral("WHERE 1")};
    if (!text.isEmpty())
        sql << QStringLiteral("AND Bezeichnung LIKE ") + sqlfLikeString(u'%' + text + u'%');
    if (onlyActive)
        sql << QStringLiteral("AND istArchiv = 0");
    sql << QStringLiteral("ORDER BY Bezeichnung, GueltigAb");
    return sql.join(QStringLiteral("\r\n"));
}

QStringList SqlCategoryInsurers(const QString& akId)
{
    // The left join keeps an assignment whose insurer has no master row; its KK_Name is then NULL.
    return {QStringLiteral("SELECT kk.KassenNr, k.KK_Name"), QStringLiteral("FROM tab_hmk_krankenkasse_kategorie kk"),
            QStringLiteral("LEFT JOIN tab_krankenkassen_daten k ON (k.KassenNr = kk.KassenNr)"),
            QStringLiteral("WHERE kk.AK_ID = ") + sqlfString(akId), QStringLiteral("ORDER BY k.KK_Name")};
}

QStringList SqlCategory(const QString& akId)
{
    return {QStringLiteral("SELECT * FROM tab_hmk_abrechnungskategorie"),
            QStringLiteral("WHERE AK_ID = ") + sqlfString(akId)};
}

QString SqlParentCategories(const QString& akId)
{
    // Reihe is 0 for the blank row and 1 for the stored ones, so the blank stays on top whatever
    // the dates; the outer SELECT drops it again.
    return QStringLiteral("SELECT AK_ID, Bezeichnung, GueltigAb FROM (\r\n"
                          "SELECT 0 AS Reihe, '' AS AK_ID, '' AS Bezeichnung, NULL AS GueltigAb\r\n"
                          "UNION ALL\r\n"
                          "SELECT 1, AK_ID, Bezeichnung, GueltigAb FROM tab_hmk_abrechnungskategorie\r\n"
                          "WHERE AK_ID <> ") +
           sqlfString(akId) + QStringLiteral("\r\n) k\r\nORDER BY Reihe, GueltigAb DESC, Bezeichnung");
}

QString SqlInsurerPool()
{
    // Rows with a NULL number or name drop out too, since comparing NULL with <> is not true.
    return QStringLiteral("SELECT 0 AS SEL, KassenNr, KK_Name\r\nFROM tab_krankenkassen_daten\r\n"
                          "WHERE KassenNr <> '' AND KK_Name <> ''\r\nORDER BY KK_Name");
}

QString SqlCategoryAssignments(const QString& akId)
{
    return QStringLiteral("SELECT KassenNr, AK_ID\r\nFROM tab_hmk_krankenkasse_kategorie\r\nWHERE AK_ID = ") +
           sqlfString(akId) + QStringLiteral("\r\nORDER BY KassenNr");
}

/*
 * Builds the SQL text for finding users, a user's locations and a location's groups; nothing is
 * run here. Ids go in as digits, and the search text passes through the SQL literal helpers before
 * it joins the statement. Two functions return finished text with CRLF between the lines, while
 * the group query stays a list of lines that the object-rights dialog assigns to its dataset.
 */
#include "shell/admin/admin_sql.h"

#include "data/core/sql_literals.h"

namespace {
// The user groups that every location offers.
constexpr int kGlobalGroupsStandort = 255;
} // namespace

// Trimmed text takes one of three ways: empty adds no condition, a whole number matches the id
// alone, other text is looked for in the three name columns. So "42" finds user 42 but not a login
// containing 42, while "mei" becomes the pattern %mei%. Digits too large for 64 bits count as
// text.
QString SqlUserList(const QString& searchText)
{
    QStringList lines{QStringLiteral("SELECT Benutzer_ID,Benutzername,Vorname,Nachname,Bemerkung,istAdmin"),
                      QStringLiteral(",("),
                      QStringLiteral("(gesperrt=0)"),
                      QStringLiteral("AND (gueltig_von<=CURDATE())"),
                      QStringLiteral("AND ((gueltig_bis IS NULL) OR (gueltig_bis>=CURDATE()))"),
                      QStringLiteral(") active"),
                      QStringLiteral("FROM systab_benutzer"),
                      QStringLiteral("WHERE 1")};
    const QString text = searchText.trimmed();
    bool number = false;
    text.toLongLong(&number);
    if (number) {
        lines << QStringLiteral("AND Benutzer_ID=") + sqlfString(text);
    } else if (!text.isEmpty()) {
        const QString pattern = sqlfLikeString(QLatin1Char('%') + text + QLatin1Char('%'));
        lines << QStringLiteral("AND (") << QStringLiteral("Benutzername LIKE ") + pattern
              << QStringLiteral("OR Vorname LIKE ") + pattern << QStringLiteral("OR Nachname LIKE ") + pattern
              << QStringLiteral(")");
    }
    return lines.join(QStringLiteral("\r\n"));
}

// For a supervisor without location rows bns.Standort_ID is NULL, so the second join branch
// matches every location; with rows for 3 and 5 only those two match. Another user without rows
// yields one row without a location, which HAVING removes.
QString SqlUserLocationChoices(int benutzerId)
{
    return QStringList{QStringLiteral("SELECT"),
                       QStringLiteral("s.Standort_ID"),
                       QStringLiteral(",s.Bezeichnung Standort"),
                       QStringLiteral(",bn.Benutzername"),
                       QStringLiteral(",IF(bn.Supervisor = 1,\"SUPERVISOR\",IF(bn.istAdmin,\"ADMINISTRATOR\","
                                      "bng.Bezeichnung)) Benutzergruppe"),
                       QStringLiteral("FROM systab_benutzer bn"),
                       QStringLiteral("LEFT JOIN systab_benutzer_standorte bns USING(Benutzer_ID)"),
                       QStringLiteral("LEFT JOIN tab_standorte s ON"),
                       QStringLiteral(" ("),
                       QStringLiteral("     (bn.Supervisor = 1 AND s.Standort_ID = bns.Standort_ID)"),
                       QStringLiteral("  OR (bn.Supervisor = 1 AND bns.Standort_ID IS NULL)"),
                       QStringLiteral("  OR (bn.Supervisor = 0 AND s.Standort_ID = bns.Standort_ID)"),
                       QStringLiteral(" )"),
                       QStringLiteral("LEFT JOIN systab_benutzergruppen bng ON"),
                       QStringLiteral(" ("),
                       QStringLiteral("   bng.Benutzergruppe_ID = bn.Benutzergruppen_ID"),
                       QStringLiteral(" )"),
                       QStringLiteral("WHERE 1"),
                       QStringLiteral("AND bn.Benutzer_ID =") + QString::number(benutzerId),
                       QStringLiteral("GROUP BY bn.Benutzer_ID,s.Standort_ID"),
                       QStringLiteral("HAVING s.Bezeichnung IS NOT NULL"),
                       QStringLiteral("ORDER BY Standort")}
        .join(QStringLiteral("\r\n"));
}

QStringList SqlUserGroupsOfLocation(int standort, bool global)
{
    QStringList sql{QStringLiteral("SELECT * FROM systab_benutzergruppen"), QStringLiteral("WHERE 1"),
                    QStringLiteral("AND Standort_ID = ") + QString::number(standort)};
    // AND binds tighter than OR: location 3 with global reads (1 AND Standort_ID = 3) OR
    // Standort_ID = 255.
    if (global)
        sql << QStringLiteral("OR Standort_ID = ") + QString::number(kGlobalGroupsStandort);
    return sql;
}

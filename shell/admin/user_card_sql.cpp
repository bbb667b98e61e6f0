/*
 * Builds the text of the user card's queries as string lists, one piece of a statement per entry,
 * and runs nothing itself. Numbers arrive as int or pass through sqlfString before they are joined
 * into the text.
 */
#include "shell/admin/user_card_sql.h"

#include "data/core/sql_literals.h"

QStringList SqlUserGroups(int standort)
{
    const QString location = QString::number(standort);
    return {QStringLiteral("SELECT Benutzergruppe_ID,Standort_ID,Bezeichnung"),
            QStringLiteral("FROM systab_benutzergruppen"),
            QStringLiteral("WHERE 1"),
            QStringLiteral("AND Standort_ID = ") + location,
            QStringLiteral("UNION"),
            QStringLiteral("SELECT 0,") + location + QStringLiteral(",\"-- keiner Gruppe zugeordnet --\"")};
}

QStringList SqlStaffChoices()
{
    return {QStringLiteral("SELECT Mitarbeiter_ID,Name_1,Name_2 FROM tab_mitarbeiter"),
            QStringLiteral("UNION SELECT \"0\",\"\",\"\"")};
}

// "WHERE 0" matches no row but still yields the table's columns, so a new user gets an empty
// result of the same shape as a stored one.
QStringList SqlUserRow(const QString& benutzerId)
{
    const QString id = benutzerId.trimmed();
    return {QStringLiteral("SELECT *"), QStringLiteral("FROM systab_benutzer"),
            id.isEmpty() || id == QLatin1String("0") ? QStringLiteral("WHERE 0")
                                                     : QStringLiteral("WHERE Benutzer_ID=") + sqlfString(id)};
}

// The two halves exclude each other: with locations 1 to 3 and a user assigned to 1 and 3, the
// join gives 1 and 3 with SEL 1, NOT IN gives 2 with SEL 0. The outer SELECT lets ORDER BY sort
// both halves together.
QStringList SqlUserLocations(int benutzerId)
{
    const QString id = QString::number(benutzerId);
    return {QStringLiteral("SELECT * FROM("),
            QStringLiteral("SELECT s.Standort_ID,Bezeichnung,1 SEL"),
            QStringLiteral("FROM tab_standorte s"),
            QStringLiteral("INNER JOIN systab_benutzer_standorte bs USING(Standort_ID)"),
            QStringLiteral("WHERE 1 AND"),
            QStringLiteral("Benutzer_ID=") + id,
            QStringLiteral("UNION SELECT Standort_ID,Bezeichnung,0 SEL"),
            QStringLiteral("FROM tab_standorte"),
            QStringLiteral(
                "WHERE Standort_ID NOT IN(SELECT Standort_ID FROM systab_benutzer_standorte WHERE Benutzer_ID=") +
                id + QStringLiteral(")"),
            QStringLiteral(") t"),
            QStringLiteral("ORDER BY Bezeichnung")};
}

/*
 * Builds the column lists and the search statement for the customer list. The statement builder
 * supplies the select with its text search, and SqlKundenListe appends the conditions for
 * location, activity, contacts and letter line by line. The order of those lines matters, because
 * AND binds more tightly than OR.
 */
#include "customers/list/customer_list_sql.h"

#include "data/core/sql_literals.h"
#include "shell/lists/dyn_frame_sql.h"

QStringList KundenListFields(bool inaktive, bool reportData)
{
    // StandortID has to stay selected because the closing HAVING line tests it.
    QStringList select{QStringLiteral("tab_kunden.StandortID"),
                       QStringLiteral("tab_kunden.Kunden_ID"),
                       QStringLiteral("Anrede_ID"),
                       QStringLiteral("CWS (, )[tab_kunden.Name_2,tab_kunden.Name_1,tab_kunden.Namenszusatz] AS Kunde"),
                       QStringLiteral("Strasse"),
                       QStringLiteral("tab_kunden.Ort_ID")};
    if (inaktive || reportData)
        select << QStringLiteral("istAktiv");
    if (reportData)
        select << QStringLiteral("Geburtsdatum") << QStringLiteral("tab_kunden.Bearb_datum");
    return select;
}

QStringList KundenSearchFields()
{
    return {QStringLiteral("Ort"),          QStringLiteral("Name_1"),  QStringLiteral("Name_2"),
            QStringLiteral("Namenszusatz"), QStringLiteral("Strasse"), QStringLiteral("Plz"),
            QStringLiteral("Kunden_ID")};
}

QString SqlKundenListe(TZorvDevDynFrameSQL& builder, const QStringList& searchFields, const QString& searchText,
                       int standort, bool inaktive, const QString& letterCondition)
{
    // With location 3, no text, no letter and active customers only, the added lines are AND
    // tab_kunden.StandortID=3, AND istAktiv=1 and HAVING StandortID =3.
    const QString location = sqlfInteger(standort);
    // The typed text is only ever a LIKE value: quotes and backslashes match themselves.
    QStringList lines = builder
                            .BuildSelectSQL(&searchFields, searchText, QStringLiteral("tab_kunden"),
                                            QStringLiteral("LEFT JOIN tab_orte USING(Ort_ID)"), false)
                            .split(QStringLiteral("\r\n"));
    // The added lines begin with AND, so the builder's statement must already end inside a WHERE
    // condition.
    lines << QStringLiteral("AND tab_kunden.StandortID=") + location;
    if (!inaktive)
        lines << QStringLiteral("AND istAktiv=1");
    // A contact entry finds its customer whatever the customer's state; HAVING keeps the location.
    if (!searchText.isEmpty())
        lines << QStringLiteral(" OR Kunden_ID IN(SELECT KAM_ID FROM tab_kontakte WHERE 1 AND StandortID = ") +
                     location + QStringLiteral(" AND Kontakt LIKE ") +
                     sqlfLikeString(QLatin1Char('%') + searchText + QLatin1Char('%')) + QLatin1Char(')');
    if (!letterCondition.isEmpty())
        lines << letterCondition;
    // HAVING is applied after the whole WHERE, so it also limits the rows that came in through the
    // OR branch.
    lines << QStringLiteral("HAVING StandortID =") + location;
    return lines.join(QStringLiteral("\r\n"));
}

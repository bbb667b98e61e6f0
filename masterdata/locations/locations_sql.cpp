/*
 * Builds the statement texts for the locations list, a location's row, its users and the next
 * number, without executing them. Location numbers enter the text through sqlfInteger.
 */
#include "masterdata/locations/locations_sql.h"

#include "data/core/sql_literals.h"
#include "masterdata/address/address_sql.h"
#include "shell/lists/dyn_frame_sql.h"

QStringList LocationListFields()
{
    // Strasse, PLZ and Ort come from the tables joined in SqlLocationList, hence their prefixes.
    return {QStringLiteral("Standort_ID"), QStringLiteral("BezeichnungLang"),      QStringLiteral("BezeichnungKurz"),
            QStringLiteral("Bezeichnung"), QStringLiteral("tab_adressen.Strasse"), QStringLiteral("tab_orte.PLZ"),
            QStringLiteral("tab_orte.Ort")};
}

QString SqlLocationList(TZorvDevDynFrameSQL& builder, const QStringList& searchFields, const QString& text)
{
    // The current address of each location, kept at the location itself.
    const QString locations = QStringLiteral("tab_standorte");
    // ORDER BY is appended to the finished text, so the builder's statement must not end in an
    // ORDER BY or LIMIT of its own.
    return builder.BuildSelectSQL(&searchFields, text, locations,
                                  SqlJoinCurrentAddress(locations, QStringLiteral("tab_standorte.Standort_ID")), true) +
           QStringLiteral("\r\nORDER BY Standort_ID");
}

QStringList SqlLocation(int standortId)
{
    // Numbers below 1 all become 0, so LoadStandort(-1) gets an empty result to append to.
    return {QStringLiteral("SELECT * FROM tab_standorte"),
            QStringLiteral("WHERE Standort_ID = ") + sqlfInteger(standortId < 1 ? 0 : standortId)};
}

QStringList SqlLocationUsers(int standortId)
{
    const QString id = sqlfInteger(standortId);
    // Supervisors are listed without an assignment. EXISTS, unlike a join, keeps a user to one row
    // even if several assignments match.
    return {
        QStringLiteral("SELECT b.Benutzer_ID, b.Benutzername, b.Vorname, b.Nachname, b.gueltig_von, b.gueltig_bis,"),
        QStringLiteral("b.istAdmin, b.Supervisor, b.gesperrt"),
        QStringLiteral("FROM systab_benutzer b"),
        QStringLiteral("WHERE b.Supervisor = 1"),
        QStringLiteral("OR EXISTS (SELECT 1 FROM systab_benutzer_standorte s"),
        QStringLiteral("WHERE s.Benutzer_ID = b.Benutzer_ID AND s.Standort_ID = ") + id + u')',
        QStringLiteral("ORDER BY b.Benutzername")};
}

QString SqlNextLocationId()
{
    // MAX is NULL for an empty table, so IFNULL makes the first number 0 + 1 = 1. With 1, 2 and 7
    // stored the result is 8; gaps are not filled.
    return QStringLiteral("SELECT IFNULL(MAX(Standort_ID), 0) + 1 AS Neu FROM tab_standorte");
}

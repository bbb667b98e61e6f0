/*
 * Reads, deletes and writes the consent row of one prescription at one location in
 * tab_rezepte_dsig. Reading and deleting share the condition built by consentKey, so both address
 * the same rows; writing puts the key into the row itself.
 */
#include "prescriptions/record/prescription_consent_rows.h"

#include <QStringList>

#include "data/core/db_connection.h"
#include "data/core/sql_literals.h"
#include "shell/session/session_context.h"

namespace {

QString consentRowsLines(const QStringList& lines)
{
    return lines.join(QStringLiteral("\r\n"));
}

// "WHERE 1" lets every real condition start with AND. The text has to come last in a statement.
QString consentKey(const QString& rezeptId, int standort)
{
    return consentRowsLines({QStringLiteral("WHERE 1"), QStringLiteral("AND Rezept_ID = ") + sqlfString(rezeptId, true),
                             QStringLiteral("AND Standort_ID = ") + sqlfInteger(standort)});
}

} // namespace

SqlRows ReadPrescriptionConsent(const QString& rezeptId, int standort)
{
    return Session().connection().select(
        consentRowsLines({QStringLiteral("SELECT"), QStringLiteral("Rezept_ID"), QStringLiteral(",Standort_ID"),
                          QStringLiteral(",gueltigAb"), QStringLiteral(",gueltigBis"),
                          QStringLiteral("FROM tab_rezepte_dsig"), consentKey(rezeptId, standort)}));
}

void DeletePrescriptionConsent(const QString& rezeptId, int standort)
{
    Session().connection().execute(
        consentRowsLines({QStringLiteral("DELETE FROM tab_rezepte_dsig"), consentKey(rezeptId, standort)}));
}

// REPLACE removes a row with the same unique key before it inserts, so a date left out falls back
// to the column's default instead of keeping its earlier value.
void ReplacePrescriptionConsent(const QString& rezeptId, int standort, const QDate& gueltigAb, const QDate& gueltigBis)
{
    QString columns = QStringLiteral("Rezept_ID,Standort_ID");
    // Both lists grow in step, each starting with its own comma, because the two key columns are
    // always there.
    QString values = sqlfString(rezeptId, true) + QLatin1Char(',') + sqlfInteger(standort);
    if (gueltigAb.isValid()) {
        columns += QStringLiteral(",gueltigAb");
        values += QLatin1Char(',') + sqlfDate(true, gueltigAb);
    }
    if (gueltigBis.isValid()) {
        columns += QStringLiteral(",gueltigBis");
        values += QLatin1Char(',') + sqlfDate(true, gueltigBis);
    }
    Session().connection().execute(
        consentRowsLines({QStringLiteral("REPLACE INTO tab_rezepte_dsig"), QStringLiteral("(") + columns + u')',
                          QStringLiteral("VALUES"), QStringLiteral("(") + values + u')'}));
}

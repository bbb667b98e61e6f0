#include "billing/run/signatures/billing_signature_sql.h"

#include "data/core/sql_literals.h"

namespace {
// Cases per statement.
constexpr size_t kSignatureBatch = 50;
} // namespace

QString SqlCourseLeaders()
{
    return QStringLiteral("SELECT Mitarbeiter_ID,Name_2 Nachname,Name_1 Vorname FROM tab_mitarbeiter WHERE "
                          "KursleiterFlag=1 ORDER BY Name_2,Name_1");
}

QString SqlProviderUsers()
{
    return QStringLiteral("SELECT LEFT(CAST(Benutzer_ID AS CHAR),8) Benutzer_ID,Nachname,Vorname FROM systab_benutzer "
                          "WHERE (Aenderrechte&126)<>0 ORDER BY Nachname,Vorname");
}

QStringList SqlAttachSignature(const QString& column, const QString& signaturId,
                               const std::vector<std::pair<QString, int>>& cases)
{
    QStringList statements;
    for (size_t first = 0; first < cases.size(); first += kSignatureBatch) {
        QString sql = QStringLiteral("UPDATE tab_rezepte_ar SET ") + column + QStringLiteral(" = ") +
                      sqlfString(signaturId) +
                      QStringLiteral(" WHERE 1 AND Stufe IN (\"bereitTA\",\"bereitEA\") AND (");
        for (size_t i = first; i < std::min(cases.size(), first + kSignatureBatch); ++i)
            sql += (i == first ? QStringLiteral("(Standort_ID = ") : QStringLiteral(" OR (Standort_ID = ")) +
                   sqlfInteger(cases[i].second) + QStringLiteral(" AND Rezept_ID = ") + sqlfString(cases[i].first) +
                   QLatin1Char(')');
        statements << sql + QLatin1Char(')');
    }
    return statements;
}

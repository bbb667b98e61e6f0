#include "data/domain/stage_writes_sql.h"

#include <QStringList>

#include "data/core/sql_literals.h"

namespace {

// "(Rezept_ID=… AND <location column>=…) OR …" of the prescriptions.
QString PrescriptionKeys(std::span<const std::pair<QString, int>> prescriptions, const QString& locationColumn)
{
    QStringList keys;
    for (const auto& [rezeptId, standort] : prescriptions)
        keys << QStringLiteral("(Rezept_ID=") + sqlfString(rezeptId) + QStringLiteral(" AND ") + locationColumn +
                    QLatin1Char('=') + sqlfInteger(standort) + QLatin1Char(')');
    return QLatin1Char('(') + keys.join(QStringLiteral(" OR ")) + QLatin1Char(')');
}

const QString kProvidedStages = QStringLiteral("Stufe IN(\"bereitTA\",\"bereitEA\")");

} // namespace

QString SqlLockPrescriptionsOfStages(std::span<const std::pair<QString, int>> prescriptions)
{
    // By the primary key: the rows alone are locked, never a gap beside them.
    return QStringLiteral("SELECT Rezept_ID,StandortID FROM tab_rezepte WHERE ") +
           PrescriptionKeys(prescriptions, QStringLiteral("StandortID")) + QStringLiteral(" FOR UPDATE");
}

QString SqlLockedProvidedStages(std::span<const std::pair<QString, int>> prescriptions)
{
    return QStringLiteral("SELECT Rezept_ID,Standort_ID,AR_ID,Stufe,AR_Datum,IK_lfd FROM tab_rezepte_ar WHERE ") +
           kProvidedStages + QStringLiteral(" AND ") + PrescriptionKeys(prescriptions, QStringLiteral("Standort_ID")) +
           QStringLiteral(" FOR UPDATE");
}

QString SqlAttachSignature(const QString& column, const QString& signaturId, std::span<const int> arIds)
{
    QStringList ids;
    for (const int arId : arIds)
        ids << sqlfInteger(arId);
    return QStringLiteral("UPDATE tab_rezepte_ar SET ") + column + QStringLiteral("=") + sqlfString(signaturId) +
           QStringLiteral(" WHERE ") + kProvidedStages + QStringLiteral(" AND AR_ID IN(") + ids.join(QLatin1Char(',')) +
           QLatin1Char(')');
}

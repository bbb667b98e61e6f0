/*
 * Builds the SELECT for one template, with its provider groups unpacked into columns.
 */
#include "masterdata/record/templates_sql.h"

#include "data/core/sql_literals.h"
#include "data/domain/remedies_catalogue.h"

QString TemplateGroupField(int group)
{
    return QStringLiteral("K%1").arg(group);
}

QString SqlTemplate(const QString& hmlId, bool isNew)
{
    QString sql = QStringLiteral("SELECT HML_ID, Leistungsbezeichnung, Positionsnummer");
    // Group n is read from bit n: a stored 10 (binary 1010) gives K1 = 1, K3 = 1 and 0 for the
    // others.
    for (int group = 1; group <= kHmkGroupCount; ++group)
        sql += QStringLiteral(", (Leistungserbringer >> %1) & 1 AS K%1").arg(group);
    return sql + QStringLiteral("\r\nFROM tab_hmk_vorlage\r\nWHERE ") +
           (isNew ? QStringLiteral("1 = 0") : QStringLiteral("HML_ID = ") + sqlfString(hmlId));
}

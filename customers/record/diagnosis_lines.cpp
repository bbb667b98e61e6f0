/*
 * Builds the anamnesis sheet's diagnosis list in two steps. SqlDiagnosen turns each diagnosis
 * column into its own SELECT, so that one row carries one diagnosis, and BuildDiagnosisLines folds
 * the rows back into groups per prescription. The second step compares neighbouring rows only and
 * so relies on the order the statement sets.
 */
#include "customers/record/diagnosis_lines.h"

#include <QDate>

#include "data/core/db_connection.h"
#include "data/core/sql_literals.h"
#include "data/domain/prescription_kinds.h"

QString SqlDiagnosen(const QString& kundenId, int standort, int mode)
{
    struct Part {
        const char* table;
        int column;
    };
    QList<Part> parts{{"tab_rezepte", 1}, {"tab_rezepte", 2}};
    // Mode 3 reads five columns, any other mode three.
    if (mode == 3)
        parts.append({"tab_rezepte", 3});
    parts.append({"tab_rezepte_pt", 1});
    if (mode == 3)
        parts.append({"tab_rezepte_pt", 2});
    QStringList lines;
    for (const Part& part : parts) {
        const QString n = QString::number(part.column);
        // UNION ALL keeps two equal texts of one prescription, which UNION would merge into one
        // line.
        if (!lines.isEmpty())
            lines << QStringLiteral("UNION ALL");
        lines << QStringLiteral("SELECT Rezept_ID,RezeptArtID,Ausstellungsdatum")
              << QStringLiteral(",Diagnose") + n + QStringLiteral(" Diagnose")
              << QStringLiteral("FROM ") + QLatin1String(part.table)
              << QStringLiteral("WHERE Kunden_ID = ") + sqlfString(kundenId)
              << QStringLiteral("AND StandortID = ") + sqlfInteger(standort)
              << QStringLiteral("AND Diagnose") + n + QStringLiteral(" IS NOT NULL")
              << QStringLiteral("AND TRIM(Diagnose") + n + QStringLiteral(") <> ") + sqlfString(QString());
    }
    // Sorts the whole union; Rezept_ID keeps the rows of prescriptions issued on the same day
    // together.
    lines << QStringLiteral("ORDER BY Ausstellungsdatum DESC, Rezept_ID ASC");
    return lines.join(QStringLiteral("\r\n"));
}

QList<DiagnosisLine> BuildDiagnosisLines(const SqlRows& rows)
{
    QList<DiagnosisLine> lines;
    QString rezeptId;
    int color = 0;
    for (size_t row = 0; row < rows.rows.size(); ++row) {
        const QString id = rows.value(row, QStringLiteral("Rezept_ID")).toString();
        if (lines.isEmpty() || id != rezeptId) {
            rezeptId = id;
            // The first group gets 1, then the value flips: rows of A, A, B give heading and two
            // bullets in 1, heading and one bullet in 0.
            color = lines.isEmpty() ? 1 : 1 - color;
            const QDate issued = rows.value(row, QStringLiteral("Ausstellungsdatum")).toDate();
            lines.append(
                {ShortKindName(rows.value(row, QStringLiteral("RezeptArtID")).toInt()) + QStringLiteral(" - ") +
                     (issued.isValid() ? issued.toString(QStringLiteral("dd.MM.yyyy")) : QStringLiteral("k.A.")),
                 id, color, 1});
        }
        lines.append({QStringLiteral(" • ") + rows.value(row, QStringLiteral("Diagnose")).toString(), id, color, 0});
    }
    if (lines.isEmpty())
        lines.append({QStringLiteral("Keine Diagnosen vorhanden..."), QString(), 0, 0});
    return lines;
}

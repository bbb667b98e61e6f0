#include "reports/run/reports_sql.h"

#include "data/core/sql_literals.h"

QString FrameReportsSql(const QString& frameClassName, int standortId)
{
    return QStringLiteral("SELECT *\nFROM systab_reports\nWHERE\nFrameClassname = ") + sqlfString(frameClassName) +
           QStringLiteral("\nAND\nStandort_ID IN(0,") + sqlfInteger(standortId) + QStringLiteral(")");
}

QString ReportDataSql(const QString& reportId, const QString& standortId)
{
    return QStringLiteral("SELECT Report_ID,Standort_ID,Report_Data\nFROM systab_reports_data\nWHERE\nReport_ID = ") +
           sqlfString(reportId) + QStringLiteral("\nAND\nStandort_ID = ") + sqlfString(standortId);
}

QString VisitSignatureSql(const QString& verlaufId, int standortId)
{
    return QStringLiteral("SELECT DS, Erfassungszeitpunkt FROM tab_besuchsverlauf_dsig WHERE Verlauf_ID = ") +
           sqlfString(verlaufId) + QStringLiteral(" AND Standort_ID = ") + sqlfInteger(standortId);
}

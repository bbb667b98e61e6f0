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

QString StoredReportSql(const QString& name, const QString& frameClassName, int standortId)
{
    return QStringLiteral("SELECT *\nFROM systab_reports\nWHERE\nReportname = ") + sqlfString(name) +
           QStringLiteral("\nAND\nFrameClassname = ") + sqlfString(frameClassName) +
           QStringLiteral("\nAND\nStandort_ID = ") + sqlfString(QString::number(standortId));
}

QString UpdateStoredReportSql()
{
    return QStringLiteral("UPDATE systab_reports SET Reportname = ?, Beschreibung = ?, FrameClassname = ?, "
                          "Bearbeitungsdatum = ?, Standort_ID = ?, Bearb_ID = ? WHERE Report_ID = ?");
}

QString InsertStoredReportSql()
{
    return QStringLiteral("INSERT INTO systab_reports (Reportname, Beschreibung, FrameClassname, "
                          "Bearbeitungsdatum, Standort_ID, Bearb_ID, Report_ID) VALUES (?, ?, ?, ?, ?, ?, ?)");
}

QString StoredReportDataSql(const QString& reportId, int standortId)
{
    return QStringLiteral("SELECT *\nFROM systab_reports_data\nWHERE\nReport_ID = ") + sqlfString(reportId) +
           QStringLiteral("\nAND\nStandort_ID = ") + sqlfString(QString::number(standortId));
}

QString UpdateStoredReportDataSql()
{
    return QStringLiteral("UPDATE systab_reports_data SET Report_Data = ?, Standort_ID = ? "
                          "WHERE Report_ID = ? AND Standort_ID = ?");
}

QString InsertStoredReportDataSql()
{
    return QStringLiteral("INSERT INTO systab_reports_data (Report_ID, Standort_ID, Report_Data) VALUES (?, ?, ?)");
}

QString InTransactionSql()
{
    return QStringLiteral("SELECT @@in_transaction");
}

QString StartReadOnlyTransactionSql()
{
    return QStringLiteral("START TRANSACTION READ ONLY");
}

QString CommitSql()
{
    return QStringLiteral("COMMIT");
}

QString RollbackSql()
{
    return QStringLiteral("ROLLBACK");
}

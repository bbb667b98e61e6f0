/*
 * Builds the SQL text for stored reports, signatures and the transaction around report queries;
 * nothing is executed here. Lookups carry their values as literals made by sqlfString and
 * sqlfInteger, while the statements that save use placeholders, whose values the caller must bind
 * in the order of the question marks.
 */
#include "reports/run/reports_sql.h"

#include "data/core/sql_literals.h"

// Location 3 gives IN(0,3), so reports for all locations and the location's own come together.
QString SqlFrameReports(const QString& frameClassName, int standortId)
{
    return QStringLiteral("SELECT *\nFROM systab_reports\nWHERE\nFrameClassname = ") + sqlfString(frameClassName) +
           QStringLiteral("\nAND\nStandort_ID IN(0,") + sqlfInteger(standortId) + QStringLiteral(")");
}

// Report_Bytes comes even when the definition is held back, so the caller can tell one that is too
// large from one that is missing.
QString SqlReportData(const QString& reportId, const QString& standortId, int maxBytes)
{
    // A definition past the bound stays on the server: only its length comes.
    return QStringLiteral("SELECT Report_ID,Standort_ID,LENGTH(Report_Data) AS Report_Bytes,\n"
                          "IF(LENGTH(Report_Data) <= ") +
           sqlfInteger(maxBytes) +
           QStringLiteral(", Report_Data, NULL) AS Report_Data\nFROM systab_reports_data\nWHERE\nReport_ID = ") +
           sqlfString(reportId) + QStringLiteral("\nAND\nStandort_ID = ") + sqlfString(standortId);
}

QString SqlVisitSignature(const QString& verlaufId, int standortId)
{
    return QStringLiteral("SELECT DS, Erfassungszeitpunkt FROM tab_besuchsverlauf_dsig WHERE Verlauf_ID = ") +
           sqlfString(verlaufId) + QStringLiteral(" AND Standort_ID = ") + sqlfInteger(standortId);
}

// Matches the one location exactly, unlike SqlFrameReports: a search at location 3 does not find
// the like-named report stored for location 0.
QString SqlStoredReport(const QString& name, const QString& frameClassName, int standortId)
{
    return QStringLiteral("SELECT *\nFROM systab_reports\nWHERE\nReportname = ") + sqlfString(name) +
           QStringLiteral("\nAND\nFrameClassname = ") + sqlfString(frameClassName) +
           QStringLiteral("\nAND\nStandort_ID = ") + sqlfString(QString::number(standortId));
}

// Report_ID stands last here and in SqlInsertStoredReport, so both take the same seven values in
// the same order.
QString SqlUpdateStoredReport()
{
    return QStringLiteral("UPDATE systab_reports SET Reportname = ?, Beschreibung = ?, FrameClassname = ?, "
                          "Bearbeitungsdatum = ?, Standort_ID = ?, Bearb_ID = ? WHERE Report_ID = ?");
}

QString SqlInsertStoredReport()
{
    return QStringLiteral("INSERT INTO systab_reports (Reportname, Beschreibung, FrameClassname, "
                          "Bearbeitungsdatum, Standort_ID, Bearb_ID, Report_ID) VALUES (?, ?, ?, ?, ?, ?, ?)");
}

QString SqlStoredReportData(const QString& reportId, int standortId)
{
    // Only whether the row is there: the old definition, of whatever size, stays on the server.
    return QStringLiteral("SELECT Report_ID\nFROM systab_reports_data\nWHERE\nReport_ID = ") + sqlfString(reportId) +
           QStringLiteral("\nAND\nStandort_ID = ") + sqlfString(QString::number(standortId));
}

// The first Standort_ID is the new location, the second the one the row has now. The order differs
// from the insert below, where the definition comes last.
QString SqlUpdateStoredReportData()
{
    return QStringLiteral("UPDATE systab_reports_data SET Report_Data = ?, Standort_ID = ? "
                          "WHERE Report_ID = ? AND Standort_ID = ?");
}

QString SqlInsertStoredReportData()
{
    return QStringLiteral("INSERT INTO systab_reports_data (Report_ID, Standort_ID, Report_Data) VALUES (?, ?, ?)");
}

// The server answers 1 inside a transaction and 0 outside.
QString SqlInTransaction()
{
    return QStringLiteral("SELECT @@in_transaction");
}

QString SqlStartReadOnlyTransaction()
{
    return QStringLiteral("START TRANSACTION READ ONLY");
}

QString SqlCommit()
{
    return QStringLiteral("COMMIT");
}

QString SqlRollback()
{
    return QStringLiteral("ROLLBACK");
}

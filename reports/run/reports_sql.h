#pragma once

#include <QString>

// The statements of the stored reports a frame offers and runs, and of what reports read
// besides their own queries.

// The reports stored for the frame's class, at every location (0) and at the frame's.
QString SqlFrameReports(const QString& frameClassName, int standortId);
// The definition of a stored report at a location (Report_ID, Standort_ID, Report_Bytes and
// Report_Data, NULL when the definition has more than maxBytes).
QString SqlReportData(const QString& reportId, const QString& standortId, int maxBytes);
// The stored signature of a visit (DS, Erfassungszeitpunkt).
QString SqlVisitSignature(const QString& verlaufId, int standortId);

// ---- the save of a report (values bound in the order of the columns named)
// The stored report of the name, frame class and location (0: all locations).
QString SqlStoredReport(const QString& name, const QString& frameClassName, int standortId);
QString SqlUpdateStoredReport();
QString SqlInsertStoredReport();
// The id of the definition row of a report at a location, if there is one (never its definition).
QString SqlStoredReportData(const QString& reportId, int standortId);
QString SqlUpdateStoredReportData();
QString SqlInsertStoredReportData();

// ---- a report's own query runs in a read-only transaction of its own
QString SqlInTransaction();
QString SqlStartReadOnlyTransaction();
QString SqlCommit();
QString SqlRollback();

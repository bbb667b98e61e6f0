#pragma once

#include <QString>

// The statements of the stored reports a frame offers and runs, and of what reports read
// besides their own queries.

// The reports stored for the frame's class, at every location (0) and at the frame's.
QString FrameReportsSql(const QString& frameClassName, int standortId);
// The definition of a stored report at a location (Report_ID, Standort_ID, Report_Data).
QString ReportDataSql(const QString& reportId, const QString& standortId);
// The stored signature of a visit (DS, Erfassungszeitpunkt).
QString VisitSignatureSql(const QString& verlaufId, int standortId);

#pragma once

#include <QString>
#include <QStringList>

class TFRAME_DEFAULT;
class ZorvDevReport;

// The frame's report of that name (stored or built in); nullptr for none. Call CanPrint first.
ZorvDevReport* ReportNamed(TFRAME_DEFAULT& frame, const QString& name);
// Runs the frame's stored report (location 0) as the report list does; the texts of its first
// page. Call CanPrint first.
QStringList PrintStoredReport(TFRAME_DEFAULT& frame, const QString& name, const QString& reportId);

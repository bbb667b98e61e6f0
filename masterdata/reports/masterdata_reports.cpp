#include "masterdata/reports/masterdata_reports.h"

#include "shell/frames/builtin_reports.h"

// The resources of a static library are registered by hand, outside any namespace.
static void InitMasterdataReports()
{
    Q_INIT_RESOURCE(masterdata_reports);
}

ZorvDevReport* AddMasterdataReport(TFRAME_DEFAULT& frame, const QString& fileName)
{
    InitMasterdataReports();
    return AddBuiltInReportResource(frame, QStringLiteral(":/masterdata/reports/") + fileName);
}

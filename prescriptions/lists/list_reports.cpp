#include "prescriptions/lists/list_reports.h"

#include "shell/frames/builtin_reports.h"

// The resources of a static library are registered by hand, outside any namespace.
static void InitListReports()
{
    Q_INIT_RESOURCE(prescription_list_reports);
}

ZorvDevReport* AddListReport(TFRAME_DEFAULT& frame, const QString& fileName)
{
    InitListReports();
    return AddBuiltInReportResource(frame, QStringLiteral(":/prescriptions/lists/") + fileName);
}

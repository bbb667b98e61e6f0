#include "billing/past_runs/runs_list_reports.h"

#include "shell/frames/builtin_reports.h"

// The resources of a static library are registered by hand, outside any namespace.
static void InitRunsListReports()
{
    Q_INIT_RESOURCE(runs_list_reports);
}

void AddRunsListReports(TFRAME_DEFAULT& frame)
{
    InitRunsListReports();
    for (const char* file : {"abrechnungslaeufe.xml", "rechnung.xml"})
        AddBuiltInReportResource(frame, QStringLiteral(":/billing/past_runs/") + QLatin1String(file));
}

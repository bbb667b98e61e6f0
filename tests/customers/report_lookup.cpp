/*
 * Finds a frame's first report with exactly the given name, skipping null entries in the list of
 * reports.
 */
#include "report_lookup.h"

#include "reports/run/frame_reports.h"
#include "reports/run/zorv_dev_report.h"
#include "shell/frames/frame_default.h"

ZorvDevReport* ReportNamed(TFRAME_DEFAULT& frame, const QString& name)
{
    for (ZorvDevReport* report : frame.Reports().Reports()) {
        if (report && report->ReportName == name)
            return report;
    }
    return nullptr;
}

/*
 * Finds a frame's report by name, or runs a stored one in preview and collects the text of its
 * first page instead of showing it.
 */
#include "support/shell/report_lookup.h"

#include <gtest/gtest.h>

#include "data/core/scope_guard.h"
#include "reports/engine/prepared_report.h"
#include "reports/run/frame_reports.h"
#include "reports/run/zorv_dev_report.h"
#include "shell/frames/frame_default.h"

ZorvDevReport* ReportNamed(TFRAME_DEFAULT& frame, const QString& name)
{
    // Empty entries in the list are skipped; of several reports with one name the first wins.
    for (ZorvDevReport* report : frame.Reports().Reports()) {
        if (report && report->ReportName == name)
            return report;
    }
    return nullptr;
}

QStringList PrintStoredReport(TFRAME_DEFAULT& frame, const QString& name, const QString& reportId)
{
    ZorvDevReport* report =
        AddFrameReport(&frame, name, {}, ZorvDevReport::SourceDatabase, QStringLiteral("0"), reportId);
    QStringList shown;
    ZorvDevReport::SetPreviewHandler(
        [&shown](ZorvDevReport&, const PreparedReport& prepared) { shown = prepared.pageTexts(0); });
    // The handler is shared by all reports and refers to the local list, so it is taken out on
    // every way out of here.
    const ScopeGuard noPreview([] { ZorvDevReport::SetPreviewHandler({}); });
    EXPECT_TRUE(report && report->Execute(ZorvDevReport::Preview)) << name.toStdString();
    // Stays empty when the report did not run, which the expectation above has already reported.
    return shown;
}

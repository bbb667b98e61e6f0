/*
 * Turns a report definition shipped as a resource or handed over as text into a report in the
 * frame's list; the resource path only finds the text and a name, then joins the text path.
 */
#include "shell/frames/builtin_reports.h"

#include <QFile>

#include <memory>

#include "data/core/db_error.h"
#include "reports/run/frame_reports.h"
#include "reports/run/zorv_dev_report.h"
#include "shell/frames/frame_default.h"

namespace {
// Neither a file nor a database row: the definition is loaded once and kept.
constexpr int SourceBuiltIn = 2;
} // namespace

ZorvDevReport* AddBuiltInReportResource(TFRAME_DEFAULT& frame, const QString& resourcePath)
{
    const QString fileName = resourcePath.section(u'/', -1);
    QFile file(resourcePath);
    if (!file.open(QIODevice::ReadOnly))
        throw DataError(QStringLiteral("Der mitgelieferte Report %1 fehlt.").arg(fileName));
    // The object name ends at the first dot: ":/area/report.xml" gives "report.xml" for messages
    // and "Report_report" as the name.
    return AddBuiltInReportText(frame, fileName.section(u'.', 0, 0), QString::fromUtf8(file.readAll()));
}

ZorvDevReport* AddBuiltInReportText(TFRAME_DEFAULT& frame, const QString& name, const QString& definition)
{
    auto built = std::make_unique<ZorvDevReport>();
    QString why;
    if (!built->LoadDefinition(definition, &why))
        throw DataError(QStringLiteral("Der mitgelieferte Report %1 ist fehlerhaft: %2").arg(name, why));
    // Until the definition has loaded, the unique_ptr frees the report on a throw; from here the
    // frame owns it as its parent.
    ZorvDevReport* report = built.release();
    report->setParent(&frame);
    report->setObjectName(QStringLiteral("Report_") + name);
    report->Frame = &frame;
    report->Source = SourceBuiltIn;
    report->ReportName = report->Definition().name;
    report->Description = report->Definition().description;
    frame.Reports().AddReport(report);
    return report;
}

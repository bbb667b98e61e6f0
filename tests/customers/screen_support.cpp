/*
 * Looks up a frame's report by its exact name, and checks pictures of screens, which are written
 * to the source tree only on request.
 */
#include "screen_support.h"

#include <QDir>
#include <QImage>

#include <gtest/gtest.h>

#include "reports/run/frame_reports.h"
#include "reports/run/zorv_dev_report.h"
#include "shell/frames/frame_default.h"
#include "support/test_environment.h"

ZorvDevReport* ReportNamed(TFRAME_DEFAULT& frame, const QString& name)
{
    for (ZorvDevReport* report : frame.Reports().Reports()) {
        if (report && report->ReportName == name)
            return report;
    }
    return nullptr;
}

void KeepScreenshot(const QImage& image, const char* name)
{
    // A null image ends the function here, so nothing is written for it.
    ASSERT_FALSE(image.isNull()) << name;
    if (qEnvironmentVariable("MOVANTA_WRITE_SCREENSHOTS") == QLatin1String("1")) {
        const QString path = QDir(SourceDir()).filePath(QStringLiteral("docs/") + QString::fromUtf8(name));
        EXPECT_TRUE(image.save(path)) << path.toStdString();
    }
}

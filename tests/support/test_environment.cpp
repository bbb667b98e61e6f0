/*
 * Holds what the test programs share outside the database: finding the source tree, keeping
 * screenshots, and setting up the process. KeepWidgetPicture draws a widget and passes the image
 * to KeepScreenshot, which writes a file only if the environment asks for it.
 * InstallTestEnvironment has to run before anything reads the settings path.
 */
#include "support/test_environment.h"

#include <QDir>
#include <QImage>
#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>

#include "data/core/dialogs.h"
#include "support/waiting.h"

QString SourceDir()
{
    const QByteArray env = qgetenv("MOVANTA_SOURCE_DIR");
    // The environment variable wins over the path compiled in, so a built test can be pointed at
    // another source tree.
    return env.isEmpty() ? QStringLiteral(MOVANTA_SOURCE_DIR) : QString::fromLocal8Bit(env);
}

bool WritingScreenshots()
{
    return qEnvironmentVariable("MOVANTA_WRITE_SCREENSHOTS") == QLatin1String("1");
}

void KeepScreenshot(const QImage& image, const QString& file)
{
    EXPECT_FALSE(image.isNull());
    if (!WritingScreenshots())
        return;
    const QString path = QDir(SourceDir()).filePath(QStringLiteral("docs/") + file);
    EXPECT_TRUE(image.save(path)) << path.toStdString();
}

bool KeepWidgetPicture(QWidget& widget, const QString& file, const QSize& size)
{
    widget.resize(size);
    if (!ShowSettled(widget))
        return false;
    const QImage image = widget.grab().toImage();
    // grab() works in device pixels: at a scale factor of 2, a widget of 400x300 gives 800x600 and
    // is turned down here.
    if (image.isNull() || image.size() != size)
        return false;
    KeepScreenshot(image, file);
    return true;
}

namespace {
// What one test preset never answers for the next.
class ResetAfterEachTest : public ::testing::EmptyTestEventListener {
    // Runs after each test, whether it passed or failed, so an unused preset answer cannot reach
    // the next one.
    void OnTestEnd(const ::testing::TestInfo&) override { ResetModalPresets(); }
};
} // namespace

void InstallTestEnvironment()
{
    ::testing::UnitTest::GetInstance()->listeners().Append(new ResetAfterEachTest);
    // The workstation settings of a test run never touch the user's own file.
    static QTemporaryDir settingsDir;
    qputenv("MOVANTA_CONFIG_FILE", QDir(settingsDir.path()).filePath(QStringLiteral("Movanta.ini")).toLocal8Bit());
}

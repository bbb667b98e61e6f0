#include "support/test_environment.h"

#include <QDir>
#include <QTemporaryDir>

QString SourceDir()
{
    const QByteArray env = qgetenv("MOVANTA_SOURCE_DIR");
    return env.isEmpty() ? QStringLiteral(MOVANTA_SOURCE_DIR) : QString::fromLocal8Bit(env);
}

void InstallTestEnvironment()
{
    // The workstation settings of a test run never touch the user's own file.
    static QTemporaryDir settingsDir;
    qputenv("MOVANTA_CONFIG_FILE", QDir(settingsDir.path()).filePath(QStringLiteral("Movanta.ini")).toLocal8Bit());
}

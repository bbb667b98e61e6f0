#include "shell/settings/workstation_settings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include "data/core/registry.h"
#include "shell/settings/config_values.h"

QString ReadSetting(const WorkstationSetting& setting)
{
    return ReadRegKey(QString::fromLatin1(setting.subKey), QString::fromLatin1(setting.name));
}

bool ReadBooleanSetting(const WorkstationSetting& setting, bool current)
{
    return ReadBooleanText(ReadSetting(setting)).value_or(current);
}

QUrl OnlineHelpUrl()
{
    const QUrl url(ReadSetting(kOnlineHelpAddress).trimmed(), QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty() ||
        (url.scheme() != QLatin1String("https") && url.scheme() != QLatin1String("http")))
        return {};
    return url;
}

QString SupportProgramPath()
{
    const QString name = ReadSetting(kSupportProgram).trimmed();
    if (name.isEmpty() || name.contains(u'/') || name.contains(u'\\') || name == QLatin1String("..") ||
        name == QLatin1String("."))
        return {};
    const QFileInfo file(QDir(QCoreApplication::applicationDirPath()).filePath(name));
    return file.isFile() ? file.absoluteFilePath() : QString();
}

/*
 * Reads workstation settings from the registry and turns their text into checked values. Each
 * reader trims the text, tests it and returns an empty or invalid result when it does not fit, so
 * callers need to test only the result. Nothing is cached: each call reads the registry again.
 */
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
    // The host test also refuses text without a scheme, which QUrl would take for a relative path.
    if (!url.isValid() || url.host().isEmpty() ||
        (url.scheme() != QLatin1String("https") && url.scheme() != QLatin1String("http")))
        return {};
    return url;
}

QString SupportProgramPath()
{
    const QString name = ReadSetting(kSupportProgram).trimmed();
    // With separators and dot names refused, the joined path can't leave the program folder.
    if (name.isEmpty() || name.contains(u'/') || name.contains(u'\\') || name == QLatin1String("..") ||
        name == QLatin1String("."))
        return {};
    const QFileInfo file(QDir(QCoreApplication::applicationDirPath()).filePath(name));
    // A folder of that name does not count.
    return file.isFile() ? file.absoluteFilePath() : QString();
}

QUrl UpdateServerUrl()
{
    const QString text = ReadSetting(kUpdateServer).trimmed();
    if (text.isEmpty())
        return {};
    // Plain http only when the setting spells it out.
    const QUrl url(text.contains(QLatin1String("://")) ? text : QStringLiteral("https://") + text, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty() || !url.userInfo().isEmpty() || url.hasQuery() || url.hasFragment() ||
        (url.scheme() != QLatin1String("https") && url.scheme() != QLatin1String("http")))
        return {};
    return url;
}

std::optional<AppPairingKeys> ReadAppPairingKeys()
{
    const auto read = [](const WorkstationSetting& setting, quint64& target) {
        const QString text = ReadSetting(setting).trimmed();
        const bool hex = text.startsWith(QLatin1String("0x"), Qt::CaseInsensitive);
        bool ok = false;
        // "0x1F" loses its prefix and is read in base 16 as 31; "010" is decimal 10, not octal.
        // Empty, negative or too large text fails.
        target = (hex ? text.mid(2) : text).toULongLong(&ok, hex ? 16 : 10);
        return ok;
    };
    AppPairingKeys keys;
    if (!read(kAppPairingKey1, keys.key1) || !read(kAppPairingKey2, keys.key2) || !read(kAppPairingKey3, keys.key3))
        return std::nullopt;
    return keys;
}

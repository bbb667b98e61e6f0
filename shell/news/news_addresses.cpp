/*
 * Decides which addresses the news view may open, by comparing them with a list of entries from
 * the settings, and supplies the start address. One matching entry is enough; an empty list allows
 * nothing.
 */
#include "shell/news/news_addresses.h"

#include <QRegularExpression>

#include "shell/settings/workstation_settings.h"

namespace {
bool webScheme(const QString& scheme)
{
    return scheme == QLatin1String("https") || scheme == QLatin1String("http");
}

int defaultPort(const QString& scheme)
{
    return scheme == QLatin1String("https") ? 443 : 80;
}

bool entryAllows(const QUrl& target, const QString& entryText)
{
    const QString text = entryText.trimmed();
    if (text.isEmpty())
        return false;
    // An entry without a scheme covers both http and https; https is put in front just so that
    // QUrl can parse the host.
    const bool bareHost = !text.contains(QLatin1String("://"));
    const QUrl entry(bareHost ? QStringLiteral("https://") + text : text, QUrl::StrictMode);
    if (!entry.isValid() || entry.host().isEmpty() || !webScheme(entry.scheme().toLower()))
        return false;
    const QString scheme = target.scheme().toLower();
    const QString entryScheme = entry.scheme().toLower();
    if (bareHost ? !webScheme(scheme) : scheme != entryScheme)
        return false;
    if (target.host().compare(entry.host(), Qt::CaseInsensitive) != 0)
        return false;
    // A missing port counts as the scheme's default, so for https no port and 443 are equal.
    if (target.port(defaultPort(scheme)) != entry.port(defaultPort(bareHost ? scheme : entryScheme)))
        return false;
    QString prefix = entry.path();
    if (prefix.isEmpty() || prefix == QLatin1String("/"))
        return true;
    const QString path = target.path();
    if (path == prefix)
        return true;
    // The slash limits the match to whole path segments: /news admits /news/today but not
    // /newsletter.
    if (!prefix.endsWith(u'/'))
        prefix += u'/';
    return path.startsWith(prefix);
}
} // namespace

bool NavigationAllowed(const QUrl& target, const QStringList& allowed)
{
    // An address with a user name or password is refused whatever the list says.
    if (!target.isValid() || !target.userInfo().isEmpty())
        return false;
    for (const QString& entry : allowed) {
        if (entryAllows(target, entry))
            return true;
    }
    return false;
}

QStringList AllowedNewsAddresses()
{
    return ReadSetting(kNewsAllowedAddresses)
        .split(QRegularExpression(QStringLiteral("[;\\r\\n]")), Qt::SkipEmptyParts);
}

// Returns an empty QUrl for an unusable setting, so callers test the result first.
QUrl NewsAddress()
{
    const QUrl url(ReadSetting(kNewsAddress).trimmed(), QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty() || !webScheme(url.scheme().toLower()))
        return {};
    return url;
}

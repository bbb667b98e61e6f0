/*
 * Turns a settings text into true, false or unreadable, trying the words before the number.
 */
#include "shell/settings/config_values.h"

std::optional<bool> ReadBooleanText(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
        return true;
    if (trimmed.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
        return false;
    bool ok = false;
    const qlonglong number = trimmed.toLongLong(&ok);
    // Empty text and "1.5" end here.
    if (!ok)
        return std::nullopt;
    return number != 0;
}

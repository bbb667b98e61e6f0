#include "components/panels/panel_fonts.h"

#include <QFontDatabase>
#include <QHash>

namespace {
// The font database asks fontconfig on every call, and every frame asks for its font; the
// families a workstation has do not change while the program runs.
bool FontFamilyInstalled(const QString& family)
{
    static QHash<QString, bool> installed;
    auto known = installed.constFind(family);
    if (known == installed.constEnd())
        known = installed.insert(family, QFontDatabase::hasFamily(family));
    return *known;
}
} // namespace

QString MapFontFamily(const QString& family)
{
    static const QHash<QString, QString> map = {
        {QStringLiteral("tahoma"), QStringLiteral("Liberation Sans")},
        {QStringLiteral("ms sans serif"), QStringLiteral("Liberation Sans")},
        {QStringLiteral("microsoft sans serif"), QStringLiteral("Liberation Sans")},
        {QStringLiteral("arial"), QStringLiteral("Liberation Sans")},
        {QStringLiteral("segoe ui"), QStringLiteral("Liberation Sans")},
        {QStringLiteral("verdana"), QStringLiteral("DejaVu Sans")},
        {QStringLiteral("times new roman"), QStringLiteral("Liberation Serif")},
        {QStringLiteral("courier new"), QStringLiteral("Liberation Mono")},
    };
    const QString mapped = map.value(family.trimmed().toLower(), family);
    // A workstation without Liberation still has DejaVu (both come with the program's packages).
    if (mapped.startsWith(QLatin1String("Liberation")) && !FontFamilyInstalled(mapped))
        return mapped.endsWith(QLatin1String("Mono")) ? QStringLiteral("DejaVu Sans Mono")
                                                      : QStringLiteral("DejaVu Sans");
    return mapped;
}

QFont FormFont(const QString& family, int pointSize)
{
    QFont font(MapFontFamily(family));
    font.setPointSize(pointSize);
    font.setStyleHint(QFont::SansSerif);
    return font;
}

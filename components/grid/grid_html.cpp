/*
 * Turns text into ASCII-only HTML, deciding byte by byte over its Windows-1252 form.
 */
#include "components/grid/grid_html.h"

#include "data/core/windows1252.h"

QString EscapeHtmlText(const QString& text)
{
    QString escaped;
    const QByteArray bytes = EncodeWindows1252(text);
    escaped.reserve(bytes.size());
    for (const char ch : bytes) {
        // With a signed char, 0xE4 would read as -28 and be dropped; the cast yields 228.
        const auto b = static_cast<unsigned char>(ch);
        if (b < 32)
            continue;
        if (b == 34 || b == 38 || b == 60 || b == 62 || b >= 127)
            escaped += QStringLiteral("&#") + QString::number(b) + u';';
        else
            escaped += QLatin1Char(static_cast<char>(b));
    }
    return escaped.isEmpty() ? QStringLiteral("&nbsp;") : escaped;
}

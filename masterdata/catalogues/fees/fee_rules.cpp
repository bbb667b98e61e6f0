/*
 * Converts fees between the German notation of the entry field and the decimal text of the table,
 * handling the typed amount purely as text so that no digit is lost to binary rounding.
 */
#include "masterdata/catalogues/fees/fee_rules.h"

#include <QRegularExpression>

#include "data/core/format_mask.h"

namespace {
// The table keeps four places.
constexpr int kPlaces = 4;
} // namespace

std::optional<QString> FeeDecimalText(QStringView typed)
{
    QString text = typed.trimmed().toString();
    text.remove(u' ');
    if (text.endsWith(QStringLiteral("EUR")))
        text.chop(3);
    else if (text.endsWith(u'€'))
        text.chop(1);
    // With a comma, "1.234,50" becomes "1234.50"; without one a dot is the decimal point, so
    // "1.234" means 1.234 and not 1234.
    if (text.contains(u',')) {
        // German: dots group the thousands, the comma separates the cents.
        text.remove(u'.');
        text.replace(u',', u'.');
    }
    static const QRegularExpression number(QStringLiteral("^(\\d+)(?:\\.(\\d+))?$"));
    const QRegularExpressionMatch match = number.match(text);
    if (!match.hasMatch() || match.captured(2).size() > kPlaces)
        return std::nullopt;
    QString whole = match.captured(1);
    // At least one digit stays: "007,5" gives "7.5" and "0,5" gives "0.5".
    while (whole.size() > 1 && whole.startsWith(u'0'))
        whole.remove(0, 1);
    const QString places = match.captured(2);
    return whole + u'.' + (places.isEmpty() ? QStringLiteral("0") : places);
}

QString FeeInputText(const QString& decimalText)
{
    if (decimalText.isEmpty())
        return {};
    return FormatDecimalMask(decimalText, QStringLiteral("0.00##"), u',', u'.');
}

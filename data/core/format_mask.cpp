/*
 * Turns numbers and date-times into text by masks, keeping nothing between calls. A number's sign
 * and a zero test pick one of the mask's sections, which is parsed into a NumberMask; the digits
 * are then cut, padded, grouped and set between prefix and suffix. The double entry rounds to the
 * mask's places itself, while the decimal text entry only cuts. Date masks take a path of their
 * own, read token by token from left to right.
 */
#include "data/core/format_mask.h"

#include <QStringList>

#include <cmath>

namespace {
// A float mask split into its parts.
struct NumberMask {
    // False when no 0, #, point or comma stands outside quotes; finite values then show the
    // section as literal text.
    bool valid = false;
    QString prefix;
    QString suffix;
    bool grouping = false;
    int minInt = 0;
    int minFrac = 0;
    int maxFrac = 0;
};

bool isQuote(QChar c)
{
    return c == u'\'' || c == u'"';
}

// The mask's text with its quoted parts ('x' or "x") taken literally, quotes removed.
QString literalText(const QString& text)
{
    // Only the same quote character ends a quoted part, so the other kind inside it is kept. A
    // quote left open runs to the end of the text.
    QString result;
    QChar quote;
    for (const QChar c : text) {
        if (quote.isNull() && isQuote(c))
            quote = c;
        else if (c == quote)
            quote = QChar();
        else
            result += c;
    }
    return result;
}

// The sections of a mask at the semicolons outside quotes: positive; negative; zero.
QStringList maskSections(const QString& mask)
{
    // Starts with one empty section, so callers may take the first one even of an empty mask.
    QStringList sections{QString()};
    QChar quote;
    for (const QChar c : mask) {
        if (quote.isNull() && c == u';') {
            sections.append(QString());
            continue;
        }
        if (quote.isNull() && isQuote(c))
            quote = c;
        else if (c == quote)
            quote = QChar();
        // The quotes stay in the section: parseNumberMask and literalText still have to tell
        // quoted text from mask characters.
        sections.last() += c;
    }
    return sections;
}

NumberMask parseNumberMask(const QString& mask)
{
    // Split the mask into prefix, integer part, fraction part and suffix.
    NumberMask m;
    qsizetype first = -1, last = -1;
    QChar quote;
    for (qsizetype i = 0; i < mask.size(); ++i) {
        const QChar c = mask[i];
        // Quoted characters never count as digit places: in "'Nr. '0" the point is skipped and the
        // number starts at the 0. A quote after the first place ends the number.
        if (!quote.isNull() || isQuote(c)) {
            quote = c == quote ? QChar() : (quote.isNull() ? c : quote);
            if (first >= 0)
                break;
        } else if (c == u'0' || c == u'#' || c == u'.' || c == u',') {
            if (first < 0)
                first = i;
            // For "#,##0.00 €" the places run from 0 to 7 and the space stops the scan, which
            // leaves " €" as the suffix.
            last = i;
        } else if (first >= 0) {
            break;
        }
    }
    if (first < 0)
        return m;
    m.valid = true;
    m.prefix = literalText(mask.left(first));
    m.suffix = literalText(mask.mid(last + 1));
    const QString body = mask.mid(first, last - first + 1);
    const qsizetype point = body.indexOf(u'.');
    const QString intMask = point < 0 ? body : body.left(point);
    const QString fracMask = point < 0 ? QString() : body.mid(point + 1);
    // Only commas before the point switch grouping on; those behind it are ignored.
    m.grouping = intMask.contains(u',');
    for (QChar c : intMask)
        if (c == u'0')
            ++m.minInt;
    for (QChar c : fracMask) {
        if (c == u'0') {
            ++m.minFrac;
            ++m.maxFrac;
        } else if (c == u'#') {
            ++m.maxFrac;
        }
    }
    return m;
}

// Digits without sign ("1234.5"); places beyond the mask are cut, so callers round first.
QString applyNumberMask(const NumberMask& m, bool negative, const QString& digits, QChar decimalSeparator,
                        QChar thousandSeparator)
{
    QString intPart = digits;
    QString fracPart;
    const qsizetype dot = digits.indexOf(u'.');
    if (dot >= 0) {
        intPart = digits.left(dot);
        fracPart = digits.mid(dot + 1);
    }
    fracPart.truncate(m.maxFrac);
    // Drops zeros the mask does not demand: "50" under "0.0##" (one to three places) becomes "5".
    while (fracPart.size() > m.minFrac && fracPart.endsWith(u'0'))
        fracPart.chop(1);
    while (fracPart.size() < m.minFrac)
        fracPart.append(u'0');
    // Leading zeros of the integer part only as many as the mask demands.
    while (intPart.size() > 1 && intPart.startsWith(u'0'))
        intPart.remove(0, 1);
    // Without a 0 before the point the lone zero goes, so 0.5 under "#.00" starts with the
    // separator.
    if (intPart == QStringLiteral("0") && m.minInt == 0)
        intPart.clear();
    while (intPart.size() < m.minInt)
        intPart.prepend(u'0');
    if (m.grouping && intPart.size() > 3) {
        QString grouped;
        const qsizetype n = intPart.size();
        for (qsizetype i = 0; i < n; ++i) {
            grouped += intPart[i];
            // Digits still to come: "1234567" gets a separator with 6 and with 3 left, giving
            // 1.234.567.
            const qsizetype rest = n - i - 1;
            if (rest > 0 && rest % 3 == 0)
                grouped += thousandSeparator;
        }
        intPart = grouped;
    }
    QString result = intPart;
    if (!fracPart.isEmpty())
        result += decimalSeparator + fracPart;
    // A mask of # alone leaves nothing of a zero, yet a digit must show.
    if (result.isEmpty())
        result = QStringLiteral("0");
    // The sign depends on the digits shown, not on the value: -0.004 under "0.00" gives no
    // "-0.00". The check runs before prefix and suffix are added, as digits in those must not
    // count.
    bool allZero = true;
    for (QChar c : result)
        if (c.isDigit() && c != u'0')
            allZero = false;
    if (negative && !allZero)
        result.prepend(u'-');
    return m.prefix + result + m.suffix;
}

// The section of a mask for a value: the negative one shows the value without its sign, the zero
// one a value that is zero at the positive section's places; an empty section falls back to the
// positive one.
QString sectionFor(const QString& mask, bool negative, bool zero, bool* signShown)
{
    const QStringList sections = maskSections(mask);
    *signShown = true;
    // Zero is tested before negative, so a negative amount that rounds to zero takes the zero
    // section. With only two sections it takes the positive one, and applyNumberMask drops its
    // sign.
    if (sections.size() >= 3 && zero && !sections[2].isEmpty())
        return sections[2];
    if (sections.size() >= 2 && negative && !zero && !sections[1].isEmpty()) {
        *signShown = false;
        return sections[1];
    }
    return sections[0];
}

bool isZeroAt(const QString& digits)
{
    for (const QChar c : digits)
        if (c.isDigit() && c != u'0')
            return false;
    return true;
}
} // namespace

QString FormatFloatMask(double value, const QString& mask, QChar decimalSeparator, QChar thousandSeparator)
{
    if (std::isnan(value) || std::isinf(value)) {
        // Neither has digits to format, so NAN stands in their place in the positive section;
        // infinity gets the same text, without a sign.
        const NumberMask m = parseNumberMask(maskSections(mask).constFirst());
        return m.valid ? m.prefix + QStringLiteral("NAN") + m.suffix : literalText(mask);
    }
    // The places must be known before a section is chosen, because the zero test rounds to them.
    // The value is rounded afresh below, as the chosen section may show a different number of
    // places.
    const int places = parseNumberMask(maskSections(mask).constFirst()).maxFrac;
    bool signShown = true;
    const QString section =
        sectionFor(mask, value < 0, isZeroAt(QString::number(std::fabs(value), 'f', places)), &signShown);
    const NumberMask m = parseNumberMask(section);
    if (!m.valid)
        return literalText(section);
    return applyNumberMask(m, signShown && value < 0, QString::number(std::fabs(value), 'f', m.maxFrac),
                           decimalSeparator, thousandSeparator);
}

QString FormatDecimalMask(const QString& decimalText, const QString& mask, QChar decimalSeparator,
                          QChar thousandSeparator)
{
    const bool negative = decimalText.startsWith(u'-');
    const QString digits = negative ? decimalText.mid(1) : decimalText;
    bool signShown = true;
    // Looks at all digits, even those the mask cuts: an unrounded "-0.004" under "0.00;(0.00)"
    // counts as negative and shows "(0.00)".
    const QString section = sectionFor(mask, negative, isZeroAt(digits), &signShown);
    const NumberMask m = parseNumberMask(section);
    if (!m.valid)
        return literalText(section);
    return applyNumberMask(m, signShown && negative, digits, decimalSeparator, thousandSeparator);
}

int FloatMaskDecimals(const QString& mask)
{
    // Counts the positive section only; the places of the other sections have no influence.
    return parseNumberMask(maskSections(mask).constFirst()).maxFrac;
}

QString FormatDateTimeMask(const QDateTime& value, const QString& mask)
{
    const QDate d = value.date();
    const QTime t = value.time();
    QString out;
    qsizetype i = 0;
    auto starts = [&](const char* token) {
        // Near the end of the mask mid() gives a shorter text, which simply does not match.
        return mask.mid(i, qstrlen(token)).compare(QLatin1String(token), Qt::CaseInsensitive) == 0;
    };
    auto pad = [](int v, int width) { return QStringLiteral("%1").arg(v, width, 10, QLatin1Char('0')); };
    while (i < mask.size()) {
        // Longer tokens are tested before their own beginnings; with "m" ahead of "mm", March
        // would come out as "33" instead of "03". Months are m and minutes nn, so "hh:nn" at 7:04
        // gives "07:04".
        if (starts("yyyy")) {
            out += pad(d.year(), 4);
            i += 4;
        } else if (starts("yy")) {
            out += pad(d.year() % 100, 2);
            i += 2;
        } else if (starts("mm")) {
            out += pad(d.month(), 2);
            i += 2;
        } else if (starts("m")) {
            out += QString::number(d.month());
            i += 1;
        } else if (starts("dd")) {
            out += pad(d.day(), 2);
            i += 2;
        } else if (starts("d")) {
            out += QString::number(d.day());
            i += 1;
        } else if (starts("hh")) {
            out += pad(t.hour(), 2);
            i += 2;
        } else if (starts("h")) {
            out += QString::number(t.hour());
            i += 1;
        } else if (starts("nn")) {
            out += pad(t.minute(), 2);
            i += 2;
        } else if (starts("ss")) {
            out += pad(t.second(), 2);
            i += 2;
        } else if (starts("zzz")) {
            out += pad(t.msec(), 3);
            i += 3;
        } else {
            // A single y, n, s or z also lands here and is copied. Quotes have no special meaning
            // in date masks.
            out += mask[i];
            ++i;
        }
    }
    return out;
}

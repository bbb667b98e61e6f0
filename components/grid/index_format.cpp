/*
 * Writes a record number by a printf-like pattern in one pass from left to right, without calling
 * printf. The first thing the pass cannot convert drops the text built so far and returns the
 * plain number.
 */
#include "components/grid/index_format.h"

namespace {
// Reads digits at pos; -1 when there are none.
int readNumber(const QString& text, qsizetype& pos)
{
    int value = -1;
    // The limit is tested before each digit, so the value ends at 9999 at most and cannot
    // overflow. Further digits stay unread and then fail as a conversion type.
    while (pos < text.size() && text[pos].isDigit() && value < 1000) {
        value = (value < 0 ? 0 : value * 10) + text[pos].digitValue();
        ++pos;
    }
    return value;
}
} // namespace

QString FormatRecordNumber(const QString& format, qint64 number)
{
    const QString plain = QString::number(number);
    if (format.isEmpty())
        return plain;
    QString result;
    bool converted = false;
    for (qsizetype i = 0; i < format.size(); ++i) {
        const QChar ch = format[i];
        if (ch != u'%') {
            result += ch;
            continue;
        }
        if (i + 1 < format.size() && format[i + 1] == u'%') {
            result += u'%';
            ++i;
            continue;
        }
        qsizetype pos = i + 1;
        const bool left = pos < format.size() && format[pos] == u'-';
        if (left)
            ++pos;
        const int width = readNumber(format, pos);
        int precision = -1;
        if (pos < format.size() && format[pos] == u'.') {
            ++pos;
            precision = std::max(readNumber(format, pos), 0);
        }
        // A second conversion or an unfinished one, such as "%5", spoils the whole format.
        if (converted || pos >= format.size())
            return plain;
        const QChar type = format[pos];
        QString digits;
        if (type == u'd' || type == u'u')
            digits = QString::number(number < 0 ? -number : number);
        else if (type == u'x' || type == u'X')
            digits = QString::number(static_cast<quint64>(number), 16);
        else
            return plain;
        if (type == u'X')
            digits = digits.toUpper();
        if (precision > digits.size())
            digits = QString(precision - digits.size(), u'0') + digits;
        // The sign follows the zero padding and does not count as a digit: -5 by "%.2d" gives
        // "-05".
        if (number < 0 && type == u'd')
            digits.prepend(u'-');
        if (width > digits.size())
            digits = left ? digits.leftJustified(width) : digits.rightJustified(width);
        result += digits;
        converted = true;
        i = pos;
    }
    // Literal text without a conversion would hide the number, so it is not used.
    return converted ? result : plain;
}

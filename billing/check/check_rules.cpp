/*
 * Judges single values of a prescription as plain functions without state: dates, numbers, names
 * and the characters the billing files can hold. They only answer; the caller picks the error
 * code. The last two functions format the arguments of errors that list several days or weeks.
 */
#include "billing/check/check_rules.h"

#include <limits>

#include "data/core/windows1252.h"

namespace {

bool IsWholeNumber(const QString& text, qint64* value = nullptr)
{
    bool ok = false;
    const qint64 number = text.toLongLong(&ok, 10);
    // The value is written even when the conversion fails; it is 0 then, so callers must look at
    // the result first.
    if (value)
        *value = number;
    return ok;
}

// The capitals a name may hold besides A-Z (after upper-casing).
const QString kNameCapitals = QStringLiteral("ÀÁÂÄÆÈÉÊÌÍÎÒÓÔÖÙÚÛÜß");

bool IsNumberOfLength79(const QString& number, qint64 upTo)
{
    if (number.size() != 7 && number.size() != 9)
        return false;
    qint64 value = 0;
    return IsWholeNumber(number, &value) && value > 0 && value < upTo;
}

} // namespace

bool DateNotAfter(const QDate& x, const QDate& y)
{
    return x.isValid() && y.isValid() && x <= y;
}

bool IsNDigitNumber(const QString& text, int n)
{
    const QString trimmed = text.trimmed();
    qint64 value = 0;
    if (trimmed.isEmpty() || n < 1 || n > 18 || !IsWholeNumber(trimmed, &value))
        return false;
    // For n = 3 low becomes 100 and the range is 100 to 999, which rules out leading zeros. The
    // limit of 18 digits keeps low * 10 within qint64.
    qint64 low = 1;
    for (int i = 1; i < n; ++i)
        low *= 10;
    return value >= low && value <= low * 10 - 1;
}

bool HasValidNameCharacters(const QString& name)
{
    const QString upper = name.toUpper();
    bool valid = true;
    for (const QChar c : upper) {
        if (c == u' ' || c == u'-' || (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z') || kNameCapitals.contains(c))
            continue;
        valid = false;
        break;
    }
    if (valid)
        return true;
    // Titles written into the name keep their dots.
    for (const char* title : {"DIPL.", "DR.", "MED."}) {
        // The title may stand anywhere in the name, and then the other characters are not judged
        // either.
        if (upper.contains(QLatin1String(title)))
            return true;
    }
    return false;
}

QString CharactersBillingFilesCannotHold(const QString& text)
{
    QString foreign;
    for (qsizetype i = 0; i < text.size();) {
        // A surrogate pair is taken as one character, so that it is tested and reported whole;
        // half of one would count as a lone surrogate.
        const bool pair = text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate();
        const QString character = text.mid(i, pair ? 2 : 1);
        i += character.size();
        if (!foreign.contains(character) &&
            (FirstCharacterOutsideXml(character) >= 0 || !EncodeWindows1252Strict(character)))
            foreign += character;
    }
    return foreign;
}

qsizetype FirstCharacterOutsideXml(QStringView text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            ++i;
            continue;
        }
        const char16_t u = c.unicode();
        if ((u < 0x20 && u != 0x9 && u != 0xA && u != 0xD) || c.isSurrogate() || u == 0xFFFE || u == 0xFFFF)
            return i;
    }
    return -1;
}

bool IsValidInsuranceNumber(const QString& number)
{
    if (number.isEmpty())
        return false;
    if (IsWholeNumber(number))
        return true;
    const QChar first = number.at(0).toUpper();
    // "A123" passes, while "A" alone fails because the empty rest is no number.
    return first >= u'A' && first <= u'Z' && IsWholeNumber(number.mid(1));
}

bool IsValidInsurerNumber(const QString& number)
{
    return IsNumberOfLength79(number, 1000000000);
}

bool IsValidDoctorNumber(const QString& number)
{
    return IsNumberOfLength79(number, std::numeric_limits<qint64>::max());
}

QStringList GroupedArguments(const QStringList& items)
{
    QStringList groups;
    // Seven items give three groups of 3, 3 and 1; an empty list gives none, so the caller raises
    // no error.
    for (qsizetype at = 0; at < items.size(); at += 3) {
        QStringList group;
        for (const QString& item : items.mid(at, 3))
            group << QLatin1Char(' ') + item;
        groups << group.join(QStringLiteral(", "));
    }
    return groups;
}

QString VisitWeekText(int isoYear, int week, int calendarYear)
{
    QString text = QString::number(week) + QLatin1Char('-') + QString::number(isoYear);
    if (calendarYear != isoYear)
        text += QStringLiteral(" (") + QString::number(calendarYear) + QLatin1Char(')');
    return text;
}

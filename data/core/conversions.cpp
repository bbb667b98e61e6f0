/*
 * Converts between the values the program works with and the texts its screens show, with a few
 * helpers for lists, bits, numbers, versions and colours. The functions keep no state between
 * calls and can be called in any order. Most meet unusable input with a substitute, such as "k.A."
 * for an invalid date or January for an unreadable month; TextToDateDDMMYYYY instead throws for
 * digits that form no real date.
 */
#include "data/core/conversions.h"

#include <QCoreApplication>
#include <QVersionNumber>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>

#include "data/core/db_error.h"

namespace {
// The workstation formats of the German desk, whatever the process locale says.
const QString kShortDate = QStringLiteral("dd.MM.yyyy");
const QString kLongTime = QStringLiteral("hh:mm:ss");

// Surrounding blanks are allowed; an empty text, stray characters or a number too large for int
// give the fallback.
int numberOr(const QString& text, int fallback)
{
    bool ok = false;
    const int v = text.trimmed().toInt(&ok);
    return ok ? v : fallback;
}
} // namespace

Money CentsToValue(qint64 cents)
{
    return Money::fromCents(cents);
}

QDateTime MonthYearToEndOfMonth(const QString& monthYear)
{
    // Unreadable parts never fail: an empty text counts as month 1 of year 0 and ends up as 31
    // January 2000.
    int month = numberOr(monthYear.mid(0, 2), 1);
    if (month < 1 || month > 12)
        month = 1;
    int year = numberOr(monthYear.mid(2, 2), 0);
    if (year < 0 || year > 99)
        year = 0;
    // Two-digit years from 70 on belong to the 1900s, the others to the 2000s: "0270" is February
    // 1970, "0269" February 2069.
    year += year >= 70 ? 1900 : 2000;
    const QDate first(year, month, 1);
    return QDateTime(QDate(year, month, first.daysInMonth()), QTime(23, 59, 59, 999));
}

QDate TextToDateDDMMYYYY(const QString& text)
{
    bool okDay = false, okMonth = false, okYear = false;
    const int day = text.mid(0, 2).toInt(&okDay);
    const int month = text.mid(2, 2).toInt(&okMonth);
    const int year = text.mid(4, 4).toInt(&okYear);
    // An empty text also ends here, since its parts are no numbers, and gives an invalid date
    // without an error.
    if (!okDay || !okMonth || !okYear)
        return {};
    const QDate date(year, month, day);
    // "31022024" is refused here. The year needs its own check because QDate accepts negative
    // years, which toInt reads from a part such as "-044".
    if (!date.isValid() || year < 1)
        throw DataError(QStringLiteral("'%1' ist kein gültiges Datum").arg(text));
    return date;
}

QString DateToText(const QDate& date)
{
    return date.isValid() ? date.toString(kShortDate) : kNoDateText;
}

QString DateToText(const QDateTime& dateTime)
{
    return dateTime.isValid() ? dateTime.toString(kShortDate) : kNoDateText;
}

QString TimeToText(bool shortForm, const QDateTime& time)
{
    if (!time.isValid())
        return kNoDateText;
    return TimeToText(shortForm, time.time());
}

QString TimeToText(bool shortForm, const QTime& time)
{
    if (!time.isValid())
        return kNoDateText;
    return time.toString(shortForm ? QStringLiteral("hh:mm") : kLongTime);
}

QString WeekdaysToText(int weekdays)
{
    if (weekdays < 0 || weekdays > 255)
        return QStringLiteral("!interner Fehler WT!");
    // The sums follow the bits: 124 is 4 + 8 + 16 + 32 + 64, Monday to Friday. 131 is 128 + 2 + 1
    // and 195 is 128 + 64 + 2 + 1, so both named texts include bit 0.
    switch (weekdays) {
    case 0:
        return {};
    case 124:
        return QStringLiteral("Montag bis Freitag");
    case 131:
        return QStringLiteral("Wochenende");
    case 195:
        return QStringLiteral("Freitag bis Sonntag");
    default:
        break;
    }
    static const char* const names[] = {"So", "Mo", "Di", "Mi", "Do", "Fr", "Sa"};
    QStringList items;
    // Starts at bit 1 because bit 0 is no day; the names are therefore found one place lower.
    for (int bit = 1; bit <= 7; ++bit) {
        if (weekdays & (1 << bit))
            items << QLatin1String(names[bit - 1]) + u' ';
    }
    return items.join(QStringLiteral(", "));
}

bool IsValidStatusSupplement(const QString& text)
{
    static const QString allowed = QStringLiteral("0146789ACDEFKLMNPSX");
    // The size is checked first, so at(0) is never asked of an empty text.
    return text.size() == 1 && allowed.contains(text.at(0), Qt::CaseSensitive);
}

bool IsBlank(const QString& text)
{
    return text.trimmed().isEmpty();
}

// The separator depends only on the text so far, so an empty item still adds one: "a" and "" give
// "a, " with a blank.
bool AppendCommaList(QString& text, const QString& item, bool withBlank)
{
    const bool wasEmpty = text.isEmpty();
    if (!wasEmpty)
        text += withBlank ? QStringLiteral(", ") : QStringLiteral(",");
    text += item;
    return wasEmpty;
}

bool IsBitSet(qint64 value, int bit)
{
    // Bits outside 0 to 31 count as not set, which also keeps the shift within its defined range.
    return bit >= 0 && bit < 32 && (static_cast<quint64>(value) & (quint64(1) << bit)) != 0;
}

// Skips NaN, but the indexes still refer to the whole list: for 3, NaN, -2 the minimum is -2 at 2
// and the maximum 3 at 0. Where no value qualifies, NaN and index -1 remain, as for the maximum of
// -1 and 0.
DoubleMinMax MinMaxOfDoubles(const QList<double>& values)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    DoubleMinMax result{nan, -1, nan, -1};
    for (int i = 0; i < values.size(); ++i) {
        const double v = values[i];
        if (std::isnan(v))
            continue;
        // The index test lets the first number in, since every comparison with the initial NaN is
        // false. Of equal values the first one keeps its place.
        if (result.minIndex < 0 || v < result.min) {
            result.min = v;
            result.minIndex = i;
        }
        if (v > 0 && (result.maxIndex < 0 || v > result.max)) {
            result.max = v;
            result.maxIndex = i;
        }
    }
    return result;
}

QString GetProgramVersion()
{
    const QVersionNumber version = QVersionNumber::fromString(QCoreApplication::applicationVersion());
    if (version.isNull())
        return {};
    QStringList parts;
    for (int i = 0; i < 4; ++i)
        parts << QString::number(version.segmentAt(i));
    return parts.join(u'.');
}

qint64 GetTickCountMs()
{
    using namespace std::chrono;
    // The steady clock does not jump when the system time is set; only differences between two
    // calls carry meaning.
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

QColor MixColors(const QColor& a, const QColor& b)
{
    // Converted first, so that colours given in another model are averaged by their red, green and
    // blue. Halves are rounded down, and the result is opaque whatever the alpha of the two.
    const QColor x = a.toRgb();
    const QColor y = b.toRgb();
    return QColor((x.red() + y.red()) / 2, (x.green() + y.green()) / 2, (x.blue() + y.blue()) / 2);
}

// Averages each channel with the level: 100 becomes 177 at level 255 but 50 at level 0, so a
// channel above the level gets darker.
QColor LightenColor(const QColor& color, int level)
{
    const QColor c = color.toRgb();
    const int l = std::clamp(level, 0, 255);
    return QColor((c.red() + l) / 2, (c.green() + l) / 2, (c.blue() + l) / 2);
}

void RemoveListItem(QStringList& list, const QString& text)
{
    // Takes out the first exact match only; further equal entries stay, and a missing text changes
    // nothing.
    list.removeOne(text);
}

/*
 * Writes dates as German text under a mask, with its own name tables instead of the system's
 * locale. FormatGermanDate walks the mask from left to right; the length of each run of a letter
 * picks the form, and the name functions supply the words. For 05.03.2024, "ddd, d. mmm yyyy"
 * gives "Di, 5. Mrz 2024".
 */
#include "components/calendar/german_dates.h"

#include <array>

namespace {
// Holds the one name with an umlaut, so GermanMonthName reads it as UTF-8; the other tables are
// plain ASCII and read as Latin-1.
const std::array<const char*, 12> monthNames{"Januar", "Februar", "März",      "April",   "Mai",      "Juni",
                                             "Juli",   "August",  "September", "Oktober", "November", "Dezember"};
const std::array<const char*, 12> shortMonthNames{"Jan", "Feb", "Mrz", "Apr", "Mai", "Jun",
                                                  "Jul", "Aug", "Sep", "Okt", "Nov", "Dez"};
// Monday comes first to match QDate::dayOfWeek(), which counts from 1 for Monday to 7 for Sunday.
const std::array<const char*, 7> dayNames{"Montag",  "Dienstag", "Mittwoch", "Donnerstag",
                                          "Freitag", "Samstag",  "Sonntag"};
const std::array<const char*, 7> shortDayNames{"Mo", "Di", "Mi", "Do", "Fr", "Sa", "So"};

QString pad(int value, int width)
{
    // Fills up but never cuts: 7 at width 2 gives "07", 12024 at width 4 stays "12024".
    return QStringLiteral("%1").arg(value, width, 10, QLatin1Char('0'));
}

// Length of the run of the same letter (case-insensitive) at pos, at most max.
int runLength(const QString& mask, int pos, int max)
{
    const QChar c = mask.at(pos).toLower();
    int n = 0;
    // Letters beyond max are left for the next round of the caller: "ddddd" is read as "dddd" and
    // then "d".
    while (pos + n < mask.size() && n < max && mask.at(pos + n).toLower() == c)
        ++n;
    return n;
}
} // namespace

QString GermanMonthName(int month)
{
    return month >= 1 && month <= 12 ? QString::fromUtf8(monthNames[month - 1]) : QString();
}

QString GermanShortMonthName(int month)
{
    return month >= 1 && month <= 12 ? QString::fromLatin1(shortMonthNames[month - 1]) : QString();
}

QString GermanDayName(int dayOfWeek)
{
    return dayOfWeek >= 1 && dayOfWeek <= 7 ? QString::fromLatin1(dayNames[dayOfWeek - 1]) : QString();
}

QString GermanShortDayName(int dayOfWeek)
{
    return dayOfWeek >= 1 && dayOfWeek <= 7 ? QString::fromLatin1(shortDayNames[dayOfWeek - 1]) : QString();
}

QString FormatGermanDate(const QDateTime& value, const QString& mask)
{
    if (!value.isValid())
        return {};
    const QDate date = value.date();
    const QTime time = value.time();
    QString out;
    int i = 0;
    while (i < mask.size()) {
        const QChar c = mask.at(i);
        const QChar lower = c.toLower();
        if (c == u'\'' || c == u'"') {
            const int end = mask.indexOf(c, i + 1);
            // Quoted text is copied without its quotes and its letters are not read as date parts.
            // Without a closing quote the rest of the mask is literal, and i then lands past the
            // end, which stops the loop.
            const int stop = end < 0 ? mask.size() : end;
            out += mask.mid(i + 1, stop - i - 1);
            i = stop + 1;
            continue;
        }
        int n = 0;
        if (lower == u'd') {
            n = runLength(mask, i, 4);
            switch (n) {
            case 1:
                out += QString::number(date.day());
                break;
            case 2:
                out += pad(date.day(), 2);
                break;
            case 3:
                out += GermanShortDayName(date.dayOfWeek());
                break;
            default:
                out += GermanDayName(date.dayOfWeek());
                break;
            }
        } else if (lower == u'm') {
            // "m" is the month even next to hours; minutes have the letter "n".
            n = runLength(mask, i, 4);
            switch (n) {
            case 1:
                out += QString::number(date.month());
                break;
            case 2:
                out += pad(date.month(), 2);
                break;
            case 3:
                out += GermanShortMonthName(date.month());
                break;
            default:
                out += GermanMonthName(date.month());
                break;
            }
        } else if (lower == u'y') {
            n = runLength(mask, i, 4);
            // "yyy" counts as the full year; "y" and "yy" both give two digits, so 2007 becomes
            // "07".
            out += n >= 3 ? pad(date.year(), 4) : pad(date.year() % 100, 2);
        } else if (lower == u'h' || lower == u'n' || lower == u's') {
            n = runLength(mask, i, 2);
            // At 09:05, "hh:nn" gives "09:05" and "h:n" gives "9:5".
            const int v = lower == u'h' ? time.hour() : (lower == u'n' ? time.minute() : time.second());
            out += n == 2 ? pad(v, 2) : QString::number(v);
        } else {
            out += c;
            n = 1;
        }
        // Every branch sets n to at least 1, so the walk always moves on.
        i += n;
    }
    return out;
}

QString FormatGermanDate(const QDate& value, const QString& mask)
{
    // Midnight fills the time, so "hh:nn" in the mask gives "00:00" for a bare date.
    return value.isValid() ? FormatGermanDate(QDateTime(value, QTime(0, 0)), mask) : QString();
}

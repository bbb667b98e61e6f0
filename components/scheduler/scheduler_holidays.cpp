/*
 * Finds the name of a special day by building that year's dates from fixed days, offsets from
 * Easter and Sunday rules, then searching them in order.
 */
#include "components/scheduler/scheduler_holidays.h"

#include <array>
#include <utility>

#include "components/calendar/calendar_dates.h"

QDate FourthAdvent(int year)
{
    const QDate christmas(year, 12, 25);
    // Counting Monday as 1, the weekday number is the distance back to a Sunday: a Wednesday 25
    // December gives the 22nd.
    const int back = christmas.dayOfWeek() == 7 ? 7 : christmas.dayOfWeek();
    return christmas.addDays(-back);
}

QString GetSpecialDayName(const QDate& date)
{
    if (!date.isValid())
        return {};
    const int year = date.year();
    const QDate easter = EasterSunday(year);
    const QDate rosenmontag = easter.isValid() ? easter.addDays(-48) : QDate();

    QDate mothersDay(year, 5, 1);
    // If 1 May is a Wednesday, 4 + 7 days lead to 12 May; if it is a Sunday, 0 + 7 lead to 8 May.
    mothersDay = mothersDay.addDays((7 - mothersDay.dayOfWeek()) % 7 + 7); // second Sunday of May
    // Easter plus 49 days is Whit Sunday; Mother's Day then moves a week earlier.
    if (easter.isValid() && mothersDay == easter.addDays(49))
        mothersDay = mothersDay.addDays(-7);
    QDate harvest(year, 10, 1);
    harvest = harvest.addDays((7 - harvest.dayOfWeek()) % 7);
    const QDate advent4 = FourthAdvent(year);

    // In list order: the first match wins.
    const std::array<std::pair<QDate, const char*>, 14> days = {{
        {QDate(year, 2, 14), "Valentinstag"},
        {rosenmontag, "Rosenmontag"},
        {rosenmontag.isValid() ? rosenmontag.addDays(1) : QDate(), "Fastnacht"},
        {rosenmontag.isValid() ? rosenmontag.addDays(2) : QDate(), "Aschermittwoch"},
        {easter.isValid() ? easter.addDays(-7) : QDate(), "Palmsonntag"},
        {easter.isValid() ? easter.addDays(-3) : QDate(), "Gründonnerstag"},
        {mothersDay, "Muttertag"},
        {harvest, "Erntedankfest"},
        {advent4.addDays(-21), "1. Advent"},
        {advent4.addDays(-14), "2. Advent"},
        {advent4.addDays(-7), "3. Advent"},
        {advent4, "4. Advent"},
        {QDate(year, 12, 24), "Heiligabend"},
        {QDate(year, 12, 31), "Silvester"},
    }};
    // When 24 December is a Sunday, "4. Advent" is returned, as it stands before "Heiligabend".
    for (const auto& [day, name] : days)
        if (day.isValid() && day == date)
            return QString::fromUtf8(name);
    return {};
}

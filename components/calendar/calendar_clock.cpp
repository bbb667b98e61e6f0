#include "components/calendar/calendar_clock.h"

namespace {
std::function<QDateTime()>& clockFunction()
{
    static std::function<QDateTime()> clock;
    return clock;
}
} // namespace

QDateTime CalendarNow()
{
    const auto& clock = clockFunction();
    if (clock) {
        const QDateTime now = clock();
        if (now.isValid())
            return now;
    }
    return QDateTime::currentDateTime();
}

QDate CalendarToday()
{
    return CalendarNow().date();
}

void SetCalendarClock(std::function<QDateTime()> clock)
{
    clockFunction() = std::move(clock);
}

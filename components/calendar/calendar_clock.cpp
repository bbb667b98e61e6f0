#include "components/calendar/calendar_clock.h"

#include <exception>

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
        // Painting must go on when the server can't be asked: the workstation clock stands in.
        try {
            const QDateTime now = clock();
            if (now.isValid())
                return now;
        } catch (const std::exception&) {
        }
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

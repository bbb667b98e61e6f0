#pragma once

#include <QDateTime>

#include <functional>

// "Now" and "today" of the calendars (today's cell, the title colour, the today link).
// The workstation clock unless the program wires another one (the server clock); tests fix it.
QDateTime CalendarNow();
QDate CalendarToday();
// An empty function restores the workstation clock. The clock is asked on every rebuild and
// every five seconds per calendar, so it should answer from a cache.
void SetCalendarClock(std::function<QDateTime()> clock);

#pragma once

#include <QString>
#include <QStringList>

// The statements of the info panel.

// The info panel's birthday list: customers of a location whose birthday lies at most `rangeDays`
// before or after the server's today. DateDiff counts the days since the birthday nearest to
// today (1 yesterday, 0 today, -1 tomorrow), so that birthdays around the turn of the year are
// found, and a birthday on 29 February falls on 28 February in common years.
QStringList SqlBirthdayList(int standortId, int rangeDays);
// The server's date, for a list that brought none.
QString SqlServerToday();

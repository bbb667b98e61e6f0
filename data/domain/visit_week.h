#pragma once

#include <QDate>
#include <QString>

// The week rule of visits, shared by the attendance list of a prescription, the entry of past
// visits and the check-in: two visits fall into one week when they share the ISO week (week-year
// and number) and the calendar year. The calendar year keeps 31.12. and 01.01. of one ISO week
// apart; the week-year keeps week 1 of the next year apart from week 1 of the same calendar year
// (Monday 30.12.2024 belongs to week 1 of 2025, not to the week of 01.01.2024).

struct IsoWeek {
    int year = 0; // the ISO week-year, which differs from the calendar year around New Year
    int week = 0; // 1..53

    bool operator==(const IsoWeek&) const = default;
};

// The ISO 8601 week of a date (weeks begin on Monday; week 1 holds the year's first Thursday).
IsoWeek IsoWeekOf(const QDate& date);
// What the server's YEARWEEK(date, 3) answers: week-year * 100 + week.
int IsoYearWeek(const QDate& date);
// The Monday of the date's week.
QDate MondayOf(const QDate& date);
// True when both days count into the same week of visits.
bool SameVisitWeek(const QDate& a, const QDate& b);

// The same rule in a statement, on SQL expressions of two dates.
QString SqlSameVisitWeek(const QString& a, const QString& b);
// The keys that group the visits of one week by that rule: "YEAR(d),YEARWEEK(d,3)".
QString SqlVisitWeekGroup(const QString& date);

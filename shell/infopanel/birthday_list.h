#pragma once

#include <QColor>
#include <QDate>
#include <QStringList>

// The info panel's birthday list: customers of a location whose birthday lies at most `rangeDays`
// before or after the server's today. DateDiff counts the days since the birthday nearest to
// today (1 yesterday, 0 today, -1 tomorrow), so that birthdays around the turn of the year are
// found, and a birthday on 29 February falls on 28 February in common years.
QStringList BirthdayListSql(int standortId, int rangeDays);

// The age reached on that birthday: the years between birth and today, rounded (365.25 days).
int BirthdayAge(const QDate& birthDate, const QDate& today);

// How a cell of the list is drawn: still to come (-100 to -1) a green difference, today's whole
// row bold, past birthdays a bold red difference.
struct BirthdayCellStyle {
    bool bold = false;
    QColor color; // invalid: the grid's own
};
BirthdayCellStyle BirthdayCellStyleFor(int dateDiff, bool dateDiffColumn);

#pragma once

#include <QColor>
#include <QDate>

// The rules of the info panel's birthday list; its statement is in infopanel_sql.h.

// The age reached on that birthday: the years between birth and today, rounded (365.25 days).
int BirthdayAge(const QDate& birthDate, const QDate& today);

// How a cell of the list is drawn: still to come (-100 to -1) a green difference, today's whole
// row bold, past birthdays a bold red difference.
struct BirthdayCellStyle {
    bool bold = false;
    QColor color; // invalid: the grid's own
};
BirthdayCellStyle BirthdayCellStyleFor(int dateDiff, bool dateDiffColumn);

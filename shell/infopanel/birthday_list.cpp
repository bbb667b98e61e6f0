/*
 * Works out the ages and cell styles of the birthday list from plain values.
 */
#include "shell/infopanel/birthday_list.h"

#include <QtMath>

int BirthdayAge(const QDate& birthDate, const QDate& today)
{
    if (!birthDate.isValid() || !today.isValid())
        return 0;
    // For example, 10957 days / 365.25 is about 29.999 and rounds to 30, also a few days early or
    // late.
    return qRound(static_cast<double>(birthDate.daysTo(today)) / 365.25);
}

BirthdayCellStyle BirthdayCellStyleFor(int dateDiff, bool dateDiffColumn)
{
    if (dateDiff == 0)
        return {true, QColor()};
    if (!dateDiffColumn)
        return {};
    if (dateDiff >= -100 && dateDiff <= -1)
        return {false, QColor(Qt::darkGreen)};
    return {true, QColor(Qt::red)};
}

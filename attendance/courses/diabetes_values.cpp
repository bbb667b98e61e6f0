/*
 * Works out an age in completed years and turns entered values into SQL literals.
 */
#include "attendance/courses/diabetes_values.h"

#include "data/core/sql_literals.h"

int AgeOn(const QDate& birthday, const QDate& day)
{
    if (!birthday.isValid() || !day.isValid())
        return 0;
    int age = day.year() - birthday.year();
    // Born 15.06.1960, on 14.06.2025: 65 by the years, less one, gives 64.
    if (day.month() < birthday.month() || (day.month() == birthday.month() && day.day() < birthday.day()))
        --age;
    return age;
}

QString DiabetesValueLiteral(const QVariant& value, bool decimal)
{
    if (!value.isValid() || value.isNull())
        return QStringLiteral("0");
    if (decimal)
        return sqlfFloat(value.toDouble());
    return QString::number(value.toLongLong());
}

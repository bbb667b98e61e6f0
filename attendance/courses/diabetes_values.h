#pragma once

#include <QDate>
#include <QString>
#include <QVariant>

// The values of a diabetes group: 0 stands for no value, so an empty cell is written as 0 and a
// stored 0 shows as empty.

// Completed years on the day; 0 without a birthday.
int AgeOn(const QDate& birthday, const QDate& day);

// The SQL literal of a value: "0" when empty, a whole number as such, a decimal with "." in the
// form "0.0#########" whatever the workstation's locale.
QString DiabetesValueLiteral(const QVariant& value, bool decimal);

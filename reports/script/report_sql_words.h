#pragma once

#include <QSet>
#include <QString>

// The vocabulary of the report statement grammar (all upper case).

// Words the server reserves: never a column, table or alias name unless in backticks.
const QSet<QString>& ReservedSqlWords();
// Functions report statements may call: string, number, date, aggregate and conditional ones.
const QSet<QString>& AllowedSqlFunctions();
// Date functions the server also knows without parentheses (CURRENT_DATE).
const QSet<QString>& ParenlessSqlFunctions();
// Units of INTERVAL, EXTRACT and TIMESTAMPDIFF.
const QSet<QString>& SqlTimeUnits();
const QSet<QString>& ComparisonSqlOperators();
const QSet<QString>& ArithmeticSqlOperators();

#pragma once

#include <QString>

#include <vector>

struct SqlToken;

// Which data of the money right's list (data/session/money_data.h) a statement reads: a whole
// table it names, a covered column it names, or a "*" that takes every column of a table with
// covered columns in the same SELECT ("t.*" for that table's name or alias). The statement is
// split as report statements are; the answer is "table" or "table.column", empty when it reads
// none. Names count without case wherever they stand (but as the alias after AS), so that no
// alias or nesting hides one. MoneyReadBy(sql) throws SqlRefusal for text it cannot split.
QString MoneyReadBy(const QString& sql);
QString MoneyReadBy(const std::vector<SqlToken>& tokens);

#pragma once

#include <QString>

#include <vector>

// The tokens of a report statement, split as the server splits them.

enum class SqlTokenKind { Word, QuotedName, String, Number, Symbol, End };

struct SqlToken {
    SqlTokenKind kind = SqlTokenKind::End;
    QString text;           // as written; quoted names without their backticks
    QString upper;          // words upper-cased
    bool callParen = false; // a word with "(" right after it: a function call
};

// Thrown inside the check with the reason of the refusal.
struct SqlRefusal {
    QString reason;
};

[[noreturn]] void RefuseReportSql(const QString& reason);

// Splits the statement and refuses (SqlRefusal) wherever the server could read it differently:
// comments, characters outside ASCII, numbers that run into a word. The last token is End.
std::vector<SqlToken> TokenizeReportSql(const QString& sql);

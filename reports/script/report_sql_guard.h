#pragma once

#include <QString>

// Statements from report scripts run with the program's database account, so only one plain
// read over the application's own tables ("tab_..." in the connected database) gets through.

// The message a refused statement shows.
QString ForbiddenReportSqlMessage();

struct ReportSqlCheck {
    bool accepted = false;
    QString reason; // why it was refused (for traces and tests; the user sees the one message)
};

// Reads the statement token by token (string literals, comments, quoted names) and accepts
// one SELECT whose every table is "tab_..." without a schema, also in subqueries and joins,
// that names none of SYSTAB, INTO, INFORMATION_SCHEMA and calls no file, sleep or lock function.
[[nodiscard]] ReportSqlCheck CheckReportSql(const QString& sql);

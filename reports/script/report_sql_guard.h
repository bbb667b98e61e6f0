#pragma once

#include <QString>
#include <QStringList>

class DbConnection;

// Statements from report scripts run with the program's database account, so only what a small
// grammar of SELECT reads gets through: no list of forbidden things, which is never complete.

// The message a refused statement shows.
QString ForbiddenReportSqlMessage();

struct ReportSqlCheck {
    bool accepted = false;
    QString reason;    // why it was refused (for traces and tests; the user sees the one message)
    QStringList reads; // the tables an accepted statement reads
};

// Accepts one SELECT (select list, FROM with joins and ON/USING, WHERE, GROUP BY, HAVING,
// ORDER BY, LIMIT, UNION, subqueries and derived tables) whose every table is one of `tables`
// without a database name and whose functions are string, number, date, aggregate and
// conditional ones of an allow-list. Refused: comments, anything but ASCII outside string
// literals, user and system variables, INTO, locking reads, words the server reserves used as
// names, and every other statement.
[[nodiscard]] ReportSqlCheck CheckReportSql(const QString& sql, const QStringList& tables);

// The message that refuses a statement reading data of the money right's list ("table" or
// "table.column", see MoneyReadBy in report_sql_money.h) for a user without the right.
QString MoneyReportTableMessage(const QString& read);

// The tables report statements may read: the application's tables ("tab_...", views as well)
// of the connected database, from its own table list.
QStringList ReportSqlTables(DbConnection& connection);

// Server-side limit of one accepted statement, in seconds (the script that sends it stops at the
// same time, see ReportScriptTimeLimit); tests lower it.
constexpr double ReportStatementSeconds = 5.0;
void SetReportStatementSecondsForTests(double seconds); // 0 restores ReportStatementSeconds
double ReportStatementSecondsInForce();

// The statement as it is sent: the server stops it once the limit has passed.
QString TimeLimitedReportSql(const QString& sql);

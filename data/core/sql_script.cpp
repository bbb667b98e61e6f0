/*
 * Cuts a script into single statements and runs them one after another on a connection.
 * SplitSqlScript walks through the text once, collecting characters in `current` until the
 * delimiter is met outside quotes and comments. Comments are dropped on the way, quoted text is
 * copied unchanged.
 */
#include "data/core/sql_script.h"

#include <QFile>
#include <QRegularExpression>

#include "data/core/db_connection.h"

QStringList SplitSqlScript(const QString& script)
{
    QStringList statements;
    QString delimiter = QStringLiteral(";");
    QString current;
    const qsizetype n = script.size();
    qsizetype i = 0;
    bool lineStart = true;

    // Blank statements are dropped, so ";;" or a delimiter after a mere comment yields nothing.
    auto flush = [&] {
        const QString s = current.trimmed();
        if (!s.isEmpty())
            statements << s;
        current.clear();
    };

    while (i < n) {
        if (lineStart) {
            // A DELIMITER command occupies its own line.
            qsizetype j = i;
            while (j < n && (script[j] == u' ' || script[j] == u'\t'))
                ++j;
            // Counts as a command only while no statement is pending; the line breaks left after
            // the previous delimiter do not matter, as they are trimmed.
            if (script.mid(j, 10).compare(QStringLiteral("DELIMITER "), Qt::CaseInsensitive) == 0 &&
                current.trimmed().isEmpty()) {
                qsizetype end = script.indexOf(u'\n', j);
                if (end < 0)
                    end = n;
                delimiter = script.mid(j + 10, end - j - 10).trimmed();
                // Continues behind the line break with lineStart still true, so another DELIMITER
                // line may follow directly.
                i = end + 1;
                continue;
            }
        }
        const QChar c = script[i];
        lineStart = false;
        if (c == u'\n')
            lineStart = true;

        // Two dashes open a comment only before white space or at the end of the script, so 5--3
        // stays an expression.
        if (c == u'-' && i + 1 < n && script[i + 1] == u'-' && (i + 2 >= n || script[i + 2].isSpace())) {
            // Stops at the line break without consuming it; the main loop then takes it and sets
            // lineStart.
            while (i < n && script[i] != u'\n')
                ++i;
            continue;
        }
        if (c == u'#') {
            while (i < n && script[i] != u'\n')
                ++i;
            continue;
        }
        if (c == u'/' && i + 1 < n && script[i + 1] == u'*') {
            const qsizetype end = script.indexOf(QStringLiteral("*/"), i + 2);
            i = end < 0 ? n : end + 2;
            current += u' ';
            continue;
        }
        if (c == u'\'' || c == u'"' || c == u'`') {
            current += c;
            ++i;
            while (i < n) {
                const QChar d = script[i];
                current += d;
                ++i;
                // Takes the escaped character along, so that the quote in 'it\'s' does not end the
                // text. Between backticks a backslash is an ordinary character.
                if (d == u'\\' && c != u'`' && i < n) {
                    current += script[i];
                    ++i;
                    continue;
                }
                if (d == c) {
                    if (i < n && script[i] == c) { // doubled quote
                        current += script[i];
                        ++i;
                        continue;
                    }
                    break;
                }
            }
            continue;
        }
        // Tested after comments and quotes, so a delimiter inside them does not split the
        // statement.
        if (script.mid(i, delimiter.size()) == delimiter) {
            flush();
            i += delimiter.size();
            continue;
        }
        current += c;
        ++i;
    }
    // The last statement needs no delimiter after it.
    flush();
    return statements;
}

void RunSqlScript(DbConnection& connection, const QString& script)
{
    for (const QString& statement : SplitSqlScript(script))
        connection.execute(statement);
}

void RunSqlScriptFile(DbConnection& connection, const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw DataError(QStringLiteral("Datei kann nicht gelesen werden: ") + path);
    RunSqlScript(connection, QString::fromUtf8(file.readAll()));
}

#include "reports/script/report_sql_guard.h"

#include <QSet>
#include <QStringList>

#include <vector>

namespace {

enum class TokenKind { Word, QuotedName, String, Number, Symbol };

struct Token {
    TokenKind kind;
    QString text; // words upper-cased; quoted names without their backticks
};

// Calls that read files, wait, or hold server-wide locks.
const QSet<QString>& forbiddenFunctions()
{
    static const QSet<QString> names = {
        QStringLiteral("LOAD_FILE"),       QStringLiteral("SLEEP"),
        QStringLiteral("BENCHMARK"),       QStringLiteral("GET_LOCK"),
        QStringLiteral("RELEASE_LOCK"),    QStringLiteral("RELEASE_ALL_LOCKS"),
        QStringLiteral("IS_FREE_LOCK"),    QStringLiteral("IS_USED_LOCK"),
        QStringLiteral("MASTER_POS_WAIT"), QStringLiteral("MASTER_GTID_WAIT"),
        QStringLiteral("SOURCE_POS_WAIT"), QStringLiteral("WAIT_FOR_EXECUTED_GTID_SET"),
        QStringLiteral("LOAD_DATA"),       QStringLiteral("SYS_EXEC"),
        QStringLiteral("SYS_EVAL"),        QStringLiteral("WAIT_UNTIL_SQL_THREAD_AFTER_GTIDS"),
    };
    return names;
}

// Words after which the comma list of tables of a FROM clause has ended.
const QSet<QString>& clauseWords()
{
    static const QSet<QString> words = {
        QStringLiteral("WHERE"), QStringLiteral("GROUP"),     QStringLiteral("HAVING"), QStringLiteral("ORDER"),
        QStringLiteral("LIMIT"), QStringLiteral("UNION"),     QStringLiteral("EXCEPT"), QStringLiteral("INTERSECT"),
        QStringLiteral("ON"),    QStringLiteral("USING"),     QStringLiteral("WINDOW"), QStringLiteral("FOR"),
        QStringLiteral("LOCK"),  QStringLiteral("PROCEDURE"),
    };
    return words;
}

// Functions whose arguments take FROM without naming a table.
const QSet<QString>& fromArgumentFunctions()
{
    static const QSet<QString> names = {QStringLiteral("EXTRACT"), QStringLiteral("TRIM"), QStringLiteral("SUBSTRING"),
                                        QStringLiteral("SUBSTR"),  QStringLiteral("MID"),  QStringLiteral("OVERLAY")};
    return names;
}

const QSet<QString>& joinWords()
{
    static const QSet<QString> words = {QStringLiteral("JOIN"), QStringLiteral("STRAIGHT_JOIN")};
    return words;
}

struct Lexer {
    explicit Lexer(const QString& text) : sql(text) {}

    const QString& sql;
    qsizetype pos = 0;
    QString error;
    std::vector<Token> tokens;

    QChar at(qsizetype i) const { return i < sql.size() ? sql.at(i) : QChar(); }

    static bool isWordChar(QChar c) { return c.isLetterOrNumber() || c == u'_' || c == u'$'; }

    bool run()
    {
        while (pos < sql.size()) {
            const QChar c = sql.at(pos);
            if (c.isSpace()) {
                ++pos;
            } else if (c == u'#' ||
                       (c == u'-' && at(pos + 1) == u'-' && (at(pos + 2).isSpace() || at(pos + 2).isNull()))) {
                while (pos < sql.size() && sql.at(pos) != u'\n')
                    ++pos;
            } else if (c == u'/' && at(pos + 1) == u'*') {
                // "/*!" and "/*M!" hide statement text the server runs.
                if (at(pos + 2) == u'!' || (at(pos + 2) == u'M' && at(pos + 3) == u'!'))
                    return fail(QStringLiteral("ausführbarer Kommentar"));
                const qsizetype end = sql.indexOf(QLatin1String("*/"), pos + 2);
                if (end < 0)
                    return fail(QStringLiteral("Kommentar ohne Ende"));
                pos = end + 2;
            } else if (c == u'\'' || c == u'"') {
                if (!readQuoted(c, TokenKind::String))
                    return false;
            } else if (c == u'`') {
                if (!readQuoted(c, TokenKind::QuotedName))
                    return false;
            } else if (c.isDigit()) {
                const qsizetype start = pos;
                while (pos < sql.size() && (isWordChar(sql.at(pos)) || sql.at(pos) == u'.'))
                    ++pos;
                tokens.push_back({TokenKind::Number, sql.mid(start, pos - start)});
            } else if (isWordChar(c)) {
                const qsizetype start = pos;
                while (pos < sql.size() && isWordChar(sql.at(pos)))
                    ++pos;
                tokens.push_back({TokenKind::Word, sql.mid(start, pos - start).toUpper()});
            } else {
                tokens.push_back({TokenKind::Symbol, QString(c)});
                ++pos;
            }
        }
        return true;
    }

    // Strings may escape with a backslash or a doubled quote; names only by doubling.
    bool readQuoted(QChar quote, TokenKind kind)
    {
        QString text;
        ++pos;
        while (pos < sql.size()) {
            const QChar c = sql.at(pos);
            if (kind == TokenKind::String && c == u'\\' && pos + 1 < sql.size()) {
                text += sql.at(pos + 1);
                pos += 2;
            } else if (c == quote) {
                if (at(pos + 1) == quote) {
                    text += quote;
                    pos += 2;
                } else {
                    ++pos;
                    tokens.push_back({kind, text});
                    return true;
                }
            } else {
                text += c;
                ++pos;
            }
        }
        return fail(kind == TokenKind::String ? QStringLiteral("Zeichenkette ohne Ende")
                                              : QStringLiteral("Name ohne Ende"));
    }

    bool fail(const QString& why)
    {
        error = why;
        return false;
    }
};

bool isName(const Token& t)
{
    return t.kind == TokenKind::Word || t.kind == TokenKind::QuotedName;
}

bool isSymbol(const Token& t, char16_t c)
{
    return t.kind == TokenKind::Symbol && t.text.size() == 1 && t.text.at(0) == QChar(c);
}

bool isWord(const Token& t, const char* word)
{
    return t.kind == TokenKind::Word && t.text == QLatin1String(word);
}

ReportSqlCheck refuse(const QString& reason)
{
    return {false, reason};
}

// Checks the table name that starts at index i (after FROM, JOIN or a comma of a FROM list)
// and answers the index after the name and its alias.
ReportSqlCheck checkTable(const std::vector<Token>& tokens, size_t& i)
{
    if (i >= tokens.size() || !isName(tokens[i]))
        return refuse(QStringLiteral("Tabellenname erwartet"));
    const QString name = tokens[i].text;
    if (i + 1 < tokens.size() && isSymbol(tokens[i + 1], u'.'))
        return refuse(QStringLiteral("Tabelle mit Datenbankname: ") + name);
    if (!name.startsWith(QLatin1String("tab_"), Qt::CaseInsensitive))
        return refuse(QStringLiteral("keine Anwendungstabelle: ") + name);
    ++i;
    if (i < tokens.size() && isWord(tokens[i], "AS"))
        ++i;
    if (i < tokens.size() && tokens[i].kind == TokenKind::QuotedName)
        ++i;
    else if (i < tokens.size() && tokens[i].kind == TokenKind::Word && !clauseWords().contains(tokens[i].text) &&
             !joinWords().contains(tokens[i].text) && tokens[i].text != QLatin1String("INNER") &&
             tokens[i].text != QLatin1String("LEFT") && tokens[i].text != QLatin1String("RIGHT") &&
             tokens[i].text != QLatin1String("CROSS") && tokens[i].text != QLatin1String("NATURAL") &&
             tokens[i].text != QLatin1String("FULL"))
        ++i;
    return {true, {}};
}

} // namespace

QString ForbiddenReportSqlMessage()
{
    return QStringLiteral("Unerlaubte SQL-Abfrage an Movanta-Datenbank!");
}

ReportSqlCheck CheckReportSql(const QString& sql)
{
    Lexer lexer(sql);
    if (!lexer.run())
        return refuse(lexer.error);
    const std::vector<Token>& tokens = lexer.tokens;
    if (tokens.empty() || !isWord(tokens.front(), "SELECT"))
        return refuse(QStringLiteral("keine SELECT-Abfrage"));

    // Words and calls that are refused wherever they stand (also where a name may follow).
    for (size_t i = 0; i < tokens.size(); ++i) {
        const Token& t = tokens[i];
        if (isSymbol(t, u';'))
            return refuse(QStringLiteral("mehr als eine Anweisung"));
        if (isName(t)) {
            const QString upper = t.text.toUpper();
            if (upper.contains(QLatin1String("SYSTAB")) || upper.contains(QLatin1String("INFORMATION_SCHEMA")) ||
                (t.kind == TokenKind::Word && (upper == QLatin1String("INTO") || upper == QLatin1String("TABLE") ||
                                               upper == QLatin1String("PROCEDURE"))))
                return refuse(QStringLiteral("verbotenes Wort: ") + t.text);
            const bool call = i + 1 < tokens.size() && isSymbol(tokens[i + 1], u'(');
            if (call && forbiddenFunctions().contains(upper))
                return refuse(QStringLiteral("verbotene Funktion: ") + t.text);
            // Functions of other databases (sys, mysql) are not ours to call.
            if (call && i >= 2 && isSymbol(tokens[i - 1], u'.') && isName(tokens[i - 2]))
                return refuse(QStringLiteral("Funktion einer anderen Datenbank: ") + t.text);
        }
        if (t.kind == TokenKind::Word) {
            // Locking reads hold rows of other workstations.
            if ((t.text == QLatin1String("FOR") && i + 1 < tokens.size() &&
                 (isWord(tokens[i + 1], "UPDATE") || isWord(tokens[i + 1], "SHARE"))) ||
                (t.text == QLatin1String("LOCK") && i + 1 < tokens.size() && isWord(tokens[i + 1], "IN")))
                return refuse(QStringLiteral("sperrendes Lesen"));
        }
    }

    // Depths of parentheses at which a FROM list of tables is open.
    std::vector<int> fromListDepth;
    // One entry per open parenthesis: whether it holds the arguments of EXTRACT(... FROM ...) and the like.
    std::vector<bool> fromArguments;
    int depth = 0;
    bool expectTable = false;
    for (size_t i = 0; i < tokens.size();) {
        const Token& t = tokens[i];
        if (expectTable) {
            expectTable = false;
            if (isSymbol(t, u'(')) {
                // A subquery or a parenthesised join: its own FROM and JOIN are checked as they come.
                ++depth;
                fromArguments.push_back(false);
                ++i;
                if (i < tokens.size() && !isWord(tokens[i], "SELECT"))
                    expectTable = true;
                continue;
            }
            const ReportSqlCheck table = checkTable(tokens, i);
            if (!table.accepted)
                return table;
            continue;
        }
        if (t.kind == TokenKind::Symbol) {
            if (isSymbol(t, u'(')) {
                ++depth;
                fromArguments.push_back(i > 0 && tokens[i - 1].kind == TokenKind::Word &&
                                        fromArgumentFunctions().contains(tokens[i - 1].text));
            }
            if (isSymbol(t, u')')) {
                while (!fromListDepth.empty() && fromListDepth.back() >= depth)
                    fromListDepth.pop_back();
                if (!fromArguments.empty())
                    fromArguments.pop_back();
                --depth;
            }
            if (isSymbol(t, u',') && !fromListDepth.empty() && fromListDepth.back() == depth)
                expectTable = true;
            ++i;
            continue;
        }
        if (t.kind == TokenKind::Word) {
            if (t.text == QLatin1String("FROM") && !(!fromArguments.empty() && fromArguments.back())) {
                while (!fromListDepth.empty() && fromListDepth.back() >= depth)
                    fromListDepth.pop_back();
                fromListDepth.push_back(depth);
                expectTable = true;
            } else if (joinWords().contains(t.text)) {
                expectTable = true;
            } else if (clauseWords().contains(t.text)) {
                if (!fromListDepth.empty() && fromListDepth.back() == depth)
                    fromListDepth.pop_back();
            }
        }
        ++i;
    }
    if (expectTable)
        return refuse(QStringLiteral("Tabellenname erwartet"));
    return {true, {}};
}

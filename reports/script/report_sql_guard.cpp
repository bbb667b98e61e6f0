#include "reports/script/report_sql_guard.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <vector>

#include "data/core/db_connection.h"
#include "reports/script/report_sql_lexer.h"
#include "reports/script/report_sql_words.h"

namespace {

// The grammar of what report statements may be: one SELECT with its clauses, unions and
// subqueries; every table a known one, every function from the allow-list.
class SelectGrammar {
public:
    SelectGrammar(std::vector<SqlToken> tokens, const QStringList& tables) : m_tokens(std::move(tokens))
    {
        for (const QString& table : tables)
            m_tables.insert(table);
    }

    void statement()
    {
        query();
        if (peek().kind != SqlTokenKind::End)
            unexpected();
    }
    const QStringList& reads() const { return m_reads; }

private:
    // Deep nesting ends in a refusal, not in a full stack.
    class Nest {
    public:
        explicit Nest(SelectGrammar& grammar) : m_grammar(grammar)
        {
            if (++m_grammar.m_depth > 200)
                RefuseReportSql(QStringLiteral("zu tief geschachtelt"));
        }
        ~Nest() { --m_grammar.m_depth; }
        Nest(const Nest&) = delete;
        Nest& operator=(const Nest&) = delete;

    private:
        SelectGrammar& m_grammar;
    };

    const SqlToken& peek(size_t ahead = 0) const { return m_tokens[std::min(m_pos + ahead, m_tokens.size() - 1)]; }
    void advance()
    {
        if (m_pos + 1 < m_tokens.size())
            ++m_pos;
    }
    static bool isWord(const SqlToken& t, QLatin1StringView word)
    {
        return t.kind == SqlTokenKind::Word && t.upper == word;
    }
    static bool isSymbol(const SqlToken& t, QLatin1StringView symbol)
    {
        return t.kind == SqlTokenKind::Symbol && t.text == symbol;
    }
    bool acceptWord(const char* word)
    {
        if (!isWord(peek(), QLatin1StringView(word)))
            return false;
        advance();
        return true;
    }
    bool acceptSymbol(const char* symbol)
    {
        if (!isSymbol(peek(), QLatin1StringView(symbol)))
            return false;
        advance();
        return true;
    }
    void expectWord(const char* word)
    {
        if (!acceptWord(word))
            unexpected();
    }
    void expectSymbol(const char* symbol)
    {
        if (!acceptSymbol(symbol))
            unexpected();
    }
    void expectKind(SqlTokenKind kind)
    {
        if (peek().kind != kind)
            unexpected();
        advance();
    }
    [[noreturn]] void unexpected() const
    {
        const SqlToken& t = peek();
        RefuseReportSql(t.kind == SqlTokenKind::End ? QStringLiteral("unerwartetes Ende")
                                                    : QStringLiteral("unerwartet: ") + t.text);
    }

    // A name the server reads as a name: quoted, or a word it does not reserve.
    static bool isName(const SqlToken& t)
    {
        return t.kind == SqlTokenKind::QuotedName ||
               (t.kind == SqlTokenKind::Word && !ReservedSqlWords().contains(t.upper));
    }
    void expectName()
    {
        if (!isName(peek()))
            unexpected();
        advance();
    }
    // The next token starts a query, perhaps behind opening parentheses.
    bool startsQuery() const
    {
        size_t ahead = 0;
        while (isSymbol(peek(ahead), QLatin1StringView("(")))
            ++ahead;
        return isWord(peek(ahead), QLatin1StringView("SELECT"));
    }

    void query()
    {
        Nest nest(*this);
        queryTerm();
        while (acceptWord("UNION")) {
            if (!acceptWord("ALL"))
                acceptWord("DISTINCT");
            queryTerm();
        }
        if (acceptWord("ORDER")) {
            expectWord("BY");
            orderList();
        }
        if (acceptWord("LIMIT")) {
            expectKind(SqlTokenKind::Number);
            if (acceptSymbol(",") || acceptWord("OFFSET"))
                expectKind(SqlTokenKind::Number);
        }
    }

    void queryTerm()
    {
        if (acceptSymbol("(")) {
            query();
            expectSymbol(")");
            return;
        }
        expectWord("SELECT");
        if (!acceptWord("ALL") && !acceptWord("DISTINCT"))
            acceptWord("DISTINCTROW");
        do
            selectItem();
        while (acceptSymbol(","));
        if (acceptWord("FROM")) {
            do
                tableReference();
            while (acceptSymbol(","));
        }
        if (acceptWord("WHERE"))
            expr();
        if (acceptWord("GROUP")) {
            expectWord("BY");
            orderList();
        }
        if (acceptWord("HAVING"))
            expr();
    }

    void selectItem()
    {
        if (acceptSymbol("*"))
            return;
        if (isName(peek()) && isSymbol(peek(1), QLatin1StringView(".")) && isSymbol(peek(2), QLatin1StringView("*"))) {
            m_pos += 3;
            return;
        }
        expr();
        alias();
    }

    void alias()
    {
        if (acceptWord("AS")) {
            if (peek().kind == SqlTokenKind::String)
                advance();
            else
                expectName();
        } else if (isName(peek())) {
            advance();
        }
    }

    void orderList()
    {
        do {
            expr();
            if (!acceptWord("ASC"))
                acceptWord("DESC");
        } while (acceptSymbol(","));
    }

    // A table with its joins; a comma after it starts the next one, which is checked the same way.
    void tableReference()
    {
        tableFactor();
        for (;;) {
            if (acceptWord("INNER") || acceptWord("CROSS")) {
                expectWord("JOIN");
                tableFactor();
                joinCondition(false);
            } else if (acceptWord("JOIN")) {
                tableFactor();
                joinCondition(false);
            } else if (acceptWord("STRAIGHT_JOIN")) {
                tableFactor();
                if (acceptWord("ON"))
                    expr();
            } else if (acceptWord("LEFT") || acceptWord("RIGHT")) {
                acceptWord("OUTER");
                expectWord("JOIN");
                tableFactor();
                joinCondition(true);
            } else if (acceptWord("NATURAL")) {
                if (acceptWord("LEFT") || acceptWord("RIGHT"))
                    acceptWord("OUTER");
                else
                    acceptWord("INNER");
                expectWord("JOIN");
                tableFactor();
            } else {
                return;
            }
        }
    }

    void joinCondition(bool required)
    {
        if (acceptWord("ON")) {
            expr();
        } else if (acceptWord("USING")) {
            expectSymbol("(");
            do
                expectName();
            while (acceptSymbol(","));
            expectSymbol(")");
        } else if (required) {
            unexpected();
        }
    }

    void tableFactor()
    {
        if (acceptSymbol("(")) {
            Nest nest(*this);
            if (startsQuery()) {
                query();
                expectSymbol(")");
                acceptWord("AS");
                expectName();
            } else {
                do
                    tableReference();
                while (acceptSymbol(","));
                expectSymbol(")");
            }
            return;
        }
        const SqlToken& t = peek();
        if (t.kind != SqlTokenKind::Word && t.kind != SqlTokenKind::QuotedName)
            unexpected();
        if (isSymbol(peek(1), QLatin1StringView(".")))
            RefuseReportSql(QStringLiteral("Tabelle mit Datenbankname: ") + t.text);
        if (!m_tables.contains(t.text))
            RefuseReportSql(QStringLiteral("keine Tabelle der Anwendung: ") + t.text);
        if (!m_reads.contains(t.text))
            m_reads << t.text;
        advance();
        alias();
    }

    void exprList()
    {
        do
            expr();
        while (acceptSymbol(","));
    }

    void expr()
    {
        Nest nest(*this);
        xorExpr();
        while (acceptWord("OR") || acceptSymbol("||"))
            xorExpr();
    }

    void xorExpr()
    {
        andExpr();
        while (acceptWord("XOR"))
            andExpr();
    }

    void andExpr()
    {
        notExpr();
        while (acceptWord("AND") || acceptSymbol("&&"))
            notExpr();
    }

    void notExpr()
    {
        while (acceptWord("NOT")) {
        }
        predicate();
    }

    void predicate()
    {
        bitExpr();
        for (;;) {
            if (acceptWord("IS")) {
                acceptWord("NOT");
                if (!acceptWord("NULL") && !acceptWord("TRUE") && !acceptWord("FALSE") && !acceptWord("UNKNOWN"))
                    unexpected();
                continue;
            }
            if (peek().kind == SqlTokenKind::Symbol && ComparisonSqlOperators().contains(peek().text)) {
                advance();
                bitExpr();
                continue;
            }
            const SqlToken& after = peek(1);
            if (isWord(peek(), QLatin1StringView("NOT")) &&
                (isWord(after, QLatin1StringView("IN")) || isWord(after, QLatin1StringView("BETWEEN")) ||
                 isWord(after, QLatin1StringView("LIKE")) || isWord(after, QLatin1StringView("REGEXP")) ||
                 isWord(after, QLatin1StringView("RLIKE"))))
                advance();
            if (acceptWord("IN")) {
                expectSymbol("(");
                if (isWord(peek(), QLatin1StringView("SELECT")))
                    query();
                else
                    exprList();
                expectSymbol(")");
            } else if (acceptWord("BETWEEN")) {
                bitExpr();
                expectWord("AND");
                bitExpr();
            } else if (acceptWord("LIKE")) {
                bitExpr();
                if (acceptWord("ESCAPE"))
                    bitExpr();
            } else if (acceptWord("REGEXP") || acceptWord("RLIKE")) {
                bitExpr();
            } else {
                return;
            }
        }
    }

    void bitExpr()
    {
        operand();
        while ((peek().kind == SqlTokenKind::Symbol && ArithmeticSqlOperators().contains(peek().text)) ||
               isWord(peek(), QLatin1StringView("DIV")) || isWord(peek(), QLatin1StringView("MOD"))) {
            advance();
            operand();
        }
    }

    void operand()
    {
        Nest nest(*this);
        while (acceptSymbol("-") || acceptSymbol("+") || acceptSymbol("~")) {
        }
        const SqlToken& t = peek();
        switch (t.kind) {
        case SqlTokenKind::Number:
        case SqlTokenKind::String:
            advance();
            return;
        case SqlTokenKind::Symbol:
            if (!acceptSymbol("("))
                unexpected();
            if (isWord(peek(), QLatin1StringView("SELECT")))
                query();
            else
                exprList();
            expectSymbol(")");
            return;
        case SqlTokenKind::QuotedName:
            columnReference();
            return;
        case SqlTokenKind::Word:
            break;
        case SqlTokenKind::End:
            unexpected();
        }
        if (acceptWord("NULL") || acceptWord("TRUE") || acceptWord("FALSE"))
            return;
        // DATE '2024-01-01', TIME '...', TIMESTAMP '...': a literal; the word alone stays a name.
        if (!t.callParen && peek(1).kind == SqlTokenKind::String &&
            (t.upper == QLatin1String("DATE") || t.upper == QLatin1String("TIME") ||
             t.upper == QLatin1String("TIMESTAMP"))) {
            m_pos += 2;
            return;
        }
        if (acceptWord("EXISTS")) {
            expectSymbol("(");
            query();
            expectSymbol(")");
        } else if (acceptWord("CASE")) {
            caseExpr();
        } else if (acceptWord("INTERVAL")) {
            bitExpr();
            unit();
        } else if (t.callParen) {
            functionCall();
        } else if (ParenlessSqlFunctions().contains(t.upper)) {
            advance();
        } else {
            columnReference();
        }
    }

    // name or table.name; a database name in front is not ours to read.
    void columnReference()
    {
        const SqlToken& t = peek();
        if (!isName(t))
            RefuseReportSql(QStringLiteral("vom Server reserviertes Wort: ") + t.text);
        advance();
        if (!acceptSymbol("."))
            return;
        if (peek().kind != SqlTokenKind::Word && peek().kind != SqlTokenKind::QuotedName)
            unexpected();
        advance();
        if (isSymbol(peek(), QLatin1StringView(".")))
            RefuseReportSql(QStringLiteral("Spalte mit Datenbankname: ") + t.text);
    }

    void caseExpr()
    {
        if (!isWord(peek(), QLatin1StringView("WHEN")))
            expr();
        expectWord("WHEN");
        do {
            expr();
            expectWord("THEN");
            expr();
        } while (acceptWord("WHEN"));
        if (acceptWord("ELSE"))
            expr();
        expectWord("END");
    }

    void unit()
    {
        if (peek().kind != SqlTokenKind::Word || !SqlTimeUnits().contains(peek().upper))
            unexpected();
        advance();
    }

    // CAST(... AS type) and CONVERT(..., type).
    void castType()
    {
        if (acceptWord("SIGNED") || acceptWord("UNSIGNED")) {
            if (!acceptWord("INTEGER"))
                acceptWord("INT");
        } else if (acceptWord("CHAR") || acceptWord("BINARY") || acceptWord("DATETIME") || acceptWord("TIME")) {
            typeLength(false);
        } else if (acceptWord("DECIMAL")) {
            typeLength(true);
        } else if (!acceptWord("DATE") && !acceptWord("DOUBLE") && !acceptWord("FLOAT") && !acceptWord("INTEGER") &&
                   !acceptWord("INT")) {
            unexpected();
        }
    }

    void typeLength(bool withScale)
    {
        if (!acceptSymbol("("))
            return;
        expectKind(SqlTokenKind::Number);
        if (withScale && acceptSymbol(","))
            expectKind(SqlTokenKind::Number);
        expectSymbol(")");
    }

    void functionCall()
    {
        const QString name = peek().upper;
        if (!AllowedSqlFunctions().contains(name))
            RefuseReportSql(QStringLiteral("Funktion nicht erlaubt: ") + peek().text);
        advance();
        expectSymbol("(");
        Nest nest(*this);
        using Arguments = void (SelectGrammar::*)();
        // Functions whose arguments have words of their own.
        static const QHash<QString, Arguments> special = {
            {QStringLiteral("COUNT"), &SelectGrammar::countArguments},
            {QStringLiteral("SUM"), &SelectGrammar::aggregateArguments},
            {QStringLiteral("AVG"), &SelectGrammar::aggregateArguments},
            {QStringLiteral("MIN"), &SelectGrammar::aggregateArguments},
            {QStringLiteral("MAX"), &SelectGrammar::aggregateArguments},
            {QStringLiteral("GROUP_CONCAT"), &SelectGrammar::groupConcatArguments},
            {QStringLiteral("CAST"), &SelectGrammar::castArguments},
            {QStringLiteral("CONVERT"), &SelectGrammar::convertArguments},
            {QStringLiteral("EXTRACT"), &SelectGrammar::extractArguments},
            {QStringLiteral("TRIM"), &SelectGrammar::trimArguments},
            {QStringLiteral("SUBSTRING"), &SelectGrammar::substringArguments},
            {QStringLiteral("SUBSTR"), &SelectGrammar::substringArguments},
            {QStringLiteral("POSITION"), &SelectGrammar::positionArguments},
            {QStringLiteral("TIMESTAMPDIFF"), &SelectGrammar::timestampArguments},
            {QStringLiteral("TIMESTAMPADD"), &SelectGrammar::timestampArguments},
        };
        if (const Arguments arguments = special.value(name))
            (this->*arguments)();
        else if (!isSymbol(peek(), QLatin1StringView(")")))
            exprList();
        expectSymbol(")");
    }

    // COUNT(*), COUNT([DISTINCT] x, ...)
    void countArguments()
    {
        if (acceptSymbol("*"))
            return;
        if (!acceptWord("DISTINCT"))
            acceptWord("ALL");
        exprList();
    }

    void aggregateArguments()
    {
        if (!acceptWord("DISTINCT"))
            acceptWord("ALL");
        expr();
    }

    // GROUP_CONCAT([DISTINCT] x, ... [ORDER BY ...] [SEPARATOR '...'])
    void groupConcatArguments()
    {
        acceptWord("DISTINCT");
        exprList();
        if (acceptWord("ORDER")) {
            expectWord("BY");
            orderList();
        }
        if (acceptWord("SEPARATOR"))
            expectKind(SqlTokenKind::String);
    }

    void castArguments()
    {
        expr();
        expectWord("AS");
        castType();
    }

    // CONVERT(x, type), CONVERT(x USING charset)
    void convertArguments()
    {
        expr();
        if (acceptWord("USING"))
            expectName();
        else if (acceptSymbol(","))
            castType();
        else
            unexpected();
    }

    // EXTRACT(unit FROM x)
    void extractArguments()
    {
        unit();
        expectWord("FROM");
        expr();
    }

    // TRIM(x), TRIM(y FROM x), TRIM(LEADING [y] FROM x)
    void trimArguments()
    {
        if (acceptWord("BOTH") || acceptWord("LEADING") || acceptWord("TRAILING")) {
            if (!acceptWord("FROM")) {
                expr();
                expectWord("FROM");
            }
            expr();
            return;
        }
        expr();
        if (acceptWord("FROM"))
            expr();
    }

    // SUBSTRING(x, from[, for]), SUBSTRING(x FROM from [FOR for])
    void substringArguments()
    {
        expr();
        if (acceptSymbol(",")) {
            exprList();
            return;
        }
        expectWord("FROM");
        expr();
        if (acceptWord("FOR"))
            expr();
    }

    // POSITION(x IN y)
    void positionArguments()
    {
        bitExpr();
        expectWord("IN");
        expr();
    }

    // TIMESTAMPDIFF(unit, a, b)
    void timestampArguments()
    {
        unit();
        expectSymbol(",");
        expr();
        expectSymbol(",");
        expr();
    }

    std::vector<SqlToken> m_tokens;
    size_t m_pos = 0;
    int m_depth = 0;
    QSet<QString> m_tables;
    QStringList m_reads;
};

double g_statementSecondsForTests = 0;

} // namespace

QString ForbiddenReportSqlMessage()
{
    return QStringLiteral("Unerlaubte SQL-Abfrage an Movanta-Datenbank!");
}

ReportSqlCheck CheckReportSql(const QString& sql, const QStringList& tables)
{
    try {
        SelectGrammar grammar(TokenizeReportSql(sql), tables);
        grammar.statement();
        return {true, {}, grammar.reads()};
    } catch (const SqlRefusal& refusal) {
        return {false, refusal.reason, {}};
    }
}

QString MoneyReportTableMessage(const QString& read)
{
    return QStringLiteral("Der Report liest Bank-, Rechnungs- oder Preisdaten (\"%1\"). Diese Daten darf nur "
                          "abfragen, wer die Abrechnung und die Rechnungen öffnen darf.")
        .arg(read);
}

QStringList ReportSqlTables(DbConnection& connection)
{
    QStringList tables;
    const SqlRows rows = connection.select(QStringLiteral("SHOW TABLES"));
    for (const QVariantList& row : rows.rows) {
        const QString name = row.value(0).toString();
        if (name.startsWith(QLatin1String("tab_")))
            tables << name;
    }
    return tables;
}

void SetReportStatementSecondsForTests(double seconds)
{
    g_statementSecondsForTests = seconds;
}

double ReportStatementSecondsInForce()
{
    return g_statementSecondsForTests > 0 ? g_statementSecondsForTests : ReportStatementSeconds;
}

QString TimeLimitedReportSql(const QString& sql)
{
    return QStringLiteral("SET STATEMENT max_statement_time=") + QString::number(ReportStatementSecondsInForce()) +
           QStringLiteral(" FOR ") + sql;
}

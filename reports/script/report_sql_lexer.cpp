/*
 * Cuts a report statement into tokens in one pass from left to right and refuses, by exception, at
 * the first form it does not accept. The character at the current position picks a reader, which
 * consumes its whole token, appends it to the shared list and leaves the position just behind it.
 * Lookahead past the end yields a null character, which belongs to no token. Since refusals throw,
 * a caller gets either the complete list or none.
 */
#include "reports/script/report_sql_lexer.h"

#include <QStringList>
#include <QStringView>

namespace {

// QChar::isLetter would also accept letters such as "ä"; plain ranges keep words to ASCII.
bool isAsciiLetter(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

bool isAsciiDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

bool isSqlNameChar(QChar c)
{
    return isAsciiLetter(c) || isAsciiDigit(c) || c == u'_';
}

bool isLayoutChar(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r';
}

// Control characters, also inside literals (C0 apart from layout, DEL, C1).
bool isControlChar(QChar c)
{
    const char16_t u = c.unicode();
    return (u < 0x20 && !isLayoutChar(c)) || (u >= 0x7f && u < 0xa0);
}

class SqlLexer {
public:
    explicit SqlLexer(const QString& sql) : m_sql(sql) {}

    std::vector<SqlToken> run()
    {
        while (m_pos < m_sql.size()) {
            const QChar c = m_sql.at(m_pos);
            if (isLayoutChar(c)) {
                ++m_pos;
            } else if (c.unicode() < 0x20 || c.unicode() >= 0x7f) {
                // Text in quotes does not get here, as readString consumes it whole: 'Größe'
                // passes as a literal, while a bare Größe is refused. Positions in messages count
                // from 1.
                RefuseReportSql(QStringLiteral("Zeichen außerhalb von ASCII an Stelle %1").arg(m_pos + 1));
            } else if (c == u'#' || (c == u'-' && at(m_pos + 1) == u'-') || (c == u'/' && at(m_pos + 1) == u'*') ||
                       (c == u'*' && at(m_pos + 1) == u'/')) {
                // Tested before the symbols, where "-", "/" and "*" would match as operators. "--"
                // counts even without a blank behind it, so 5--3 is refused while 5 - -3 passes.
                RefuseReportSql(QStringLiteral("Kommentar an Stelle %1").arg(m_pos + 1));
            } else if (c == u'\'' || c == u'"') {
                readString(c);
            } else if (c == u'`') {
                readQuotedName();
            } else if (isAsciiDigit(c)) {
                readNumber();
            } else if (isAsciiLetter(c) || c == u'_') {
                readWord();
            } else {
                readSymbol();
            }
        }
        // Empty or blank text yields just this token, so the list always has a last element to
        // stop at.
        m_tokens.push_back({SqlTokenKind::End, {}, {}, false});
        return std::move(m_tokens);
    }

private:
    QChar at(qsizetype i) const { return i < m_sql.size() ? m_sql.at(i) : QChar(); }

    // Backslash escapes and doubled quotes, as the connection's sql_mode has them.
    void readString(QChar quote)
    {
        QString text;
        ++m_pos;
        while (m_pos < m_sql.size()) {
            const QChar c = m_sql.at(m_pos);
            if (isControlChar(c) || (c == u'\\' && isControlChar(at(m_pos + 1))))
                RefuseReportSql(QStringLiteral("Steuerzeichen in einer Zeichenkette"));
            // Both characters of an escape are kept, so the text is not the decoded value: 'a\'b'
            // gives a\'b. Taking them as a pair keeps an escaped quote from ending the literal. A
            // backslash as the very last character falls through to the refusal below.
            if (c == u'\\' && m_pos + 1 < m_sql.size()) {
                text += c;
                text += m_sql.at(m_pos + 1);
                m_pos += 2;
            } else if (c == quote && at(m_pos + 1) == quote) {
                text += quote;
                m_pos += 2;
            } else if (c == quote) {
                ++m_pos;
                m_tokens.push_back({SqlTokenKind::String, text, {}, false});
                return;
            } else {
                text += c;
                ++m_pos;
            }
        }
        RefuseReportSql(QStringLiteral("Zeichenkette ohne Ende"));
    }

    // Only plain names in backticks: nothing a doubled backtick or a dot could hide.
    void readQuotedName()
    {
        const qsizetype start = ++m_pos;
        while (m_pos < m_sql.size() && isSqlNameChar(m_sql.at(m_pos)))
            ++m_pos;
        if (at(m_pos) != u'`' || m_pos == start || at(m_pos + 1) == u'`')
            RefuseReportSql(QStringLiteral("Name in Backticks mit anderen Zeichen als Buchstaben, Ziffern und _"));
        m_tokens.push_back({SqlTokenKind::QuotedName, m_sql.mid(start, m_pos - start), {}, false});
        ++m_pos;
    }

    // Digits, a fraction and an exponent; "1e0FROM" or "0x1F" would be split otherwise by the server.
    void readNumber()
    {
        const qsizetype start = m_pos;
        skipDigits();
        if (at(m_pos) == u'.') {
            ++m_pos;
            skipDigits();
        }
        if (at(m_pos) == u'e' || at(m_pos) == u'E') {
            qsizetype exponent = m_pos + 1;
            if (at(exponent) == u'+' || at(exponent) == u'-')
                ++exponent;
            // Without a digit the position stays on the "e" and the test below refuses: 1e5 and
            // 1.5E-3 are numbers, 1e and 1e+ are not.
            if (isAsciiDigit(at(exponent))) {
                m_pos = exponent;
                skipDigits();
            }
        }
        if (isSqlNameChar(at(m_pos)) || at(m_pos) == u'.' || at(m_pos) == u'$')
            RefuseReportSql(QStringLiteral("Zahl ohne Trennung vom Folgenden an Stelle %1").arg(start + 1));
        m_tokens.push_back({SqlTokenKind::Number, m_sql.mid(start, m_pos - start), {}, false});
    }

    void skipDigits()
    {
        while (isAsciiDigit(at(m_pos)))
            ++m_pos;
    }

    void readWord()
    {
        const qsizetype start = m_pos;
        while (isSqlNameChar(at(m_pos)))
            ++m_pos;
        const QString text = m_sql.mid(start, m_pos - start);
        // Only a bracket directly behind the word sets callParen: "COUNT(" does, "COUNT (" with a
        // blank does not.
        m_tokens.push_back({SqlTokenKind::Word, text, text.toUpper(), at(m_pos) == u'('});
    }

    void readSymbol()
    {
        // The first match wins, so longer operators stand before their own beginnings: with "<" at
        // the front, "<=>" would become three tokens.
        static const QStringList operators = {
            QStringLiteral("<=>"), QStringLiteral("<="), QStringLiteral(">="), QStringLiteral("<>"),
            QStringLiteral("!="),  QStringLiteral("<<"), QStringLiteral(">>"), QStringLiteral("||"),
            QStringLiteral("&&"),  QStringLiteral("("),  QStringLiteral(")"),  QStringLiteral(","),
            QStringLiteral("."),   QStringLiteral("*"),  QStringLiteral("+"),  QStringLiteral("-"),
            QStringLiteral("/"),   QStringLiteral("%"),  QStringLiteral("="),  QStringLiteral("<"),
            QStringLiteral(">"),   QStringLiteral("&"),  QStringLiteral("|"),  QStringLiteral("^"),
            QStringLiteral("~"),
        };
        for (const QString& op : operators) {
            if (QStringView(m_sql).mid(m_pos, op.size()) == op) {
                m_tokens.push_back({SqlTokenKind::Symbol, op, {}, false});
                m_pos += op.size();
                return;
            }
        }
        // ";", "@" (variables), "?", ":=", "{" (escapes), "\N", "$" and the like.
        RefuseReportSql(QStringLiteral("Zeichen \"%1\" an Stelle %2").arg(m_sql.at(m_pos)).arg(m_pos + 1));
    }

    // A reference, so the statement has to outlive the lexer; TokenizeReportSql uses the lexer
    // within one expression.
    const QString& m_sql;
    qsizetype m_pos = 0;
    std::vector<SqlToken> m_tokens;
};

} // namespace

void RefuseReportSql(const QString& reason)
{
    throw SqlRefusal{reason};
}

std::vector<SqlToken> TokenizeReportSql(const QString& sql)
{
    return SqlLexer(sql).run();
}

#include "reports/script/report_sql_money.h"

#include <QStringList>

#include "data/session/money_data.h"
#include "reports/script/report_sql_lexer.h"

namespace {

// A table with covered columns as the statement names it, in the SELECT (its first token's
// index) whose FROM holds it.
struct MoneyTableRead {
    const MoneyData* entry = nullptr;
    int block = -1;
    QStringList names; // the table's own name and the word after it (its alias, if any)
};

bool isName(const SqlToken& token)
{
    return token.kind == SqlTokenKind::Word || token.kind == SqlTokenKind::QuotedName;
}

bool isSymbolToken(const SqlToken& token, QLatin1StringView symbol)
{
    return token.kind == SqlTokenKind::Symbol && token.text == symbol;
}

// The SELECT each token belongs to: a "(" keeps the enclosing one (a bracketed join) until a
// SELECT inside starts its own, and ")" goes back out.
std::vector<int> selectBlocks(const std::vector<SqlToken>& tokens)
{
    std::vector<int> blocks(tokens.size(), -1);
    std::vector<int> open{-1};
    for (size_t i = 0; i < tokens.size(); ++i) {
        const SqlToken& t = tokens[i];
        if (isSymbolToken(t, QLatin1StringView("(")))
            open.push_back(open.back());
        else if (isSymbolToken(t, QLatin1StringView(")")) && open.size() > 1)
            open.pop_back();
        else if (t.kind == SqlTokenKind::Word && t.upper == QLatin1String("SELECT"))
            open.back() = static_cast<int>(i);
        blocks[i] = open.back();
    }
    return blocks;
}

// A "*" that stands for every column of the SELECT's tables (not COUNT(*), not a product).
bool selectsEveryColumn(const std::vector<SqlToken>& tokens, size_t star)
{
    if (star == 0)
        return false;
    static const QStringList before{
        QStringLiteral("SELECT"),      QStringLiteral("DISTINCT"),      QStringLiteral("ALL"),
        QStringLiteral("DISTINCTROW"), QStringLiteral("HIGH_PRIORITY"), QStringLiteral("STRAIGHT_JOIN"),
        QStringLiteral("SQL_CACHE"),   QStringLiteral("SQL_NO_CACHE"),  QStringLiteral("SQL_CALC_FOUND_ROWS")};
    const SqlToken& previous = tokens[star - 1];
    return previous.kind == SqlTokenKind::Word && before.contains(previous.upper);
}

} // namespace

QString MoneyReadBy(const std::vector<SqlToken>& tokens)
{
    const std::vector<int> blocks = selectBlocks(tokens);
    std::vector<MoneyTableRead> reads;
    for (size_t i = 0; i < tokens.size(); ++i) {
        const MoneyData* entry = isName(tokens[i]) ? FindMoneyData(tokens[i].text) : nullptr;
        if (!entry)
            continue;
        if (entry->wholeTable())
            return MoneyDataName(*entry);
        MoneyTableRead read{entry, blocks[i], {tokens[i].text}};
        size_t alias = i + 1;
        if (alias < tokens.size() && tokens[alias].kind == SqlTokenKind::Word && tokens[alias].upper == "AS")
            ++alias;
        if (alias < tokens.size() && isName(tokens[alias]))
            read.names << tokens[alias].text;
        reads.push_back(read);
    }
    for (size_t i = 0; i < tokens.size(); ++i) {
        const SqlToken& t = tokens[i];
        for (const MoneyTableRead& read : reads) {
            // A name right after AS is an alias or a type, not a column read.
            const bool named = i > 0 && tokens[i - 1].kind == SqlTokenKind::Word && tokens[i - 1].upper == "AS";
            if (isName(t) && !t.callParen && !named) {
                for (const QString& column : read.entry->columns)
                    if (t.text.compare(column, Qt::CaseInsensitive) == 0)
                        return MoneyDataName(*read.entry, column);
            }
            if (!isSymbolToken(t, QLatin1StringView("*")))
                continue;
            // "t.*" and "*" take the columns of the tables in their own SELECT's FROM only.
            const bool qualified = i >= 2 && isSymbolToken(tokens[i - 1], QLatin1StringView(".")) &&
                                   read.names.contains(tokens[i - 2].text, Qt::CaseInsensitive);
            if ((qualified || selectsEveryColumn(tokens, i)) && blocks[i] == read.block)
                return MoneyDataName(*read.entry);
        }
    }
    return {};
}

QString MoneyReadBy(const QString& sql)
{
    return MoneyReadBy(TokenizeReportSql(sql));
}

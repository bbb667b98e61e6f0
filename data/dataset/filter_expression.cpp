/*
 * Parses a filter text into a tree of conditions and tests a dataset's current record against it.
 * The constructor does the parsing: tokenize() cuts the text into tokens, and Parser builds Node
 * objects by recursive descent, one method per level of precedence. matches() walks that tree with
 * evalNode() for conditions and evalOperand() for values. Evaluation does not change the tree, so
 * one parse serves many records. Syntax errors surface as DataError during construction, while
 * field names are first looked up when a record is tested.
 */
#include "data/dataset/filter_expression.h"

#include <QRegularExpression>

#include <optional>
#include <vector>

#include "data/core/db_error.h"
#include "data/core/money.h"
#include "data/dataset/dataset.h"

struct FilterExpression::Node {
    enum Kind { Or, And, Not, Compare, In, IsNull, IsNotNull, FieldRef, Literal, Upper, Lower } kind;
    QString op;   // comparison operator
    QString name; // field name
    QVariant literal;
    // Or, And and Compare have two children; Not, the NULL tests, Upper and Lower have one. In
    // keeps the tested value first and its list behind it. FieldRef and Literal have none.
    std::vector<std::unique_ptr<Node>> children;
};

namespace {
using Node = FilterExpression::Node;

// pos is the 0-based start in the filter text, kept for error messages; text comes without its
// quotes or brackets.
struct Token {
    enum Type { Ident, String, Number, Op, LParen, RParen, Comma, End } type;
    QString text;
    qsizetype pos;
};

std::vector<Token> tokenize(const QString& s)
{
    std::vector<Token> tokens;
    qsizetype i = 0;
    const qsizetype n = s.size();
    auto fail = [&](qsizetype pos) {
        throw DataError(QStringLiteral("Fehler im Filterausdruck an Position %1: %2").arg(pos + 1).arg(s));
    };
    while (i < n) {
        const QChar c = s[i];
        if (c.isSpace()) {
            ++i;
            continue;
        }
        if (c == u'\'' || c == u'"') {
            QString text;
            const qsizetype start = i++;
            bool closed = false;
            while (i < n) {
                if (s[i] == c) {
                    // A doubled quote stands for one quote inside the text: 'Rock''n''Roll' gives
                    // Rock'n'Roll. The other kind of quote needs no doubling.
                    if (i + 1 < n && s[i + 1] == c) {
                        text += c;
                        i += 2;
                        continue;
                    }
                    ++i;
                    closed = true;
                    break;
                }
                text += s[i++];
            }
            if (!closed)
                fail(start);
            tokens.push_back({Token::String, text, start});
            continue;
        }
        // A minus belongs to a number only where an operand can begin: at the start or after an
        // operator, an opening parenthesis or a comma. "Nr = -5" yields the number -5, whereas "Nr
        // -5" fails at the minus, as there is no arithmetic.
        if (c.isDigit() || (c == u'-' && i + 1 < n && s[i + 1].isDigit() &&
                            (tokens.empty() || tokens.back().type == Token::Op || tokens.back().type == Token::LParen ||
                             tokens.back().type == Token::Comma))) {
            const qsizetype start = i++;
            while (i < n && (s[i].isDigit() || s[i] == u'.'))
                ++i;
            tokens.push_back({Token::Number, s.mid(start, i - start), start});
            continue;
        }
        // Brackets allow names with blanks, such as [Betrag netto]; the name ends at the next
        // closing bracket and so cannot contain one.
        if (c == u'[') {
            const qsizetype start = i;
            const qsizetype end = s.indexOf(u']', i);
            if (end < 0)
                fail(start);
            tokens.push_back({Token::Ident, s.mid(i + 1, end - i - 1), start});
            i = end + 1;
            continue;
        }
        if (c.isLetter() || c == u'_') {
            const qsizetype start = i;
            while (i < n && (s[i].isLetterOrNumber() || s[i] == u'_' || s[i] == u'.'))
                ++i;
            tokens.push_back({Token::Ident, s.mid(start, i - start), start});
            continue;
        }
        if (c == u'(') {
            tokens.push_back({Token::LParen, QStringLiteral("("), i++});
            continue;
        }
        if (c == u')') {
            tokens.push_back({Token::RParen, QStringLiteral(")"), i++});
            continue;
        }
        if (c == u',') {
            tokens.push_back({Token::Comma, QStringLiteral(","), i++});
            continue;
        }
        // The two-character operators come first; otherwise "<=" would be read as "<" followed by
        // "=".
        for (const char* op : {"<>", "!=", "<=", ">=", "=", "<", ">"}) {
            const QLatin1String o(op);
            if (s.mid(i, o.size()) == o) {
                tokens.push_back({Token::Op, QString(o), i});
                i += o.size();
                goto next;
            }
        }
        fail(i);
    next:;
    }
    // Gives an error at the end of the text a position: "Nr =" has 4 characters, and its absent
    // operand is reported at position 5.
    tokens.push_back({Token::End, QString(), n});
    return tokens;
}

class Parser {
public:
    Parser(const QString& text) : m_text(text), m_tokens(tokenize(text)) {}

    std::unique_ptr<Node> parse()
    {
        auto node = parseOr();
        // Tokens left over are an error, not ignored: "A = 1 B = 2" fails at B.
        if (peek().type != Token::End)
            fail();
        return node;
    }

private:
    const Token& peek() const { return m_tokens[m_pos]; }
    Token take() { return m_tokens[m_pos++]; }
    bool keyword(const char* word) const
    {
        // Keywords have no token type of their own; they are recognised where the grammar asks for
        // them. A quoted 'or' is a String token and does not match.
        return peek().type == Token::Ident && peek().text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
    }
    [[noreturn]] void fail() const
    {
        throw DataError(QStringLiteral("Fehler im Filterausdruck an Position %1: %2").arg(peek().pos + 1).arg(m_text));
    }
    void expect(Token::Type type)
    {
        if (peek().type != type)
            fail();
        take();
    }

    std::unique_ptr<Node> make(Node::Kind kind)
    {
        auto n = std::make_unique<Node>();
        n->kind = kind;
        return n;
    }

    // OR binds loosest: "A = 1 OR B = 2 AND C = 3" becomes Or(A = 1, And(B = 2, C = 3)). Each
    // round puts the tree so far on the left, so a chain groups from the left.
    std::unique_ptr<Node> parseOr()
    {
        auto left = parseAnd();
        while (keyword("OR")) {
            take();
            auto n = make(Node::Or);
            n->children.push_back(std::move(left));
            n->children.push_back(parseAnd());
            left = std::move(n);
        }
        return left;
    }

    std::unique_ptr<Node> parseAnd()
    {
        auto left = parseNot();
        while (keyword("AND")) {
            take();
            auto n = make(Node::And);
            n->children.push_back(std::move(left));
            n->children.push_back(parseNot());
            left = std::move(n);
        }
        return left;
    }

    // NOT binds tighter than AND: "NOT A = 1 AND B = 2" negates the first comparison only. The
    // call to itself accepts a repeated NOT.
    std::unique_ptr<Node> parseNot()
    {
        if (keyword("NOT")) {
            take();
            auto n = make(Node::Not);
            n->children.push_back(parseNot());
            return n;
        }
        return parseCompare();
    }

    // Reads a condition in parentheses or a single comparison. In "(A = 1 OR B = 2) AND C = 3" the
    // group comes back as a finished subtree, which parseAnd() then joins with C = 3.
    std::unique_ptr<Node> parseCompare()
    {
        // A parenthesised condition.
        if (peek().type == Token::LParen) {
            const size_t save = m_pos;
            take();
            auto inner = parseOr();
            if (peek().type == Token::RParen) {
                take();
                if (peek().type != Token::Op && !keyword("LIKE") && !keyword("IS") && !keyword("IN") && !keyword("NOT"))
                    return inner;
            }
            m_pos = save;
        }
        auto left = parseOperand();
        if (keyword("IS")) {
            take();
            bool negated = false;
            if (keyword("NOT")) {
                take();
                negated = true;
            }
            if (!keyword("NULL"))
                fail();
            take();
            auto n = make(negated ? Node::IsNotNull : Node::IsNull);
            n->children.push_back(std::move(left));
            return n;
        }
        // NOT LIKE and NOT IN are the exact negations of LIKE and IN.
        bool negated = false;
        if (keyword("NOT")) {
            take();
            negated = true;
            if (!keyword("LIKE") && !keyword("IN"))
                fail();
        }
        std::unique_ptr<Node> n;
        if (keyword("IN")) {
            take();
            n = make(Node::In);
            n->children.push_back(std::move(left));
            expect(Token::LParen);
            // The first entry is read outside the loop, so an empty list, "IN ()", is refused.
            n->children.push_back(parseOperand());
            while (peek().type == Token::Comma) {
                take();
                n->children.push_back(parseOperand());
            }
            expect(Token::RParen);
        } else {
            QString op;
            if (peek().type == Token::Op) {
                op = take().text;
            } else if (keyword("LIKE")) {
                take();
                op = QStringLiteral("LIKE");
            } else {
                fail();
            }
            n = make(Node::Compare);
            // compareWith() knows only "<>"; an unmapped "!=" would end in its last branch, ">=".
            n->op = op == QLatin1String("!=") ? QStringLiteral("<>") : op;
            n->children.push_back(std::move(left));
            n->children.push_back(parseOperand());
        }
        if (!negated)
            return n;
        // Wrapping the plain condition also turns its answer for NULL around: a NULL name fails
        // LIKE 'M%' and therefore satisfies NOT LIKE 'M%'.
        auto notNode = make(Node::Not);
        notNode->children.push_back(std::move(n));
        return notNode;
    }

    std::unique_ptr<Node> parseOperand()
    {
        const Token t = take();
        switch (t.type) {
        case Token::String: {
            auto n = make(Node::Literal);
            n->literal = t.text;
            return n;
        }
        case Token::Number: {
            auto n = make(Node::Literal);
            n->literal = t.text.contains(u'.') ? QVariant(t.text.toDouble()) : QVariant(t.text.toLongLong());
            return n;
        }
        case Token::Ident: {
            if (t.text.compare(QLatin1String("NULL"), Qt::CaseInsensitive) == 0) {
                // The literal stays an invalid QVariant, which counts as NULL; so "A = NULL" acts
                // like "A IS NULL".
                auto n = make(Node::Literal);
                return n;
            }
            const bool upper = t.text.compare(QLatin1String("UPPER"), Qt::CaseInsensitive) == 0;
            const bool lower = t.text.compare(QLatin1String("LOWER"), Qt::CaseInsensitive) == 0;
            if ((upper || lower) && peek().type == Token::LParen) {
                take();
                auto n = make(upper ? Node::Upper : Node::Lower);
                n->children.push_back(parseOperand());
                if (take().type != Token::RParen)
                    fail();
                return n;
            }
            auto n = make(Node::FieldRef);
            n->name = t.text;
            return n;
        }
        case Token::LParen: {
            auto inner = parseOperand();
            if (take().type != Token::RParen)
                fail();
            return inner;
        }
        default:
            // Step back over the token just taken, so that fail() names its position and not that
            // of the one behind it.
            --m_pos;
            fail();
        }
    }

    QString m_text;
    std::vector<Token> m_tokens;
    size_t m_pos = 0;
};

QVariant evalOperand(const Node& node, const Dataset& ds)
{
    switch (node.kind) {
    case Node::Literal:
        return node.literal;
    case Node::FieldRef:
        // Looked up by name at each call: the tree holds no Field pointers and is not tied to one
        // dataset.
        return ds.fieldByName(node.name).value();
    case Node::Upper: {
        const QVariant v = evalOperand(*node.children[0], ds);
        return IsNullValue(v) ? v : QVariant(v.toString().toUpper());
    }
    case Node::Lower: {
        const QVariant v = evalOperand(*node.children[0], ds);
        return IsNullValue(v) ? v : QVariant(v.toString().toLower());
    }
    default:
        return {};
    }
}

// The pattern must cover the whole value: 'B_ume%' becomes B.ume.*, which fits "Bäume fällen" but
// not "Die Bäume". Both % and * stand for any run of characters, _ for one.
bool likeMatch(const QString& value, const QString& pattern, bool caseInsensitive)
{
    // Filters run over every row: compile each pattern once.
    static QHash<QString, QRegularExpression> cache;
    // The compiled expression includes its case mode, so the prefix keeps the two modes of one
    // pattern apart.
    const QString key = (caseInsensitive ? QStringLiteral("i:") : QStringLiteral("s:")) + pattern;
    auto it = cache.constFind(key);
    if (it != cache.constEnd())
        return it->match(value).hasMatch();
    QString rx;
    for (QChar c : pattern) {
        if (c == u'%' || c == u'*')
            rx += QStringLiteral(".*");
        else if (c == u'_')
            rx += u'.';
        else
            rx += QRegularExpression::escape(QString(c));
    }
    QRegularExpression re(
        QRegularExpression::anchoredPattern(rx),
        (caseInsensitive ? QRegularExpression::CaseInsensitiveOption : QRegularExpression::NoPatternOption) |
            QRegularExpression::DotMatchesEverythingOption);
    // Bounds the cache without tracking use: with 257 entries held, the next new pattern empties
    // it, and patterns still in use are compiled again.
    if (cache.size() > 256)
        cache.clear();
    cache.insert(key, re);
    return re.match(value).hasMatch();
}

// Answers below 0, 0 or above 0 for two values that compareWith() has already found not to be
// NULL. Amounts and numbers that cannot be read as such fall through to later branches, at last to
// the text comparison, the only one that heeds caseInsensitive.
int compareValues(const QVariant& a, const QVariant& b, bool caseInsensitive)
{
    if (IsMoneyValue(a) || IsMoneyValue(b)) {
        // Amounts compare exactly; a literal "12.5" is the amount 12,50.
        const std::optional<Money> x = MoneyFromVariant(a), y = MoneyFromVariant(b);
        if (x && y)
            return *x < *y ? -1 : (*x > *y ? 1 : 0);
    }
    const int ta = a.metaType().id();
    const int tb = b.metaType().id();
    auto numeric = [](int t) {
        return t == QMetaType::Int || t == QMetaType::LongLong || t == QMetaType::Double || t == QMetaType::UInt ||
               t == QMetaType::ULongLong || t == QMetaType::Bool;
    };
    if (numeric(ta) && numeric(tb)) {
        const double x = a.toDouble(), y = b.toDouble();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    if (ta == QMetaType::QDate || ta == QMetaType::QDateTime || ta == QMetaType::QTime) {
        // Compare dates with literals written as text.
        const QVariant other = tb == QMetaType::QString ? QVariant(b.toString()) : b;
        QDateTime x = ta == QMetaType::QDate ? QDateTime(a.toDate(), QTime(0, 0)) : a.toDateTime();
        QDateTime y = other.toDateTime();
        // Text that Qt does not convert itself is tried in the German form, then year first. A day
        // written alone means midnight, so a date-time of 08:30 on that day is greater than it,
        // not equal.
        if (!y.isValid()) {
            for (const char* f : {"dd.MM.yyyy", "yyyy-MM-dd"}) {
                const QDate d = QDate::fromString(other.toString(), QLatin1String(f));
                if (d.isValid()) {
                    y = QDateTime(d, QTime(0, 0));
                    break;
                }
            }
        }
        if (ta == QMetaType::QTime) {
            const QTime p = a.toTime(), q = QTime::fromString(other.toString(), QStringLiteral("hh:mm:ss"));
            return p < q ? -1 : (p > q ? 1 : 0);
        }
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    // A number compares with text as a number if the text is one: 9 < '10' holds, although as text
    // "9" comes after "10".
    if (numeric(ta) && tb == QMetaType::QString) {
        bool ok = false;
        const double y = b.toString().toDouble(&ok);
        if (ok) {
            const double x = a.toDouble();
            return x < y ? -1 : (x > y ? 1 : 0);
        }
    }
    return QString::compare(a.toString(), b.toString(), caseInsensitive ? Qt::CaseInsensitive : Qt::CaseSensitive);
}

bool compareWith(const QString& op, const QVariant& a, const QVariant& b, bool ci)
{
    // NULL follows two-valued logic here, unlike SQL: it equals NULL and differs from a value,
    // while the other operators, LIKE included, answer false.
    if (IsNullValue(a) || IsNullValue(b)) {
        if (op == QLatin1String("="))
            return IsNullValue(a) && IsNullValue(b);
        if (op == QLatin1String("<>"))
            return IsNullValue(a) != IsNullValue(b);
        return false;
    }
    if (op == QLatin1String("LIKE"))
        return likeMatch(a.toString(), b.toString(), ci);
    const int c = compareValues(a, b, ci);
    if (op == QLatin1String("="))
        return c == 0;
    if (op == QLatin1String("<>"))
        return c != 0;
    if (op == QLatin1String("<"))
        return c < 0;
    if (op == QLatin1String(">"))
        return c > 0;
    if (op == QLatin1String("<="))
        return c <= 0;
    // Only ">=" is left, as the tokenizer yields no further operators.
    return c >= 0;
}

bool evalNode(const Node& node, const Dataset& ds, bool ci)
{
    switch (node.kind) {
    case Node::Or:
        return evalNode(*node.children[0], ds, ci) || evalNode(*node.children[1], ds, ci);
    case Node::And:
        return evalNode(*node.children[0], ds, ci) && evalNode(*node.children[1], ds, ci);
    case Node::Not:
        return !evalNode(*node.children[0], ds, ci);
    case Node::IsNull:
        return IsNullValue(evalOperand(*node.children[0], ds));
    case Node::IsNotNull:
        return !IsNullValue(evalOperand(*node.children[0], ds));
    case Node::Compare:
        return compareWith(node.op, evalOperand(*node.children[0], ds), evalOperand(*node.children[1], ds), ci);
    case Node::In: {
        const QVariant a = evalOperand(*node.children[0], ds);
        for (size_t i = 1; i < node.children.size(); ++i) {
            // Follows the rules of "=", so a NULL in the list matches a NULL value.
            if (compareWith(QStringLiteral("="), a, evalOperand(*node.children[i], ds), ci))
                return true;
        }
        return false;
    }
    default: {
        const QVariant v = evalOperand(node, ds);
        return !IsNullValue(v) && v.toBool();
    }
    }
}
} // namespace

// A DataError from the parser leaves the constructor, so an object that exists holds a complete
// tree.
FilterExpression::FilterExpression(const QString& text) : m_root(Parser(text).parse()) {}

FilterExpression::~FilterExpression() = default;

bool FilterExpression::matches(const Dataset& dataset, bool caseInsensitive) const
{
    return evalNode(*m_root, dataset, caseInsensitive);
}

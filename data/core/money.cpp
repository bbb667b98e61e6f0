/*
 * Calculates with amounts and converts them to and from text, always in whole cents. The operators
 * work in 128 bits and narrow through checked(), which throws, whereas the parsers answer an empty
 * optional for text or values they cannot take. Decimal and German text are split into runs of
 * digits that meet in centsOf; a double first becomes decimal text. MoneyFromVariant picks the way
 * by the variant's type, and format() rounds before the mask code, which only cuts.
 */
#include "data/core/money.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <limits>

#include "data/core/db_error.h"
#include "data/core/format_mask.h"

namespace {
using Wide = __int128;

constexpr qint64 kMax = std::numeric_limits<qint64>::max();
constexpr qint64 kMin = std::numeric_limits<qint64>::min();

[[noreturn]] void overflow(const QString& what)
{
    throw DataError(QStringLiteral("Betragsüberlauf: ") + what);
}

// The range is compared before the cast, while the value is still exact. A product of two 64-bit
// factors stays within 2^126, so the wide value itself cannot overflow.
Money checked(Wide cents, const QString& what)
{
    if (cents > kMax || cents < kMin)
        overflow(what);
    return Money::fromCents(static_cast<qint64>(cents));
}

// n / d rounded to a whole number; d is not 0.
Wide roundedQuotient(Wide n, Wide d, Rounding mode)
{
    // Division truncates towards zero, and the remainder takes the sign of n.
    Wide q = n / d;
    const Wide r = n % d;
    if (r == 0)
        return q;
    const Wide twice = 2 * (r < 0 ? -r : r);
    const Wide whole = d < 0 ? -d : d;
    // Comparing twice the remainder with the divisor finds ties without fractions. 25 / 10 gives 2
    // with remainder 5, a tie: HalfEven keeps the even 2, HalfUp goes to 3; 35 / 10 becomes 4 in
    // both.
    const bool away = twice > whole || (twice == whole && (mode == Rounding::HalfUp || q % 2 != 0));
    if (away)
        q += (n < 0) == (d < 0) ? 1 : -1;
    // The direction comes from the signs of n and d, because q may be 0: -5 / 10 with HalfUp must
    // become -1.
    return q;
}

// The digits of a number in two runs, before and after the point, read without copying.
struct Digits {
    // Both runs are views into the caller's text, which must outlive them. at() expects an index
    // below size().
    QStringView first;
    QStringView second;
    qsizetype size() const { return first.size() + second.size(); }
    int at(qsizetype i) const { return (i < first.size() ? first[i] : second[i - first.size()]).unicode() - u'0'; }
};

// Cents of the digits with the decimal point after `point` of them (before the first when
// negative); the places beyond the cents are rounded.
std::optional<qint64> centsOf(bool negative, const Digits& digits, qint64 point, Rounding mode)
{
    const qsizetype n = digits.size();
    // Leading zeros must not count towards the digit limit below.
    qsizetype start = 0;
    while (start < n && digits.at(start) == 0)
        ++start;
    // Zero stays zero wherever the point is, even with a huge exponent.
    if (start == n)
        return 0;
    // "1234.565" has its point after 4 digits, so 6 are kept: 123456 cents, and the dropped 5 is a
    // tie. HalfEven stays there, HalfUp gives 123457.
    const qint64 keep = point - start + 2; // significant digits that make whole cents
    // The largest qint64 has 19 digits, so a longer number cannot fit. This also keeps the loop
    // short for large exponents.
    if (keep > 19)
        return std::nullopt;
    quint64 magnitude = 0;
    for (qint64 i = 0; i < keep; ++i) {
        // Missing places are filled with zeros: "12" becomes 1200 cents.
        const int digit = i < n - start ? digits.at(start + i) : 0;
        if (__builtin_mul_overflow(magnitude, 10u, &magnitude) ||
            __builtin_add_overflow(magnitude, static_cast<unsigned>(digit), &magnitude))
            return std::nullopt;
    }
    if (keep < n - start) {
        // The first dropped digit is 0 when zeros stand between the cents and the digits.
        const int first = keep >= 0 ? digits.at(start + keep) : 0;
        // With a negative keep, as in "0.0005", the first non-zero digit lies behind the deciding
        // place, so the amount is below half a cent and rounds to 0.
        bool restNonZero = keep < 0;
        for (qsizetype i = start + std::max<qint64>(keep + 1, 0); i < n && !restNonZero; ++i)
            restNonZero = digits.at(i) != 0;
        const bool tie = first == 5 && !restNonZero;
        const bool up =
            first > 5 || (first == 5 && restNonZero) || (tie && (mode == Rounding::HalfUp || magnitude % 2 != 0));
        if (up && __builtin_add_overflow(magnitude, 1u, &magnitude))
            return std::nullopt;
    }
    // The negative range reaches one cent further than the positive one.
    if (magnitude > static_cast<quint64>(kMax) + (negative ? 1 : 0))
        return std::nullopt;
    // Negated as unsigned, since the smallest qint64 has no positive counterpart.
    return static_cast<qint64>(negative ? 0 - magnitude : magnitude);
}

bool isDigit(QChar c)
{
    // ASCII only: QChar::isDigit also accepts digits of other scripts, which Digits::at would turn
    // into wrong values.
    return c >= u'0' && c <= u'9';
}

// The run of digits at `at`, which moves past it.
QStringView digitRun(QStringView text, qsizetype& at)
{
    const qsizetype from = at;
    while (at < text.size() && isDigit(text[at]))
        ++at;
    return text.sliced(from, at - from);
}

qint64 powerOfTen(int exponent)
{
    qint64 p = 1;
    for (int i = 0; i < exponent; ++i)
        p *= 10;
    return p;
}

// QVariant::toString() of an amount (keys, text fields, LIKE filters) is its decimal text.
[[maybe_unused]] const bool g_textConverter = QMetaType::registerConverter<Money, QString>(&Money::toDecimalText);
} // namespace

Money Money::fromEuros(qint64 euros)
{
    return checked(Wide(euros) * 100, QString::number(euros) + QStringLiteral(" €"));
}

std::optional<Money> Money::fromDecimalText(QStringView text, Rounding mode)
{
    // Read by hand: every amount of a list passes here when it is loaded.
    text = text.trimmed();
    qsizetype at = 0;
    const bool negative = at < text.size() && text[at] == u'-';
    if (at < text.size() && (text[at] == u'-' || text[at] == u'+'))
        ++at;
    Digits digits;
    digits.first = digitRun(text, at);
    if (at < text.size() && text[at] == u'.') {
        ++at;
        digits.second = digitRun(text, at);
    }
    // "5." and ".5" are numbers, a lone sign or point is not.
    if (digits.size() == 0)
        return std::nullopt;
    qint64 point = digits.first.size();
    if (at < text.size() && (text[at] == u'e' || text[at] == u'E')) {
        ++at;
        const bool down = at < text.size() && text[at] == u'-';
        if (at < text.size() && (text[at] == u'-' || text[at] == u'+'))
            ++at;
        const QStringView exponent = digitRun(text, at);
        if (exponent.isEmpty())
            return std::nullopt;
        // Beyond this range only zero or an overflow can come out.
        qint64 shift = 0;
        // The cap keeps a long exponent from overflowing while its remaining digits are still
        // read.
        for (QChar c : exponent)
            shift = std::min<qint64>(shift * 10 + (c.unicode() - u'0'), 100000);
        // The exponent only moves the point, which may end up before the first digit or behind the
        // last; centsOf handles both.
        point += down ? -shift : shift;
    }
    // Anything left over rejects the whole text, so "1.234,56" fails here and MoneyFromVariant can
    // go on to the German reading.
    if (at != text.size())
        return std::nullopt;
    const std::optional<qint64> cents = centsOf(negative, digits, point, mode);
    if (!cents)
        return std::nullopt;
    return fromCents(*cents);
}

std::optional<Money> Money::fromGermanText(QStringView text)
{
    QStringView t = text.trimmed();
    if (t.endsWith(u'€'))
        t.chop(1);
    else if (t.endsWith(u"EUR", Qt::CaseInsensitive))
        t.chop(3);
    else if (t.startsWith(u'€'))
        t = t.mid(1);
    t = t.trimmed();
    // A point with three digits after it groups thousands; with one or two it is taken
    // for the decimal point a user typed on the main keyboard.
    static const QRegularExpression comma(
        QStringLiteral("^([-+]?)([0-9]{1,3}(?:\\.[0-9]{3})+|[0-9]*)(?:,([0-9]{1,2}|-{1,2}|–))?$"));
    // Tried second: "1.234" already matched as 1234 euros, while "12.50" fits only here.
    static const QRegularExpression point(QStringLiteral("^([-+]?)([0-9]+)\\.([0-9]{1,2})$"));
    QRegularExpressionMatch m = comma.match(t);
    if (!m.hasMatch())
        m = point.match(t);
    if (!m.hasMatch() || (m.capturedLength(2) == 0 && m.capturedLength(3) == 0))
        return std::nullopt;
    QString whole = m.captured(2);
    whole.remove(u'.');
    QStringView places = m.capturedView(3);
    if (places.startsWith(u'-') || places == u"–")
        places = {}; // "12,-": whole euros
    // Catches ",-", which matched but holds no digit.
    if (whole.isEmpty() && places.isEmpty())
        return std::nullopt;
    // At most two places get this far, so nothing is rounded and the mode has no effect.
    const std::optional<qint64> cents =
        centsOf(m.capturedView(1) == u"-", Digits{whole, places}, whole.size(), Rounding::HalfEven);
    if (!cents)
        return std::nullopt;
    return fromCents(*cents);
}

std::optional<Money> Money::fromDouble(double value, Rounding mode)
{
    if (!std::isfinite(value))
        return std::nullopt;
    // Fifteen digits hide the binary error: 0.1 + 0.2 reads as "0.3", and 1.005 becomes a true tie
    // that the mode decides. Exponents such as "1e+15" are understood by fromDecimalText.
    return fromDecimalText(QString::number(value, 'g', 15), mode);
}

Money Money::operator-() const
{
    // Overflows only for the smallest qint64.
    return checked(-Wide(m_cents), QStringLiteral("-(") + toDecimalText() + u')');
}

Money Money::operator+(Money other) const
{
    return checked(Wide(m_cents) + other.m_cents, toDecimalText() + QStringLiteral(" + ") + other.toDecimalText());
}

Money Money::operator-(Money other) const
{
    return checked(Wide(m_cents) - other.m_cents, toDecimalText() + QStringLiteral(" - ") + other.toDecimalText());
}

Money Money::operator*(qint64 count) const
{
    return checked(Wide(m_cents) * count, toDecimalText() + QStringLiteral(" * ") + QString::number(count));
}

Money Money::scaled(qint64 numerator, qint64 denominator, Rounding mode) const
{
    const QString what =
        toDecimalText() + QStringLiteral(" * ") + QString::number(numerator) + u'/' + QString::number(denominator);
    if (denominator == 0)
        throw DataError(QStringLiteral("Division durch null: ") + what);
    // Rounded once, after the exact product. A third of 10.00 is 3.33, so three such shares make
    // 9.99; callers that split an amount must place the remaining cent.
    return checked(roundedQuotient(Wide(m_cents) * numerator, denominator, mode), what);
}

Money Money::rounded(int places, Rounding mode) const
{
    if (places >= 2)
        return *this;
    // The step is 100 cents for whole euros and 10 for one place; negative places count as 0. 2.50
    // to whole euros is a tie and becomes 2.00 by HalfEven.
    const qint64 step = powerOfTen(2 - std::max(places, 0));
    return checked(roundedQuotient(m_cents, step, mode) * step, toDecimalText());
}

QString Money::toDecimalText() const
{
    const quint64 magnitude = m_cents < 0 ? 0 - static_cast<quint64>(m_cents) : static_cast<quint64>(m_cents);
    const QString places = QString::number(magnitude % 100).rightJustified(2, u'0');
    // The sign is written separately because -0.50 has 0 whole euros, which would lose it.
    return (m_cents < 0 ? QStringLiteral("-") : QString()) + QString::number(magnitude / 100) + u'.' + places;
}

QString Money::format(const QString& mask) const
{
    // Rounding comes first because the mask only cuts: 1.35 under "0.0" shows "1,4", not "1,3".
    return FormatDecimalMask(rounded(FloatMaskDecimals(mask)).toDecimalText(), mask, u',', u'.');
}

std::optional<Money> MoneyFromVariant(const QVariant& value, Rounding mode)
{
    if (value.isNull())
        return std::nullopt;
    if (IsMoneyValue(value))
        return value.value<Money>();
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar: {
        const qint64 euros = value.toLongLong();
        // Checked before multiplying, so too large a number gives an empty result instead of an
        // overflow.
        if (euros > kMax / 100 || euros < kMin / 100)
            return std::nullopt;
        return Money::fromCents(euros * 100);
    }
    case QMetaType::ULongLong: {
        // Kept unsigned, as values above the qint64 range would turn negative in toLongLong.
        const quint64 euros = value.toULongLong();
        if (euros > static_cast<quint64>(kMax / 100))
            return std::nullopt;
        return Money::fromCents(static_cast<qint64>(euros) * 100);
    }
    case QMetaType::Double:
    case QMetaType::Float:
        return Money::fromDouble(value.toDouble(), mode);
    case QMetaType::QString:
    case QMetaType::QByteArray: {
        const QString text = value.toString();
        // The order matters: the text "1.234" is read as decimal and gives 1.23, where the German
        // reading would give 1234 euros.
        if (std::optional<Money> exact = Money::fromDecimalText(text, mode))
            return exact;
        return Money::fromGermanText(text);
    }
    default:
        return std::nullopt;
    }
}

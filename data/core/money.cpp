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

Money checked(Wide cents, const QString& what)
{
    if (cents > kMax || cents < kMin)
        overflow(what);
    return Money::fromCents(static_cast<qint64>(cents));
}

// n / d rounded to a whole number; d is not 0.
Wide roundedQuotient(Wide n, Wide d, Rounding mode)
{
    Wide q = n / d;
    const Wide r = n % d;
    if (r == 0)
        return q;
    const Wide twice = 2 * (r < 0 ? -r : r);
    const Wide whole = d < 0 ? -d : d;
    const bool away = twice > whole || (twice == whole && (mode == Rounding::HalfUp || q % 2 != 0));
    if (away)
        q += (n < 0) == (d < 0) ? 1 : -1;
    return q;
}

// Cents of sign * digits * 10^(point - digits.size()), that is digits with the decimal point
// after `point` of them; the places beyond the cents are rounded.
std::optional<qint64> centsOfDigits(bool negative, QString digits, qsizetype point, Rounding mode)
{
    qsizetype zeros = 0;
    while (zeros < digits.size() && digits[zeros] == u'0')
        ++zeros;
    digits.remove(0, zeros);
    point -= zeros;
    if (digits.isEmpty())
        return 0;
    const qsizetype keep = point + 2; // digits that make whole cents
    if (keep > 19)
        return std::nullopt;
    quint64 magnitude = 0;
    for (qsizetype i = 0; i < keep; ++i) {
        const int digit = i < digits.size() ? digits[i].digitValue() : 0;
        if (__builtin_mul_overflow(magnitude, 10u, &magnitude) ||
            __builtin_add_overflow(magnitude, static_cast<unsigned>(digit), &magnitude))
            return std::nullopt;
    }
    if (keep < digits.size()) {
        // The first dropped digit is 0 when zeros stand between the cents and the digits.
        const int first = keep >= 0 ? digits[keep].digitValue() : 0;
        bool restNonZero = keep < 0;
        for (qsizetype i = std::max<qsizetype>(keep + 1, 0); i < digits.size() && !restNonZero; ++i)
            restNonZero = digits[i] != u'0';
        const bool tie = first == 5 && !restNonZero;
        const bool up =
            first > 5 || (first == 5 && restNonZero) || (tie && (mode == Rounding::HalfUp || magnitude % 2 != 0));
        if (up && __builtin_add_overflow(magnitude, 1u, &magnitude))
            return std::nullopt;
    }
    if (magnitude > static_cast<quint64>(kMax) + (negative ? 1 : 0))
        return std::nullopt;
    return static_cast<qint64>(negative ? 0 - magnitude : magnitude);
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
    static const QRegularExpression pattern(QStringLiteral("^([-+]?)([0-9]*)(?:\\.([0-9]*))?(?:[eE]([-+]?[0-9]+))?$"));
    const QRegularExpressionMatch m = pattern.match(text.trimmed());
    if (!m.hasMatch() || (m.capturedLength(2) == 0 && m.capturedLength(3) == 0))
        return std::nullopt;
    qsizetype point = m.capturedLength(2);
    if (m.hasCaptured(4)) {
        bool ok = false;
        qint64 exponent = m.capturedView(4).toLongLong(&ok);
        if (!ok)
            exponent = m.capturedView(4).startsWith(u'-') ? -100000 : 100000;
        // Beyond this range only zero or an overflow can come out.
        point += std::clamp<qint64>(exponent, -100000, 100000);
    }
    const std::optional<qint64> cents =
        centsOfDigits(m.capturedView(1) == u"-", m.captured(2) + m.captured(3), point, mode);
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
    static const QRegularExpression point(QStringLiteral("^([-+]?)([0-9]+)\\.([0-9]{1,2})$"));
    QRegularExpressionMatch m = comma.match(t);
    if (!m.hasMatch())
        m = point.match(t);
    if (!m.hasMatch() || (m.capturedLength(2) == 0 && m.capturedLength(3) == 0))
        return std::nullopt;
    QString whole = m.captured(2);
    whole.remove(u'.');
    QString places = m.captured(3);
    if (places.startsWith(u'-') || places == u"–")
        places.clear(); // "12,-": whole euros
    const std::optional<qint64> cents =
        centsOfDigits(m.capturedView(1) == u"-", whole + places, whole.size(), Rounding::HalfEven);
    if (!cents)
        return std::nullopt;
    return fromCents(*cents);
}

std::optional<Money> Money::fromDouble(double value, Rounding mode)
{
    if (!std::isfinite(value))
        return std::nullopt;
    return fromDecimalText(QString::number(value, 'g', 15), mode);
}

Money Money::operator-() const
{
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
    return checked(roundedQuotient(Wide(m_cents) * numerator, denominator, mode), what);
}

Money Money::rounded(int places, Rounding mode) const
{
    if (places >= 2)
        return *this;
    const qint64 step = powerOfTen(2 - std::max(places, 0));
    return checked(roundedQuotient(m_cents, step, mode) * step, toDecimalText());
}

QString Money::toDecimalText() const
{
    const quint64 magnitude = m_cents < 0 ? 0 - static_cast<quint64>(m_cents) : static_cast<quint64>(m_cents);
    const QString places = QString::number(magnitude % 100).rightJustified(2, u'0');
    return (m_cents < 0 ? QStringLiteral("-") : QString()) + QString::number(magnitude / 100) + u'.' + places;
}

QString Money::format(const QString& mask) const
{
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
        if (euros > kMax / 100 || euros < kMin / 100)
            return std::nullopt;
        return Money::fromCents(euros * 100);
    }
    case QMetaType::ULongLong: {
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
        if (std::optional<Money> exact = Money::fromDecimalText(text, mode))
            return exact;
        return Money::fromGermanText(text);
    }
    default:
        return std::nullopt;
    }
}

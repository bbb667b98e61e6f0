#pragma once

#include <QMetaType>
#include <QString>
#include <QStringView>
#include <QVariant>

#include <compare>
#include <optional>

// How an amount that falls between two cents is rounded. HalfEven (to the even cent) is the
// rule wherever nothing else is agreed; HalfUp is the commercial rule (ties away from zero,
// -0.005 becomes -0.01).
enum class Rounding { HalfEven, HalfUp };

// The display mask of amounts: German separators, two places, the euro sign.
inline const QString kMoneyMask = QStringLiteral("#,##0.00 €");

// An amount of money in whole cents. Fees, prices, invoices and debits are never double:
// sums of many small amounts must come out exact. Arithmetic that leaves the 64-bit range
// throws DataError instead of wrapping.
class Money {
public:
    constexpr Money() = default;
    static constexpr Money fromCents(qint64 cents)
    {
        Money m;
        m.m_cents = cents;
        return m;
    }
    static Money fromEuros(qint64 euros);
    // Decimal text as SQL and the server write it ("1234.56", "-0.0050", "1e-3"): places
    // beyond the cents are rounded. Empty for anything else or an amount out of range.
    static std::optional<Money> fromDecimalText(QStringView text, Rounding mode = Rounding::HalfEven);
    // What a user types at a German desk: "1.234,56", "1234,5", "12,-", "-0,50 €", also "12.50".
    // More than two places or anything else is no amount: empty, never a guess.
    static std::optional<Money> fromGermanText(QStringView text);
    // A double by its 15 significant digits (what a DOUBLE column or a spin box meant).
    static std::optional<Money> fromDouble(double value, Rounding mode = Rounding::HalfEven);

    constexpr qint64 cents() const { return m_cents; }
    constexpr bool isZero() const { return m_cents == 0; }
    constexpr bool isNegative() const { return m_cents < 0; }

    Money operator-() const;
    Money operator+(Money other) const;
    Money operator-(Money other) const;
    Money& operator+=(Money other) { return *this = *this + other; }
    Money& operator-=(Money other) { return *this = *this - other; }
    Money operator*(qint64 count) const;
    friend Money operator*(qint64 count, Money amount) { return amount * count; }
    // This amount times numerator / denominator, rounded to whole cents (shares, rates, averages).
    Money scaled(qint64 numerator, qint64 denominator, Rounding mode = Rounding::HalfEven) const;
    // Rounded to `places` decimals (0: whole euros); two or more places keep the amount.
    Money rounded(int places, Rounding mode = Rounding::HalfEven) const;

    constexpr auto operator<=>(const Money&) const = default;

    // "1234.56", "-0.50": SQL and stored text, whatever the locale.
    QString toDecimalText() const;
    // In a float mask with German separators: "1.234,56 €" with the default mask; places the
    // mask does not show are rounded half to even.
    QString format(const QString& mask = kMoneyMask) const;

private:
    qint64 m_cents = 0;
};

Q_DECLARE_METATYPE(Money)

inline bool IsMoneyValue(const QVariant& value)
{
    return value.metaType() == QMetaType::fromType<Money>();
}

inline QVariant MoneyValue(Money amount)
{
    return QVariant::fromValue(amount);
}

// A value as an amount: Money itself, whole euros from integers, decimal text (or German
// input), a double by its 15 significant digits. Empty for NULL and anything else.
std::optional<Money> MoneyFromVariant(const QVariant& value, Rounding mode = Rounding::HalfEven);

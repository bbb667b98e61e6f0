#pragma once

#include <QDate>
#include <QList>

#include "data/core/money.h"

class Dataset;

// Interval codes and what the cost rows of a contract amount to over a billing period.
//
// An interval code is 10 * t + k: k the kind (0 one-off, 1 week, 2 month, 3 quarter,
// 4 half-year, 5 year, 6 contract year, 7 two weeks, 8 four weeks), t the billing mode (1 pro
// rata, 2 in advance, 3 whole intervals, 4 in advance and whole). One-off exists only as 10;
// codes whose t is not 1 to 4 are not billed. An invalid QDate is the unset date.

// An amount in cents held as an exact fraction: a cost row of B cents yields c * B / n cents for
// c of n days, and the pieces are summed without rounding. Callers round once, at the end.
class ExactCents {
public:
    ExactCents() = default;
    ExactCents(qint64 numerator, qint64 denominator); // throws DataError for a denominator <= 0
    static ExactCents of(Money amount) { return ExactCents(amount.cents(), 1); }

    qint64 numerator() const { return m_num; }
    qint64 denominator() const { return m_den; }
    bool isZero() const { return m_num == 0; }
    // Throws DataError when the exact sum leaves the 64-bit range.
    ExactCents operator+(const ExactCents& other) const;
    ExactCents& operator+=(const ExactCents& other) { return *this = *this + other; }
    bool operator==(const ExactCents& other) const = default; // both are kept in lowest terms
    // The amount rounded to whole cents.
    Money rounded(Rounding mode = Rounding::HalfUp) const;
    // Only for display and tests: euros as a double.
    double euros() const { return static_cast<double>(m_num) / static_cast<double>(m_den) / 100.0; }

private:
    qint64 m_num = 0;
    qint64 m_den = 1;
};

// The interval kinds and billing modes of a code.
constexpr int kIntervallEinmalig = 10;
constexpr int KostenIntervallArt(int code)
{
    return code % 10;
}
constexpr int KostenIntervallModus(int code)
{
    return code / 10;
}

// The first day of an interval for a day that lies in it (for contract years and two- and
// four-week steps: for its last day, so that Start(c, End(c, d)) gives back the begin).
QDate KostenIntervalStart(int code, const QDate& date);
// The last day of the interval that begins at, or contains, the date.
QDate KostenIntervalEnd(int code, const QDate& date);

// What one cost row of `betrag` (valid kostenVon to kostenBis) amounts to over the period von to
// bis of a contract valid gueltigAb to gueltigBis.
ExactCents CalcKostenBetrag(int code, Money betrag, QDate kostenVon, QDate kostenBis, QDate von, QDate bis,
                            const QDate& gueltigAb, const QDate& gueltigBis);

// One cost row as the sum reads it (tab_vertraege_kosten, tab_vertragsmodelle_kosten).
struct KostenZeile {
    int intervall = 0;
    Money betrag;
    QDate von;
    QDate bis;
};

// The sum over every cost row; afterwards von and bis are narrowed to the contract's validity.
ExactCents CalcVertragsKosten(const QList<KostenZeile>& kosten, QDate& von, QDate& bis, const QDate& gueltigAb,
                              const QDate& gueltigBis);
// The same over the rows of a dataset with the columns Kosten_Intervall, Kosten_Betrag,
// Kosten_Von and Kosten_Bis; it returns to the row it was on. A row that cannot be read
// raises (von and bis stay as passed): a sum that left a row out would be too low.
ExactCents CalcVertragsKosten(Dataset& kosten, QDate& von, QDate& bis, const QDate& gueltigAb, const QDate& gueltigBis);
// The rows of such a dataset (DataError for a row that cannot be read).
QList<KostenZeile> ReadKostenZeilen(Dataset& kosten);

/*
 * Works out what a contract's cost rows come to over a billing period, in exact fractions of a
 * cent. ReadKostenZeilen turns a dataset into plain rows, CalcVertragsKosten adds up what
 * CalcKostenBetrag yields for each, and that in turn walks the period interval by interval through
 * KostenIntervalEnd and KostenIntervalStart. Nothing is rounded on the way; amounts beyond 64 bits
 * and rows without amount or interval raise DataError.
 */
#include "contracts/record/contract_costs.h"

#include <limits>
#include <numeric>

#include "data/core/db_error.h"
#include "data/core/scope_guard.h"
#include "data/dataset/dataset.h"

namespace {
using Wide = __int128;

// Euclid on absolute values, since a numerator may be negative. For 0 and d it gives d, which
// reduces a zero sum to 0/1.
Wide wideGcd(Wide a, Wide b)
{
    a = a < 0 ? -a : a;
    while (b != 0) {
        const Wide r = a % b;
        a = b;
        b = r < 0 ? -r : r;
    }
    return a;
}

qint64 narrowed(Wide value)
{
    if (value > std::numeric_limits<qint64>::max() || value < std::numeric_limits<qint64>::min())
        throw DataError(QStringLiteral("Kalkulation: Betrag außerhalb des Rechenbereichs"));
    return static_cast<qint64>(value);
}

// Days as whole numbers; the unset date is 0 and so earlier than every day.
qint64 dayNumber(const QDate& date)
{
    return date.isValid() ? date.toJulianDay() : 0;
}

QDate mondayOf(const QDate& date)
{
    return date.addDays(1 - date.dayOfWeek());
}

QDate sundayOf(const QDate& date)
{
    return date.addDays(7 - date.dayOfWeek());
}

int quarterFirstMonth(const QDate& date)
{
    // The integer division picks the quarter: August gives (8 - 1) / 3 = 2 and 2 * 3 + 1 = 7,
    // July.
    return (date.month() - 1) / 3 * 3 + 1;
}

int halfYearFirstMonth(const QDate& date)
{
    return date.month() <= 6 ? 1 : 7;
}

QDate lastOfMonth(const QDate& firstOfMonth)
{
    return firstOfMonth.addMonths(1).addDays(-1);
}

// 1 and 3 take the interval at the date, 2 and 4 the following one; 0 for other modes.
int intervalShift(int code)
{
    switch (KostenIntervallModus(code)) {
    case 1:
    case 3:
        return 0;
    case 2:
    case 4:
        return 1;
    default:
        return -1;
    }
}
} // namespace

ExactCents::ExactCents(qint64 numerator, qint64 denominator)
{
    if (denominator <= 0)
        throw DataError(QStringLiteral("Kalkulation: ungültiger Nenner"));
    // g is at least 1 because the denominator is positive, and a zero numerator ends as 0/1. The
    // defaulted operator== relies on this reduction, as it compares the two fields as they stand.
    const qint64 g = std::gcd(numerator, denominator);
    m_num = g > 1 ? numerator / g : numerator;
    m_den = g > 1 ? denominator / g : denominator;
}

ExactCents ExactCents::operator+(const ExactCents& other) const
{
    // Least common denominator: 1/6 + 1/4 gives 6 / 2 * 4 = 12 and 2 + 3 = 5, so 5/12. The 64-bit
    // products fit in Wide; only the reduced result must fit in 64 bits.
    const Wide den = Wide(m_den) / wideGcd(m_den, other.m_den) * other.m_den;
    const Wide num = Wide(m_num) * (den / m_den) + Wide(other.m_num) * (den / other.m_den);
    const Wide g = wideGcd(num, den);
    return ExactCents(narrowed(num / g), narrowed(den / g));
}

Money ExactCents::rounded(Rounding mode) const
{
    return Money::fromCents(m_num).scaled(1, m_den, mode);
}

QDate KostenIntervalStart(int code, const QDate& x)
{
    const int shift = intervalShift(code);
    // The shift is -1 when the mode is not 1 to 4; such a code leaves the date as it is.
    if (shift < 0 || !x.isValid())
        return x;
    switch (KostenIntervallArt(code)) {
    case 1:
        return mondayOf(x).addDays(7 * shift);
    case 2:
        return QDate(x.year(), x.month(), 1).addMonths(shift);
    case 3:
        return QDate(x.year(), quarterFirstMonth(x), 1).addMonths(3 * shift);
    case 4:
        return QDate(x.year(), halfYearFirstMonth(x), 1).addMonths(6 * shift);
    case 5:
        return QDate(x.year() + shift, 1, 1);
    case 6:
        // Undoes KostenIntervalEnd; the year is taken off (and added again for the next one).
        return shift == 0 ? x.addDays(1).addYears(-1) : x.addDays(1).addYears(-1).addYears(1);
    case 7:
        return mondayOf(x).addDays(shift == 0 ? -7 : 7);
    case 8:
        return mondayOf(x).addDays(shift == 0 ? -21 : 7);
    default:
        return x;
    }
}

QDate KostenIntervalEnd(int code, const QDate& x)
{
    const int shift = intervalShift(code);
    if (shift < 0 || !x.isValid())
        return x;
    switch (KostenIntervallArt(code)) {
    case 1:
        return sundayOf(x).addDays(7 * shift);
    case 2:
        return lastOfMonth(QDate(x.year(), x.month(), 1).addMonths(shift));
    case 3:
        // The + 2 leads to the quarter's third month: code 13 on 15 August gives 30 September,
        // code 23 the end of the next quarter, 31 December.
        return lastOfMonth(QDate(x.year(), quarterFirstMonth(x), 1).addMonths(3 * shift + 2));
    case 4:
        return lastOfMonth(QDate(x.year(), halfYearFirstMonth(x), 1).addMonths(6 * shift + 5));
    case 5:
        return QDate(x.year() + shift, 12, 31);
    case 6:
        return shift == 0 ? x.addYears(1).addDays(-1) : x.addYears(1).addDays(-1).addYears(1);
    case 7:
        return sundayOf(x).addDays(shift == 0 ? 7 : 21);
    case 8:
        return sundayOf(x).addDays(shift == 0 ? 21 : 49);
    default:
        return x;
    }
}

ExactCents CalcKostenBetrag(int code, Money betrag, QDate kostenVon, QDate kostenBis, QDate von, QDate bis,
                            const QDate& gueltigAb, const QDate& gueltigBis)
{
    const int t = KostenIntervallModus(code);
    const int k = KostenIntervallArt(code);
    if (betrag.cents() <= 0 || t < 1 || t > 4 || !gueltigAb.isValid() || !bis.isValid())
        return {};
    // The period and the cost row narrowed to the contract, the period to the cost row.
    if (dayNumber(gueltigAb) > dayNumber(von))
        von = gueltigAb;
    if (gueltigBis.isValid() && gueltigBis < bis)
        bis = gueltigBis;
    if (dayNumber(gueltigAb) > dayNumber(kostenVon))
        kostenVon = gueltigAb;
    if (gueltigBis.isValid() && dayNumber(gueltigBis) < dayNumber(kostenBis))
        kostenBis = gueltigBis;
    // A one-off falls on its first day alone. Kind 0 makes every interval one day long, so that
    // day carries the full amount, or nothing when it lies outside the period.
    if (k == 0)
        kostenBis = kostenVon;
    if (kostenVon > von)
        von = kostenVon;
    // An unset date sorts before every valid one, so without isValid() an open-ended row would
    // empty the period.
    if (kostenBis.isValid() && kostenBis < bis)
        bis = kostenBis;

    ExactCents sum;
    for (QDate u = von; u <= bis;) {
        // 10 + k selects the interval at u for every billing mode; with the row's own code, modes
        // 2 and 4 would get the following one. The start is taken from e because kinds 6 to 8
        // count back from the last day.
        const QDate e = KostenIntervalEnd(10 + k, u);
        const QDate s = KostenIntervalStart(10 + k, e);
        const qint64 n = s.daysTo(e) + 1;
        qint64 c = n;
        // Modes 1 and 2 count days: 3000 cents a month from 11 to 20 April start at n = 30, lose
        // 10 days here and 10 below, and yield 10 * 3000 / 30 = 1000. Modes 3 and 4 take all n
        // days or none.
        if (von > s) {
            if (t <= 2)
                c -= s.daysTo(von);
            else if (t == 4 && kostenVon < von)
                c = 0; // the row ran before the period: billed in advance already
        }
        if (bis < e) {
            if (t <= 2)
                c -= bis.daysTo(e);
            else if (t == 3 && kostenBis.isValid() && kostenBis > bis)
                c = 0; // the row goes on: the whole interval is billed with the next period
        }
        if (c > 0)
            sum += ExactCents(narrowed(Wide(c) * betrag.cents()), n);
        u = e.addDays(1);
    }
    return sum;
}

ExactCents CalcVertragsKosten(const QList<KostenZeile>& kosten, QDate& von, QDate& bis, const QDate& gueltigAb,
                              const QDate& gueltigBis)
{
    ExactCents sum;
    for (const KostenZeile& row : kosten)
        sum += CalcKostenBetrag(row.intervall, row.betrag, row.von, row.bis, von, bis, gueltigAb, gueltigBis);
    // Narrowed only after the loop, so a DataError from a row leaves the caller's dates as passed.
    // The rows don't depend on it: CalcKostenBetrag narrows its own copies.
    if (dayNumber(gueltigAb) > dayNumber(von))
        von = gueltigAb;
    if (gueltigBis.isValid() && gueltigBis < bis)
        bis = gueltigBis;
    return sum;
}

QList<KostenZeile> ReadKostenZeilen(Dataset& kosten)
{
    kosten.disableControls();
    const Bookmark back = kosten.bookmark();
    // Set up before the first field access, so the row and the controls are also restored when a
    // DataError leaves the loop.
    const ScopeGuard restore([&kosten, &back] {
        if (kosten.bookmarkValid(back))
            kosten.gotoBookmark(back);
        kosten.enableControls();
    });
    const Field& intervall = kosten.fieldByName(QStringLiteral("Kosten_Intervall"));
    const Field& betrag = kosten.fieldByName(QStringLiteral("Kosten_Betrag"));
    const Field& kostenVon = kosten.fieldByName(QStringLiteral("Kosten_Von"));
    const Field& kostenBis = kosten.fieldByName(QStringLiteral("Kosten_Bis"));
    QList<KostenZeile> rows;
    for (kosten.first(); !kosten.eof(); kosten.next()) {
        if (betrag.isNull() || intervall.isNull())
            throw DataError(QStringLiteral("Kalkulation: Kostenzeile ohne Betrag oder Intervall"));
        rows << KostenZeile{intervall.asInteger(), betrag.asMoney(), kostenVon.asDate(), kostenBis.asDate()};
    }
    return rows;
}

ExactCents CalcVertragsKosten(Dataset& kosten, QDate& von, QDate& bis, const QDate& gueltigAb, const QDate& gueltigBis)
{
    return CalcVertragsKosten(ReadKostenZeilen(kosten), von, bis, gueltigAb, gueltigBis);
}

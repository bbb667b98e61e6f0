/*
 * Checks how the cost rows of a contract become an amount for a billing period, and which interval
 * a code assigns to a date. Amounts stay exact fractions of a cent for one row and for a sum, and
 * rounding is applied to the finished sum. The function that sums the rows takes the period's
 * dates as variables and can move the start to the contract's begin, so the order of calls within
 * a test matters. It works on a list of rows or on a dataset, and a failed call has to leave the
 * dates, the cursor and the controls as they were.
 */
#include <gtest/gtest.h>

#include "contracts/record/contract_costs.h"
#include "data/core/db_error.h"
#include "data/dataset/dataset.h"
#include "support/qstring_print.h"
#include "support/text.h"

namespace {

Money cents(qint64 value)
{
    return Money::fromCents(value);
}

// In these cases codes 11, 12, 13 and 16 share the amount out by days, while 31, 32 and 42 bill a
// whole interval or nothing. One-off code 10 is billed in the period that holds its date or,
// without a date, the contract's begin, and not once the contract has ended.
TEST(ContractCosts, AmountsOfOneCostRowAreExactFractions)
{
    const struct {
        const char* what;
        int code;
        qint64 betrag;
        // A null text leaves the date out: a cost row without limits, a period without an end, or
        // a contract without a begin or end.
        const char* kostenVon;
        const char* kostenBis;
        const char* von;
        const char* bis;
        const char* gueltigAb;
        const char* gueltigBis;
        // The expected cents as num / den, before any rounding. 3000 cents for 17 of January's 31
        // days are 3000 * 17 / 31 = 51000/31; 9000 for February and March 2024 are 60 of the
        // quarter's 91 days.
        qint64 num;
        qint64 den;
    } cases[] = {
        {"monthly, 17 of 31 days", 12, 3000, nullptr, nullptr, "2023-01-15", "2023-01-31", "2022-01-01", nullptr, 51000,
         31},
        {"monthly, all January", 12, 3000, nullptr, nullptr, "2023-01-01", "2023-01-31", "2022-01-01", nullptr, 3000,
         1},
        {"monthly, half a 28-day February", 12, 3000, nullptr, nullptr, "2023-02-01", "2023-02-14", "2022-01-01",
         nullptr, 1500, 1},
        {"whole intervals", 32, 3000, nullptr, nullptr, "2023-01-15", "2023-01-31", "2022-01-01", nullptr, 3000, 1},
        {"in advance whole, row ran before", 42, 3000, "2022-06-01", nullptr, "2023-01-15", "2023-01-31", "2022-01-01",
         nullptr, 0, 1},
        {"in advance whole, row begins", 42, 3000, "2023-01-15", nullptr, "2023-01-15", "2023-01-31", "2022-01-01",
         nullptr, 3000, 1},
        {"weekly, Wednesday to Sunday", 11, 1250, nullptr, nullptr, "2024-03-06", "2024-03-10", "2024-01-01", nullptr,
         6250, 7},
        {"whole weeks, open row, ends Wednesday", 31, 1250, nullptr, nullptr, "2024-03-04", "2024-03-06", "2024-01-01",
         nullptr, 1250, 1},
        {"whole weeks, row goes on", 31, 1250, nullptr, "2024-06-30", "2024-03-04", "2024-03-06", "2024-01-01", nullptr,
         0, 1},
        {"contract year of 366 days, one day", 16, 36600, nullptr, nullptr, "2024-01-15", "2024-01-15", "2024-01-15",
         nullptr, 100, 1},
        {"contract year, whole", 16, 36600, nullptr, nullptr, "2024-01-15", "2025-01-14", "2024-01-15", nullptr, 36600,
         1},
        {"one-off after the contract's end", 10, 2500, "2024-07-01", nullptr, "2024-07-01", "2024-07-31", "2024-01-01",
         "2024-06-30", 0, 1},
        {"undated one-off in the begin's period", 10, 2500, nullptr, nullptr, "2024-01-01", "2024-01-31", "2024-01-10",
         nullptr, 2500, 1},
        {"undated one-off in a later period", 10, 2500, nullptr, nullptr, "2024-02-01", "2024-02-29", "2024-01-10",
         nullptr, 0, 1},
        {"no period end", 12, 3000, nullptr, nullptr, "2024-01-01", nullptr, "2024-01-01", nullptr, 0, 1},
        {"contract not begun", 12, 3000, nullptr, nullptr, "2024-01-01", "2024-01-31", nullptr, nullptr, 0, 1},
        {"amount 0", 12, 0, nullptr, nullptr, "2024-01-01", "2024-01-31", "2024-01-01", nullptr, 0, 1},
        {"code 0 to 9 is not billed", 2, 3000, nullptr, nullptr, "2024-01-01", "2024-01-31", "2024-01-01", nullptr, 0,
         1},
        {"code 52 is not billed", 52, 3000, nullptr, nullptr, "2024-01-01", "2024-01-31", "2024-01-01", nullptr, 0, 1},
        {"quarter, two months of it", 13, 9000, nullptr, nullptr, "2024-02-01", "2024-03-31", "2024-01-01", nullptr,
         9000 * 60, 91},
        {"monthly over three months, pro rata at both ends", 12, 3100, nullptr, nullptr, "2023-01-02", "2023-03-30",
         "2022-01-01", nullptr, 9100, 1},
    };
    for (const auto& c : cases) {
        // A period over several intervals is shared out in each one by its own length: 3100 a
        // month from 2 January to 30 March 2023 gives 3100 * 30 / 31 = 3000, then 3100 for all of
        // February, then 3000 again, 9100 together.
        const ExactCents amount = CalcKostenBetrag(c.code, cents(c.betrag), D(c.kostenVon), D(c.kostenBis), D(c.von),
                                                   D(c.bis), D(c.gueltigAb), D(c.gueltigBis));
        EXPECT_EQ(amount, ExactCents(c.num, c.den))
            << c.what << ": " << amount.numerator() << "/" << amount.denominator();
    }
}

TEST(ContractCosts, SumsOverRowsStayExactAndRoundOnce)
{
    // Three monthly rows of 10.00 over 17 of 31 days: each 17000/31 cents, together 51000/31,
    // which rounds once to 16.45 €; rounding every row would give 3 x 5.48 = 16.44 €.
    const QList<KostenZeile> rows(3, KostenZeile{12, cents(1000), {}, {}});
    // Not const, because the call may write the narrowed period back into these variables.
    QDate von = D("2023-01-15");
    QDate bis = D("2023-01-31");
    const ExactCents full = CalcVertragsKosten(rows, von, bis, D("2022-01-01"), {});
    EXPECT_EQ(full, ExactCents(51000, 31));
    EXPECT_EQ(full.rounded(), cents(1645));
    // The contract began in 2022, before the period, so nothing is narrowed and the next call
    // still starts from the full 17 days.
    EXPECT_EQ(von, D("2023-01-15"));

    // A contract from the 20th: the period is narrowed to it.
    const ExactCents later = CalcVertragsKosten(rows, von, bis, D("2023-01-20"), D("2023-01-31"));
    // From the 20th to the 31st are 12 days: 3 * 1000 * 12 / 31 = 36000/31 = 1161.29 cents,
    // rounded to 1161.
    EXPECT_EQ(later, ExactCents(36000, 31));
    EXPECT_EQ(later.rounded(), cents(1161));
    EXPECT_EQ(von, D("2023-01-20"));
    EXPECT_EQ(bis, D("2023-01-31"));
}

// A row without an amount must raise instead of counting as 0, which would bill too little
// unnoticed. The failure may leave no trace in the caller's dates or dataset.
TEST(ContractCosts, ADatasetRowThatCannotBeReadRaises)
{
    Dataset kosten;
    kosten.addField(S("Kosten_Intervall"), FieldType::Integer);
    kosten.addField(S("Kosten_Betrag"), FieldType::Bcd);
    kosten.addField(S("Kosten_Von"), FieldType::Date);
    kosten.addField(S("Kosten_Bis"), FieldType::Date);
    kosten.createDataSet();
    // The empty QVariant leaves the second row's amount NULL. The row's own dates are not set in
    // any of the three, so all of them cover the whole period.
    for (const QVariant& betrag : {MoneyValue(cents(3000)), QVariant(), MoneyValue(cents(1200))}) {
        kosten.append();
        kosten.fieldByName(S("Kosten_Intervall")).setValue(12);
        kosten.fieldByName(S("Kosten_Betrag")).setValue(betrag);
        kosten.post();
    }
    kosten.first();
    // Stands on the second row, neither first nor last, so that a cursor left at either end by the
    // summing would show up below.
    kosten.next();
    QDate von = D("2023-01-01");
    QDate bis = D("2023-01-31");
    // The contract begins on the 10th, after the period's start, so a call that narrowed the dates
    // before reading the rows would already have changed von when it raised.
    EXPECT_THROW(CalcVertragsKosten(kosten, von, bis, D("2023-01-10"), {}), DataError);
    EXPECT_EQ(von, D("2023-01-01")); // as passed
    EXPECT_EQ(kosten.recNo(), 2);    // back on its row
    EXPECT_FALSE(kosten.controlsDisabled());

    // Edits the current row, and so relies on the cursor being back on the row with the missing
    // amount. An entered 0 is readable: all of January then sums to 3000 + 0 + 1200 = 4200.
    kosten.edit();
    kosten.fieldByName(S("Kosten_Betrag")).setValue(MoneyValue(cents(0)));
    kosten.post();
    EXPECT_EQ(CalcVertragsKosten(kosten, von, bis, D("2022-01-01"), {}), ExactCents(4200, 1));
}

// With first digit 1 the interval is the one holding the date, with 2 or 4 the one after it: for
// Wednesday 6 March 2024, code 11 gives 4 to 10 March and code 21 gives 11 to 17 March. Codes 10
// and 52 have no interval and return the date itself.
TEST(ContractCosts, IntervalStartAndEndByCode)
{
    const struct {
        int code;
        const char* date;
        const char* start;
        const char* end;
    } cases[] = {
        {11, "2024-03-06", "2024-03-04", "2024-03-10"}, {21, "2024-03-06", "2024-03-11", "2024-03-17"},
        {12, "2024-02-10", "2024-02-01", "2024-02-29"}, {42, "2024-01-31", "2024-02-01", "2024-02-29"},
        {13, "2024-05-31", "2024-04-01", "2024-06-30"}, {23, "2024-11-05", "2025-01-01", "2025-03-31"},
        {14, "2024-07-01", "2024-07-01", "2024-12-31"}, {24, "2024-07-01", "2025-01-01", "2025-06-30"},
        {15, "2024-05-05", "2024-01-01", "2024-12-31"}, {45, "2024-05-05", "2025-01-01", "2025-12-31"},
        {10, "2024-05-05", "2024-05-05", "2024-05-05"}, {52, "2024-05-05", "2024-05-05", "2024-05-05"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(KostenIntervalStart(c.code, D(c.date)), D(c.start)) << c.code << " " << c.date;
        EXPECT_EQ(KostenIntervalEnd(c.code, D(c.date)), D(c.end)) << c.code << " " << c.date;
    }
    EXPECT_EQ(KostenIntervalEnd(13, D("2024-05-10")), D("2024-06-30"));
    // A contract year runs from the given date, not from 1 January, and ends the day before its
    // anniversary.
    EXPECT_EQ(KostenIntervalEnd(16, D("2024-01-15")), D("2025-01-14"));
    // Codes 17 and 18 count from the Monday of the date's week, here 4 March: 14 days end on 17
    // March, 28 days on 31 March.
    EXPECT_EQ(KostenIntervalEnd(17, D("2024-03-06")), D("2024-03-17"));
    EXPECT_EQ(KostenIntervalEnd(18, D("2024-03-06")), D("2024-03-31"));
}

TEST(ContractCosts, StartUndoesEndForContractYearsAndWeekSteps)
{
    // The three years include a leap year, so year ends on both sides of 29 February 2024 are
    // covered. The assertions stop at the first bad day instead of reporting hundreds.
    for (QDate d = D("2023-01-01"); d <= D("2025-12-31"); d = d.addDays(1)) {
        // A contract year begun on 29 February has no such day a year later to count back from, so
        // the way back arrives at 28 February.
        const bool leapDay = d.month() == 2 && d.day() == 29;
        ASSERT_EQ(KostenIntervalStart(16, KostenIntervalEnd(16, d)), leapDay ? d.addDays(-1) : d)
            << d.toString(Qt::ISODate).toStdString();
        // Qt numbers Monday 1 to Sunday 7: for a Wednesday 1 - 3 = -2 days lead to its Monday. The
        // week steps forget the weekday they were given, so only that Monday can come back.
        const QDate monday = d.addDays(1 - d.dayOfWeek());
        ASSERT_EQ(KostenIntervalStart(17, KostenIntervalEnd(17, d)), monday) << d.toString(Qt::ISODate).toStdString();
        ASSERT_EQ(KostenIntervalStart(18, KostenIntervalEnd(18, d)), monday) << d.toString(Qt::ISODate).toStdString();
    }
}

} // namespace

/*
 * Checks that amounts kept as whole cents in a 64-bit integer stay exact on their way through
 * text, doubles, variants, dataset fields and database columns. The first part tests the amount
 * type alone with tables of cases, the second puts it into currency fields of an in-memory
 * dataset, and the third sends it to the server and back. Conversions are run under several
 * locales because neither SQL literals nor German text may depend on the process locale.
 * Unreadable input is expected as an empty optional from the conversion functions, but as a
 * DataError from arithmetic and fields.
 */
#include <QDate>
#include <QVariant>

#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <iterator>
#include <limits>
#include <optional>

#include "data/core/conversions.h"
#include "data/core/db_error.h"
#include "data/core/money.h"
#include "data/core/sql_literals.h"
#include "data/dataset/dataset.h"
#include "data/dataset/dataset_helpers.h"
#include "data/dataset/dataset_row_values.h"
#include "data/dataset/statement_builders.h"
#include "locale_test.h"
#include "money_print.h"
#include "support/test_database.h"
#include "support/text.h"

namespace {
// The largest amount is 92233720368547758.07 euros. The smallest lies one cent further from zero,
// so negating it does not fit, and several cases below depend on that asymmetry.
constexpr qint64 kMaxCents = std::numeric_limits<qint64>::max();
constexpr qint64 kMinCents = std::numeric_limits<qint64>::min();

Money cents(qint64 value)
{
    return Money::fromCents(value);
}

// Expected amount of a case: std::nullopt for "no amount".
using Cents = std::optional<qint64>;

// Keeps the result optional, so one comparison covers both outcomes: a rejected text must equal
// nullopt, and a rejected text read as zero would fail.
std::optional<Money> amountOf(Cents c)
{
    return c ? std::optional<Money>(cents(*c)) : std::nullopt;
}
} // namespace

// ---------------------------------------------------------------- the type

class MoneyLocale : public LocaleParamTest {};

TEST_P(MoneyLocale, DecimalTextIsRoundedToCentsHalfEvenOrHalfUp)
{
    // The two rules differ only on an exact tie. 12.125 is 1212.5 cents, which goes to the even
    // 1212 or up to 1213, while 0.015 is 1.5 cents and gives 2 either way. A single digit beyond
    // the tie decides it, as in 12.1250001. Rounding comes before the range check:
    // 92233720368547758.075 would round to one cent above the maximum and is refused under both
    // rules. Huge negative exponents give zero, huge positive ones no amount.
    const struct {
        const char* text;
        Cents halfEven;
        Cents halfUp;
    } cases[] = {
        {"12.125", 1212, 1213},
        {"0.005", 0, 1},
        {"0.015", 2, 2},
        {"0.025", 2, 3},
        {"-0.005", 0, -1},
        {"-0.015", -2, -2},
        {"-1.50", -150, -150},
        {"-0.0050", 0, -1},
        {"12.1250001", 1213, 1213},
        {"12.1249999", 1212, 1212},
        {"0.0049999", 0, 0},
        {"12345678.9123", 1234567891, 1234567891},
        {"000012.30", 1230, 1230},
        {".5", 50, 50},
        {"7.", 700, 700},
        {"+3", 300, 300},
        {"1e-3", 0, 0},
        {"1.5E1", 1500, 1500},
        {"2.5e-2", 2, 3},
        {"0.30000000000000004", 30, 30},
        {"1e-99999999999", 0, 0},
        {"92233720368547758.07", kMaxCents, kMaxCents},
        {"-92233720368547758.07", -kMaxCents, -kMaxCents},
        {"-92233720368547758.08", kMinCents, kMinCents},
        {"-92233720368547758.09", std::nullopt, std::nullopt},
        {"92233720368547758.08", std::nullopt, std::nullopt},
        {"92233720368547758.075", std::nullopt, std::nullopt},
        {"1e99999999999", std::nullopt, std::nullopt},
        {"", std::nullopt, std::nullopt},
        {".", std::nullopt, std::nullopt},
        {"abc", std::nullopt, std::nullopt},
        {"1,5", std::nullopt, std::nullopt},
        {"1.2.3", std::nullopt, std::nullopt},
        {"--1", std::nullopt, std::nullopt},
        {"0x10", std::nullopt, std::nullopt},
        {"e5", std::nullopt, std::nullopt},
        {"12 €", std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Money::fromDecimalText(S(c.text)), amountOf(c.halfEven)) << c.text;
        EXPECT_EQ(Money::fromDecimalText(S(c.text), Rounding::HalfUp), amountOf(c.halfUp)) << c.text;
    }
}

TEST_P(MoneyLocale, DoublesCountByTheirFifteenDigits)
{
    // 0.015 is a little below 0.015 in binary; its decimal reading decides, not the binary error.
    const struct {
        // 0.1 + 0.2 is stored as 0.30000000000000004 and reads as 0.3 at fifteen digits.
        // Not-a-number, infinity and values beyond the cent range have no amount.
        double value;
        Cents halfEven;
        Cents halfUp;
    } cases[] = {
        {0.015, 2, 2},
        {12.125, 1212, 1213},
        {0.1 + 0.2, 30, 30},
        {-0.005, 0, -1},
        {1234.5, 123450, 123450},
        {33.333333333333336, 3333, 3333},
        {std::nan(""), std::nullopt, std::nullopt},
        {1e300, std::nullopt, std::nullopt},
        {-std::numeric_limits<double>::infinity(), std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Money::fromDouble(c.value), amountOf(c.halfEven)) << c.value;
        EXPECT_EQ(Money::fromDouble(c.value, Rounding::HalfUp), amountOf(c.halfUp)) << c.value;
    }
}

TEST_P(MoneyLocale, GermanTextFormatsAndParsesBack)
{
    // Amounts between -1 and 0 euros need care: the euro part of -50 cents is 0 and carries no
    // sign, so the minus has to come from the whole amount.
    const struct {
        qint64 cents;
        const char* shown;
    } cases[] = {
        {123456, "1.234,56 €"},
        {-50, "-0,50 €"},
        {0, "0,00 €"},
        {5, "0,05 €"},
        {-123456789, "-1.234.567,89 €"},
        {100000, "1.000,00 €"},
        {kMaxCents, "92.233.720.368.547.758,07 €"},
        {-kMaxCents, "-92.233.720.368.547.758,07 €"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(cents(c.cents).format(), S(c.shown));
        EXPECT_EQ(Money::fromGermanText(S(c.shown)), cents(c.cents)) << c.shown;
        // The plain edit text a field gives comes back as well.
        EXPECT_EQ(Money::fromGermanText(cents(c.cents).format(S("0.00"))), cents(c.cents)) << c.shown;
    }

    // The sign follows the rounded value: -40 cents under a mask without decimals becomes 0 and
    // shows no minus, while -5 cents at two places keeps it. Rounding also comes before the choice
    // of section, which is why -40 lands in the zero section. A # place drops a trailing zero, a 0
    // place pads with one.
    const struct {
        qint64 cents;
        const char* mask;
        const char* shown;
    } masks[] = {
        {123456, "#,##0.00", "1.234,56"},
        {123456, "0.00", "1234,56"},
        {123456, "0.000 EUR", "1234,560 EUR"},
        {1230, "#,##0.0#", "12,3"},
        {1250, "#,##0", "12"}, // places the mask leaves out round half to even
        {1350, "#,##0", "14"},
        {-1250, "0", "-12"},
        {-40, "0", "0"},
        {1225, "0.0", "12,2"},
        {-5, "#,##0.00 €", "-0,05 €"},
        // Quoted text and the sections positive;negative;zero of the class library's masks.
        {100, "00'.';00'.';''", "01."},
        {0, "00'.';00'.';''", ""},
        {-250, "0.00;(0.00);'null'", "(2,50)"},
        {-40, "0;(0);'null'", "null"},   // zero at the mask's places
        {-250, "0.00;;'null'", "-2,50"}, // an empty section is the first one
        {123456, "'Nr. 0' 0", "Nr. 0 1235"},
    };
    for (const auto& m : masks)
        EXPECT_EQ(cents(m.cents).format(S(m.mask)), S(m.shown)) << m.mask;
}

TEST_P(MoneyLocale, GermanInputIsReadOrRejectedWithoutGuessing)
{
    // Points are accepted as grouping only when each group after the first has three digits, so
    // 1.2345, 1.23.4 and 12.34,5 are refused. The single exception is one point followed by one or
    // two digits, which is read as a decimal point. Other scripts' digits, exponents and hex are
    // no amounts, and the last case is well formed but exceeds the 64-bit range.
    const struct {
        const char* text;
        Cents amount;
    } cases[] = {
        {"1.234,56", 123456},
        {"1234,5", 123450},
        {"12,-", 1200},
        {"12,--", 1200},
        {"12,–", 1200},
        {" 12,50€ ", 1250},
        {"-0,50 €", -50},
        {"12 EUR", 1200},
        {"€ 7", 700},
        {",5", 50},
        {"+3", 300},
        {"12.50", 1250}, // a point with two places is the decimal point typed on the main keyboard
        {"12.5", 1250},
        {"1.234", 123400}, // with three it groups thousands
        {"1.234.567,8", 123456780},
        {"0", 0},
        {"", std::nullopt},
        {"€", std::nullopt},
        {"-", std::nullopt},
        {"abc", std::nullopt},
        {"1,234", std::nullopt}, // three places are no amount of cents
        {"1.2345", std::nullopt},
        {"12,5,0", std::nullopt},
        {"1.23.4", std::nullopt},
        {"12.34,5", std::nullopt},
        {"1..2", std::nullopt},
        {"12,5x", std::nullopt},
        {"12,-5", std::nullopt},
        {",-", std::nullopt},
        {"1e3", std::nullopt},
        {"0x10", std::nullopt},
        {"١٢", std::nullopt},
        {"99.999.999.999.999.999,99", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Money::fromGermanText(S(c.text)), amountOf(c.amount)) << c.text;
}

TEST_P(MoneyLocale, SqlLiteralsUseThePointWhateverTheLocale)
{
    // The smallest amount is included because a formatter that first negates the cents would
    // overflow on it. Reading each literal back proves that no digit is lost, even at nineteen
    // digits.
    const struct {
        qint64 cents;
        const char* literal;
    } cases[] = {
        {123456, "1234.56"},
        {-50, "-0.50"},
        {5, "0.05"},
        {0, "0.00"},
        {-100, "-1.00"},
        {kMaxCents, "92233720368547758.07"},
        {kMinCents, "-92233720368547758.08"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(sqlfMoney(cents(c.cents)), S(c.literal));
        EXPECT_EQ(MoneyValue(cents(c.cents)).toString(), S(c.literal));
        EXPECT_EQ(Money::fromDecimalText(S(c.literal)), cents(c.cents)) << c.literal;
    }
    // With the second argument set, the literal comes inside double quotes.
    EXPECT_EQ(sqlfMoney(cents(1999), true), S("\"19.99\""));
}

INSTANTIATE_TEST_SUITE_P(Locales, MoneyLocale, kTestLocales);

TEST(Money, SumsOfSmallAmountsAreExact)
{
    // One cent has no exact binary fraction, so ten thousand additions in double would drift.
    // Counted in cents, the sum is exactly 100 euros.
    Money sum;
    for (int i = 0; i < 10000; ++i)
        sum += *Money::fromDecimalText(S("0.01"));
    EXPECT_EQ(sum, cents(10000));
    EXPECT_EQ(cents(1) * 10000, cents(10000));
    EXPECT_EQ(3 * cents(10), cents(30));
    EXPECT_EQ(*Money::fromDecimalText(S("0.1")) + *Money::fromDecimalText(S("0.2")), *Money::fromDecimalText(S("0.3")));
    EXPECT_EQ(cents(100) - cents(250), cents(-150));
    EXPECT_EQ(-cents(150), cents(-150));
    EXPECT_LT(cents(-1), cents(0));
    EXPECT_GT(cents(1), cents(0));
    EXPECT_TRUE(Money().isZero());
    EXPECT_TRUE(cents(-1).isNegative());
    EXPECT_EQ(CentsToValue(1999), cents(1999));
    EXPECT_EQ(Money::fromEuros(-12), cents(-1200));
}

TEST(Money, SharesAndRatesRoundByTheChosenRule)
{
    // 1150 cents at 19/100 make 218.5, hence 218 or 219; 1050 make 199.5, and both rules give 200.
    // A negative denominator flips the sign like a negative numerator, and half up moves ties away
    // from zero, so -2.5 becomes -3. In the case of the maximum times 3/3 the product leaves 64
    // bits although the result fits, so the intermediate value must not overflow.
    const struct {
        qint64 cents;
        qint64 numerator;
        qint64 denominator;
        qint64 halfEven;
        qint64 halfUp;
    } cases[] = {
        {100, 1, 3, 33, 33},
        {200, 1, 3, 67, 67},
        {5, 1, 2, 2, 3},
        {15, 1, 2, 8, 8},
        {-5, 1, 2, -2, -3},
        {5, 1, -2, -2, -3},
        {-5, -1, 2, 2, 3},
        {1150, 19, 100, 218, 219},
        {1050, 19, 100, 200, 200},
        {12, 0, 7, 0, 0},
        {kMaxCents, 3, 3, kMaxCents, kMaxCents},
        {kMaxCents, -1, 1, -kMaxCents, -kMaxCents},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(cents(c.cents).scaled(c.numerator, c.denominator), cents(c.halfEven))
            << c.cents << " * " << c.numerator << "/" << c.denominator;
        EXPECT_EQ(cents(c.cents).scaled(c.numerator, c.denominator, Rounding::HalfUp), cents(c.halfUp))
            << c.cents << " * " << c.numerator << "/" << c.denominator;
    }

    // The places are decimals of a euro: 0 rounds to whole euros, 1 to ten cents and 2 leaves the
    // amount alone. 1225 cents at one place is a tie between 1220 and 1230, and the even digit 2
    // wins unless half up is chosen.
    const struct {
        qint64 cents;
        int places;
        qint64 halfEven;
        qint64 halfUp;
    } rounding[] = {
        {1250, 0, 1200, 1300}, {1350, 0, 1400, 1400}, {-1250, 0, -1200, -1300},
        {1215, 1, 1220, 1220}, {1225, 1, 1220, 1230}, {1225, 2, 1225, 1225},
        {49, 0, 0, 0},         {-51, 0, -100, -100},
    };
    for (const auto& r : rounding) {
        EXPECT_EQ(cents(r.cents).rounded(r.places), cents(r.halfEven)) << r.cents << " to " << r.places;
        EXPECT_EQ(cents(r.cents).rounded(r.places, Rounding::HalfUp), cents(r.halfUp)) << r.cents << " to " << r.places;
    }
}

TEST(Money, OverflowRaisesInsteadOfWrapping)
{
    const Money max = cents(kMaxCents);
    const Money min = cents(kMinCents);
    // Each case leaves the range by its own route. The minimum has no positive counterpart, so
    // negating it, multiplying it by -1 and scaling it by -1/1 all fail. Rounding the maximum to
    // ten cents would go up from a final 7 to 10, and the euro case is the first whole amount
    // whose cents no longer fit.
    const std::function<Money()> overflows[] = {
        [&] { return max + cents(1); },
        [&] { return min - cents(1); },
        [&] { return -min; },
        [&] { return max * 2; },
        [&] { return min * -1; },
        [&] { return max.scaled(3, 2); },
        [&] { return min.scaled(-1, 1); },
        [&] { return max.rounded(1); },
        [&] { return Money::fromEuros(kMaxCents / 100 + 1); },
        [&] {
            Money m = max;
            return m += cents(1);
        },
    };
    for (size_t i = 0; i < std::size(overflows); ++i) {
        try {
            // The result is dropped because the call itself must throw; reaching the next line is
            // the failure.
            overflows[i]();
            ADD_FAILURE() << "no error in case " << i;
        } catch (const DataError& e) {
            EXPECT_TRUE(e.message().startsWith(S("Betragsüberlauf: "))) << e.message().toStdString();
        }
    }
    EXPECT_THROW(cents(100).scaled(1, 0), DataError);
    EXPECT_EQ(max - max, Money());
    // The two ends of the range may meet: the sum is -1 cent because the negative side is one
    // longer, and no step overflows.
    EXPECT_EQ(min + max, cents(-1));
}

TEST(Money, VariantsHoldAmountsAndConvertOnlyWhatIsClear)
{
    // The variant's type decides the unit. An integer means euros, so 5 becomes 500 cents and the
    // largest cent count, taken as euros, no longer fits. Only a money variant carries cents
    // directly. Text may use the decimal point or the German comma, while booleans and dates are
    // refused instead of being turned into numbers.
    const struct {
        QVariant value;
        Cents amount;
    } cases[] = {
        {MoneyValue(cents(-5)), -5},
        {QVariant(5), 500}, // whole euros, as a currency field has always taken integers
        {QVariant(qint64(-7)), -700},
        {QVariant(12.125), 1212},
        {QVariant(S("1234.5600")), 123456},
        {QVariant(S("12,50")), 1250},
        {QVariant(QByteArray("0.015")), 2},
        {QVariant(), std::nullopt},
        {QVariant(true), std::nullopt},
        {QVariant(S("zwölf")), std::nullopt},
        {QVariant(std::numeric_limits<qulonglong>::max()), std::nullopt},
        {QVariant(kMaxCents), std::nullopt},
        {QVariant(QDate(2024, 1, 1)), std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MoneyFromVariant(c.value), amountOf(c.amount)) << c.value.toString().toStdString();
    EXPECT_EQ(MoneyFromVariant(QVariant(0.005), Rounding::HalfUp), cents(1));

    EXPECT_TRUE(IsMoneyValue(MoneyValue(cents(1))));
    EXPECT_FALSE(IsMoneyValue(QVariant(1)));
    EXPECT_EQ(MoneyValue(cents(1250)), MoneyValue(cents(1250)));
    EXPECT_NE(MoneyValue(cents(1250)), MoneyValue(cents(1251)));
}

// ---------------------------------------------------------------- currency fields

namespace {
// An in-memory dataset with one field of each kind that matters here: integer, currency, Bcd and
// float. The fields have to be declared before createDataSet, which makes the dataset usable
// without a statement or a server.
struct Amounts {
    Dataset ds;
    Amounts()
    {
        ds.addField(S("Nr"), FieldType::Integer);
        ds.addField(S("Betrag"), FieldType::Currency);
        ds.addField(S("Wert"), FieldType::Bcd);
        ds.addField(S("Messung"), FieldType::Float);
        ds.createDataSet();
    }
    // Takes a variant so that a test can store German text, a money value or NULL through the same
    // path.
    void add(int nr, const QVariant& betrag)
    {
        ds.append();
        ds.fieldByName(S("Nr")).setValue(nr);
        ds.fieldByName(S("Betrag")).setValue(betrag);
        ds.post();
    }
    Field& betrag() { return ds.fieldByName(S("Betrag")); }
    // Lists the row numbers in the dataset's current sort order and filter. It moves the cursor to
    // the end, so a caller that needs a particular row must position it again afterwards.
    QList<int> order()
    {
        QList<int> nrs;
        for (ds.first(); !ds.eof(); ds.next())
            nrs << ds.fieldByName(S("Nr")).asInteger();
        return nrs;
    }
};
} // namespace

TEST(CurrencyField, HoldsMoneyAndShowsGermanText)
{
    Amounts a;
    a.add(1, S("1.234,56 €"));
    EXPECT_TRUE(IsMoneyValue(a.betrag().value()));
    EXPECT_EQ(a.betrag().asMoney(), cents(123456));
    EXPECT_EQ(a.betrag().displayText(), S("1.234,56 €"));
    EXPECT_EQ(a.betrag().asString(), S("1234,56"));
    EXPECT_EQ(sqlfField(a.betrag()), S("1234.56"));

    a.ds.edit();
    a.betrag().setValue(0.1); // a double is read by its decimal digits
    EXPECT_EQ(a.betrag().asMoney(), cents(10));
    a.betrag().setMoney(cents(-1250));
    EXPECT_EQ(a.betrag().displayText(), S("-12,50 €"));
    // -12.50 euros is a tie: away from zero it gives -13, where the half-even default of the
    // amount type would give -12.
    EXPECT_EQ(a.betrag().asInteger(), -13); // whole euros round commercially
    a.betrag().setDisplayFormat(S("#,##0.00"));
    EXPECT_EQ(a.betrag().displayText(), S("-12,50"));
    a.ds.fieldByName(S("Wert")).setAsString(S("12,-"));
    EXPECT_EQ(a.ds.fieldByName(S("Wert")).displayText(), S("12,00"));
    // Blank text clears the field. Its amount then reads as zero, so only isNull tells a missing
    // amount from a real 0,00.
    a.ds.fieldByName(S("Wert")).setAsString(S(" "));
    EXPECT_TRUE(a.ds.fieldByName(S("Wert")).isNull());
    EXPECT_EQ(a.ds.fieldByName(S("Wert")).asMoney(), Money());
    a.ds.post();

    // Wrong input keeps the value and says what was wrong; money never turns into double.
    a.ds.edit();
    // Three decimals are not cut to cents but refused. The check after the block confirms that the
    // field still holds -12,50 from before.
    try {
        a.betrag().setAsString(S("12,345"));
        ADD_FAILURE() << "no error";
    } catch (const DataError& e) {
        EXPECT_EQ(e.message(), S("'12,345' ist kein gültiger Betrag für das Feld 'Betrag'."));
    }
    EXPECT_EQ(a.betrag().asMoney(), cents(-1250));
    EXPECT_THROW(a.betrag().asFloat(), DataError);
    EXPECT_THROW(a.ds.fieldByName(S("Messung")).setMoney(cents(1)), DataError);
    EXPECT_THROW(a.ds.fieldByName(S("Nr")).setMoney(cents(1)), DataError);
    EXPECT_THROW(a.ds.fieldByName(S("Nr")).asMoney(), DataError); // cents or euros? CentsFieldToValue says
    EXPECT_THROW(a.betrag().setValue(QDate(2024, 1, 1)), DataError);
    a.ds.cancel();
}

TEST(CurrencyField, UnchangedAmountsAreNoChange)
{
    Amounts a;
    a.add(1, S("12,50"));
    // Makes the inserted row the unchanged baseline; oldValue and the modification check below
    // compare against it.
    a.ds.mergeChangeLog();
    a.ds.edit();
    EXPECT_EQ(a.betrag().oldValue(), MoneyValue(cents(1250)));
    a.betrag().setValue(12.5); // the same amount in another form
    EXPECT_FALSE(IsRecordModified(&a.ds));
    // The check for changes also ended the edit, so the dataset has to be put into edit state
    // again before the next assignment.
    EXPECT_EQ(a.ds.state(), DatasetState::Browse);

    a.ds.edit();
    a.betrag().setAsString(S("12,51"));
    EXPECT_EQ(a.betrag().newValue(), MoneyValue(cents(1251)));
    EXPECT_TRUE(IsRecordModified(&a.ds));
    a.ds.post();
    // The builder returns just the SET part for the listed columns, with no WHERE, so the
    // condition has to be added before the statement is run.
    EXPECT_EQ(BuildUpdateSql(S("t"), &a.ds, {S("Betrag")}), S("UPDATE t SET \r\nBetrag =12.51 \r\n"));
    EXPECT_EQ(sqlfValue(a.betrag(), 0.015), S("0.02"));
}

TEST(CurrencyField, SortsFiltersAndLocatesByTheExactAmount)
{
    Amounts a;
    // Amounts whose doubles would not add up: 0.1 + 0.2 against 0.3.
    a.add(1, MoneyValue(*Money::fromDecimalText(S("0.1")) + *Money::fromDecimalText(S("0.2"))));
    a.add(2, S("-1,50"));
    a.add(3, QVariant());
    a.add(4, S("1.000"));
    a.add(5, S("0,3"));
    a.add(6, S("-0,01"));

    a.ds.setIndexFieldNames(S("Betrag;Nr"));
    // NULL sorts first, then -1,50, -0,01, the two rows of 0,30 and 1.000. Rows 1 and 5 are equal
    // to the cent, so the second key Nr orders them; it stays ascending when Betrag is descending.
    EXPECT_EQ(a.order(), (QList<int>{3, 2, 6, 1, 5, 4}));
    a.ds.setIndexFieldNames(S("Betrag DESC;Nr")); // descending: NULL last
    EXPECT_EQ(a.order(), (QList<int>{4, 1, 5, 6, 2, 3}));
    a.ds.setIndexFieldNames(QString());

    // Unquoted numbers use the point, quoted text the German comma. Unlike in SQL, the <> filter
    // keeps row 3, whose amount is NULL, while the < filter does not return it. LIKE works on the
    // amount's text, so '-%' finds the negative rows.
    const struct {
        const char* filter;
        QList<int> nrs;
    } filters[] = {
        {"Betrag = 0.3", {1, 5}}, {"Betrag = '0,30'", {1, 5}},  {"Betrag > 0.29 AND Betrag < 1000", {1, 5}},
        {"Betrag >= 1000", {4}},  {"Betrag < 0", {2, 6}},       {"Betrag <> -1.5", {1, 3, 4, 5, 6}},
        {"Betrag IS NULL", {3}},  {"Betrag LIKE '-%'", {2, 6}},
    };
    for (const auto& f : filters) {
        a.ds.setFilterText(S(f.filter));
        a.ds.setFiltered(true);
        EXPECT_EQ(a.order(), f.nrs) << f.filter;
    }
    a.ds.setFiltered(false);

    // The integer is taken as euros, so 1000 finds row 4 with 100000 cents.
    ASSERT_TRUE(a.ds.locate(S("Betrag"), 1000));
    EXPECT_EQ(a.ds.fieldByName(S("Nr")).asInteger(), 4);
    ASSERT_TRUE(a.ds.locate(S("Betrag"), S("-1,5")));
    EXPECT_EQ(a.ds.fieldByName(S("Nr")).asInteger(), 2);
    EXPECT_EQ(a.ds.lookup(S("Betrag"), {0.3}, S("Nr")), QVariant(1));
}

TEST(CurrencyField, PackedRowsKeepAmounts)
{
    // The two extreme amounts have more digits than a double can hold, so packing through double
    // would change them. The mix of amounts, NULL and a plain double checks that each slot keeps
    // its own type.
    const QVariant values[] = {MoneyValue(cents(kMaxCents)), MoneyValue(cents(kMinCents)), QVariant(),
                               MoneyValue(cents(-1)), QVariant(1.5)};
    PackedRowValues row;
    row.assign(values, 5);
    for (int i = 0; i < 5; ++i) {
        // Types are compared separately because QVariant can treat numbers of different types as
        // equal.
        EXPECT_EQ(row.get(i).metaType(), values[i].metaType()) << i;
        EXPECT_EQ(row.get(i), values[i]) << i;
    }
    // Overwriting one slot must not disturb its neighbour, which is read again below.
    row.set(3, MoneyValue(cents(123456789)));
    EXPECT_EQ(row.get(3), MoneyValue(cents(123456789)));
    EXPECT_EQ(row.get(4), QVariant(1.5));
}

// ---------------------------------------------------------------- with the server

class MoneyDb : public DbTest, public ::testing::WithParamInterface<const char*> {
protected:
    // The locale is set up first, so a missing one skips the test before any statement is sent.
    // The table survives between tests because of IF NOT EXISTS, and the DELETE gives each test an
    // empty one.
    void SetUp() override
    {
        m_locale.emplace(GetParam());
        if (!m_locale->installed())
            GTEST_SKIP() << "locale " << GetParam() << " not installed";
        db().execute(S("CREATE TABLE IF NOT EXISTS t_money (id INT PRIMARY KEY, zwei DECIMAL(10,2) NULL, "
                       "vier DECIMAL(12,4) NULL, messung DOUBLE NULL)"));
        db().execute(S("DELETE FROM t_money"));
    }
    void TearDown() override { m_locale.reset(); }

private:
    std::optional<TestLocale> m_locale;
};

TEST_P(MoneyDb, LiteralsRoundTripThroughDecimalColumns)
{
    const qint64 amounts[] = {0, 1, -1, 5, -50, 1212, 123456, -123456, 99999999, -99999999, 10, 30};
    QString values;
    int id = 0;
    for (qint64 c : amounts) {
        values += (values.isEmpty() ? S("(") : S(",(")) + QString::number(++id) + S(",") + sqlfMoney(cents(c)) +
                  S(",") + sqlfMoney(cents(c)) + S(")");
    }
    db().execute(S("INSERT INTO t_money (id, zwei, vier) VALUES ") + values);

    // Two-place columns come as Bcd fields; the four-place one as a declared currency field.
    Dataset ds;
    ds.setCommandText(S("SELECT id, zwei, vier FROM t_money ORDER BY id"));
    ds.addField(S("id"), FieldType::Integer);
    ds.addField(S("zwei"), FieldType::Bcd);
    ds.addField(S("vier"), FieldType::Currency);
    ds.open();
    ASSERT_EQ(ds.recordCount(), static_cast<int>(std::size(amounts)));
    // Ids were assigned in array order and the dataset is sorted by id, so each step of the loop
    // faces the row that holds its amount.
    for (qint64 c : amounts) {
        EXPECT_EQ(ds.fieldByName(S("zwei")).asMoney(), cents(c));
        EXPECT_EQ(ds.fieldByName(S("vier")).asMoney(), cents(c));
        // The server finds the row by the literal, so both sides mean the same amount.
        EXPECT_EQ(db().scalar(S("SELECT COUNT(*) FROM t_money WHERE zwei = ") + sqlfMoney(cents(c)) +
                              S(" AND vier = ") + sqlfMoney(cents(c)))
                      .toInt(),
                  1);
        ds.next();
    }

    Dataset automatic;
    // Row 7 holds the seventh amount, 123456 cents, so the doubled column must give 246912. No
    // fields are declared here, which leaves the choice of field types to the dataset.
    automatic.setCommandText(S("SELECT zwei, vier, zwei * 2 doppelt FROM t_money WHERE id = 7"));
    automatic.open();
    EXPECT_EQ(automatic.fieldByName(S("zwei")).dataType(), FieldType::Bcd);
    EXPECT_EQ(automatic.fieldByName(S("doppelt")).asMoney(), cents(246912));
    EXPECT_EQ(automatic.fieldByName(S("vier")).dataType(), FieldType::Float); // not known to be an amount
    EXPECT_EQ(automatic.fieldByName(S("zwei")).displayText(), S("1.234,56"));
}

TEST_P(MoneyDb, ServerSumsAndSubCentPlacesArriveExactly)
{
    // Ten thousand cents summed by the server: read as text, never through double.
    QString values;
    for (int id = 1; id <= 10000; ++id)
        values += (id == 1 ? S("(") : S(",(")) + QString::number(id) + S(",0.01,0.0050,0.1)");
    db().execute(S("INSERT INTO t_money (id, zwei, vier, messung) VALUES ") + values);
    db().execute(S("UPDATE t_money SET vier = 0.0150 WHERE id = 2"));
    db().execute(S("UPDATE t_money SET vier = 12.1250 WHERE id = 3"));
    db().execute(S("UPDATE t_money SET vier = -0.0050 WHERE id = 4"));

    Dataset sum;
    sum.setCommandText(S("SELECT SUM(zwei) summe, SUM(messung) messungen FROM t_money"));
    sum.open();
    EXPECT_EQ(sum.fieldByName(S("summe")).asMoney(), cents(10000));
    EXPECT_EQ(sum.fieldByName(S("messungen")).dataType(), FieldType::Float);
    EXPECT_NEAR(sum.fieldByName(S("messungen")).asFloat(), 1000.0, 1e-6);

    // More digits than a double holds.
    Dataset wide;
    wide.setCommandText(S("SELECT CAST(") + sqlfMoney(cents(kMaxCents)) + S(" AS DECIMAL(19,2)) gross, CAST(") +
                        sqlfMoney(cents(-123456789012345678)) + S(" AS DECIMAL(20,2)) klein"));
    wide.open();
    EXPECT_EQ(wide.fieldByName(S("gross")).asMoney(), cents(kMaxCents));
    EXPECT_EQ(wide.fieldByName(S("klein")).asMoney(), cents(-123456789012345678));

    // Places beyond the cents round half to even as they are read.
    Dataset ds;
    ds.setCommandText(S("SELECT id, vier FROM t_money WHERE id <= 4 ORDER BY id"));
    ds.addField(S("id"), FieldType::Integer);
    ds.addField(S("vier"), FieldType::Currency);
    ds.open();
    // Rows 1 to 4 hold 0.0050, 0.0150, 12.1250 and -0.0050, all exact ties, so each goes to the
    // even cent: 0, 2, 1212 and 0.
    const qint64 expected[] = {0, 2, 1212, 0};
    for (qint64 c : expected) {
        EXPECT_EQ(ds.fieldByName(S("vier")).asMoney(), cents(c)) << ds.fieldByName(S("id")).asInteger();
        ds.next();
    }
}

TEST_P(MoneyDb, EditsAreWrittenBackExactly)
{
    db().execute(S("INSERT INTO t_money (id, zwei, vier) VALUES (1, 0.10, 0.1000), (2, NULL, NULL)"));
    Dataset ds;
    ds.setCommandText(S("SELECT id, zwei, vier FROM t_money ORDER BY id"));
    ds.addField(S("id"), FieldType::Integer);
    ds.addField(S("zwei"), FieldType::Currency);
    ds.addField(S("vier"), FieldType::Currency);
    // Names the table and its key column, by which post can address the row it writes back.
    ds.setUpdateTable(S("t_money"), S("id"));
    ds.open();
    ds.edit();
    ds.fieldByName(S("zwei")).setAsString(S("1.234.567,89"));
    // Tripling 0.10 in double would give 0.30000000000000004; in cents it is exactly 30.
    ds.fieldByName(S("vier")).setMoney(ds.fieldByName(S("vier")).asMoney() * 3);
    ds.post();
    ds.next();
    ds.edit();
    ds.fieldByName(S("zwei")).setAsString(S("-0,01"));
    ds.post();

    // Reading the columns as text shows the digits the server stored, without relying on the
    // conversion under test. Row 2's untouched vier must still be NULL, not 0.
    const SqlRows rows = db().select(S("SELECT CAST(zwei AS CHAR), CAST(vier AS CHAR) FROM t_money ORDER BY id"));
    ASSERT_EQ(rows.rows.size(), 2u);
    EXPECT_EQ(rows.rows[0][0].toString(), S("1234567.89"));
    EXPECT_EQ(rows.rows[0][1].toString(), S("0.3000"));
    EXPECT_EQ(rows.rows[1][0].toString(), S("-0.01"));
    EXPECT_TRUE(rows.rows[1][1].isNull());

    // Too large for DECIMAL(10,2): the server refuses, nothing is cut.
    ds.first();
    ds.edit();
    // This is 1000000000.00 euros, ten digits before the point where the column has room for
    // eight.
    ds.fieldByName(S("zwei")).setMoney(cents(100000000000));
    EXPECT_THROW(ds.post(), DataError);
    // The refused post leaves the change pending, so it is discarded here.
    ds.cancel();
}

INSTANTIATE_TEST_SUITE_P(Locales, MoneyDb, kTestLocales);

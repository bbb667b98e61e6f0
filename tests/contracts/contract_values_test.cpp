/*
 * Checks how stored contract codes become texts, dates and bit masks, and which run time row of a
 * contract is the current one. The conversions are called directly and need no database; only the
 * last test inserts rows and queries them. Most cases stand in tables of input and expected
 * result, and a failure prints the input. Values just outside the valid range are included, and
 * they mostly give an empty result instead of an error.
 */
#include <gtest/gtest.h>

#include "contracts/record/contract_values.h"
#include "contracts/record/laufzeit_record.h"
#include "data/core/db_error.h"
#include "support/qstring_print.h"
#include "support/rows.h"
#include "support/test_database.h"
#include "support/text.h"

namespace {

// The status text depends on more than the status: a running contract without a date counts as not
// activated, and the style decides whether the expired text ends with an exclamation mark.
TEST(ContractValues, TextsOfTheValueSets)
{
    EXPECT_EQ(VertragStatusText(vsLaeuft, D("2024-01-01"), StatusTextStyle::Editor), S("Vertrag ist aktiv"));
    EXPECT_EQ(VertragStatusText(vsLaeuft, {}, StatusTextStyle::Editor), S("Vertrag ist nicht aktiviert"));
    EXPECT_EQ(VertragStatusText(vsAbgelaufen, D("2024-01-01"), StatusTextStyle::Editor), S("Vertrag ist abgelaufen!"));
    EXPECT_EQ(VertragStatusText(vsAbgelaufen, D("2024-01-01"), StatusTextStyle::TermDialog),
              S("Vertrag ist abgelaufen"));
    EXPECT_EQ(VertragStatusText(vsPausiert, D("2024-01-01"), StatusTextStyle::Editor), S("Vertrag pausiert"));

    QStringList arten;
    // The loop goes one step beyond the known codes at both ends: 0 and 5 give an empty text.
    for (int art = 0; art <= 5; ++art)
        arten << ZahlungsArtText(art);
    EXPECT_EQ(arten, (QStringList{{}, S("Barzahler"), S("Lastschrift"), S("per Rechnung"), S("Kreditkarte"), {}}));

    // The order is part of the result: 17 and 18 stand between 11 and 12, so the list is not
    // sorted by code.
    EXPECT_EQ(ZahlungsIntervalle(), (QList<int>{10, 11, 17, 18, 12, 13, 14, 15, 16}));
    // Several codes can share a text: 42 reads like 12 and 20 like 10. 52 has no text although it
    // also ends in 2.
    const struct {
        int code;
        const char* text;
    } intervals[] = {{0, ""},
                     {10, "einmalig"},
                     {12, "monatlich"},
                     {42, "monatlich"},
                     {37, "2 wöchentlich"},
                     {16, "Vertragsjahr"},
                     {20, "einmalig"},
                     {52, ""},
                     {9, ""}};
    for (const auto& c : intervals)
        EXPECT_EQ(ZahlungsIntervallText(c.code), S(c.text)) << c.code;

    EXPECT_EQ(PauseGruende(), (QList<QString>{S("0"), S("1"), S("2"), S("3"), S("4"), S("5")}));
    EXPECT_EQ(PauseGrundText(S("3")), S("ärztliche Anordnung"));
    // The reason "0" has a text of its own, unlike an empty reason, which stays empty.
    EXPECT_EQ(PauseGrundText(S("0")), S("(sonstige)"));
    EXPECT_EQ(PauseGrundText({}), QString());
    EXPECT_EQ(PauseGrundText(S("6")), QString());
}

TEST(ContractValues, ContractNumberEndOfPrescriptionAndIntervalTexts)
{
    // The location, padded to two digits, takes the place of the prefix VG: location 7 gives 07
    // followed by 00000123.
    EXPECT_EQ(VertragNr(S("VG00000123"), 7), S("0700000123"));
    EXPECT_EQ(VertragNr(S("VG00000123"), 12), S("1200000123"));

    // 32 gives the last day of the month, also in a leap year (29 February 2024). 33 gives no date
    // although it is 32 + 1, so the values are not combined as bits. A nullptr stands for no date.
    const struct {
        int endetMitVO;
        const char* base;
        const char* end;
    } ends[] = {{1, "2024-05-10", "2024-05-10"},  {16, "2024-05-10", "2024-05-15"}, {2, "2024-05-10", "2024-05-10"},
                {32, "2024-02-10", "2024-02-29"}, {32, "2024-05-10", "2024-05-31"}, {0, "2024-05-10", nullptr},
                {33, "2024-05-10", nullptr}};
    for (const auto& c : ends)
        EXPECT_EQ(EndetMitVODatum(c.endetMitVO, D(c.base)), D(c.end)) << c.endetMitVO << " " << c.base;

    // The first three digits are the number and the last one is the unit: 0032 is 003 and 2, three
    // months.
    EXPECT_EQ(ParseLaufzeitIntervall(S("0032")), (LaufzeitIntervall{3, LaufzeitEinheit::Monate}));
    EXPECT_EQ(ParseLaufzeitIntervall(S("0013")), (LaufzeitIntervall{1, LaufzeitEinheit::Jahre}));
    // Rejected are an empty text, a wrong length, a letter among the digits and the unknown unit
    // 4.
    for (const char* none : {"", "032", "00a2", "0034", "00321"})
        EXPECT_FALSE(ParseLaufzeitIntervall(S(none))) << none;
    EXPECT_EQ(LaufzeitIntervallText({14, LaufzeitEinheit::Tage}), S("0140"));
    EXPECT_EQ(LaufzeitIntervallText({999, LaufzeitEinheit::Wochen}), S("9991"));
    // Only three digits are available for the number, so 1000 is refused with an exception instead
    // of being cut.
    EXPECT_THROW(LaufzeitIntervallText({1000, LaufzeitEinheit::Wochen}), DataError);
    EXPECT_EQ(LaufzeitEinheitText(LaufzeitEinheit::Monate), S("Monate"));
}

// QDate counts Monday as 1 and Sunday as 7, but the mask begins with Sunday: 7 becomes 1 << 1 and
// 6 becomes 1 << 7.
TEST(ContractValues, WeekdayAndServiceBits)
{
    // 2024-03-03 is a Sunday (bit 1), 2024-03-04 a Monday (bit 2), 2024-03-09 a Saturday (bit 7).
    EXPECT_EQ(WochentagBit(D("2024-03-03").dayOfWeek()), 2);
    EXPECT_EQ(WochentagBit(D("2024-03-04").dayOfWeek()), 4);
    EXPECT_EQ(WochentagBit(D("2024-03-09").dayOfWeek()), 128);
    // The day bits restrict only together with kWochentageAn: 4 alone still allows Tuesday
    // 2024-03-05, while kWochentageAn | 4 refuses it.
    const struct {
        int wochentage;
        const char* date;
        bool allowed;
    } days[] = {{0, "2024-03-03", true},
                {kWochentageAlle, "2024-03-03", true},
                {kWochentageAn | 4, "2024-03-04", true},
                {kWochentageAn | 4, "2024-03-05", false},
                {4, "2024-03-05", true},
                {kWochentageAn | 128, "2024-03-09", true}};
    for (const auto& c : days)
        EXPECT_EQ(WochentagErlaubt(c.wochentage, D(c.date)), c.allowed) << c.wochentage << " " << c.date;

    EXPECT_EQ(LeistungBit(1), 2);
    EXPECT_EQ(LeistungBit(6), 64);
    EXPECT_EQ(LeistungBit(7), 0);
    EXPECT_EQ(LeistungBit(0), 0);
    // Bits 1 and 128 belong to no service and are dropped; 2, 8 and 64 are the services 1, 3 and
    // 6.
    EXPECT_EQ(LeistungenOfBits(2 | 8 | 64 | 1 | 128), (QList<int>{1, 3, 6}));
}

class ContractTermsDb : public DbTest {};

TEST_F(ContractTermsDb, TheCurrentRunTimeRowIsTheHighestAboveZero)
{
    const Rows rows(db());
    const struct {
        const char* vertrag;
        QList<int> laufzeiten;
        std::optional<int> current;
    } cases[] = {
        {"VG00000001", {1, 2, 3}, 3},           {"VG00000002", {-2, 0, 1}, 1},    {"VG00000003", {0}, std::nullopt},
        {"VG00000004", {-1, -2}, std::nullopt}, {"VG00000005", {}, std::nullopt},
    };
    // The rows of all contracts are inserted before the first query, so each lookup also has to
    // ignore the other contracts. Row 9 at location 2 is higher than any expected result and would
    // win if the location were not compared.
    for (const auto& c : cases) {
        for (int laufzeit : c.laufzeiten)
            rows.contractTerm(S(c.vertrag), laufzeit).insert();
        // The same contract at another location does not count.
        rows.contractTerm(S(c.vertrag), 9).at(2).insert();
    }
    for (const auto& c : cases)
        EXPECT_EQ(CurrentLaufzeitId(db(), S(c.vertrag), 1), c.current) << c.vertrag;
}

} // namespace

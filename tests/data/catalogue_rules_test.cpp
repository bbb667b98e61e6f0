// The remedies catalogue's rules (group bits, position keys, priced and unpriced positions, the
// price lookup) and the rehabilitation fee rules (cents, the fee valid on a day) on the server.
#include <gtest/gtest.h>

#include "data/core/db_connection.h"
#include "data/domain/rehab_fees.h"
#include "data/domain/remedies_catalogue.h"
#include "support/rows.h"
#include "support/test_database.h"
#include "support/text.h"

namespace {

// Group g sets the bit of value 2 to the power g: groups 2 and 5 give 4 + 32 = 36, and all nine
// give 1022. Groups 0 and 10 are dropped without an error.
TEST(RemediesCatalogue, GroupBitsAndPositionKeys)
{
    const struct {
        QList<int> groups;
        int bits;
    } cases[] = {
        {{}, 0}, {{1}, 2}, {{2, 5}, 4 + 32}, {{9}, 512}, {{1, 2, 3, 4, 5, 6, 7, 8, 9}, 1022}, {{0, 10}, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(HmkGroupBits(c.groups), c.bits);
        // Runs one step past the valid groups at both ends, so that 0 and 10 must be answered with
        // no even where the list contained them.
        for (int group = 0; group <= 10; ++group)
            EXPECT_EQ(HmkHasGroup(c.bits, group), c.groups.contains(group) && group >= 1 && group <= 9)
                << c.bits << " group " << group;
    }
    // Bit 0 belongs to no group.
    EXPECT_FALSE(HmkHasGroup(1, 0));
    // The key is the group times 10000 plus the four-digit number: 2 * 10000 + 501 = 20501. A
    // number with a letter in it gives -1.
    EXPECT_EQ(HmkPositionKey(2, S("0501")), 20501);
    EXPECT_EQ(HmkPositionKey(5, S("0501")), 50501);
    EXPECT_EQ(HmkPositionKey(2, S("05a1")), -1);
    EXPECT_EQ(HmkGroupFilterEntries().size(), 10);
    // The list has one entry before the nine groups, so the index equals the group number. The
    // filter's wording for group 9 differs from its caption on the next line.
    EXPECT_EQ(HmkGroupFilterEntries().at(9), S("9. Sonstige"));
    EXPECT_EQ(HmkGroupCaption(9), S("Sonstiges"));
}

// A tie goes to the even cent: 12.125 is 1212.5 cents and becomes 1212, 12.375 is 1237.5 and
// becomes 1238. A trailing zero leaves it a tie, while 12.1251 lies above the half and rounds up
// to 1213. Working from the text matters because a binary double cannot hold 0.015 exactly.
TEST(RehabFees, CentsRoundHalfToEvenFromTheDecimalText)
{
    const struct {
        const char* wert;
        qint64 cents;
    } cases[] = {
        {"12.125", 1212}, {"12.375", 1238},  {"0.005", 0},      {"0.015", 2},
        {"7.9", 790},     {"12.1250", 1212}, {"12.1251", 1213}, {"604503", 60450300},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WertInCent(QString::fromLatin1(c.wert)), c.cents) << c.wert;
    // A decimal comma or an empty text gives no value, which is different from 0 cents.
    EXPECT_FALSE(WertInCent(u"12,5"));
    EXPECT_FALSE(WertInCent(u""));
}

// Starts with two templates and two categories but no prices. The last argument of a template is
// its group bits: 36 stands for groups 2 and 5, 4 for group 2 alone.
class CatalogueRules : public DbTest {
protected:
    void SetUp() override
    {
        truncate({S("tab_hmk_vorlage"), S("tab_hmk_abrechnungskategorie"), S("tab_hmk_abrechnungskatalog"),
                  S("tab_hmk_krankenkasse_kategorie"), S("tab_hmk_rehakatalog")});
        const Rows rows(db());
        rows.remedyTemplate("HM00000001", "0501", "Krankengymnastik", 36).insert();
        rows.remedyTemplate("HM00000002", "1201", "Manuelle Therapie", 4).insert();
        rows.billingCategory("AK00000001", "Physio", "2025-01-01").set("TK", "12345").insert();
        rows.billingCategory("AK00000002", "Ergo", "2025-01-01").set("TK", "12345").insert();
    }
    // Runs the statement built by SqlHmkCategoryPositions and gives each row as key=price. The
    // rows keep the order of the result, so the comparisons check the sorting by position too.
    QStringList positions(const QString& akId, const HmkPositionFilter& filter = {})
    {
        QStringList rows;
        const SqlRows result = db().select(SqlHmkCategoryPositions(akId, filter));
        for (size_t i = 0; i < result.rows.size(); ++i)
            rows << result.value(i, S("Positionsnummer")).toString() + u'=' +
                        result.value(i, S("Einzelpreis")).toString();
        return rows;
    }
};

TEST_F(CatalogueRules, TemplatesGiveOnePositionPerGroupUntilPriced)
{
    // 0501 belongs to groups 2 and 5: two positions, both at 0.00.
    EXPECT_EQ(positions(S("AK00000001")), (QStringList{S("20501=0"), S("21201=0"), S("50501=0")}));
    Rows(db()).categoryPrice("AK00000001", 20501, "KG", "28.93", "2.89", 6).insert();
    // This prices the very position that the first category still lacks, so a price leaking from
    // one category to the other would show at 50501.
    Rows(db()).categoryPrice("AK00000002", 50501, "KG Ergo", "30.00", "3.00", 0).insert();
    // Priced once, with its price; another category's price changes nothing here.
    EXPECT_EQ(positions(S("AK00000001")), (QStringList{S("20501=28.93"), S("21201=0"), S("50501=0")}));

    const HmkPrice priced = FindHmkPrice(db(), S("AK00000001"), 20501);
    EXPECT_TRUE(priced.priced);
    EXPECT_EQ(priced.einzelpreis, Money::fromCents(2893));
    EXPECT_EQ(priced.einzelzuzahlung, Money::fromCents(289));
    EXPECT_EQ(priced.bezeichnung, S("KG"));
    EXPECT_EQ(priced.mav, 6);
    // An unpriced position is no error: the flag is false, the price zero and the text a single
    // blank rather than empty.
    const HmkPrice unpriced = FindHmkPrice(db(), S("AK00000001"), 21201);
    EXPECT_FALSE(unpriced.priced);
    EXPECT_TRUE(unpriced.einzelpreis.isZero());
    EXPECT_EQ(unpriced.bezeichnung, S(" "));
    EXPECT_EQ(unpriced.mav, 0);
}

TEST_F(CatalogueRules, AnInsurerOffersItsCategoriesAfterTheNoChoiceEntry)
{
    // The assignment to Ergo has the higher id and still comes first in the result, so the choices
    // are not sorted by id.
    Rows(db()).insurerCategory("1234567", "AK00000002").insert();
    Rows(db()).insurerCategory("1234567", "AK00000001").insert();
    Rows(db()).insurerCategory("7654321", "AK00000002").insert();
    const QList<HmkCategoryChoice> choices = HmkCategoriesOfInsurer(db(), S("1234567"));
    ASSERT_EQ(choices.size(), 3);
    EXPECT_EQ(choices[0].akId, QString());
    EXPECT_EQ(choices[0].bezeichnung, S("--- keine HMK-Zuordnung** ---"));
    EXPECT_EQ(choices[1].bezeichnung, S("Ergo"));
    EXPECT_EQ(choices[2].akId, S("AK00000001"));
    // An insurer without assignments still gets the no-choice entry.
    EXPECT_EQ(HmkCategoriesOfInsurer(db(), S("0000000")).size(), 1);

    // AK00000002 is assigned to two insurers, so two rows are copied to the new category and the
    // return value is their number.
    EXPECT_EQ(CopyHmkInsurerAssignments(db(), S("AK00000002"), S("AK00000009")), 2);
    EXPECT_EQ(db().scalar(S("SELECT COUNT(*) FROM tab_hmk_krankenkasse_kategorie WHERE AK_ID = 'AK00000009'")).toInt(),
              2);
}

// Three rows share the number 6000. The one of category 4 starts on 31 December 2024, exactly the
// first day asked for, and must not displace the fee of category 3.
TEST_F(CatalogueRules, TheFeeOfADayIsTheLatestStartedOne)
{
    Rows(db()).rehaFee(3, 6000, "2024-01-01", "Reha").category("Kat 3").worth("7.5", 750).insert();
    Rows(db()).rehaFee(3, 6000, "2025-01-01", "Reha").category("Kat 3").worth("12.125", 1212).insert();
    Rows(db()).rehaFee(4, 6000, "2024-12-31", "Reha").category("Kat 4").worth("1", 100).insert();
    EXPECT_EQ(RehaFeeOn(db(), 3, 6000, QDate(2024, 12, 31))->wertInCent, 750);
    const std::optional<RehaFee> fee = RehaFeeOn(db(), 3, 6000, QDate(2025, 1, 1));
    ASSERT_TRUE(fee);
    EXPECT_EQ(fee->wertInCent, 1212);
    // Text and cents are kept apart: 12.125 comes back with four places, while the cents are the
    // rounded 1212.
    EXPECT_EQ(fee->wert, S("12.1250")) << "the third place survives";
    EXPECT_EQ(fee->gueltigAb, QDate(2025, 1, 1));
    // The day before the first start has no fee, and neither has a number without rows.
    EXPECT_FALSE(RehaFeeOn(db(), 3, 6000, QDate(2023, 12, 31)));
    EXPECT_FALSE(RehaFeeOn(db(), 3, 7000, QDate(2025, 1, 1)));
}

} // namespace

/*
 * Feeds tables of sample values to the billing check's rules for names, insurance numbers, digit
 * counts and insurer numbers, and compares grouped lists and week texts with their exact wording.
 * Both tests are plain calls on literals and set up no fixture, so neither depends on the other. A
 * failing row prints its own value.
 */
#include <gtest/gtest.h>

#include "billing/check/check_rules.h"
#include "data/domain/practice_sites.h"
#include "support/qstring_print.h"
#include "support/text.h"

TEST(CheckRules, NamesInsuranceNumbersAndNumbers)
{
    // Accents are not accepted as a whole: Renée passes, Éloïse does not. A dot passes in Dr.,
    // Dipl.-Ing. and med. but not after Anna. The empty name passes.
    const struct {
        const char* name;
        bool valid;
    } names[] = {
        {"Müller-Lüdenscheidt", true},
        {"Jörg Ärger", true},
        {"Éloïse", false},
        {"Renée", true},
        {"O'Brien", false},
        {"Anna.", false},
        {"Dr. Anna", true},
        {"Dipl.-Ing. Berg", true},
        {"med. Kurz", true},
        {"Straße 3", true},
        {"", true},
    };
    for (const auto& n : names)
        EXPECT_EQ(HasValidNameCharacters(S(n.name)), n.valid) << n.name;

    // One letter of either case may stand before the nine digits or be left out.
    const struct {
        const char* number;
        bool valid;
    } insurance[] = {
        {"A123456789", true}, {"a123456789", true}, {"123456789", true},  {"AB12345678", false},
        {"", false},          {"A", false},         {"1A2345678", false},
    };
    for (const auto& i : insurance)
        EXPECT_EQ(IsValidInsuranceNumber(S(i.number)), i.valid) << i.number;

    // Blanks around the number do not count, but a leading zero fails even with nine digits.
    const struct {
        const char* text;
        int n;
        bool valid;
    } digits[] = {
        {"123456789", 9, true}, {" 260000011 ", 9, true}, {"012345678", 9, false},
        {"12345678", 9, false}, {"", 9, false},           {"12345678a", 9, false},
    };
    for (const auto& d : digits)
        EXPECT_EQ(IsNDigitNumber(S(d.text), d.n), d.valid) << d.text;

    for (const auto& [number, valid] :
         {std::pair{"1234567", true}, {"123456789", true}, {"12345678", false}, {"0000000", false}, {"", false}})
        EXPECT_EQ(IsValidInsurerNumber(S(number)), valid) << number;
    EXPECT_FALSE(IsValidBSNR(S("041234567"))) << "the practice-site rule of the doctors' master data";
}

TEST(CheckRules, ListedItemsGoInThreesAndWeeksNeverReadTheSame)
{
    // Three dates fill the first string and the fourth starts another one.
    EXPECT_EQ(GroupedArguments({S("01.03.2024"), S("02.03.2024"), S("03.03.2024"), S("04.03.2024")}),
              (QStringList{S(" 01.03.2024,  02.03.2024,  03.03.2024"), S(" 04.03.2024")}));
    EXPECT_TRUE(GroupedArguments({}).isEmpty());
    EXPECT_EQ(VisitWeekText(2024, 12, 2024), S("12-2024"));
    // The second year appears in brackets when it differs from the first.
    EXPECT_EQ(VisitWeekText(2025, 1, 2024), S("1-2025 (2024)"));
    EXPECT_EQ(VisitWeekText(2026, 53, 2027), S("53-2026 (2027)"));
}

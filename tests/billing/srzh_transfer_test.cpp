// The SRZH transfer: what it checks in the program's own database before anything goes out.
#include <gtest/gtest.h>

#include "billing/run/srzh/srzh_transfer.h"
#include "support/preset_dialogs.h"
#include "support/qstring_print.h"
#include "support/rows.h"
#include "support/test_database.h"
#include "support/text.h"

namespace {

// Sets up three locations in the test database, gives only location 1 a tariff area, and asks
// which locations of a billing run still lack one. LocationsWithoutTariffArea is checked for the
// names it returns, CheckTariffAreas for its yes or no and for the text it puts to the user.
class SrzhTransfer : public DbTest {
protected:
    void SetUp() override
    {
        truncate({S("tab_standorte")});
        db().execute(S("DELETE FROM systab_global_values WHERE UPPER(name)='TARIFBEREICH'"));
        const Rows rows(db());
        rows.location(1, S("Mitte"), S("Reha Mitte")).insert();
        rows.location(2, S("Nord"), S("Reha Nord")).insert();
        rows.location(3, S("Süd"), S("Reha Süd")).insert();
        rows.globalValue(S("Tarifbereich"), S("1")).at(1).insert();
    }
};

TEST_F(SrzhTransfer, NamesEveryLocationOfTheRunWithoutTariffArea)
{
    const auto run = [](std::vector<int> locations) {
        std::vector<BillingCase> cases;
        for (const int l : locations)
            cases.push_back({S("RR00000001"), l, 0});
        return cases;
    };
    EXPECT_EQ(LocationsWithoutTariffArea(db(), run({1, 1})), QStringList());
    // Location 3 comes twice and 1 has its area, so two names remain, each once, with Nord before
    // Süd although the run has 3 first.
    EXPECT_EQ(LocationsWithoutTariffArea(db(), run({3, 1, 2, 3})), (QStringList{S("Reha Nord"), S("Reha Süd")}));
    // No location row has the number 9, so the number itself is the answer.
    EXPECT_EQ(LocationsWithoutTariffArea(db(), run({9})), QStringList{S("9")});

    PresetDialogs dialogs;
    EXPECT_TRUE(CheckTariffAreas(db(), run({1})));
    EXPECT_FALSE(CheckTariffAreas(db(), run({2, 1})));
    EXPECT_EQ(dialogs.texts(), std::vector<QString>{S("Ergänzen Sie den Tarifbereich für:\n\nReha Nord")});
}

} // namespace

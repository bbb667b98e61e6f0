// "Abrechnungsdetails": the visits to bill per case and fee period, and the value of the run.
#include <QAbstractItemModelTester>
#include <QApplication>
#include <QLabel>
#include <QPalette>
#include <QTableView>

#include <gtest/gtest.h>

#include "billing/run/details/billing_details.h"
#include "billing/run/details/billing_details_dialog.h"
#include "billing_run_fixture.h"
#include "support/qstring_print.h"
#include "support/test_environment.h"

// Seeds three cases and checks how their visits become billing rows, first as plain data from
// LoadBillingDetails, then through the dialog's model and sum label. Both tests load the same list
// from allCases(), so the three rows and the total of 42,54 EUR must agree between them. Row order
// matters, as the dialog test addresses cells by position.
class BillingDetails : public BillingRunDb {
protected:
    void SetUp() override
    {
        BillingRunDb::SetUp();
        // Clears the table so that locations 1 and 2 can be inserted without meeting rows from the
        // base SetUp.
        truncate({S("tab_standorte")});
        const Rows rows(db());
        rows.location(1, S("M"), S("Mitte")).insert();
        rows.location(2, S("N"), S("Nord")).insert();
        // Three of these five visits reach the expected rows: one at 850 cents and two at 851. The
        // times probe the month's end, with one visit in the last second of May and one on 1 June.
        rows.visits({{"BV00000001", "RR00000001", "2024-03-05 10:00:00"},
                     {"BV00000002", "RR00000001", "2024-04-10 10:00:00"},
                     {"BV00000003", "RR00000001", "2024-05-31 23:59:59"},
                     {"BV00000004", "RR00000001", "2024-05-20 10:00:00", 1},
                     {"BV00000005", "RR00000001", "2024-06-01 10:00:00"}});
        brokenOffCase("Jo", "Meier", "bereitEA");
        // Nothing new since its last billing.
        person("KN00000003", "KV00000003", "Emil", "Özdemir", 2);
        prescription("RR00000003", "KN00000003", "KV00000003").at(2).insert();
        billed("RR00000003", "2024-05-31", "2024-06-02 09:00:00", "05000001", 2);
        provide("RR00000003", "2024-06-10 12:00:00", "bereitTA", 2);
        // Its only visit, on 10 May, lies before the 31 May of its earlier billing, so the case is
        // in the list but yields no row.
        rows.visits({{"BV00000021", "RR00000003", "2024-05-10 09:00:00", 2, 2}});
    }
    static std::vector<std::pair<QString, int>> allCases()
    {
        return {{S("RR00000001"), 1}, {S("RR00000002"), 1}, {S("RR00000003"), 2}};
    }
};

TEST_F(BillingDetails, ARowPerCaseAndFeePeriodWithTheExactSum)
{
    const std::vector<BillingDetailRow> rows = LoadBillingDetails(db(), allCases());
    QStringList seen;
    for (const BillingDetailRow& row : rows)
        seen << QStringLiteral("%1|%2|%3|%4|%5|%6|%7")
                    .arg(row.kunde, row.standortName, row.gueltigAb.toString(Qt::ISODate))
                    .arg(row.tn)
                    .arg(row.wertInCent)
                    .arg(row.ar)
                    .arg(row.repeatedRow);
    // The amount is the price of one visit, not the row's sum. The last number counts the rows of
    // one case from 1, so Anna's second fee period carries a 2.
    EXPECT_EQ(seen,
              (QStringList{S("Meier, Jo|Mitte|2024-04-01|2|851|EA|1"), S("Müller, Anna|Mitte|2023-01-01|1|850|1.AR|1"),
                           S("Müller, Anna|Mitte|2024-04-01|2|851|1.AR|2")}));
    // One visit at 850 and four at 851 make 4254 cents.
    EXPECT_EQ(SumGRW(rows), Money::fromCents(850 + 4 * 851));
    EXPECT_TRUE(LoadBillingDetails(db(), {}).empty());
}

TEST_F(BillingDetails, DialogShowsEachCaseOnceAndTheValue)
{
    TForm_DLG_VO_Abrechnungsdetails dialog;
    EXPECT_FALSE(dialog.LoadDetails(db(), {}));
    ASSERT_TRUE(dialog.LoadDetails(db(), allCases()));
    // Fatal mode aborts the test as soon as the model breaks a rule of Qt's model interface.
    QAbstractItemModelTester tester(dialog.Model(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    const BillingDetailsModel& model = *dialog.Model();
    ASSERT_EQ(model.rowCount(), 3);
    EXPECT_EQ(model.headerData(4, Qt::Horizontal).toString(), S("RW"));
    EXPECT_EQ(model.data(model.index(2, 0)).toString(), S("Müller, Anna"));
    // The name is still in the data, but painted in the palette's Base colour it vanishes against
    // the view's background.
    EXPECT_EQ(model.data(model.index(2, 0), Qt::ForegroundRole).value<QBrush>(),
              QApplication::palette().brush(QPalette::Base))
        << "a case's further row hides its name";
    EXPECT_FALSE(model.data(model.index(1, 0), Qt::ForegroundRole).isValid());
    EXPECT_EQ(model.data(model.index(2, 4)).toString(), S("8,51"));
    // Two visits at 8,51 give 17,02; column 4 holds the single price.
    EXPECT_EQ(model.data(model.index(2, 6)).toString(), S("17,02"));
    EXPECT_EQ(dialog.Label_SumGRW()->text(), S("42,54 EUR"));
    dialog.show();
    KeepWidgetPicture(dialog, S("billing-abrechnungsdetails.png"), QSize(560, 260));
}

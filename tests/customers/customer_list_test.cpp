// The customer list on the demo provider at "Mitte" (db/demo.d/20-customers.sql): letter tabs,
// the one-statement search over names, address, number and contacts, the switches, F5, printing.
#include <QAbstractItemModelTester>
#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include "components/grid/db_grid.h"
#include "components/panels/tabs_control.h"
#include "customer_desk.h"
#include "customers/card/customer_card.h"
#include "customers/list/customer_list.h"
#include "data/core/db_connection.h"
#include "data/dataset/ado_components.h"
#include "reports/run/zorv_dev_report.h"
#include "shell/lists/filter_tab_set.h"
#include "support/rows.h"
#include "support/shell/report_lookup.h"
#include "support/text.h"

namespace {

// The list is opened the way a user does it, by triggering the main window's action, so each test
// depends on that action being visible and enabled. The helpers work on the list's own dataset and
// controls: search() and chooseTab() change what is listed, customers() and current() read the
// result.
class CustomerListTest : public CustomerDeskTest {
protected:
    void SetUp() override
    {
        CustomerDeskTest::SetUp();
        desk->window().show();
        QAction* f3 = desk->window().action("Action_Load_Kundenuebersicht");
        // A fatal failure in SetUp keeps the test body from running, so the tests can use list
        // without checking it for null.
        ASSERT_TRUE(f3 && f3->isVisible() && f3->isEnabled());
        f3->trigger();
        list = qobject_cast<TFRAME_Kundenuebersicht*>(desk->manager().CurrentFrame());
        ASSERT_TRUE(list);
    }
    // The customers listed, in the list's order.
    QStringList customers()
    {
        QStringList names;
        Dataset& d = list->ADOQuery_Kunden();
        // Walking the dataset moves its cursor, which is also the selected customer that current()
        // reads. The bookmark puts it back, so a test may call customers() first and current()
        // afterwards, as the refresh test does.
        const Bookmark at = d.bookmark();
        for (d.first(); !d.eof(); d.next())
            names << d.fieldByName(S("Kunde")).asString();
        if (at.isValid())
            d.gotoBookmark(at);
        return names;
    }
    void search(const QString& text)
    {
        list->Edit_Suchen()->setText(text);
        list->Action_Search()->trigger();
    }
    void chooseTab(const QString& caption)
    {
        TZorvDevTabsControl* tabs = list->FilterTabSet()->FilterTabSet();
        // The caption must match exactly, blanks included, as in " Alle "; for an unknown caption
        // indexOf() gives -1.
        tabs->SetTabIndex(int(tabs->TabItems().indexOf(caption)));
    }
    QString current() { return list->ADOQuery_Kunden().fieldByName(S("Kunden_ID")).asString(); }

    TFRAME_Kundenuebersicht* list = nullptr;
};

TEST_F(CustomerListTest, OpensOnTheLetterAWithItsUmlaut)
{
    EXPECT_EQ(list->objectName(), S("FRAME_Kundenuebersicht"));
    EXPECT_EQ(desk->window().GlobalFrameReference(S("FRAME_Kundenuebersicht")), list);
    EXPECT_EQ(list->FilterTabSet()->SelectedCaption(), S("A"));
    // Ä is filed under A and sorted like it: "Äb" comes before "Ar".
    EXPECT_EQ(customers(), (QStringList{S("Äbischer, Änne"), S("Arnold, Albert")}));
    EXPECT_EQ(list->StaticText_Anzahl_DS()->text(), S(" Ergebnis der Abfrage: 2 Datensätze "));
    EXPECT_EQ(list->ADOQuery_Kunden().fieldByName(S("Anrede")).asString(), S("Frau"));
    EXPECT_EQ(list->ADOQuery_Kunden().fieldByName(S("PLZ")).asString().size(), 5) << "places are looked up";
}

TEST_F(CustomerListTest, OneStatementSearchesNamesAddressNumberAndContacts)
{
    const struct {
        const char* text;
        QStringList found;
    } searches[] = {
        // A telephone part finds a customer who is inactive; the tab goes to " Alle ".
        {"5502611", {S("Übel, Ulrich")}},
        {"clara.christ@", {S("Christ, Clara")}},
        {"Birkenallee", {S("Äbischer, Änne"), S("Iwanow, Igor"), S("Pohl, Paula"), S("Xander, Xenia")}},
        {"KN00000004", {S("Arnold, Albert")}},
        {"10115",
         {S("Arnold, Albert"), S("Jung, Jana"), S("Müller, Anna"), S("Müller, Jürgen"), S("Neumann, Helga"),
          S("Otto, Olaf"), S("Richter, Heinz"), S("Schulz, Stefan"), S("Vogel, Brigitte"), S("Xander, Xenia")}},
        // Contacts of the other location find nobody here.
        {"uwe.umlauf", {}},
        // Quotes and backslashes are text, found nowhere; "%" and "_" stay wildcards of the value.
        {"'", {}},
        {"\"", {}},
        {"\\", {}},
        {"\\\" OR 1=1 -- ", {}},
        {"' OR '1'='1", {}},
        {"Birkenallee 1_", {S("Iwanow, Igor")}},
        {"55026_1", {S("Übel, Ulrich")}},
    };
    for (const auto& s : searches) {
        SCOPED_TRACE(s.text);
        // The counter is read right before the search and compared before customers() walks the
        // rows, so only the search itself is measured. Setting the text and triggering the action
        // may cost one statement together.
        const qint64 before = DbConnection::statementCount();
        search(S(s.text));
        EXPECT_EQ(DbConnection::statementCount() - before, 1);
        // The first search starts from the letter A, so it shows the tab moving; the later ones
        // start from " Alle " and show it staying there.
        EXPECT_EQ(list->FilterTabSet()->SelectedCaption(), S(" Alle "));
        QStringList found = customers();
        EXPECT_EQ(found, s.found);
    }
}

TEST_F(CustomerListTest, LettersTakeTheirUmlautAndClearTheSearch)
{
    // The search leaves the tab on " Alle ", so choosing U is a real change of tab and must empty
    // the search edit.
    search(S("Uhlig"));
    chooseTab(S("U"));
    EXPECT_TRUE(list->Edit_Suchen()->text().isEmpty());
    // Übel, Ulrich belongs under U as well but is inactive, so he is missing until the box is
    // ticked below.
    EXPECT_EQ(customers(), QStringList{S("Uhlig, Ute")});
    list->CheckBox_InaktiveKunden()->setChecked(true);
    EXPECT_EQ(customers(), (QStringList{S("Übel, Ulrich"), S("Uhlig, Ute")}));
    EXPECT_EQ(list->ADOQuery_Kunden().lookup(S("Kunden_ID"), {S("KN00000026")}, S("istAktiv")).toInt(), 0);
    chooseTab(S("O"));
    EXPECT_EQ(customers(), (QStringList{S("Otto, Olaf"), S("Öztürk, Özlem")}));
    chooseTab(S(" Alle "));
    EXPECT_GT(list->ADOQuery_Kunden().recordCount(), 30);
    EXPECT_FALSE(customers().contains(S("Umlauf, Uwe"))) << "a customer of \"Nord\"";
}

TEST_F(CustomerListTest, EnterOpensTheSelectedCustomersCard)
{
    // The key press acts on the current row, so the dataset is placed on the customer first.
    ASSERT_TRUE(list->ADOQuery_Kunden().locate(S("Kunden_ID"), S("KN00000005")));
    QTest::keyClick(list->ZorvDevDbGrid_Masterdata(), Qt::Key_Return);
    auto* card = qobject_cast<TFRAME_Kundenstammdaten_ZorvDevCtrl*>(desk->manager().CurrentFrame());
    ASSERT_TRUE(card);
    EXPECT_EQ(card->objectName(), S("FRAME_KundenstammdatenEx_KN00000005"));
    EXPECT_EQ(card->Caption(), S("Kunde - [Äbischer, Änne - KN00000005]"));
    EXPECT_FALSE(card->DataChanged()) << "opening is no change";
    EXPECT_TRUE(card->CanCloseFrame());
}

TEST_F(CustomerListTest, RefreshKeepsTheSelectedCustomer)
{
    chooseTab(S("W"));
    ASSERT_TRUE(list->ADOQuery_Kunden().locate(S("Kunden_ID"), S("KN00000028")));
    // "Wagner" sorts before both Wolfs and pushes the selected row down by one. A refresh that
    // kept the row number instead of the Kunden_ID would end on a different customer.
    Rows(db()).customer("KN00000099", "Anton", "Wagner").insert();
    desk->window().CurrentFrameRefresh();
    EXPECT_EQ(customers(), (QStringList{S("Wagner, Anton"), S("Wolf, Gisela"), S("Wolf, Werner")}));
    EXPECT_EQ(current(), S("KN00000028"));

    // A customer no longer listed leaves the first row selected.
    db().execute(S("UPDATE tab_kunden SET IstAktiv = 0 WHERE StandortID = 1 AND Kunden_ID = 'KN00000028'"));
    // KN00000028 drops out because the list leaves out inactive customers; Wagner, Anton is then
    // the first row.
    list->ExtRefresh()->trigger();
    EXPECT_EQ(current(), S("KN00000099"));
}

TEST_F(CustomerListTest, TheGridModelStaysConsistentThroughSearchesAndSwitches)
{
    // The tester follows the model's signals from here on, so it has to exist before the first
    // search. In fatal mode an inconsistent model ends the test program at once instead of adding
    // a failure.
    QAbstractItemModelTester tester(list->ZorvDevDbGrid_Masterdata()->model(),
                                    QAbstractItemModelTester::FailureReportingMode::Fatal);
    search(S("Müller"));
    list->CheckBox_InaktiveKunden()->setChecked(true);
    list->Action_Reportdaten_laden()->trigger();
    chooseTab(S("M"));
    // A text that matches nobody must empty the model, and the empty search after it must fill it
    // again.
    search(S("nichts dergleichen"));
    EXPECT_EQ(list->ZorvDevDbGrid_Masterdata()->model()->rowCount(), 0);
    search(QString());
    list->ExtRefresh()->trigger();
    EXPECT_GT(list->ZorvDevDbGrid_Masterdata()->model()->rowCount(), 30);
}

TEST_F(CustomerListTest, ReportDataCarryBirthDateChangeAndStateIntoTheList)
{
    search(S("Arnold"));
    Dataset& d = list->ADOQuery_Kunden();
    EXPECT_EQ(d.fieldByName(S("Nachname")).asString(), S("Arnold"));
    EXPECT_EQ(d.fieldByName(S("Vorname")).asString(), S("Albert"));
    EXPECT_EQ(d.fieldByName(S("AnredeBrief")).asString(), S("Sehr geehrter Herr"));
    EXPECT_EQ(d.fieldByName(S("Standort_ID")).asInteger(), 1);
    // These columns belong to the list from the start but stay null until the report data are
    // loaded; they are read again below through the same dataset reference.
    EXPECT_TRUE(d.fieldByName(S("Geburtsdatum")).isNull());
    EXPECT_TRUE(d.fieldByName(S("istAktiv")).isNull());

    list->Action_Reportdaten_laden()->trigger();
    EXPECT_EQ(d.fieldByName(S("Geburtsdatum")).asDate(), QDate(1968, 5, 13));
    EXPECT_EQ(d.fieldByName(S("bearb_datum")).asDateTime(), QDateTime(QDate(2025, 3, 1), QTime(9, 0)));
    EXPECT_EQ(d.fieldByName(S("istAktiv")).asInteger(), 1);

    ASSERT_TRUE(list->CanPrint());
    ZorvDevReport* report = ReportNamed(*list, S("Kundenliste"));
    ASSERT_TRUE(report);
    // One customer is listed, so page 0 is expected to hold everything looked for. Joining the
    // texts with "|" keeps them apart in the failure message.
    const QString page = report->Prepare().pageTexts(0).join(u'|');
    EXPECT_TRUE(page.contains(S("Arnold, Albert"))) << page.toStdString();
    EXPECT_TRUE(page.contains(S("13.05.1968")));
    EXPECT_TRUE(page.contains(S("Kunden: 1")));
}

} // namespace

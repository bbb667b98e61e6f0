// The working-time list on the real server: numbers, overlaps, paging with its labels, the filter
// panel, one statement per page and the type-ahead of the customer filter.
#include <QComboBox>
#include <QDateEdit>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

#include <gtest/gtest.h>

#include "data/core/db_connection.h"
#include "data/core/db_error.h"
#include "staff/record/timesheet_record.h"
#include "staff/timesheet/azn_frame.h"
#include "staff/timesheet/dm_azn.h"
#include "staff_test_support.h"
#include "support/qstring_print.h"
#include "support/text.h"
#include "support/waiting.h"

namespace {

// Checks the list of working times at three levels: the functions that number entries and compare
// times are called directly, the frame is driven by its setters, clicks and page steps, and the
// calculated fields are read from the dataset. Tests that use the frame insert their rows first
// and then call open(), so the first page already holds them. From then on frame and data module
// share one dataset, dm().ZorvDevADODataSet_AZN(), which holds only the rows of the current page.
// Totals are therefore read from the result label, and single rows from the dataset. Times are
// whole numbers in the form HHMM, so 959 is one minute before 1000.
class TimesheetListTest : public TimesheetTest {
protected:
    // 45 entries of Anna, one a day from 21.05.2024 (30 of them in June), 08:00 to 09:00.
    void fortyFive()
    {
        // The date given to entry() is replaced by set(): i = 1 gives 21.05., i = 12 gives 01.06.,
        // i = 41 gives 30.06. and i = 45 gives 04.07.2024. Number and day rise together, so
        // sorting by newest day also puts the highest number first.
        for (int i = 1; i <= 45; ++i)
            entry(1, i, "2024-05-20", 800, 900).set("Datum", D("2024-05-20").addDays(i)).insert();
    }
    // Walks the rows of the current page in list order and leaves the cursor behind the last one,
    // so a test that needs a current row must locate it again.
    QStringList ids()
    {
        QStringList list;
        Dataset& e = dm().ZorvDevADODataSet_AZN();
        for (e.first(); !e.eof(); e.next())
            list << e.fieldByName(S("AZN_ID")).asString();
        return list;
    }
};

TEST_F(TimesheetListTest, NextIdsRunPerLocation)
{
    EXPECT_EQ(NaechsteAznId(db(), 1), 1);
    entry(1, 41, "2024-06-03", 800, 900).insert();
    entry(2, 77, "2024-06-03", 800, 900).insert();
    // The highest number of location 1 is 41, so 42 follows; the 77 of location 2 has no
    // influence. Location 3 has no entries and starts at 1.
    EXPECT_EQ(NaechsteAznId(db(), 1), 42);
    EXPECT_EQ(NaechsteAznId(db(), 3), 1);
    EXPECT_EQ(NaechsteID(db(), S("tab_azn_bereiche"), S("Bereich_ID"), S("BE")), S("BE00000002"));
    Rows(db()).row("tab_azn_bereiche").set({{"Bereich_ID", S("BE00000009")}}).insert();
    // The digits behind the prefix count as a number and are padded to eight places again, so
    // 00000009 carries over to 00000010.
    EXPECT_EQ(NaechsteID(db(), S("tab_azn_bereiche"), S("Bereich_ID"), S("BE")), S("BE00000010"));
    Rows(db()).row("tab_azn_geraete").set({{"Geraete_ID", S("GEXXXXXXXX")}}).insert();
    // An ID whose rest is not a number gives nothing to count on from, and the call throws instead
    // of starting again at 1, which could hand out an ID twice.
    EXPECT_THROW(NaechsteID(db(), S("tab_azn_geraete"), S("Geraete_ID"), S("GE")), DataError);
}

TEST_F(TimesheetListTest, OverlapsOfOneEmployeeAndDay)
{
    entry(1, 1, "2024-06-03", 800, 1000).insert();
    entry(2, 1, "2024-06-03", 1200, 1300).insert();
    entry(1, 2, "2024-06-03", 959, 1030, "MA00000002").insert();
    entry(1, 3, "2024-06-04", 900, 1000).insert();
    // Asks in two steps as a save would: fetch the employee's other times of the day, then compare
    // the wanted span with them. aznId and standort together name the entry to leave out; 0
    // matches no entry here, as for a new one.
    const auto free = [](int aznId, int standort, const char* ma, const char* day, int start, int end) {
        return AznOhneUeberschneidung(AznAndereZeiten(db(), S(ma), D(day), aznId, standort), start, end);
    };
    EXPECT_TRUE(free(0, 1, "MA00000001", "2024-06-03", 1000, 1100)) << "touching";
    // 09:59 to 10:30 shares a single minute with the entry from 08:00 to 10:00, which is enough to
    // collide.
    EXPECT_FALSE(free(0, 1, "MA00000001", "2024-06-03", 959, 1030));
    EXPECT_TRUE(free(0, 1, "MA00000002", "2024-06-03", 800, 900)) << "another employee";
    EXPECT_TRUE(free(0, 1, "MA00000001", "2024-06-05", 800, 1000)) << "another day";
    // An edited entry is not compared with itself, but with the employee's entries elsewhere.
    EXPECT_TRUE(free(1, 1, "MA00000001", "2024-06-03", 800, 1000));
    // Entry 1 of location 1 is left out, but the span now reaches 12:30 and so runs into the entry
    // from 12:00 to 13:00 at location 2.
    EXPECT_FALSE(free(1, 1, "MA00000001", "2024-06-03", 800, 1230));
    // Both locations have an entry 1. Leaving out the one of location 2 must keep the one of
    // location 1 in the comparison, so the number alone is not enough to recognise the edited
    // entry.
    EXPECT_FALSE(free(1, 2, "MA00000001", "2024-06-03", 800, 1000)) << "entry 1 of location 1";
}

TEST_F(TimesheetListTest, PagesShowTheirRangeAndButtons)
{
    fortyFive();
    open();
    ASSERT_TRUE(frame->Panel_Toolbar()->isEnabled());
    EXPECT_EQ(frame->Label_Ergebnis()->text(), S("1 bis 20 von 45 Datensätzen"));
    EXPECT_EQ(ids().first(), S("45")) << "newest day first";
    EXPECT_FALSE(frame->ToolButton_VorigeSeite()->isEnabled());

    // The counter is read directly before the step, so that the statements of open() and of the
    // fixture stay out of the difference.
    const qint64 before = DbConnection::statementCount();
    frame->SeiteVor();
    EXPECT_EQ(DbConnection::statementCount() - before, 1) << "one statement per page, count included";
    EXPECT_EQ(frame->Label_Ergebnis()->text(), S("21 bis 40 von 45 Datensätzen"));
    EXPECT_TRUE(frame->ToolButton_VorigeSeite()->isEnabled());
    EXPECT_TRUE(frame->ToolButton_NaechsteSeite()->isEnabled());
    frame->SeiteVor();
    // The last page is cut to what is left: 45 rows at 20 a page leave 5, and the label ends at 45
    // rather than 60.
    EXPECT_EQ(frame->Label_Ergebnis()->text(), S("41 bis 45 von 45 Datensätzen"));
    EXPECT_FALSE(frame->ToolButton_NaechsteSeite()->isEnabled());
    frame->SeiteZurueck();
    frame->SeiteZurueck();
    EXPECT_FALSE(frame->ToolButton_VorigeSeite()->isEnabled());

    // Index 0 stands for all rows on one page, which changes the wording of the label and leaves
    // no next page to go to.
    frame->ComboBox_Anzahl()->setCurrentIndex(0);
    EXPECT_EQ(frame->Label_Ergebnis()->text(), S("Alle Datensätze (45)"));
    EXPECT_EQ(ids().size(), 45);
    EXPECT_FALSE(frame->ToolButton_NaechsteSeite()->isEnabled());

    // The panel shown: June 2024 by the server's date, and no entry of Bert.
    frame->ToolButton_Filter()->click();
    EXPECT_EQ(frame->DateEdit_Von()->date(), D("2024-06-01"));
    EXPECT_EQ(frame->Label_Ergebnis()->text(), S("Alle Datensätze (30)"));
    frame->SetMitarbeiterFilter(S("MA00000002"));
    frame->GridAktualisieren();
    EXPECT_EQ(frame->Label_Ergebnis()->text(), S("Alle Datensätze (0)"));
    frame->ComboBox_Anzahl()->setCurrentIndex(1);
    // An empty result on a limited page starts at 0, not at 1, and with no current row there is
    // nothing to edit.
    EXPECT_EQ(frame->Label_Ergebnis()->text(), S("0 bis 0 von 0 Datensätzen"));
    EXPECT_FALSE(dm().Action_AZN_Bearbeiten()->isEnabled());
}

TEST_F(TimesheetListTest, TheHiddenPanelIgnoresEveryFilter)
{
    entry(1, 1, "2023-01-10", 800, 900).receipt(S("123")).insert();
    entry(2, 1, "2024-06-10", 800, 900, "MA00000002").insert();
    open();
    // Filter values set while the panel is closed are kept but not applied. Both entries stay
    // listed, though one is of 2023 and neither matches all the values.
    frame->SetMitarbeiterFilter(S("MA00000002"));
    frame->Edit_BelegNr()->setText(S("999"));
    frame->GridAktualisieren();
    EXPECT_EQ(frame->Label_Ergebnis()->text(), S("1 bis 2 von 2 Datensätzen"));
    frame->ToolButton_Filter()->click();
    // Opening the panel puts the same values into force. Entry 2 fits the employee, so it is the
    // receipt number 999 that leaves it out.
    EXPECT_EQ(frame->Label_Ergebnis()->text(), S("0 bis 0 von 0 Datensätzen"));
}

TEST_F(TimesheetListTest, ServerSearchesTakeTypedTextAsText)
{
    // The serial number belongs to the device, not to the entry, so the search has to reach entry
    // 1 through its Geraete_ID. The C++ literal stands for AB and one backslash.
    Rows(db())
        .row("tab_azn_geraete")
        .set({{"Geraete_ID", S("GE00000001")},
              {"Geraete_Bezeichnung", S("Ergometer")},
              {"Geraete_SerienNr", S("AB\\")},
              {"Bezug_ID", S("1")}})
        .insert();
    entry(1, 1, "2024-06-10", 800, 900).device(S("GE00000001")).receipt(S("123")).insert();
    entry(1, 2, "2024-06-11", 800, 900).receipt(S("1x3")).insert();
    entry(1, 3, "2024-06-12", 800, 900).receipt(S("O'Brien")).insert();
    open();
    frame->ToolButton_Filter()->click();
    // In a LIKE pattern a backslash escapes the character after it, so one at the end of the typed
    // text must not swallow what follows. The pattern 1%3 finds 123 and 1x3; the apostrophe must
    // not end the SQL string; two empty fields restrict nothing and leave all three entries.
    const struct {
        const char* serial;
        const char* receipt;
        int rows;
    } cases[] = {
        {"AB\\", "", 1}, // a search ending in a backslash finds it
        {"", "1%3", 2},  // % stays a wildcard
        {"", "O'Brien", 1},
        {"", "", 3},
    };
    for (const auto& c : cases) {
        // Both fields are set in each round, so no search text of the case before remains in
        // force.
        frame->Edit_SerienNr()->setText(S(c.serial));
        frame->Edit_BelegNr()->setText(S(c.receipt));
        frame->GridAktualisieren();
        EXPECT_EQ(dm().ZorvDevADODataSet_AZN().recordCount(), c.rows) << c.serial << c.receipt;
    }
}

TEST_F(TimesheetListTest, TypeAheadChoosesTheOneCustomer)
{
    Rows(db()).customer("KN00000002", "Sean", "O'Brien").insert();
    Rows(db()).customer("KN00000003", "Hans", "Meyer").insert();
    Rows(db()).customer("KN00000004", "Eva", "Meyer").insert();
    open();
    frame->ToolButton_Filter()->click();
    Dataset& kunden = dm().ZorvDevADODataSet_KundeClone();
    // Counted after the inserts, so it covers the fixture's customers as well as the three added
    // here.
    const int all = count(S("SELECT COUNT(*) FROM tab_kunden"));
    // A customer is chosen only when exactly one row is left. Two rows for Meyer choose nobody,
    // and the empty choice there also shows that O'Brien from an earlier case is not left
    // standing.
    const struct {
        const char* text;
        int rows;
        const char* chosen;
    } cases[] = {
        {"O'", all, ""}, // two characters: the fixed part only
        {"O'Brien", 1, "O'Brien, Sean"},
        {"Meyer", 2, ""},
        {"123", 0, ""}, // a number compares with "="
        {"KN00000001", 1, "Muster, Erika"},
    };
    for (const auto& c : cases) {
        frame->Edit_KundeSuchen()->setText(S(c.text));
        // setText() emits textChanged but not textEdited, which Qt keeps for typing by the user,
        // so the signal is sent by hand.
        Q_EMIT frame->Edit_KundeSuchen()->textEdited(S(c.text));
        EXPECT_EQ(kunden.recordCount(), c.rows) << c.text;
        EXPECT_EQ(frame->ComboBox_Kunde()->currentText(), S(c.chosen)) << c.text;
    }
    // The module's own list keeps every customer.
    EXPECT_GT(dm().Kunden().recordCount(), 1);
}

TEST_F(TimesheetListTest, EntriesShowTheirCalculatedTexts)
{
    entry(1, 1, "2024-06-03", 830, 1015).customer(S("KN00000001")).set("Anzahl_der_Teilnehmer", 8).insert();
    entry(1, 2, "2024-06-04", 800, 900).customer(S("KN00000099")).set("Bemerkung", S("A\r\nB")).insert();
    // An archived customer is none the list offers, so its name is not shown either.
    Rows(db()).customer("KN00000005", "Alt", "Archiv").set("istArchiv", 1).insert();
    entry(1, 3, "2024-06-05", 800, 900).customer(S("KN00000005")).insert();
    open();
    EXPECT_FALSE(dm().Kunden().active()) << "the names come with the page; the customer list waits for its first use";
    Dataset& e = dm().ZorvDevADODataSet_AZN();
    ASSERT_TRUE(e.locate(S("AZN_ID"), 1));
    // 08:30 to 10:15 is 105 minutes. Subtracting the HHMM numbers would give 185, so they have to
    // be turned into minutes first.
    EXPECT_EQ(e.fieldByName(S("Dauer")).asString(), S("01:45"));
    EXPECT_EQ(e.fieldByName(S("Kunde_Calc")).asString(), S("Muster, Erika"));
    // Weekday and ISO calendar week: 03.06.2024 is a Monday in week 23.
    EXPECT_EQ(e.fieldByName(S("Wochentag")).asString(), S("Mo (23)"));
    EXPECT_EQ(e.fieldByName(S("LeistungUndTN")).asString(), S("Gruppe (8 TN)"));
    EXPECT_EQ(e.fieldByName(S("Mitarbeiter")).asString(), S("Anna Arbeit"));
    ASSERT_TRUE(e.locate(S("AZN_ID"), 2));
    EXPECT_EQ(e.fieldByName(S("Kunde_Calc")).asString(), S("Kunde noch nicht angelegt (KN00000099)"));
    // Carriage return and line feed each become one space, hence two spaces between A and B.
    EXPECT_EQ(e.fieldByName(S("Bemerkung_Calc")).asString(), S("A  B"));
    // The detail label follows the current row: locate() on entry 2, a Tuesday, is enough to
    // change it.
    EXPECT_EQ(frame->DetailLabel(S("Wochentag"))->text(), S("Di (23)"));
    ASSERT_TRUE(e.locate(S("AZN_ID"), 3));
    EXPECT_EQ(e.fieldByName(S("Kunde_Calc")).asString(), S("Kunde noch nicht angelegt (KN00000005)"));
}

TEST_F(TimesheetListTest, EveryToolbarButtonShowsWhole)
{
    // The frame beside the side bar of a window 1,600 pixels wide, of one 1,280 wide and narrower:
    // each button and label keeps its whole text inside the toolbar, with the filter panel or without.
    open();
    // As the main window gives its frames their room, whatever they would rather have.
    area.setMinimumSize(1, 1);
    QWidget* panel = frame->Panel_Toolbar();
    for (const int width : {1370, 1230, 1050, 800}) {
        for (const bool filter : {false, true}) {
            SCOPED_TRACE(QString(QString::number(width) + (filter ? S(" mit Filter") : QString())).toStdString());
            frame->SetFilterPanelShown(filter);
            area.resize(width, 700);
            frame->resize(area.size());
            ASSERT_TRUE(ShowSettled(area));
            // Sizes and positions mean something only once the layout has settled at the new
            // width, so the measuring waits for that.
            int shown = 0;
            // Direct children only, so that the fields inside the filter panel are neither
            // measured nor counted.
            for (QWidget* item : panel->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
                if (!item->isVisible() || item == frame->Panel_Filter())
                    continue;
                ++shown;
                // A combo box has no property named text, which gives an empty string of width 0;
                // for it the size hint is the check that counts.
                QString text = item->property("text").toString();
                EXPECT_GE(item->width(), item->sizeHint().width()) << item->objectName().toStdString();
                // TextShowMnemonic leaves the ampersand of a shortcut out of the measured width,
                // as it is not drawn as a character.
                EXPECT_LE(item->fontMetrics().size(Qt::TextShowMnemonic, text).width(), item->width())
                    << text.toStdString();
                EXPECT_TRUE(area.rect().contains(QRect(item->mapTo(&area, QPoint(0, 0)), item->size())))
                    << item->objectName().toStdString() << " in sight";
                EXPECT_FALSE(filter && item->geometry().intersects(frame->Panel_Filter()->geometry()))
                    << item->objectName().toStdString();
            }
            // Guards the loop itself: a button that was hidden for lack of room would be skipped
            // above and pass unnoticed.
            EXPECT_EQ(shown, 11) << "nine buttons, the label and the page size";
            EXPECT_EQ(frame->Panel_Filter()->isVisible(), filter);
        }
    }
}

} // namespace

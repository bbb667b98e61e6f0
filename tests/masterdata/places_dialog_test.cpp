/*
 * Drives the places dialog through its edits and buttons and compares the result with tab_orte.
 * Each test starts on an empty table and adds the places it needs, then RefreshOrte() or a search
 * loads the list. The input fields follow the selected row; typing in them starts an edit, which
 * Save or Close writes. Most tests use the dialog without running it modally; where
 * ShowOrteverwaltung() runs it, the click is queued beforehand.
 */
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include "masterdata/places/places_dialog.h"
#include "support/preset_dialogs.h"
#include "support/rows.h"
#include "support/test_database.h"
#include "support/text.h"
#include "support/typing.h"

namespace {

class PlacesDialogTest : public DbTest {
protected:
    // Tests count rows and expect certain numbers, so no place from elsewhere may be left in the
    // table.
    void SetUp() override { truncate({S("tab_orte")}); }

    void addPlace(int id, const char* plz, const char* ort, int staat = 0)
    {
        Rows(db()).place(id, plz, ort).set("Staat_ID", staat).insert();
    }
    static QLineEdit* edit(QWidget& dialog, const char* name) { return dialog.findChild<QLineEdit*>(S(name)); }
    static QPushButton* button(QWidget& dialog, const char* name) { return dialog.findChild<QPushButton*>(S(name)); }
    static void type(QWidget& dialog, const char* name, const char* text) { RetypeText(edit(dialog, name), S(text)); }
    int count() const { return db().scalar(S("SELECT COUNT(*) FROM tab_orte")).toInt(); }
};

TEST_F(PlacesDialogTest, ANewPlaceTakesTheNextNumberAndIsStoredAsTyped)
{
    const struct {
        int existing; // 0: empty table
        // The next number is the highest one plus one, so 50000 gives 50001. An empty table starts
        // at 100001.
        int expected;
    } cases[] = {{50000, 50001}, {0, 100001}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.existing);
        // SetUp() runs once per test, not per case. Without this the places of the first case
        // would still be there and the table would not be empty for the second.
        truncate({S("tab_orte")});
        if (c.existing)
            addPlace(c.existing, "10115", "Berlin");
        TForm_DLG_Orteverwaltung dialog;
        ASSERT_TRUE(dialog.RefreshOrte());
        button(dialog, "Button_New")->click();
        EXPECT_TRUE(dialog.Editing());
        type(dialog, "DBEdit_PLZ", "15526");
        // The blank at the end is deliberate: the name is stored untrimmed.
        type(dialog, "DBEdit_Ort", "Bad Saarow ");
        button(dialog, "Button_Save")->click();
        EXPECT_FALSE(dialog.Editing());
        EXPECT_TRUE(dialog.Written());
        const SqlRows rows = db().select(S("SELECT PLZ, Ort, Staat_ID FROM tab_orte WHERE Ort_ID = ?"), {c.expected});
        ASSERT_EQ(rows.rows.size(), 1u);
        EXPECT_EQ(rows.value(0, S("PLZ")).toString(), S("15526"));
        EXPECT_EQ(rows.value(0, S("Ort")).toString(), S("Bad Saarow "));
        // The list shows the new place, selected.
        EXPECT_EQ(dialog.ADOQuery_Orte().fieldByName(S("Ort_ID")).asInteger(), c.expected);
    }
}

TEST_F(PlacesDialogTest, MissingPostcodeAndNameAreBothNamedAndNothingIsWritten)
{
    addPlace(100001, "10115", "Berlin");
    PresetDialogs dialogs;
    TForm_DLG_Orteverwaltung dialog;
    ASSERT_TRUE(dialog.RefreshOrte());
    button(dialog, "Button_New")->click();
    // A name of blanks only counts as missing, although a blank after a name is kept.
    type(dialog, "DBEdit_Ort", " ");
    button(dialog, "Button_Save")->click();
    ASSERT_EQ(dialogs.shown().size(), 1u);
    // Both faults come in one message, one per line, so the user is not asked twice.
    EXPECT_EQ(dialogs.shown()[0].text, S("Postleitzahl fehlt\nOrt fehlt"));
    EXPECT_EQ(count(), 1);
    EXPECT_TRUE(dialog.Editing()) << "the input stays for completing it";
    EXPECT_FALSE(dialog.Written());

    // Completed, it is saved.
    type(dialog, "DBEdit_PLZ", "10117");
    type(dialog, "DBEdit_Ort", "Berlin");
    button(dialog, "Button_Save")->click();
    EXPECT_EQ(count(), 2);
}

TEST_F(PlacesDialogTest, CorrectingAForeignPlaceKeepsItsCountry)
{
    addPlace(100001, "10115", "Berlin", 1);
    // The country has no part in the typing below, so a save that rewrote it with a default would
    // show up as something other than 9.
    addPlace(100002, "69100", "Slubice", 9);
    TForm_DLG_Orteverwaltung dialog;
    ASSERT_TRUE(dialog.RefreshOrte());
    // Moving the list to another row fills the input fields from it.
    ASSERT_TRUE(dialog.ADOQuery_Orte().locate(S("Ort_ID"), 100002));
    EXPECT_EQ(edit(dialog, "DBEdit_Ort")->text(), S("Slubice"));
    EXPECT_FALSE(dialog.Editing()) << "following the list is no edit";
    type(dialog, "DBEdit_Ort", "Słubice");
    EXPECT_TRUE(dialog.Editing());
    button(dialog, "Button_Save")->click();
    const SqlRows rows = db().select(S("SELECT PLZ, Ort, Staat_ID FROM tab_orte WHERE Ort_ID = 100002"));
    EXPECT_EQ(rows.value(0, S("Ort")).toString(), S("Słubice"));
    EXPECT_EQ(rows.value(0, S("PLZ")).toString(), S("69100"));
    EXPECT_EQ(rows.value(0, S("Staat_ID")).toInt(), 9);
    EXPECT_EQ(count(), 2);
}

TEST_F(PlacesDialogTest, SearchFindsPostcodeOrName)
{
    addPlace(100001, "10115", "Berlin");
    addPlace(100002, "14467", "Potsdam");
    addPlace(100003, "15366", "Hoppegarten");
    TForm_DLG_Orteverwaltung dialog;
    const struct {
        const char* text;
        // The text is found anywhere in postcode or name, in upper or lower case. So "15" finds
        // 15366 and also 10115, which ends in it, while "153" finds only 15366. The quote and the
        // backslash have to be taken as plain characters and find nothing.
        int rows;
    } cases[] = {{"", 3}, {"pots", 1}, {"153", 1}, {"15", 2}, {"1", 3}, {"\"x\\", 0}};
    for (const auto& c : cases) {
        edit(dialog, "Edit_Filter_Ort")->setText(S(c.text));
        QTest::keyClick(edit(dialog, "Edit_Filter_Ort"), Qt::Key_Return);
        EXPECT_EQ(dialog.ADOQuery_Orte().recordCount(), c.rows) << c.text;
    }
}

// Closes the dialog the way the user does once it runs modally.
void ClickWhenShown(const char* buttonName, bool& clicked)
{
    // Must be called before the dialog is run, as the timer fires in its event loop. If another
    // window or none is modal then, clicked stays false and the caller's check reports it.
    QTimer::singleShot(0, [buttonName, &clicked] {
        auto* dialog = qobject_cast<TForm_DLG_Orteverwaltung*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        clicked = true;
        dialog->findChild<QPushButton*>(S(buttonName))->click();
    });
}

TEST_F(PlacesDialogTest, OnlyAWrittenPlaceAsksForReloadingThePlaces)
{
    addPlace(100001, "10115", "Berlin");
    bool clicked = false;
    ClickWhenShown("Button_Close", clicked);
    // Blocks until the queued click closes the dialog. The result says whether a place was
    // written, here none.
    EXPECT_FALSE(ShowOrteverwaltung(nullptr));
    EXPECT_TRUE(clicked);

    TForm_DLG_Orteverwaltung dialog;
    ASSERT_TRUE(dialog.RefreshOrte());
    // No row is located first: the only place is already selected after RefreshOrte(), so this
    // edits Berlin.
    type(dialog, "DBEdit_Ort", "Berlin-Mitte");
    button(dialog, "Button_Close")->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_TRUE(dialog.Written()) << "closing saves a pending edit";
    EXPECT_EQ(db().scalar(S("SELECT Ort FROM tab_orte WHERE Ort_ID = 100001")).toString(), S("Berlin-Mitte"));
}

TEST_F(PlacesDialogTest, OnAnEmptyListCloseAsksForAPlaceAndCancelCloses)
{
    PresetDialogs dialogs;
    TForm_DLG_Orteverwaltung dialog;
    ASSERT_TRUE(dialog.RefreshOrte());
    EXPECT_TRUE(edit(dialog, "DBEdit_PLZ")->text().isEmpty());
    // Shown without a modal loop, so that isVisible() tells whether a button really closed the
    // dialog.
    dialog.show();
    button(dialog, "Button_Close")->click();
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_TRUE(dialogs.wasShown(S("Postleitzahl fehlt\nOrt fehlt")));
    // Cancel checks nothing, so it is the way out when Close insists on a postcode and a name.
    button(dialog, "Button_Cancel")->click();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_FALSE(dialog.Written());
    EXPECT_EQ(count(), 0);
}

} // namespace

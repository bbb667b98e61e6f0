// The rehabilitation fee catalogue: current and announced fees, new entries and catalogues,
// follow-up entries, closing the dialog, and who may add entries.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

#include <gtest/gtest.h>
#include <tuple>

#include "data/session/helper_class.h"
#include "masterdata/catalogues/fees/fee_dialog.h"
#include "masterdata/catalogues/fees/fee_rules.h"
#include "masterdata/catalogues/fees/fees_list.h"
#include "support/preset_dialogs.h"
#include "support/rows.h"
#include "support/server_clock.h"
#include "support/shell/desk_window.h"
#include "support/text.h"
#include "support/typing.h"

namespace {

// The parser takes a comma as the decimal separator and drops dots before it, so "1.234,50"
// becomes "1234.50". Without a comma the dot is the decimal point and "12.50" stays as it is. A
// whole number gains ".0", and spaces and a euro sign around the figure are ignored. Three
// decimals pass, while five, a minus sign, letters or empty input give no value.
TEST(FeeRules, TypedFeesBecomeDecimalText)
{
    const struct {
        const char* typed;
        const char* text; // nullptr: no fee
    } cases[] = {
        {"12,125", "12.125"}, {"7,9", "7.9"},       {"1.234,50", "1234.50"}, {"12.50", "12.50"},
        {"8", "8.0"},         {" 7,90 € ", "7.90"}, {"0,005", "0.005"},      {"1,23456", nullptr},
        {"abc", nullptr},     {"", nullptr},        {"-7,90", nullptr},
    };
    for (const auto& c : cases) {
        const std::optional<QString> text = FeeDecimalText(S(c.typed));
        EXPECT_EQ(text.has_value(), c.text != nullptr) << c.typed;
        // The guard keeps a wrong result from being dereferenced: the line above has already
        // recorded the mismatch, and the loop goes on to the next case.
        if (text && c.text) {
            EXPECT_EQ(*text, S(c.text)) << c.typed;
        }
    }
    // The way back starts from four stored decimals and cuts trailing zeros, but keeps at least
    // two places: 12.1250 gives "12,125" and 7.9000 gives "7,90", not "7,9".
    EXPECT_EQ(FeeInputText(S("12.1250")), S("12,125"));
    EXPECT_EQ(FeeInputText(S("7.9000")), S("7,90"));
}

// Each test runs with the server clock set to 10 March 2025, 10:00, because which fee counts as
// current depends on the day. The lists and dialogs are driven through their widgets, and the
// results are read back from the list's dataset or straight from the table.
class FeesTest : public MasterdataWindowTest {
protected:
    void SetUp() override
    {
        MasterdataWindowTest::SetUp();
        setToday(QDate(2025, 3, 10));
    }
    void TearDown() override
    {
        // An invalid date and time takes the fixed one away. This happens before the base class
        // tears down, while the main connection is still there to use.
        SetServerClock(DbConnection::mainOrThrow(), QDateTime());
        MasterdataWindowTest::TearDown();
    }
    void setToday(const QDate& day)
    {
        // The clock is set first and the window's helper is asked afterwards. The returned time is
        // dropped, so the call matters only for its effect on the helper.
        SetServerClock(DbConnection::mainOrThrow(), QDateTime(day, QTime(10, 0)));
        (void)desk->window().helper().ServerNow(true);
    }
    // Opens the fee list and runs one search, so callers start with a filled list. The result is
    // null when the frame can't be opened.
    TFRAME_HMK_REHA_FKT_UDF* openList()
    {
        auto* list = desk->open<TFRAME_HMK_REHA_FKT_UDF>(S("FRAME_HMK_REHA_FKT_UDF"));
        if (list)
            list->Action_Search()->trigger();
        return list;
    }
    // Gives one string per row in list order, such as "7/604999 2025-03-01 12,12 EUR". The amount
    // is taken as display text, so its format and currency are compared too, while the other
    // columns use their raw values.
    static QStringList listed(TFRAME_HMK_REHA_FKT_UDF& list)
    {
        QStringList rows;
        Dataset& q = list.ADOQuery_HMK_Reha_Fkt();
        for (int row = 0; row < q.recordCount(); ++row)
            rows << QStringLiteral("%1/%2 %3 %4")
                        .arg(q.rowValue(row, q.fieldByName(S("RehaKatNr"))).toString(),
                             q.rowValue(row, q.fieldByName(S("RehaPosNr"))).toString(),
                             q.rowValue(row, q.fieldByName(S("GueltigAb"))).toDate().toString(Qt::ISODate),
                             q.rowDisplayText(row, q.fieldByName(S("Betrag"))));
        return rows;
    }
    int count(const QString& sql) const { return db().scalar(sql).toInt(); }
    static void type(QWidget* dialog, const char* name, const char* text)
    {
        RetypeText(dialog->findChild<QLineEdit*>(S(name)), S(text));
    }
};

TEST_F(FeesTest, OnlyCurrentShowsTheFeeOfTodayAndAnnouncedOnes)
{
    // Seen from 10 March 2025, the first fee has been replaced, the second has applied since 1
    // March and the third is still to come. The second has a value of 12.125 but 1212 cents, and
    // the list is expected to show 12,12.
    for (const auto& [from, wert, cents] :
         {std::tuple{"2024-03-01", "7.00", 700}, {"2025-03-01", "12.125", 1212}, {"2026-03-01", "8.00", 800}})
        Rows(db()).rehaFee(7, 604999, from, "Test").category("Testkatalog").worth(wert, cents).insert();
    TFRAME_HMK_REHA_FKT_UDF* list = openList();
    ASSERT_TRUE(list);
    list->Edit_Suchen()->setText(S("Testkatalog"));
    list->Action_Search()->trigger();
    EXPECT_EQ(listed(*list), (QStringList{S("7/604999 2025-03-01 12,12 EUR"), S("7/604999 2026-03-01 8,00 EUR")}));
    // The box starts out ticked, so this click clears it and the replaced fee of 2024 appears as
    // well. The list follows the click without another search.
    list->CheckBox_OnlyActive()->click();
    EXPECT_EQ(listed(*list).size(), 3);

    // The position filter restricts the list and stays chosen; "- auswählen -" comes first.
    list->CheckBox_OnlyActive()->click();
    list->Edit_Suchen()->clear();
    QComboBox* positions = list->DBLookupComboBox_HMPosNr();
    EXPECT_EQ(positions->itemText(0), S("- auswählen -"));
    positions->setCurrentIndex(positions->findText(S("604999")));
    list->Action_Search()->trigger();
    EXPECT_EQ(listed(*list).size(), 2);
    EXPECT_EQ(positions->currentText(), S("604999"));
    // Catalogue numbers continue from the highest one in the table. If these rows were still there
    // when a new catalogue is added, it would get 8 instead of the 3 expected further down.
    db().execute(S("DELETE FROM tab_hmk_rehakatalog WHERE RehaKatNr = 7"));
}

TEST_F(FeesTest, AFollowUpEntryAddsARowFromItsDate)
{
    TFRAME_HMK_REHA_FKT_UDF* list = openList();
    ASSERT_TRUE(list);
    TForm_DLG_HMK_Reha_Fkt dialog;
    // The first flag asks for a follow-up to the entry named by catalogue, position and start
    // date. Those two numbers are fixed for a follow-up, so their inputs are disabled, and the
    // start date has to be entered anew.
    ASSERT_TRUE(dialog.LoadEntry(1, 704505, true, false, QDate(2024, 1, 1)));
    EXPECT_FALSE(dialog.findChild<QLineEdit*>(S("DBEdit_RehaPosNr"))->isEnabled());
    EXPECT_FALSE(dialog.findChild<QComboBox*>(S("DBLookupComboBox_Katalog"))->isEnabled());
    PresetDialogs dialogs;
    type(&dialog, "DBEdit_Wert", "12,375");
    EXPECT_FALSE(dialog.SaveEntry()) << "the date was emptied";
    EXPECT_TRUE(dialogs.wasShown(S("Die Angaben sind unvollständig!")));
    // The date goes directly into the dataset field, not through a widget. It was the only thing
    // missing, so the same save now passes.
    dialog.ClientDataSet_HMK().fieldByName(S("GueltigAb")).setValue(QDate(2025, 4, 1));
    EXPECT_TRUE(dialog.SaveEntry());
    const SqlRows rows = db().select(S("SELECT GueltigAb, CAST(Wert AS CHAR) AS Wert, WertInCent, Bezeichnung, TK "
                                       "FROM tab_hmk_rehakatalog WHERE RehaKatNr = 1 AND RehaPosNr = 704505 "
                                       "ORDER BY GueltigAb"));
    // Two rows existed before and the new one makes three. Sorted by date it lands at index 1, so
    // one older row lies before 1 April 2025 and the other is not earlier than it.
    ASSERT_EQ(rows.rows.size(), 3u) << "the earlier row stays";
    EXPECT_EQ(rows.value(0, S("WertInCent")).toInt(), 820);
    EXPECT_EQ(rows.value(1, S("GueltigAb")).toDate(), QDate(2025, 4, 1));
    EXPECT_EQ(rows.value(1, S("Wert")).toString(), S("12.3750"));
    // 12.375 is 1237.5 cents, stored rounded up to 1238, while the value column keeps all its
    // decimals.
    EXPECT_EQ(rows.value(1, S("WertInCent")).toInt(), 1238);
    EXPECT_EQ(rows.value(1, S("Bezeichnung")).toString(), S("Funktionstraining Trockengymnastik"));
    EXPECT_EQ(rows.value(1, S("TK")).toString(), S("00001")) << "the follow-up keeps what it was made from";
    EXPECT_FALSE(dialog.Editing()) << "the saved row is shown";
}

TEST_F(FeesTest, ANewCatalogueNeedsANameOfThreeCharacters)
{
    TForm_DLG_HMK_Reha_Fkt dialog;
    ASSERT_TRUE(dialog.LoadEntry(0, 0, false, true, QDate()));
    auto* catalogue = dialog.findChild<QComboBox*>(S("DBLookupComboBox_Katalog"));
    // The entry with the data value -1 stands for a catalogue that doesn't exist yet. With it
    // chosen, saving asks for the name in an input dialog.
    catalogue->setCurrentIndex(catalogue->findData(-1));
    type(&dialog, "DBEdit_RehaPosNr", "604510");
    type(&dialog, "DBEdit_Bezeichnung", "Rehasport Lungensport");
    type(&dialog, "DBEdit_Wert", "9,40");
    dialog.ClientDataSet_HMK().fieldByName(S("GueltigAb")).setValue(QDate(2025, 1, 1));
    const int before = count(S("SELECT COUNT(*) FROM tab_hmk_rehakatalog"));
    PresetDialogs dialogs;
    // Answers must be queued before the call that opens the dialog, since the question comes up in
    // the middle of saving. "AB" is one character short, so the save is refused and the row count
    // stays the same.
    dialogs.answerInput(S("AB"));
    EXPECT_FALSE(dialog.SaveEntry());
    EXPECT_TRUE(dialogs.wasShown(S("Die Angaben sind unvollständig!")));
    EXPECT_EQ(count(S("SELECT COUNT(*) FROM tab_hmk_rehakatalog")), before);

    // "Schließen" with the refused save keeps the dialog and what was typed.
    dialogs.answer(DlgButton::Yes).answerInput(S("  "));
    dialog.BitBtn_CloseClick();
    EXPECT_EQ(dialog.result(), 0);
    EXPECT_TRUE(dialog.Editing());

    dialogs.answerInput(S("AOK Lungensport"));
    EXPECT_TRUE(dialog.SaveEntry());
    // The highest catalogue number so far is 2, so the new one becomes 3.
    EXPECT_EQ(db().scalar(S("SELECT RehaKatNr FROM tab_hmk_rehakatalog WHERE Kategorie = 'AOK Lungensport'")).toInt(),
              3)
        << "one after the highest catalogue";
    // Nothing is left to save now, so no answer is queued and the dialog closes as accepted.
    dialog.BitBtn_CloseClick();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

class FeeRightsTest : public FeesTest {
protected:
    // Replaces the whole desk by a fresh one on the same database and logs in there. The old desk
    // is destroyed first, so frames fetched from it are gone and callers must open the list again.
    void logInAs(const char* user)
    {
        desk.reset();
        desk = std::make_unique<MasterdataDesk>(databaseName());
        ASSERT_TRUE(desk->logIn(S(user)));
    }
};

TEST_F(FeeRightsTest, NewEntriesOnlyForGroupsWithTheRight)
{
    // The administration group holds the right in the demo; the administrator holds every right.
    EXPECT_TRUE(openList()->Action_HMK_New()->isEnabled());
    logInAs("leitung");
    TFRAME_HMK_REHA_FKT_UDF* list = openList();
    EXPECT_TRUE(list->Action_HMK_New()->isEnabled());
    // The rights rows are deleted while a user is logged in, and the new login that follows makes
    // the list be built against the changed table.
    db().execute(S("DELETE FROM systab_benutzergruppe_rechte WHERE Rootobject = 'TFRAME_HMK_REHA_FKT_UDF'"));
    logInAs("leitung");
    list = openList();
    EXPECT_FALSE(list->Action_HMK_New()->isEnabled());
    EXPECT_TRUE(list->Action_HMK_Folgekatalog()->isEnabled()) << "follow-ups stay open to every user";
}

} // namespace

/*
 * Checks how insurance card data is judged, stored and compared. The first tests cover pure text
 * and date rules without a database. The fixture's tests follow a card on its way into the table:
 * open() loads a customer's rows into a Dataset, addRow() fills a new row from a card and saves
 * it, and DecideKvkRead compares a newly read card with the loaded row. The Dataset is opened
 * again after a save, so that later steps see what the database holds.
 */
#include <gtest/gtest.h>

#include "components/cardreader/card_records.h"
#include "customers/record/kvk_rows.h"
#include "customers/record/kvk_rules.h"
#include "data/dataset/dataset.h"
#include "support/preset_dialogs.h"
#include "support/rows.h"
#include "support/shell/customers_db_test.h"

namespace {

TEST(KvkRules, ValidityUntilTheEndOfTheMonth)
{
    struct Case {
        const char* text;
        QDate today;
        bool valid;
    };
    // The text is month and two-digit year, and the card is good through the last day of that
    // month: "1224" holds on 31 December 2024 and not a day later. Years up to 69 fall in the
    // 2000s and 70 in the 1900s, so "1269" is still valid in 2060 while "1270" has expired by
    // 2024. An empty text counts as valid.
    const Case cases[] = {
        {"1224", QDate(2024, 12, 31), true}, {"1224", QDate(2025, 1, 1), false},  {"1269", QDate(2060, 1, 1), true},
        {"1269", QDate(2070, 1, 1), false},  {"1270", QDate(1970, 12, 31), true}, {"1270", QDate(2024, 6, 15), false},
        {"", QDate(2024, 6, 15), true},      {"0624", QDate(2024, 6, 30), true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsKVKValid(S(c.text), c.today), c.valid) << c.text << " " << c.today.toString().toStdString();
}

TEST(KvkRules, DialogChecksOfValidityBirthDateAndStatus)
{
    // Months 13 and 00, a short text and a letter are refused. "-124" has four characters and
    // would convert to a number, so checking length and conversion alone would let it through.
    for (const char* text : {"1324", "0025", "0000", "12", "12a4", "-124"})
        EXPECT_FALSE(IsKVKValidityText(S(text))) << text;
    for (const char* text : {"0125", "1299"})
        EXPECT_TRUE(IsKVKValidityText(S(text))) << text;

    // "1.1.2000" has the right length of eight but is no row of digits, while "31022000" and
    // "00012000" are all digits but name no real day.
    for (const char* text : {"31022000", "0101", "1.1.2000", "3101200a", "00012000"})
        EXPECT_FALSE(IsKVKBirthDateText(S(text))) << text;
    // 2000 was a leap year, so 29 February exists.
    EXPECT_TRUE(IsKVKBirthDateText(S("29022000")));
    // Blanks around the text are ignored, and the day comes before the month: 05041960 is 5 April.
    EXPECT_EQ(KVKBirthDate(S(" 05041960 ")), QDate(1960, 4, 5));
    EXPECT_TRUE(KVKBirthDateMessage(S("0101")).startsWith(S("\"0101\" ist ein ungültiger Wert für Geburtsdatum!")));
    const QString message = KVKBirthDateMessage(S("0101"));
    EXPECT_TRUE(message.endsWith(S("YYYY = Vierstellige Jahreszahl")));
    EXPECT_TRUE(message.contains(S("im Format \"DDMMYYYY\" ohne")));
    EXPECT_TRUE(message.contains(S("DD = Tag zweistellig")));
}

class KvkRowsTest : public CustomersDbTest {
protected:
    // Can be called again on the same Dataset. The fields are cleared before the calculated ones
    // are added, as they would otherwise pile up with each call. The filter hides archived rows,
    // so a test that needs one has to switch it off.
    void open(Dataset& rows, const QString& kundenId)
    {
        rows.close();
        rows.clearFields();
        AddKvkCalcFields(rows);
        rows.setConnection(&m_dm->connection());
        rows.setCommandText(SqlKvkRows(kundenId, 1, false).join(S("\r\n")));
        rows.open();
        rows.setFilterText(S("istArchiv = 0"));
        rows.setFiltered(true);
    }
    // The common starting card; tests change single fields of a copy, so a different result can be
    // traced to that field.
    static TZorvDevCTAPI_KVK card()
    {
        TZorvDevCTAPI_KVK c;
        c.Kassennummer = S("1234567");
        c.Versichertennummer = S("A987654320");
        c.Familienname = S("Müller");
        c.Vorname = S("Jürgen");
        c.Strasse = S("Hauptstr. 1");
        c.Ort = S("Altstadt");
        c.PLZ = S("12345");
        c.Geburtsdatum = S("05041960");
        c.GueltigBis = S("1226");
        c.Status = S("1000");
        c.Statusergaenzung = S("1");
        return c;
    }
    // Needs a Dataset opened by open(). A failing ASSERT leaves only this helper, and the calling
    // test goes on.
    void addRow(Dataset& rows, const TZorvDevCTAPI_KVK& c, bool current = true)
    {
        rows.append();
        CopyKvkCardToRow(c, rows, true);
        ASSERT_TRUE(SaveKvkRow(context, rows, S("KN00000001"), current));
    }
};

TEST_F(KvkRowsTest, SavingACurrentRowArchivesTheOthersInOneStep)
{
    Dataset rows;
    open(rows, S("KN00000001"));
    addRow(rows, card());
    TZorvDevCTAPI_KVK other = card();
    // Another insurer number makes the two rows distinguishable, so the queries below can tell
    // which one stayed current.
    other.Kassennummer = S("7654321");
    open(rows, S("KN00000001"));
    addRow(rows, other);
    EXPECT_EQ(count(S("SELECT COUNT(*) FROM tab_kundendaten_kvk WHERE istArchiv = 0")), 1);
    EXPECT_EQ(db().scalar(S("SELECT KK_Nummer FROM tab_kundendaten_kvk WHERE istArchiv = 0")).toString(), S("7654321"));
    // Nothing may be left in the lock table once both saves are done.
    EXPECT_EQ(count(S("SELECT COUNT(*) FROM systab_sperrtabelle")), 0);

    // An earlier row saved as archived keeps the current one current.
    open(rows, S("KN00000001"));
    // The second save archived the row of 1234567, so with the filter on locate would not find it.
    rows.setFiltered(false);
    ASSERT_TRUE(rows.locate(S("KK_Nummer"), S("1234567")));
    rows.edit();
    rows.fieldByName(S("VKNR")).setValue(S("12345"));
    ASSERT_TRUE(SaveKvkRow(context, rows, S("KN00000001"), false));
    EXPECT_EQ(db().scalar(S("SELECT KK_Nummer FROM tab_kundendaten_kvk WHERE istArchiv = 0")).toString(), S("7654321"));

    // A failing archive step takes the saved row back with it.
    db().execute(S("CREATE TRIGGER kvk_archive_fail BEFORE UPDATE ON tab_kundendaten_kvk FOR EACH ROW "
                   "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'gesperrt'"));
    open(rows, S("KN00000001"));
    rows.append();
    CopyKvkCardToRow(card(), rows, true);
    // The trigger stops updates but not inserts, so the new row itself can be written and the
    // failure comes from archiving the other one. The total staying at 2 shows that the insert was
    // undone as well.
    EXPECT_ANY_THROW(SaveKvkRow(context, rows, S("KN00000001"), true));
    // EXPECT lets the test run on after a failure, so the trigger is dropped in either case and
    // cannot disturb later updates of the table.
    db().execute(S("DROP TRIGGER kvk_archive_fail"));
    EXPECT_EQ(count(S("SELECT COUNT(*) FROM tab_kundendaten_kvk")), 2);
    EXPECT_EQ(count(S("SELECT COUNT(*) FROM tab_kundendaten_kvk WHERE istArchiv = 0")), 1);
}

TEST_F(KvkRowsTest, ReadingACardDecidesByInsurerNumberAndPrintedData)
{
    Dataset rows;
    open(rows, S("KN00000001"));
    EXPECT_EQ(DecideKvkRead(card(), &rows), KvkReadDecision::AskAppend); // no row yet
    addRow(rows, card());
    open(rows, S("KN00000001"));
    // card() gives no insurer name, so this one is found through the number 1234567.
    EXPECT_EQ(rows.fieldByName(S("Kassenname")).asString(), S("AOK Test"));
    EXPECT_EQ(rows.fieldByName(S("Calc_Geburtsdatum")).asDate(), QDate(1960, 4, 5));

    struct Case {
        const char* what;
        std::function<void(TZorvDevCTAPI_KVK&)> change;
        KvkReadDecision decision;
    };
    // A different insurer or insured number means another card, and the user is asked about a new
    // row. Other changed data belongs to the same card and updates the row, and an identical card
    // changes nothing.
    const Case cases[] = {
        {"same card", [](TZorvDevCTAPI_KVK&) {}, KvkReadDecision::NoUpdate},
        {"street", [](TZorvDevCTAPI_KVK& c) { c.Strasse = S("Nebenweg 2"); }, KvkReadDecision::UpdateInPlace},
        {"renewed", [](TZorvDevCTAPI_KVK& c) { c.GueltigBis = S("1229"); }, KvkReadDecision::UpdateInPlace},
        {"status", [](TZorvDevCTAPI_KVK& c) { c.Status = S("3000"); }, KvkReadDecision::UpdateInPlace},
        {"supplement", [](TZorvDevCTAPI_KVK& c) { c.Statusergaenzung = S("4"); }, KvkReadDecision::UpdateInPlace},
        {"insurer", [](TZorvDevCTAPI_KVK& c) { c.Kassennummer = S("7654321"); }, KvkReadDecision::AskAppend},
        {"number", [](TZorvDevCTAPI_KVK& c) { c.Versichertennummer = S("B1"); }, KvkReadDecision::AskAppend},
    };
    for (const Case& c : cases) {
        // Each case starts from a fresh card, so changes do not add up from case to case.
        TZorvDevCTAPI_KVK read = card();
        c.change(read);
        EXPECT_EQ(DecideKvkRead(read, &rows), c.decision) << c.what;
    }
}

TEST_F(KvkRowsTest, BillingLockAndInsurerLookup)
{
    // Both prescriptions are corrected, but the second is finished too. Only the unfinished one
    // keeps its card locked.
    Rows(db()).prescription("RR00000001", "KN00000001").card("KV00000001").corrected().insert();
    Rows(db()).prescription("RR00000002", "KN00000001").card("KV00000002").finished().corrected().insert();
    PresetDialogs dialogs;
    EXPECT_TRUE(IsKVKInBilling(context, S("KV00000001"), 1, true));
    EXPECT_TRUE(dialogs.wasShown(S("Abrechnungsvorgang verwendet")));
    EXPECT_FALSE(IsKVKInBilling(context, S("KV00000002"), 1, true));
    // The same card is free when asked for with 2, so the lock depends on the third argument as
    // well.
    EXPECT_FALSE(IsKVKInBilling(context, S("KV00000001"), 2, true));

    dialogs.clear();
    // For a known number the stored name is returned in place of the shorter one passed in.
    EXPECT_EQ(LookupKrankenkasse(S("7654321"), true, S("BKK")), S("BKK Beispiel"));
    // An unknown number without a name stays silent; the message appears only when a name is
    // given, as in the last call.
    EXPECT_EQ(LookupKrankenkasse(S("9999999"), true, {}), QString());
    EXPECT_TRUE(dialogs.shown().empty());
    EXPECT_EQ(LookupKrankenkasse(S("9999999"), true, S("Neue Kasse")), QString());
    EXPECT_TRUE(dialogs.wasShown(S("Diese Kasse ist im System nicht bekannt!")));
}

} // namespace

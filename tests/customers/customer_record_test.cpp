/*
 * Checks how a customer record is read, validated, inserted and updated across tab_kunden and
 * tab_kunden_details, together with its display texts and the storage of the anamnesis. A typical
 * test fills a Dataset through open(), puts it into insert or edit state and hands it to the
 * function under test. It then reads the tables with separate SQL, so a right value in memory
 * cannot hide a wrong row. Between two edits cancel() takes the dataset back to the values it
 * loaded. One test runs two processes on the same database to bring about a stale save.
 */
#include <QDate>

#include <gtest/gtest.h>

#include "customers/record/anamnesis_store.h"
#include "customers/record/customer_display.h"
#include "customers/record/customer_record.h"
#include "data/core/codecs.h"
#include "data/core/db_connection.h"
#include "data/core/db_error.h"
#include "data/dataset/dataset.h"
#include "shell/session/session_context.h"
#include "support/preset_dialogs.h"
#include "support/rows.h"
#include "support/shell/customers_db_test.h"
#include "support/test_database.h"
#include "support/waiting.h"
#include "support/workstation_processes.h"

namespace {

class CustomerRecordTest : public CustomersDbTest {
protected:
    // The card's record of a customer (or an empty one for "0").
    void open(Dataset& kunde, const QString& id)
    {
        // The fields are defined and the connection is set before the statement runs.
        // SqlKundeStammdaten() gives a list of lines, joined here into one statement for location
        // 1.
        DefineKundeFields(kunde);
        kunde.setConnection(&m_dm->connection());
        kunde.setCommandText(SqlKundeStammdaten(id, 1).join(S("\r\n")));
        kunde.open();
    }
    QString create(const char* name2, const char* name1)
    {
        Dataset kunde;
        open(kunde, S("0"));
        kunde.append();
        kunde.fieldByName(S("Name_2")).setValue(S(name2));
        kunde.fieldByName(S("Name_1")).setValue(S(name1));
        kunde.fieldByName(S("Anrede_ID")).setValue(1);
        return InsertKunde(context, kunde);
    }
};

// An invalid anrede or birth stands for a field left null. The problems are compared in order:
// first name, last name, salutation, birth date.
struct CheckCase {
    const char* name1;
    const char* name2;
    QVariant anrede;
    QDate birth;
    QStringList problems;
};

TEST_F(CustomerRecordTest, ChecksListMissingNamesSalutationAndFutureBirthDates)
{
    // The day is passed in, so the border is fixed: a birth date of 15 June 2024 is accepted, 16
    // June is refused.
    const QDate today(2024, 6, 15);
    const QString future = S("Das Geburtsdatum darf nicht in der Zukunft liegen!");
    const CheckCase cases[] = {
        {"Erika", "Muster", 2, QDate(1970, 1, 1), {}},
        {"Erika", "   ", 2, {}, {S("Nachname")}},
        {"", "Muster", 0, {}, {S("Vorname"), S("Anrede")}},
        {"Erika", "Muster", 1, today, {}},
        {"Erika", "Muster", 2, today.addDays(1), {future}},
        {"", "", QVariant(), today.addDays(1), {S("Vorname"), S("Nachname"), S("Anrede"), future}},
    };
    for (const CheckCase& c : cases) {
        Dataset kunde;
        open(kunde, S("0"));
        kunde.append();
        kunde.fieldByName(S("Name_1")).setValue(S(c.name1));
        kunde.fieldByName(S("Name_2")).setValue(S(c.name2));
        kunde.fieldByName(S("Anrede_ID")).setValue(c.anrede);
        kunde.fieldByName(S("Geburtsdatum")).setValue(c.birth.isValid() ? QVariant(c.birth) : QVariant());
        EXPECT_EQ(KundeStammdatenProblems(kunde, today), c.problems) << c.name1 << "/" << c.name2;
        // A salutation of 0 is none at all.
        if (c.anrede.isValid() && c.anrede.toInt() == 0) {
            EXPECT_TRUE(kunde.fieldByName(S("Anrede_ID")).isNull());
        }
    }
    PresetDialogs dialogs;
    Dataset kunde;
    open(kunde, S("0"));
    kunde.append();
    // KundeStammdatenProblems() returns the list, while CheckKundeStammdaten() shows it in a
    // dialog, one problem per line, and returns false. A missing birth date is no problem.
    EXPECT_FALSE(CheckKundeStammdaten(kunde, today));
    EXPECT_EQ(dialogs.texts().front(), S("Ergänzen Sie nachfolgende Angaben!\n\nVorname\nNachname\nAnrede"));
}

TEST_F(CustomerRecordTest, CreatingWritesBothRowsAndReadsBackAtItsLocationOnly)
{
    const QString id = create("Muster", "Erika");
    EXPECT_EQ(id, S("KN00000001"));
    // create() sets neither the active flag nor the editor nor the time, so these values show what
    // was filled in along the way.
    EXPECT_EQ(count(S("SELECT COUNT(*) FROM tab_kunden WHERE Kunden_ID='KN00000001' AND StandortID=1 AND "
                      "IstAktiv=1 AND Bearb_ID=7 AND Bearb_Datum='2024-06-15 10:00:00'")),
              1);
    EXPECT_EQ(count(S("SELECT COUNT(*) FROM tab_kunden_details WHERE Kunden_ID='KN00000001' AND Schichtdienst=0")), 1);
    // The reservation of the id is gone.
    EXPECT_EQ(count(S("SELECT COUNT(*) FROM systab_sperrtabelle")), 0);

    // The same number at another location belongs to someone else.
    Rows(db()).customer("KN00000001", "Otto", "Anders").at(2).insert();
    Rows(db()).customerDetails("KN00000001").at(2).insert();
    Dataset kunde;
    open(kunde, id);
    // Both tables now hold KN00000001 twice. A read that left out the location for either of them
    // would give more than one row.
    ASSERT_EQ(kunde.recordCount(), 1);
    EXPECT_EQ(kunde.fieldByName(S("Name_2")).asString(), S("Muster"));
    EXPECT_EQ(kunde.fieldNames(),
              (QStringList{S("StandortID"), S("Kunden_ID"), S("Name_1"), S("Name_2"), S("Namenszusatz"), S("Strasse"),
                           S("Ort_ID"), S("Schichtdienst"), S("IstAktiv"), S("Anrede_ID"), S("Titel_ID"),
                           S("Geburtsdatum"), S("Bearb_ID"), S("Bearb_Datum"), S("IstArchiv"), S("PLZ"), S("Ort")}));
}

TEST_F(CustomerRecordTest, AFailingDetailsInsertLeavesNoCustomer)
{
    // The trigger refuses the details row while the customer row would be accepted, so the test
    // shows that the two are written together or not at all.
    db().execute(S("CREATE TRIGGER kunden_details_fail BEFORE INSERT ON tab_kunden_details FOR EACH ROW "
                   "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'Details abgelehnt'"));
    Dataset kunde;
    open(kunde, S("0"));
    kunde.append();
    kunde.fieldByName(S("Name_2")).setValue(S("Muster"));
    kunde.fieldByName(S("Name_1")).setValue(S("Erika"));
    kunde.fieldByName(S("Anrede_ID")).setValue(2);
    EXPECT_THROW(InsertKunde(context, kunde), DbError);
    db().execute(S("DROP TRIGGER kunden_details_fail"));
    EXPECT_EQ(count(S("SELECT COUNT(*) FROM tab_kunden")), 0);
    EXPECT_EQ(count(S("SELECT COUNT(*) FROM systab_sperrtabelle")), 0);
    // The input is kept and the next try gets a fresh number.
    EXPECT_EQ(kunde.state(), DatasetState::Insert);
    EXPECT_EQ(kunde.fieldByName(S("Name_2")).asString(), S("Muster"));
    // The number is KN00000001 again because the failed try left neither a customer nor a
    // reservation behind.
    EXPECT_EQ(InsertKunde(context, kunde), S("KN00000001"));
    EXPECT_EQ(count(S("SELECT COUNT(*) FROM tab_kunden_details")), 1);
}

TEST_F(CustomerRecordTest, UpdatingWritesOnlyTheTablesWithChangedColumns)
{
    const QString id = create("Muster", "Erika");
    Dataset kunde;
    open(kunde, id);

    kunde.edit();
    // Writing the loaded value again is no change: the result is 0 and no statement is sent at
    // all.
    kunde.fieldByName(S("Name_2")).setValue(S("Muster"));
    qint64 before = DbConnection::statementCount();
    EXPECT_EQ(UpdateKunde(context, kunde), 0);
    EXPECT_EQ(DbConnection::statementCount(), before);
    kunde.cancel();

    kunde.edit();
    kunde.fieldByName(S("Schichtdienst")).setValue(1);
    // The dataset still holds "Erika" here; if every column were written, that old name would go
    // back over the new one.
    db().execute(S("UPDATE tab_kunden SET Name_1 = 'Geändert anderswo' WHERE Kunden_ID = 'KN00000001'"));
    EXPECT_EQ(UpdateKunde(context, kunde), 1);
    EXPECT_EQ(count(S("SELECT Schichtdienst FROM tab_kunden_details")), 1);
    // Another workstation's change of the first name stays.
    EXPECT_EQ(db().scalar(S("SELECT Name_1 FROM tab_kunden")).toString(), S("Geändert anderswo"));
    // cancel() takes Schichtdienst from 1 back to the loaded 0. Setting 1 again below therefore
    // counts as a change, and together with Strasse it touches both tables, hence the result 2.
    kunde.cancel();

    kunde.edit();
    kunde.fieldByName(S("Strasse")).setValue(S("Neue Straße 1"));
    kunde.fieldByName(S("Schichtdienst")).setValue(1);
    EXPECT_EQ(UpdateKunde(context, kunde), 2);
    EXPECT_EQ(db().scalar(S("SELECT Strasse FROM tab_kunden")).toString(), S("Neue Straße 1"));
}

TEST_F(CustomerRecordTest, SavingACustomerWithoutDetailsRowWritesItAndKeepsOneWrittenMeanwhile)
{
    for (const bool writtenMeanwhile : {false, true}) {
        db().execute(S("DELETE FROM tab_kunden"));
        db().execute(S("DELETE FROM tab_kunden_details"));
        Rows(db()).customer("KN00000001", "Erika", "Muster").insert();
        Dataset kunde;
        open(kunde, S("KN00000001"));
        ASSERT_EQ(kunde.recordCount(), 1);
        EXPECT_EQ(kunde.fieldByName(S("Name_2")).asString(), S("Muster"));
        // Inserted after the open, so the dataset still takes the details row as missing when it
        // saves.
        if (writtenMeanwhile)
            Rows(db()).customerDetails("KN00000001").set("Schichtdienst", 1).set("Anamnese", "Knie").insert();
        kunde.edit();
        EXPECT_EQ(UpdateKunde(context, kunde), 1) << writtenMeanwhile;
        EXPECT_EQ(count(S("SELECT COUNT(*) FROM tab_kunden_details WHERE Kunden_ID = 'KN00000001' AND StandortID = 1 "
                          "AND IstArchiv = 0")),
                  1);
        // "0|" is a new row without an anamnesis, "1|Knie" the other writer's row left as it was.
        const QString kept = writtenMeanwhile ? S("1|Knie") : S("0|");
        EXPECT_EQ(db().scalar(S("SELECT CONCAT(Schichtdienst, '|', IFNULL(Anamnese, '')) FROM tab_kunden_details"))
                      .toString(),
                  kept);
    }
}

// Two workstations hold the same customer; copy 1 gives him a name affix, copy 0 then saves
// its stale record with a new first name.
const bool g_staleSave = RegisterWorkstationRole("stale-customer-save", [](const WorkstationContext& context) {
    DbConnection db(S("mvt_stale_save"));
    db.open(TestServerParams(context.arguments.value(0)));
    const SessionContext session{&db, 1, 7 + context.index};
    Dataset kunde;
    DefineKundeFields(kunde);
    kunde.setConnection(&db);
    kunde.setCommandText(SqlKundeStammdaten(S("KN00000001"), 1).join(S("\r\n")));
    kunde.open();
    // Reported only after the record is open, so the copy already holds the old values.
    context.ready();
    const bool stale = context.index == 0;
    // Copy 0 has to save last. It waits up to 60000 ms until the affix from copy 1 is in the table
    // and ends with 2 if it does not come.
    if (stale && !WaitUntil([&db] { return !db.scalar(S("SELECT Namenszusatz FROM tab_kunden")).isNull(); }, 60000))
        return 2;
    kunde.edit();
    kunde.fieldByName(stale ? S("Name_1") : S("Namenszusatz")).setValue(stale ? S("Erich") : S("jun."));
    return UpdateKunde(session, kunde) == 1 ? 0 : 3;
});

TEST_F(CustomerRecordTest, AStaleSaveKeepsTheNullsItDidNotTouch)
{
    // The affix must start as null because copy 0 waits for it to become something else. The
    // street starts as null to show that saving does not turn it into an empty text.
    Rows(db())
        .customer("KN00000001", "Erika", "Muster")
        .setExpression("Namenszusatz", S("NULL"))
        .setExpression("Strasse", S("NULL"))
        .insert();
    Rows(db()).customerDetails("KN00000001").insert();
    ASSERT_TRUE(AllWorkstationsSucceeded(RunWorkstationProcesses(S("stale-customer-save"), 2, {databaseName()})));
    // CONCAT_WS leaves out null values, so an affix set back to null would give "Erich|NULL";
    // IFNULL makes the null street visible as a word.
    EXPECT_EQ(db().scalar(S("SELECT CONCAT_WS('|', Name_1, Namenszusatz, IFNULL(Strasse, 'NULL')) FROM tab_kunden"))
                  .toString(),
              S("Erich|jun.|NULL"));
}

TEST_F(CustomerRecordTest, DisplayForms)
{
    EXPECT_EQ(KundeCaption(S("Muster"), S("Erika"), S("KN00000001"), false), S("Kunde - [Muster, Erika - KN00000001]"));
    EXPECT_EQ(KundeCaption({}, {}, S("0"), true), S("Neuen Kunden erfassen..."));
    // The display name keeps its ", " when the first name is missing, while the person line below
    // drops it.
    EXPECT_EQ(KundeDisplayName(S("Muster"), {}), S("Muster, "));
    EXPECT_EQ(KundePersonLine(S("Muster"), {}, true), S("Muster"));
    EXPECT_EQ(KundePersonLine(S("Muster"), S("Erika"), false), S("- Daten nicht verfügbar -"));
    EXPECT_EQ(KundeAddressLines(S("12345"), S("Altstadt"), S("Weg 1"), true, true), S("12345 Altstadt\n\rWeg 1"));
    EXPECT_EQ(KundeAddressLines({}, {}, S("Weg 1"), false, true), QString());
    EXPECT_EQ(KvkDialogCaption(S("  "), S("Erika")), S("KVK - [  Erika]"));
}

TEST_F(CustomerRecordTest, AnamnesisIsScrambledAndAnUnreadableOneIsNeverOverwritten)
{
    const QString id = create("Muster", "Erika");
    // A plain text written earlier is shown as it is and scrambled at its next change.
    db().execute(S("UPDATE tab_kunden_details SET Anamnese = 'Knie links operiert'"));
    AnamneseText loaded = LoadAnamnese(context, id);
    EXPECT_TRUE(loaded.readable);
    EXPECT_EQ(loaded.text, S("Knie links operiert"));
    // Saving the text just loaded writes nothing and returns false, even though the stored value
    // is still plain.
    EXPECT_FALSE(SaveAnamnese(context, id, loaded.text, loaded));
    EXPECT_TRUE(SaveAnamnese(context, id, S("Knie links operiert\nRücken"), loaded));
    const QString stored = db().scalar(S("SELECT Anamnese FROM tab_kunden_details")).toString();
    EXPECT_FALSE(stored.contains(S("Knie")));
    EXPECT_EQ(DecryptString(stored, ScramblerKeyText()), S("Knie links operiert\nRücken"));
    EXPECT_EQ(LoadAnamnese(context, id).text, S("Knie links operiert\nRücken"));

    // Scrambled under another key: read-only notice, the stored value stays.
    const QString foreign = EncryptString(S("Vertraulich"), S("anderer Schlüssel"), true);
    db().execute(S("UPDATE tab_kunden_details SET Anamnese = '%1'").arg(foreign));
    loaded = LoadAnamnese(context, id);
    EXPECT_FALSE(loaded.readable);
    EXPECT_EQ(loaded.text, AnamneseUnreadableNotice());
    // SaveAnamnese() also gets the result of the load; since that was unreadable, it refuses even
    // a changed text.
    EXPECT_FALSE(SaveAnamnese(context, id, S("überschrieben"), loaded));
    EXPECT_EQ(db().scalar(S("SELECT Anamnese FROM tab_kunden_details")).toString(), foreign);
}

} // namespace

// "Neuen Vertrag anlegen" on the demo database: the models offered, the required choices, and
// the contract written with the model's services and cost rows all or nothing.
#include <QComboBox>
#include <QPushButton>

#include <gtest/gtest.h>

#include "contracts/newcontract/new_contract_dialog.h"
#include "contracts_desk_test.h"
#include "data/core/db_connection.h"
#include "data/core/dialogs.h"
#include "support/preset_dialogs.h"
#include "support/qstring_print.h"
#include "support/rows.h"
#include "support/server_clock.h"
#include "support/text.h"

namespace {

// The tests write contracts for this customer, which SetUp inserts itself, so the fixture's
// expectations do not depend on the contracts of a demo customer.
const QString kNewKunde = QStringLiteral("KN00000961");

// Fixture around one provider whose models differ in their active dates. The helpers drive the
// dialog through its datasets and its button, and read the outcome back with SQL.
class NewContract : public ContractsDeskTest {
protected:
    void SetUp() override
    {
        ContractsDeskTest::SetUp();
        // Set before the early return below, so that it applies to each test even when the rows
        // are already there. The model dates further down are chosen around this day, and the
        // first test expects this very time in bearb_datum.
        SetServerClock(desk->connection(), QDateTime(QDate(2025, 6, 16), QTime(10, 30)));
        // The provider row stands for the whole set: if it is found, none of the inserts below run
        // a second time.
        if (count("tab_vertrag_dienstleister WHERE Dienstleister_ID='DL00000961'") > 0)
            return;
        const Rows rows(db());
        rows.customer(kNewKunde, S("Neumann"), S("Nina")).at(1).insert();
        rows.provider(S("DL00000961"), S("Vital"), S("Zentrum")).insert();
        // Name, active from, active until.
        const struct {
            const char* id;
            const char* name;
            const char* from;
            // nullptr leaves the model without an end; it is written as a null QVariant, not as an
            // empty text.
            const char* until;
        } models[] = {{"VM00000961", "Kombi 12 Monate", "2025-01-01", nullptr},
                      {"VM00000962", "Sommer 2024", "2024-01-01", "2025-06-15"},
                      {"VM00000963", "Herbst 2025", "2025-06-17", nullptr},
                      {"VM00000964", "Bis heute", "2025-01-01", "2025-06-16"}};
        // Against 2025-06-16 the dates test both edges: "Sommer 2024" ended the day before,
        // "Herbst 2025" begins the day after, and "Bis heute" is in its last day, which still
        // counts. So two of the four are offered, and by name rather than in the order inserted
        // here.
        for (const auto& m : models)
            rows.contractModel(S(m.id), S(m.name))
                .set({{"Dienstleister_ID", S("DL00000961")},
                      {"AktivAb", S(m.from)},
                      {"AktivBis", m.until ? QVariant(S(m.until)) : QVariant()},
                      {"BK_ID_Dienstleister", S("BK00000001")},
                      {"ZahlungsIntervall", 12},
                      {"ZahlungsArt", 2},
                      {"Abrechnung_Am", 1}})
                .insert();
        // Inserted as 5, 1, 3 on purpose for the check: the contract is expected to number them 1,
        // 2, 3 for the services 1, 3, 5, so insertion order cannot pass for the right order.
        rows.modelService(S("VM00000961"), 5).set({{"DPZ", 1}, {"DPZ_Art", S("Woche")}, {"Wochentage", 255}}).insert();
        rows.modelService(S("VM00000961"), 1).set({{"DPZ", 0}, {"DPZ_Art", S("Flatrate")}}).insert();
        rows.modelService(S("VM00000961"), 3).set({{"DPZ", 4}, {"DPZ_Art", S("Monat")}}).insert();
        // The cost numbers 1 and 3 leave a gap, which shows whether the contract keeps the model's
        // numbers or counts anew. Each row also leaves out a field the other one sets.
        rows.modelCost(S("VM00000961"), 1, S("39.90"), 12).set("Kosten_Grund", 1).insert();
        rows.modelCost(S("VM00000961"), 3, S("19.00"), 10).set("Kosten_Bezeichnung", S("Aufnahme")).insert();
    }

    // The text goes straight behind FROM, so it starts with the table name and may carry its own
    // WHERE.
    int count(const char* where) const { return db().scalar(S("SELECT COUNT(*) FROM ") + S(where)).toInt(); }
    QString text(const QString& sql) const { return db().scalar(sql).toString(); }

    // Writing the field is followed by an explicit load, because the model list depends on the
    // provider; tick needs that list to be filled.
    static void choose(TFORM_DLG_NEW_VERTRAG& dialog, const char* provider)
    {
        dialog.ClientDataSet_Vertrag_Neu().fieldByName(S("Dienstleister_ID")).setValue(S(provider));
        dialog.LoadVertragsmodelle();
    }
    // SelectVertragsmodell takes no argument and works on the current row, so locate has to come
    // first. It toggles: a ticked model is unticked by the next call. A failed ASSERT leaves only
    // this helper, not the calling test.
    static void tick(TFORM_DLG_NEW_VERTRAG& dialog, const char* model)
    {
        ASSERT_TRUE(dialog.ClientDataSet_Vertrag_Neu_Vertragsmodelle().locate(S("Modellname"), S(model))) << model;
        dialog.SelectVertragsmodell();
    }
    // Gives one text per model, the tick value before the name, such as "1 Kombi 12 Monate". The
    // walk leaves the dataset at its end, so anything about the current row must be checked before
    // calling this.
    static QStringList modelRows(TFORM_DLG_NEW_VERTRAG& dialog)
    {
        QStringList names;
        Dataset& models = dialog.ClientDataSet_Vertrag_Neu_Vertragsmodelle();
        for (models.first(); !models.eof(); models.next())
            names << models.fieldByName(S("SEL")).asString() + u' ' + models.fieldByName(S("Modellname")).asString();
        return names;
    }
    // click() runs the connected slots before it returns, so callers can read the dialog's result
    // and messages right afterwards.
    static void press(TFORM_DLG_NEW_VERTRAG& dialog) { dialog.findChild<QPushButton*>(S("BitBtn_Anlegen"))->click(); }
};

TEST_F(NewContract, TheModelsServicesAndCostsComeWithTheContract)
{
    PresetDialogs dialogs;
    // Registered before NewVertrag is called, since that call opens the dialog and returns only
    // once it is done.
    PresetModal<TFORM_DLG_NEW_VERTRAG>([](TFORM_DLG_NEW_VERTRAG& dialog) {
        choose(dialog, "DL00000961");
        // Models active on the server's date only.
        EXPECT_EQ(modelRows(dialog), (QStringList{S("0 Bis heute"), S("0 Kombi 12 Monate")}));
        tick(dialog, "Kombi 12 Monate");
        press(dialog);
        return dialog.result();
    });
    const QString id = TNewVertragService::instance().NewVertrag(&desk->window(), kNewKunde, S("1"), S("Nina Neumann"),
                                                                 S("Hauptstraße 1"));
    // An ASSERT, because the id is put into each of the queries that follow.
    ASSERT_TRUE(id.startsWith(S("VG"))) << id.toStdString();
    EXPECT_TRUE(dialogs.shown().empty());

    const QString where = S(" WHERE Rezept_ID='%1' AND StandortID=1").arg(id);
    // CONCAT_WS skips NULL values, which would shift the fields unnoticed; hence IFNULL on the
    // dates. The brackets around Erfass_ID tell an empty text from NULL: with NULL, CONCAT yields
    // NULL and "[]" would be missing.
    EXPECT_EQ(
        text(S("SELECT CONCAT_WS('|',Kunden_ID,VM_ID,Vertragsabschluss,Dienstleister_ID,CONCAT('[',Erfass_ID,']'),"
               "bearb_datum,BK_ID_Dienstleister,ZahlungsIntervall,ZahlungsArt,Abrechnung_Am,istFertig,"
               "IFNULL(GueltigAb,'-'),IFNULL(GueltigBis,'-')) FROM tab_vertraege") +
             where),
        S("KN00000961|VM00000961|2025-06-16|DL00000961|[]|2025-06-16 10:30:00|BK00000001|12|2|1|0|-|-"));
    // The services numbered in the order read, as positions of the check-in (Typ 2).
    EXPECT_EQ(text(S("SELECT GROUP_CONCAT(CONCAT_WS(':',Leistung_ID,Typ,Dienstleistung_ID,DPZ,DPZ_Art,Wochentage,"
                     "IFNULL(GueltigAb,'-')) ORDER BY Leistung_ID) FROM tab_vertrag_leistungen WHERE Rezept_ID='%1' "
                     "AND Standort_ID=1")
                       .arg(id)),
              S("1:2:1:0:Flatrate:0:-,2:2:3:4:Monat:0:-,3:2:5:1:Woche:255:-"));
    // The numbers stay 1 and 3 as in the model. The unset Kosten_Grund of the second row arrives
    // as 0, the unset name of the first as NULL, printed as "-".
    EXPECT_EQ(text(S("SELECT GROUP_CONCAT(CONCAT_WS(':',Kosten_LFN,Kosten_Betrag,Kosten_Intervall,Kosten_Grund,"
                     "IFNULL(Kosten_Bezeichnung,'-'),IFNULL(Kosten_Von,'-'),IFNULL(Kosten_Bis,'-')) ORDER BY "
                     "Kosten_LFN) FROM tab_vertraege_kosten WHERE Vertrag_ID='%1' AND Standort_ID=1")
                       .arg(id)),
              S("1:39.90:12:1:-:-:-,3:19.00:10:0:Aufnahme:-:-"));
    EXPECT_EQ(count("tab_vertraege_laufzeit WHERE Vertrag_ID IN (SELECT Rezept_ID FROM tab_vertraege WHERE "
                    "Kunden_ID='KN00000961')"),
              0);
    // The id's reservation is given back.
    EXPECT_EQ(count("systab_sperrtabelle WHERE Tabellennamen='tab_vertraege'"), 0);
}

TEST_F(NewContract, ProviderAndOneTickedModelAreRequired)
{
    PresetDialogs dialogs;
    TFORM_DLG_NEW_VERTRAG dialog(&desk->window());
    dialog.InitNewVertrag(kNewKunde, S("1"));
    // Compared with the count at the end, as contracts from other tests may already be in the
    // table.
    const int contracts = count("tab_vertraege");

    // Presses the button and returns the last message, or "-" if there was none. Clearing first
    // keeps a message from an earlier press from being taken for a new one.
    const auto missing = [&]() -> QString {
        dialogs.clear();
        press(dialog);
        return dialogs.shown().empty() ? S("-") : dialogs.shown().back().text;
    };
    EXPECT_EQ(missing(), S("Ergänzen Sie folgende Angaben!\n\nAnbieter\nVertragsmodell"));
    choose(dialog, "DL00000961");
    EXPECT_EQ(missing(), S("Ergänzen Sie folgende Angaben!\n\nVertragsmodell"));

    // One tick at a time; a second click on the ticked model takes it back.
    const struct {
        const char* click;
        // The whole list expected after the click, so a tick left behind on another model shows up
        // too.
        QStringList rows;
        const char* vmId;
    } clicks[] = {
        {"Kombi 12 Monate", {S("0 Bis heute"), S("1 Kombi 12 Monate")}, "VM00000961"},
        {"Bis heute", {S("1 Bis heute"), S("0 Kombi 12 Monate")}, "VM00000964"},
        {"Bis heute", {S("0 Bis heute"), S("0 Kombi 12 Monate")}, ""},
    };
    // The steps build on each other: the second click moves the tick from "Kombi 12 Monate" to
    // "Bis heute", and the third, on the same model, removes it and empties VM_ID.
    for (const auto& c : clicks) {
        tick(dialog, c.click);
        // Has to stand before modelRows, which moves the current row.
        EXPECT_EQ(dialog.ClientDataSet_Vertrag_Neu_Vertragsmodelle().fieldByName(S("Modellname")).asString(),
                  S(c.click))
            << "the list stays on the clicked model";
        EXPECT_EQ(modelRows(dialog), c.rows) << c.click;
        EXPECT_EQ(dialog.ClientDataSet_Vertrag_Neu().fieldByName(S("VM_ID")).asString(), S(c.vmId)) << c.click;
    }
    // The provider is still chosen, so taking back the tick brings back the model's line alone.
    EXPECT_EQ(missing(), S("Ergänzen Sie folgende Angaben!\n\nVertragsmodell"));
    EXPECT_EQ(count("tab_vertraege"), contracts);
    EXPECT_TRUE(dialog.NewVertragID().isEmpty());
}

TEST_F(NewContract, TheUsersStaffMemberIsPresetWhenListed)
{
    const struct {
        const char* user;
        const char* erfassId;
        const char* shown;
    } users[] = {
        {"admin", "Auswahl", "--- Vermittler auswählen ---"}, // staff id "0"
        {"empfang", "MA00000002", "Krüger, Sabine"},
    };
    for (const auto& u : users) {
        // The login comes before the dialog is built and initialised, and each user gets a new
        // dialog, so no preset carries over from the round before.
        ASSERT_TRUE(desk->logIn(S(u.user)));
        TFORM_DLG_NEW_VERTRAG dialog(&desk->window());
        dialog.InitNewVertrag(kNewKunde, S("1"));
        // The field holds the key and the combo box shows its text; "Auswahl" is the key behind
        // the placeholder entry.
        EXPECT_EQ(dialog.ClientDataSet_Vertrag_Neu().fieldByName(S("Erfass_ID")).asString(), S(u.erfassId));
        EXPECT_EQ(dialog.findChild<QComboBox*>(S("DBLookupComboBox_Mitarbeiter"))->currentText(), S(u.shown));
        EXPECT_EQ(dialog.findChild<QComboBox*>(S("DBLookupComboBox_Anbieter"))->currentText(),
                  S("--- Anbieter auswählen ---"));
    }
}

TEST_F(NewContract, AFailingServiceRowWritesNoContractAndTheDialogStaysOpen)
{
    // The trigger makes the server refuse each service row with SQLSTATE 45000, the state for
    // user-defined errors. Its message text is what the dialog is expected to show.
    db().execute(S("CREATE TRIGGER fail_vertrag_leistungen BEFORE INSERT ON tab_vertrag_leistungen FOR EACH ROW "
                   "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'Leistung gesperrt'"));
    PresetDialogs dialogs;
    TFORM_DLG_NEW_VERTRAG dialog(&desk->window());
    dialog.InitNewVertrag(kNewKunde, S("1"));
    choose(dialog, "DL00000961");
    tick(dialog, "Kombi 12 Monate");
    // Contracts and costs are both counted before the press, because a failure in the services
    // must leave neither table changed.
    const int contracts = count("tab_vertraege");
    const int costs = count("tab_vertraege_kosten");
    press(dialog);
    EXPECT_TRUE(dialogs.wasShown(S("Leistung gesperrt")));
    EXPECT_EQ(dialog.result(), 0) << "still open";
    EXPECT_TRUE(dialog.NewVertragID().isEmpty());
    EXPECT_EQ(count("tab_vertraege"), contracts);
    EXPECT_EQ(count("tab_vertraege_kosten"), costs);
    // The reserved id has to be released on the failing path as well, not only after success.
    EXPECT_EQ(count("systab_sperrtabelle WHERE Tabellennamen='tab_vertraege'"), 0);

    // Once the cause is gone, the same press makes the one contract.
    db().execute(S("DROP TRIGGER fail_vertrag_leistungen"));
    // Provider and model are not chosen again: the open dialog must have kept its entries through
    // the failure.
    press(dialog);
    EXPECT_EQ(dialog.result(), int(QDialog::Accepted));
    EXPECT_EQ(count("tab_vertraege"), contracts + 1);
    // Three is the number of services of "Kombi 12 Monate"; more would mean rows surviving from
    // the failed attempt.
    EXPECT_EQ(text(S("SELECT COUNT(*) FROM tab_vertrag_leistungen WHERE Rezept_ID='%1'").arg(dialog.NewVertragID())),
              S("3"));
}

} // namespace

/*
 * Covers the erasure of a customer, from the rule that allows it through the four checks to the
 * changes in the database. The dialog runs the checks, enables its button by the rule, asks for
 * confirmation and a code, and then erases in one transaction. Most tests build the customer's
 * rows with the fixture's helpers, call dialog() and preset the answers before DeleteKunde(). A
 * second customer with rows of his own shows that nothing beyond the chosen one is touched. The
 * last tests make the erasure fail after the checks have passed and expect the data unchanged.
 */
#include <QCheckBox>
#include <QCoreApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimer>

#include <gtest/gtest.h>
#include <tuple>
#include <utility>

#include "customers/erasure/erasure_dialog.h"
#include "customers/record/customer_erasure.h"
#include "data/core/db_connection.h"
#include "data/core/db_error.h"
#include "support/preset_dialogs.h"
#include "support/rows.h"
#include "support/shell/customers_db_test.h"
#include "support/stage_desk.h"
#include "support/workstation_processes.h"

namespace {

// The day from which the retention tests count back. It has to agree with the date the dialog
// works with, as the erased customer's name is expected to carry 2024-06-15.
const QDate kToday(2024, 6, 15);

TEST(ErasureRule, ContractsAndVisitsAlwaysCountRetentionMayBeIgnored)
{
    struct Case {
        std::array<bool, 4> passed;
        bool ignore;
        bool allowed;
    };
    // The first two results always count, the last two only while the flag is off. With the flag
    // on, {true, true, false, false} is allowed, but {false, true, true, true} is still refused.
    const Case cases[] = {
        {{true, true, true, true}, false, true},   {{true, true, false, true}, false, false},
        {{true, true, true, false}, false, false}, {{true, true, false, false}, true, true},
        {{false, true, true, true}, true, false},  {{true, false, true, true}, true, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ErasureAllowed(c.passed, c.ignore), c.allowed);
}

// Erika Muster (KN1) with everything that belongs to a customer; Hans Zeller (KN2) untouched.
class ErasureTest : public CustomersDbTest {
protected:
    void SetUp() override
    {
        CustomersDbTest::SetUp();
        truncate({S("tab_rezepte_pt"), S("tab_rezepte_ar"), S("tab_besuchsverlauf"), S("tab_besuchsverlauf_dsig"),
                  S("tab_vertraege"), S("tab_vertragsmodelle"), S("tab_vertraege_rechnungen"),
                  S("tab_vertraege_kosten"), S("tab_vertraege_laufzeit"), S("tab_vertrag_leistungen"),
                  S("tab_kurse_zuordnungen"), S("tab_kunden_dokumente"), S("tab_kunden_dokumente_daten"),
                  S("tab_etk_zuordnungen")});
        // Dropped before and after each test, because a trigger left by a stopped run would make
        // the deletion of card rows fail in every later one.
        db().execute(S("DROP TRIGGER IF EXISTS Loeschen_Fehler"));
        const Rows rows(db());
        rows.customer("KN00000001", "Erika", "Muster")
            .suffix("jun.")
            .address("Lindenweg 3", 1)
            .born("1958-03-07")
            .insert();
        rows.customer("KN00000002", "Hans", "Zeller").address("Am Ring 1", 2).born("1960-01-01").insert();
        rows.customerDetails("KN00000001").set("Anamnese", "Knie").insert();
        // A different text from the first customer's, so an update that reaches too many rows
        // shows up.
        rows.customerDetails("KN00000002").set("Anamnese", "Hüfte").insert();
        rows.contractModel("VM00000001", "Fitness 12").insert();
        rows.contractModel("VM00000002", "Aqua").insert();
    }
    void TearDown() override
    {
        db().execute(S("DROP TRIGGER IF EXISTS Loeschen_Fehler"));
        CustomersDbTest::TearDown();
    }
    // The issue date is fixed, as the checks' messages name it: 2023-02-01 appears there as
    // 01.02.2023. In istFertig, 0 is open and 1 finished; the erasure itself sets 2.
    void prescription(const char* id, int istFertig, const char* kunde = "KN00000001")
    {
        Rows(db()).prescription(id, kunde).issued("2023-02-01").diagnosis("Arthrose").finished(istFertig).insert();
    }
    // The default service counts as an attended visit; 128 is passed for an excused absence.
    void visit(const char* id, const char* rkvId, const char* datum, int leistung = 2)
    {
        Rows(db()).visit(id, rkvId, datum).leistung(leistung).insert();
    }
    // Takes two dates that must not be mixed up: bis is the end of the billed period and decides
    // which visits are covered, am is the day of the billing and starts the retention.
    void billing(const char* rkvId, const char* stufe, const char* bis, const QDate& am)
    {
        Rows(db()).billingStage(rkvId, stufe, bis).on(QDateTime(am, QTime(9, 30))).insert();
    }
    // For contracts 0 means running, 1 finished and 2 paused.
    void contract(const char* id, const char* vmId, int istFertig, const char* kunde = "KN00000001")
    {
        Rows(db()).contract(id, kunde).model(vmId).finished(istFertig).insert();
    }
    // Everything a customer can have besides the master data.
    void fillEverything()
    {
        const Rows rows(db());
        // Finished, and without any billing row. Its visit must not block the erasure, since the
        // tests that use this data expect the button to be enabled.
        prescription("RR00000001", 1);
        rows.prescription("PR00000001", "KN00000001").diagnosis("Schulter").insert();
        visit("BV00000001", "RR00000001", "2023-03-01 10:00");
        rows.visitSignature("BV00000001", "sig").insert();
        contract("VG00000001", "VM00000001", 1);
        rows.contractCost("VG00000001", 1).insert();
        rows.contractTerm("VG00000001", 1).insert();
        rows.contractService("VG00000001", 1).insert();
        // Assignments hang on the prescription and on the contract, not on the customer, so the
        // erasure has to find them through both.
        rows.assignment("RR00000001", "TM00000001", "2023-02-01").insert();
        rows.assignment("VG00000001", "TM00000001", "2023-02-01").insert();
        rows.remark("KN00000001", 7, "2024-06-15 10:00:00").insert();
        rows.remark("KN00000002", 7, "2024-06-15 10:00:00").insert();
        rows.contact("KO00000001", "KN00000001", 1, "030 1").insert();
        rows.contact("KO00000002", "KN00000002", 1, "030 2").insert();
        rows.bankAccount("BK00000001", "KN00000001").insert();
        rows.insuranceCard("KV00000001", "KN00000001").insert();
        rows.insuranceCard("KV00000002", "KN00000001").archived().insert();
        for (const auto& [id, kunde, data] :
             {std::tuple{"DM00000001", "KN00000001", "x"}, {"DM00000002", "KN00000002", "y"}}) {
            rows.row("tab_kunden_dokumente", "Standort_ID").set("Dokument_ID", id).set("Kunden_ID", kunde).insert();
            rows.row("tab_kunden_dokumente_daten", "Standort_ID")
                .set("Dokument_ID", id)
                .set("Data", QByteArray(data))
                .insert();
        }
        rows.labelOf("KN00000001", "ET00000001").insert();
    }
    // Rows of the customer in the tables the erasure empties.
    int sideRows(const char* kunde)
    {
        const QString k = S(kunde);
        int rows = 0;
        // The tables name the customer in different columns. After fillEverything() the first
        // customer has 7 rows here: one remark, one contact, one account, two cards, one document
        // and one contract. The second has 3: a remark, a contact and a document.
        for (const QString& sql : {S("SELECT COUNT(*) FROM tab_kunden_bemerkungen WHERE Kunden_ID = '%1'"),
                                   S("SELECT COUNT(*) FROM tab_kontakte WHERE KAM_ID = '%1'"),
                                   S("SELECT COUNT(*) FROM tab_bankverbindungen WHERE KLM_ID = '%1'"),
                                   S("SELECT COUNT(*) FROM tab_kundendaten_kvk WHERE PatientenNr = '%1'"),
                                   S("SELECT COUNT(*) FROM tab_kunden_dokumente WHERE Kunden_ID = '%1'"),
                                   S("SELECT COUNT(*) FROM tab_vertraege WHERE Kunden_ID = '%1'")})
            rows += count(sql.arg(k));
        return rows;
    }
    // Returns the dialog with its checks already run, but not shown. The pause is set to 0 so that
    // no time is lost, and the code is fixed to 42 so that a test can type it.
    std::unique_ptr<TForm_DLG_Kunde_Loeschen> dialog()
    {
        auto d = TForm_DLG_Kunde_Loeschen::CreateForKunde(nullptr, S("KN00000001"), 1);
        d->SetPauseMs(0);
        d->SetCodeSource([] { return 42; });
        d->RunChecks();
        return d;
    }

    PresetDialogs dialogs;
};

TEST_F(ErasureTest, UnbilledVisitsAfterTheLastBilledPeriodBlock)
{
    prescription("RR00000001", 0);
    visit("BV00000001", "RR00000001", "2024-03-28 10:00");
    billing("RR00000001", "TA", "2024-03-31", QDate(2024, 4, 2));
    // This stage only provides the billing and runs to 2999. If it counted as billed, its period
    // would cover every later visit and the last check of this test could not find one.
    billing("RR00000001", "bereitEA", "2999-12-31", QDate(2024, 5, 2));
    EXPECT_TRUE(CheckUnbilledVisits(db(), S("KN00000001"), 1).isEmpty());
    // An excused absence is no unit; an attended visit after the period is.
    visit("BV00000002", "RR00000001", "2024-04-03 10:00", 128);
    EXPECT_TRUE(CheckUnbilledVisits(db(), S("KN00000001"), 1).isEmpty());
    // Same day as the excused absence, so only the kind of service makes the difference.
    visit("BV00000003", "RR00000001", "2024-04-03 10:00");
    EXPECT_EQ(CheckUnbilledVisits(db(), S("KN00000001"), 1),
              QStringList{S("Verordnung vom 01.02.2023 enthält nicht abgerechnetet Teilnahmen.")});
}

TEST_F(ErasureTest, RunningAndPausedContractsBlockEachWithItsLine)
{
    contract("VG00000001", "VM00000001", 0);
    contract("VG00000002", "VM00000002", 2);
    // Finished, so it gives no line, although it shares its model with the paused contract before
    // it.
    contract("VG00000003", "VM00000002", 1);
    EXPECT_EQ(
        CheckActiveContracts(db(), S("KN00000001"), 1),
        (QStringList{S("Der Vertrag \"Fitness 12\" ist noch aktiv - muss in Movanta beendet oder gelöscht werden."),
                     S("Der Vertrag \"Aqua\" ist noch aktiv - muss in Movanta beendet oder gelöscht werden.")}));
}

TEST_F(ErasureTest, RetentionEndsAfter730Days)
{
    prescription("RR00000001", 1);
    contract("VG00000001", "VM00000001", 1);
    // Counted from the billing, day 729 still blocks and day 730 is free.
    for (const auto& [days, blocked] : {std::pair{729, true}, std::pair{730, false}, std::pair{731, false}}) {
        // Each pass needs exactly one billing and one invoice; rows of an earlier pass would be
        // judged along with the new ones.
        truncate({S("tab_rezepte_ar"), S("tab_vertraege_rechnungen")});
        // The period ends 716 days before kToday in every pass. Were that date used instead of the
        // billing date, 730 and 731 would be blocked as well.
        billing("RR00000001", "EA", "2022-06-30", kToday.addDays(-days));
        Rows(db())
            .invoice("VG00000001", "2022-06-30")
            .set("RechnungsDatum", QDateTime(kToday.addDays(-days), QTime(8, 0)))
            .insert();
        EXPECT_EQ(CheckPrescriptionRetention(db(), S("KN00000001"), 1, kToday).size(), blocked ? 1 : 0) << days;
        EXPECT_EQ(CheckContractRetention(db(), S("KN00000001"), 1, kToday).size(), blocked ? 1 : 0) << days;
    }
    // The billing of 731 days ago is still there. A newer one, one day old, blocks again, so the
    // old one does not release the prescription.
    billing("RR00000001", "TA", "2024-05-31", kToday.addDays(-1));
    EXPECT_EQ(CheckPrescriptionRetention(db(), S("KN00000001"), 1, kToday),
              QStringList{S("Aufbewahrungsfrist von 2 Jahren nach Abrechnung der Verordnung vom 01.02.2023 nicht "
                            "erfüllt.")});
}

TEST_F(ErasureTest, TheDialogShowsTheChecksAndEnablesTheButtonByTheRule)
{
    prescription("RR00000001", 1);
    billing("RR00000001", "EA", "2024-03-31", kToday.addDays(-100));
    auto d = dialog();
    EXPECT_EQ(d->windowTitle(), S("Kunde [ Muster, Erika ] löschen"));
    EXPECT_EQ(d->Passed(), (std::array<bool, 4>{true, true, false, true}));
    // The IDs of the check rows start at 1, so ID 3 is Passed()[2].
    EXPECT_EQ(d->ClientDataSet_Pruefungen().lookup(S("ID"), {3}, S("Status")).toInt(), 0);
    EXPECT_EQ(d->ClientDataSet_Pruefungen().lookup(S("ID"), {1}, S("Status")).toInt(), 1);
    EXPECT_TRUE(d->Memo_Protokoll()->toPlainText().contains(S("Aufbewahrungsfrist von 2 Jahren")));
    EXPECT_FALSE(d->BitBtn_Loeschen()->isEnabled());
    // Ticking the box changes the button at once, without running the checks again.
    d->CheckBox_Aufbewahrung()->setChecked(true);
    EXPECT_TRUE(d->BitBtn_Loeschen()->isEnabled());

    // The box stays ticked. A paused contract blocks all the same, but the dialog learns of it
    // only when the checks are run again.
    contract("VG00000001", "VM00000001", 2);
    d->RunChecks();
    EXPECT_FALSE(d->BitBtn_Loeschen()->isEnabled());
}

TEST_F(ErasureTest, TheCodeMustBeTypedExactly)
{
    auto d = dialog();
    ASSERT_TRUE(d->BitBtn_Loeschen()->isEnabled());
    // With "No" the question is the last dialog shown; no code is asked for.
    dialogs.answer(DlgButton::No);
    d->DeleteKunde();
    EXPECT_EQ(dialogs.texts().back(), S("Muster Erika wirklich löschen?"));
    // The number would be right, but the text is compared: "0042" is not "42".
    dialogs.answer(DlgButton::Yes).answerInput(S("0042"));
    d->DeleteKunde();
    EXPECT_EQ(dialogs.shown().back().type, DlgType::Error);
    EXPECT_EQ(dialogs.texts().back(), S("Der eingegebene Sicherheitscode ist nicht korrekt"));
    // A wrong code leaves the dialog usable for another try.
    EXPECT_TRUE(d->BitBtn_Loeschen()->isEnabled());
    EXPECT_EQ(count(S("SELECT COUNT(*) FROM tab_kunden WHERE Name_2 = 'Muster'")), 1);
    EXPECT_NE(d->result(), QDialog::Accepted);
}

TEST_F(ErasureTest, ErasingKeepsWhatBillingNeedsAndRemovesTheRest)
{
    fillEverything();
    auto d = dialog();
    ASSERT_TRUE(d->BitBtn_Loeschen()->isEnabled());
    dialogs.answer(DlgButton::Yes).answerInputWith([](const QString& prompt) -> std::optional<QString> {
        EXPECT_EQ(prompt, S("Geben Sie den Sicherheitscode 42 ein"));
        return S("42");
    });
    // Something for the desk that arrives as the erasure's transaction begins (a card put in) waits
    // for its end: the erasure's progress repaints its status and lets no event run.
    bool posted = false;
    // Starts as true, so the later check fails as well if the posted call never runs.
    bool ranInside = true;
    QObject context;
    DbConnection::setStatementSink([&](DbConnection&, const QString& sql, const QVariantList&) {
        // The exchange is reached only for a transaction start and lets the first one pass.
        // Without it each further transaction would post another call.
        if (sql != S("START TRANSACTION") || std::exchange(posted, true))
            return;
        // A shot without delay is queued for the context object. It would run during the erasure
        // if that processed events, and then it would find the transaction open.
        QTimer::singleShot(0, &context, [&] { ranInside = DbConnection::transactionOpenInThread(); });
    });
    d->DeleteKunde();
    // The sink refers to local variables and has to be removed before they go. Only then is the
    // queued call delivered, and just the one for this object.
    DbConnection::setStatementSink({});
    QCoreApplication::sendPostedEvents(&context);
    EXPECT_TRUE(posted);
    EXPECT_FALSE(ranInside);
    ASSERT_EQ(d->result(), QDialog::Accepted) << dialogs.texts().back().toStdString();
    EXPECT_EQ(dialogs.texts().back(), S("Muster Erika erfolgreich gelöscht!"));

    const SqlRows kunde = db().select(S("SELECT * FROM tab_kunden WHERE Kunden_ID = 'KN00000001'"));
    ASSERT_EQ(kunde.rows.size(), 1u);
    // The row is kept and made anonymous: the surname becomes "X", a number of one to four digits
    // and the day, and the first name takes the time.
    EXPECT_TRUE(QRegularExpression(S("^X \\d{1,4} - Gelöscht am 2024-06-15$"))
                    .match(kunde.value(0, S("Name_2")).toString())
                    .hasMatch())
        << kunde.value(0, S("Name_2")).toString().toStdString();
    EXPECT_EQ(kunde.value(0, S("Name_1")).toString(), S("um 10:00:00 Uhr"));
    for (const char* column : {"Namenszusatz", "Strasse", "Ort_ID"})
        EXPECT_TRUE(kunde.value(0, S(column)).isNull()) << column;
    EXPECT_EQ(kunde.value(0, S("IstAktiv")).toInt(), 0);
    // The birth date stays, unlike name and address.
    EXPECT_EQ(kunde.value(0, S("Geburtsdatum")).toDate(), QDate(1958, 3, 7));

    EXPECT_EQ(sideRows("KN00000001"), 0);
    // The other customer's remark, contact and document are still there.
    EXPECT_EQ(sideRows("KN00000002"), 3);
    EXPECT_TRUE(db().scalar(S("SELECT Anamnese FROM tab_kunden_details WHERE Kunden_ID = 'KN00000001'")).isNull());
    EXPECT_EQ(db().scalar(S("SELECT Anamnese FROM tab_kunden_details WHERE Kunden_ID = 'KN00000002'")).toString(),
              S("Hüfte"));
    // The rows of bytes are stored without a customer ID and belong to one only through the
    // document. The one left is the second customer's.
    EXPECT_EQ(count(S("SELECT COUNT(*) FROM tab_kunden_dokumente_daten")), 1);
    EXPECT_EQ(count(S("SELECT COUNT(*) FROM tab_kurse_zuordnungen")), 0);
    for (const char* table :
         {"tab_vertraege_kosten", "tab_vertraege_laufzeit", "tab_vertrag_leistungen", "tab_besuchsverlauf_dsig"})
        EXPECT_EQ(count(S("SELECT COUNT(*) FROM ") + S(table)), 0) << table;
    // Visits, prescriptions (finished, without diagnoses) and labels stay.
    EXPECT_EQ(count(S("SELECT COUNT(*) FROM tab_besuchsverlauf")), 1);
    // istFertig was 1 before, so the 2 shows that the erasure closed the prescription itself. The
    // one in tab_rezepte_pt was still open and ends the same way.
    EXPECT_EQ(count(S("SELECT COUNT(*) FROM tab_rezepte WHERE istFertig = 2 AND Diagnose1 = ''")), 1);
    EXPECT_EQ(count(S("SELECT COUNT(*) FROM tab_rezepte_pt WHERE istFertig = 2 AND Diagnose1 = ''")), 1);
    EXPECT_EQ(count(S("SELECT COUNT(*) FROM tab_etk_zuordnungen")), 1);
}

// The checks found every visit billed; while the code is asked, desk B, a process of its own,
// enters a visit and provides the prescription. Finished by the erasure, the provision would never
// be billed: nothing is erased, and A is asked to refresh.
TEST_F(ErasureTest, AProvisionAnotherDeskMadeAfterTheChecksKeepsTheCustomer)
{
    prescription("RR00000002", 0);
    visit("BV00000001", "RR00000002", "2022-04-11 10:00");
    // Covers the visit of 2022-04-11, and the billing is more than 730 days old. All four checks
    // pass, so only the other desk's change can stop the erasure.
    billing("RR00000002", "TA", "2022-04-30", QDate(2022, 5, 2));
    auto d = dialog();
    ASSERT_TRUE(d->BitBtn_Loeschen()->isEnabled());
    // The callback runs after the checks and before the deletion. The other process has finished
    // by the time the code is returned, so its rows are already there when the erasure starts.
    dialogs.answer(DlgButton::Yes).answerInputWith([](const QString&) -> std::optional<QString> {
        EXPECT_TRUE(AllWorkstationsSucceeded({RunStageDesk(
            databaseName(), {S("visit RR00000002 2024-06-10T10:00:00"), S("provide RR00000002 1 TA 2024-06-14")})}));
        return S("42");
    });
    d->DeleteKunde();
    EXPECT_NE(d->result(), QDialog::Accepted);
    EXPECT_TRUE(dialogs.wasShown(S("Der Kunde wurde nicht gelöscht; es wurde nichts verändert.\n\nDie "
                                   "Abrechnungsdaten der Verordnung RR00000002 wurden inzwischen an einem anderen "
                                   "Arbeitsplatz geändert. Es wurde nichts gespeichert. Bitte aktualisieren Sie die "
                                   "Anzeige.")))
        << dialogs.texts().back().toStdString();
    // The prescription is still open, provided and with its diagnosis: the refusal came before any
    // change was kept.
    EXPECT_EQ(count(S("SELECT COUNT(*) FROM tab_rezepte WHERE istFertig = 0 AND Bereitgestellt = 1 AND "
                      "Diagnose1 = 'Arthrose'")),
              1);
    EXPECT_EQ(count(S("SELECT COUNT(*) FROM tab_rezepte_ar WHERE Stufe = 'bereitTA'")), 1);
    EXPECT_EQ(count(S("SELECT COUNT(*) FROM tab_kunden WHERE Name_2 = 'Muster'")), 1);
}

TEST_F(ErasureTest, AFailingStepLeavesEverything)
{
    fillEverything();
    // Fails in the middle of the work, at the customer's card rows. Steps done before it have to
    // be rolled back, whatever their order.
    db().execute(S("CREATE TRIGGER Loeschen_Fehler BEFORE DELETE ON tab_kundendaten_kvk FOR EACH ROW "
                   "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'gesperrt'"));
    auto d = dialog();
    dialogs.answer(DlgButton::Yes).answerInput(S("42"));
    d->DeleteKunde();
    EXPECT_NE(d->result(), QDialog::Accepted);
    EXPECT_TRUE(dialogs.wasShown(S("Der Kunde wurde nicht gelöscht; es wurde nichts verändert.")));
    EXPECT_TRUE(d->BitBtn_Loeschen()->isEnabled());
    // The same 7 rows that fillEverything() made, both cards included. The following checks do the
    // same for the name, the assignments, the prescription and the anamnesis, which the erasure
    // changes in other ways than by deleting the customer's own rows.
    EXPECT_EQ(sideRows("KN00000001"), 7);
    EXPECT_EQ(count(S("SELECT COUNT(*) FROM tab_kunden WHERE Name_2 = 'Muster' AND Strasse = 'Lindenweg 3'")), 1);
    EXPECT_EQ(count(S("SELECT COUNT(*) FROM tab_kurse_zuordnungen")), 2);
    EXPECT_EQ(count(S("SELECT COUNT(*) FROM tab_rezepte WHERE istFertig = 1 AND Diagnose1 = 'Arthrose'")), 1);
    EXPECT_EQ(db().scalar(S("SELECT Anamnese FROM tab_kunden_details WHERE Kunden_ID = 'KN00000001'")).toString(),
              S("Knie"));
}

} // namespace

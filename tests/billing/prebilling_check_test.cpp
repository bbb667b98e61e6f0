/*
 * Tests the check that a prescription goes through before billing, on a test database. SetUp
 * writes one prescription that raises nothing, together with its customer, card, insurer, doctor,
 * IK and two visits; a case then changes some of these rows by SQL. check() reads the data afresh,
 * runs the check and has Raised() turn the error list into strings that are compared with the
 * expected ones. The table tests call SetUp before each case, so that no case sees the changes of
 * the one before. The server clock is set to a fixed day, because card validity depends on it.
 */
#include <QRegularExpression>

#include <functional>
#include <gtest/gtest.h>

#include "billing/check/errors_dialog.h"
#include "billing/check/prebilling_check.h"
#include "data/core/db_connection.h"
#include "data/domain/check_ar.h"
#include "support/qstring_print.h"
#include "support/rows.h"
#include "support/server_clock.h"
#include "support/test_database.h"
#include "support/text.h"

namespace {

// Raised errors as "code" or "code:argument", in the order raised.
QStringList Raised(const TForm_Errors* list)
{
    QStringList raised;
    // A null list counts as no errors, so a prescription that raises nothing compares equal to an
    // empty QStringList.
    if (!list)
        return raised;
    struct Entry {
        int order;
        QString text;
    };
    // Categories are read by index and the errors within each in turn. Expected lists have to
    // follow this order and not that of the numbers: the name outside Windows-1252 gives 9 before
    // 2.
    for (int c = 0; c < list->Errors().CategoryCount(); ++c) {
        const TCheckArErrorCategory& category = list->Errors().Category(c);
        for (int e = 0; e < category.ErrorCount(); ++e) {
            const TCheckArError& error = category.Error(e);
            // Code 20 with the argument "1" becomes "20:1"; code 25 without an argument stays
            // "25".
            raised << QString::number(error.Code()) +
                          (error.Argument().isEmpty() ? QString() : QLatin1Char(':') + error.Argument());
        }
    }
    return raised;
}

} // namespace

// A clean rehabilitation-sport prescription of 2024 with everything the insurer asks for.
class PreBillingCheckDb : public DbTest {
protected:
    void SetUp() override
    {
        // The ids below are fixed, so the tables must be emptied before SetUp can run a second
        // time within one test. The fee catalogue is emptied too and stays empty unless a case
        // fills it.
        truncate({S("tab_kunden"), S("tab_kundendaten_kvk"), S("tab_krankenkassen_daten"), S("tab_aerzte"),
                  S("tab_iknummern"), S("tab_rezepte"), S("tab_besuchsverlauf"), S("tab_hmk_rehakatalog")});
        // Against this day the card valid until "1226" is current, while the "0524" of a later
        // case has expired.
        SetServerClock(db(), QDateTime(QDate(2024, 6, 14), QTime(10, 0)));
        const Rows rows(db());
        rows.customer("KN00000001", "Anna", "Müller-Lüdenscheidt").insert();
        rows.insuranceCard("KV00000001", "KN00000001")
            .insured("1234567", "A123456789")
            .name("Anna", "Müller-Lüdenscheidt")
            .validUntil("1226")
            .set({{"Strasse", "Lindenweg 3"},
                  {"Ortsname", "Köln"},
                  {"PLZ", "50667"},
                  {"Geburtsdatum", "07031958"},
                  {"Versichertenstatus", "1000"},
                  {"Statusergaenzung", "1"}})
            .insert();
        rows.insurer("1234567", "AOK Rheinland").set("KassenNrAR", "109519005").insert();
        rows.doctor("AR00000001", "Berg", "Hanna").set("VertragsArztNr", "123456701").insert();
        rows.ik(1, 1, "260000011").insert();
        prescription("RR00000001").insert();
        // Monday and Wednesday of one week: two visits, exactly the two per week the prescription
        // allows, so one more visit in that week would exceed it.
        rows.visits(
            {{"BV00000001", "RR00000001", "2024-02-05 10:00:00"}, {"BV00000002", "RR00000001", "2024-02-07 10:00:00"}});
    }
    void TearDown() override { SetServerClock(db(), QDateTime()); }

    // Returns the row without inserting it, so that a test can still override fields, as the
    // functional training test does with its units, before it calls insert().
    static PrescriptionRow prescription(const char* rezeptId)
    {
        return Rows(db())
            .prescription(S(rezeptId), S("KN00000001"))
            .issued("2024-01-10")
            .valid("2024-01-15", "2025-12-31")
            .units(50)
            .perWeek(2, 2)
            .card(S("KV00000001"))
            .ik(1)
            .doctor("AR00000001", "011234500")
            .fee(1, "56")
            .set("EinheitenUndLaufzeit", 1);
    }
    static void sql(const QString& statement) { db().execute(statement); }

    // Runs the check as the editor does; the errors raised.
    static QStringList check(const char* rezeptId, bool* passed = nullptr)
    {
        // A new checker and a new check for each call, so the result reflects the rows as they are
        // now, and a test may call this again after an UPDATE.
        TCheckAr checker(1, S(rezeptId), 5);
        TCheckArState state;
        EXPECT_TRUE(checker.GetBillingState(state));
        TPreBillingCheck check;
        EXPECT_TRUE(check.OpenCheckData(checker));
        const bool ok = check.CheckPrescription(checker);
        if (passed)
            *passed = ok;
        // The return value and the presence of an error list must agree: true goes with no list,
        // false with a list.
        EXPECT_EQ(ok, !check.HasErrorList());
        return Raised(check.Form_Errors());
    }
};

TEST_F(PreBillingCheckDb, EachRuleRaisesItsErrorAndSkipsWhatDependsOnIt)
{
    const Rows rows(db());
    const struct {
        const char* name;
        // Runs after SetUp has restored the rows, so it needs to state only what differs from the
        // prescription that raises nothing.
        std::function<void()> change;
        // The expected strings in the order Raised() gives them. For "Ayşe" and "Şahinoğlu-Ş" the
        // argument is "şŞğ": characters in order of appearance, the second Ş left out, and ü not
        // listed because Windows-1252 has it.
        QStringList raised;
    } cases[] = {
        {"clean", [] {}, {}},
        {"issued in 1999: once, and no date order",
         [] { sql(S("UPDATE tab_rezepte SET Ausstellungsdatum='1999-12-01'")); },
         {S("25")}},
        {"no approval date: 22 and 17 skipped",
         [] { sql(S("UPDATE tab_rezepte SET GueltigAb=NULL, Ausstellungsdatum='2024-02-06'")); },
         {S("26"), S("18")}},
        {"four doubled days in different weeks",
         [&rows] {
             // Together with the visit from SetUp on the 5th this doubles the 5th, 13th, 21st and
             // 29th of February. One error names three days, so the fourth day goes into a second
             // error 16.
             rows.visits({{"BV00000011", "RR00000001", "2024-02-05 18:00:00"},
                          {"BV00000012", "RR00000001", "2024-02-13 10:00:00"},
                          {"BV00000013", "RR00000001", "2024-02-13 18:00:00"},
                          {"BV00000014", "RR00000001", "2024-02-21 10:00:00"},
                          {"BV00000015", "RR00000001", "2024-02-21 18:00:00"},
                          {"BV00000016", "RR00000001", "2024-02-29 10:00:00"},
                          {"BV00000017", "RR00000001", "2024-02-29 18:00:00"}});
             // Without this the week of 5 February would hold three visits against the two
             // allowed, and the weekly check would add its own error to the doubled days.
             sql(S("DELETE FROM tab_besuchsverlauf WHERE Verlauf_ID='BV00000002'"));
         },
         {S("16: 05.02.2024,  13.02.2024,  21.02.2024"), S("16: 29.02.2024")}},
        {"no frequency: no weekly check",
         [&rows] {
             // With the two visits from SetUp the week has four, on the 5th to the 8th. Only 23 is
             // expected: without a weekly number there is nothing to compare them with.
             sql(S("UPDATE tab_rezepte SET EmpfAnzProWoche=0"));
             rows.visits({{"BV00000011", "RR00000001", "2024-02-06 10:00:00"},
                          {"BV00000012", "RR00000001", "2024-02-08 10:00:00"}});
         },
         {S("23")}},
        {"more visits than approved", [] { sql(S("UPDATE tab_rezepte SET Anzahl=1")); }, {S("21")}},
        {"a visit on the last valid day",
         [&rows] {
             sql(S("UPDATE tab_rezepte SET GueltigBis='2024-03-31'"));
             // At 18:00 on the last day the visit is still valid, so the end date has to be
             // compared by day; a comparison with midnight of 31 March would raise an error here.
             rows.visit("BV00000011", "RR00000001", "2024-03-31 18:00:00").leistung(2).insert();
         },
         {}},
        {"a visit on the day after it",
         [&rows] {
             sql(S("UPDATE tab_rezepte SET GueltigBis='2024-03-31'"));
             // One day later than the case before, which pins the limit from the other side; the
             // one visit beyond it gives the argument 1.
             rows.visit("BV00000011", "RR00000001", "2024-04-01 10:00:00").leistung(2).insert();
         },
         {S("20:1")}},
        {"an invalid practice-site number", [] { sql(S("UPDATE tab_rezepte SET BSNR='041234500'")); }, {S("14")}},
        {"a first visit on the day of birth",
         [] { sql(S("UPDATE tab_kundendaten_kvk SET Geburtsdatum='05022024'")); },
         {S("19"), S("24")}},
        {"an insured person without a card", [] { sql(S("UPDATE tab_rezepte SET KVK_ID=NULL")); }, {S("1")}},
        {"an expired card is a notice", [] { sql(S("UPDATE tab_kundendaten_kvk SET Gueltigkeit='0524'")); }, {S("4")}},
        // The DMRZ file cannot hold it: an error of the case, each character named once.
        {"a name outside Windows-1252",
         [] { sql(S("UPDATE tab_kundendaten_kvk SET Vorname='Ayşe', Familienname='Şahinoğlu-Ş'")); },
         {S("9"), S("2:şŞğ")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // GoogleTest has already called SetUp once for the whole test; this call undoes the
        // changes of the case before.
        SetUp();
        c.change();
        EXPECT_EQ(check("RR00000001"), c.raised);
    }
}

// Every other text the DMRZ file (Windows-1252) and the eDl file (XML) carry: each field the files
// cannot hold is an error naming the case and the field.
TEST_F(PreBillingCheckDb, EveryTextOfTheBillingFilesIsChecked)
{
    // The date is the issue date from prescription(), 2024-01-10. With the field "PLZ" and
    // "U+0001" the whole text reads: 33:„PLZ“ im Fall Müller-Lüdenscheidt, Anna (Verordnung vom
    // 10.01.2024): U+0001.
    const QString theCase = S(" im Fall Müller-Lüdenscheidt, Anna (Verordnung vom 10.01.2024): ");
    const auto error = [&theCase](const char* field, const char* characters) -> QString {
        return S("33:„") + S(field) + S("“") + theCase + S(characters);
    };
    const struct {
        const char* name;
        const char* change;
        // Only characters the files cannot hold are named: "Łódź" gives "Łź", since Windows-1252
        // has ó. Of the two fee rows the one from 2023 applies to the visits of February 2024, so
        // its 😀 is reported and the Ł of the 2025 row is not.
        QStringList raised;
    } cases[] = {
        {"what both files hold", "UPDATE tab_kundendaten_kvk SET Strasse='Rue de l’Église 3\tb', Ortsname='Köln'", {}},
        {"street and place",
         "UPDATE tab_kundendaten_kvk SET Strasse='Łódźer Weg 3', Ortsname='Łódź'",
         {error("Straße", "Łź"), error("Ort", "Łź")}},
        {"a control character XML forbids",
         "UPDATE tab_kundendaten_kvk SET PLZ=CONCAT('506',CHAR(1),'67')",
         {error("PLZ", "U+0001")}},
        {"insurance number and status supplement",
         "UPDATE tab_kundendaten_kvk SET VersichertenNr='A12345678Ł', Statusergaenzung='ő'",
         {error("Versichertennummer", "Ł"), error("Statusergänzung", "ő")}},
        {"the card's insurer number",
         "UPDATE tab_kundendaten_kvk SET KK_Nummer='123456Ğ'",
         {error("Kassennummer der Karte", "Ğ")}},
        {"the insurer's billing number",
         "UPDATE tab_krankenkassen_daten SET KassenNrAR='10951900Ş'",
         {error("Abrechnungsnummer der Kasse", "Ş")}},
        {"the doctor's number", "UPDATE tab_aerzte SET VertragsArztNr='12345670ı'", {error("Vertragsarztnummer", "ı")}},
        {"practice site, GKZ and IK",
         "UPDATE tab_rezepte r JOIN tab_iknummern i SET r.BSNR='01123450ő', r.GKZ='K✓', i.IK_Nummer='26000001ł'",
         {error("Betriebsstättennummer", "ő"), error("GKZ", "✓"), error("IK-Nummer", "ł")}},
        {"the fee of the visits' days",
         "INSERT INTO tab_hmk_rehakatalog (RehaKatNr,RehaPosNr,GueltigAb,Bezeichnung,WertInCent) VALUES "
         "(1,'56','2023-01-01','Rehasport 😀',850),(1,'56','2025-01-01','Rehasport Ł',850)",
         {error("Leistungsbezeichnung", "😀")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        sql(S(c.change));
        // The changed values can break other rules as well, so only the errors with code 33 are
        // compared.
        EXPECT_EQ(check("RR00000001").filter(QRegularExpression(S("^33:"))), c.raised);
    }
}

TEST_F(PreBillingCheckDb, FunctionalTrainingMayHaveMoreVisitsThanApproved)
{
    // One approved unit against two visits, which gives 21 for the ordinary prescription of the
    // first test. With the value 5 set here nothing is raised.
    prescription("FR00000002").units(1).set("EinheitenUndLaufzeit", 5).insert();
    Rows(db()).visits(
        {{"BV00000011", "FR00000002", "2024-02-05 10:00:00"}, {"BV00000012", "FR00000002", "2024-02-07 10:00:00"}});
    EXPECT_EQ(check("FR00000002"), QStringList());
    // Visits and units stay as they were; changing this one field from 5 to 4 is enough to raise
    // 32.
    sql(S("UPDATE tab_rezepte SET EinheitenUndLaufzeit=4 WHERE Rezept_ID='FR00000002'"));
    EXPECT_EQ(check("FR00000002"), QStringList{S("32")});
}

TEST_F(PreBillingCheckDb, WeeksAcrossNewYearAreTheVisitWeeks)
{
    // The clock moves past the last visit in January 2027, the open end date keeps the visits
    // valid, and the card is extended to "1228" so that it has not expired by then.
    SetServerClock(db(), QDateTime(QDate(2027, 6, 1), QTime(10, 0)));
    sql(S("UPDATE tab_rezepte SET GueltigAb='2024-01-01', GueltigBis=NULL, Ausstellungsdatum='2023-12-20', "
          "EmpfAnzProWoche=1"));
    sql(S("UPDATE tab_kundendaten_kvk SET Gueltigkeit='1228'"));
    sql(S("DELETE FROM tab_besuchsverlauf"));
    // One visit on each day: each is a week of its own.
    Rows(db()).visits({{"BV00000011", "RR00000001", "2024-01-01 10:00:00"},
                       {"BV00000012", "RR00000001", "2024-12-30 10:00:00"},
                       {"BV00000013", "RR00000001", "2026-12-28 10:00:00"},
                       {"BV00000014", "RR00000001", "2027-01-01 10:00:00"}});
    // By ISO weeks 28 December 2026 and 1 January 2027 both fall into week 53 of 2026. With one
    // visit allowed per week, an empty result shows that the two sides of New Year are counted
    // apart.
    EXPECT_EQ(check("RR00000001"), QStringList());
    // A second visit in each: four weeks, no two of them read the same.
    Rows(db()).visits({{"BV00000021", "RR00000001", "2024-01-02 10:00:00"},
                       {"BV00000022", "RR00000001", "2024-12-31 10:00:00"},
                       {"BV00000023", "RR00000001", "2026-12-29 10:00:00"},
                       {"BV00000024", "RR00000001", "2027-01-02 10:00:00"}});
    // 30 December 2024 lies in ISO week 1 of 2025, hence "1-2025 (2024)" with the calendar year in
    // brackets; January 2027 still belongs to week 53 of 2026, hence "53-2026 (2027)". An error
    // names three weeks, so the fourth opens a second one.
    EXPECT_EQ(check("RR00000001"), (QStringList{S("15: 1-2024,  1-2025 (2024),  53-2026"), S("15: 53-2026 (2027)")}));
}

TEST_F(PreBillingCheckDb, WithoutARowTheInsuredDataIsMissing)
{
    sql(S("UPDATE tab_kunden SET IstAktiv=0"));
    const QStringList raised = check("RR00000001");
    // An assertion that ends the test, because first() must not be called on an empty list.
    ASSERT_FALSE(raised.isEmpty());
    EXPECT_EQ(raised.first(), S("1"));
    // 25 and 26 appear although the prescription still has its issue and approval dates: with the
    // customer inactive, the check gets none of the case's data. Further codes are allowed here.
    EXPECT_TRUE(raised.contains(S("25")) && raised.contains(S("26")) && raised.contains(S("27")));
}

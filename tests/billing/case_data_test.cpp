// What the outputs of a billing run read about a case.
#include <functional>
#include <gtest/gtest.h>

#include "billing/cases/case_data.h"
#include "billing/cases/case_data_sql.h"
#include "billing/confirmation/confirmation_data.h"
#include "billing_run_fixture.h"
#include "support/qstring_print.h"

class CaseData : public BillingRunDb {};

TEST_F(CaseData, BillableVisitsWithPricesTeleSessionsAndSignatures)
{
    const Rows rows(db());
    rows.visits(
        {{"BV00000001", "RR00000001", "2024-01-14 10:00:00"}, // before GueltigAb: the window starts the day before
         {"BV00000002", "RR00000001", "2022-12-30 10:00:00"}, // before the first fee
         {"BV00000003", "RR00000001", "2024-03-05 10:00:00", 2, 1, "tele"},
         {"BV00000004", "RR00000001", "2024-04-10 10:00:00", 2, 1, "TELEX"},
         {"BV00000005", "RR00000001", "2024-05-20 10:00:00", 129},
         {"BV00000006", "RR00000001", "2024-05-31 23:59:59", 2, 1, "T"},
         {"BV00000007", "RR00000001", "2024-06-01 00:00:00"}});
    rows.globalValue("TARIFBEREICH", "2").insert();
    rows.visitSignature("BV00000003", "sig-3").insert();

    const CaseVisits off = ARTeilnahmenQuery(db(), S("RR00000001"), 1, false);
    EXPECT_EQ(off.count, 3);
    EXPECT_EQ(off.grossTotal, Money::fromCents(850 + 851 + 851));
    EXPECT_EQ(off.signedCount, 0);
    EXPECT_EQ(off.rows.columnIndex(S("DSExist")), -1);
    EXPECT_EQ(off.tariffArea, 2);
    QStringList seen;
    for (size_t i = 0; i < off.rows.rows.size(); ++i)
        seen << off.rows.value(i, S("Datum")).toDateTime().toString(S("dd.MM. hh:mm")) + u' ' +
                    off.rows.value(i, S("TRS")).toString() + u' ' + off.rows.value(i, S("Betrag")).toString();
    EXPECT_EQ(seen, (QStringList{S("05.03. 10:00 1 8.5"), S("10.04. 10:00 0 8.51"), S("31.05. 23:59 1 8.51")}));

    const CaseVisits on = ARTeilnahmenQuery(db(), S("RR00000001"), 1, true);
    EXPECT_EQ(on.count, 3);
    EXPECT_EQ(on.signedCount, 1);
    EXPECT_EQ(on.rows.value(0, S("DS")).toString(), S("sig-3"));

    // Excused and unexcused absences only: nothing to bill.
    db().execute(S("UPDATE tab_besuchsverlauf SET Leistung=1"));
    const CaseVisits none = ARTeilnahmenQuery(db(), S("RR00000001"), 1, true);
    EXPECT_EQ(none.count, 0);
    EXPECT_TRUE(none.grossTotal.isZero());
    EXPECT_FALSE(none.tariffArea);
}

TEST_F(CaseData, AdditionalInformationOfPrescriptionCustomerAndAll)
{
    const Rows rows(db());
    auto info = [&rows](const char* id, const char* text, const QVariant& rkId, const char* from, const char* to,
                        bool global = false) {
        rows.row(S("tab_rezepte_ar_zusatzinfos"), S("Standort_ID"))
            .set({{"Info_ID", S(id)},
                  {"Zusatzinfo", S(text)},
                  {"RK_ID", rkId},
                  {"GueltigAb", from},
                  {"GueltigBis", to},
                  {"GlobaleInfo", global}})
            .insert();
    };
    info("ZI00000001", " Kunde, abgelaufen ", S("KN00000001"), "2024-01-01", "2024-02-01");
    info("ZI00000002", "Verordnung, abgelaufen", S("RR00000001"), "2024-01-01", "2024-02-01");
    info("ZI00000003", "Verordnung", S("RR00000001"), "2024-01-01", nullptr);
    info("ZI00000004", "für alle", QVariant(), "2024-01-01", nullptr, true);
    info("ZI00000005", "ohne Beginn", S("RR00000001"), nullptr, nullptr);
    info("ZI00000006", "ab morgen", S("KN00000001"), "2024-06-15", nullptr);
    info("ZI00000007", "andere Verordnung", S("RR00000009"), "2024-01-01", nullptr);
    const AdditionalInfo result = ARZusatzinfosQuery(db(), S("RR00000001"), S("KN00000001"), 1);
    EXPECT_EQ(result.count, 3);
    QStringList lines = result.text.split(S("\n\r"));
    EXPECT_EQ(lines.takeLast(), QString());
    lines.sort();
    EXPECT_EQ(lines, (QStringList{S("Kunde, abgelaufen"), S("Verordnung"), S("für alle")}));
}

TEST_F(CaseData, CheckInsuredData)
{
    const struct {
        const char* name;
        const char* change; // statement on the card
        const char* error;  // nullptr: passes
        const char* status;
    } cases[] = {
        {"7-digit insurer number", "", nullptr, "10001"},
        {"one-digit status", "UPDATE tab_kundendaten_kvk SET Versichertenstatus='3', Statusergaenzung='59'", nullptr,
         "30005"},
        {"31 February", "UPDATE tab_kundendaten_kvk SET Geburtsdatum='31021958'", "Geburtsdatum ungültig", nullptr},
        {"no birth date", "UPDATE tab_kundendaten_kvk SET Geburtsdatum=''", "Geburtsdatum fehlt", nullptr},
        {"no insurance number", "UPDATE tab_kundendaten_kvk SET VersichertenNr='  '", "Ungültige Versichertennummer",
         nullptr},
        {"no last name", "UPDATE tab_kundendaten_kvk SET Familienname=' '", "Nachname fehlt", nullptr},
        {"no city", "UPDATE tab_kundendaten_kvk SET Ortsname=''", "Ortsname fehlt", nullptr},
        {"short insurer number", "UPDATE tab_kundendaten_kvk SET KK_Nummer='12345'", "Ungültige Kassennummer", nullptr},
        {"no card", "DELETE FROM tab_kundendaten_kvk", "Versichertendaten nicht gefunden", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        if (*c.change)
            db().execute(S(c.change));
        try {
            const InsuredPerson person = CheckInsuredData(db(), S("KV00000001"), 1);
            ASSERT_EQ(c.error, nullptr);
            EXPECT_EQ(person.insurerIk, S("101234567"));
            EXPECT_EQ(person.status, S(c.status));
            EXPECT_EQ(person.birthDate, S("1958-03-07"));
            EXPECT_EQ(person.lastName, S("Müller"));
        } catch (const DataError& e) {
            EXPECT_EQ(e.message(), S(c.error ? c.error : "passes"));
        }
    }
}

TEST_F(CaseData, InsuredDataPreparedStageAndProvider)
{
    const Rows rows(db());
    rows.row(S("tab_kunden_dokumente"), S("Standort_ID"))
        .set({{"Dokument_ID", "DO00000001"},
              {"Kunden_ID", "KN00000001"},
              {"DocZuordnung", "RR00000001"},
              {"Bezeichnung", "Verordnung Seite 1"},
              {"Dateiname", "vo.pdf"}})
        .insert();
    rows.row(S("tab_kunden_dokumente"), S("Standort_ID"))
        .set({{"Dokument_ID", "DO00000002"},
              {"Kunden_ID", "KN00000001"},
              {"DocZuordnung", "RR00000001"},
              {"Bezeichnung", "Verordnung Seite 2"},
              {"Dateiname", "vo.png"}})
        .insert();
    const SqlRows insured = db().select(InsuredDataSql(S("RR00000001"), 1));
    ASSERT_EQ(insured.rows.size(), 1U);
    EXPECT_EQ(insured.columns.first(), S("Nachname"));
    EXPECT_EQ(insured.columns.last(), S("Geburtsdatum"));
    EXPECT_EQ(insured.value(0, S("KK_IK")).toString(), S("101234567"));
    EXPECT_EQ(insured.value(0, S("VOUpload")).toInt(), 1);
    EXPECT_EQ(insured.value(0, S("Geburtsdatum")).toDate(), QDate(1958, 3, 7));
    db().execute(S("UPDATE tab_kundendaten_kvk SET KK_Nummer='7654321'"));
    EXPECT_TRUE(db().select(InsuredDataSql(S("RR00000001"), 1)).isEmpty()) << "an unknown insurer gives no row";

    const SqlRows stage = db().select(PreparedStageSql(S("RR00000001"), 1));
    ASSERT_EQ(stage.rows.size(), 1U);
    EXPECT_EQ(stage.value(0, S("IK")).toString(), S("260000011"));
    EXPECT_EQ(stage.value(0, S("Stufe")).toString(), S("bereitTA"));
    EXPECT_EQ(stage.value(0, S("AR")).toInt(), 0);

    rows.globalValue("SIG_IK260000011", "Reha-Sport Köln, Domstraße 1").insert();
    const ProviderNameAndAddress provider = GetProviderNameAndAddress(db(), S("260000011"), S("RR00000001"), 1);
    EXPECT_EQ(provider.name, S("Reha-Sport Köln"));
    EXPECT_EQ(provider.address, S("Reha-Sport Köln, Domstraße 1"));
    EXPECT_EQ(GetProviderNameAndAddress(db(), S("260000012"), S("RR00000009"), 1).name, QString());
    EXPECT_EQ(InsurerNameOfIK(db(), S("101234567")), S("AOK Rheinland"));
    EXPECT_EQ(InsurerNameOfIK(db(), S("109999999")), QString());
    rows.row(S("tab_rezepte_ar_dsig")).set({{"Signatur_ID", "SU00000001"}, {"DS", "pad data"}}).insert();
    EXPECT_EQ(LoadBillingSignatureData(db(), S("SU00000001")), S("pad data"));
    EXPECT_EQ(LoadBillingSignatureData(db(), S("SU00000002")), QString());
    EXPECT_EQ(MoneyText(false, Money::fromCents(123456)), S("1234.56"));
    EXPECT_EQ(MoneyText(true, Money::fromCents(5)), S("\"0.05\""));

    const FeeCatalogue catalogue(db());
    EXPECT_EQ(catalogue.LocateCatalogEntry(S("1"), 56).value(catalogue.rows().columnIndex(S("WertInCent"))).toInt(),
              850);
    try {
        catalogue.LocateCatalogEntry(S("1"), 57);
        ADD_FAILURE();
    } catch (const DataError& e) {
        EXPECT_EQ(e.message(), S("Fehler bei Auslesen des Abrechnungskatalogs"));
    }
}

TEST_F(CaseData, CertifiedOffersOfTheBilledVisits)
{
    const Rows rows(db());
    rows.course("KU00000001", "Rücken fit", "2024-01-01")
        .set({{"zertKurs", 1}, {"zertAngNr", "KU-123"}, {"zertAngebot", "Rücken fit zertifiziert"}})
        .insert();
    rows.course("KU00000002", "Offen", "2024-01-01").insert();
    rows.series("KS00000001", "KU00000001", "2024-01-01").insert();
    rows.series("KS00000002", "KU00000002", "2024-01-01").insert();
    rows.visits({{"BV00000001", "RR00000001", "2024-03-05 10:00:00"},
                 {"BV00000002", "RR00000001", "2024-03-12 10:00:00"},
                 {"BV00000003", "RR00000001", "2024-03-19 10:00:00"}});
    rows.visitSeries("BV00000001", "KS00000001").insert();
    rows.visitSeries("BV00000002", "KS00000001").insert();
    rows.visitSeries("BV00000003", "KS00000002").insert();
    QString text = S("vorher");
    CertifiedOffersText(db(), 1, S("RR00000001"), text);
    EXPECT_EQ(text, S("KU-123 - Rücken fit zertifiziert\n\r"));
    db().execute(S("UPDATE tab_kurse SET zertKurs=0"));
    text = S("vorher");
    CertifiedOffersText(db(), 1, S("RR00000001"), text);
    EXPECT_EQ(text, S("vorher"));
}

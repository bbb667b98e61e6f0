#pragma once

#include <functional>
#include <gtest/gtest.h>

#include "billing/run/billing_run.h"
#include "support/rows.h"
#include "support/server_clock.h"
#include "support/test_database.h"
#include "support/text.h"

// Runs a channel routine with `step` after each case; the hints it left. `failed` says whether it
// raised; without it a raise fails the test.
inline QString RunChannel(BillingRun& billingRun, const std::function<void(BillingRun&)>& channel,
                          bool* failed = nullptr, std::function<void(BillingRun&)> step = {})
{
    QString hints;
    billingRun.addHint = [&hints](const QString& text) { hints += text; };
    billingRun.stepProgress = [&billingRun, step] {
        if (step)
            step(billingRun);
    };
    billingRun.CaseIndex = 0;
    bool raised = false;
    try {
        channel(billingRun);
    } catch (const DataError&) {
        raised = true;
    }
    if (failed)
        *failed = raised;
    else
        EXPECT_FALSE(raised) << hints.toStdString();
    return hints;
}

// The billing time of the runs of the tests.
inline const QDateTime kRunTime(QDate(2024, 6, 14), QTime(9, 30, 15));

// One provider with the IK 260000011 (IK_ID 5) at locations 1 and 2, the fee of position 56 in two
// periods (8,50 € and from April 2024 8,51 €), and Anna Müller's prescription RR00000001 provided
// for partial billing up to 31.05.2024, with visits in both fee periods.
class BillingRunDb : public DbTest {
protected:
    void SetUp() override
    {
        truncate({S("tab_kunden"), S("tab_kundendaten_kvk"), S("tab_krankenkassen_daten"), S("tab_aerzte"),
                  S("tab_iknummern"), S("tab_rezepte"), S("tab_rezepte_ar"), S("tab_besuchsverlauf"),
                  S("tab_besuchsverlauf_dsig"), S("tab_rezepte_ar_dsig"), S("tab_hmk_rehakatalog"),
                  S("tab_rezepte_ar_zusatzinfos"), S("tab_besuchsverlauf_details"), S("tab_kurs_serien"),
                  S("tab_kurse"), S("tab_kunden_dokumente")});
        db().execute(S("DELETE FROM systab_global_values WHERE name LIKE 'SIG_IK%' OR name='TARIFBEREICH'"));
        SetServerClock(db(), QDateTime(QDate(2024, 6, 14), QTime(10, 0)));
        const Rows rows(db());
        rows.insurer("1234567", "AOK Rheinland").set("KassenNrAR", "109519005").insert();
        rows.doctor("AR00000001", "Berg", "Hanna").set("VertragsArztNr", "123456701").insert();
        for (const int standort : {1, 2})
            rows.ik(1, 1, "260000011").at(standort).set({{"IK_ID", 5}, {"AnzeigeRE", "Reha-Sport Köln"}}).insert();
        rows.rehaFee(1, 56, "2023-01-01", "Rehasport Gruppe").worth("8.50", 850).insert();
        rows.rehaFee(1, 56, "2024-04-01", "Rehasport Gruppe 2024").worth("8.51", 851).insert();
        person("KN00000001", "KV00000001", "Anna", "Müller");
        prescription("RR00000001", "KN00000001", "KV00000001").insert();
        provide("RR00000001", "2024-05-31 16:00:00");
    }
    void TearDown() override { SetServerClock(db(), QDateTime()); }

    // A customer with an insurance card at the location.
    static void person(const char* kundenId, const char* kvkId, const char* vorname, const char* familienname,
                       int standort = 1)
    {
        const Rows rows(db());
        rows.customer(S(kundenId), S(vorname), S(familienname)).at(standort).insert();
        rows.insuranceCard(S(kvkId), S(kundenId))
            .at(standort)
            .insured("1234567", "A123456789")
            .name(S(vorname), S(familienname))
            .set({{"Strasse", S("Lindenweg 3")},
                  {"Ortsname", S("Köln")},
                  {"PLZ", "50667"},
                  {"Geburtsdatum", "07031958"},
                  {"Versichertenstatus", "1000"},
                  {"Statusergaenzung", "1"}})
            .insert();
    }
    static PrescriptionRow prescription(const char* rezeptId, const char* kundenId, const char* kvkId)
    {
        return Rows(db())
            .prescription(S(rezeptId), S(kundenId))
            .issued("2024-01-10")
            .valid("2024-01-15", "2025-12-31")
            .units(50)
            .card(S(kvkId))
            .ik(1)
            .doctor("AR00000001", "011234500")
            .fee(1, "56")
            .set("GKZ", "K1");
    }
    // The provided stage up to the day of arDatum.
    static void provide(const char* rezeptId, const char* arDatum, const char* stufe = "bereitTA", int standort = 1)
    {
        Rows(db()).billingStage(S(rezeptId), S(stufe), "2999-12-31").at(standort).on(arDatum).set("IK_lfd", 1).insert();
    }
    // RR00000002 of the customer: billed up to March, broken off on 15 April, provided up to
    // 31 May, with a visit in each of those periods and one after the break-off.
    static void brokenOffCase(const char* vorname, const char* familienname, const char* stufe)
    {
        person("KN00000002", "KV00000002", vorname, familienname);
        prescription("RR00000002", "KN00000002", "KV00000002").cancelled("2024-04-15").insert();
        billed("RR00000002", "2024-03-31", "2024-04-02 09:00:00", "05000000");
        provide("RR00000002", "2024-05-31 16:00:00", stufe);
        Rows(db()).visits({{"BV00000011", "RR00000002", "2024-03-20 10:00:00"},
                           {"BV00000012", "RR00000002", "2024-04-02 10:00:00"},
                           {"BV00000013", "RR00000002", "2024-04-15 10:00:00"},
                           {"BV00000014", "RR00000002", "2024-04-20 10:00:00"}});
    }
    // A billed stage.
    static void billed(const char* rezeptId, const char* arBis, const char* arDatum, const char* bn, int standort = 1)
    {
        Rows(db())
            .billingStage(S(rezeptId), S("TA"), arBis)
            .at(standort)
            .on(arDatum)
            .set({{"IK_lfd", 1}, {"BN", bn}})
            .insert();
    }
};

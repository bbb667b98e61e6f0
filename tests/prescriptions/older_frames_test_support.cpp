/*
 * Adds older rehabilitation and remedy prescriptions, their visits and a price catalogue to the
 * base suite's test data before each test. The base setup runs first, then four tables are emptied
 * and filled again through one Rows object on the test connection. The rows refer to one another
 * by literal ids, so an id changed in one place has to change wherever a visit, stage, category or
 * price names it.
 */
#include "older_frames_test_support.h"

#include "support/rows.h"

void OlderFramesTest::SetUp()
{
    PrescriptionTest::SetUp();
    // Only these four tables are emptied. Other tables keep what the base setup put there, so ids
    // added to them below must not be in use already.
    for (const char* table : {"tab_rezepte_pt", "tab_hmk_abrechnungskategorie", "tab_hmk_abrechnungskatalog",
                              "tab_hmk_krankenkasse_kategorie"})
        exec(S("DELETE FROM ") + QLatin1String(table));
    const Rows rows(db());
    rows.ik(4, 3, "260000044", "Physiotherapie Mitte").insert();
    rows.ik(5, 5, "260000055", "Ergotherapie Mitte").insert();
    rows.prescription("RR00000011", "KN00000001")
        .formVersion(1)
        .created("2010-02-01 10:00:00")
        .issued("2010-01-31")
        .card("KV00000002")
        .ik(1)
        .diagnosis("KHK")
        .perWeek(2)
        .set("Sportart", 1)
        .set("UebungseinheitenEmpfohlen", 4)
        .set("EinheitenUndLaufzeit", 3)
        .units(90)
        .valid("2010-02-05")
        .set("HerzgruppenZusatzAngaben", "BFD=\"2010-01-12\"\r\nEFR=\"45.0\"\r\nMBL=\"100.0\"\r\nABR=\"Erschöpfung\"")
        .insert();
    rows.prescription("FR00000012", "KN00000001")
        .formVersion(1)
        .created("2011-03-02 10:00:00")
        .issued("2011-03-01")
        .card("KV00000002")
        .ik(2)
        .perWeek(2)
        .set("Sportart", 1)
        .set("UebungseinheitenEmpfohlen", 1)
        .insert();
    // The fourth value is Leistung, a bit mask. Under the mask 126, with which the past-visits
    // tests select the visits that count, 1 and 129 (128 + 1) give 0, while 2, 18, 22 and 62 do
    // not.
    rows.visits({
        {"BV00000011", "RR00000011", "2010-02-08 17:00:00", 2},
        {"BV00000012", "RR00000011", "2010-02-15 17:00:00", 2},
        {"BV00000013", "RR00000011", "2010-02-22 17:00:00", 1},
        {"BV00000014", "RR00000011", "2010-03-01 17:00:00", 2},
        {"BV00000015", "RR00000011", "2010-03-08 17:00:00", 2},
        {"BV00000021", "PR00000021", "2024-06-03 09:00:00", 22},
        {"BV00000022", "PR00000021", "2024-06-05 09:00:00", 129},
        {"BV00000023", "PR00000021", "2024-06-07 09:00:00", 2},
        {"BV00000024", "PR00000021", "2024-06-10 09:00:00", 18},
        {"BV00000025", "PR00000021", "2024-06-10 09:00:00", 62, 2},
    });
    // The stage reaches to 16.02.2010, so the visits of 08.02. and 15.02. fall into it and those
    // from 22.02. on stay open.
    rows.billingStage("RR00000011", "TA", "2010-02-16").on("2010-02-17 08:00:00").insert();
    rows.prescription("PR00000021", "KN00000001")
        .created("2024-06-01 09:00:00")
        .issued("2024-05-30")
        .card("KV00000002")
        .ik(4)
        .diagnosis("Lumbalgie")
        .set("HM1", "KG")
        .set("HMP1", 20501)
        .set("VM1", 6)
        .set("DPW1", 2)
        .set("AbrechnungsKat_ID", "AK00000002")
        .set("Erstverordnung", 1)
        .set("Zuzahlungsbefreiung", 1)
        .insert();
    rows.prescription("ER00000022", "KN00000001")
        .created("2024-06-02 09:00:00")
        .issued("2024-05-31")
        .card("KV00000002")
        .ik(5)
        .diagnosis("Arthrose der Finger")
        .insert();
    rows.billingCategory("AK00000002", "AOK Physiotherapie", "2024-01-01").insert();
    rows.billingCategory("AK00000003", "BKK Physiotherapie", "2024-01-01").insert();
    rows.billingCategory("AK00000004", "AOK Ergotherapie", "2024-01-01").insert();
    // Insurer 1000001 has two categories, of which AK00000004 gets no prices below.
    rows.insurerCategory("1000001", "AK00000002").insert();
    rows.insurerCategory("1000001", "AK00000004").insert();
    rows.insurerCategory("2000002", "AK00000003").insert();
    // The second amount is a tenth of the first, rounded to cents: 25.36 gives 2.54. Position
    // 20501 is priced again under AK00000003, so a price is only unique together with its
    // category.
    rows.categoryPrice("AK00000002", 20501, "Krankengymnastik (KG)", "25.36", "2.54", 6).insert();
    rows.categoryPrice("AK00000002", 21201, "Manuelle Therapie (MT)", "30.10", "3.01", 6).insert();
    rows.categoryPrice("AK00000002", 20710, "KG \"Gerät\" 100% Kraft", "55.09", "5.51", 12).insert();
    rows.categoryPrice("AK00000002", 20102, "Klassische Massagetherapie", "20.50", "2.05", 6).insert();
    rows.categoryPrice("AK00000003", 20501, "Krankengymnastik BKK", "28.93", "2.89", 6).insert();
}

#include "older_frames_test_support.h"

void OlderFramesTest::SetUp()
{
    PrescriptionTest::SetUp();
    for (const char* table : {"tab_rezepte_pt", "tab_hmk_abrechnungskategorie", "tab_hmk_abrechnungskatalog",
                              "tab_hmk_krankenkasse_kategorie"})
        exec(S("DELETE FROM ") + QLatin1String(table));
    const char* const rows[] = {
        "INSERT INTO tab_iknummern (IK_lfd, Standort_ID, RezeptArtID, IK_Nummer, Beschreibung) VALUES "
        "(4, 1, 3, '260000044', 'Physiotherapie Mitte'), (5, 1, 5, '260000055', 'Ergotherapie Mitte')",
        "INSERT INTO tab_rezepte (Rezept_ID, StandortID, Kunden_ID, RezeptArtID, FormVersion, Erfassungdatum, "
        "Ausstellungsdatum, KVK_ID, IK_lfd, Diagnose1, EmpfAnzProWoche, Sportart, UebungseinheitenEmpfohlen, "
        "EinheitenUndLaufzeit, Anzahl, GueltigAb, HerzgruppenZusatzAngaben) VALUES "
        "('RR00000011', 1, 'KN00000001', 1, 1, '2010-02-01 10:00:00', '2010-01-31', 'KV00000002', 1, "
        "'KHK', 2, 1, 4, 3, 90, '2010-02-05', "
        "'BFD=\"2010-01-12\"\\r\\nEFR=\"45.0\"\\r\\nMBL=\"100.0\"\\r\\nABR=\"Erschöpfung\"')",
        "INSERT INTO tab_rezepte (Rezept_ID, StandortID, Kunden_ID, RezeptArtID, FormVersion, Erfassungdatum, "
        "Ausstellungsdatum, KVK_ID, IK_lfd, EmpfAnzProWoche, Sportart, UebungseinheitenEmpfohlen, "
        "EinheitenUndLaufzeit, DurchfuehrungProWoche, Anzahl) VALUES "
        "('FR00000012', 1, 'KN00000001', 2, 1, '2011-03-02 10:00:00', '2011-03-01', 'KV00000002', 2, 2, 1, 1, "
        "0, 0, 0)",
        "INSERT INTO tab_besuchsverlauf (Verlauf_ID, StandortID, RKV_ID, Datum, Leistung) VALUES "
        "('BV00000011', 1, 'RR00000011', '2010-02-08 17:00:00', 2), "
        "('BV00000012', 1, 'RR00000011', '2010-02-15 17:00:00', 2), "
        "('BV00000013', 1, 'RR00000011', '2010-02-22 17:00:00', 1), "
        "('BV00000014', 1, 'RR00000011', '2010-03-01 17:00:00', 2), "
        "('BV00000015', 1, 'RR00000011', '2010-03-08 17:00:00', 2), "
        "('BV00000021', 1, 'PR00000021', '2024-06-03 09:00:00', 22), "
        "('BV00000022', 1, 'PR00000021', '2024-06-05 09:00:00', 129), "
        "('BV00000023', 1, 'PR00000021', '2024-06-07 09:00:00', 2), "
        "('BV00000024', 1, 'PR00000021', '2024-06-10 09:00:00', 18), "
        "('BV00000025', 2, 'PR00000021', '2024-06-10 09:00:00', 62)",
        "INSERT INTO tab_rezepte_ar (Rezept_ID, Standort_ID, AR_Bis, Stufe, AR_Datum) VALUES "
        "('RR00000011', 1, '2010-02-16', 'TA', '2010-02-17 08:00:00')",
        "INSERT INTO tab_rezepte_pt (Rezept_ID, StandortID, Kunden_ID, RezeptArtID, Erfassungsdatum, "
        "Ausstellungsdatum, KVK_ID, IK_lfd, Diagnose1, HM1, HMP1, VM1, DPW1, AbrechnungsKat_ID, "
        "Erstverordnung, Zuzahlungsbefreiung) VALUES "
        "('PR00000021', 1, 'KN00000001', 3, '2024-06-01 09:00:00', '2024-05-30', 'KV00000002', 4, "
        "'Lumbalgie', 'KG', 20501, 6, 2, 'AK00000002', 1, 1), "
        "('ER00000022', 1, 'KN00000001', 5, '2024-06-02 09:00:00', '2024-05-31', 'KV00000002', 5, "
        "'Arthrose der Finger', NULL, NULL, 0, 0, NULL, 0, 0)",
        "INSERT INTO tab_hmk_abrechnungskategorie (AK_ID, Bezeichnung, GueltigAb) VALUES "
        "('AK00000002', 'AOK Physiotherapie', '2024-01-01'), ('AK00000003', 'BKK Physiotherapie', '2024-01-01'), "
        "('AK00000004', 'AOK Ergotherapie', '2024-01-01')",
        "INSERT INTO tab_hmk_krankenkasse_kategorie (KassenNr, AK_ID) VALUES ('1000001', 'AK00000002'), "
        "('1000001', 'AK00000004'), ('2000002', 'AK00000003')",
        "INSERT INTO tab_hmk_abrechnungskatalog (Abrechnungskategorie_ID, Positionsnummer, Bezeichnung_bei_KK, "
        "Einzelpreis, Einzelzuzahlung, MAV) VALUES "
        "('AK00000002', 20501, 'Krankengymnastik (KG)', 25.36, 2.54, 6), "
        "('AK00000002', 21201, 'Manuelle Therapie (MT)', 30.10, 3.01, 6), "
        "('AK00000002', 20710, 'KG \"Gerät\" 100% Kraft', 55.09, 5.51, 12), "
        "('AK00000002', 20102, 'Klassische Massagetherapie', 20.50, 2.05, 6), "
        "('AK00000003', 20501, 'Krankengymnastik BKK', 28.93, 2.89, 6)",
    };
    for (const char* row : rows)
        exec(QString::fromUtf8(row));
}

-- ================================================================ labels, documents, anamnesis, erasure
-- Labels in the customer categories of demo.sql and one more, ticked on a few customers; documents (one
-- small PDF and one PNG, stored once and copied) linked to a prescription and a contract, one archived,
-- one at Nord; Anna Müller's anamnesis. Kurt Kranich (finished, billed years ago) can be erased;
-- Lena Fischer (running contract) and Anna Müller (attendances not billed yet) cannot.

INSERT INTO tab_etk_kategorien (Kat_ID, Bereich_ID, Kategorie) VALUES
    ('KT00000003', 1, 'Mobilität');

INSERT INTO tab_etk (Etk_ID, Bereich_ID, Bezeichnung, Bearb_ID, istAktiv) VALUES
    ('ET00000001', 1, 'Herzgruppe Montag', 1, 1),
    ('ET00000002', 1, 'Herzgruppe Donnerstag', 1, 1),
    ('ET00000003', 1, 'Warteliste Aquafitness', 1, 1),
    ('ET00000004', 1, 'Rollstuhlfahrer', 1, 1),
    ('ET00000005', 1, 'Gehhilfe / Rollator', 1, 1),
    ('ET00000006', 1, 'Neue Etikette ohne Kategorie', 1, 1);

-- "Rollstuhlfahrer" sits in two categories; the last label in none, so no card shows it.
INSERT INTO tab_etk_zu_kat (Etk_ID, Kat_ID) VALUES
    ('ET00000001', 'KT00000001'),
    ('ET00000002', 'KT00000001'),
    ('ET00000003', 'KT00000002'),
    ('ET00000004', 'KT00000002'),
    ('ET00000004', 'KT00000003'),
    ('ET00000005', 'KT00000003');

INSERT INTO tab_etk_zuordnungen (Standort_ID, FK_ID, Etk_ID) VALUES
    (1, 'KN00000001', 'ET00000002'),
    (1, 'KN00000001', 'ET00000005'),
    (1, 'KN00000003', 'ET00000003'),
    (1, 'KN00000501', 'ET00000001');

-- ---------------------------------------------------------------- the customer ready for erasure

INSERT INTO tab_kunden (StandortID, Kunden_ID, Name_1, Name_2, Strasse, Ort_ID, IstAktiv, Anrede_ID,
                        Geburtsdatum, Bearb_ID, Bearb_Datum) VALUES
    (1, 'KN00000501', 'Kurt', 'Kranich', 'Fasanenweg 8', 100002, 1, 1, '1950-09-12', 1, '2021-01-11 10:00:00');

INSERT INTO tab_kunden_details (StandortID, Kunden_ID, Anamnese, Bearb_ID, Bearb_Datum) VALUES
    (1, 'KN00000501', 'Hüft-TEP rechts 2019', 1, '2021-01-11 10:00:00');

INSERT INTO tab_kundendaten_kvk (KVK_ID, StandortID, PatientenNr, Bearb_ID, Bearb_Datum, KK_Nummer, VKNR,
                                 VersichertenNr, Familienname, Vorname, Strasse, Ortsname, PLZ, Geburtsdatum,
                                 Versichertenstatus, Gueltigkeit, WohnsitzlaenderCode, istArchiv) VALUES
    ('KV00000501', 1, 'KN00000501', 1, '2021-01-11 10:05:00', '1000001', '72102', 'K501501501',
     'Kranich', 'Kurt', 'Fasanenweg 8', 'Berlin', '10437', '12091950', '1', '1222', 'D', 0);

INSERT INTO tab_kontakte (Kontakt_ID, StandortID, KAM_ID, Kontaktart_ID, Kontakt, Bemerkungen, istPrivat) VALUES
    ('KO00000501', 1, 'KN00000501', 1, '030 5550101', '', 1),
    ('KO00000502', 1, 'KN00000501', 3, 'k.kranich@example.org', '', 1);

INSERT INTO tab_bankverbindungen (BK_ID, Standort_ID, KLM_ID, BLZ, Kontonummer, Kontoinhaber, aktive, Beschreibung,
                                  Bearb_ID, Bearb_Datum) VALUES
    ('BK00000501', 1, 'KN00000501', 10020030, '5015015015', 'Kurt Kranich', 1, 'Girokonto', 1, '2021-01-11 10:06:00');

INSERT INTO tab_rezepte (Rezept_ID, StandortID, Kunden_ID, RezeptArtID, FormVersion, Erfassungdatum, Ausstellungsdatum,
                         KVK_ID, IK_lfd, Diagnose1, EmpfAnzProWoche, Anzahl, GueltigAb, GueltigBis, Genehmigungsdatum,
                         RehaKatNr, RehaPosNr, istFertig, FertigDatum) VALUES
    ('RR00000501', 1, 'KN00000501', 1, 2, '2021-01-11 10:10:00', '2021-01-05', 'KV00000501', 1,
     'Coxarthrose rechts', 2, 3,
     '2021-01-11', '2021-07-10', '2021-01-08', 1, '604503', 1, '2021-02-01');

INSERT INTO tab_besuchsverlauf (Verlauf_ID, StandortID, RKV_ID, Datum, Leistung, Bemerkung) VALUES
    ('BV00000501', 1, 'RR00000501', '2021-01-11 17:00:00', 2, NULL),
    ('BV00000502', 1, 'RR00000501', '2021-01-18 17:00:00', 2, NULL),
    ('BV00000503', 1, 'RR00000501', '2021-01-25 17:00:00', 2, NULL);

INSERT INTO tab_rezepte_ar (Rezept_ID, Standort_ID, AR_Bis, Stufe, AR_Datum, Benutzer_ID, ATN) VALUES
    ('RR00000501', 1, '2021-01-31', 'EA', '2021-02-05 11:00:00', 1, 3);

INSERT INTO tab_kunden_bemerkungen (Kunden_ID, Standort_ID, Erfasser_ID, Erfass_Datum, Bemerkung, Faellig, Erledigt) VALUES
    ('KN00000501', 1, 1, '2021-02-05 11:05:00', 'Wünscht Löschung seiner Daten nach Ablauf der Fristen.', NULL, 0);

-- ---------------------------------------------------------------- anamnesis

UPDATE tab_kunden_details
SET Anamnese = '03.01.2025\n\nBandscheibenvorfall L4/L5 (2019), konservativ behandelt.\nKeine Überkopfübungen, '
               'Belastung langsam steigern.\n__________________________________\n\nBlutdruck gut eingestellt.'
WHERE Kunden_ID = 'KN00000001' AND StandortID = 1;

-- ---------------------------------------------------------------- documents

INSERT INTO tab_kunden_dokumente (Dokument_ID, Standort_ID, Kunden_ID, Bezeichnung, Dateiname, DocType, DocZuordnung,
                                  Archiviert, Erfasser_ID, Erfass_Datum) VALUES
    ('DM00000001', 1, 'KN00000001', 'Verordnung', 'Verordnung Rehasport.pdf', 2, 'RR00000001', 0, 1,
     '2025-01-03 10:20:00'),
    ('DM00000002', 1, 'KN00000001', 'Einverständniserklärung Digitale Signatur', 'Einverstaendnis.png', 5, NULL, 0, 1,
     '2025-01-06 16:55:00'),
    ('DM00000003', 1, 'KN00000001', 'Anamnesebogen 2023', 'Anamnesebogen_2023.pdf', 3, NULL, 1, 1,
     '2023-04-11 10:10:00'),
    ('DM00000004', 1, 'KN00000003', 'Mitgliedsvertrag Gesundheitsstudio', 'Vertrag_Fischer.pdf', 7, 'VG00000001', 0, 2,
     '2025-01-20 11:45:00'),
    ('DM00000005', 1, 'KN00000002', 'Arztbericht', 'Arztbericht Knie.pdf', 4, 'FR00000002', 0, 1,
     '2025-01-28 14:05:00'),
    ('DM00000006', 1, 'KN00000501', 'Teilnahmebestätigung', 'Teilnahme_2021.pdf', 6, NULL, 0, 1,
     '2021-02-05 11:02:00'),
    ('DM00000001', 2, 'KN00000001', 'Beratungsprotokoll', 'Beratung.pdf', 1, NULL, 0, 3, '2025-02-10 09:00:00');

INSERT INTO tab_kunden_dokumente_daten (Dokument_ID, Standort_ID, Data) VALUES
    ('DM00000001', 1, UNHEX(CONCAT(
    '255044462D312E340A312030206F626A0A3C3C2F547970652F436174616C6F672F50616765732032203020523E3E0A656E646F626A0A32',
    '2030206F626A0A3C3C2F547970652F50616765732F4B6964735B33203020525D2F436F756E7420313E3E0A656E646F626A0A332030206F',
    '626A0A3C3C2F547970652F506167652F506172656E742032203020522F4D65646961426F785B30203020353935203834325D2F436F6E74',
    '656E74732034203020522F5265736F75726365733C3C2F466F6E743C3C2F46312035203020523E3E3E3E3E3E0A656E646F626A0A342030',
    '206F626A0A3C3C2F4C656E677468203132333E3E73747265616D0A4254202F46312031362054662035302037383020546420284D6F7661',
    '6E74612044656D6F2D446F6B756D656E742920546A2045540A4254202F4631203131205466203530203735302054642028426569737069',
    '656C6461746569206175732064657220446F6B756D656E74656E61626C6167652920546A2045540A656E6473747265616D0A656E646F62',
    '6A0A352030206F626A0A3C3C2F547970652F466F6E742F537562747970652F54797065312F42617365466F6E742F48656C766574696361',
    '2F456E636F64696E672F57696E416E7369456E636F64696E673E3E0A656E646F626A0A787265660A3020360A3030303030303030303020',
    '36353533352066200A30303030303030303039203030303030206E200A30303030303030303534203030303030206E200A303030303030',
    '30313035203030303030206E200A30303030303030323137203030303030206E200A30303030303030333837203030303030206E200A74',
    '7261696C65723C3C2F53697A6520362F526F6F742031203020523E3E0A7374617274787265660A3437350A2525454F460A'))),
    ('DM00000002', 1, UNHEX(CONCAT(
    '89504E470D0A1A0A0000000D49484452000000180000001808020000006F15AAAF0000001F4944415478DA63D0AB35A20A62183568D4A0',
    '5183460D1A3568D4A081370800E883F150FC6D1DBB0000000049454E44AE426082')));

INSERT INTO tab_kunden_dokumente_daten (Dokument_ID, Standort_ID, Data)
SELECT d.Dokument_ID, d.Standort_ID, pdf.Data
FROM tab_kunden_dokumente d
JOIN tab_kunden_dokumente_daten pdf ON (pdf.Dokument_ID = 'DM00000001' AND pdf.Standort_ID = 1)
WHERE d.Dateiname LIKE '%.pdf' AND NOT (d.Dokument_ID = 'DM00000001' AND d.Standort_ID = 1);

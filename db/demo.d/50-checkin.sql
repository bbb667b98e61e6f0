-- ================================================================ check-in
-- One customer per outcome of a card at the front desk (scripts/demo-card insert member KN...):
--   KN00000701 Klaus Bergmann   in today's 09:30 spine group (every day): checked in directly, with the course
--   KN00000702 Monika Seidel    a prescription and a studio contract: the message list
--   KN00000703 Uwe Krause       a contract bound to his prescription: one arrival, two visits
--   KN00000704 Doris Lange      inactive: refused
--   KN00000705 Karl Schubert    every unit used: refused
--   KN00000706 Renate Koch      corrected and provided for billing today: refused
--   KN00000707 Hans Vogt        birthday today
--   KN00000708/709 Petra and Paul Hoffmann hold the number of the demo eGK (insert egk): "existiert mehrfach"
-- A second card after five minutes checks the customer out. The demo insurance card (insert kvk)
-- checks in its holder Jürgen Müller. Today's rows (birthday, provision) come from
-- db/demo-daily.d/50-checkin.sql. Ids from 701 on.

INSERT INTO tab_kunden (StandortID, Kunden_ID, Name_1, Name_2, Strasse, Ort_ID, IstAktiv, Anrede_ID,
                        Geburtsdatum, Bearb_ID, Bearb_Datum) VALUES
    (1, 'KN00000701', 'Klaus', 'Bergmann', 'Bergstraße 21', 100002, 1, 1, '1955-10-02', 1, '2025-04-01 09:00:00'),
    (1, 'KN00000702', 'Monika', 'Seidel', 'Gartenstraße 3', 100002, 1, 2, '1962-06-24', 1, '2025-04-01 09:10:00'),
    (1, 'KN00000703', 'Uwe', 'Krause', 'Wollankstraße 140', 100003, 1, 1, '1970-01-30', 1, '2025-04-01 09:20:00'),
    (1, 'KN00000704', 'Doris', 'Lange', 'Veteranenstraße 9', 100003, 0, 2, '1949-04-11', 1, '2025-04-01 09:30:00'),
    (1, 'KN00000705', 'Karl', 'Schubert', 'Granseer Straße 2', 100002, 1, 1, '1958-08-08', 1, '2025-04-01 09:40:00'),
    (1, 'KN00000706', 'Renate', 'Koch', 'Fehrbelliner Straße 50', 100002, 1, 2, '1966-02-14', 1, '2025-04-01 09:50:00'),
    (1, 'KN00000707', 'Hans', 'Vogt', 'Schwedter Straße 33', 100003, 1, 1, '1956-01-01', 1, '2025-04-01 10:00:00'),
    (1, 'KN00000708', 'Petra', 'Hoffmann', 'Choriner Straße 12', 100002, 1, 2, '1972-11-03', 1, '2025-04-01 10:10:00'),
    (1, 'KN00000709', 'Paul', 'Hoffmann', 'Choriner Straße 12', 100002, 1, 1, '1971-05-19', 1, '2025-04-01 10:20:00');

INSERT INTO tab_kunden_details (StandortID, Kunden_ID, Schichtdienst, Bearb_ID, Bearb_Datum)
SELECT StandortID, Kunden_ID, 0, 1, Bearb_Datum FROM tab_kunden
WHERE StandortID = 1 AND Kunden_ID BETWEEN 'KN00000701' AND 'KN00000709';

-- Every prescription has its card row; the Hoffmanns share the number of the demo eGK, both rows current.
INSERT INTO tab_kundendaten_kvk (KVK_ID, StandortID, PatientenNr, Bearb_ID, Bearb_Datum, KK_Nummer, VKNR,
                                 VersichertenNr, Familienname, Vorname, Strasse, Ortsname, PLZ, Geburtsdatum,
                                 Versichertenstatus, Gueltigkeit, WohnsitzlaenderCode, istArchiv) VALUES
    ('KV00000701', 1, 'KN00000701', 1, '2025-04-01 09:05:00', '9519005', '72101', 'B501000501', 'Bergmann', 'Klaus',
     'Bergstraße 21', 'Berlin', '10437', '02101955', '5', '1229', 'D', 0),
    ('KV00000702', 1, 'KN00000702', 1, '2025-04-01 09:15:00', '9519005', '72101', 'S502000502', 'Seidel', 'Monika',
     'Gartenstraße 3', 'Berlin', '10437', '24061962', '1', '1229', 'D', 0),
    ('KV00000703', 1, 'KN00000703', 1, '2025-04-01 09:25:00', '9519005', '72101', 'K503000503', 'Krause', 'Uwe',
     'Wollankstraße 140', 'Berlin', '13347', '30011970', '1', '1229', 'D', 0),
    ('KV00000705', 1, 'KN00000705', 1, '2025-04-01 09:45:00', '9519005', '72101', 'S505000505', 'Schubert', 'Karl',
     'Granseer Straße 2', 'Berlin', '10437', '08081958', '5', '1229', 'D', 0),
    ('KV00000706', 1, 'KN00000706', 1, '2025-04-01 09:55:00', '9519005', '72101', 'K506000506', 'Koch', 'Renate',
     'Fehrbelliner Straße 50', 'Berlin', '10437', '14021966', '1', '1229', 'D', 0),
    ('KV00000707', 1, 'KN00000707', 1, '2025-04-01 10:05:00', '9519005', '72101', 'V507000507', 'Vogt', 'Hans',
     'Schwedter Straße 33', 'Berlin', '13347', '01011956', '5', '1229', 'D', 0),
    ('KV00000708', 1, 'KN00000708', 1, '2025-04-01 10:15:00', '9519005', '72101', 'X110000001', 'Hoffmann', 'Petra',
     'Choriner Straße 12', 'Berlin', '10437', '03111972', '1', '1229', 'D', 0),
    ('KV00000709', 1, 'KN00000709', 1, '2025-04-01 10:25:00', '9519005', '72101', 'X110000001', 'Hoffmann', 'Paul',
     'Choriner Straße 12', 'Berlin', '10437', '19051971', '1', '1229', 'D', 0);

INSERT INTO tab_rezepte (Rezept_ID, StandortID, Kunden_ID, RezeptArtID, FormVersion, Erfassungdatum, Ausstellungsdatum,
                         Arzt_ID, BSNR, KVK_ID, IK_lfd, Diagnose1, ICD10_HD, EmpfAnzProWoche, DurchfuehrungProWoche,
                         Anzahl, GueltigAb, GueltigBis, Genehmigungsdatum, RehaKatNr, RehaPosNr, korrigiert) VALUES
    ('RR00000701', 1, 'KN00000701', 1, 2, '2025-04-01 09:05:00', '2025-03-25', 'MD00000001', '721234500', 'KV00000701', 1,
     'Gonarthrose', 'M17.1', 2, 0, 120, '2025-04-01', '2028-12-31', '2025-04-01', 1, '604503', 0),
    ('RR00000702', 1, 'KN00000702', 1, 2, '2025-04-01 09:15:00', '2025-03-26', 'MD00000002', '726543200', 'KV00000702', 1,
     'Osteoporose', 'M81.0', 2, 0, 120, '2025-04-01', '2028-12-31', '2025-04-01', 1, '604503', 0),
    ('RR00000703', 1, 'KN00000703', 1, 2, '2025-04-01 09:25:00', '2025-03-27', 'MD00000001', '721234500', 'KV00000703', 1,
     'Lumbalgie', 'M54.5', 2, 0, 120, '2025-04-01', '2028-12-31', '2025-04-01', 1, '604503', 0),
    ('RR00000705', 1, 'KN00000705', 1, 2, '2025-04-01 09:45:00', '2025-03-28', 'MD00000002', '726543200', 'KV00000705', 1,
     'Coxarthrose', 'M16.1', 2, 0, 20, '2025-04-01', '2028-12-31', '2025-04-01', 1, '604503', 0),
    ('RR00000706', 1, 'KN00000706', 1, 2, '2025-04-01 09:55:00', '2025-03-28', 'MD00000001', '721234500', 'KV00000706', 1,
     'Rückenschmerzen', 'M54.9', 2, 0, 50, '2025-04-01', '2028-12-31', '2025-04-01', 1, '604503', 1),
    ('RR00000707', 1, 'KN00000707', 1, 2, '2025-04-01 10:05:00', '2025-03-29', 'MD00000002', '726543200', 'KV00000707', 1,
     'Polyarthrose', 'M15.0', 2, 0, 120, '2025-04-01', '2028-12-31', '2025-04-01', 1, '604503', 0);

-- Klaus Bergmann trains in the 09:30 spine group of every day.
INSERT INTO tab_kurse (Kurs_ID, Standort_ID, Bezeichnung, Beschreibung, GueltigAb, GueltigBis, istAktiv, MaxTeilnehmer) VALUES
    ('KL00000701', 1, 'Wirbelsäulengymnastik', 'Rehabilitationssport Orthopädie, täglich um halb zehn',
     '2025-01-06', NULL, 1, 12);

INSERT INTO tab_kurs_serien (Serien_ID, Kurs_ID, Standort_ID, GueltigAb, GueltigBis, Zeit_Start, Zeit_Ende,
                             SerieIntervall, Bezeichnung, Kursort_ID, Kursleiter_ID) VALUES
    ('TM00000701', 'KL00000701', 1, '2025-01-06', NULL, 570, 615, 2, 'Wirbelsäule (Mo)', 2, 'MA00000001'),
    ('TM00000702', 'KL00000701', 1, '2025-01-07', NULL, 570, 615, 2, 'Wirbelsäule (Di)', 2, 'MA00000901'),
    ('TM00000703', 'KL00000701', 1, '2025-01-08', NULL, 570, 615, 2, 'Wirbelsäule (Mi)', 2, 'MA00000001'),
    ('TM00000704', 'KL00000701', 1, '2025-01-09', NULL, 570, 615, 2, 'Wirbelsäule (Do)', 2, 'MA00000902'),
    ('TM00000705', 'KL00000701', 1, '2025-01-10', NULL, 570, 615, 2, 'Wirbelsäule (Fr)', 2, 'MA00000001'),
    ('TM00000706', 'KL00000701', 1, '2025-01-11', NULL, 570, 615, 2, 'Wirbelsäule (Sa)', 2, 'MA00000901'),
    ('TM00000707', 'KL00000701', 1, '2025-01-12', NULL, 570, 615, 2, 'Wirbelsäule (So)', 2, 'MA00000902');

INSERT INTO tab_kurse_zuordnungen (RKV_ID, Standort_ID, Serien_ID, GueltigAb, GueltigBis)
SELECT 'RR00000701', 1, Serien_ID, '2025-04-01', NULL FROM tab_kurs_serien
WHERE Kurs_ID = 'KL00000701' AND Standort_ID = 1;

-- Karl Schubert has used all 20 units.
INSERT INTO tab_besuchsverlauf (Verlauf_ID, StandortID, RKV_ID, Datum, Leistung, Bemerkung)
WITH RECURSIVE n AS (SELECT 1 i UNION ALL SELECT i + 1 FROM n WHERE i < 20)
SELECT CONCAT('BV', LPAD(5100 + i, 8, '0')), 1, 'RR00000705', TIMESTAMP('2025-04-01' + INTERVAL i * 7 DAY, '10:00:00'),
       2, NULL
FROM n;

-- The studio contract with a flatrate and the weekly sauna; the follow-up contract bound to a prescription.
INSERT INTO tab_vertragsmodelle (VM_ID, Modellname, Modellname_Kurz, Beschreibung, AnzeigeTagesliste, AktivAb,
                                 Dienstleister_ID, BK_ID_Dienstleister, ZahlungsIntervall, ZahlungsArt, Abrechnung_Am) VALUES
    ('VM00000701', 'Fitness Plus', 'Fit+', 'Gerätetraining ohne Begrenzung, Sauna einmal pro Woche', 'Fit+',
     '2024-01-01', 'DL00000001', 'BK00000001', 12, 2, 1),
    ('VM00000702', 'Reha plus Studio', 'Reha+', 'Zehn Besuche Gerätetraining zur Verordnung', 'Reha+',
     '2024-01-01', 'DL00000001', 'BK00000001', 12, 2, 1);

INSERT INTO tab_bankverbindungen (BK_ID, Standort_ID, KLM_ID, BLZ, Kontonummer, Kontoinhaber, aktive, Beschreibung,
                                  Bearb_ID, Bearb_Datum) VALUES
    ('BK00000702', 1, 'KN00000702', 10010010, '5020050200', 'Monika Seidel', 1, 'Girokonto', 1, '2025-04-01 09:16:00'),
    ('BK00000703', 1, 'KN00000703', 10010010, '5030050300', 'Uwe Krause', 1, 'Girokonto', 1, '2025-04-01 09:26:00');

INSERT INTO tab_vertraege (Rezept_ID, StandortID, Kunden_ID, VM_ID, Vertragsabschluss, Dienstleister_ID,
                           BK_ID_Dienstleister, Erfass_ID, bearb_datum, ZahlungsIntervall, ZahlungsArt, Abrechnung_Am,
                           BK_ID, LastschriftErteilt, LastschriftVon, GueltigAb, GueltigBis, istFertig, Verordnung_ID) VALUES
    ('VG00000702', 1, 'KN00000702', 'VM00000701', '2025-04-01', 'DL00000001', 'BK00000001', 'MA00000002',
     '2025-04-01 09:16:00', 12, 2, 1, 'BK00000702', 1, '2025-04-01', '2025-04-01', '2028-12-31', 0, NULL),
    ('VG00000703', 1, 'KN00000703', 'VM00000702', '2025-04-01', 'DL00000001', 'BK00000001', 'MA00000002',
     '2025-04-01 09:26:00', 12, 2, 1, 'BK00000703', 1, '2025-04-01', '2025-04-01', '2028-12-31', 0, 'RR00000703');

INSERT INTO tab_vertrag_leistungen (Rezept_ID, Standort_ID, Leistung_ID, Typ, Dienstleistung_ID, DPZ, DPZ_Art, Wochentage) VALUES
    ('VG00000702', 1, 1, 2, 1, 0, 'Flatrate', 0),
    ('VG00000702', 1, 5, 2, 5, 1, 'Woche', 0),
    ('VG00000703', 1, 1, 2, 1, 10, 'Einheiten', 0);

-- ================================================================ billing administration of prescriptions
-- Prescriptions at Mitte in every billing state, dated from today so that the overview's filters
-- always find them: provided for a partial (Iwanow) and a final billing (Otto), finally billed but
-- not finished (Öztürk), a cancelled and billed again period (Quast), expired without visits since
-- the last billing (Richter), a long absence with new visits and a bound contract (Uhlig), every
-- unit used (Wolf), finished this year (Xander). Labels, billing notes of each scope. The fee
-- position 1/604503 has two versions (demo.sql). Ids from 3101 on.

INSERT INTO tab_rezepte (Rezept_ID, StandortID, Kunden_ID, RezeptArtID, FormVersion, Erfassungdatum, Ausstellungsdatum,
                         Arzt_ID, BSNR, KVK_ID, IK_lfd, Diagnose1, EmpfAnzProWoche, EinheitenUndLaufzeit, Anzahl,
                         DurchfuehrungProWoche, GueltigAb, GueltigBis, Genehmigungsdatum, RehaKatNr, RehaPosNr, istFertig,
                         FertigDatum) VALUES
    ('RR00003101', 1, 'KN00000013', 1, 2, CURDATE() - INTERVAL 205 DAY + INTERVAL 10 HOUR, CURDATE() - INTERVAL 210 DAY,
     'MD00000001', '721234500', 'KV00000109', 1, 'Lumboischialgie', 2, 1, 50, 0,
     CURDATE() - INTERVAL 200 DAY, CURDATE() + INTERVAL 350 DAY, CURDATE() - INTERVAL 202 DAY, 1, '604503', 0, NULL),
    ('FR00003102', 1, 'KN00000019', 2, 2, CURDATE() - INTERVAL 385 DAY + INTERVAL 9 HOUR, CURDATE() - INTERVAL 390 DAY,
     'MD00000001', '721234500', 'KV00000114', 2, 'Polyarthrose der Hände', 1, 1, 52, 1,
     CURDATE() - INTERVAL 380 DAY, CURDATE() - INTERVAL 15 DAY, CURDATE() - INTERVAL 382 DAY, 1, '704505', 0, NULL),
    ('RR00003103', 1, 'KN00000020', 1, 2, CURDATE() - INTERVAL 405 DAY + INTERVAL 11 HOUR, CURDATE() - INTERVAL 410 DAY,
     'MD00000002', '726543200', 'KV00000116', 1, 'Osteochondrose', 2, 1, 50, 0,
     CURDATE() - INTERVAL 400 DAY, CURDATE() - INTERVAL 30 DAY, CURDATE() - INTERVAL 402 DAY, 1, '604503', 0, NULL),
    ('RR00003104', 1, 'KN00000022', 1, 2, CURDATE() - INTERVAL 155 DAY + INTERVAL 10 HOUR, CURDATE() - INTERVAL 160 DAY,
     'MD00000001', '721234500', 'KV00000117', 1, 'Zustand nach Knie-TEP', 2, 1, 50, 0,
     CURDATE() - INTERVAL 152 DAY, CURDATE() + INTERVAL 380 DAY, CURDATE() - INTERVAL 154 DAY, 1, '604503', 0, NULL),
    ('FR00003105', 1, 'KN00000023', 2, 2, CURDATE() - INTERVAL 425 DAY + INTERVAL 9 HOUR, CURDATE() - INTERVAL 430 DAY,
     'MD00000002', '726543200', 'KV00000118', 2, 'Spondylitis ankylosans', 1, 1, 52, 1,
     CURDATE() - INTERVAL 420 DAY, CURDATE() - INTERVAL 60 DAY, CURDATE() - INTERVAL 422 DAY, 1, '704505', 0, NULL),
    ('RR00003106', 1, 'KN00000025', 1, 2, CURDATE() - INTERVAL 255 DAY + INTERVAL 10 HOUR, CURDATE() - INTERVAL 260 DAY,
     'MD00000001', '721234500', 'KV00000119', 1, 'Adipositas, Gonarthrose', 2, 1, 50, 0,
     CURDATE() - INTERVAL 250 DAY, CURDATE() + INTERVAL 300 DAY, CURDATE() - INTERVAL 252 DAY, 1, '604503', 0, NULL),
    ('RR00003107', 1, 'KN00000028', 1, 2, CURDATE() - INTERVAL 95 DAY + INTERVAL 10 HOUR, CURDATE() - INTERVAL 100 DAY,
     'MD00000002', NULL, 'KV00000122', 1, 'Schulter-Arm-Syndrom', 2, 5, 10, 0,
     CURDATE() - INTERVAL 90 DAY, CURDATE() + INTERVAL 90 DAY, CURDATE() - INTERVAL 92 DAY, 1, '604503', 0, NULL),
    ('RR00003108', 1, 'KN00000029', 1, 2, CURDATE() - INTERVAL 305 DAY + INTERVAL 10 HOUR, CURDATE() - INTERVAL 310 DAY,
     'MD00000001', '721234500', 'KV00000123', 1, 'Koxarthrose links', 2, 6, 45, 0,
     CURDATE() - INTERVAL 300 DAY, CURDATE() - INTERVAL 25 DAY, CURDATE() - INTERVAL 302 DAY, 1, '604503', 1,
     CURDATE() - INTERVAL 20 DAY);

-- Visits at 17:00 (functional training at 10:00), weekly unless said otherwise.
INSERT INTO tab_besuchsverlauf (Verlauf_ID, StandortID, RKV_ID, Datum, Leistung)
    SELECT CONCAT('BV', LPAD(31000 + seq, 8, '0')), 1, 'RR00003101',
           CURDATE() - INTERVAL (203 - 7 * seq) DAY + INTERVAL 17 HOUR, IF(seq = 9, 1, 2) FROM seq_1_to_24;
INSERT INTO tab_besuchsverlauf (Verlauf_ID, StandortID, RKV_ID, Datum, Leistung)
    SELECT CONCAT('BV', LPAD(31100 + seq, 8, '0')), 1, 'FR00003102',
           CURDATE() - INTERVAL (385 - 7 * seq) DAY + INTERVAL 10 HOUR, 2 FROM seq_1_to_50;
INSERT INTO tab_besuchsverlauf (Verlauf_ID, StandortID, RKV_ID, Datum, Leistung)
    SELECT CONCAT('BV', LPAD(31200 + seq, 8, '0')), 1, 'RR00003103',
           CURDATE() - INTERVAL (406 - 7 * seq) DAY + INTERVAL 17 HOUR, 2 FROM seq_1_to_50;
INSERT INTO tab_besuchsverlauf (Verlauf_ID, StandortID, RKV_ID, Datum, Leistung)
    SELECT CONCAT('BV', LPAD(31300 + seq, 8, '0')), 1, 'RR00003104',
           CURDATE() - INTERVAL (155 - 5 * seq) DAY + INTERVAL 17 HOUR, 2 FROM seq_1_to_20;
INSERT INTO tab_besuchsverlauf (Verlauf_ID, StandortID, RKV_ID, Datum, Leistung)
    SELECT CONCAT('BV', LPAD(31400 + seq, 8, '0')), 1, 'FR00003105',
           CURDATE() - INTERVAL (425 - 7 * seq) DAY + INTERVAL 10 HOUR, 2 FROM seq_1_to_40;
INSERT INTO tab_besuchsverlauf (Verlauf_ID, StandortID, RKV_ID, Datum, Leistung)
    SELECT CONCAT('BV', LPAD(31500 + seq, 8, '0')), 1, 'RR00003106',
           CURDATE() - INTERVAL (252 - 7 * seq) DAY + INTERVAL 17 HOUR, 2 FROM seq_1_to_18;
INSERT INTO tab_besuchsverlauf (Verlauf_ID, StandortID, RKV_ID, Datum, Leistung)
    SELECT CONCAT('BV', LPAD(31600 + seq, 8, '0')), 1, 'RR00003107',
           CURDATE() - INTERVAL (92 - 7 * seq) DAY + INTERVAL 17 HOUR, 2 FROM seq_1_to_10;
INSERT INTO tab_besuchsverlauf (Verlauf_ID, StandortID, RKV_ID, Datum, Leistung)
    SELECT CONCAT('BV', LPAD(31700 + seq, 8, '0')), 1, 'RR00003108',
           CURDATE() - INTERVAL (305 - 7 * seq) DAY + INTERVAL 17 HOUR, 2 FROM seq_1_to_40;

-- Billing stages with the receipt (BN) and invoice numbers (RN) of their runs.
INSERT INTO tab_rezepte_ar (Rezept_ID, Standort_ID, AR_Bis, Stufe, AR_Datum, IK_lfd, Benutzer_ID, BN, RN, EP, ATN, Storno) VALUES
    ('RR00003101', 1, CURDATE() - INTERVAL 120 DAY, 'TA', CURDATE() - INTERVAL 117 DAY + INTERVAL 9 HOUR, 1, 1,
     '01000006', 'R-3101-01', 750, 10, NULL),
    ('RR00003101', 1, '2999-12-31', 'bereitTA', CURDATE() - INTERVAL 30 DAY, 1, 1, NULL, NULL, 0, 0, NULL),
    ('FR00003102', 1, CURDATE() - INTERVAL 200 DAY, 'TA', CURDATE() - INTERVAL 197 DAY + INTERVAL 9 HOUR, 2, 1,
     '01000007', 'R-3102-01', 820, 26, NULL),
    ('FR00003102', 1, '2999-12-31', 'bereitEA', CURDATE() - INTERVAL 14 DAY, 2, 1, NULL, NULL, 0, 0, NULL),
    ('RR00003103', 1, CURDATE() - INTERVAL 220 DAY, 'TA', CURDATE() - INTERVAL 217 DAY + INTERVAL 9 HOUR, 1, 1,
     '01000008', 'R-3103-01', 750, 26, NULL),
    ('RR00003103', 1, CURDATE() - INTERVAL 50 DAY, 'EA', CURDATE() - INTERVAL 45 DAY + INTERVAL 9 HOUR, 1, 1,
     '01000009', 'R-3103-02', 750, 24, NULL),
    ('RR00003104', 1, CURDATE() - INTERVAL 100 DAY, 'TA', CURDATE() - INTERVAL 97 DAY + INTERVAL 9 HOUR, 1, 1,
     '01000010', 'R-3104-01', 750, 11, NULL),
    ('RR00003104', 1, CURDATE() - INTERVAL 60 DAY, 'storno', CURDATE() - INTERVAL 57 DAY + INTERVAL 9 HOUR, 1, 1,
     '01000011', 'R-3104-02', 750, 8, CURDATE() - INTERVAL 40 DAY),
    ('RR00003104', 1, CURDATE() - INTERVAL 60 DAY, 'TA', CURDATE() - INTERVAL 38 DAY + INTERVAL 9 HOUR, 1, 1,
     '01000012', 'R-3104-03', 750, 8, NULL),
    ('FR00003105', 1, CURDATE() - INTERVAL 140 DAY, 'TA', CURDATE() - INTERVAL 137 DAY + INTERVAL 9 HOUR, 2, 1,
     '01000013', 'R-3105-01', 820, 40, NULL),
    ('RR00003108', 1, CURDATE() - INTERVAL 25 DAY, 'EA', CURDATE() - INTERVAL 22 DAY + INTERVAL 9 HOUR, 1, 1,
     '01000014', 'R-3108-01', 750, 40, NULL);

-- Uhlig's studio contract ends with her prescription; its fee is debited from her account.
INSERT INTO tab_bankverbindungen (BK_ID, Standort_ID, KLM_ID, BLZ, Kontonummer, Kontoinhaber, aktive, Beschreibung,
                                  Bearb_ID, Bearb_Datum) VALUES
    ('BK00003101', 1, 'KN00000025', 10020030, '3101310100', 'Ute Uhlig', 1, 'Girokonto', 1,
     CURDATE() - INTERVAL 240 DAY + INTERVAL 12 HOUR);
INSERT INTO tab_vertraege (Rezept_ID, StandortID, Kunden_ID, VM_ID, Vertragsabschluss, Dienstleister_ID,
                           BK_ID_Dienstleister, Erfass_ID, bearb_datum, ZahlungsIntervall, ZahlungsArt, Abrechnung_Am,
                           BK_ID, LastschriftErteilt, LastschriftVon, GueltigAb, GueltigBis, EndetMitVO, Verordnung_ID,
                           istFertig) VALUES
    ('VG00003101', 1, 'KN00000025', 'VM00000001', CURDATE() - INTERVAL 240 DAY, 'DL00000001', 'BK00000001', 'MA00000002',
     CURDATE() - INTERVAL 240 DAY + INTERVAL 12 HOUR, 12, 2, 1, 'BK00003101', 1, CURDATE() - INTERVAL 235 DAY,
     CURDATE() - INTERVAL 235 DAY, CURDATE() + INTERVAL 300 DAY, 1, 'RR00003106', 0);
INSERT INTO tab_vertraege_laufzeit (Vertrag_ID, Standort_ID, Laufzeit_ID, LaufzeitStatus, VertragGueltigAb,
                                    VertragGueltigBis, KuendigungIntervall, VerlaengerungIntervall, Erfass_Datum, Erfass_ID) VALUES
    ('VG00003101', 1, 1, '0', CURDATE() - INTERVAL 235 DAY, CURDATE() + INTERVAL 300 DAY, '0012', '0012',
     CURDATE() - INTERVAL 240 DAY, 2);

-- Labels of customers (area 1).
INSERT INTO tab_etk (Etk_ID, Bereich_ID, Bezeichnung, Bearb_ID, istAktiv) VALUES
    ('ET00000311', 1, 'Abrechnung prüfen', 1, 1),
    ('ET00000312', 1, 'Vertrag angeboten', 1, 1);
INSERT INTO tab_etk_zuordnungen (Standort_ID, FK_ID, Etk_ID) VALUES
    (1, 'KN00000013', 'ET00000311'),
    (1, 'KN00000022', 'ET00000311'),
    (1, 'KN00000025', 'ET00000312');

-- Notes to the insurer: for the location (global), for a customer, for one prescription.
INSERT INTO tab_rezepte_ar_zusatzinfos (Info_ID, Standort_ID, Zusatzinfo, GueltigAb, GueltigBis, RK_ID, GlobaleInfo) VALUES
    ('ZI00000311', 1, 'Übungsangebot wegen Sanierung der Gymnastikhalle für zwei Wochen unterbrochen.',
     CURDATE() - INTERVAL 40 DAY, CURDATE() + INTERVAL 20 DAY, NULL, 1),
    ('ZI00000312', 1, 'Teilnahme während des Kuraufenthalts der Versicherten unterbrochen.',
     CURDATE() - INTERVAL 90 DAY, CURDATE() - INTERVAL 10 DAY, 'KN00000013', 0),
    ('ZI00000313', 1, 'Fortführung nach Rücksprache mit dem verordnenden Arzt.', CURDATE() - INTERVAL 30 DAY, NULL,
     'RR00003101', 0);

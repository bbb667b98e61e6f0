-- ================================================================ billing to the insurers
-- Rehabilitation-sport prescriptions at Mitte for the pre-billing check and the automatic
-- provision, dated from today: one that passes (Hoffmann), one with notices and warnings
-- (Schäfer-Lüdtke: card expired, two visits on one day, an unsigned visit), one that is blocked
-- (Meißner: no insurance status), one whose approval ended yesterday (Köhler), one of a further
-- payer to filter (Yilmaz, DAK-Gesundheit) and one billed once already with signed visits since
-- (Neumann). The visits since the last billing are signed on the pad. The prescription rows take
-- the billed totals (opt_FixLegacyARFields). Ids from 6201 on.

INSERT INTO systab_global_values (name, value, Standort_ID) VALUES
    ('opt_FixLegacyARFields', '-1', 0);

INSERT INTO tab_kunden (StandortID, Kunden_ID, Name_1, Name_2, Strasse, Ort_ID, IstAktiv, Anrede_ID, Geburtsdatum,
                        Bearb_ID, Bearb_Datum) VALUES
    (1, 'KN00006201', 'Greta', 'Hoffmann', 'Invalidenstraße 12', 100002, 1, 2, '1961-04-18', 1, CURDATE() - INTERVAL 210 DAY),
    (1, 'KN00006202', 'Jürgen', 'Schäfer-Lüdtke', 'Kastanienallee 7', 100002, 1, 1, '1957-09-02', 1, CURDATE() - INTERVAL 210 DAY),
    (1, 'KN00006203', 'Renate', 'Meißner', 'Müllerstraße 31', 100003, 1, 2, '1949-12-24', 1, CURDATE() - INTERVAL 210 DAY),
    (1, 'KN00006204', 'Horst', 'Köhler', 'Bernauer Straße 88', 100002, 1, 1, '1953-07-30', 1, CURDATE() - INTERVAL 400 DAY),
    (1, 'KN00006205', 'Ayşe', 'Yilmaz', 'Gerichtstraße 4', 100003, 1, 2, '1970-03-11', 1, CURDATE() - INTERVAL 210 DAY),
    (1, 'KN00006206', 'Paul', 'Neumann', 'Torstraße 140', 100003, 1, 1, '1965-01-05', 1, CURDATE() - INTERVAL 420 DAY);

INSERT INTO tab_kunden_details (StandortID, Kunden_ID, Schichtdienst, Bearb_ID, Bearb_Datum)
    SELECT StandortID, Kunden_ID, 0, 1, Bearb_Datum FROM tab_kunden WHERE Kunden_ID LIKE 'KN000062%';

INSERT INTO tab_kundendaten_kvk (KVK_ID, StandortID, PatientenNr, Bearb_ID, Bearb_Datum, KK_Nummer, VKNR, VersichertenNr,
                                 Familienname, Vorname, Strasse, Ortsname, PLZ, Geburtsdatum, Versichertenstatus,
                                 Statusergaenzung, Gueltigkeit, WohnsitzlaenderCode, istArchiv) VALUES
    ('KV00006201', 1, 'KN00006201', 1, CURDATE() - INTERVAL 210 DAY, '1000001', '72100', 'H620100018', 'Hoffmann', 'Greta',
     'Invalidenstraße 12', 'Berlin', '10437', '18041961', '1', '1', DATE_FORMAT(CURDATE() + INTERVAL 2 YEAR, '%m%y'), 'D', 0),
    ('KV00006202', 1, 'KN00006202', 1, CURDATE() - INTERVAL 210 DAY, '2000002', '72100', 'S620200029', 'Schäfer-Lüdtke',
     'Jürgen', 'Kastanienallee 7', 'Berlin', '10437', '02091957', '1', '1',
     DATE_FORMAT(CURDATE() - INTERVAL 2 MONTH, '%m%y'), 'D', 0),
    ('KV00006203', 1, 'KN00006203', 1, CURDATE() - INTERVAL 210 DAY, '3000003', '72100', 'M620300034', 'Meißner', 'Renate',
     'Müllerstraße 31', 'Berlin', '13347', '24121949', '', '', DATE_FORMAT(CURDATE() + INTERVAL 2 YEAR, '%m%y'), 'D', 0),
    ('KV00006204', 1, 'KN00006204', 1, CURDATE() - INTERVAL 400 DAY, '1000001', '72100', 'K620400045', 'Köhler', 'Horst',
     'Bernauer Straße 88', 'Berlin', '10437', '30071953', '3', '1', DATE_FORMAT(CURDATE() + INTERVAL 2 YEAR, '%m%y'), 'D', 0),
    ('KV00006205', 1, 'KN00006205', 1, CURDATE() - INTERVAL 210 DAY, '5830016', '72100', 'Y620500050', 'Yilmaz', 'Ayşe',
     'Gerichtstraße 4', 'Berlin', '13347', '11031970', '1', '1', DATE_FORMAT(CURDATE() + INTERVAL 2 YEAR, '%m%y'), 'D', 0),
    ('KV00006206', 1, 'KN00006206', 1, CURDATE() - INTERVAL 420 DAY, '2000002', '72100', 'N620600061', 'Neumann', 'Paul',
     'Torstraße 140', 'Berlin', '13347', '05011965', '1', '1', DATE_FORMAT(CURDATE() + INTERVAL 2 YEAR, '%m%y'), 'D', 0);

INSERT INTO tab_rezepte (Rezept_ID, StandortID, Kunden_ID, RezeptArtID, FormVersion, Erfassungdatum, Ausstellungsdatum,
                         Arzt_ID, BSNR, KVK_ID, IK_lfd, Diagnose1, EmpfAnzProWoche, EinheitenUndLaufzeit, Anzahl,
                         DurchfuehrungProWoche, GueltigAb, GueltigBis, Genehmigungsdatum, RehaKatNr, RehaPosNr, istFertig) VALUES
    ('RR00006201', 1, 'KN00006201', 1, 2, CURDATE() - INTERVAL 208 DAY + INTERVAL 10 HOUR, CURDATE() - INTERVAL 210 DAY,
     'MD00000001', '721234500', 'KV00006201', 1, 'Chronische Lumbalgie', 2, 1, 50, 0,
     CURDATE() - INTERVAL 200 DAY, CURDATE() + INTERVAL 340 DAY, CURDATE() - INTERVAL 203 DAY, 1, '604503', 0),
    ('RR00006202', 1, 'KN00006202', 1, 2, CURDATE() - INTERVAL 208 DAY + INTERVAL 10 HOUR, CURDATE() - INTERVAL 210 DAY,
     'MD00000002', '726543200', 'KV00006202', 1, 'Koxarthrose beidseits', 2, 1, 50, 0,
     CURDATE() - INTERVAL 200 DAY, CURDATE() + INTERVAL 340 DAY, CURDATE() - INTERVAL 203 DAY, 1, '604503', 0),
    ('RR00006203', 1, 'KN00006203', 1, 2, CURDATE() - INTERVAL 208 DAY + INTERVAL 10 HOUR, CURDATE() - INTERVAL 210 DAY,
     'MD00000001', '721234500', 'KV00006203', 1, 'Osteoporose', 2, 1, 50, 0,
     CURDATE() - INTERVAL 200 DAY, CURDATE() + INTERVAL 340 DAY, CURDATE() - INTERVAL 203 DAY, 1, '604503', 0),
    ('RR00006204', 1, 'KN00006204', 1, 2, CURDATE() - INTERVAL 548 DAY + INTERVAL 10 HOUR, CURDATE() - INTERVAL 550 DAY,
     'MD00000002', '726543200', 'KV00006204', 1, 'Zustand nach Herzinfarkt', 2, 1, 50, 0,
     CURDATE() - INTERVAL 540 DAY, CURDATE() - INTERVAL 1 DAY, CURDATE() - INTERVAL 545 DAY, 1, '604503', 0),
    ('RR00006205', 1, 'KN00006205', 1, 2, CURDATE() - INTERVAL 208 DAY + INTERVAL 10 HOUR, CURDATE() - INTERVAL 210 DAY,
     'MD00000001', '721234500', 'KV00006205', 1, 'Skoliose', 2, 1, 50, 0,
     CURDATE() - INTERVAL 200 DAY, CURDATE() + INTERVAL 340 DAY, CURDATE() - INTERVAL 203 DAY, 1, '604503', 0),
    ('RR00006206', 1, 'KN00006206', 1, 2, CURDATE() - INTERVAL 418 DAY + INTERVAL 10 HOUR, CURDATE() - INTERVAL 420 DAY,
     'MD00000001', '721234500', 'KV00006206', 1, 'Gonarthrose rechts', 2, 1, 50, 0,
     CURDATE() - INTERVAL 410 DAY, CURDATE() + INTERVAL 130 DAY, CURDATE() - INTERVAL 413 DAY, 1, '604503', 0);

-- Weekly visits at 17:00 up to last week (Köhler until the day before his approval ended).
INSERT INTO tab_besuchsverlauf (Verlauf_ID, StandortID, RKV_ID, Datum, Leistung)
    SELECT CONCAT('BV00', p.n * 100 + seq), 1, CONCAT('RR0000', p.n),
           CURDATE() - INTERVAL (p.first - 7 * seq) DAY + INTERVAL 17 HOUR, 2
    FROM seq_0_to_27 JOIN (SELECT 6201 n, 196 first UNION ALL SELECT 6202, 196 UNION ALL SELECT 6203, 196
                           UNION ALL SELECT 6204, 191 UNION ALL SELECT 6205, 196 UNION ALL SELECT 6206, 196) p
    WHERE p.first - 7 * seq >= 2;
-- Schäfer-Lüdtke came twice on one day, once without signing.
INSERT INTO tab_besuchsverlauf (Verlauf_ID, StandortID, RKV_ID, Datum, Leistung) VALUES
    ('BV00620299', 1, 'RR00006202', CURDATE() - INTERVAL 189 DAY + INTERVAL 10 HOUR, 2);

-- Neumann's first partial billing, half a year ago, of his first visit.
INSERT INTO tab_rezepte_ar (Rezept_ID, Standort_ID, AR_Bis, Stufe, AR_Datum, IK_lfd, Benutzer_ID, BN, RN, EP, ATN) VALUES
    ('RR00006206', 1, CURDATE() - INTERVAL 190 DAY, 'TA', CURDATE() - INTERVAL 187 DAY + INTERVAL 9 HOUR, 1, 1,
     '01000015', 'R-6206-01', 750, 1);

-- The signatures of the visits since the last billing, as the pad stores them.
INSERT INTO tab_besuchsverlauf_dsig (Verlauf_ID, Standort_ID, DS, Erfassungszeitpunkt)
    SELECT v.Verlauf_ID, 1,
           CONCAT('MVSIG1\narea=800,480\nwho=', k.Name_1, ' ', k.Name_2, '\nwhy=Teilnahmebestätigung Rehasport\nwhen=',
                  DATE_FORMAT(v.Datum, '%Y-%m-%dT%H:%i:%s'),
                  '\nstroke=40,260,500,0;68,315,537,40;96,334.4,574,80;124,285.6,611,120;152,241.4,648,160;',
                  '180,217.3,685,200;208,213.6,722,240;236,269,759,280\nstroke=420,295,600,700;452,262,623,745;',
                  '484,211.4,646,790;516,217.3,669,835;548,271.1,692,880\nend\n'),
           v.Datum + INTERVAL 1 MINUTE
    FROM tab_besuchsverlauf v
    JOIN tab_rezepte r ON r.Rezept_ID = v.RKV_ID AND r.StandortID = v.StandortID
    JOIN tab_kunden k ON k.Kunden_ID = r.Kunden_ID AND k.StandortID = r.StandortID
    WHERE v.RKV_ID LIKE 'RR000062%' AND v.StandortID = 1 AND v.Verlauf_ID <> 'BV00620299'
      AND v.Datum > CURDATE() - INTERVAL 200 DAY + INTERVAL 1 DAY;

-- ---------------------------------------------------------------- provided cases at Nord
-- Rehabilitation-sport prescriptions at Nord (IK 260000022) provided for billing, for the list of
-- prepared cases and a DMRZ run: Lorenz for a partial billing and Wendt, who broke off three weeks
-- ago, for the final one, both never billed; Schulze billed once already. Their weekly visits
-- since the last billing are signed on the pad and fall into two fee periods of the heart group
-- position (the fee rose at the start of the month before last). Ids from 6211 on.

-- The provider's address for the DMRZ file is filed globally: Nord itself does not sign digitally.
INSERT INTO systab_global_values (name, value, Standort_ID) VALUES
    ('TARIFBEREICH', '01', 2),
    ('SIG_IK260000022', 'Movanta Reha- und Gesundheitssport Nord, Schönhauser Allee 80, 10439 Berlin', 0);

INSERT INTO tab_hmk_rehakatalog (RehaKatNr, RehaPosNr, GueltigAb, Bezeichnung, Kategorie, Wert, WertInCent, TK) VALUES
    (1, 604504, '2024-01-01', 'Rehabilitationssport Herzgruppe', 'Demo-Vergütung Berlin', 11.2000, 1120, '00001'),
    (1, 604504, DATE_FORMAT(CURDATE() - INTERVAL 2 MONTH, '%Y-%m-01'), 'Rehabilitationssport Herzgruppe',
     'Demo-Vergütung Berlin', 11.9000, 1190, '00001');

INSERT INTO tab_kunden (StandortID, Kunden_ID, Name_1, Name_2, Strasse, Ort_ID, IstAktiv, Anrede_ID, Geburtsdatum,
                        Bearb_ID, Bearb_Datum) VALUES
    (2, 'KN00006211', 'Brigitte', 'Lorenz', 'Schönhauser Allee 101', 100003, 1, 2, '1956-02-14', 1, CURDATE() - INTERVAL 160 DAY),
    (2, 'KN00006212', 'Klaus', 'Wendt', 'Pappelallee 22', 100003, 1, 1, '1951-10-03', 1, CURDATE() - INTERVAL 160 DAY),
    (2, 'KN00006213', 'Monika', 'Schulze', 'Greifenhagener Straße 9', 100003, 1, 2, '1959-06-27', 1, CURDATE() - INTERVAL 300 DAY);

INSERT INTO tab_kunden_details (StandortID, Kunden_ID, Schichtdienst, Bearb_ID, Bearb_Datum)
    SELECT StandortID, Kunden_ID, 0, 1, Bearb_Datum FROM tab_kunden WHERE Kunden_ID LIKE 'KN0000621%';

INSERT INTO tab_kundendaten_kvk (KVK_ID, StandortID, PatientenNr, Bearb_ID, Bearb_Datum, KK_Nummer, VKNR, VersichertenNr,
                                 Familienname, Vorname, Strasse, Ortsname, PLZ, Geburtsdatum, Versichertenstatus,
                                 Statusergaenzung, Gueltigkeit, WohnsitzlaenderCode, istArchiv) VALUES
    ('KV00006211', 2, 'KN00006211', 1, CURDATE() - INTERVAL 160 DAY, '1000001', '72100', 'L621100017', 'Lorenz', 'Brigitte',
     'Schönhauser Allee 101', 'Berlin', '10439', '14021956', '1', '1', DATE_FORMAT(CURDATE() + INTERVAL 2 YEAR, '%m%y'), 'D', 0),
    ('KV00006212', 2, 'KN00006212', 1, CURDATE() - INTERVAL 160 DAY, '1000001', '72100', 'W621200028', 'Wendt', 'Klaus',
     'Pappelallee 22', 'Berlin', '10437', '03101951', '3', '1', DATE_FORMAT(CURDATE() + INTERVAL 2 YEAR, '%m%y'), 'D', 0),
    ('KV00006213', 2, 'KN00006213', 1, CURDATE() - INTERVAL 300 DAY, '2000002', '72100', 'S621300039', 'Schulze', 'Monika',
     'Greifenhagener Straße 9', 'Berlin', '10437', '27061959', '1', '1', DATE_FORMAT(CURDATE() + INTERVAL 2 YEAR, '%m%y'), 'D', 0);

INSERT INTO tab_rezepte (Rezept_ID, StandortID, Kunden_ID, RezeptArtID, FormVersion, Erfassungdatum, Ausstellungsdatum,
                         Arzt_ID, BSNR, KVK_ID, IK_lfd, Diagnose1, EmpfAnzProWoche, EinheitenUndLaufzeit, Anzahl,
                         DurchfuehrungProWoche, GueltigAb, GueltigBis, Genehmigungsdatum, RehaKatNr, RehaPosNr, istFertig,
                         AbgebrochenAm, istAbgebrochenAm) VALUES
    ('RR00006211', 2, 'KN00006211', 1, 2, CURDATE() - INTERVAL 98 DAY + INTERVAL 10 HOUR, CURDATE() - INTERVAL 100 DAY,
     'MD00000001', '721234500', 'KV00006211', 1, 'Koronare Herzkrankheit', 1, 1, 90, 0,
     CURDATE() - INTERVAL 92 DAY, CURDATE() + INTERVAL 448 DAY, CURDATE() - INTERVAL 95 DAY, 1, '604504', 0, NULL, 0),
    ('RR00006212', 2, 'KN00006212', 1, 2, CURDATE() - INTERVAL 108 DAY + INTERVAL 10 HOUR, CURDATE() - INTERVAL 110 DAY,
     'MD00000002', '726543200', 'KV00006212', 1, 'Zustand nach Bypass-Operation', 1, 1, 90, 0,
     CURDATE() - INTERVAL 106 DAY, CURDATE() + INTERVAL 434 DAY, CURDATE() - INTERVAL 107 DAY, 1, '604504', 0,
     CURDATE() - INTERVAL 21 DAY, 1),
    ('RR00006213', 2, 'KN00006213', 1, 2, CURDATE() - INTERVAL 298 DAY + INTERVAL 10 HOUR, CURDATE() - INTERVAL 300 DAY,
     'MD00000001', '721234500', 'KV00006213', 1, 'Herzinsuffizienz', 1, 1, 90, 0,
     CURDATE() - INTERVAL 290 DAY, CURDATE() + INTERVAL 250 DAY, CURDATE() - INTERVAL 293 DAY, 1, '604504', 0, NULL, 0);

-- Weekly visits at 18:00 up to a week ago; Wendt's end with his break-off. Thirteen in each period
-- to bill: the QR code of a confirmation holds fifteen at most.
INSERT INTO tab_besuchsverlauf (Verlauf_ID, StandortID, RKV_ID, Datum, Leistung)
    SELECT CONCAT('BV00', p.n * 100 + seq), 2, CONCAT('RR0000', p.n),
           CURDATE() - INTERVAL (p.first - 7 * seq) DAY + INTERVAL 18 HOUR, 2
    FROM seq_0_to_40 JOIN (SELECT 6211 n, 91 first, 7 last UNION ALL SELECT 6212, 105, 21
                           UNION ALL SELECT 6213, 287, 7) p
    WHERE 7 * seq <= p.first - p.last;

-- Schulze's first partial billing of the visits up to 98 days ago; the provisions up to three days ago.
INSERT INTO tab_rezepte_ar (Rezept_ID, Standort_ID, AR_Bis, Stufe, AR_Datum, IK_lfd, Benutzer_ID, BN, RN, EP, ATN) VALUES
    ('RR00006213', 2, CURDATE() - INTERVAL 98 DAY, 'TA', CURDATE() - INTERVAL 95 DAY + INTERVAL 9 HOUR, 1, 1,
     '02000004', 'R-6213-01', 1120, 28),
    ('RR00006211', 2, '2999-12-31', 'bereitTA', CURDATE() - INTERVAL 3 DAY + INTERVAL 12 HOUR, 1, 1, NULL, NULL, 0, 0),
    ('RR00006212', 2, '2999-12-31', 'bereitEA', CURDATE() - INTERVAL 3 DAY + INTERVAL 12 HOUR, 1, 1, NULL, NULL, 0, 0),
    ('RR00006213', 2, '2999-12-31', 'bereitTA', CURDATE() - INTERVAL 3 DAY + INTERVAL 12 HOUR, 1, 1, NULL, NULL, 0, 0);

-- The signatures of the visits at Nord since their last billing, as the pad stores them.
INSERT INTO tab_besuchsverlauf_dsig (Verlauf_ID, Standort_ID, DS, Erfassungszeitpunkt)
    SELECT v.Verlauf_ID, 2,
           CONCAT('MVSIG1\narea=800,480\nwho=', k.Name_1, ' ', k.Name_2, '\nwhy=Teilnahmebestätigung Rehasport\nwhen=',
                  DATE_FORMAT(v.Datum, '%Y-%m-%dT%H:%i:%s'),
                  '\nstroke=60,280,500,0;92,240,540,40;124,300,580,80;156,230,620,120;188,290,660,160;',
                  '220,250,700,200\nstroke=400,300,800,600;440,250,830,650;480,220,860,700;520,260,890,750\nend\n'),
           v.Datum + INTERVAL 1 MINUTE
    FROM tab_besuchsverlauf v
    JOIN tab_rezepte r ON r.Rezept_ID = v.RKV_ID AND r.StandortID = v.StandortID
    JOIN tab_kunden k ON k.Kunden_ID = r.Kunden_ID AND k.StandortID = r.StandortID
    WHERE v.RKV_ID LIKE 'RR0000621%' AND v.StandortID = 2
      AND (v.RKV_ID <> 'RR00006213' OR v.Datum > CURDATE() - INTERVAL 98 DAY + INTERVAL 1 DAY);

-- The runs list: a run of last week whose invoice numbers have not come in yet (two cases), the
-- payments of earlier invoices (Albrecht's with a reduction of 3,00 €) and a remark on it.
INSERT INTO tab_rezepte_ar (Rezept_ID, Standort_ID, AR_Bis, Stufe, AR_Datum, IK_lfd, Benutzer_ID, BN, RN, EP, ATN) VALUES
    ('RR00003104', 1, CURDATE() - INTERVAL 12 DAY, 'TA', CURDATE() - INTERVAL 9 DAY + INTERVAL 9 HOUR, 1, 1,
     '01000016', NULL, 750, 1),
    ('RR00003107', 1, CURDATE() - INTERVAL 12 DAY, 'TA', CURDATE() - INTERVAL 9 DAY + INTERVAL 9 HOUR, 1, 1,
     '01000017', NULL, 750, 10);
UPDATE tab_rezepte_ar SET Zahlung_Am = CURDATE() - INTERVAL 90 DAY, Zahlung_Betrag = 7200
    WHERE Rezept_ID = 'RR00003101' AND Stufe = 'TA';
UPDATE tab_rezepte_ar SET Zahlung_Am = CURDATE() - INTERVAL 110 DAY, Zahlung_Betrag = 32800
    WHERE Rezept_ID = 'FR00003105' AND Stufe = 'TA';
INSERT INTO tab_rezepte_ar_bemerkungen (Rezept_ID, Standort_ID, AR_Bis, Stufe, Bemerkung, Benutzer_ID)
    SELECT Rezept_ID, Standort_ID, AR_Bis, Stufe, 'Kürzung: eine Teilnahme ohne Unterschrift', 1
    FROM tab_rezepte_ar WHERE Rezept_ID = 'RR00003101' AND Stufe = 'TA';

-- The demo administrator may reset billing runs.
UPDATE systab_benutzer SET Aenderrechte = Aenderrechte | 4 WHERE Benutzer_ID = 1;

-- ---------------------------------------------------------------- external billing service at Nord
-- Nord bills the heart group of its Pankow rooms through an outside billing service (bit 0 of
-- IK_Modus): a run provides the cases in tab_ars_verordnungen and tab_ars_leistungen under the
-- client id "Mandant_ID" and closes them with the placeholder receipt number of IK_ID 3. Krüger's
-- case was provided two weeks ago; Vogel's waits in the prepared cases. Ids from 6221 on.
INSERT INTO systab_global_values (name, value, Standort_ID) VALUES ('Mandant_ID', 'MV00012345', 0);

INSERT INTO tab_iknummern (IK_lfd, Standort_ID, RezeptArtID, IK_Nummer, IK_ID, IK_Modus, Beschreibung, AnzeigeRE, istAktiv) VALUES
    (3, 2, 1, '260000077', 3, 1, 'Rehasport Pankow (Abrechnungsdienst)', 'Movanta Reha- und Gesundheitssport Nord', 1);

INSERT INTO tab_kunden (StandortID, Kunden_ID, Name_1, Name_2, Strasse, Ort_ID, IstAktiv, Anrede_ID, Geburtsdatum,
                        Bearb_ID, Bearb_Datum) VALUES
    (2, 'KN00006221', 'Helga', 'Krüger', 'Florastraße 17', 100003, 1, 2, '1949-09-30', 1, CURDATE() - INTERVAL 110 DAY),
    (2, 'KN00006222', 'Dieter', 'Vogel', 'Wollankstraße 4', 100003, 1, 1, '1955-04-11', 1, CURDATE() - INTERVAL 70 DAY);

INSERT INTO tab_kunden_details (StandortID, Kunden_ID, Schichtdienst, Bearb_ID, Bearb_Datum)
    SELECT StandortID, Kunden_ID, 0, 1, Bearb_Datum FROM tab_kunden WHERE Kunden_ID IN ('KN00006221', 'KN00006222');

INSERT INTO tab_kundendaten_kvk (KVK_ID, StandortID, PatientenNr, Bearb_ID, Bearb_Datum, KK_Nummer, VKNR, VersichertenNr,
                                 Familienname, Vorname, Strasse, Ortsname, PLZ, Geburtsdatum, Versichertenstatus,
                                 Statusergaenzung, Gueltigkeit, WohnsitzlaenderCode, istArchiv) VALUES
    ('KV00006221', 2, 'KN00006221', 1, CURDATE() - INTERVAL 110 DAY, '1000001', '72100', 'K622100014', 'Krüger', 'Helga',
     'Florastraße 17', 'Berlin', '13187', '30091949', '3', '1', DATE_FORMAT(CURDATE() + INTERVAL 2 YEAR, '%m%y'), 'D', 0),
    ('KV00006222', 2, 'KN00006222', 1, CURDATE() - INTERVAL 70 DAY, '2000002', '72100', 'V622200025', 'Vogel', 'Dieter',
     'Wollankstraße 4', 'Berlin', '13187', '11041955', '1', '1', DATE_FORMAT(CURDATE() + INTERVAL 2 YEAR, '%m%y'), 'D', 0);

INSERT INTO tab_rezepte (Rezept_ID, StandortID, Kunden_ID, RezeptArtID, FormVersion, Erfassungdatum, Ausstellungsdatum,
                         Arzt_ID, BSNR, KVK_ID, IK_lfd, Diagnose1, EmpfAnzProWoche, EinheitenUndLaufzeit, Anzahl,
                         DurchfuehrungProWoche, GueltigAb, GueltigBis, Genehmigungsdatum, RehaKatNr, RehaPosNr, istFertig,
                         AbgebrochenAm, istAbgebrochenAm) VALUES
    ('RR00006221', 2, 'KN00006221', 1, 2, CURDATE() - INTERVAL 108 DAY + INTERVAL 10 HOUR, CURDATE() - INTERVAL 110 DAY,
     'MD00000001', '721234500', 'KV00006221', 3, 'Koronare Herzkrankheit', 1, 1, 90, 0,
     CURDATE() - INTERVAL 100 DAY, CURDATE() + INTERVAL 440 DAY, CURDATE() - INTERVAL 103 DAY, 1, '604504', 0, NULL, 0),
    ('RR00006222', 2, 'KN00006222', 1, 2, CURDATE() - INTERVAL 68 DAY + INTERVAL 10 HOUR, CURDATE() - INTERVAL 70 DAY,
     'MD00000002', '726543200', 'KV00006222', 3, 'Zustand nach Herzinfarkt', 1, 1, 90, 0,
     CURDATE() - INTERVAL 65 DAY, CURDATE() + INTERVAL 480 DAY, CURDATE() - INTERVAL 66 DAY, 1, '604504', 0, NULL, 0);

-- Weekly visits at 18:00: Krüger's up to the provision two weeks ago, Vogel's up to a week ago.
INSERT INTO tab_besuchsverlauf (Verlauf_ID, StandortID, RKV_ID, Datum, Leistung)
    SELECT CONCAT('BV00', p.n * 100 + seq), 2, CONCAT('RR0000', p.n),
           CURDATE() - INTERVAL (p.first - 7 * seq) DAY + INTERVAL 18 HOUR, 2
    FROM seq_0_to_20 JOIN (SELECT 6221 n, 98 first, 14 last UNION ALL SELECT 6222, 63, 7) p
    WHERE 7 * seq <= p.first - p.last;

-- Krüger's case as the run left it: closed with the placeholder, the rows for the service waiting
-- for its invoice number; Vogel's provided.
INSERT INTO tab_rezepte_ar (Rezept_ID, Standort_ID, AR_Bis, Stufe, AR_Datum, IK_lfd, Benutzer_ID, BN, RN, EP, ATN) VALUES
    ('RR00006221', 2, CURDATE() - INTERVAL 14 DAY, 'TA', CURDATE() - INTERVAL 14 DAY + INTERVAL 10 HOUR, 3, 1,
     '00000003', NULL, 1160, 13),
    ('RR00006222', 2, '2999-12-31', 'bereitTA', CURDATE() - INTERVAL 2 DAY + INTERVAL 12 HOUR, 3, 1, NULL, NULL, 0, 0);

INSERT INTO tab_ars_verordnungen (Mandant_ID, Rezept_ID, Standort_ID, Bereitstellung_Datum, Abrechnung_IK, Abrechnung_BN,
                                  VerordnetAm, GenehmigtAM, GenehmigtAZ, GenehmigtAP, Nachname, Vorname, GebDatum, Strasse,
                                  PLZ, Ort, VersNr, VersStatus, VersKasse, ArztNr, ArztBSNR, TarifKennzeichen,
                                  RezeptGebuehr, Status, Status_Datum)
    SELECT 'MV00012345', r.Rezept_ID, 2, CURDATE() - INTERVAL 14 DAY + INTERVAL 10 HOUR, '260000077', '3000000',
           DATE_FORMAT(r.Ausstellungsdatum, '%Y-%m-%d'), DATE_FORMAT(r.GueltigAb, '%Y-%m-%d'),
           DATE_FORMAT(r.GueltigAb, '%Y-%m-%d'), '', 'Krüger', 'Helga', '1949-09-30', 'Florastraße 17', '13187', 'Berlin',
           'K622100014', '30001', '101000001', d.VertragsArztNr, r.BSNR, '', 0.0, 1,
           DATE_FORMAT(CURDATE() - INTERVAL 14 DAY, '%Y-%m-%d')
    FROM tab_rezepte r JOIN tab_aerzte d ON d.Arzt_ID = r.Arzt_ID
    WHERE r.Rezept_ID = 'RR00006221' AND r.StandortID = 2;

INSERT INTO tab_ars_leistungen (Mandant_ID, Rezept_ID, Standort_ID, Bereitstellung_Datum, LfdNr, Leistung_Datum,
                                Leistung_PosNr, Bezeichnung, Menge, EinzelPreis)
    SELECT 'MV00012345', v.RKV_ID, 2, CURDATE() - INTERVAL 14 DAY + INTERVAL 10 HOUR,
           ROW_NUMBER() OVER (ORDER BY v.Datum), DATE_FORMAT(v.Datum, '%Y-%m-%d'), '604504', h.Bezeichnung, '1.00',
           CAST(h.WertInCent / 100 AS DECIMAL(10, 2))
    FROM tab_besuchsverlauf v
    JOIN tab_hmk_rehakatalog h ON h.RehaKatNr = 1 AND h.RehaPosNr = 604504
     AND h.GueltigAb = (SELECT MAX(c.GueltigAb) FROM tab_hmk_rehakatalog c
                        WHERE c.RehaKatNr = 1 AND c.RehaPosNr = 604504 AND c.GueltigAb <= DATE(v.Datum))
    WHERE v.RKV_ID = 'RR00006221' AND v.StandortID = 2;

-- ---------------------------------------------------------------- attendance confirmations at Nord
-- For the XML channels: the course leader's and the provider's signatures on Nord's provided
-- stages, Lorenz's visits in a certified heart group, additional information for the insurer
-- (two for Lorenz, so his confirmation continues on a page of its own, one for Wendt), and a
-- functional-training case (Brandt, 704505) provided under Nord's functional-training IK.
-- Ids from 6231 on.
INSERT INTO tab_rezepte_ar_dsig (Signatur_ID, DS, Erfassungszeitpunkt) VALUES
    ('SU00006231', CONCAT('MVSIG1\narea=800,480\nwho=Sabine Kranz\nwhy=Bestätigung Übungsleitung\nwhen=',
                          DATE_FORMAT(CURDATE() - INTERVAL 3 DAY + INTERVAL 11 HOUR, '%Y-%m-%dT%H:%i:%s'),
                          '\nstroke=50,300,500,0;90,230,540,40;130,320,580,80;170,210,620,120;210,300,660,160;',
                          '250,260,700,200;290,240,740,240\nstroke=360,310,800,600;410,220,840,650;460,300,880,700',
                          '\nend\n'),
     CURDATE() - INTERVAL 3 DAY + INTERVAL 11 HOUR),
    ('SL00006231', CONCAT('MVSIG1\narea=800,480\nwho=Tobias Brenner\nwhy=Bestätigung Leistungserbringer\nwhen=',
                          DATE_FORMAT(CURDATE() - INTERVAL 3 DAY + INTERVAL 11 HOUR, '%Y-%m-%dT%H:%i:%s'),
                          '\nstroke=40,250,500,0;100,320,540,40;160,200,580,80;220,330,620,120;280,220,660,160',
                          '\nstroke=340,260,800,600;400,300,840,650;460,210,880,700;520,280,920,750\nend\n'),
     CURDATE() - INTERVAL 3 DAY + INTERVAL 11 HOUR);
UPDATE tab_rezepte_ar SET Signatur_ID_UEL = 'SU00006231', Signatur_ID_LEB = 'SL00006231'
    WHERE Standort_ID = 2 AND Stufe IN ('bereitTA', 'bereitEA') AND Rezept_ID IN ('RR00006211', 'RR00006212',
                                                                                  'RR00006213', 'FR00006231');

INSERT INTO tab_kurse (Kurs_ID, Standort_ID, Bezeichnung, Beschreibung, GueltigAb, GueltigBis, istAktiv, MaxTeilnehmer,
                       KoronarFlag, KursArzt_ID, zertKurs, zertAngNr, zertAngebot) VALUES
    ('KL00006231', 2, 'Herzgruppe Nord', 'Ambulante Herzgruppe, zertifiziert', CURDATE() - INTERVAL 400 DAY, NULL, 1, 20,
     1, 'MD00000002', 1, 'KU-DEMO-0623', 'Herzsport in der Gruppe (zertifiziert)');
INSERT INTO tab_kurs_serien (Serien_ID, Kurs_ID, Standort_ID, GueltigAb, GueltigBis, Zeit_Start, Zeit_Ende,
                             SerieIntervall, Bezeichnung, Kursort_ID, Kursleiter_ID) VALUES
    ('TM00006231', 'KL00006231', 2, CURDATE() - INTERVAL 400 DAY, NULL, 1080, 1140, 2, NULL, NULL, NULL);
INSERT INTO tab_besuchsverlauf_details (Verlauf_ID, Standort_ID, Serien_ID)
    SELECT Verlauf_ID, 2, 'TM00006231' FROM tab_besuchsverlauf WHERE RKV_ID = 'RR00006211' AND StandortID = 2;

INSERT INTO tab_rezepte_ar_zusatzinfos (Info_ID, Standort_ID, Zusatzinfo, GueltigAb, GueltigBis, RK_ID, GlobaleInfo) VALUES
    ('ZI00006231', 2, 'Herzgruppe unter ständiger ärztlicher Aufsicht (Dr. Berg).', CURDATE() - INTERVAL 150 DAY, NULL,
     'RR00006211', 0),
    ('ZI00006232', 2, 'Zwei Übungseinheiten wurden wegen Urlaubs der Übungsleitung nachgeholt.',
     CURDATE() - INTERVAL 150 DAY, NULL, 'RR00006211', 0),
    ('ZI00006233', 2, 'Abbruch der Maßnahme auf Wunsch des Versicherten.', CURDATE() - INTERVAL 30 DAY, NULL,
     'RR00006212', 0);

INSERT INTO tab_kunden (StandortID, Kunden_ID, Name_1, Name_2, Strasse, Ort_ID, IstAktiv, Anrede_ID, Geburtsdatum,
                        Bearb_ID, Bearb_Datum) VALUES
    (2, 'KN00006231', 'Monika', 'Brandt', 'Stargarder Straße 60', 100003, 1, 2, '1958-05-21', 1,
     CURDATE() - INTERVAL 120 DAY);
INSERT INTO tab_kunden_details (StandortID, Kunden_ID, Schichtdienst, Bearb_ID, Bearb_Datum) VALUES
    (2, 'KN00006231', 0, 1, CURDATE() - INTERVAL 120 DAY);
INSERT INTO tab_kundendaten_kvk (KVK_ID, StandortID, PatientenNr, Bearb_ID, Bearb_Datum, KK_Nummer, VKNR, VersichertenNr,
                                 Familienname, Vorname, Strasse, Ortsname, PLZ, Geburtsdatum, Versichertenstatus,
                                 Statusergaenzung, Gueltigkeit, WohnsitzlaenderCode, istArchiv) VALUES
    ('KV00006231', 2, 'KN00006231', 1, CURDATE() - INTERVAL 120 DAY, '1000001', '72100', 'B623100017', 'Brandt', 'Monika',
     'Stargarder Straße 60', 'Berlin', '10437', '21051958', '1', '1', DATE_FORMAT(CURDATE() + INTERVAL 2 YEAR, '%m%y'),
     'D', 0);
INSERT INTO tab_rezepte (Rezept_ID, StandortID, Kunden_ID, RezeptArtID, FormVersion, Erfassungdatum, Ausstellungsdatum,
                         Arzt_ID, BSNR, KVK_ID, IK_lfd, Diagnose1, EmpfAnzProWoche, EinheitenUndLaufzeit, Anzahl,
                         DurchfuehrungProWoche, GueltigAb, GueltigBis, Genehmigungsdatum, RehaKatNr, RehaPosNr, istFertig)
    VALUES
    ('FR00006231', 2, 'KN00006231', 2, 2, CURDATE() - INTERVAL 118 DAY + INTERVAL 10 HOUR, CURDATE() - INTERVAL 120 DAY,
     'MD00000001', '', 'KV00006231', 2, 'Rheumatoide Arthritis', 1, 1, 60, 0,
     CURDATE() - INTERVAL 110 DAY, CURDATE() + INTERVAL 250 DAY, CURDATE() - INTERVAL 112 DAY, 1, '704505', 0);
INSERT INTO tab_besuchsverlauf (Verlauf_ID, StandortID, RKV_ID, Datum, Leistung)
    SELECT CONCAT('BV00', 6231 * 100 + seq), 2, 'FR00006231', CURDATE() - INTERVAL (84 - 7 * seq) DAY + INTERVAL 10 HOUR, 2
    FROM seq_0_to_20 WHERE 7 * seq <= 77;
INSERT INTO tab_besuchsverlauf_dsig (Verlauf_ID, Standort_ID, DS, Erfassungszeitpunkt)
    SELECT v.Verlauf_ID, 2,
           CONCAT('MVSIG1\narea=800,480\nwho=Monika Brandt\nwhy=Teilnahmebestätigung Funktionstraining\nwhen=',
                  DATE_FORMAT(v.Datum, '%Y-%m-%dT%H:%i:%s'),
                  '\nstroke=70,290,500,0;110,230,540,40;150,310,580,80;190,240,620,120;230,300,660,160',
                  '\nstroke=420,280,800,600;470,230,840,650;520,300,880,700\nend\n'),
           v.Datum + INTERVAL 1 MINUTE
    FROM tab_besuchsverlauf v WHERE v.RKV_ID = 'FR00006231' AND v.StandortID = 2;
INSERT INTO tab_rezepte_ar (Rezept_ID, Standort_ID, AR_Bis, Stufe, AR_Datum, IK_lfd, Benutzer_ID, BN, RN, EP, ATN,
                            Signatur_ID_UEL, Signatur_ID_LEB) VALUES
    ('FR00006231', 2, '2999-12-31', 'bereitTA', CURDATE() - INTERVAL 3 DAY + INTERVAL 12 HOUR, 2, 1, NULL, NULL, 0, 0,
     'SU00006231', 'SL00006231');

-- ================================================================ course attendance
-- A diabetes group at Mitte that met every week for twenty weeks, on the weekday of the day
-- before the demo was made: attendances, illness, excuses and absences, a loose visit of the last
-- date not yet linked to the course ("?"), a participant without any visit, blood-sugar values, a
-- billed period, and a stand-in from the second group through a one-day assignment. Dates count
-- back from the day the demo is made. Ids from 4601 on.

SET NAMES utf8mb4 COLLATE utf8mb4_unicode_ci;

-- The last date of the group (yesterday) and its first one, nineteen weeks before.
SET @last := CURDATE() - INTERVAL 1 DAY;
SET @first := @last - INTERVAL 19 WEEK;

INSERT INTO tab_kunden (StandortID, Kunden_ID, Name_1, Name_2, Strasse, Ort_ID, IstAktiv, Anrede_ID,
                        Geburtsdatum, Bearb_ID, Bearb_Datum) VALUES
    (1, 'KN00004601', 'Ingrid', 'Hoffmann', 'Bernauer Straße 31', 100002, 1, 2, '1950-06-21', 1, @first - INTERVAL 14 DAY),
    (1, 'KN00004602', 'Klaus', 'Becker', 'Greifswalder Straße 5', 100002, 1, 1, '1948-02-09', 1, @first - INTERVAL 14 DAY),
    (1, 'KN00004603', 'Ursula', 'Zimmermann', 'Schwedter Straße 12', 100003, 1, 2, '1955-10-30', 1, @first - INTERVAL 13 DAY),
    (1, 'KN00004604', 'Wolfgang', 'Braun', 'Danziger Straße 77', 100002, 1, 1, '1952-12-24', 1, @first - INTERVAL 13 DAY),
    (1, 'KN00004605', 'Renate', 'Krüger', 'Rheinsberger Straße 3', 100003, 1, 2, '1961-04-02', 1, @first - INTERVAL 12 DAY),
    (1, 'KN00004606', 'Dieter', 'Schäfer', 'Lychener Straße 58', 100002, 1, 1, '1958-08-15', 1, @first - INTERVAL 12 DAY);

INSERT INTO tab_kunden_details (StandortID, Kunden_ID, Schichtdienst, Bearb_ID, Bearb_Datum)
SELECT 1, Kunden_ID, 0, 1, Bearb_Datum FROM tab_kunden WHERE StandortID = 1 AND Kunden_ID BETWEEN 'KN00004601' AND 'KN00004606';

INSERT INTO tab_kundendaten_kvk (KVK_ID, StandortID, PatientenNr, Bearb_ID, Bearb_Datum, KK_Nummer, VKNR,
                                 VersichertenNr, Familienname, Vorname, Strasse, Ortsname, PLZ, Geburtsdatum,
                                 Versichertenstatus, Gueltigkeit, WohnsitzlaenderCode, istArchiv)
SELECT CONCAT('KV', RIGHT(k.Kunden_ID, 8)), 1, k.Kunden_ID, 1, k.Bearb_Datum, '1000001', '72102',
       CONCAT(LEFT(k.Name_2, 1), RIGHT(k.Kunden_ID, 9)), k.Name_2, k.Name_1, k.Strasse, o.Ort, o.PLZ,
       DATE_FORMAT(k.Geburtsdatum, '%d%m%Y'), '5', '1229', 'D', 0
FROM tab_kunden k INNER JOIN tab_orte o USING(Ort_ID)
WHERE k.StandortID = 1 AND k.Kunden_ID BETWEEN 'KN00004601' AND 'KN00004606';

-- Rehabilitation sport for diabetics, 50 units each; Renate Krüger's functional training twice a week.
INSERT INTO tab_rezepte (Rezept_ID, StandortID, Kunden_ID, RezeptArtID, FormVersion, Erfassungdatum, Ausstellungsdatum,
                         Arzt_ID, BSNR, IK_lfd, Diagnose1, ICD10_HD, EmpfAnzProWoche, DurchfuehrungProWoche,
                         Anzahl, GueltigAb, GueltigBis, Genehmigungsdatum, RehaKatNr, RehaPosNr, KVK_ID) VALUES
    ('RR00004601', 1, 'KN00004601', 1, 2, @first - INTERVAL 14 DAY, @first - INTERVAL 20 DAY, 'MD00000001', '721234500',
     1, 'Diabetes mellitus Typ 2', 'E11.9', 1, 0, 50, @first - INTERVAL 7 DAY, @last + INTERVAL 1 YEAR, @first - INTERVAL 10 DAY, 1, '604503', 'KV00004601'),
    ('RR00004602', 1, 'KN00004602', 1, 2, @first - INTERVAL 14 DAY, @first - INTERVAL 20 DAY, 'MD00000001', '721234500',
     1, 'Diabetes mellitus Typ 2', 'E11.9', 1, 0, 50, @first - INTERVAL 7 DAY, @last + INTERVAL 1 YEAR, @first - INTERVAL 10 DAY, 1, '604503', 'KV00004602'),
    ('RR00004603', 1, 'KN00004603', 1, 2, @first - INTERVAL 13 DAY, @first - INTERVAL 20 DAY, 'MD00000002', '726543200',
     1, 'Diabetes mellitus Typ 1', 'E10.9', 1, 0, 50, @first - INTERVAL 7 DAY, @last + INTERVAL 1 YEAR, @first - INTERVAL 10 DAY, 1, '604503', 'KV00004603'),
    ('RR00004604', 1, 'KN00004604', 1, 2, @first - INTERVAL 13 DAY, @first - INTERVAL 20 DAY, 'MD00000002', '726543200',
     1, 'Diabetes mellitus Typ 2', 'E11.9', 1, 0, 50, @first - INTERVAL 7 DAY, @last + INTERVAL 1 YEAR, @first - INTERVAL 10 DAY, 1, '604503', 'KV00004604'),
    ('FR00004605', 1, 'KN00004605', 2, 2, @first - INTERVAL 12 DAY, @first - INTERVAL 20 DAY, 'MD00000001', '721234500',
     2, 'Polyarthrose', 'M15.0', 0, 2, 24, @first - INTERVAL 7 DAY, @last + INTERVAL 1 YEAR, @first - INTERVAL 10 DAY, 1, '704505', 'KV00004605'),
    ('RR00004606', 1, 'KN00004606', 1, 2, @first - INTERVAL 12 DAY, @first - INTERVAL 20 DAY, 'MD00000001', '721234500',
     1, 'Diabetes mellitus Typ 2', 'E11.9', 1, 0, 50, @first - INTERVAL 7 DAY, @last + INTERVAL 1 YEAR, @first - INTERVAL 10 DAY, 1, '604503', 'KV00004606');

-- The group at 10:00 on the weekday of @last, the second group on the day before at 17:00.
INSERT INTO tab_kurse (Kurs_ID, Standort_ID, Bezeichnung, Beschreibung, GueltigAb, GueltigBis, istAktiv, MaxTeilnehmer) VALUES
    ('KL00004601', 1, 'Diabetes-Sport', 'Rehabilitationssport für Diabetiker mit Blutzuckermessung', @first - INTERVAL 7 DAY,
     NULL, 1, 12);

INSERT INTO tab_kurs_serien (Serien_ID, Kurs_ID, Standort_ID, GueltigAb, GueltigBis, Zeit_Start, Zeit_Ende,
                             SerieIntervall, Bezeichnung, Kursort_ID, Kursleiter_ID) VALUES
    ('TM00004601', 'KL00004601', 1, @first, NULL, 600, 660, 2, 'Diabetes-Sport Gruppe 1', 1, 'MA00000901'),
    ('TM00004602', 'KL00004601', 1, @first - INTERVAL 1 DAY, NULL, 1020, 1080, 2, 'Diabetes-Sport Gruppe 2', 2, 'MA00000902');

-- Dieter Schäfer belongs to the second group and stood in for one date of the first.
INSERT INTO tab_kurse_zuordnungen (RKV_ID, Standort_ID, Serien_ID, GueltigAb, GueltigBis) VALUES
    ('RR00004601', 1, 'TM00004601', @first, NULL),
    ('RR00004602', 1, 'TM00004601', @first, NULL),
    ('RR00004603', 1, 'TM00004601', @first, NULL),
    ('RR00004604', 1, 'TM00004601', @first, NULL),
    ('FR00004605', 1, 'TM00004601', @first, NULL),
    ('RR00004606', 1, 'TM00004602', @first - INTERVAL 1 DAY, NULL),
    ('RR00004606', 1, 'TM00004601', @last - INTERVAL 2 WEEK, @last - INTERVAL 2 WEEK);

-- Nineteen weeks before the last date: mostly there, now and then ill, excused or away, and some
-- dates without any visit.
INSERT INTO tab_besuchsverlauf (Verlauf_ID, StandortID, RKV_ID, Datum, Leistung, Bemerkung)
SELECT CONCAT('BV', LPAD(4600 + w.seq * 10 + p.n, 8, '0')), 1, p.rkv, TIMESTAMP(@first + INTERVAL w.seq WEEK, '10:00:00'),
       CASE WHEN (w.seq * 3 + p.n) % 11 = 0 THEN 1
            WHEN (w.seq + p.n * 2) % 13 = 0 THEN 128
            WHEN (w.seq + p.n) % 17 = 0 THEN 129
            ELSE 2 END,
       CASE WHEN (w.seq * 3 + p.n) % 11 <> 0 AND (w.seq + p.n * 2) % 13 = 0 THEN 'Familienfeier' END
FROM seq_0_to_18 w
CROSS JOIN (SELECT 1 n, 'RR00004601' rkv UNION ALL SELECT 2, 'RR00004602' UNION ALL SELECT 3, 'RR00004603'
            UNION ALL SELECT 4, 'RR00004604' UNION ALL SELECT 5, 'FR00004605') p
WHERE (w.seq * 5 + p.n) % 9 <> 4;

-- The stand-in's attendance.
INSERT INTO tab_besuchsverlauf (Verlauf_ID, StandortID, RKV_ID, Datum, Leistung, Bemerkung) VALUES
    ('BV00004806', 1, 'RR00004606', TIMESTAMP(@last - INTERVAL 2 WEEK, '10:00:00'), 2, NULL);

-- The last date: Ingrid came, Klaus was ill, Ursula excused herself, Wolfgang stayed away; Renate
-- came a little late and was checked in at the front desk only ("?"); Dieter's group met the day
-- before.
INSERT INTO tab_besuchsverlauf (Verlauf_ID, StandortID, RKV_ID, Datum, Leistung, Bemerkung) VALUES
    ('BV00004801', 1, 'RR00004601', TIMESTAMP(@last, '10:00:00'), 2, NULL),
    ('BV00004802', 1, 'RR00004602', TIMESTAMP(@last, '10:00:00'), 1, NULL),
    ('BV00004803', 1, 'RR00004603', TIMESTAMP(@last, '10:00:00'), 128, 'Arzttermin'),
    ('BV00004804', 1, 'RR00004604', TIMESTAMP(@last, '10:00:00'), 129, NULL),
    ('BV00004805', 1, 'FR00004605', TIMESTAMP(@last, '10:12:00'), 2, NULL);

INSERT INTO tab_besuchsverlauf_details (Verlauf_ID, Standort_ID, Serien_ID)
SELECT Verlauf_ID, 1, 'TM00004601' FROM tab_besuchsverlauf
WHERE StandortID = 1 AND Verlauf_ID BETWEEN 'BV00004601' AND 'BV00004806' AND Verlauf_ID <> 'BV00004805';

INSERT INTO tab_tagesliste (Verlauf_ID, Standort_ID, Umkleide_ID, Schrank_ID, Ende)
SELECT Verlauf_ID, 1, '---', '---', ADDTIME(TIME(Datum), '01:05:00') FROM tab_besuchsverlauf
WHERE StandortID = 1 AND Verlauf_ID BETWEEN 'BV00004601' AND 'BV00004806' AND Leistung & 126;

-- Blood sugar before, during and after the training of the attendances of the last four weeks
-- (mg/dl), sugar substitutions in bread units.
INSERT INTO tab_besuchsverlauf_diabwerte (Standort_ID, Verlauf_ID, BZ_1, ZS_1, KM_1, BZ_2, ZS_2, BZ_3, DT)
SELECT 1, Verlauf_ID, 110 + CAST(RIGHT(Verlauf_ID, 2) AS UNSIGNED) % 7 * 9,
       IF(CAST(RIGHT(Verlauf_ID, 1) AS UNSIGNED) % 3 = 0, 1.5, 0),
       0,
       95 + CAST(RIGHT(Verlauf_ID, 2) AS UNSIGNED) % 5 * 8,
       IF(CAST(RIGHT(Verlauf_ID, 1) AS UNSIGNED) % 4 = 1, 1.0, 0),
       102 + CAST(RIGHT(Verlauf_ID, 2) AS UNSIGNED) % 6 * 7,
       0
FROM tab_besuchsverlauf
WHERE StandortID = 1 AND RKV_ID LIKE 'RR000046%' AND Leistung & 126 AND Datum >= @last - INTERVAL 3 WEEK;

-- Ursula Zimmermann's prescription is billed up to the date two weeks before the last one.
INSERT INTO tab_rezepte_ar (Rezept_ID, Standort_ID, AR_Bis, Stufe, AR_Datum, IK_lfd, Benutzer_ID, BN, RN, EP, ATN) VALUES
    ('RR00004603', 1, @last - INTERVAL 2 WEEK, 'TA', @last - INTERVAL 10 DAY + INTERVAL 9 HOUR, 1, 1, '01000018',
     'R-DEMO-4603', 750, 14);

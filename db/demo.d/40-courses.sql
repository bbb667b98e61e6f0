-- ---------------------------------------------------------------- course plan
-- Courses at both locations with series on every weekday (weekly, every two and four weeks, one
-- daily), a heart group with its doctor, a certified course, a cancelled date and a single date
-- in the current week, and assignments with past periods. Ids from 901 on.

INSERT INTO tab_kursorte (Kursort_ID, Standort_ID, Bezeichnung) VALUES
    (901, 1, 'Bewegungsbad'),
    (902, 2, 'Gymnastikraum Nord');

INSERT INTO tab_mitarbeiter (Mitarbeiter_ID, Anrede_ID, Name_1, Name_2, Strasse, Ort_ID, Geburtsdatum,
                             Position, Abteilung, KursleiterFlag, Arbeitsort_ID) VALUES
    ('MA00000901', 1, 'Markus', 'Brandt', 'Invalidenstraße 3', 100001, '1979-04-02',
     'Sporttherapeut', 'Kurse', 1, 60000),
    ('MA00000902', 2, 'Eva', 'Sommer', 'Kastanienallee 20', 100002, '1988-10-17',
     'Übungsleiterin', 'Kurse', 1, 60000);

INSERT INTO tab_kunden (StandortID, Kunden_ID, Name_1, Name_2, Strasse, Ort_ID, IstAktiv, Anrede_ID,
                        Geburtsdatum, Bearb_ID, Bearb_Datum) VALUES
    (1, 'KN00000901', 'Heinz', 'Richter', 'Ackerstraße 8', 100001, 1, 1, '1951-08-23', 1, '2025-01-03 10:00:00'),
    (1, 'KN00000902', 'Gisela', 'Wolf', 'Oderberger Straße 14', 100002, 1, 2, '1956-12-05', 1, '2025-01-03 10:20:00');

INSERT INTO tab_kunden_details (StandortID, Kunden_ID, Schichtdienst, Bearb_ID, Bearb_Datum) VALUES
    (1, 'KN00000901', 0, 1, '2025-01-03 10:00:00'),
    (1, 'KN00000902', 0, 1, '2025-01-03 10:20:00');

INSERT INTO tab_kundendaten_kvk (KVK_ID, StandortID, PatientenNr, Bearb_ID, Bearb_Datum, KK_Nummer, VKNR,
                                 VersichertenNr, Familienname, Vorname, Strasse, Ortsname, PLZ, Geburtsdatum,
                                 Versichertenstatus, Gueltigkeit, WohnsitzlaenderCode, istArchiv) VALUES
    ('KV00000901', 1, 'KN00000901', 1, '2025-01-03 10:05:00', '1000001', '72102', 'R901000001',
     'Richter', 'Heinz', 'Ackerstraße 8', 'Berlin', '10115', '23081951', '5', '1229', 'D', 0),
    ('KV00000902', 1, 'KN00000902', 1, '2025-01-03 10:25:00', '2000002', '72101', 'W902000002',
     'Wolf', 'Gisela', 'Oderberger Straße 14', 'Berlin', '10437', '05121956', '5', '1229', 'D', 0);

INSERT INTO tab_rezepte (Rezept_ID, StandortID, Kunden_ID, RezeptArtID, FormVersion, Erfassungdatum, Ausstellungsdatum,
                         Arzt_ID, BSNR, KVK_ID, IK_lfd, Diagnose1, ICD10_HD, EmpfAnzProWoche, DurchfuehrungProWoche,
                         Anzahl, GueltigAb, GueltigBis, Genehmigungsdatum, RehaKatNr, RehaPosNr) VALUES
    ('RR00000901', 1, 'KN00000901', 1, 2, '2025-01-03 10:10:00', '2024-12-18', 'MD00000002', '726543200',
     'KV00000901', 1, 'Koronare Herzkrankheit', 'I25.1', 2, 0, 90, '2025-01-06', '2026-12-31', '2025-01-03', 1, '604503'),
    ('RR00000902', 1, 'KN00000902', 1, 2, '2025-01-03 10:30:00', '2024-12-20', 'MD00000001', '721234500',
     'KV00000902', 1, 'Osteoporose', 'M81.0', 2, 0, 50, '2025-01-06', '2026-12-31', '2025-01-03', 1, '604503');

-- Location 1: Tuesday and every other Thursday the heart group (its doctor must be there),
-- Wednesday and every fourth Friday the certified water course, every morning the early
-- exercise, Saturday and every other Sunday the back course; Monday is the course above.
INSERT INTO tab_kurse (Kurs_ID, Standort_ID, Bezeichnung, Beschreibung, GueltigAb, GueltigBis, istAktiv, MaxTeilnehmer,
                       KoronarFlag, KursArzt_ID, zertKurs, zertAngNr, zertAngebot) VALUES
    ('KL00000901', 1, 'Herzsport', 'Ambulante Herzgruppe unter ärztlicher Aufsicht', '2025-01-07', NULL, 1, 20,
     1, 'MD00000002', 0, NULL, NULL),
    ('KL00000902', 1, 'Wassergymnastik', 'Gelenkschonendes Training im Bewegungsbad', '2025-01-08', NULL, 1, 12,
     0, NULL, 1, 'KU-DEMO-0042', 'Aqua-Fitness für Einsteiger'),
    ('KL00000903', 1, 'Morgengymnastik', 'Offene Frühgymnastik', '2025-01-06', NULL, 1, 25, 0, NULL, 0, NULL, NULL),
    ('KL00000904', 1, 'Rücken kompakt', 'Wochenendkurs für Berufstätige', '2025-01-11', NULL, 1, 3, 0, NULL, 0, NULL, NULL),
    ('KL00000901', 2, 'Rehasport Nord', 'Rehabilitationssport Orthopädie', '2025-02-03', NULL, 1, 15, 0, NULL, 0, NULL, NULL);

INSERT INTO tab_kurs_serien (Serien_ID, Kurs_ID, Standort_ID, GueltigAb, GueltigBis, Zeit_Start, Zeit_Ende,
                             SerieIntervall, Bezeichnung, Kursort_ID, Kursleiter_ID) VALUES
    ('TM00000901', 'KL00000901', 1, '2025-01-07', NULL, 1080, 1140, 2, NULL, 2, 'MA00000901'),
    ('TM00000902', 'KL00000901', 1, '2025-01-09', NULL, 1080, 1140, 3, 'Herzsport Belastungsgruppe', 2, 'MA00000901'),
    ('TM00000903', 'KL00000902', 1, '2025-01-08', NULL, 600, 645, 2, NULL, 901, 'MA00000902'),
    ('TM00000904', 'KL00000902', 1, '2025-01-10', NULL, 660, 705, 4, NULL, 901, 'MA00000902'),
    ('TM00000905', 'KL00000903', 1, '2025-01-06', NULL, 450, 480, 1, NULL, 1, 'MA00000001'),
    ('TM00000906', 'KL00000904', 1, '2025-01-11', NULL, 540, 600, 2, NULL, 1, 'MA00000001'),
    ('TM00000907', 'KL00000904', 1, '2025-01-12', NULL, 600, 660, 3, NULL, 2, 'MA00000902'),
    ('TM00000901', 'KL00000901', 2, '2025-02-03', NULL, 990, 1035, 2, NULL, 1, 'MA00000902'),
    ('TM00000902', 'KL00000901', 2, '2025-02-05', NULL, 990, 1035, 2, NULL, 902, 'MA00000901');

-- No water course on this week's Wednesday; an extra heart-group date on this week's Friday.
INSERT INTO tab_kurse_serienex (QuellTermin_ID, Standort_ID, SeriePos) VALUES
    ('TM00000903', 1, DATEDIFF(CURDATE() + INTERVAL ((11 - DAYOFWEEK(CURDATE())) % 7) DAY, '2025-01-08') DIV 7);

INSERT INTO tab_kurse_termine (Termin_ID, Standort_ID, Kurs_ID, Datum, Zeit_Start, Zeit_Ende, Bezeichnung,
                               Kursleiter_ID, Kursort_ID) VALUES
    ('KT00000901', 1, 'KL00000901', CURDATE() + INTERVAL ((13 - DAYOFWEEK(CURDATE())) % 7) DAY, 1020, 1110,
     'Herzsport Sondertermin', 'MA00000901', 2);

-- Anna Müller took part in the heart group before and again since April; the back course on
-- Saturdays is full.
INSERT INTO tab_kurse_zuordnungen (RKV_ID, Standort_ID, Serien_ID, GueltigAb, GueltigBis) VALUES
    ('RR00000001', 1, 'TM00000901', '2025-01-07', '2025-03-25'),
    ('RR00000001', 1, 'TM00000901', '2025-04-01', NULL),
    ('RR00000901', 1, 'TM00000901', '2025-01-07', NULL),
    ('RR00000901', 1, 'TM00000902', '2025-01-09', '2025-06-26'),
    ('RR00000902', 1, 'TM00000901', '2025-02-04', NULL),
    ('FR00000002', 1, 'TM00000903', '2025-02-05', NULL),
    ('VG00000001', 1, 'TM00000904', '2025-02-07', NULL),
    ('RR00000902', 1, 'TM00000906', '2025-01-11', NULL),
    ('RR00000901', 1, 'TM00000906', '2025-01-11', NULL),
    ('VG00000001', 1, 'TM00000906', '2025-03-01', NULL),
    ('RR00000001', 2, 'TM00000901', '2025-02-17', NULL);

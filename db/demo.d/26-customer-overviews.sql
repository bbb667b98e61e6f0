-- ================================================================ customer overviews
-- Anna Müller's card: a running and a finished rehabilitation prescription, a broken-off
-- functional training, a running, a paused and an ended contract, course assignments and course
-- dates with a visit of every letter in the weeks before today. The services overview: services
-- of several customers in bands, a second contract provider with its models, few remaining units.
-- The staff tasks: remarks due today, overdue, next week,
-- for a group, done and internal. Ids from 261 on, visits from 2601; dates follow today.

-- Monday of the current week, from which the course dates below are counted, and the last date of
-- the heart group's every-other-Thursday series before it.
SET @montag = CURDATE() - INTERVAL WEEKDAY(CURDATE()) DAY;
SET @herz = '2025-01-09' + INTERVAL ((DATEDIFF(@montag, '2025-01-09') - 1) DIV 14 * 14) DAY;

INSERT INTO tab_rezepte (Rezept_ID, StandortID, Kunden_ID, RezeptArtID, FormVersion, Erfassungdatum, Ausstellungsdatum,
                         Arzt_ID, BSNR, KVK_ID, IK_lfd, Diagnose1, ICD10_HD, EmpfAnzProWoche, DurchfuehrungProWoche,
                         Anzahl, GueltigAb, GueltigBis, Genehmigungsdatum, RehaKatNr, RehaPosNr, istFertig, FertigDatum,
                         AbgebrochenAm) VALUES
    ('RR00000261', 1, 'KN00000001', 1, 2, @montag - INTERVAL 17 WEEK, @montag - INTERVAL 18 WEEK, 'MD00000002',
     '726543200', 'KV00000002', 1, 'Koronare Herzkrankheit', 'I25.1', 2, 0, 50, @montag - INTERVAL 16 WEEK,
     @montag + INTERVAL 60 WEEK, @montag - INTERVAL 17 WEEK, 1, '604503', 0, NULL, NULL),
    ('FR00000262', 1, 'KN00000001', 2, 2, '2024-03-04 10:00:00', '2024-02-20', 'MD00000001', '721234500',
     'KV00000001', 2, 'Arthrose der Hüfte', 'M16.1', 0, 1, 24, '2024-03-11', '2025-03-10', '2024-03-05', 1, '704505',
     1, '2024-09-30', '2024-09-30'),
    ('RR00000263', 1, 'KN00000001', 1, 2, '2023-01-09 10:00:00', '2022-12-28', 'MD00000001', '721234500',
     'KV00000001', 1, 'Chronischer Rückenschmerz', 'M54.5', 2, 0, 50, '2023-01-16', '2024-07-15', '2023-01-10', 1,
     '604503', 1, '2024-07-15', NULL),
    ('RR00000264', 1, 'KN00000004', 1, 2, @montag - INTERVAL 20 WEEK, @montag - INTERVAL 21 WEEK, 'MD00000001',
     '721234500', 'KV00000102', 1, 'Bandscheibenvorfall', 'M51.2', 2, 0, 50, @montag - INTERVAL 19 WEEK,
     @montag + INTERVAL 60 WEEK, @montag - INTERVAL 20 WEEK, 1, '604503', 0, NULL, NULL),
    ('FR00000265', 1, 'KN00000004', 2, 2, @montag - INTERVAL 30 WEEK, @montag - INTERVAL 31 WEEK, 'MD00000001',
     '721234500', 'KV00000102', 2, 'Rheumatoide Arthritis', 'M06.9', 0, 1, 30, @montag - INTERVAL 29 WEEK,
     @montag + INTERVAL 20 WEEK, @montag - INTERVAL 30 WEEK, 1, '704505', 0, NULL, NULL),
    ('FR00000266', 1, 'KN00000902', 2, 2, @montag - INTERVAL 12 WEEK, @montag - INTERVAL 13 WEEK, 'MD00000001',
     '721234500', 'KV00000902', 2, 'Fibromyalgie', 'M79.7', 0, 1, 12, @montag - INTERVAL 11 WEEK,
     @montag + INTERVAL 40 WEEK, @montag - INTERVAL 12 WEEK, 1, '704505', 0, NULL, NULL),
    ('RR00000267', 1, 'KN00000009', 1, 2, @montag - INTERVAL 8 WEEK, @montag - INTERVAL 9 WEEK, 'MD00000001',
     '721234500', 'KV00000261', 1, 'Gonarthrose', 'M17.1', 2, 0, 50, @montag - INTERVAL 7 WEEK,
     @montag + INTERVAL 70 WEEK, @montag - INTERVAL 8 WEEK, 1, '604503', 0, NULL, NULL);

-- The inactive Emil Engel's card; Anna Müller's account for her contracts.
INSERT INTO tab_kundendaten_kvk (KVK_ID, StandortID, PatientenNr, Bearb_ID, Bearb_Datum, KK_Nummer, VKNR,
                                 VersichertenNr, Familienname, Vorname, Strasse, Ortsname, PLZ, Geburtsdatum,
                                 Versichertenstatus, Gueltigkeit, WohnsitzlaenderCode, istArchiv) VALUES
    ('KV00000261', 1, 'KN00000009', 1, '2025-03-01 09:05:00', '1000001', '72102', 'E100000261', 'Engel', 'Emil',
     'Gartenweg 9', 'Berlin', '10115', '28101953', '1', '0627', 'D', 0);

INSERT INTO tab_bankverbindungen (BK_ID, Standort_ID, KLM_ID, BLZ, Kontonummer, Kontoinhaber, aktive, Beschreibung,
                                  Bearb_ID, Bearb_Datum) VALUES
    ('BK00000261', 1, 'KN00000001', 10020030, '4711000261', 'Anna Müller', 1, 'Girokonto', 1, '2025-05-02 10:00:00');

-- A second contract provider with two models; its contracts are collected on the demo account.
INSERT INTO tab_vertrag_dienstleister (Dienstleister_ID, Name_1, Name_2, Strasse, Ort_ID) VALUES
    ('DL00000261', 'Aqua', 'Vital', 'Seestraße 40', 100002);

INSERT INTO tab_vertragsmodelle (VM_ID, Modellname, Modellname_Kurz, Beschreibung, AnzeigeTagesliste, AktivAb,
                                 Dienstleister_ID, BK_ID_Dienstleister, ZahlungsIntervall, ZahlungsArt, Abrechnung_Am) VALUES
    ('VM00000261', 'Aqua-Fitness 6 Monate', 'AF 6', 'Wassergymnastik einmal pro Woche', 'Aqua', '2024-01-01',
     'DL00000261', 'BK00000001', 12, 2, 1),
    ('VM00000262', 'Aqua-Fitness Zehnerkarte', 'AF 10', 'Zehn Besuche im Bewegungsbad', 'Aqua', '2024-01-01',
     'DL00000261', 'BK00000001', 0, 1, 1);

INSERT INTO tab_vertraege (Rezept_ID, StandortID, Kunden_ID, VM_ID, Vertragsabschluss, Dienstleister_ID,
                           BK_ID_Dienstleister, Erfass_ID, bearb_datum, ZahlungsIntervall, ZahlungsArt, Abrechnung_Am,
                           BK_ID, GueltigAb, GueltigBis, istFertig, FertigDatum) VALUES
    ('VG00000261', 1, 'KN00000001', 'VM00000001', @montag - INTERVAL 6 WEEK, 'DL00000001', 'BK00000001', 'MA00000002',
     @montag - INTERVAL 6 WEEK, 12, 2, 1, 'BK00000261', @montag - INTERVAL 5 WEEK, @montag + INTERVAL 47 WEEK, 0, NULL),
    ('VG00000262', 1, 'KN00000001', 'VM00000261', '2025-05-02', 'DL00000261', 'BK00000001', 'MA00000002',
     '2025-05-02 10:00:00', 12, 2, 1, 'BK00000261', '2025-06-01', NULL, 2, NULL),
    ('VG00000263', 1, 'KN00000001', 'VM00000262', '2024-02-12', 'DL00000261', 'BK00000001', 'MA00000001',
     '2024-02-12 10:00:00', 0, 1, 1, 'BK00000261', '2024-02-15', '2024-08-14', 1, '2024-08-14 00:00:00'),
    ('VG00000264', 1, 'KN00000005', 'VM00000261', @montag - INTERVAL 3 WEEK, 'DL00000261', 'BK00000001', 'MA00000002',
     @montag - INTERVAL 3 WEEK, 12, 2, 1, 'BK00000101', @montag - INTERVAL 2 WEEK, @montag + INTERVAL 24 WEEK, 0, NULL);

-- Anna Müller's new prescription in the heart group's stress series (every other Thursday 18:00)
-- and the water course (Wednesday 10:00).
INSERT INTO tab_kurse_zuordnungen (RKV_ID, Standort_ID, Serien_ID, GueltigAb, GueltigBis) VALUES
    ('RR00000261', 1, 'TM00000902', @herz - INTERVAL 14 WEEK, NULL),
    ('RR00000261', 1, 'TM00000903', @montag - INTERVAL 3 WEEK, @montag + INTERVAL 8 WEEK),
    ('VG00000261', 1, 'TM00000906', @montag - INTERVAL 5 WEEK, @montag - INTERVAL 1 WEEK);

-- The heart group's Thursdays before this week: the last attended, then ill, excused, unexcused, a
-- visit of another series, none, a visit without course; Wednesday a week ago attended in the water
-- course. Gisela Wolf has used 8 of her 12 functional-training units.
INSERT INTO tab_besuchsverlauf (Verlauf_ID, StandortID, RKV_ID, Datum, Leistung, Bemerkung) VALUES
    ('BV00002601', 1, 'RR00000261', @herz + INTERVAL 18 HOUR, 2, NULL),
    ('BV00002602', 1, 'RR00000261', @herz - INTERVAL 2 WEEK + INTERVAL 18 HOUR, 1, 'krank'),
    ('BV00002603', 1, 'RR00000261', @herz - INTERVAL 4 WEEK + INTERVAL 18 HOUR, 128, 'Urlaub'),
    ('BV00002604', 1, 'RR00000261', @herz - INTERVAL 6 WEEK + INTERVAL 18 HOUR, 129, NULL),
    ('BV00002605', 1, 'RR00000261', @herz - INTERVAL 8 WEEK + INTERVAL 18 HOUR, 2, NULL),
    ('BV00002606', 1, 'RR00000261', @herz - INTERVAL 12 WEEK + INTERVAL 18 HOUR, 2, NULL),
    ('BV00002607', 1, 'RR00000261', @montag - INTERVAL 1 WEEK + INTERVAL 2 DAY + INTERVAL 10 HOUR, 2, NULL),
    ('BV00002611', 1, 'FR00000266', @montag - INTERVAL 8 WEEK + INTERVAL 10 HOUR, 2, NULL),
    ('BV00002612', 1, 'FR00000266', @montag - INTERVAL 7 WEEK + INTERVAL 10 HOUR, 2, NULL),
    ('BV00002613', 1, 'FR00000266', @montag - INTERVAL 6 WEEK + INTERVAL 10 HOUR, 2, NULL),
    ('BV00002614', 1, 'FR00000266', @montag - INTERVAL 5 WEEK + INTERVAL 10 HOUR, 2, NULL),
    ('BV00002615', 1, 'FR00000266', @montag - INTERVAL 4 WEEK + INTERVAL 10 HOUR, 2, NULL),
    ('BV00002616', 1, 'FR00000266', @montag - INTERVAL 3 WEEK + INTERVAL 10 HOUR, 2, NULL),
    ('BV00002617', 1, 'FR00000266', @montag - INTERVAL 2 WEEK + INTERVAL 10 HOUR, 2, NULL),
    ('BV00002618', 1, 'FR00000266', @montag - INTERVAL 1 WEEK + INTERVAL 10 HOUR, 2, NULL);

INSERT INTO tab_besuchsverlauf_details (Verlauf_ID, Standort_ID, Serien_ID) VALUES
    ('BV00002601', 1, 'TM00000902'),
    ('BV00002602', 1, 'TM00000902'),
    ('BV00002603', 1, 'TM00000902'),
    ('BV00002604', 1, 'TM00000902'),
    ('BV00002605', 1, 'TM00000901'),
    ('BV00002607', 1, 'TM00000903');

-- Tasks of the administrator (user 1) and of the group "Empfang".
INSERT INTO tab_kunden_bemerkungen (Kunden_ID, Standort_ID, Erfasser_ID, Erfass_Datum, Bemerkung, Notizen, Faellig,
                                    Erledigt, Zustaendig_istGruppe, Zustaendig_ID) VALUES
    ('KN00000001', 1, 2, @montag - INTERVAL 3 DAY + INTERVAL 9 HOUR, 'Folgeverordnung beim Arzt anfragen.',
     'Praxis Dr. Lorenz, vormittags', CURDATE(), 0, 0, 1),
    ('KN00000002', 1, 2, @montag - INTERVAL 10 DAY + INTERVAL 11 HOUR, 'Rückruf wegen eines Platzes im Herzsport.',
     NULL, CURDATE() - INTERVAL 5 DAY, 0, 0, 1),
    ('KN00000003', 1, 1, @montag - INTERVAL 2 DAY + INTERVAL 15 HOUR, 'Vertragsverlängerung besprechen.', NULL,
     CURDATE() + INTERVAL 3 DAY, 0, 0, 1),
    ('KN00000902', 1, 1, @montag - INTERVAL 1 DAY + INTERVAL 8 HOUR, 'Nur noch wenige Einheiten: Verordnung erneuern.',
     NULL, CURDATE(), 0, 1, 2),
    ('KN00000901', 1, 2, @montag - INTERVAL 20 DAY + INTERVAL 10 HOUR, 'Neue Versichertenkarte eingelesen.', NULL,
     CURDATE() - INTERVAL 2 DAY, 1, 0, 1),
    ('KN00000004', 1, 1, @montag - INTERVAL 4 DAY + INTERVAL 13 HOUR, 'Intern: Abrechnung des Quartals prüfen.',
     NULL, CURDATE(), 2, 0, 1);

-- ---------------------------------------------------------------- staff calendar
-- Calendars of several employees with their grants (the reception, user "empfang", only reads
-- the management's calendar), and appointments around the current week: a weekly team meeting
-- with one meeting moved, a fortnightly supervision with one date removed, a monthly closing on
-- the 31st, a back-school series changed from this week on (two segments), and single dates.
-- Weeks count from this week's Monday; the times are minutes after midnight.

INSERT INTO tab_mitarbeiter_kalender (Kalender_ID, Mitarbeiter_ID, Titel, Farbe, Beschreibung) VALUES
    ('KA00000001', 'MA00000001', 'Kurse & Team', 10201632, 'Kursplanung und Absprachen'),
    ('KA00000002', 'MA00000001', 'Privat', 9726865, NULL),
    ('KA00000003', 'MA00000003', 'Therapie', 43367, 'Hausbesuche und Supervision'),
    ('KA00000004', 'MA00000004', 'Leitung', 13395506, 'Termine der Standortleitung'),
    ('KA00000005', 'MA00000005', 'Herzsport', 938207, NULL),
    ('KA00000006', 'MA00000002', 'Empfang', 4243422, 'Lieferungen und Dienste am Empfang');

-- Bits: 1 Lesen, 2 Bearbeiten, 4 Erstellen, 8 Löschen.
INSERT INTO tab_mitarbeiter_kalender_berechtigungen (Kalender_ID, Berechtigter_Mitarbeiter, Berechtigungen) VALUES
    ('KA00000004', 'MA00000002', 1),
    ('KA00000001', 'MA00000002', 1),
    ('KA00000003', 'MA00000001', 15),
    ('KA00000001', 'MA00000003', 3),
    ('KA00000004', 'MA00000001', 7);

INSERT INTO tab_termine (Termin_ID, Source_ID, Datum, Zeit_Start, Zeit_Ende, Prioritaet, NextRemember) VALUES
    -- series masters: the first occurrence of each segment
    ('TM00000001', 'ST', CURDATE() - INTERVAL WEEKDAY(CURDATE()) DAY - INTERVAL 8 WEEK, 540, 600, 0, NULL),
    ('TM00000002', 'ST', CURDATE() - INTERVAL WEEKDAY(CURDATE()) DAY - INTERVAL 6 WEEK + INTERVAL 2 DAY, 840, 930, 0,
     NULL),
    ('TM00000003', 'ST', DATE_FORMAT(CURDATE() - INTERVAL 1 YEAR, '%Y-01-31'), 960, 1020, 0, NULL),
    ('TM00000004', 'ST', CURDATE() - INTERVAL WEEKDAY(CURDATE()) DAY - INTERVAL 4 WEEK + INTERVAL 3 DAY, 600, 660, 0,
     NULL),
    ('TM00000005', 'ST', CURDATE() - INTERVAL WEEKDAY(CURDATE()) DAY + INTERVAL 3 DAY, 660, 720, 0, NULL),
    -- this week's team meeting, moved from Monday to Tuesday
    ('TM00000010', 'ST', CURDATE() - INTERVAL WEEKDAY(CURDATE()) DAY + INTERVAL 1 DAY, 570, 630, 0, NULL),
    -- single appointments
    ('TM00000011', 'KA', CURDATE() - INTERVAL WEEKDAY(CURDATE()) DAY + INTERVAL 2 DAY, 450, 495, 0, NULL),
    ('TM00000012', 'KA', CURDATE() - INTERVAL WEEKDAY(CURDATE()) DAY + INTERVAL 4 DAY, 660, 690, 0, NULL),
    ('TM00000013', 'KA', CURDATE() - INTERVAL WEEKDAY(CURDATE()) DAY + INTERVAL 2 DAY, 1020, 1110, 0, NULL),
    ('TM00000014', 'KA', CURDATE() - INTERVAL WEEKDAY(CURDATE()) DAY + INTERVAL 1 DAY, 780, 840, 0, NULL),
    ('TM00000015', 'KA', CURDATE() - INTERVAL WEEKDAY(CURDATE()) DAY + INTERVAL 10 DAY, 900, 990, 0, NULL),
    ('TM00000016', 'KA', CURDATE() - INTERVAL WEEKDAY(CURDATE()) DAY + INTERVAL 4 DAY, 480, 540, 0, NULL),
    ('TM00000017', 'KA', CURDATE() - INTERVAL WEEKDAY(CURDATE()) DAY - INTERVAL 5 DAY, 600, 690, 0, NULL);

INSERT INTO tab_kalender_termine (Termin_ID, Kalender_ID, Bezeichnung, Beschreibung, Ort) VALUES
    ('TM00000001', 'KA00000004', 'Teambesprechung', 'Wochenplanung aller Standorte', 'Besprechungsraum'),
    ('TM00000002', 'KA00000003', 'Supervision', 'Fallbesprechung mit Frau Dr. Lorenz', NULL),
    ('TM00000003', 'KA00000004', 'Monatsabschluss', 'Kasse, Abrechnung und Stundenzettel', NULL),
    ('TM00000004', 'KA00000001', 'Rückenschule', 'Kursraum 1', NULL),
    ('TM00000005', 'KA00000001', 'Rückenschule (neue Zeit)', 'ab dieser Woche eine Stunde später', NULL),
    ('TM00000010', 'KA00000004', 'Teambesprechung (verschoben)', 'wegen Feiertagsvertretung', 'Besprechungsraum'),
    ('TM00000011', 'KA00000002', 'Zahnarzt', NULL, NULL),
    ('TM00000012', 'KA00000006', 'Lieferung Therabänder', 'Lieferschein an die Leitung', NULL),
    ('TM00000013', 'KA00000005', 'Herzsport-Arztvisite', 'Notfallkoffer prüfen', NULL),
    ('TM00000014', 'KA00000003', 'Hausbesuch Müller', 'Gangschule', NULL),
    ('TM00000015', 'KA00000004', 'Qualitätszirkel', NULL, NULL),
    ('TM00000016', 'KA00000001', 'Kursplanung Sommer', NULL, NULL),
    ('TM00000017', 'KA00000006', 'Kassenprüfung', NULL, NULL);

-- SerieIntervall: 1 täglich, 2 wöchentlich, 3 14-tägig, 4 28-tägig, 5 monatlich.
INSERT INTO tab_termine_serien (Termin_ID, Serien_ID, GueltigAb, GueltigBis, SerieIntervall) VALUES
    ('TM00000001', 'ST00000001', CURDATE() - INTERVAL WEEKDAY(CURDATE()) DAY - INTERVAL 8 WEEK, NULL, 2),
    ('TM00000002', 'ST00000002', CURDATE() - INTERVAL WEEKDAY(CURDATE()) DAY - INTERVAL 6 WEEK + INTERVAL 2 DAY, NULL, 3),
    ('TM00000003', 'ST00000003', DATE_FORMAT(CURDATE() - INTERVAL 1 YEAR, '%Y-01-31'), NULL, 5),
    ('TM00000004', 'ST00000004', CURDATE() - INTERVAL WEEKDAY(CURDATE()) DAY - INTERVAL 4 WEEK + INTERVAL 3 DAY,
     CURDATE() - INTERVAL WEEKDAY(CURDATE()) DAY + INTERVAL 2 DAY, 2),
    ('TM00000005', 'ST00000004', CURDATE() - INTERVAL WEEKDAY(CURDATE()) DAY + INTERVAL 3 DAY, NULL, 2);

-- This week's team meeting (position 8) is moved; the supervision in two weeks (position 4) is off.
INSERT INTO tab_termine_serienex (Termin_ID, Serien_ID, SeriePos, SerieTermin_ID) VALUES
    ('TM00000010', 'ST00000001', 8, 'TM00000001'),
    ('XX00000002', 'ST00000002', 4, 'TM00000002');

-- Weekly times of the older course list, shown over the calendars while "Kurstermine" is ticked.
INSERT INTO tab_kurs_zeiten (Kurslisten_ID, StandortID, StartDatumZeit, KursInterval, Kursdauer) VALUES
    ('KL00000901', 1, TIMESTAMP(CURDATE() - INTERVAL WEEKDAY(CURDATE()) DAY - INTERVAL 10 WEEK, '08:00:00'), 1, 60),
    ('KL00000902', 1, TIMESTAMP(CURDATE() - INTERVAL WEEKDAY(CURDATE()) DAY - INTERVAL 4 WEEK + INTERVAL 2 DAY,
                                '18:00:00'), 2, 90),
    ('KL00000904', 2, TIMESTAMP(CURDATE() - INTERVAL WEEKDAY(CURDATE()) DAY - INTERVAL 7 WEEK + INTERVAL 3 DAY,
                                '15:00:00'), 1, 45);

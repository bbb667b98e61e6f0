-- ---------------------------------------------------------------- working-time records
-- Areas, services and devices of the working-time records, the older course list they read as
-- courses, the defaults of the reception, and entries of several employees at both locations in
-- this and the last month: an overlap, a break, a customer not yet created, work until midnight
-- and a history.

INSERT INTO tab_azn_bereiche (Bereich_ID, Bereich_Bezeichnung, Matchcode) VALUES
    ('BE00000001', 'Rehasport', 'RS'),
    ('BE00000002', 'Funktionstraining', 'FT'),
    ('BE00000003', 'Verwaltung', 'VW');

INSERT INTO tab_azn_leistungen (Leistungs_ID, Leistungs_Bezeichnung, MatchCode, StandardLeistung, Abzurechnen,
                                AnzTN_Default1) VALUES
    ('LE00000001', 'Gruppenstunde', 'GS', 1, 1, 0),
    ('LE00000002', 'Einzelbetreuung', 'EB', 0, 1, 1),
    ('LE00000003', 'Hausbesuch', 'HB', 0, 1, 1),
    ('LE00000004', 'Büroarbeit', 'BA', 0, 0, 0),
    ('LE00000005', 'Gerätewartung', 'GW', 0, 0, 0);

INSERT INTO tab_azn_bereichleistungen (Bereich_ID, Leistungs_ID) VALUES
    ('BE00000001', 'LE00000001'), ('BE00000001', 'LE00000002'), ('BE00000001', 'LE00000003'),
    ('BE00000002', 'LE00000001'), ('BE00000002', 'LE00000002'),
    ('BE00000003', 'LE00000004'), ('BE00000003', 'LE00000005');

INSERT INTO tab_kursliste (Kurs_ID, StandortID, Kursbezeichnung, Beschreibung, KursleiterID, IstArchiv) VALUES
    ('KL00000901', 1, 'Rückenfit am Morgen', 'Orthopädie, Gruppe 1', 'MA00000003', 0),
    ('KL00000902', 1, 'Herzsport Mittwoch', 'Herzgruppe mit Arzt', 'MA00000005', 0),
    ('KL00000903', 1, 'Wassergymnastik (bis 2023)', NULL, 'MA00000005', 1),
    ('KL00000904', 2, 'Funktionstraining Nord', 'Rheuma-Liga', 'MA00000003', 0);

INSERT INTO tab_azn_bereichprojekte (Bereich_ID, Projekt_ID, Standort_ID) VALUES
    ('BE00000001', 'KL00000901', 1), ('BE00000001', 'KL00000902', 1), ('BE00000001', 'KL00000903', 1),
    ('BE00000002', 'KL00000904', 2);

INSERT INTO tab_azn_geraete (Geraete_ID, Geraete_Bezeichnung, Geraete_SerienNr, Bezug_ID) VALUES
    ('GE00000001', 'Ergometer Halle', 'ERG-2019-0042', '1'),
    ('GE00000002', 'Laufband', 'LB-7731', '1'),
    ('GE00000003', 'Blutdruckmessgerät', 'BD-0815', '2');

-- The reception works in the sports area by default, the administrator's new entries start in the
-- administration area; neither names a customer, whom each entry chooses itself.
INSERT INTO tab_azn_configuser (Benutzer_ID, Standard_Bereich_ID, Standard_Kunden_ID, KundenStandort_ID) VALUES
    (1, 'BE00000003', '', 1),
    (2, 'BE00000001', '', 1);

SET @heute = CURDATE();
SET @vormonat = DATE_FORMAT(CURDATE(), '%Y-%m-01') - INTERVAL 1 MONTH;

INSERT INTO tab_azn (Standort_ID, AZN_ID, Datum, Zeit_Beginn, Zeit_Ende, Mitarbeiter_ID, Kunden_ID, Bereich_ID,
                     Leistungs_ID, Projekt_ID, Geraete_ID, Taetigkeit, Bemerkung, BelegNr, BelegNr_Abrechnung,
                     Abgerechnet, Anfahrt_Pauschale, Anzahl_der_Teilnehmer, Erfass_ID, Erfass_Datum) VALUES
    -- Markus Schulz, today: a morning group, a break at noon, an afternoon home visit.
    (1, 1, @heute, 800, 930, 'MA00000003', 'KN00000004', 'BE00000001', 'LE00000001', 'KL00000901', '',
     'Rückenfit, 12 Teilnehmer', '', '4711', '', 0, 0, 12, 1, @heute + INTERVAL 9 HOUR),
    (1, 2, @heute, 945, 1200, 'MA00000003', 'KN00000005', 'BE00000001', 'LE00000002', '', 'GE00000001',
     'Einweisung am Ergometer', 'Belastung bis 75 Watt', '', '', 0, 0, 1, 1, @heute + INTERVAL 12 HOUR),
    (1, 3, @heute, 1300, 1430, 'MA00000003', 'KN00009999', 'BE00000001', 'LE00000003', '', '',
     'Hausbesuch zur Erstberatung', 'Kunde wird noch angelegt', '', '', 0, 1, 1, 1, @heute + INTERVAL 15 HOUR),
    -- Jonas Richter yesterday: two entries that overlap by half an hour.
    (1, 4, @heute - INTERVAL 1 DAY, 1600, 1730, 'MA00000005', 'KN00000004', 'BE00000001', 'LE00000001',
     'KL00000902', 'GE00000002', 'Herzsport', 'Arzt anwesend', '4712', '90001', 1, 0, 9, 1,
     @heute - INTERVAL 1 DAY + INTERVAL 18 HOUR),
    (1, 5, @heute - INTERVAL 1 DAY, 1700, 1800, 'MA00000005', 'KN00000005', 'BE00000001', 'LE00000002', '', '',
     'Nachgespräch', 'Überschneidung mit der Gruppe', '', '', 0, 0, 1, 1, @heute - INTERVAL 1 DAY + INTERVAL 18 HOUR),
    -- The reception's own office work.
    (1, 6, @heute - INTERVAL 2 DAY, 800, 1200, 'MA00000002', NULL, 'BE00000003', 'LE00000004', '', '',
     'Abrechnungsunterlagen sortiert', '', '', '', 0, 0, 0, 2, @heute - INTERVAL 2 DAY + INTERVAL 12 HOUR),
    (1, 7, @vormonat + INTERVAL 3 DAY, 800, 1100, 'MA00000002', NULL, 'BE00000003', 'LE00000005', '',
     'GE00000002', 'Laufband gewartet', 'Gurt nachgespannt', '', '', 0, 0, 0, 2, @vormonat + INTERVAL 3 DAY),
    -- Last month at Mitte: groups, one billed.
    (1, 8, @vormonat + INTERVAL 4 DAY, 800, 930, 'MA00000003', 'KN00000004', 'BE00000001', 'LE00000001',
     'KL00000901', '', 'Rückenfit', '', '4701', '90000', 1, 0, 11, 1, @vormonat + INTERVAL 4 DAY),
    (1, 9, @vormonat + INTERVAL 11 DAY, 800, 930, 'MA00000003', 'KN00000004', 'BE00000001', 'LE00000001',
     'KL00000901', '', 'Rückenfit', 'Zwei Teilnehmer krank', '4702', '', 0, 0, 10, 1, @vormonat + INTERVAL 11 DAY),
    (1, 10, @vormonat + INTERVAL 12 DAY, 1600, 1730, 'MA00000005', 'KN00000005', 'BE00000001', 'LE00000001',
     'KL00000902', '', 'Herzsport', '', '', '', 0, 0, 8, 1, @vormonat + INTERVAL 12 DAY),
    -- The summer party of the heart group: work until midnight ends at 24:00.
    (1, 11, @vormonat + INTERVAL 13 DAY, 1900, 2400, 'MA00000005', NULL, 'BE00000003', 'LE00000004', '', '',
     'Sommerfest der Herzgruppe: Aufbau, Betreuung, Abbau', '', '', '', 0, 0, 0, 1,
     @vormonat + INTERVAL 14 DAY),
    -- Nord: functional training this and last month.
    (2, 1, @heute - INTERVAL 3 DAY, 1000, 1100, 'MA00000003', 'KN00000002', 'BE00000002', 'LE00000001', '',
     'GE00000003', 'Funktionstraining Nord', '', '', '', 0, 1, 7, 1, @heute - INTERVAL 3 DAY + INTERVAL 11 HOUR),
    (2, 2, @vormonat + INTERVAL 6 DAY, 1000, 1100, 'MA00000003', 'KN00000003', 'BE00000002', 'LE00000001', '', '',
     'Funktionstraining Nord', 'Raum getauscht', '', '', 0, 1, 6, 1, @vormonat + INTERVAL 6 DAY),
    (2, 3, @vormonat + INTERVAL 9 DAY, 1400, 1500, 'MA00000001', 'KN00000002', 'BE00000002', 'LE00000002', '', '',
     'Einzelbetreuung', '', '', '', 0, 0, 1, 1, @vormonat + INTERVAL 9 DAY);

-- Entry 2 of Mitte was corrected twice, entry 4 once.
INSERT INTO tab_azn_verlauf (ID, Praefix, Standort_ID, Bearb_Datum, Bearb_ID, Veraenderungen) VALUES
    ('0000000002', 'AZ', 1, @heute + INTERVAL 13 HOUR, 1, 'Ende, Bemerkung'),
    ('0000000002', 'AZ', 1, @heute + INTERVAL 14 HOUR, 3, 'Gerät'),
    ('0000000004', 'AZ', 1, @heute + INTERVAL 8 HOUR, 1, 'BelegNr, AbrechnungsbelegNr, Abgerechnet');

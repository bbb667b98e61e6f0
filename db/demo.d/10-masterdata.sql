-- ---------------------------------------------------------------- master data
-- Berlin and Brandenburg places (ids from 100101 on), an address for each location, staff with
-- contacts and an archived member, doctors with practice sites and an archived doctor.
SET NAMES utf8mb4 COLLATE utf8mb4_unicode_ci;

-- Berlin and Brandenburg; 15366 belongs to two places, Słubice lies in Poland.
INSERT INTO tab_orte (Ort_ID, PLZ, Ort, Staat_ID) VALUES
    (100101, '10117', 'Berlin', 1),
    (100102, '10178', 'Berlin', 1),
    (100103, '10243', 'Berlin', 1),
    (100104, '10405', 'Berlin', 1),
    (100105, '10551', 'Berlin', 1),
    (100106, '10585', 'Berlin', 1),
    (100107, '10707', 'Berlin', 1),
    (100108, '10827', 'Berlin', 1),
    (100109, '10961', 'Berlin', 1),
    (100110, '12043', 'Berlin', 1),
    (100111, '12157', 'Berlin', 1),
    (100112, '12489', 'Berlin', 1),
    (100113, '12627', 'Berlin', 1),
    (100114, '13187', 'Berlin', 1),
    (100115, '13467', 'Berlin', 1),
    (100116, '13581', 'Berlin', 1),
    (100117, '14050', 'Berlin', 1),
    (100118, '14163', 'Berlin', 1),
    (100119, '14469', 'Potsdam', 1),
    (100120, '14480', 'Potsdam', 1),
    (100121, '14513', 'Teltow', 1),
    (100122, '14532', 'Kleinmachnow', 1),
    (100123, '14612', 'Falkensee', 1),
    (100124, '14770', 'Brandenburg an der Havel', 1),
    (100125, '14943', 'Luckenwalde', 1),
    (100126, '15230', 'Frankfurt (Oder)', 1),
    (100127, '15366', 'Hoppegarten', 1),
    (100128, '15366', 'Neuenhagen bei Berlin', 1),
    (100129, '15517', 'Fürstenwalde/Spree', 1),
    (100130, '15711', 'Königs Wusterhausen', 1),
    (100131, '15806', 'Zossen', 1),
    (100132, '16225', 'Eberswalde', 1),
    (100133, '16515', 'Oranienburg', 1),
    (100134, '16761', 'Hennigsdorf', 1),
    (100135, '16816', 'Neuruppin', 1),
    (100136, '03046', 'Cottbus', 1),
    (100137, '69-100', 'Słubice', 9);

-- Each location's address is kept at the location itself.
INSERT INTO tab_adressen (Adress_ID, StandortID, Strasse, Ort_ID, Land_ID, Bearb_ID, Bearb_Datum) VALUES
    ('AD00000001', 1, 'Friedrichstraße 120', 100101, 1, 1, '2025-01-02 08:00:00'),
    ('AD00000001', 2, 'Heinsestraße 20', 100115, 1, 1, '2025-01-02 08:00:00');
UPDATE tab_standorte SET Adress_ID = 'AD00000001' WHERE Standort_ID IN (1, 2);

INSERT INTO tab_mitarbeiter (Mitarbeiter_ID, Anrede_ID, Titel_ID, Name_1, Name_2, Strasse, Ort_ID, Geburtsdatum,
                             Geburtsort, Position, Abteilung, KursleiterFlag, Arbeitsort_ID, istArchiv) VALUES
    ('MA00000003', 1, NULL, 'Markus', 'Schulz', 'Lindenstraße 8', 100119, '1979-04-03', 'Potsdam',
     'Physiotherapeut', 'Therapie', 1, 60000, 0),
    ('MA00000004', 2, 1, 'Katrin', 'Vogel', 'Prenzlauer Allee 190', 100104, '1972-11-20', 'Rostock',
     'Leitung', 'Verwaltung', 0, 60000, 0),
    ('MA00000005', 1, NULL, 'Jonas', 'Richter', 'Hauptstraße 31', 100127, '1991-07-14', 'Berlin',
     'Sporttherapeut', 'Kurse', 1, 60000, 0),
    ('MA00000006', 2, NULL, 'Elif', 'Yilmaz', 'Karl-Marx-Straße 77', 100110, '1995-01-09', 'Berlin',
     'Empfang', 'Verwaltung', 0, 60000, 0),
    ('MA00000007', 1, NULL, 'Bernd', 'Albrecht', 'Am Markt 2', 100133, '1958-03-30', 'Oranienburg',
     'Übungsleiter', 'Kurse', 1, 60000, 1);

-- Staff contacts belong to no single location: they are kept at the shared location.
INSERT INTO tab_kontakte (Kontakt_ID, StandortID, KAM_ID, Kontaktart_ID, Kontakt, Bemerkungen, istPrivat) VALUES
    ('KO00000001', 60000, 'MA00000001', 2, '0171 2345678', 'dienstlich', 0),
    ('KO00000002', 60000, 'MA00000001', 3, 'j.hoffmann@movanta.example', '', 0),
    ('KO00000003', 60000, 'MA00000003', 2, '0160 9876543', 'nur werktags', 0),
    ('KO00000004', 60000, 'MA00000004', 1, '030 4445566', 'Büro', 0),
    ('KO00000005', 60000, 'MA00000004', 3, 'k.vogel@movanta.example', '', 0),
    ('KO00000006', 60000, 'MA00000005', 2, '0152 1112223', '', 1);

-- Doctors with their practice sites (BSNR region 72 Berlin, 83 Brandenburg); Dr. Keller has retired.
INSERT INTO tab_aerzte (Arzt_ID, Name_1, Name_2, Bezeichnung, VertragsArztNr, Strasse, Ort_ID, Koronarsport,
                        istArchiv) VALUES
    ('MD00000003', 'Dr. med. Sabine Hartmann', 'Hausärztin', 'Hausarztpraxis am Bergmannkiez', '234567801',
     'Bergmannstraße 12', 100109, 0, 0),
    ('MD00000004', 'Dr. med. Stefan Krause', 'Orthopäde', 'Orthopädie Potsdam-West', '345678912',
     'Zeppelinstraße 40', 100119, 0, 0),
    ('MD00000005', 'Dr. Anja Neumann', 'Kardiologin', 'Kardiologische Gemeinschaftspraxis', '456789023',
     'Frankfurter Allee 60', 100103, 1, 0),
    ('MD00000006', 'Dr. med. Thomas Berger', 'Hausarzt', 'Praxis für Allgemeinmedizin', '567890134',
     'Lindenallee 3', 100128, 0, 0),
    ('MD00000007', 'Dr. med. Ingrid Keller', 'Internistin', 'Praxis Dr. Keller', '678901245',
     'Breite Straße 5', 100133, 0, 1);

INSERT INTO tab_aerzte_bts (Betriebsstaette_ID, Arzt_ID, BSNR, Strasse, Ort_ID) VALUES
    ('BS00000003', 'MD00000003', '721111100', 'Bergmannstraße 12', 100109),
    ('BS00000004', 'MD00000004', '831234500', 'Zeppelinstraße 40', 100119),
    ('BS00000005', 'MD00000004', '831234600', 'Rudolf-Breitscheid-Straße 20', 100120),
    ('BS00000006', 'MD00000005', '722222200', 'Frankfurter Allee 60', 100103),
    ('BS00000007', 'MD00000006', '839876500', 'Lindenallee 3', 100128),
    ('BS00000008', 'MD00000007', '834567800', 'Breite Straße 5', 100133);

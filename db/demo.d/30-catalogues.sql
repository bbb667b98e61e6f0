-- ---------------------------------------------------------------- catalogues
-- Health insurers with addresses, contact persons and their contacts (all at the shared location
-- 60000), an archived insurer, the remedies catalogue (templates, billing categories with insurers
-- and prices) and further rehabilitation fees: earlier, current and announced ones.
SET NAMES utf8mb4 COLLATE utf8mb4_unicode_ci;

INSERT INTO tab_krankenkassen_daten (KassenNr, KK_Name, Adress_ID, KassenNrAR, istArchiv) VALUES
    ('1575519', 'Techniker Krankenkasse', 'AD00000301', '101575519', 0),
    ('4940005', 'BARMER', 'AD00000302', '104940005', 0),
    ('5830016', 'DAK-Gesundheit', 'AD00000303', '105830016', 0),
    ('0602360', 'IKK Brandenburg und Berlin', 'AD00000304', '100602360', 0),
    ('7010105', 'BKK Spreeland (aufgelöst)', '', '107010105', 1);
UPDATE tab_krankenkassen_daten SET Adress_ID = 'AD00000305' WHERE KassenNr = '9519005';

INSERT INTO tab_adressen (Adress_ID, StandortID, Strasse, Ort_ID, Land_ID, Bearb_ID, Bearb_Datum) VALUES
    ('AD00000301', 60000, 'Bramfelder Straße 140', 100102, 1, 1, '2025-01-10 09:00:00'),
    ('AD00000302', 60000, 'Axel-Springer-Straße 44', 100101, 1, 1, '2025-01-10 09:00:00'),
    ('AD00000303', 60000, 'Nagelsweg 27', 100104, 1, 1, '2025-01-10 09:00:00'),
    ('AD00000304', 60000, 'Ziolkowskistraße 6', 100120, 1, 1, '2025-01-10 09:00:00'),
    ('AD00000305', 60000, 'Wilhelmstraße 1', 100105, 1, 1, '2025-01-10 09:00:00'),
    ('AD00000311', 60000, 'Bramfelder Straße 140', 100102, 1, 1, '2025-02-03 10:15:00'),
    ('AD00000312', 60000, 'Wilhelmstraße 1', 100105, 1, 1, '2025-02-03 10:20:00');

INSERT INTO tab_ansprechpartner (Ansprechpartner_ID, StandortID, KL_ID, Name_1, Name_2, Abteilung, Position,
                                 Adress_ID) VALUES
    ('AP00000001', 60000, '1575519', 'Katrin', 'Lehmann', 'Vertragspartnerservice', 'Sachbearbeiterin', 'AD00000311'),
    ('AP00000002', 60000, '1575519', 'Jörg', 'Brandt', 'Rehasport', 'Teamleiter', ''),
    ('AP00000003', 60000, '9519005', 'Sevgi', 'Aydın', 'Heilmittel', 'Fachberaterin', 'AD00000312'),
    ('AP00000004', 60000, '4940005', 'Uwe', 'Schröder', 'Leistungsabrechnung', '', '');

INSERT INTO tab_kontakte (Kontakt_ID, StandortID, KAM_ID, Kontaktart_ID, Kontakt, Bemerkungen, istPrivat,
                          Erreichbarkeit1von, Erreichbarkeit1bis) VALUES
    ('KO00000301', 60000, 'AP00000001', 1, '040 46066-1234', 'Durchwahl', 0, '08:00:00', '16:00:00'),
    ('KO00000302', 60000, 'AP00000001', 3, 'k.lehmann@tk.example', '', 0, NULL, NULL),
    ('KO00000303', 60000, 'AP00000002', 1, '040 46066-2200', 'Sekretariat', 0, '09:00:00', '12:00:00'),
    ('KO00000304', 60000, 'AP00000003', 1, '0800 265080-22', 'Heilmittel-Hotline', 0, '08:00:00', '18:00:00'),
    ('KO00000305', 60000, 'AP00000003', 3, 'heilmittel@aok-nordost.example', '', -1, NULL, NULL),
    ('KO00000306', 60000, 'AP00000004', 2, '0160 4433221', 'nur dienstags', 0, NULL, NULL);

-- Templates: the position number without the group digit; Leistungserbringer holds bit n for group n
-- (1 masseurs, 2 physiotherapists, 3 speech therapists, 5 occupational therapists, 7 podiatrists).
INSERT INTO tab_hmk_vorlage (HML_ID, Positionsnummer, Leistungsbezeichnung, Leistungserbringer) VALUES
    ('HM00000001', '0102', 'Klassische Massagetherapie (KMT)', 6),
    ('HM00000002', '0205', 'Manuelle Lymphdrainage (MLD) 30 Min.', 6),
    ('HM00000003', '0501', 'Krankengymnastik (KG)', 4),
    ('HM00000004', '0710', 'Gerätegestützte Krankengymnastik (KG-Gerät)', 4),
    ('HM00000005', '1201', 'Manuelle Therapie (MT)', 4),
    ('HM00000006', '1501', 'Wärmetherapie mittels Heißluft', 6),
    ('HM00000007', '0601', CONCAT('Atemtherapie', CHAR(13, 10 USING utf8mb4), 'bei Mukoviszidose'), 4),
    ('HM00000008', '0305', 'Motorisch-funktionelle Behandlung', 32),
    ('HM00000009', '0405', 'Sensomotorisch-perzeptive Behandlung', 32),
    ('HM00000010', '3101', 'Stimm-, Sprech- und Sprachtherapie 30 Min.', 8),
    ('HM00000011', '7801', 'Podologische Komplexbehandlung', 128);

-- The AOK catalogue of 2024 was replaced on 01.01.2025 and is no longer offered.
INSERT INTO tab_hmk_abrechnungskategorie (AK_ID, Bezeichnung, GueltigAb, TK, istArchiv, HasParent, Parent_AK_ID) VALUES
    ('AK00000001', 'AOK Nordost Physiotherapie 2024', '2024-01-01', '16071', 1, 0, NULL),
    ('AK00000002', 'AOK Nordost Physiotherapie 2025', '2025-01-01', '16071', 0, 1, 'AK00000001'),
    ('AK00000003', 'Ersatzkassen Physiotherapie', '2024-08-01', '16052', 0, 0, NULL),
    ('AK00000004', 'Ersatzkassen Ergotherapie', '2024-08-01', '26052', 0, 0, NULL);

INSERT INTO tab_hmk_krankenkasse_kategorie (KassenNr, AK_ID) VALUES
    ('9519005', 'AK00000001'),
    ('9519005', 'AK00000002'),
    ('1000001', 'AK00000002'),
    ('1575519', 'AK00000003'),
    ('4940005', 'AK00000003'),
    ('5830016', 'AK00000003'),
    ('2000002', 'AK00000003'),
    ('1575519', 'AK00000004'),
    ('4940005', 'AK00000004');

INSERT INTO tab_hmk_abrechnungskatalog (Abrechnungskategorie_ID, Positionsnummer, Bezeichnung_bei_KK, Einzelpreis,
                                        Einzelzuzahlung, MAV) VALUES
    ('AK00000001', 20501, 'Krankengymnastik (KG)', 25.36, 2.54, 6),
    ('AK00000002', 20501, 'Krankengymnastik (KG)', 28.93, 2.89, 6),
    ('AK00000002', 21201, 'Manuelle Therapie (MT)', 33.60, 3.36, 6),
    ('AK00000002', 20102, 'Klassische Massagetherapie (KMT)', 20.50, 2.05, 6),
    ('AK00000002', 20205, 'Manuelle Lymphdrainage (MLD-30)', 41.54, 4.15, 6),
    ('AK00000003', 20501, 'Krankengymnastik (KG)', 28.93, 2.89, 6),
    ('AK00000003', 20710, 'KG am Gerät', 55.09, 5.51, 12),
    ('AK00000003', 21201, 'Manuelle Therapie (MT)', 33.60, 3.36, 6),
    ('AK00000004', 50305, 'Motorisch-funktionelle Behandlung (Einzel)', 55.35, 5.54, 0),
    ('AK00000004', 50405, 'Sensomotorisch-perzeptive Behandlung (Einzel)', 62.91, 6.29, 0);

-- Fees of a second catalogue: an earlier, a current and an announced one per position (the
-- announced ones start three months from the day the demo is loaded); 12.125 keeps its third place.
INSERT INTO tab_hmk_rehakatalog (RehaKatNr, RehaPosNr, GueltigAb, Bezeichnung, Kategorie, Wert, WertInCent, TK) VALUES
    (2, 604503, '2023-01-01', 'Rehabilitationssport in Gruppen', 'Ersatzkassen Berlin', 7.0000, 700, ''),
    (2, 604503, '2024-07-01', 'Rehabilitationssport in Gruppen', 'Ersatzkassen Berlin', 7.4500, 745, ''),
    (2, 604503, DATE_FORMAT(CURDATE() + INTERVAL 3 MONTH, '%Y-%m-01'), 'Rehabilitationssport in Gruppen',
     'Ersatzkassen Berlin', 7.9500, 795, ''),
    (2, 604506, '2024-07-01', 'Rehabilitationssport Herzgruppe', 'Ersatzkassen Berlin', 12.1250, 1212, ''),
    (2, 704505, '2023-01-01', 'Funktionstraining Wassergymnastik', 'Ersatzkassen Berlin', 9.2000, 920, ''),
    (2, 704505, '2024-07-01', 'Funktionstraining Wassergymnastik', 'Ersatzkassen Berlin', 9.8000, 980, ''),
    (1, 704505, DATE_FORMAT(CURDATE() + INTERVAL 3 MONTH, '%Y-%m-01'), 'Funktionstraining Trockengymnastik',
     'Demo-Vergütung Berlin', 8.6000, 860, '00001');

-- The administration group maintains the fee catalogue.
INSERT INTO systab_benutzergruppe_rechte (Benutzergruppe_ID, Rootobject, Definition) VALUES
    (1, 'TFRAME_HMK_REHA_FKT_UDF', '<?xml version="1.0" encoding="UTF-8"?><TFRAME_HMK_REHA_FKT_UDF><Action_HMK_New Enabled="True"/></TFRAME_HMK_REHA_FKT_UDF>');

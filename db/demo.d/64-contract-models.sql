-- ================================================================ contract models
-- The services and cost rows of the demo models (db/demo.sql, 26-, 45-, 50-) and two more: one
-- that starts next month and one that has expired. Movanta Gesundheitsstudio collects to three
-- accounts. Flat rates, unit packages and weekday limits; monthly, in-advance, whole-interval
-- and one-off costs. Ids from 641 on.

INSERT INTO tab_bankverbindungen (BK_ID, Standort_ID, KLM_ID, BLZ, Kontonummer, Kontoinhaber, aktive, Beschreibung,
                                  Bearb_ID, Bearb_Datum) VALUES
    ('BK00000641', 1, 'DL00000001', 37040044, '6410064100', 'Movanta Gesundheitsstudio', 1, 'Kurskonto',
     1, CURDATE() - INTERVAL 200 DAY),
    ('BK00000642', 1, 'DL00000001', 12030000, '6420064200', 'Movanta Gesundheitsstudio', 1, 'Kartenkonto',
     1, CURDATE() - INTERVAL 200 DAY);

UPDATE tab_vertrag_dienstleister SET BK2_ID = 'BK00000641', BK3_ID = 'BK00000642'
WHERE Dienstleister_ID = 'DL00000001';

INSERT INTO tab_vertragsmodelle (VM_ID, Modellname, Modellname_Kurz, Beschreibung, AnzeigeTagesliste, AktivAb,
                                 AktivBis, Dienstleister_ID, BK_ID_Dienstleister, ZahlungsIntervall, ZahlungsArt,
                                 Abrechnung_Am) VALUES
    ('VM00000641', 'Rücken aktiv 12 Wochen', 'Rücken 12', 'Rückenschule montags und mittwochs, zweiwöchentlich bezahlt',
     'Rücken', LAST_DAY(CURDATE()) + INTERVAL 1 DAY, NULL, 'DL00000001', 'BK00000641', 17, 2, 15),
    ('VM00000642', 'Sommer-Special Aqua', 'Sommer', 'Aquafitness ohne Begrenzung, Sauna am Wochenende', 'Sommer',
     CURDATE() - INTERVAL 150 DAY, CURDATE() - INTERVAL 60 DAY, 'DL00000261', 'BK00000001', 11, 1, 0);

-- Wochentage: bit 0 switches the limit on, bits 1 to 7 are Sunday to Saturday.
INSERT INTO tab_vm_dienstleistungen (VM_ID, Dienstleistung_ID, DPZ, DPZ_Art, Wochentage) VALUES
    ('VM00000001', 1, 0, 'Flatrate', 0),
    ('VM00000001', 5, 1, 'Woche', 0),
    ('VM00000261', 4, 1, 'Woche', 41),
    ('VM00000262', 4, 10, 'Einheiten', 0),
    ('VM00000451', 1, 10, 'Einheiten', 0),
    ('VM00000451', 3, 8, 'Einheiten', 0),
    ('VM00000701', 1, 0, 'Flatrate', 0),
    ('VM00000701', 2, 2, 'Woche', 0),
    ('VM00000701', 5, 1, 'Woche', 0),
    ('VM00000702', 1, 10, 'Einheiten', 0),
    ('VM00000641', 3, 1, 'Woche', 21),
    ('VM00000642', 4, 0, 'Flatrate', 0),
    ('VM00000642', 5, 1, 'Tag', 131);

-- Kosten_Intervall 10 * t + k: 10 one-off, 12 monthly, 22 monthly in advance, 32 monthly in whole
-- months, 17 two-weekly, 11 weekly, 35 yearly in whole years, 41 weekly in advance and whole.
INSERT INTO tab_vertragsmodelle_kosten (VM_ID, Kosten_LFN, Kosten_Grund, Kosten_Bezeichnung, Kosten_Betrag,
                                        Kosten_Intervall) VALUES
    ('VM00000001', 1, 1, NULL, 49.90, 12),
    ('VM00000001', 2, 2, 'Aufnahme', 25.00, 10),
    ('VM00000001', 3, 3, 'Chipkarte', 9.00, 10),
    ('VM00000261', 1, 1, NULL, 39.00, 22),
    ('VM00000262', 1, 3, 'Zehnerkarte Bad', 89.00, 10),
    ('VM00000451', 1, 3, NULL, 120.00, 10),
    ('VM00000701', 1, 1, NULL, 59.90, 12),
    ('VM00000701', 2, 4, 'Jahresservice', 12.00, 35),
    ('VM00000702', 1, 1, 'Studioanteil', 15.00, 32),
    ('VM00000641', 1, 1, 'Kursgebühr', 30.00, 17),
    ('VM00000641', 2, 2, NULL, 10.00, 10),
    ('VM00000642', 1, 1, NULL, 24.90, 11),
    ('VM00000642', 2, 5, 'Handtuchservice', 5.00, 41);

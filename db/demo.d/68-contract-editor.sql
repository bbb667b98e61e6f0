-- What the contract editor of the customer card shows beside the studio contract VG00000001
-- (billed cost rows, see demo.sql): the contract VG00003101 bound to a prescription gets two
-- services, unbilled cost rows and visits of both services. Dated relative to the day the demo
-- database is made.

-- Equipment twice a week; aqua fitness once a week on any day (Wochentage 255).
INSERT INTO tab_vertrag_leistungen (Rezept_ID, Standort_ID, Leistung_ID, Typ, Dienstleistung_ID, DPZ, DPZ_Art,
                                    Wochentage) VALUES
    ('VG00003101', 1, 1, 2, 1, 2, 'Woche', 0),
    ('VG00003101', 1, 2, 2, 4, 1, 'Woche', 255);

-- A monthly fee in advance (22) and a one-off admission fee.
INSERT INTO tab_vertraege_kosten (Vertrag_ID, Standort_ID, Kosten_LFN, Kosten_Grund, Kosten_Bezeichnung, Kosten_Betrag,
                                  Kosten_Von, Kosten_Bis, Kosten_Intervall) VALUES
    ('VG00003101', 1, 1, 1, 'Monatsbeitrag', 29.00, CURDATE() - INTERVAL 235 DAY, NULL, 22),
    ('VG00003101', 1, 2, 2, 'Aufnahme', 15.00, CURDATE() - INTERVAL 235 DAY, CURDATE() - INTERVAL 235 DAY, 10);

-- Leistung bit 1 equipment, bit 2 aqua fitness; one visit uses both.
INSERT INTO tab_besuchsverlauf (Verlauf_ID, StandortID, RKV_ID, Datum, Leistung, Bemerkung) VALUES
    ('BV00681011', 1, 'VG00003101', CURDATE() - INTERVAL 15 DAY + INTERVAL 10 HOUR, 2, NULL),
    ('BV00681012', 1, 'VG00003101', CURDATE() - INTERVAL 12 DAY + INTERVAL 10 HOUR, 6, 'Aquafitness danach'),
    ('BV00681013', 1, 'VG00003101', CURDATE() - INTERVAL 8 DAY + INTERVAL 11 HOUR, 4, NULL),
    ('BV00681014', 1, 'VG00003101', CURDATE() - INTERVAL 5 DAY + INTERVAL 10 HOUR, 2, NULL);

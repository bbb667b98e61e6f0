-- ================================================================ contract services and counters
-- Lena Fischer's second contract, made from "Fitness Plus" (VM00000701, three services and two
-- cost rows, the model the new-contract dialog offers too) with two services added: five
-- services counted per week, month, day and as a flat rate, and visits that used several
-- services at once, so that the counters under her contract list show what is left and what is
-- spent. Dated relative to the day the demo database is made; ids from 681 on.

INSERT INTO tab_vertraege (Rezept_ID, StandortID, Kunden_ID, VM_ID, Vertragsabschluss, Dienstleister_ID,
                           BK_ID_Dienstleister, Erfass_ID, bearb_datum, ZahlungsIntervall, ZahlungsArt, Abrechnung_Am,
                           BK_ID, LastschriftErteilt, LastschriftVon, GueltigAb, GueltigBis, istFertig) VALUES
    ('VG00000681', 1, 'KN00000003', 'VM00000701', CURDATE() - INTERVAL 75 DAY, 'DL00000001', 'BK00000001',
     'MA00000002', TIMESTAMP(CURDATE() - INTERVAL 75 DAY, '16:20:00'), 12, 2, 1, 'BK00000002', 1,
     CURDATE() - INTERVAL 70 DAY, CURDATE() - INTERVAL 70 DAY, CURDATE() + INTERVAL 295 DAY, 0);

INSERT INTO tab_vertraege_laufzeit (Vertrag_ID, Standort_ID, Laufzeit_ID, LaufzeitStatus, VertragGueltigAb,
                                    VertragGueltigBis, KuendigungIntervall, VerlaengerungIntervall, Erfass_Datum,
                                    Erfass_ID) VALUES
    ('VG00000681', 1, 1, '0', CURDATE() - INTERVAL 70 DAY, CURDATE() + INTERVAL 295 DAY, '0012', '0012',
     CURDATE() - INTERVAL 75 DAY, 2);

-- Position n is bit n of a visit's Leistung; positions 4 and 5 came on top of the model's three.
INSERT INTO tab_vertrag_leistungen (Rezept_ID, Standort_ID, Leistung_ID, Typ, Dienstleistung_ID, DPZ, DPZ_Art,
                                    Wochentage) VALUES
    ('VG00000681', 1, 1, 2, 1, 0, 'Flatrate', 0),
    ('VG00000681', 1, 2, 2, 2, 2, 'Woche', 0),
    ('VG00000681', 1, 3, 2, 5, 1, 'Woche', 0),
    ('VG00000681', 1, 4, 2, 4, 4, 'Monat', 0),
    ('VG00000681', 1, 5, 2, 3, 1, 'Tag', 0);

INSERT INTO tab_vertraege_kosten (Vertrag_ID, Standort_ID, Kosten_LFN, Kosten_Grund, Kosten_Bezeichnung, Kosten_Betrag,
                                  Kosten_Von, Kosten_Bis, Kosten_Intervall) VALUES
    ('VG00000681', 1, 1, 1, NULL, 59.90, CURDATE() - INTERVAL 70 DAY, NULL, 12),
    ('VG00000681', 1, 2, 4, 'Jahresservice', 12.00, CURDATE() - INTERVAL 70 DAY, NULL, 35);

-- Visits before today: this week's courses with the flat rate and the sauna, the month's
-- aquafitness, and older ones that no period counts any more (bit 1 flat rate, 2 course, 3
-- sauna, 4 aquafitness, 5 back school).
INSERT INTO tab_besuchsverlauf (Verlauf_ID, StandortID, RKV_ID, Datum, Leistung, Bemerkung) VALUES
    ('BV00006801', 1, 'VG00000681', TIMESTAMP(CURDATE() - INTERVAL 1 DAY, '18:00:00'), 2 | 4 | 8, NULL),
    ('BV00006802', 1, 'VG00000681', TIMESTAMP(CURDATE() - INTERVAL 2 DAY, '10:00:00'), 16 | 32, NULL),
    ('BV00006803', 1, 'VG00000681', TIMESTAMP(CURDATE() - INTERVAL 4 DAY, '17:30:00'), 2 | 4, NULL),
    ('BV00006804', 1, 'VG00000681', TIMESTAMP(CURDATE() - INTERVAL 20 DAY, '09:15:00'), 2 | 16, NULL),
    ('BV00006805', 1, 'VG00000681', TIMESTAMP(CURDATE() - INTERVAL 45 DAY, '18:00:00'), 2 | 4, 'Probetraining');

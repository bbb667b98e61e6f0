-- Contract terms for the daily checks of the first login of a day: a pause beginning today, a
-- pause that ended yesterday and prolongs its contract, a notice deadline reached, an end passed
-- and two contracts bound to a cancelled prescription (one ends with it, EndetMitVO 1, one on the
-- 15th of its month, EndetMitVO 16). Open items for the contracts overview. Dated relative to the day the demo database is made.

INSERT INTO tab_rezepte (Rezept_ID, StandortID, Kunden_ID, RezeptArtID, KVK_ID, IK_lfd, GueltigAb, GueltigBis,
                         Anzahl, AbgebrochenAm, istFertig) VALUES
    ('FR00000675', 1, 'KN00000019', 2, 'KV00000114', 2, CURDATE() - INTERVAL 90 DAY, CURDATE() + INTERVAL 90 DAY, 24,
     CURDATE() - INTERVAL 5 DAY, 0);

INSERT INTO tab_vertraege (Rezept_ID, StandortID, Kunden_ID, VM_ID, Vertragsabschluss, Dienstleister_ID,
                           BK_ID_Dienstleister, Erfass_ID, ZahlungsIntervall, ZahlungsArt, Abrechnung_Am, GueltigAb,
                           GueltigBis, EndetMitVO, Verordnung_ID, istFertig) VALUES
    ('VG00000671', 1, 'KN00000015', 'VM00000001', CURDATE() - INTERVAL 200 DAY, 'DL00000001', 'BK00000001',
     'MA00000002', 12, 1, 1, CURDATE() - INTERVAL 200 DAY, CURDATE() + INTERVAL 165 DAY, 0, NULL, 0),
    ('VG00000672', 1, 'KN00000016', 'VM00000001', CURDATE() - INTERVAL 120 DAY, 'DL00000001', 'BK00000001',
     'MA00000002', 12, 3, 1, CURDATE() - INTERVAL 120 DAY, CURDATE() + INTERVAL 245 DAY, 0, NULL, 2),
    ('VG00000673', 1, 'KN00000017', 'VM00000001', CURDATE() - INTERVAL 345 DAY, 'DL00000001', 'BK00000001',
     'MA00000001', 12, 1, 1, CURDATE() - INTERVAL 345 DAY, CURDATE() + INTERVAL 20 DAY, 0, NULL, 0),
    ('VG00000674', 1, 'KN00000018', 'VM00000001', CURDATE() - INTERVAL 200 DAY, 'DL00000001', 'BK00000001',
     'MA00000001', 12, 1, 1, CURDATE() - INTERVAL 183 DAY, CURDATE() - INTERVAL 3 DAY, 0, NULL, 0),
    ('VG00000675', 1, 'KN00000019', 'VM00000001', CURDATE() - INTERVAL 88 DAY, 'DL00000001', 'BK00000001',
     'MA00000002', 12, 3, 1, CURDATE() - INTERVAL 88 DAY, NULL, 1, 'FR00000675', 0),
    ('VG00000676', 1, 'KN00000019', 'VM00000001', CURDATE() - INTERVAL 88 DAY, 'DL00000001', 'BK00000001',
     'MA00000002', 12, 3, 1, CURDATE() - INTERVAL 88 DAY, NULL, 16, 'FR00000675', 0);

INSERT INTO tab_vertraege_laufzeit (Vertrag_ID, Standort_ID, Laufzeit_ID, LaufzeitStatus, VertragGueltigAb,
                                    VertragGueltigBis, KuendigungIntervall, VerlaengerungIntervall, PauseBeginn,
                                    PauseEnde, PauseGrund, PauseModus, PauseKommentar, Erfass_Datum, Erfass_ID) VALUES
    ('VG00000671', 1, 1, '0', CURDATE() - INTERVAL 200 DAY, CURDATE() + INTERVAL 165 DAY, '0012', NULL,
     CURDATE(), CURDATE() + INTERVAL 13 DAY, '1', '1', 'Sommerurlaub', CURDATE() - INTERVAL 10 DAY, 2),
    ('VG00000672', 1, 1, '0', CURDATE() - INTERVAL 120 DAY, CURDATE() + INTERVAL 245 DAY, NULL, NULL,
     NULL, NULL, NULL, NULL, NULL, CURDATE() - INTERVAL 120 DAY, 2),
    ('VG00000672', 1, 2, '2', CURDATE() - INTERVAL 120 DAY, CURDATE() + INTERVAL 245 DAY, NULL, NULL,
     CURDATE() - INTERVAL 21 DAY, CURDATE() - INTERVAL 1 DAY, '2', '1', 'Knie-OP', CURDATE() - INTERVAL 21 DAY, 0),
    ('VG00000673', 1, 1, '0', CURDATE() - INTERVAL 345 DAY, CURDATE() + INTERVAL 20 DAY, '0012', '0013',
     NULL, NULL, NULL, NULL, NULL, CURDATE() - INTERVAL 345 DAY, 2),
    ('VG00000674', 1, 1, '0', CURDATE() - INTERVAL 183 DAY, CURDATE() - INTERVAL 3 DAY, NULL, NULL,
     NULL, NULL, NULL, NULL, NULL, CURDATE() - INTERVAL 200 DAY, 2),
    ('VG00000675', 1, 1, '0', CURDATE() - INTERVAL 88 DAY, NULL, NULL, '0012',
     NULL, NULL, NULL, NULL, NULL, CURDATE() - INTERVAL 88 DAY, 2),
    ('VG00000676', 1, 1, '0', CURDATE() - INTERVAL 88 DAY, NULL, NULL, '0012',
     NULL, NULL, NULL, NULL, NULL, CURDATE() - INTERVAL 88 DAY, 2);

INSERT INTO tab_vertraege_kosten (Vertrag_ID, Standort_ID, Kosten_LFN, Kosten_Grund, Kosten_Bezeichnung, Kosten_Betrag,
                                  Kosten_Von, Kosten_Bis, Kosten_Intervall)
SELECT Rezept_ID, 1, 1, 1, 'Monatsbeitrag', 34.50, GueltigAb, NULL, 12 FROM tab_vertraege
 WHERE Rezept_ID BETWEEN 'VG00000671' AND 'VG00000676';

-- Open items: Lange was asked for last month's fee, Keller has been reminded.
INSERT INTO tab_vertraege_rechnungen (Vertrag_ID, Standort_ID, IntervallEnde, ZahlungsIntervall, RechnungsDatum,
                                      ZahlungsBetrag, Status, StatusDatum) VALUES
    ('VG00000672', 1, LAST_DAY(CURDATE() - INTERVAL 1 MONTH), 12,
     DATE_FORMAT(CURDATE() - INTERVAL 1 MONTH, '%Y-%m-01'), 34.50, 2, DATE_FORMAT(CURDATE() - INTERVAL 1 MONTH, '%Y-%m-01')),
    ('VG00000671', 1, LAST_DAY(CURDATE() - INTERVAL 2 MONTH), 12,
     DATE_FORMAT(CURDATE() - INTERVAL 2 MONTH, '%Y-%m-01'), 34.50, 3, CURDATE() - INTERVAL 20 DAY);

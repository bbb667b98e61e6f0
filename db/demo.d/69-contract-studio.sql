-- ================================================================ the studio contract over its first year
-- Lena Fischer's studio contract VG00000001 (demo.sql) as the contract editor shows it: a course
-- service on Mondays and Wednesdays added in April, visits of all three services, a paid invoice
-- for every month up to December and a drinks flat rate from January that no invoice covers yet.
-- Dated within the contract's term, as demo.sql dates the contract.

-- Wochentage 21: the box "gültig am" (bit 0) with Monday (bit 2) and Wednesday (bit 4).
INSERT INTO tab_vertrag_leistungen (Rezept_ID, Standort_ID, Leistung_ID, Typ, Dienstleistung_ID, DPZ, DPZ_Art,
                                    GueltigAb, GueltigBis, Wochentage) VALUES
    ('VG00000001', 1, 3, 2, 2, 4, 'Monat', '2025-04-01', NULL, 21);

-- Billed up to 31 December: the monthly fee and the admission are protected, the flat rate is not.
INSERT INTO tab_vertraege_kosten (Vertrag_ID, Standort_ID, Kosten_LFN, Kosten_Grund, Kosten_Bezeichnung, Kosten_Betrag,
                                  Kosten_Von, Kosten_Bis, Kosten_Intervall) VALUES
    ('VG00000001', 1, 3, 5, 'Getränkeflatrate', 9.90, '2026-01-01', NULL, 22);

-- Paid by direct debit on the first of the following month.
INSERT INTO tab_vertraege_rechnungen (Vertrag_ID, Standort_ID, IntervallEnde, ZahlungsIntervall, ZahlungsBetrag,
                                      ZahlungsArt, Status, StatusDatum, RechnungsDatum, BKID_Kunde, BKID_Dienstleister)
SELECT 'VG00000001', 1, LAST_DAY(m.Monat), 12, 39.90, 2, 4, LAST_DAY(m.Monat) + INTERVAL 1 DAY,
       LAST_DAY(m.Monat) + INTERVAL 1 DAY, 'BK00000002', 'BK00000001'
  FROM (SELECT '2025-03-01' + INTERVAL n MONTH AS Monat
          FROM (SELECT 0 n UNION ALL SELECT 1 UNION ALL SELECT 2 UNION ALL SELECT 3 UNION ALL SELECT 4
                UNION ALL SELECT 5 UNION ALL SELECT 6 UNION ALL SELECT 7 UNION ALL SELECT 8 UNION ALL SELECT 9) d) m;

-- Leistung bit 1 equipment, bit 2 sauna, bit 3 course; ids from 690 on.
INSERT INTO tab_besuchsverlauf (Verlauf_ID, StandortID, RKV_ID, Datum, Leistung, Bemerkung) VALUES
    ('BV00006901', 1, 'VG00000001', '2025-02-11 18:10:00', 2 | 4, NULL),
    ('BV00006902', 1, 'VG00000001', '2025-02-20 07:45:00', 2, 'Einweisung Kraftgeräte'),
    ('BV00006903', 1, 'VG00000001', '2025-03-06 18:30:00', 2 | 4, NULL),
    ('BV00006904', 1, 'VG00000001', '2025-04-07 17:00:00', 2 | 8, 'Kurs Pilates'),
    ('BV00006905', 1, 'VG00000001', '2025-04-09 17:00:00', 8, 'Kurs Pilates'),
    ('BV00006906', 1, 'VG00000001', '2025-05-14 18:00:00', 2 | 4 | 8, NULL),
    ('BV00006907', 1, 'VG00000001', '2025-06-23 19:15:00', 2, 'Trainingsplan angepasst'),
    ('BV00006908', 1, 'VG00000001', '2025-09-03 17:00:00', 8, NULL),
    ('BV00006909', 1, 'VG00000001', '2025-10-20 18:20:00', 2 | 4, NULL),
    ('BV00006910', 1, 'VG00000001', '2025-12-10 17:45:00', 2 | 8, 'Rückenschmerzen, leichtes Training');

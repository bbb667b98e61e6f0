-- Read-only reference rows (salutations, titles, kinds, interval names, day table).
-- Runs once on an empty schema.
SET NAMES utf8mb4 COLLATE utf8mb4_unicode_ci;

-- Ids 1 to 3 carry meaning in code (letter salutations, check-in texts).
INSERT INTO tab_anreden (Anrede_ID, Anrede) VALUES
    (1, 'Herr'),
    (2, 'Frau'),
    (3, 'Firma');

INSERT INTO tab_titel (Titel_ID, Titel) VALUES
    (1, 'Dr.'),
    (2, 'Dr. med.'),
    (3, 'Prof.'),
    (4, 'Prof. Dr.'),
    (5, 'Dipl.-Ing.'),
    (6, 'Dipl.-Kfm.');

INSERT INTO tab_laender (Land_ID, Land) VALUES
    (1, 'Deutschland'),
    (2, 'Österreich'),
    (3, 'Schweiz'),
    (4, 'Niederlande'),
    (5, 'Belgien'),
    (6, 'Luxemburg'),
    (7, 'Frankreich'),
    (8, 'Dänemark'),
    (9, 'Polen'),
    (10, 'Tschechien'),
    (11, 'Italien'),
    (12, 'Spanien');

-- Kind 6 is the kind a contract row keeps; lists that mix prescriptions and contracts name it.
INSERT INTO tab_rezeptarten (RezeptArtID, RezeptArt, RezeptArtKurz) VALUES
    (1, 'Rehabilitationssport', 'RS'),
    (2, 'Funktionstraining', 'FT'),
    (3, 'Physiotherapie', 'PT'),
    (5, 'Ergotherapie', 'ET'),
    (6, 'Vertrag', 'VG');

-- Only the first three kinds are offered in pick lists.
INSERT INTO tab_kontaktart (Kontaktart_ID, Kontaktart) VALUES
    (1, 'Telefon'),
    (2, 'Mobilfunk'),
    (3, 'E-Mail / Internet'),
    (4, 'Instant Messaging');

-- The unit text follows a counter directly ("noch 2 von 3 in dieser Woche").
INSERT INTO tab_intervalle_bez (Intervall_Art, Uebrig) VALUES
    ('Einheiten', ' Einheiten'),
    ('Tag', ' heute'),
    ('Woche', ' in dieser Woche'),
    ('Monat', ' in diesem Monat'),
    ('Flatrate', ' (Flatrate)');

INSERT INTO tab_vertrag_dienstleistungen (Dienstleistung_ID, Bezeichnung, Typ) VALUES
    (1, 'Gerätetraining', 0),
    (2, 'Kursteilnahme', 0),
    (3, 'Rückenschule', 0),
    (4, 'Aquafitness', 0),
    (5, 'Sauna', 0),
    (6, 'Ernährungsberatung', 0);

INSERT INTO tab_vertraege_kostengruende (Kosten_Grund, Bezeichnung) VALUES
    (1, 'Mitgliedsbeitrag'),
    (2, 'Aufnahmegebühr'),
    (3, 'Kartengebühr'),
    (4, 'Verwaltungsgebühr'),
    (5, 'Zusatzleistung');

-- Every day from 2000-01-01 to 2060-12-31, from a cross join of digits (no recursion limits).
INSERT INTO tab_lookup_date (Datum)
SELECT DATE_ADD('2000-01-01', INTERVAL n DAY)
FROM (
    SELECT d1.d + 10 * d2.d + 100 * d3.d + 1000 * d4.d + 10000 * d5.d AS n
    FROM (SELECT 0 d UNION ALL SELECT 1 UNION ALL SELECT 2 UNION ALL SELECT 3 UNION ALL SELECT 4
          UNION ALL SELECT 5 UNION ALL SELECT 6 UNION ALL SELECT 7 UNION ALL SELECT 8 UNION ALL SELECT 9) d1
    CROSS JOIN (SELECT 0 d UNION ALL SELECT 1 UNION ALL SELECT 2 UNION ALL SELECT 3 UNION ALL SELECT 4
          UNION ALL SELECT 5 UNION ALL SELECT 6 UNION ALL SELECT 7 UNION ALL SELECT 8 UNION ALL SELECT 9) d2
    CROSS JOIN (SELECT 0 d UNION ALL SELECT 1 UNION ALL SELECT 2 UNION ALL SELECT 3 UNION ALL SELECT 4
          UNION ALL SELECT 5 UNION ALL SELECT 6 UNION ALL SELECT 7 UNION ALL SELECT 8 UNION ALL SELECT 9) d3
    CROSS JOIN (SELECT 0 d UNION ALL SELECT 1 UNION ALL SELECT 2 UNION ALL SELECT 3 UNION ALL SELECT 4
          UNION ALL SELECT 5 UNION ALL SELECT 6 UNION ALL SELECT 7 UNION ALL SELECT 8 UNION ALL SELECT 9) d4
    CROSS JOIN (SELECT 0 d UNION ALL SELECT 1 UNION ALL SELECT 2 UNION ALL SELECT 3 UNION ALL SELECT 4
          UNION ALL SELECT 5 UNION ALL SELECT 6 UNION ALL SELECT 7 UNION ALL SELECT 8 UNION ALL SELECT 9) d5
) days
WHERE n <= DATEDIFF('2060-12-31', '2000-01-01');

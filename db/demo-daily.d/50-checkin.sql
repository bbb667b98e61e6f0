-- ================================================================ today's check-in rows
-- scripts/run applies this on a day without visits at Mitte: Hans Vogt has his birthday today,
-- Renate Koch's corrected prescription was provided for billing today.
SET NAMES utf8mb4 COLLATE utf8mb4_unicode_ci;

UPDATE tab_kunden SET Geburtsdatum = CURDATE() - INTERVAL 70 YEAR
WHERE Kunden_ID = 'KN00000707' AND StandortID = 1;

DELETE FROM tab_rezepte_ar WHERE Rezept_ID = 'RR00000706' AND Standort_ID = 1;
INSERT INTO tab_rezepte_ar (Rezept_ID, Standort_ID, AR_Bis, Stufe, AR_Datum, IK_lfd, Benutzer_ID, EP, ATN) VALUES
    ('RR00000706', 1, CURDATE() - INTERVAL 1 DAY, 'bereitTA', NOW(), 1, 1, 0, 0);

-- ================================================================ today's course panel
-- Anna Müller stands in for the later morning group today: a one-day assignment and her
-- check-in counted there, so the day list's course panel shows a stand-in.
SET NAMES utf8mb4 COLLATE utf8mb4_unicode_ci;

INSERT INTO tab_kurse_zuordnungen (RKV_ID, Standort_ID, Serien_ID, GueltigAb, GueltigBis)
SELECT 'RR00000001', 1, Serien_ID, CURDATE(), CURDATE() FROM tab_kurs_serien
WHERE Kurs_ID = 'KL00000451' AND Standort_ID = 1 AND Zeit_Start = 570 AND DATEDIFF(CURDATE(), GueltigAb) % 7 = 0;

INSERT INTO tab_besuchsverlauf_details (Verlauf_ID, Standort_ID, Serien_ID)
SELECT v.Verlauf_ID, 1, s.Serien_ID FROM tab_besuchsverlauf v
CROSS JOIN tab_kurs_serien s
WHERE v.StandortID = 1 AND v.RKV_ID = 'RR00000001' AND v.Datum >= CURDATE() AND v.Datum < CURDATE() + INTERVAL 1 DAY
  AND v.Leistung & 126 AND s.Kurs_ID = 'KL00000451' AND s.Standort_ID = 1 AND s.Zeit_Start = 570
  AND DATEDIFF(CURDATE(), s.GueltigAb) % 7 = 0;

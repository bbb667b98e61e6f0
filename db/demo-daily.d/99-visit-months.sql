-- The month counts of this month's visits after today's check-ins (as demo.d/99-visit-months.sql).
DELETE FROM tab_besuchsverlauf_monate WHERE Monat = CURDATE() - INTERVAL DAYOFMONTH(CURDATE()) - 1 DAY;
INSERT INTO tab_besuchsverlauf_monate (RKV_ID, StandortID, Monat,
    BisTag01, BisTag02, BisTag03, BisTag04, BisTag05, BisTag06, BisTag07, BisTag08,
    BisTag09, BisTag10, BisTag11, BisTag12, BisTag13, BisTag14, BisTag15, BisTag16,
    BisTag17, BisTag18, BisTag19, BisTag20, BisTag21, BisTag22, BisTag23, BisTag24,
    BisTag25, BisTag26, BisTag27, BisTag28, BisTag29, BisTag30, BisTag31)
SELECT SQL_BIG_RESULT RKV_ID, StandortID, DATE(Datum) - INTERVAL DAYOFMONTH(Datum) - 1 DAY Monat,
       SUM(DAYOFMONTH(Datum) <= 1), SUM(DAYOFMONTH(Datum) <= 2), SUM(DAYOFMONTH(Datum) <= 3), SUM(DAYOFMONTH(Datum) <= 4),
       SUM(DAYOFMONTH(Datum) <= 5), SUM(DAYOFMONTH(Datum) <= 6), SUM(DAYOFMONTH(Datum) <= 7), SUM(DAYOFMONTH(Datum) <= 8),
       SUM(DAYOFMONTH(Datum) <= 9), SUM(DAYOFMONTH(Datum) <= 10), SUM(DAYOFMONTH(Datum) <= 11), SUM(DAYOFMONTH(Datum) <= 12),
       SUM(DAYOFMONTH(Datum) <= 13), SUM(DAYOFMONTH(Datum) <= 14), SUM(DAYOFMONTH(Datum) <= 15), SUM(DAYOFMONTH(Datum) <= 16),
       SUM(DAYOFMONTH(Datum) <= 17), SUM(DAYOFMONTH(Datum) <= 18), SUM(DAYOFMONTH(Datum) <= 19), SUM(DAYOFMONTH(Datum) <= 20),
       SUM(DAYOFMONTH(Datum) <= 21), SUM(DAYOFMONTH(Datum) <= 22), SUM(DAYOFMONTH(Datum) <= 23), SUM(DAYOFMONTH(Datum) <= 24),
       SUM(DAYOFMONTH(Datum) <= 25), SUM(DAYOFMONTH(Datum) <= 26), SUM(DAYOFMONTH(Datum) <= 27), SUM(DAYOFMONTH(Datum) <= 28),
       SUM(DAYOFMONTH(Datum) <= 29), SUM(DAYOFMONTH(Datum) <= 30), COUNT(*)
FROM tab_besuchsverlauf
WHERE Datum >= CURDATE() - INTERVAL DAYOFMONTH(CURDATE()) - 1 DAY
  AND Datum < CURDATE() - INTERVAL DAYOFMONTH(CURDATE()) - 1 DAY + INTERVAL 1 MONTH
GROUP BY RKV_ID, StandortID, Monat;
UPDATE tab_besuchsverlauf_monate m
JOIN tab_rezepte r ON r.Rezept_ID = m.RKV_ID AND r.StandortID = m.StandortID
SET m.Kunden_ID = r.Kunden_ID, m.RehaKatNr = r.RehaKatNr, m.RehaPosNr = r.RehaPosNr
WHERE m.Monat = CURDATE() - INTERVAL DAYOFMONTH(CURDATE()) - 1 DAY;

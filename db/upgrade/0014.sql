-- Version 13 -> 14: every visit counted per record, location and month, day by day
-- (data/domain/visit_months.h), which the turnover of a period reads instead of the period's
-- visits; filled from the visits as they stand. The step can run again after a failure.
CREATE TABLE IF NOT EXISTS tab_besuchsverlauf_monate (
    RKV_ID VARCHAR(10) NOT NULL,
    StandortID INT NOT NULL,
    Monat DATE NOT NULL,
    BisTag01 SMALLINT NOT NULL DEFAULT 0,
    BisTag02 SMALLINT NOT NULL DEFAULT 0,
    BisTag03 SMALLINT NOT NULL DEFAULT 0,
    BisTag04 SMALLINT NOT NULL DEFAULT 0,
    BisTag05 SMALLINT NOT NULL DEFAULT 0,
    BisTag06 SMALLINT NOT NULL DEFAULT 0,
    BisTag07 SMALLINT NOT NULL DEFAULT 0,
    BisTag08 SMALLINT NOT NULL DEFAULT 0,
    BisTag09 SMALLINT NOT NULL DEFAULT 0,
    BisTag10 SMALLINT NOT NULL DEFAULT 0,
    BisTag11 SMALLINT NOT NULL DEFAULT 0,
    BisTag12 SMALLINT NOT NULL DEFAULT 0,
    BisTag13 SMALLINT NOT NULL DEFAULT 0,
    BisTag14 SMALLINT NOT NULL DEFAULT 0,
    BisTag15 SMALLINT NOT NULL DEFAULT 0,
    BisTag16 SMALLINT NOT NULL DEFAULT 0,
    BisTag17 SMALLINT NOT NULL DEFAULT 0,
    BisTag18 SMALLINT NOT NULL DEFAULT 0,
    BisTag19 SMALLINT NOT NULL DEFAULT 0,
    BisTag20 SMALLINT NOT NULL DEFAULT 0,
    BisTag21 SMALLINT NOT NULL DEFAULT 0,
    BisTag22 SMALLINT NOT NULL DEFAULT 0,
    BisTag23 SMALLINT NOT NULL DEFAULT 0,
    BisTag24 SMALLINT NOT NULL DEFAULT 0,
    BisTag25 SMALLINT NOT NULL DEFAULT 0,
    BisTag26 SMALLINT NOT NULL DEFAULT 0,
    BisTag27 SMALLINT NOT NULL DEFAULT 0,
    BisTag28 SMALLINT NOT NULL DEFAULT 0,
    BisTag29 SMALLINT NOT NULL DEFAULT 0,
    BisTag30 SMALLINT NOT NULL DEFAULT 0,
    BisTag31 SMALLINT NOT NULL DEFAULT 0,
    PRIMARY KEY (Monat, RKV_ID, StandortID)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

DELETE FROM tab_besuchsverlauf_monate;

-- BisTagNN: the visits of the month up to and including day NN. Sorted rather than summed in a
-- temporary table, which would outgrow the server's memory for it: 3 million visits took 2 minutes
-- instead of 8 on the test machine.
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
GROUP BY RKV_ID, StandortID, Monat;

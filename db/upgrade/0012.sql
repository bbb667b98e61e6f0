-- Version 11 -> 12: the visits by date first, so that an evaluation over a period (the
-- controlling's turnover of a month) reads that period's visits alone instead of every visit of
-- every prescription. The index covers the prescription, so no row is read for it. Built online;
-- the statement can run again after a failure.
ALTER TABLE tab_besuchsverlauf ADD KEY IF NOT EXISTS Datum (Datum, RKV_ID, StandortID);

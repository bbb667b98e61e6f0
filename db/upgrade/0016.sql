-- Version 15 -> 16: the month rows of a prescription carry its customer and fee position
-- (data/domain/visit_months.h), so the turnover of a period needs no look-up of the prescription;
-- filled from the prescriptions as they stand. The step can run again after a failure.
ALTER TABLE tab_besuchsverlauf_monate
    ADD COLUMN IF NOT EXISTS Kunden_ID VARCHAR(10) NULL,
    ADD COLUMN IF NOT EXISTS RehaKatNr INT NULL,
    ADD COLUMN IF NOT EXISTS RehaPosNr VARCHAR(10) NULL,
    ADD KEY IF NOT EXISTS Rezept (RKV_ID, StandortID);

UPDATE tab_besuchsverlauf_monate m
JOIN tab_rezepte r ON r.Rezept_ID = m.RKV_ID AND r.StandortID = m.StandortID
SET m.Kunden_ID = r.Kunden_ID, m.RehaKatNr = r.RehaKatNr, m.RehaPosNr = r.RehaPosNr;

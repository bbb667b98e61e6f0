-- Version 16 -> 17: each prescription keeps the sum of its billing stages (data/domain/billing_state.h):
-- the last billed day and whether a stage is provided, so that the automatic provision reads no
-- stage rows; filled from the stages as they stand. Every statement can run again after a failure.
ALTER TABLE tab_rezepte
    ADD COLUMN IF NOT EXISTS AbgerechnetBis DATE NULL AFTER SigniertBis,
    ADD COLUMN IF NOT EXISTS Bereitgestellt TINYINT NOT NULL DEFAULT 0 AFTER AbgerechnetBis;

UPDATE tab_rezepte r
SET r.AbgerechnetBis = (SELECT MAX(a.AR_Bis) FROM tab_rezepte_ar a
                        WHERE a.Rezept_ID = r.Rezept_ID AND a.Standort_ID = r.StandortID AND a.Stufe IN ('TA', 'EA')),
    r.Bereitgestellt = EXISTS (SELECT 1 FROM tab_rezepte_ar a
                               WHERE a.Rezept_ID = r.Rezept_ID AND a.Standort_ID = r.StandortID
                                 AND a.Stufe IN ('bereitTA', 'bereitEA'));

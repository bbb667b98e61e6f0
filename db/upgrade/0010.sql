-- Version 9 -> 10: the visits of each prescription summed up on its row (data/domain/visit_summary.h),
-- which the automatic provision reads instead of every visit and signature; filled from the visits
-- as they stand. Both statements can run again after a failure.
ALTER TABLE tab_rezepte
    ADD COLUMN IF NOT EXISTS BesuchteEinheiten INT NOT NULL DEFAULT 0,
    ADD COLUMN IF NOT EXISTS BesuchtBis DATE NULL,
    ADD COLUMN IF NOT EXISTS UnsigniertBis DATE NULL;

UPDATE tab_rezepte r
LEFT JOIN (SELECT v.RKV_ID, v.StandortID, COUNT(*) Einheiten, MAX(DATE(v.Datum)) Bis,
                  MAX(IF(IFNULL(s.DS, '') <> '', NULL, DATE(v.Datum))) OhneSignatur
           FROM tab_besuchsverlauf v
           LEFT JOIN tab_besuchsverlauf_dsig s ON (s.Verlauf_ID = v.Verlauf_ID AND s.Standort_ID = v.StandortID)
           WHERE (v.Leistung & 126) <> 0
           GROUP BY v.RKV_ID, v.StandortID) u ON (u.RKV_ID = r.Rezept_ID AND u.StandortID = r.StandortID)
SET r.BesuchteEinheiten = IFNULL(u.Einheiten, 0), r.BesuchtBis = u.Bis, r.UnsigniertBis = u.OhneSignatur;

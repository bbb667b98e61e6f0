-- Version 14 -> 15: the visit summary of each prescription (data/domain/visit_summary.h) also holds
-- the day of its latest visit with a stored signature, so that a list can tell "no signed visit
-- since the last billing" without reading the visits; filled from the visits as they stand. The
-- stages' key of their prescription covers the stage too, so that the last billed day and the
-- count of stages of a prescription are read from the key alone. Every statement can run again
-- after a failure.
ALTER TABLE tab_rezepte
    ADD COLUMN IF NOT EXISTS SigniertBis DATE NULL AFTER UnsigniertBis;

UPDATE tab_rezepte r
LEFT JOIN (SELECT v.RKV_ID, v.StandortID, MAX(IF(IFNULL(s.DS, '') <> '', DATE(v.Datum), NULL)) MitSignatur
           FROM tab_besuchsverlauf v
           LEFT JOIN tab_besuchsverlauf_dsig s ON (s.Verlauf_ID = v.Verlauf_ID AND s.Standort_ID = v.StandortID)
           WHERE (v.Leistung & 126) <> 0
           GROUP BY v.RKV_ID, v.StandortID) u ON (u.RKV_ID = r.Rezept_ID AND u.StandortID = r.StandortID)
SET r.SigniertBis = u.MitSignatur;

-- Both keys anew, so that they keep the order of db/schema.sql.
ALTER TABLE tab_rezepte_ar
    DROP INDEX IF EXISTS Rezept,
    DROP INDEX IF EXISTS Lauf,
    ADD KEY Rezept (Rezept_ID, Standort_ID, AR_Bis, Stufe),
    ADD KEY Lauf (IK_lfd, AR_Datum);

-- ================================================================ visit summaries
-- The visits of each prescription summed up on its row (data/domain/visit_summary.h), which the
-- program's visit and signature writers keep: here from the visits of all parts above.
UPDATE tab_rezepte r SET
    r.BesuchteEinheiten = (SELECT COUNT(*) FROM tab_besuchsverlauf v
                           WHERE v.RKV_ID = r.Rezept_ID AND v.StandortID = r.StandortID AND (v.Leistung & 126) <> 0),
    r.BesuchtBis = (SELECT MAX(DATE(v.Datum)) FROM tab_besuchsverlauf v
                    WHERE v.RKV_ID = r.Rezept_ID AND v.StandortID = r.StandortID AND (v.Leistung & 126) <> 0),
    r.UnsigniertBis = (SELECT MAX(DATE(v.Datum)) FROM tab_besuchsverlauf v
                       LEFT JOIN tab_besuchsverlauf_dsig s ON (s.Verlauf_ID = v.Verlauf_ID AND s.Standort_ID = v.StandortID)
                       WHERE v.RKV_ID = r.Rezept_ID AND v.StandortID = r.StandortID AND (v.Leistung & 126) <> 0
                       AND IFNULL(s.DS, '') = ''),
    r.SigniertBis = (SELECT MAX(DATE(v.Datum)) FROM tab_besuchsverlauf v
                     JOIN tab_besuchsverlauf_dsig s ON (s.Verlauf_ID = v.Verlauf_ID AND s.Standort_ID = v.StandortID)
                     WHERE v.RKV_ID = r.Rezept_ID AND v.StandortID = r.StandortID AND (v.Leistung & 126) <> 0
                     AND IFNULL(s.DS, '') <> '');

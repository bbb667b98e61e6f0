-- The visit summaries of the prescriptions at Mitte after today's check-ins (as demo.d/99-visit-summaries.sql).
UPDATE tab_rezepte r
JOIN (SELECT v.RKV_ID, COUNT(*) n, MAX(DATE(v.Datum)) bis, MAX(IF(IFNULL(s.DS, '') = '', DATE(v.Datum), NULL)) offen,
             MAX(IF(IFNULL(s.DS, '') <> '', DATE(v.Datum), NULL)) signiert
      FROM tab_besuchsverlauf v
      LEFT JOIN tab_besuchsverlauf_dsig s ON (s.Verlauf_ID = v.Verlauf_ID AND s.Standort_ID = v.StandortID)
      WHERE v.StandortID = 1 AND (v.Leistung & 126) <> 0 GROUP BY v.RKV_ID) u ON (u.RKV_ID = r.Rezept_ID)
SET r.BesuchteEinheiten = u.n, r.BesuchtBis = u.bis, r.UnsigniertBis = u.offen, r.SigniertBis = u.signiert
WHERE r.StandortID = 1;

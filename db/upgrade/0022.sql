-- Version 21 -> 22: signatures taken before their visit's check-in are removed. Older versions left
-- the signature of a deleted visit behind, and the next visit given that number showed it as its
-- own. The check-in is the arrival a visit dated at its course's start keeps, else the visit's
-- time; a visit moved into a course since (it has a detail row) counts by its day. Can run again.
DELETE d FROM tab_besuchsverlauf_dsig d
    JOIN tab_besuchsverlauf v ON v.Verlauf_ID = d.Verlauf_ID AND v.StandortID = d.Standort_ID
    LEFT JOIN tab_tagesliste tl ON tl.Verlauf_ID = d.Verlauf_ID AND tl.Standort_ID = d.Standort_ID
    LEFT JOIN tab_besuchsverlauf_details det ON det.Verlauf_ID = d.Verlauf_ID AND det.Standort_ID = d.Standort_ID
WHERE d.Erfassungszeitpunkt < CASE WHEN tl.Ankunft IS NOT NULL THEN tl.Ankunft
                                   WHEN det.Verlauf_ID IS NOT NULL THEN DATE(v.Datum)
                                   ELSE v.Datum END;

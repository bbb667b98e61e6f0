-- Version 2 -> 3: a report name is given once per frame class and location. Of reports that
-- share one, the newest (last edited, then the highest id) stays; the others go with their
-- definitions. Run again after a failure, the deletes find nothing more to do.
DELETE d
FROM systab_reports_data d
JOIN systab_reports older ON older.Report_ID = d.Report_ID
JOIN systab_reports newer ON newer.Reportname = older.Reportname AND newer.FrameClassname = older.FrameClassname
    AND newer.Standort_ID = older.Standort_ID
    AND (IFNULL(newer.Bearbeitungsdatum, '1000-01-01'), newer.Report_ID)
        > (IFNULL(older.Bearbeitungsdatum, '1000-01-01'), older.Report_ID);

DELETE older
FROM systab_reports older
JOIN systab_reports newer ON newer.Reportname = older.Reportname AND newer.FrameClassname = older.FrameClassname
    AND newer.Standort_ID = older.Standort_ID
    AND (IFNULL(newer.Bearbeitungsdatum, '1000-01-01'), newer.Report_ID)
        > (IFNULL(older.Bearbeitungsdatum, '1000-01-01'), older.Report_ID);

ALTER TABLE systab_reports ADD UNIQUE KEY IF NOT EXISTS Reportname (Reportname, FrameClassname, Standort_ID);

-- Version 1 -> 2: the version table keeps when each version was reached. The row of version 1
-- stays without a time; the upgrade writes the time of each step it runs.
ALTER TABLE systab_schema_version ADD COLUMN IF NOT EXISTS Aktualisiert DATETIME NULL;

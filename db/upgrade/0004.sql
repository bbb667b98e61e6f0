-- Version 3 -> 4: the day-list row keeps when the front desk registered the arrival, so that
-- the five-minute rule of the check-in measures from it and not from a course's start.
ALTER TABLE tab_tagesliste ADD COLUMN IF NOT EXISTS Ankunft DATETIME NULL;

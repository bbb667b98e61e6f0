-- Version 12 -> 13: the invoices of contracts by status, so that the invoices screen reads the few
-- open invoices of a provider through it instead of years of paid ones. Built online; the
-- statement can run again after a failure.
ALTER TABLE tab_vertraege_rechnungen ADD KEY IF NOT EXISTS Status (Status);

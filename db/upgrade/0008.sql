-- Version 7 -> 8: contract invoices keep their amount in cents, as they are debited.
ALTER TABLE tab_vertraege_rechnungen MODIFY ZahlungsBetrag DECIMAL(12,2) NOT NULL DEFAULT 0.00;

-- Version 19 -> 20: a version of every contract invoice, new with each insert and update, so that
-- a desk changes or cancels an invoice only as its list showed it, even after another desk
-- cancelled and stored the same period again. Every stored invoice gets a number of its own.
-- Can run again.
ALTER TABLE tab_vertraege_rechnungen
    ADD COLUMN IF NOT EXISTS Version BIGINT UNSIGNED NOT NULL DEFAULT (UUID_SHORT());

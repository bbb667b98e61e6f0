-- Version 8 -> 9: a billed stage without visits has no average price (EP NULL); a reset stage
-- has neither price nor count.
ALTER TABLE tab_rezepte_ar MODIFY EP INT NULL DEFAULT 0, MODIFY ATN INT NULL DEFAULT 0;

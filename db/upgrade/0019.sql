-- Version 18 -> 19: the customers by surname across all locations, ties by number, with the
-- first name, so that a list of every location in that order ("Umsätze aus Verordnungen" of the
-- controlling) reads this key alone instead of sorting every customer. Can run again.
ALTER TABLE tab_kunden
    ADD KEY IF NOT EXISTS Nachname (Name_2, Kunden_ID, StandortID, Name_1);

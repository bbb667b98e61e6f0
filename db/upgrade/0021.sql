-- Version 20 -> 21: a visit number is given again only once no row names it any more: the new
-- visit's number is read above the highest one the visit's signature, detail, day-list and
-- blood-sugar rows name at the location, each through a key of its own. Signatures whose visit
-- was deleted (older versions stored them while another desk deleted the visit) are removed: they
-- would pass to the next visit given that number. Can run again.
ALTER TABLE tab_besuchsverlauf_details
    ADD KEY IF NOT EXISTS StandortVerlauf (Standort_ID, Verlauf_ID);
ALTER TABLE tab_besuchsverlauf_dsig
    ADD KEY IF NOT EXISTS StandortVerlauf (Standort_ID, Verlauf_ID);
ALTER TABLE tab_tagesliste
    ADD KEY IF NOT EXISTS StandortVerlauf (Standort_ID, Verlauf_ID);
ALTER TABLE tab_besuchsverlauf_diabwerte
    ADD KEY IF NOT EXISTS StandortVerlauf (Standort_ID, Verlauf_ID);

DELETE d FROM tab_besuchsverlauf_dsig d
    LEFT JOIN tab_besuchsverlauf v ON v.Verlauf_ID = d.Verlauf_ID AND v.StandortID = d.Standort_ID
WHERE v.Verlauf_ID IS NULL;

-- Version 17 -> 18: a key of the prescriptions with what the automatic provision tests before it
-- reads one (its open, unprovided prescriptions by their billing state and visit summary), so
-- that it reads only those that may be due. The step can run again after a failure.
ALTER TABLE tab_rezepte
    ADD KEY IF NOT EXISTS Bereitstellung (istFertig, Bereitgestellt, UnsigniertBis, AbgerechnetBis, GueltigAb);

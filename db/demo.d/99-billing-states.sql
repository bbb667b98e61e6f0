-- ================================================================ billing states
-- The billing stages of each prescription summed up on its row (data/domain/billing_state.h),
-- which the program's stage writers keep: here from the stages of all parts above.
UPDATE tab_rezepte r SET
    r.AbgerechnetBis = (SELECT MAX(a.AR_Bis) FROM tab_rezepte_ar a
                        WHERE a.Rezept_ID = r.Rezept_ID AND a.Standort_ID = r.StandortID AND a.Stufe IN ('TA', 'EA')),
    r.Bereitgestellt = EXISTS (SELECT 1 FROM tab_rezepte_ar a
                               WHERE a.Rezept_ID = r.Rezept_ID AND a.Standort_ID = r.StandortID
                                 AND a.Stufe IN ('bereitTA', 'bereitEA'));

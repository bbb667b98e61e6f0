-- ================================================================ prescription dialogs
-- What the dialogs for new and duplicated prescriptions, receipt numbers and past attendances
-- work on at Mitte: a doctor with two practice sites (a new prescription of hers gets no BSNR,
-- the site is chosen in the frame), a rehabilitation-sport prescription of 120 units with 37
-- used (its duplicate takes over 83) and a functional-training prescription with a fixed
-- approval period. Ids from 361 on, visits from 601 on.

INSERT INTO tab_aerzte (Arzt_ID, Name_1, Name_2, Bezeichnung, VertragsArztNr, Strasse, Ort_ID, Koronarsport,
                        istArchiv) VALUES
    ('MD00000030', 'Dr. med. Miriam Sommer', 'Orthopädin',
     'Orthopädische Gemeinschaftspraxis Mitte und Wedding', '789012356', 'Torstraße 120', 100001, 0, 0);

INSERT INTO tab_aerzte_bts (Betriebsstaette_ID, Arzt_ID, BSNR, Strasse, Ort_ID) VALUES
    ('BS00000030', 'MD00000030', '723456700', 'Torstraße 120', 100001),
    ('BS00000031', 'MD00000030', '723456800', 'Müllerstraße 45', 100002);

INSERT INTO tab_rezepte (Rezept_ID, StandortID, Kunden_ID, RezeptArtID, FormVersion, Erfassungdatum, Ausstellungsdatum, Arzt_ID, BSNR, KVK_ID, IK_lfd, Diagnose1, Diagnose2, Diagnose3, ICD10_HD, EmpfAnzProWoche, Sportart, UebungseinheitenEmpfohlen, EinheitenUndLaufzeit, Anzahl, DurchfuehrungProWoche, GueltigAb, GueltigBis, istLaengstensBis, Genehmigungsdatum, RehaKatNr, RehaPosNr) VALUES
    ('RR00000361', 1, 'KN00000013', 1, 2, '2025-01-08 10:20:00', '2025-01-06', 'MD00000030', '723456700', 'KV00000109', 1, 'Chronisches Zervikalsyndrom', 'Nackenschmerzen, eingeschränkte Kopfdrehung', 'Haltung und Beweglichkeit verbessern', 'M53.1', 2, 1, 2, 2, 120, 0, '2025-01-13', '2028-01-12', 1, '2025-01-10', 1, '604503'),
    ('FR00000362', 1, 'KN00000019', 2, 2, '2025-03-05 11:00:00', '2025-03-03', 'MD00000030', '723456800', 'KV00000114', 2, 'Polyarthrose der Fingergelenke', 'Schmerzhafte Greiffunktion', 'Gelenkbeweglichkeit erhalten', 'M15.0', 2, 2, 8, 1, 104, 2, '2025-03-10', '2026-03-09', 0, '2025-03-06', 1, '704505');

-- Twice a week from 13.01.2025 (Monday and Thursday), two absences among them; weekly water
-- gymnastics for the functional training.
INSERT INTO tab_besuchsverlauf (Verlauf_ID, StandortID, RKV_ID, Datum, Leistung, Bemerkung) VALUES
    ('BV00000601', 1, 'RR00000361', '2025-01-13 16:30:00', 2, NULL),
    ('BV00000602', 1, 'RR00000361', '2025-01-16 16:30:00', 2, NULL),
    ('BV00000603', 1, 'RR00000361', '2025-01-20 16:30:00', 2, NULL),
    ('BV00000604', 1, 'RR00000361', '2025-01-23 16:30:00', 2, NULL),
    ('BV00000605', 1, 'RR00000361', '2025-01-27 16:30:00', 2, NULL),
    ('BV00000606', 1, 'RR00000361', '2025-01-30 16:30:00', 2, NULL),
    ('BV00000607', 1, 'RR00000361', '2025-02-03 16:30:00', 2, NULL),
    ('BV00000608', 1, 'RR00000361', '2025-02-06 16:30:00', 2, NULL),
    ('BV00000609', 1, 'RR00000361', '2025-02-10 16:30:00', 2, NULL),
    ('BV00000610', 1, 'RR00000361', '2025-02-13 16:30:00', 2, NULL),
    ('BV00000611', 1, 'RR00000361', '2025-02-17 16:30:00', 1, 'krank'),
    ('BV00000612', 1, 'RR00000361', '2025-02-20 16:30:00', 2, NULL),
    ('BV00000613', 1, 'RR00000361', '2025-02-24 16:30:00', 2, NULL),
    ('BV00000614', 1, 'RR00000361', '2025-02-27 16:30:00', 2, NULL),
    ('BV00000615', 1, 'RR00000361', '2025-03-03 16:30:00', 2, NULL),
    ('BV00000616', 1, 'RR00000361', '2025-03-06 16:30:00', 2, NULL),
    ('BV00000617', 1, 'RR00000361', '2025-03-10 16:30:00', 2, NULL),
    ('BV00000618', 1, 'RR00000361', '2025-03-13 16:30:00', 2, NULL),
    ('BV00000619', 1, 'RR00000361', '2025-03-17 16:30:00', 2, NULL),
    ('BV00000620', 1, 'RR00000361', '2025-03-20 16:30:00', 2, NULL),
    ('BV00000621', 1, 'RR00000361', '2025-03-24 16:30:00', 2, NULL),
    ('BV00000622', 1, 'RR00000361', '2025-03-27 16:30:00', 128, 'entschuldigt'),
    ('BV00000623', 1, 'RR00000361', '2025-03-31 16:30:00', 2, NULL),
    ('BV00000624', 1, 'RR00000361', '2025-04-03 16:30:00', 2, NULL),
    ('BV00000625', 1, 'RR00000361', '2025-04-07 16:30:00', 2, NULL),
    ('BV00000626', 1, 'RR00000361', '2025-04-10 16:30:00', 2, NULL),
    ('BV00000627', 1, 'RR00000361', '2025-04-14 16:30:00', 2, NULL),
    ('BV00000628', 1, 'RR00000361', '2025-04-17 16:30:00', 2, NULL),
    ('BV00000629', 1, 'RR00000361', '2025-04-21 16:30:00', 2, NULL),
    ('BV00000630', 1, 'RR00000361', '2025-04-24 16:30:00', 2, NULL),
    ('BV00000631', 1, 'RR00000361', '2025-04-28 16:30:00', 2, NULL),
    ('BV00000632', 1, 'RR00000361', '2025-05-01 16:30:00', 2, NULL),
    ('BV00000633', 1, 'RR00000361', '2025-05-05 16:30:00', 2, NULL),
    ('BV00000634', 1, 'RR00000361', '2025-05-08 16:30:00', 2, NULL),
    ('BV00000635', 1, 'RR00000361', '2025-05-12 16:30:00', 2, NULL),
    ('BV00000636', 1, 'RR00000361', '2025-05-15 16:30:00', 2, NULL),
    ('BV00000637', 1, 'RR00000361', '2025-05-19 16:30:00', 2, NULL),
    ('BV00000638', 1, 'RR00000361', '2025-05-22 16:30:00', 2, NULL),
    ('BV00000639', 1, 'RR00000361', '2025-05-26 16:30:00', 2, NULL),
    ('BV00000640', 1, 'FR00000362', '2025-03-11 10:00:00', 2, 'Bewegungsbad'),
    ('BV00000641', 1, 'FR00000362', '2025-03-18 10:00:00', 2, NULL),
    ('BV00000642', 1, 'FR00000362', '2025-03-25 10:00:00', 2, NULL),
    ('BV00000643', 1, 'FR00000362', '2025-04-01 10:00:00', 2, NULL),
    ('BV00000644', 1, 'FR00000362', '2025-04-08 10:00:00', 2, 'Bewegungsbad'),
    ('BV00000645', 1, 'FR00000362', '2025-04-15 10:00:00', 2, NULL),
    ('BV00000646', 1, 'FR00000362', '2025-04-22 10:00:00', 2, NULL),
    ('BV00000647', 1, 'FR00000362', '2025-04-29 10:00:00', 2, NULL),
    ('BV00000648', 1, 'FR00000362', '2025-05-06 10:00:00', 2, 'Bewegungsbad'),
    ('BV00000649', 1, 'FR00000362', '2025-05-13 10:00:00', 2, NULL),
    ('BV00000650', 1, 'FR00000362', '2025-05-20 10:00:00', 2, NULL),
    ('BV00000651', 1, 'FR00000362', '2025-05-27 10:00:00', 2, NULL);

-- The rehabilitation sport is billed in part up to the end of March.
INSERT INTO tab_rezepte_ar (Rezept_ID, Standort_ID, AR_Bis, Stufe, AR_Datum, IK_lfd, Benutzer_ID, EP, ATN) VALUES
    ('RR00000361', 1, '2025-03-31', 'TA', '2025-04-02 09:00:00', 1, 1, 0, 21);

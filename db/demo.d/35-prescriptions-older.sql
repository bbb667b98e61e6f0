-- ================================================================ prescriptions (older form, remedies)
-- Rehabilitation sport and functional training on the form valid up to 06/2011 at Mitte: a heart
-- group with the doctor's extra data, a free count of approved units, functional training with an
-- illness; and remedy prescriptions: physiotherapy with two positions of the Ersatzkassen
-- catalogue, occupational therapy with home visits. Ids from 381 on, visits from 861 on.
SET NAMES utf8mb4 COLLATE utf8mb4_unicode_ci;

-- Mitte's IKs for physiotherapy and occupational therapy.
INSERT INTO tab_iknummern (IK_lfd, Standort_ID, RezeptArtID, IK_Nummer, IK_ID, IK_Modus, Beschreibung, AnzeigeRE, istAktiv) VALUES
    (4, 1, 3, '260000044', 1, 0, 'Physiotherapie Mitte', 'Movanta Physiotherapie Mitte', 1),
    (5, 1, 5, '260000055', 1, 0, 'Ergotherapie Mitte', 'Movanta Ergotherapie Mitte', 1);

-- Hilde Hahn is insured with the Techniker Krankenkasse (Ersatzkassen catalogues).
INSERT INTO tab_kundendaten_kvk (KVK_ID, StandortID, PatientenNr, Bearb_ID, Bearb_Datum, KK_Nummer, VKNR,
                                 VersichertenNr, Familienname, Vorname, Strasse, Ortsname, PLZ, Geburtsdatum,
                                 Versichertenstatus, Gueltigkeit, WohnsitzlaenderCode, istArchiv) VALUES
    ('KV00000136', 1, 'KN00000012', 1, '2025-03-01 09:05:00', '1575519', '72101', 'H100000556', 'Hahn', 'Hilde',
     'Schulstraße 12', 'Potsdam', '14467', '09011974', '1', '1229', 'D', 0);

INSERT INTO tab_rezepte (Rezept_ID, StandortID, Kunden_ID, RezeptArtID, FormVersion, Erfassungdatum, Ausstellungsdatum, Arzt_ID, BSNR, KVK_ID, IK_lfd, Diagnose1, Diagnose2, Diagnose3, EmpfAnzProWoche, BegruendungDurchfuehrungProWoche, Sportart, SonstigerEmpfohlenerRehasport, Sonderfaelle, UebungseinheitenEmpfohlen, HerzgruppenZusatzAngaben, Teilnahme_Laeuft, Erstteilnahme, GeplanteErstteilnahme, EinheitenUndLaufzeit, Anzahl, DurchfuehrungProWoche, GueltigAb, GueltigBis, istLaengstensBis, RehaKatNr, RehaPosNr) VALUES
    ('RR00000381', 1, 'KN00000017', 1, 1, '2010-04-12 10:00:00', '2010-04-08', 'MD00000002', '726543200', 'KV00000113', 1,
     'Koronare Herzkrankheit, Z. n. Myokardinfarkt 01/2010', 'Eingeschränkte kardiale Belastbarkeit', 'Steigerung der Belastbarkeit, Risikofaktoren senken',
     1, NULL, 1, NULL, 0, 4,
     CONCAT_WS(CHAR(13, 10 USING utf8mb4), 'BFD="2010-03-30"', 'EFR="48.0"', 'MBL="125.0"', 'MPL="142.0"', 'MHG="185.0"',
               'DB1="1.2"', 'DB2="1.5"', 'ABR="Erschöpfung, ST-Senkung 0,1 mV"', 'MED="ASS 100 mg, Bisoprolol 5 mg, Atorvastatin 40 mg"'),
     1, '2010-04-20', NULL, 3, 90, 0, '2010-04-15', '2012-10-08', 1, 2, '604506'),
    ('RR00000382', 1, 'KN00000019', 1, 1, '2011-05-17 11:30:00', '2011-05-16', 'MD00000001', '721234500', 'KV00000114', 1,
     'Chronische Lumbalgie', 'Muskuläre Dysbalance des Rumpfes', 'Rumpfstabilität verbessern',
     2, NULL, 5, NULL, 0, 1, NULL,
     1, NULL, '2011-06-01', 5, 80, 0, '2011-05-20', '2012-11-16', 1, 2, '604503'),
    ('FR00000383', 1, 'KN00000023', 2, 1, '2011-03-11 09:00:00', '2011-03-10', 'MD00000001', '721234500', 'KV00000118', 2,
     'Osteoporose mit Wirbelkörperfraktur', 'Schmerzen und Haltungsschwäche', 'Beweglichkeit erhalten, Sturzprophylaxe',
     2, NULL, 2, NULL, 8, 2, NULL,
     1, '2011-03-21', NULL, 2, 208, 2, '2011-03-18', '2013-03-10', 1, 2, '704505');

INSERT INTO tab_rezepte_pt (Rezept_ID, StandortID, Kunden_ID, RezeptArtID, Erfassungsdatum, Ausstellungsdatum, Arzt_ID, BSNR, KVK_ID, IK_lfd, Diagnose1, Diagnose2, Diagnose3, HM1, HMP1, VM1, DPW1, HM2, HMP2, VM2, DPW2, AbrechnungsKat_ID, Indikationsschluessel, Erstverordnung, Gruppentherapie, Hausbesuch, Therapiebericht, UnfallFolgen, BVG, EWRCH, Zuzahlungsbefreiung) VALUES
    ('PR00000384', 1, 'KN00000013', 3, '2025-05-27 09:00:00', '2025-05-26', 'MD00000001', '721234500', 'KV00000109', 4,
     'Lumboischialgie links, Bewegungseinschränkung der LWS', 'Schmerzreduktion, Verbesserung der Beweglichkeit', NULL,
     'Krankengymnastik', 20501, 6, 2, 'Manuelle Therapie', 21201, 6, 2, 'AK00000003', 'WS2', 1, 0, 0, 0, 0, 0, 0, 0),
    ('ER00000385', 1, 'KN00000012', 5, '2025-05-20 14:00:00', '2025-05-19', 'MD00000002', '726543200', 'KV00000136', 5,
     'Z. n. Schlaganfall mit Hemiparese rechts', 'Feinmotorik der rechten Hand, Selbständigkeit im Alltag',
     'Fortsetzung wegen langsamer Besserung', 'Motorisch-funktionelle Behandlung', 50305, 10, 2,
     'Sensomotorisch-perzeptive Behandlung', 50405, 10, 1, 'AK00000004', 'EN1', 2, 0, 1, 1, NULL, NULL, NULL, 1);

-- Visits: Leistung 2 is the unit of a rehabilitation prescription; for remedies 2 and 4 are
-- positions I and II, 16 and 32 their home visits, 64 the travel allowance.
INSERT INTO tab_besuchsverlauf (Verlauf_ID, StandortID, RKV_ID, Datum, Leistung, Bemerkung) VALUES
    ('BV00000861', 1, 'RR00000381', '2010-04-20 18:00:00', 2, 'Erstteilnahme Herzgruppe'),
    ('BV00000862', 1, 'RR00000381', '2010-04-27 18:00:00', 2, NULL),
    ('BV00000863', 1, 'RR00000381', '2010-05-04 18:00:00', 2, NULL),
    ('BV00000864', 1, 'RR00000381', '2010-05-11 18:00:00', 1, 'krank'),
    ('BV00000865', 1, 'RR00000381', '2010-05-18 18:00:00', 2, NULL),
    ('BV00000866', 1, 'RR00000381', '2010-05-25 18:00:00', 2, NULL),
    ('BV00000867', 1, 'RR00000382', '2011-06-01 17:00:00', 2, NULL),
    ('BV00000868', 1, 'RR00000382', '2011-06-06 17:00:00', 2, NULL),
    ('BV00000869', 1, 'RR00000382', '2011-06-08 17:00:00', 2, NULL),
    ('BV00000870', 1, 'FR00000383', '2011-03-21 10:00:00', 2, 'Bewegungsbad'),
    ('BV00000871', 1, 'FR00000383', '2011-03-24 10:00:00', 2, NULL),
    ('BV00000872', 1, 'FR00000383', '2011-03-28 10:00:00', 2, NULL),
    ('BV00000873', 1, 'PR00000384', '2025-06-02 08:30:00', 6, NULL),
    ('BV00000874', 1, 'PR00000384', '2025-06-05 08:30:00', 6, NULL),
    ('BV00000875', 1, 'PR00000384', '2025-06-09 08:30:00', 2, 'MT ausgefallen'),
    ('BV00000876', 1, 'PR00000384', '2025-06-12 08:30:00', 6, NULL),
    ('BV00000877', 1, 'ER00000385', '2025-05-22 10:00:00', 18, NULL),
    ('BV00000878', 1, 'ER00000385', '2025-05-27 10:00:00', 82, 'Wegepauschale'),
    ('BV00000879', 1, 'ER00000385', '2025-06-03 10:00:00', 36, NULL),
    ('BV00000880', 1, 'ER00000385', '2025-06-10 10:00:00', 18, NULL);

-- The heart group was billed up to the end of April 2010.
INSERT INTO tab_rezepte_ar (Rezept_ID, Standort_ID, AR_Bis, Stufe, AR_Datum, IK_lfd, BN, RN) VALUES
    ('RR00000381', 1, '2010-04-30', 'TA', '2010-05-03 09:00:00', 1, NULL, NULL);

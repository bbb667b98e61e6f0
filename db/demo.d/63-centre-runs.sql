-- Two more heart-group cases at Nord (IK 260000022) provided for billing, for a run to a data
-- centre of scripts/demo-centres (AS-Bremen, AS-Berlin or ARNI) beside the DMRZ demo of Lorenz,
-- Wendt and Schulze: Hartmann and Berger, never billed, with signed weekly visits; Hartmann's
-- scanned prescription goes along when the login dialog's box stays ticked. Ids from 6241 on.

INSERT INTO tab_kunden (StandortID, Kunden_ID, Name_1, Name_2, Strasse, Ort_ID, IstAktiv, Anrede_ID, Geburtsdatum,
                        Bearb_ID, Bearb_Datum) VALUES
    (2, 'KN00006241', 'Renate', 'Hartmann', 'Kastanienallee 12', 100003, 1, 2, '1953-08-19', 1, CURDATE() - INTERVAL 90 DAY),
    (2, 'KN00006242', 'Werner', 'Berger', 'Stargarder Straße 40', 100003, 1, 1, '1949-12-01', 1, CURDATE() - INTERVAL 90 DAY);

INSERT INTO tab_kunden_details (StandortID, Kunden_ID, Schichtdienst, Bearb_ID, Bearb_Datum)
    SELECT StandortID, Kunden_ID, 0, 1, Bearb_Datum FROM tab_kunden WHERE Kunden_ID IN ('KN00006241', 'KN00006242');

INSERT INTO tab_kundendaten_kvk (KVK_ID, StandortID, PatientenNr, Bearb_ID, Bearb_Datum, KK_Nummer, VKNR, VersichertenNr,
                                 Familienname, Vorname, Strasse, Ortsname, PLZ, Geburtsdatum, Versichertenstatus,
                                 Statusergaenzung, Gueltigkeit, WohnsitzlaenderCode, istArchiv) VALUES
    ('KV00006241', 2, 'KN00006241', 1, CURDATE() - INTERVAL 90 DAY, '1000001', '72100', 'H624100014', 'Hartmann', 'Renate',
     'Kastanienallee 12', 'Berlin', '10435', '19081953', '1', '1', DATE_FORMAT(CURDATE() + INTERVAL 3 YEAR, '%m%y'), 'D', 0),
    ('KV00006242', 2, 'KN00006242', 1, CURDATE() - INTERVAL 90 DAY, '1000001', '72100', 'B624200025', 'Berger', 'Werner',
     'Stargarder Straße 40', 'Berlin', '10437', '01121949', '3', '1', DATE_FORMAT(CURDATE() + INTERVAL 3 YEAR, '%m%y'), 'D', 0);

INSERT INTO tab_rezepte (Rezept_ID, StandortID, Kunden_ID, RezeptArtID, FormVersion, Erfassungdatum, Ausstellungsdatum,
                         Arzt_ID, BSNR, KVK_ID, IK_lfd, Diagnose1, EmpfAnzProWoche, EinheitenUndLaufzeit, Anzahl,
                         DurchfuehrungProWoche, GueltigAb, GueltigBis, Genehmigungsdatum, GKZ, RehaKatNr, RehaPosNr,
                         istFertig) VALUES
    ('RR00006241', 2, 'KN00006241', 1, 2, CURDATE() - INTERVAL 88 DAY + INTERVAL 9 HOUR, CURDATE() - INTERVAL 90 DAY,
     'MD00000001', '721234500', 'KV00006241', 1, 'Koronare Herzkrankheit', 1, 1, 90, 0,
     CURDATE() - INTERVAL 80 DAY, CURDATE() + INTERVAL 460 DAY, CURDATE() - INTERVAL 84 DAY, 'G-2231', 1, '604504', 0),
    ('RR00006242', 2, 'KN00006242', 1, 2, CURDATE() - INTERVAL 88 DAY + INTERVAL 9 HOUR, CURDATE() - INTERVAL 90 DAY,
     'MD00000002', '726543200', 'KV00006242', 1, 'Zustand nach Herzinfarkt', 1, 1, 90, 0,
     CURDATE() - INTERVAL 80 DAY, CURDATE() + INTERVAL 460 DAY, CURDATE() - INTERVAL 84 DAY, 'G-2232', 1, '604504', 0);

-- Weekly visits at 17:30 up to five days ago.
INSERT INTO tab_besuchsverlauf (Verlauf_ID, StandortID, RKV_ID, Datum, Leistung)
    SELECT CONCAT('BV00', p.n * 100 + seq), 2, CONCAT('RR0000', p.n),
           CURDATE() - INTERVAL (75 - 7 * seq) DAY + INTERVAL 1050 MINUTE, 2
    FROM seq_0_to_10 JOIN (SELECT 6241 n UNION ALL SELECT 6242) p;

INSERT INTO tab_rezepte_ar (Rezept_ID, Standort_ID, AR_Bis, Stufe, AR_Datum, IK_lfd, Benutzer_ID, BN, RN, EP, ATN) VALUES
    ('RR00006241', 2, '2999-12-31', 'bereitTA', CURDATE() - INTERVAL 2 DAY + INTERVAL 11 HOUR, 1, 1, NULL, NULL, 0, 0),
    ('RR00006242', 2, '2999-12-31', 'bereitTA', CURDATE() - INTERVAL 2 DAY + INTERVAL 11 HOUR, 1, 1, NULL, NULL, 0, 0);
-- The course leader and the provider signed them as Nord's other provided stages.
UPDATE tab_rezepte_ar SET Signatur_ID_UEL = 'SU00006231', Signatur_ID_LEB = 'SL00006231'
    WHERE Standort_ID = 2 AND Stufe = 'bereitTA' AND Rezept_ID IN ('RR00006241', 'RR00006242');

-- Every visit signed on the pad.
INSERT INTO tab_besuchsverlauf_dsig (Verlauf_ID, Standort_ID, DS, Erfassungszeitpunkt)
    SELECT v.Verlauf_ID, 2,
           CONCAT('MVSIG1\narea=800,480\nwho=', k.Name_1, ' ', k.Name_2, '\nwhy=Teilnahmebestätigung Rehasport\nwhen=',
                  DATE_FORMAT(v.Datum, '%Y-%m-%dT%H:%i:%s'),
                  '\nstroke=80,300,480,0;120,230,520,50;160,280,560,100;200,220,600,150;240,300,640,200',
                  '\nstroke=380,260,820,600;430,220,850,660;470,280,880,720\nend\n'),
           v.Datum + INTERVAL 2 MINUTE
    FROM tab_besuchsverlauf v
    JOIN tab_rezepte r ON r.Rezept_ID = v.RKV_ID AND r.StandortID = v.StandortID
    JOIN tab_kunden k ON k.Kunden_ID = r.Kunden_ID AND k.StandortID = r.StandortID
    WHERE v.RKV_ID IN ('RR00006241', 'RR00006242') AND v.StandortID = 2;

-- Hartmann's scanned prescription (a one-page PDF).
INSERT INTO tab_kunden_dokumente (Dokument_ID, Standort_ID, Kunden_ID, Bezeichnung, Dateiname, DocType, DocZuordnung,
                                  Archiviert, Erfasser_ID, Erfass_Datum) VALUES
    ('DM00006241', 2, 'KN00006241', 'Verordnung Herzgruppe', 'Verordnung Hartmann.pdf', 2, 'RR00006241', 0, 1,
     CURDATE() - INTERVAL 88 DAY + INTERVAL 9 HOUR);
INSERT INTO tab_kunden_dokumente_daten (Dokument_ID, Standort_ID, Data) VALUES
    ('DM00006241', 2, CONCAT('%PDF-1.4\n1 0 obj<</Type/Catalog/Pages 2 0 R>>endobj\n',
                             '2 0 obj<</Type/Pages/Kids[3 0 R]/Count 1>>endobj\n',
                             '3 0 obj<</Type/Page/Parent 2 0 R/MediaBox[0 0 595 842]>>endobj\n',
                             'trailer<</Root 1 0 R>>\n%%EOF\n'));

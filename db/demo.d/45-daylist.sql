-- ================================================================ day list
-- Changing rooms and lockers of both locations, digital signatures at Mitte, the map of providers
-- to courses, remarks in every state, a customer in two courses on every weekday, a physiotherapy
-- prescription, a customer with a prescription and a contract counted in units, and earlier visits
-- for the visit history. Today's visits come from db/demo-daily.d/45-daylist.sql, which
-- scripts/run applies on a day that has none. Ids from 451 on.

INSERT INTO tab_umkleiden (Umkleide_ID, Standort_ID, Bezeichnung, Geschlecht, Gesperrt) VALUES
    ('H1', 1, 'Herren', 1, 0),
    ('D1', 1, 'Damen', 2, 0),
    ('F1', 1, 'Familienkabine', 3, 0),
    ('H2', 1, 'Herren Sauna (Umbau)', 1, 1),
    ('H1', 2, 'Herren Nord', 1, 0),
    ('D1', 2, 'Damen Nord', 2, 0);

INSERT INTO tab_schraenke (Schrank_ID, Umkleide_ID, Standort_ID, gesperrt) VALUES
    ('101', 'H1', 1, 0), ('102', 'H1', 1, 0), ('103', 'H1', 1, 0), ('104', 'H1', 1, 0), ('105', 'H1', 1, 1),
    ('106', 'H1', 1, 0), ('107', 'H1', 1, 0), ('108', 'H1', 1, 0),
    ('201', 'D1', 1, 0), ('202', 'D1', 1, 0), ('203', 'D1', 1, 0), ('204', 'D1', 1, 0), ('205', 'D1', 1, 0),
    ('206', 'D1', 1, 0), ('207', 'D1', 1, 0), ('208', 'D1', 1, 0),
    ('301', 'F1', 1, 0), ('302', 'F1', 1, 0),
    ('11', 'H1', 2, 0), ('12', 'H1', 2, 0), ('21', 'D1', 2, 0), ('22', 'D1', 2, 0);

-- The map gives each provider its courses (numbers of Kurs_ID):
-- rehabilitation sport 1, functional training 2, the studio's contracts -1.
INSERT INTO systab_global_values (name, value, Standort_ID) VALUES
    ('KursZuDienstleister', '1=1+901+903+451,2=902,-1=904+451', 1);

INSERT INTO tab_kunden (StandortID, Kunden_ID, Name_1, Name_2, Strasse, Ort_ID, IstAktiv, Anrede_ID,
                        Geburtsdatum, Bearb_ID, Bearb_Datum) VALUES
    (1, 'KN00000451', 'Brigitte', 'Vogel', 'Ackerstraße 40', 100001, 1, 2, '1957-02-11', 1, '2025-01-05 09:00:00'),
    (1, 'KN00000452', 'Jürgen', 'Hartmann', 'Brunnenstraße 9', 100003, 1, 1, '1963-09-30', 1, '2025-02-03 10:00:00'),
    (1, 'KN00000453', 'Sophie', 'Lehmann', 'Zionskirchstraße 2', 100002, 1, 2, '1979-04-18', 1, '2025-02-10 16:00:00');

INSERT INTO tab_kunden_details (StandortID, Kunden_ID, Schichtdienst, Bearb_ID, Bearb_Datum) VALUES
    (1, 'KN00000451', 0, 1, '2025-01-05 09:00:00'),
    (1, 'KN00000452', 0, 1, '2025-02-03 10:00:00'),
    (1, 'KN00000453', 1, 1, '2025-02-10 16:00:00');

-- Brigitte Vogel's card ran out at the end of last year: the day list shows its validity in red.
INSERT INTO tab_kundendaten_kvk (KVK_ID, StandortID, PatientenNr, Bearb_ID, Bearb_Datum, KK_Nummer, VKNR,
                                 VersichertenNr, Familienname, Vorname, Strasse, Ortsname, PLZ, Geburtsdatum,
                                 Versichertenstatus, Gueltigkeit, WohnsitzlaenderCode, istArchiv) VALUES
    ('KV00000451', 1, 'KN00000451', 1, '2025-01-05 09:05:00', '1000001', '72102', 'V451000451',
     'Vogel', 'Brigitte', 'Ackerstraße 40', 'Berlin', '10115', '11021957', '5', '1224', 'D', 0),
    ('KV00000452', 1, 'KN00000452', 1, '2025-02-03 10:05:00', '2000002', '72101', 'H452000452',
     'Hartmann', 'Jürgen', 'Brunnenstraße 9', 'Berlin', '13347', '30091963', '1', '0930', 'D', 0),
    ('KV00000453', 1, 'KN00000453', 1, '2025-02-10 16:05:00', '3000003', '72103', 'L453000453',
     'Lehmann', 'Sophie', 'Zionskirchstraße 2', 'Berlin', '10437', '18041979', '1', '1129', 'D', 0);

INSERT INTO tab_kontakte (Kontakt_ID, StandortID, KAM_ID, Kontaktart_ID, Kontakt, Bemerkungen, istPrivat) VALUES
    ('KO00000451', 1, 'KN00000451', 1, '030 4455661', 'vormittags', 1),
    ('KO00000452', 1, 'KN00000451', 3, 'brigitte.vogel@example.org', '', 1),
    ('KO00000453', 1, 'KN00000453', 2, '0171 4530453', '', 1);

INSERT INTO tab_bankverbindungen (BK_ID, Standort_ID, KLM_ID, BLZ, Kontonummer, Kontoinhaber, aktive, Beschreibung,
                                  Bearb_ID, Bearb_Datum) VALUES
    ('BK00000451', 1, 'KN00000453', 10010010, '4530045300', 'Sophie Lehmann', 1, 'Girokonto',
     1, '2025-02-10 16:10:00');

-- Remarks in every state: open (due and without date), internal task, done, internal and done.
INSERT INTO tab_kunden_bemerkungen (Kunden_ID, Standort_ID, Erfasser_ID, Erfass_Datum, Bemerkung, Notizen, Faellig,
                                    Erledigt, Zustaendig_istGruppe, Zustaendig_ID) VALUES
    ('KN00000451', 1, 2, '2025-03-03 08:10:00', 'Neue Versichertenkarte mitbringen lassen.', NULL,
     CURDATE() + INTERVAL 7 DAY, 0, 0, 2),
    ('KN00000451', 1, 1, '2025-03-03 08:10:00', 'Folgeverordnung beim Arzt anfragen.', 'Praxis Dr. Wagner',
     NULL, 0, 1, 1),
    ('KN00000451', 1, 2, '2025-02-20 11:00:00', 'Rückruf wegen Kurswechsel.', NULL, '2025-02-25', 2, 0, 2),
    ('KN00000451', 1, 2, '2025-01-15 09:30:00', 'Adresse aktualisiert.', NULL, '2025-01-20', 1, 0, 2),
    ('KN00000451', 1, 1, '2025-01-10 14:00:00', 'Zuzahlung geprüft.', NULL, '2025-01-12', 3, 1, 1),
    ('KN00000453', 1, 2, '2025-03-04 17:00:00', 'Wünscht Probetraining Aquafitness.', NULL, NULL, 0, 0, 2);

INSERT INTO tab_rezepte (Rezept_ID, StandortID, Kunden_ID, RezeptArtID, FormVersion, Erfassungdatum, Ausstellungsdatum,
                         Arzt_ID, BSNR, KVK_ID, IK_lfd, Diagnose1, ICD10_HD, EmpfAnzProWoche, DurchfuehrungProWoche,
                         Anzahl, GueltigAb, GueltigBis, Genehmigungsdatum, RehaKatNr, RehaPosNr) VALUES
    ('RR00000451', 1, 'KN00000451', 1, 2, '2025-01-05 09:10:00', '2024-12-30', 'MD00000001', '721234500',
     'KV00000451', 1, 'Lumbalgie', 'M54.5', 3, 0, 120, '2025-01-06', '2027-12-31', '2025-01-05', 1, '604503'),
    ('RR00000453', 1, 'KN00000453', 1, 2, '2025-02-10 16:15:00', '2025-02-05', 'MD00000002', '726543200',
     'KV00000453', 1, 'Zustand nach Bandscheibenvorfall', 'M51.2', 2, 0, 50, '2025-02-10', '2027-02-09',
     '2025-02-10', 1, '604503');

INSERT INTO tab_rezepte_pt (Rezept_ID, StandortID, Kunden_ID, RezeptArtID, Erfassungsdatum, Ausstellungsdatum,
                            Arzt_ID, BSNR, KVK_ID, IK_lfd, Diagnose1, HM1, HM2, VM1, VM2, DPW1, DPW2) VALUES
    ('PR00000452', 1, 'KN00000452', 3, '2025-02-03 10:10:00', '2025-02-01', 'MD00000001', '721234500',
     'KV00000452', 0, 'Schulter-Arm-Syndrom', 'Krankengymnastik', 'Wärmetherapie', 10, 6, 2, 1);

-- A card for ten visits of the studio and the back school.
INSERT INTO tab_vertragsmodelle (VM_ID, Modellname, Modellname_Kurz, Beschreibung, AnzeigeTagesliste, AktivAb,
                                 Dienstleister_ID, BK_ID_Dienstleister, ZahlungsIntervall, ZahlungsArt, Abrechnung_Am) VALUES
    ('VM00000451', 'Zehnerkarte Studio', 'Karte 10', 'Zehn Besuche Gerätetraining, acht Rückenschule', 'Karte',
     '2024-01-01', 'DL00000001', 'BK00000001', 0, 2, 1);

INSERT INTO tab_vertraege (Rezept_ID, StandortID, Kunden_ID, VM_ID, Vertragsabschluss, Dienstleister_ID,
                           BK_ID_Dienstleister, Erfass_ID, bearb_datum, ZahlungsIntervall, ZahlungsArt, Abrechnung_Am,
                           BK_ID, LastschriftErteilt, LastschriftVon, GueltigAb, GueltigBis, istFertig) VALUES
    ('VG00000451', 1, 'KN00000453', 'VM00000451', '2025-02-10', 'DL00000001', 'BK00000001', 'MA00000002',
     '2025-02-10 16:20:00', 0, 2, 1, 'BK00000451', 1, '2025-02-10', '2025-02-10', '2027-02-09', 0);

INSERT INTO tab_vertrag_leistungen (Rezept_ID, Standort_ID, Leistung_ID, Typ, Dienstleistung_ID, DPZ, DPZ_Art, Wochentage) VALUES
    ('VG00000451', 1, 1, 2, 1, 10, 'Einheiten', 0),
    ('VG00000451', 1, 3, 2, 3, 8, 'Einheiten', 0);

-- Morning exercise twice a day on every weekday: 08:00 and 09:30.
INSERT INTO tab_kurse (Kurs_ID, Standort_ID, Bezeichnung, Beschreibung, GueltigAb, GueltigBis, istAktiv, MaxTeilnehmer) VALUES
    ('KL00000451', 1, 'Bewegung am Vormittag', 'Rehabilitationssport Orthopädie, zwei Gruppen am Vormittag',
     '2025-01-06', NULL, 1, 14);

INSERT INTO tab_kurs_serien (Serien_ID, Kurs_ID, Standort_ID, GueltigAb, GueltigBis, Zeit_Start, Zeit_Ende,
                             SerieIntervall, Bezeichnung, Kursort_ID, Kursleiter_ID) VALUES
    ('TM00000451', 'KL00000451', 1, '2025-01-06', NULL, 480, 525, 2, 'Vormittag 1 (Mo)', 1, 'MA00000001'),
    ('TM00000452', 'KL00000451', 1, '2025-01-06', NULL, 570, 615, 2, 'Vormittag 2 (Mo)', 2, 'MA00000001'),
    ('TM00000453', 'KL00000451', 1, '2025-01-07', NULL, 480, 525, 2, 'Vormittag 1 (Di)', 1, 'MA00000901'),
    ('TM00000454', 'KL00000451', 1, '2025-01-07', NULL, 570, 615, 2, 'Vormittag 2 (Di)', 2, 'MA00000901'),
    ('TM00000455', 'KL00000451', 1, '2025-01-08', NULL, 480, 525, 2, 'Vormittag 1 (Mi)', 1, 'MA00000001'),
    ('TM00000456', 'KL00000451', 1, '2025-01-08', NULL, 570, 615, 2, 'Vormittag 2 (Mi)', 2, 'MA00000001'),
    ('TM00000457', 'KL00000451', 1, '2025-01-09', NULL, 480, 525, 2, 'Vormittag 1 (Do)', 1, 'MA00000902'),
    ('TM00000458', 'KL00000451', 1, '2025-01-09', NULL, 570, 615, 2, 'Vormittag 2 (Do)', 2, 'MA00000902'),
    ('TM00000459', 'KL00000451', 1, '2025-01-10', NULL, 480, 525, 2, 'Vormittag 1 (Fr)', 1, 'MA00000001'),
    ('TM00000460', 'KL00000451', 1, '2025-01-10', NULL, 570, 615, 2, 'Vormittag 2 (Fr)', 2, 'MA00000001'),
    ('TM00000461', 'KL00000451', 1, '2025-01-11', NULL, 480, 525, 2, 'Vormittag 1 (Sa)', 1, 'MA00000901'),
    ('TM00000462', 'KL00000451', 1, '2025-01-11', NULL, 570, 615, 2, 'Vormittag 2 (Sa)', 2, 'MA00000901'),
    ('TM00000463', 'KL00000451', 1, '2025-01-12', NULL, 480, 525, 2, 'Vormittag 1 (So)', 1, 'MA00000902'),
    ('TM00000464', 'KL00000451', 1, '2025-01-12', NULL, 570, 615, 2, 'Vormittag 2 (So)', 2, 'MA00000902');

-- Brigitte Vogel in both groups of every day; Sophie Lehmann's prescription and card in the early one.
INSERT INTO tab_kurse_zuordnungen (RKV_ID, Standort_ID, Serien_ID, GueltigAb, GueltigBis)
SELECT 'RR00000451', 1, Serien_ID, '2025-01-06', NULL FROM tab_kurs_serien
WHERE Kurs_ID = 'KL00000451' AND Standort_ID = 1;
INSERT INTO tab_kurse_zuordnungen (RKV_ID, Standort_ID, Serien_ID, GueltigAb, GueltigBis)
SELECT RKV_ID, 1, Serien_ID, '2025-02-10', NULL FROM tab_kurs_serien
CROSS JOIN (SELECT 'RR00000453' RKV_ID UNION ALL SELECT 'VG00000451') r
WHERE Kurs_ID = 'KL00000451' AND Standort_ID = 1 AND Zeit_Start = 480;

-- Earlier visits for the history: the two groups of last week's days, the studio card twice.
INSERT INTO tab_besuchsverlauf (Verlauf_ID, StandortID, RKV_ID, Datum, Leistung, Bemerkung) VALUES
    ('BV00004501', 1, 'RR00000451', '2025-03-03 08:00:00', 2, NULL),
    ('BV00004502', 1, 'RR00000451', '2025-03-03 09:30:00', 2, NULL),
    ('BV00004503', 1, 'RR00000451', '2025-03-05 08:00:00', 2, NULL),
    ('BV00004504', 1, 'RR00000451', '2025-03-07 08:00:00', 1, 'K'),
    ('BV00004505', 1, 'RR00000453', '2025-03-04 08:00:00', 2, NULL),
    ('BV00004506', 1, 'VG00000451', '2025-03-04 08:00:00', 2, NULL),
    ('BV00004507', 1, 'VG00000451', '2025-03-06 18:00:00', 10, NULL);

INSERT INTO tab_besuchsverlauf_details (Verlauf_ID, Standort_ID, Serien_ID) VALUES
    ('BV00004501', 1, 'TM00000451'),
    ('BV00004502', 1, 'TM00000452'),
    ('BV00004503', 1, 'TM00000455'),
    ('BV00004505', 1, 'TM00000453');

INSERT INTO tab_tagesliste (Verlauf_ID, Standort_ID, Umkleide_ID, Schrank_ID, Ende) VALUES
    ('BV00004501', 1, 'D1', '203', '09:20:00'),
    ('BV00004502', 1, 'D1', '203', '10:20:00'),
    ('BV00004503', 1, 'D1', '205', '08:55:00'),
    ('BV00004505', 1, 'D1', '201', '09:00:00'),
    ('BV00004506', 1, 'D1', '201', '09:00:00'),
    ('BV00004507', 1, 'F1', '302', '19:15:00');

-- A small demo provider: two locations, users, groups, customers.
-- Nobody can log in with the users' empty passwords; the run script sets the
-- administrator's password itself.
SET NAMES utf8mb4 COLLATE utf8mb4_unicode_ci;

-- ---------------------------------------------------------------- locations and users

INSERT INTO tab_standorte (Standort_ID, BezeichnungKurz, Bezeichnung, BezeichnungLang) VALUES
    (1, 'Mitte', 'Movanta Mitte', 'Movanta Reha- und Gesundheitssport, Standort Mitte'),
    (2, 'Nord', 'Movanta Nord', 'Movanta Reha- und Gesundheitssport, Standort Nord');

INSERT INTO systab_benutzergruppen (Benutzergruppe_ID, Standort_ID, Bezeichnung) VALUES
    (1, 1, 'Verwaltung'),
    (1, 2, 'Verwaltung'),
    (2, 1, 'Empfang'),
    (2, 2, 'Empfang');

INSERT INTO systab_benutzer (Benutzer_ID, Benutzername, Passwort, Vorname, Nachname, Bemerkung,
                             Benutzergruppen_ID, IstAdmin, Supervisor, gesperrt, gueltig_von, gueltig_bis,
                             Mitarbeiter_ID, Loeschrechte, Aenderrechte) VALUES
    (1, 'admin', '', 'System', 'Administrator', 'Demo-Administrator', 1, 1, 1, 0, '2020-01-01', NULL, '0', 31, 3),
    (2, 'empfang', '', 'Sabine', 'Krüger', 'Empfang Mitte', 2, 0, 0, 0, '2020-01-01', NULL, 'MA00000002', 0, 0),
    (3, 'leitung', '', 'Thomas', 'Becker', 'Leitung beider Standorte', 1, 0, 0, 0, '2020-01-01', NULL, '0', 31, 3);

INSERT INTO systab_benutzer_standorte (Benutzer_ID, Standort_ID) VALUES
    (2, 1),
    (3, 1),
    (3, 2);

-- The check-in and sound settings of Mitte; a location opened for the first time (Nord) starts
-- with a copy of this row.
INSERT INTO systab_ini (Standort_ID, Terminal_ID, Data) VALUES
    (0, '', '<?xml version="1.0" encoding="UTF-8"?><configuration></configuration>'),
    (1, '', '<?xml version="1.0" encoding="UTF-8"?><configuration><CheckIn><Ignore_Kurszeit VALUE="False"/><MaxMin_vor_Kurs VALUE="20"/><MaxMin_nach_Kurs VALUE="15"/><OnlyErrorJingles VALUE="False"/><NoWarnQuery VALUE="False"/><AlwaysToFront VALUE="True"/><AlwaysIntoInfopanel VALUE="False"/><ZertKursMsg VALUE="True"/><WarnOutOfUnits VALUE="True"/><WarnVisitsInWeek VALUE="True"/></CheckIn><Jingle><sounddevice VALUE="auto"/><volume VALUE="70"/></Jingle></configuration>');

-- Creditor identifier of the demo provider's account (name GID_<provider>_<account>).
INSERT INTO systab_global_values (name, value, Standort_ID) VALUES
    ('GID_DL00000001_BK00000001', 'DE98ZZZ09999999999', 0);

-- ---------------------------------------------------------------- places, staff, doctors, insurers

INSERT INTO tab_orte (Ort_ID, PLZ, Ort, Staat_ID) VALUES
    (100001, '10115', 'Berlin', 1),
    (100002, '10437', 'Berlin', 1),
    (100003, '13347', 'Berlin', 1),
    (100004, '14467', 'Potsdam', 1);

INSERT INTO tab_mitarbeiter (Mitarbeiter_ID, Anrede_ID, Name_1, Name_2, Strasse, Ort_ID, Geburtsdatum,
                             Position, Abteilung, KursleiterFlag, Arbeitsort_ID) VALUES
    ('MA00000001', 2, 'Julia', 'Hoffmann', 'Bernauer Straße 40', 100002, '1984-09-12',
     'Übungsleiterin', 'Kurse', 1, 60000),
    ('MA00000002', 2, 'Sabine', 'Krüger', 'Gerichtstraße 3', 100003, '1990-02-27',
     'Empfang', 'Verwaltung', 0, 60000);

INSERT INTO tab_aerzte (Arzt_ID, Name_1, Name_2, Bezeichnung, VertragsArztNr, Strasse, Ort_ID, Koronarsport) VALUES
    ('MD00000001', 'Dr. med. Klaus', 'Wagner', 'Praxis für Orthopädie', '123456601', 'Invalidenstraße 10', 100001, 0),
    ('MD00000002', 'Dr. med. Petra', 'Lorenz', 'Kardiologische Praxis', '654321201', 'Schönhauser Allee 80', 100002, 1);

INSERT INTO tab_aerzte_bts (Betriebsstaette_ID, Arzt_ID, BSNR, Strasse, Ort_ID) VALUES
    ('BS00000001', 'MD00000001', '721234500', 'Invalidenstraße 10', 100001),
    ('BS00000002', 'MD00000002', '726543200', 'Schönhauser Allee 80', 100002);

-- KassenNr is the 7-digit number the cards carry; KassenNrAR the 9-digit billing IK.
INSERT INTO tab_krankenkassen_daten (KassenNr, KK_Name, KassenNrAR) VALUES
    ('1000001', 'Demo-Ortskrankenkasse', '101000001'),
    ('2000002', 'Demo-Ersatzkasse', '102000002'),
    ('3000003', 'Demo-Betriebskrankenkasse', '103000003');

-- One IK per prescription kind and location; IK_lfd is unique within a location.
INSERT INTO tab_iknummern (IK_lfd, Standort_ID, RezeptArtID, IK_Nummer, IK_ID, IK_Modus, Beschreibung, AnzeigeRE, istAktiv) VALUES
    (1, 1, 1, '260000011', 1, 0, 'Rehasport Mitte', 'Movanta Reha- und Gesundheitssport Mitte', 1),
    (2, 1, 2, '260000011', 1, 0, 'Funktionstraining Mitte', 'Movanta Reha- und Gesundheitssport Mitte', 1),
    (1, 2, 1, '260000022', 2, 0, 'Rehasport Nord', 'Movanta Reha- und Gesundheitssport Nord', 1);

-- Label categories of customers (area 1).
INSERT INTO tab_etk_kategorien (Kat_ID, Bereich_ID, Kategorie) VALUES
    ('KT00000001', 1, 'Herzsport'),
    ('KT00000002', 1, 'Warteliste');

INSERT INTO tab_hmk_rehakatalog (RehaKatNr, RehaPosNr, GueltigAb, Bezeichnung, Kategorie, Wert, WertInCent, TK) VALUES
    (1, 604503, '2024-01-01', 'Rehabilitationssport in Gruppen', 'Demo-Vergütung Berlin', 7.50, 750, '00001'),
    (1, 604503, '2025-07-01', 'Rehabilitationssport in Gruppen', 'Demo-Vergütung Berlin', 7.90, 790, '00001'),
    (1, 704505, '2024-01-01', 'Funktionstraining Trockengymnastik', 'Demo-Vergütung Berlin', 8.20, 820, '00001');

-- ---------------------------------------------------------------- customers

INSERT INTO tab_kunden (StandortID, Kunden_ID, Name_1, Name_2, Strasse, Ort_ID, IstAktiv, Anrede_ID,
                        Geburtsdatum, Bearb_ID, Bearb_Datum) VALUES
    (1, 'KN00000001', 'Anna', 'Müller', 'Chausseestraße 12', 100001, 1, 2, '1958-03-14', 1, '2025-01-02 09:00:00'),
    (1, 'KN00000002', 'Peter', 'Schmidt', 'Kastanienallee 7', 100002, 1, 1, '1949-11-02', 1, '2025-01-02 09:10:00'),
    (1, 'KN00000003', 'Lena', 'Fischer', 'Müllerstraße 101', 100003, 1, 2, '1985-07-21', 1, '2025-01-20 11:30:00'),
    (2, 'KN00000001', 'Maria', 'Weber', 'Brandenburger Straße 22', 100004, 1, 2, '1962-05-30', 3, '2025-02-10 08:45:00');

INSERT INTO tab_kunden_details (StandortID, Kunden_ID, Schichtdienst, Bearb_ID, Bearb_Datum) VALUES
    (1, 'KN00000001', 0, 1, '2025-01-02 09:00:00'),
    (1, 'KN00000002', 0, 1, '2025-01-02 09:10:00'),
    (1, 'KN00000003', 1, 1, '2025-01-20 11:30:00'),
    (2, 'KN00000001', 0, 3, '2025-02-10 08:45:00');

-- Anna Müller changed her insurer: the old card row stays archived for earlier prescriptions.
INSERT INTO tab_kundendaten_kvk (KVK_ID, StandortID, PatientenNr, Bearb_ID, Bearb_Datum, KK_Nummer, VKNR,
                                 VersichertenNr, Familienname, Vorname, Strasse, Ortsname, PLZ, Geburtsdatum,
                                 Versichertenstatus, Gueltigkeit, WohnsitzlaenderCode, istArchiv) VALUES
    ('KV00000001', 1, 'KN00000001', 1, '2023-04-11 10:00:00', '2000002', '72101', 'M123456781',
     'Müller', 'Anna', 'Chausseestraße 12', 'Berlin', '10115', '14031958', '1', '1224', 'D', 1),
    ('KV00000002', 1, 'KN00000001', 1, '2025-01-02 09:05:00', '1000001', '72102', 'M123456781',
     'Müller', 'Anna', 'Chausseestraße 12', 'Berlin', '10115', '14031958', '1', '1229', 'D', 0),
    ('KV00000003', 1, 'KN00000002', 1, '2025-01-02 09:15:00', '3000003', '72103', 'S987654321',
     'Schmidt', 'Peter', 'Kastanienallee 7', 'Berlin', '10437', '02111949', '5', '0630', 'D', 0),
    ('KV00000004', 2, 'KN00000001', 3, '2025-02-10 08:50:00', '2000002', '72101', 'W555666777',
     'Weber', 'Maria', 'Brandenburger Straße 22', 'Potsdam', '14467', '30051962', '1', '0928', 'D', 0);

INSERT INTO tab_kontakte (Kontakt_ID, StandortID, KAM_ID, Kontaktart_ID, Kontakt, Bemerkungen, istPrivat) VALUES
    ('KO00000001', 1, 'KN00000001', 1, '030 1234567', 'abends', 1),
    ('KO00000002', 1, 'KN00000003', 3, 'lena.fischer@example.org', '', 1);

INSERT INTO tab_kunden_bemerkungen (Kunden_ID, Standort_ID, Erfasser_ID, Erfass_Datum, Bemerkung, Faellig, Erledigt) VALUES
    ('KN00000001', 1, 2, '2025-01-06 17:50:00', 'Bitte neue Versichertenkarte vorlegen lassen.', '2025-02-01', 0);

-- Provider account at location 1, the customer's own account at her location.
INSERT INTO tab_bankverbindungen (BK_ID, Standort_ID, KLM_ID, BLZ, Kontonummer, Kontoinhaber, aktive, Beschreibung,
                                  Bearb_ID, Bearb_Datum) VALUES
    ('BK00000001', 1, 'DL00000001', 10010010, '1234567890', 'Movanta Gesundheitsstudio', 1, 'Beitragskonto',
     1, '2025-01-02 08:00:00'),
    ('BK00000002', 1, 'KN00000003', 10020030, '0987654321', 'Lena Fischer', 1, 'Girokonto',
     1, '2025-01-20 11:35:00');

-- ---------------------------------------------------------------- prescriptions

INSERT INTO tab_rezepte (Rezept_ID, StandortID, Kunden_ID, RezeptArtID, FormVersion, Erfassungdatum, Ausstellungsdatum,
                         Arzt_ID, BSNR, KVK_ID, IK_lfd, Diagnose1, Diagnose3, ICD10_HD, EmpfAnzProWoche,
                         DurchfuehrungProWoche, Anzahl, GueltigAb, GueltigBis, Genehmigungsdatum, Erstteilnahme,
                         RehaKatNr, RehaPosNr) VALUES
    ('RR00000001', 1, 'KN00000001', 1, 2, '2025-01-03 10:15:00', '2024-12-20',
     'MD00000001', '721234500', 'KV00000002', 1, 'Chronischer Rückenschmerz', 'Kräftigung der Rumpfmuskulatur',
     'M54.5', 2, 0, 50, '2025-01-06', '2026-07-05', '2025-01-03', '2025-01-06', 1, '604503'),
    ('FR00000002', 1, 'KN00000002', 2, 2, '2025-01-28 14:00:00', '2025-01-15',
     'MD00000001', '721234500', 'KV00000003', 2, 'Arthrose beider Kniegelenke', 'Erhalt der Beweglichkeit',
     'M17.0', 0, 1, 24, '2025-02-03', '2026-02-02', '2025-01-27', NULL, 1, '704505'),
    ('RR00000001', 2, 'KN00000001', 1, 2, '2025-02-10 09:00:00', '2025-02-05',
     'MD00000002', '726543200', 'KV00000004', 1, 'Koronare Herzkrankheit', 'Steigerung der Belastbarkeit',
     'I25.1', 2, 0, 90, '2025-02-17', '2027-02-16', '2025-02-12', NULL, 1, '604503');

-- ---------------------------------------------------------------- courses

INSERT INTO tab_kursorte (Kursort_ID, Standort_ID, Bezeichnung) VALUES
    (1, 1, 'Gymnastikraum 1'),
    (2, 1, 'Gymnastikraum 2'),
    (1, 2, 'Halle Nord');

INSERT INTO tab_kurse (Kurs_ID, Standort_ID, Bezeichnung, Beschreibung, GueltigAb, GueltigBis, istAktiv, MaxTeilnehmer) VALUES
    ('KL00000001', 1, 'Rehasport Wirbelsäule', 'Rehabilitationssport Orthopädie, Schwerpunkt Rücken',
     '2025-01-06', NULL, 1, 15);

-- Weekly on Mondays 17:00-17:45 (minutes after midnight).
INSERT INTO tab_kurs_serien (Serien_ID, Kurs_ID, Standort_ID, GueltigAb, GueltigBis, Zeit_Start, Zeit_Ende,
                             SerieIntervall, Kursort_ID, Kursleiter_ID) VALUES
    ('TM00000001', 'KL00000001', 1, '2025-01-06', NULL, 1020, 1065, 2, 1, 'MA00000001');

-- No course on 2025-12-29 (position 51 of the series).
INSERT INTO tab_kurse_serienex (QuellTermin_ID, Standort_ID, SeriePos) VALUES
    ('TM00000001', 1, 51);

INSERT INTO tab_kurse_zuordnungen (RKV_ID, Standort_ID, Serien_ID, GueltigAb, GueltigBis) VALUES
    ('RR00000001', 1, 'TM00000001', '2025-01-06', NULL);

-- ---------------------------------------------------------------- contract

INSERT INTO tab_vertrag_dienstleister (Dienstleister_ID, Name_1, Name_2, Strasse, Ort_ID, BK1_ID) VALUES
    ('DL00000001', 'Movanta', 'Gesundheitsstudio', 'Torstraße 5', 100001, 'BK00000001');

INSERT INTO tab_vertragsmodelle (VM_ID, Modellname, Modellname_Kurz, Beschreibung, AnzeigeTagesliste, AktivAb,
                                 Dienstleister_ID, BK_ID_Dienstleister, ZahlungsIntervall, ZahlungsArt, Abrechnung_Am) VALUES
    ('VM00000001', 'Gesundheitsstudio 12 Monate', 'GS 12', 'Gerätetraining ohne Begrenzung, Sauna einmal pro Woche',
     'Studio', '2024-01-01', 'DL00000001', 'BK00000001', 12, 2, 1);

INSERT INTO tab_vertraege (Rezept_ID, StandortID, Kunden_ID, VM_ID, Vertragsabschluss, Dienstleister_ID,
                           BK_ID_Dienstleister, Erfass_ID, bearb_datum, ZahlungsIntervall, ZahlungsArt, Abrechnung_Am,
                           BK_ID, LastschriftErteilt, LastschriftVon, GueltigAb, GueltigBis, istFertig) VALUES
    ('VG00000001', 1, 'KN00000003', 'VM00000001', '2025-01-20', 'DL00000001',
     'BK00000001', 'MA00000002', '2025-01-20 11:40:00', 12, 2, 1,
     'BK00000002', 1, '2025-02-01', '2025-02-01', '2026-01-31', 0);

-- Three months' notice, prolongation by one month.
INSERT INTO tab_vertraege_laufzeit (Vertrag_ID, Standort_ID, Laufzeit_ID, LaufzeitStatus, VertragGueltigAb,
                                    VertragGueltigBis, KuendigungIntervall, VerlaengerungIntervall, Erfass_Datum, Erfass_ID) VALUES
    ('VG00000001', 1, 1, '0', '2025-02-01', '2026-01-31', '0032', '0012', '2025-01-20', 2);

INSERT INTO tab_vertraege_kosten (Vertrag_ID, Standort_ID, Kosten_LFN, Kosten_Grund, Kosten_Bezeichnung, Kosten_Betrag,
                                  Kosten_Von, Kosten_Bis, Kosten_Intervall) VALUES
    ('VG00000001', 1, 1, 1, 'Monatsbeitrag', 39.90, '2025-02-01', NULL, 12),
    ('VG00000001', 1, 2, 2, 'Aufnahme', 19.00, '2025-02-01', '2025-02-28', 10);

INSERT INTO tab_vertrag_leistungen (Rezept_ID, Standort_ID, Leistung_ID, Typ, Dienstleistung_ID, DPZ, DPZ_Art, Wochentage) VALUES
    ('VG00000001', 1, 1, 2, 1, 0, 'Flatrate', 0),
    ('VG00000001', 1, 2, 2, 5, 1, 'Woche', 0);

INSERT INTO tab_vertraege_rechnungen (Vertrag_ID, Standort_ID, IntervallEnde, ZahlungsIntervall, ZahlungsBetrag,
                                      ZahlungsArt, Status, StatusDatum, RechnungsDatum, BKID_Kunde, BKID_Dienstleister) VALUES
    ('VG00000001', 1, '2025-02-28', 12, 58.9, 2, 4, '2025-03-01', '2025-03-01', 'BK00000002', 'BK00000001');

-- ---------------------------------------------------------------- visits

-- Leistung 2: a used unit (bit 1); 1: excused because of illness.
INSERT INTO tab_besuchsverlauf (Verlauf_ID, StandortID, RKV_ID, Datum, Leistung, Bemerkung) VALUES
    ('BV00000001', 1, 'RR00000001', '2025-01-06 17:00:00', 2, NULL),
    ('BV00000002', 1, 'RR00000001', '2025-01-13 17:00:00', 2, NULL),
    ('BV00000003', 1, 'RR00000001', '2025-01-20 17:00:00', 1, 'K'),
    ('BV00000004', 1, 'VG00000001', '2025-02-04 18:05:00', 2, NULL);

INSERT INTO tab_besuchsverlauf_details (Verlauf_ID, Standort_ID, Serien_ID) VALUES
    ('BV00000001', 1, 'TM00000001'),
    ('BV00000002', 1, 'TM00000001');

INSERT INTO tab_tagesliste (Verlauf_ID, Standort_ID, Umkleide_ID, Schrank_ID, Ende) VALUES
    ('BV00000001', 1, '1', '12', '17:50:00'),
    ('BV00000002', 1, '1', '7', '17:48:00'),
    ('BV00000004', 1, '2', '31', '19:30:00');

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
    (0, 0, '<?xml version="1.0" encoding="UTF-8"?><configuration></configuration>'),
    (1, 0, '<?xml version="1.0" encoding="UTF-8"?><configuration><CheckIn><Ignore_Kurszeit VALUE="False"/><MaxMin_vor_Kurs VALUE="20"/><MaxMin_nach_Kurs VALUE="15"/><OnlyErrorJingles VALUE="False"/><NoWarnQuery VALUE="False"/><AlwaysToFront VALUE="True"/><AlwaysIntoInfopanel VALUE="False"/><ZertKursMsg VALUE="True"/><WarnOutOfUnits VALUE="True"/><WarnVisitsInWeek VALUE="True"/></CheckIn><Jingle><sounddevice VALUE="auto"/><volume VALUE="70"/></Jingle></configuration>');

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

-- A doctor's name with the title is Name_1, which the prescriptions' doctor lists show alone;
-- Name_2 adds the specialty.
INSERT INTO tab_aerzte (Arzt_ID, Name_1, Name_2, Bezeichnung, VertragsArztNr, Strasse, Ort_ID, Koronarsport) VALUES
    ('MD00000001', 'Dr. med. Klaus Wagner', 'Orthopäde', 'Praxis für Orthopädie', '123456601', 'Invalidenstraße 10',
     100001, 0),
    ('MD00000002', 'Dr. med. Petra Lorenz', 'Kardiologin', 'Kardiologische Praxis', '654321201', 'Schönhauser Allee 80',
     100002, 1);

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
    ('VG00000001', 1, '2025-02-28', 12, 58.90, 2, 4, '2025-03-01', '2025-03-01', 'BK00000002', 'BK00000001');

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

-- Stored reports in the program's own format (docs/reports.md), for every location.
INSERT INTO systab_reports (Report_ID, Reportname, Beschreibung, FrameClassname, Standort_ID, Bearbeitungsdatum, Bearb_ID) VALUES
    ('RP00000001', 'Kundenliste nach Ort', 'Aktive Kunden des Standorts, nach Ort gruppiert', 'TFRAME_Kundenuebersicht', 0, '2025-01-02 08:00:00', 1),
    ('RP00000002', 'Geburtstagsliste', 'Kunden nach Geburtstag im Jahr', 'TFRAME_Kundenuebersicht', 0, '2025-01-02 08:00:00', 1),
    ('RP00000003', 'Offene Verordnungen', 'Nicht abgeschlossene Verordnungen mit Barcode', 'TFRAME_Verordnungen', 0, '2025-01-02 08:00:00', 1),
    ('RP00000004', 'Belegnummern', 'Belegnummern aller Verordnungen des Standorts', 'TFRAME_Kundenstammdaten_ZorvDevCtrl', 0, '2025-01-02 08:00:00', 1),
    ('RP00000005', 'Vertragsliste', 'Verträge mit Laufzeit und Bankverbindung', 'TFRAME_Vertraege', 0, '2025-01-02 08:00:00', 1);
INSERT INTO systab_reports_data (Report_ID, Standort_ID, Report_Data) VALUES
    ('RP00000001', 0, '<?xml version="1.0" encoding="UTF-8"?>
<MovantaReport version="1" name="Kundenliste nach Ort" description="">
  <script><![CDATA[SelectData("SELECT k.Kunden_ID, k.Name_1 AS Vorname, k.Name_2 AS Nachname, k.Strasse, o.PLZ, o.Ort, " +
  "k.Geburtsdatum, k.IstAktiv FROM tab_kunden k LEFT JOIN tab_orte o ON o.Ort_ID = k.Ort_ID " +
  "WHERE k.IstArchiv = 0 AND k.StandortID = " + GetStandort_ID() + " ORDER BY o.Ort, k.Name_2, k.Name_1")
]]></script>
  <page name="Seite1" width="210" height="297" orientation="portrait" marginLeft="15" marginTop="12" marginRight="10" marginBottom="12">
    <band type="ReportTitle" name="ReportTitle1" height="46">
      <text name="Memo_Titel" left="0" top="0" width="699" height="30" font="Arial" size="15" bold="1" align="left" valign="center">Kundenliste nach Ort</text>
      <text name="Memo_Untertitel" left="0" top="30" width="699" height="16" font="Arial" size="8" italic="1" align="left" valign="center">Standort [GetStandort_ID()]</text>
    </band>
    <band type="ColumnHeader" name="ColumnHeader1" height="22">
      <text name="Memo_H_Name" left="0" top="0" width="220" height="20" font="Arial" size="8" bold="1" align="left" valign="center" frame="b" fill="#e8eef7">Name</text>
      <text name="Memo_H_Strasse" left="220" top="0" width="200" height="20" font="Arial" size="8" bold="1" align="left" valign="center" frame="b" fill="#e8eef7">Straße</text>
      <text name="Memo_H_Ort" left="420" top="0" width="170" height="20" font="Arial" size="8" bold="1" align="left" valign="center" frame="b" fill="#e8eef7">PLZ / Ort</text>
      <text name="Memo_H_Geb" left="580" top="0" width="80" height="20" font="Arial" size="8" bold="1" align="left" valign="center" frame="b" fill="#e8eef7">Geboren</text>
      <text name="Memo_H_Aktiv" left="660" top="0" width="39" height="20" font="Arial" size="8" bold="1" align="left" valign="center" frame="b" fill="#e8eef7">Aktiv</text>
    </band>
    <band type="GroupHeader" name="GroupHeader_Ort" height="24" condition="Statistik.Ort" reprintOnNewPage="1">
      <text name="Memo_Ort_Gruppe" left="0" top="4" width="699" height="18" font="Arial" size="9" bold="1" align="left" valign="center">[Statistik.Ort]</text>
    </band>
    <band type="MasterData" name="MasterData_Kunden" height="18" dataset="Statistik">
      <text name="Memo_Name" left="0" top="0" width="220" height="18" font="Arial" size="8" align="left" valign="center">[Statistik.Nachname], [Statistik.Vorname]</text>
      <text name="Memo_Strasse" left="220" top="0" width="200" height="18" font="Arial" size="8" align="left" valign="center">[Statistik.Strasse]</text>
      <text name="Memo_PLZOrt" left="420" top="0" width="170" height="18" font="Arial" size="8" align="left" valign="center">[Statistik.PLZ] [Statistik.Ort]</text>
      <text name="Memo_Geburt" left="580" top="0" width="80" height="18" font="Arial" size="8" align="left" valign="center" format="date:dd.MM.yyyy">[Statistik.Geburtsdatum]</text>
      <checkbox name="CheckBox_Aktiv" left="672" top="3" width="12" height="12" expression="Statistik.IstAktiv == 1"/>
    </band>
    <band type="GroupFooter" name="GroupFooter_Ort" height="22">
      <text name="Memo_Anzahl_Ort" left="0" top="2" width="699" height="18" font="Arial" size="8" italic="1" align="left" valign="center" frame="t">[COUNT()] Kunden</text>
    </band>
    <band type="ReportSummary" name="ReportSummary1" height="30">
      <text name="Memo_Gesamt" left="0" top="8" width="699" height="20" font="Arial" size="9" bold="1" align="left" valign="center">Kunden gesamt: [COUNT()]</text>
    </band>
    <band type="PageFooter" name="PageFooter1" height="24">
      <line name="Line_Fuss" left="0" top="0" width="699" height="0"/>
      <text name="Memo_Datum" left="0" top="4" width="300" height="18" font="Arial" size="7" italic="1" align="left" valign="center">Gedruckt am [Date]</text>
      <text name="Memo_Seite" left="499" top="4" width="200" height="18" font="Arial" size="7" align="right" valign="center">Seite [Page] von [TotalPages]</text>
    </band>
  </page>
</MovantaReport>
'),
    ('RP00000002', 0, '<?xml version="1.0" encoding="UTF-8"?>
<MovantaReport version="1" name="Geburtstagsliste" description="">
  <script><![CDATA[SelectData("SELECT k.Name_1 AS Vorname, k.Name_2 AS Nachname, k.Geburtsdatum, " +
  "TIMESTAMPDIFF(YEAR, k.Geburtsdatum, CURDATE()) AS Alter_Jahre, MONTH(k.Geburtsdatum) AS Monat " +
  "FROM tab_kunden k WHERE k.IstArchiv = 0 AND k.Geburtsdatum IS NOT NULL AND k.StandortID = " + GetStandort_ID() +
  " ORDER BY MONTH(k.Geburtsdatum), DAY(k.Geburtsdatum), k.Name_2")
var Monate = ["", "Januar", "Februar", "März", "April", "Mai", "Juni", "Juli", "August", "September", "Oktober",
  "November", "Dezember"]
]]></script>
  <page name="Seite1" width="210" height="297" orientation="portrait" marginLeft="15" marginTop="12" marginRight="10" marginBottom="12">
    <band type="ReportTitle" name="ReportTitle1" height="46">
      <text name="Memo_Titel" left="0" top="0" width="699" height="30" font="Arial" size="15" bold="1" align="left" valign="center">Geburtstagsliste</text>
      <text name="Memo_Untertitel" left="0" top="30" width="699" height="16" font="Arial" size="8" italic="1" align="left" valign="center">Standort [GetStandort_ID()]</text>
    </band>
    <band type="ColumnHeader" name="ColumnHeader1" height="22">
      <text name="Memo_H_Name" left="0" top="0" width="300" height="20" font="Arial" size="8" bold="1" align="left" valign="center" frame="b" fill="#e8eef7">Name</text>
      <text name="Memo_H_Geb" left="300" top="0" width="120" height="20" font="Arial" size="8" bold="1" align="left" valign="center" frame="b" fill="#e8eef7">Geburtstag</text>
      <text name="Memo_H_Alter" left="420" top="0" width="100" height="20" font="Arial" size="8" bold="1" align="left" valign="center" frame="b" fill="#e8eef7">Alter</text>
    </band>
    <band type="GroupHeader" name="GroupHeader_Monat" height="24" condition="Statistik.Monat">
      <text name="Memo_Monat" left="0" top="4" width="699" height="18" font="Arial" size="9" bold="1" align="left" valign="center">[Monate[Statistik.Monat]]</text>
    </band>
    <band type="MasterData" name="MasterData_Geburtstage" height="18" dataset="Statistik">
      <text name="Memo_Name" left="0" top="0" width="300" height="18" font="Arial" size="8" align="left" valign="center">[Statistik.Nachname], [Statistik.Vorname]</text>
      <text name="Memo_Geburt" left="300" top="0" width="120" height="18" font="Arial" size="8" align="left" valign="center" format="date:dd.MM.yyyy">[Statistik.Geburtsdatum]</text>
      <text name="Memo_Alter" left="420" top="0" width="100" height="18" font="Arial" size="8" align="left" valign="center">[Statistik.Alter_Jahre] Jahre</text>
    </band>
    <band type="PageFooter" name="PageFooter1" height="24">
      <line name="Line_Fuss" left="0" top="0" width="699" height="0"/>
      <text name="Memo_Datum" left="0" top="4" width="300" height="18" font="Arial" size="7" italic="1" align="left" valign="center">Gedruckt am [Date]</text>
      <text name="Memo_Seite" left="499" top="4" width="200" height="18" font="Arial" size="7" align="right" valign="center">Seite [Page] von [TotalPages]</text>
    </band>
  </page>
</MovantaReport>
'),
    ('RP00000003', 0, '<?xml version="1.0" encoding="UTF-8"?>
<MovantaReport version="1" name="Offene Verordnungen" description="">
  <script><![CDATA[SelectData("SELECT r.Rezept_ID, r.RezeptArtID, r.GueltigAb, r.GueltigBis, r.Anzahl, " +
  "k.Name_1 AS Vorname, k.Name_2 AS Nachname FROM tab_rezepte r " +
  "INNER JOIN tab_kunden k ON k.Kunden_ID = r.Kunden_ID AND k.StandortID = r.StandortID " +
  "WHERE r.istFertig = 0 AND r.StandortID = " + GetStandort_ID() + " ORDER BY r.GueltigBis, k.Name_2")
function Art(id) { return id == 1 ? "Rehabilitationssport" : id == 2 ? "Funktionstraining" : "Sonstige" }
]]></script>
  <page name="Seite1" width="210" height="297" orientation="portrait" marginLeft="15" marginTop="12" marginRight="10" marginBottom="12">
    <band type="ReportTitle" name="ReportTitle1" height="46">
      <text name="Memo_Titel" left="0" top="0" width="699" height="30" font="Arial" size="15" bold="1" align="left" valign="center">Offene Verordnungen</text>
      <text name="Memo_Untertitel" left="0" top="30" width="699" height="16" font="Arial" size="8" italic="1" align="left" valign="center">Standort [GetStandort_ID()]</text>
    </band>
    <band type="ColumnHeader" name="ColumnHeader1" height="22">
      <text name="Memo_H_Rezept" left="0" top="0" width="130" height="20" font="Arial" size="8" bold="1" align="left" valign="center" frame="b" fill="#e8eef7">Verordnung</text>
      <text name="Memo_H_Name" left="130" top="0" width="200" height="20" font="Arial" size="8" bold="1" align="left" valign="center" frame="b" fill="#e8eef7">Kunde</text>
      <text name="Memo_H_Art" left="330" top="0" width="150" height="20" font="Arial" size="8" bold="1" align="left" valign="center" frame="b" fill="#e8eef7">Art</text>
      <text name="Memo_H_Gueltig" left="480" top="0" width="140" height="20" font="Arial" size="8" bold="1" align="left" valign="center" frame="b" fill="#e8eef7">Gültig</text>
      <text name="Memo_H_Anz" left="620" top="0" width="79" height="20" font="Arial" size="8" bold="1" align="left" valign="center" frame="b" fill="#e8eef7">Einheiten</text>
    </band>
    <band type="MasterData" name="MasterData_Rezepte" height="40" dataset="Statistik">
      <barcode name="Barcode_Rezept" left="0" top="2" width="120" height="22" symbology="code128" expression="[Statistik.Rezept_ID]"/>
      <text name="Memo_RezeptID" left="0" top="24" width="130" height="14" font="Arial" size="7" align="center" valign="center">[Statistik.Rezept_ID]</text>
      <text name="Memo_Name" left="130" top="0" width="200" height="40" font="Arial" size="8" align="left" valign="center">[Statistik.Nachname], [Statistik.Vorname]</text>
      <text name="Memo_Art" left="330" top="0" width="150" height="40" font="Arial" size="8" align="left" valign="center">[Art(Statistik.RezeptArtID)]</text>
      <text name="Memo_Gueltig" left="480" top="0" width="140" height="40" font="Arial" size="8" align="left" valign="center">[FormatDate(Statistik.GueltigAb)] - [FormatDate(Statistik.GueltigBis)]</text>
      <text name="Memo_Anzahl" left="620" top="0" width="79" height="40" font="Arial" size="8" align="right" valign="center">[Statistik.Anzahl]</text>
    </band>
    <band type="ReportSummary" name="ReportSummary1" height="30">
      <text name="Memo_Gesamt" left="0" top="8" width="699" height="20" font="Arial" size="9" bold="1" align="left" valign="center">Offene Verordnungen: [COUNT()]</text>
    </band>
    <band type="PageFooter" name="PageFooter1" height="24">
      <line name="Line_Fuss" left="0" top="0" width="699" height="0"/>
      <text name="Memo_Datum" left="0" top="4" width="300" height="18" font="Arial" size="7" italic="1" align="left" valign="center">Gedruckt am [Date]</text>
      <text name="Memo_Seite" left="499" top="4" width="200" height="18" font="Arial" size="7" align="right" valign="center">Seite [Page] von [TotalPages]</text>
    </band>
  </page>
</MovantaReport>
'),
    ('RP00000004', 0, '<?xml version="1.0" encoding="UTF-8"?>
<MovantaReport version="1" name="Belegnummern" description="">
  <script><![CDATA[SelectData("SELECT r.Rezept_ID, r.StandortID, ik.IK_Nummer, k.Name_1 AS Vorname, k.Name_2 AS Nachname " +
  "FROM tab_rezepte r INNER JOIN tab_kunden k ON k.Kunden_ID = r.Kunden_ID AND k.StandortID = r.StandortID " +
  "LEFT JOIN tab_iknummern ik ON ik.RezeptArtID = r.RezeptArtID AND ik.IK_lfd = r.IK_lfd AND ik.Standort_ID = r.StandortID " +
  "WHERE r.StandortID = " + GetStandort_ID() + " ORDER BY k.Name_2, r.Rezept_ID")
]]></script>
  <page name="Seite1" width="210" height="297" orientation="portrait" marginLeft="15" marginTop="12" marginRight="10" marginBottom="12">
    <band type="ReportTitle" name="ReportTitle1" height="46">
      <text name="Memo_Titel" left="0" top="0" width="699" height="30" font="Arial" size="15" bold="1" align="left" valign="center">Belegnummern der Verordnungen</text>
      <text name="Memo_Untertitel" left="0" top="30" width="699" height="16" font="Arial" size="8" italic="1" align="left" valign="center">Standort [GetStandort_ID()]</text>
    </band>
    <band type="ColumnHeader" name="ColumnHeader1" height="22">
      <text name="Memo_H_Name" left="0" top="0" width="220" height="20" font="Arial" size="8" bold="1" align="left" valign="center" frame="b" fill="#e8eef7">Kunde</text>
      <text name="Memo_H_Rezept" left="220" top="0" width="130" height="20" font="Arial" size="8" bold="1" align="left" valign="center" frame="b" fill="#e8eef7">Verordnung</text>
      <text name="Memo_H_IK" left="350" top="0" width="100" height="20" font="Arial" size="8" bold="1" align="left" valign="center" frame="b" fill="#e8eef7">IK</text>
      <text name="Memo_H_Beleg" left="450" top="0" width="249" height="20" font="Arial" size="8" bold="1" align="left" valign="center" frame="b" fill="#e8eef7">Belegnummer</text>
    </band>
    <band type="MasterData" name="MasterData_Belege" height="18" dataset="Statistik">
      <text name="Memo_Name" left="0" top="0" width="220" height="18" font="Arial" size="8" align="left" valign="center">[Statistik.Nachname], [Statistik.Vorname]</text>
      <text name="Memo_Rezept" left="220" top="0" width="130" height="18" font="Arial" size="8" align="left" valign="center">[Statistik.Rezept_ID]</text>
      <text name="Memo_IK" left="350" top="0" width="100" height="18" font="Arial" size="8" align="left" valign="center">[Statistik.IK_Nummer]</text>
      <text name="Memo_Beleg" left="450" top="0" width="249" height="18" font="Arial" size="8" align="left" valign="center">[Statistik.IK_Nummer ? MakeBelegnummerOnPrint(Statistik.IK_Nummer, Statistik.Rezept_ID, Statistik.StandortID) : &quot;kein IK zugewiesen&quot;]</text>
    </band>
    <band type="PageFooter" name="PageFooter1" height="24">
      <line name="Line_Fuss" left="0" top="0" width="699" height="0"/>
      <text name="Memo_Datum" left="0" top="4" width="300" height="18" font="Arial" size="7" italic="1" align="left" valign="center">Gedruckt am [Date]</text>
      <text name="Memo_Seite" left="499" top="4" width="200" height="18" font="Arial" size="7" align="right" valign="center">Seite [Page] von [TotalPages]</text>
    </band>
  </page>
</MovantaReport>
'),
    ('RP00000005', 0, '<?xml version="1.0" encoding="UTF-8"?>
<MovantaReport version="1" name="Vertragsliste" description="">
  <script><![CDATA[SelectData("SELECT v.Rezept_ID, v.GueltigAb, v.GueltigBis, v.Modellname, k.Name_1 AS Vorname, k.Name_2 AS Nachname, " +
  "b.BLZ, b.Kontonummer, b.Kontoinhaber FROM tab_vertraege v " +
  "INNER JOIN tab_kunden k ON k.Kunden_ID = v.Kunden_ID AND k.StandortID = v.StandortID " +
  "LEFT JOIN tab_bankverbindungen b ON b.BK_ID = v.BK_ID AND b.Standort_ID = v.StandortID " +
  "WHERE v.StandortID = " + GetStandort_ID() + " ORDER BY k.Name_2, v.Rezept_ID")
function Iban() {
  return Statistik.BLZ && Statistik.Kontonummer ? MakeIBAN(String(Statistik.BLZ), Statistik.Kontonummer) : ""
}
]]></script>
  <page name="Seite1" width="210" height="297" orientation="portrait" marginLeft="15" marginTop="12" marginRight="10" marginBottom="12">
    <band type="ReportTitle" name="ReportTitle1" height="46">
      <text name="Memo_Titel" left="0" top="0" width="699" height="30" font="Arial" size="15" bold="1" align="left" valign="center">Vertragsliste</text>
      <text name="Memo_Untertitel" left="0" top="30" width="699" height="16" font="Arial" size="8" italic="1" align="left" valign="center">Standort [GetStandort_ID()]</text>
    </band>
    <band type="ColumnHeader" name="ColumnHeader1" height="22">
      <text name="Memo_H_Vertrag" left="0" top="0" width="110" height="20" font="Arial" size="8" bold="1" align="left" valign="center" frame="b" fill="#e8eef7">Vertrag</text>
      <text name="Memo_H_Name" left="110" top="0" width="190" height="20" font="Arial" size="8" bold="1" align="left" valign="center" frame="b" fill="#e8eef7">Kunde</text>
      <text name="Memo_H_Laufzeit" left="300" top="0" width="160" height="20" font="Arial" size="8" bold="1" align="left" valign="center" frame="b" fill="#e8eef7">Laufzeit</text>
      <text name="Memo_H_IBAN" left="460" top="0" width="239" height="20" font="Arial" size="8" bold="1" align="left" valign="center" frame="b" fill="#e8eef7">IBAN / Kontoinhaber</text>
    </band>
    <band type="MasterData" name="MasterData_Vertraege" height="32" dataset="Statistik">
      <text name="Memo_Vertrag" left="0" top="0" width="110" height="32" font="Arial" size="8" align="left" valign="center">[Statistik.Rezept_ID]</text>
      <text name="Memo_Name" left="110" top="0" width="190" height="32" font="Arial" size="8" align="left" valign="center">[Statistik.Nachname], [Statistik.Vorname]</text>
      <text name="Memo_Laufzeit" left="300" top="0" width="160" height="32" font="Arial" size="8" align="left" valign="center">[FormatDate(Statistik.GueltigAb)] - [FormatDate(Statistik.GueltigBis)]</text>
      <text name="Memo_IBAN" left="460" top="0" width="239" height="32" font="Arial" size="8" align="left" valign="center">[Iban()]
[Statistik.Kontoinhaber]</text>
    </band>
    <band type="PageFooter" name="PageFooter1" height="24">
      <line name="Line_Fuss" left="0" top="0" width="699" height="0"/>
      <text name="Memo_Datum" left="0" top="4" width="300" height="18" font="Arial" size="7" italic="1" align="left" valign="center">Gedruckt am [Date]</text>
      <text name="Memo_Seite" left="499" top="4" width="200" height="18" font="Arial" size="7" align="right" valign="center">Seite [Page] von [TotalPages]</text>
    </band>
  </page>
</MovantaReport>
');

-- ---------------------------------------------------------------- birthdays and desk rights

-- Birthdays yesterday, today and tomorrow, counted from the day the demo is loaded: the info
-- panel's birthday list (F4) has something to show.
INSERT INTO tab_kunden (StandortID, Kunden_ID, Name_1, Name_2, Strasse, Ort_ID, IstAktiv, Anrede_ID,
                        Geburtsdatum, Bearb_ID, Bearb_Datum) VALUES
    (1, 'KN00000201', 'Helga', 'Neumann', 'Torstraße 88', 100001, 1, 2,
     CURDATE() - INTERVAL 71 YEAR, 1, '2025-01-07 10:00:00'),
    (1, 'KN00000202', 'Walter', 'Krause', 'Pappelallee 3', 100002, 1, 1,
     CURDATE() - INTERVAL 66 YEAR - INTERVAL 1 DAY, 1, '2025-01-07 10:05:00'),
    (1, 'KN00000203', 'Monika', 'Schulz', 'Seestraße 40', 100003, 1, 2,
     CURDATE() - INTERVAL 58 YEAR + INTERVAL 1 DAY, 1, '2025-01-07 10:10:00');

INSERT INTO tab_kunden_details (StandortID, Kunden_ID, Schichtdienst, Bearb_ID, Bearb_Datum) VALUES
    (1, 'KN00000201', 0, 1, '2025-01-07 10:00:00'),
    (1, 'KN00000202', 0, 1, '2025-01-07 10:05:00'),
    (1, 'KN00000203', 0, 1, '2025-01-07 10:10:00');

-- The front desk bills nothing and sees no money: no provision, runs or payments of prescriptions
-- (ABA, VOA, BAR), no contract invoices (REU, and with it "Übersicht Controlling" and its debtors'
-- bank data); it makes no contract models (VMU) and takes on no staff (MAN). A group holds every
-- right it is not denied: these entries of the main window's navigation stay hidden for "Empfang".
-- It runs the stored reports but designs none: the report list offers it no designer.
INSERT INTO systab_benutzergruppe_rechte (Benutzergruppe_ID, Rootobject, Definition) VALUES
    (2, 'TFORM_HF', '<?xml version="1.0" encoding="UTF-8"?><TFORM_HF><ABA Visible="False"/><VOA Visible="False"/><BAR Visible="False"/><REU Visible="False"/><VMU Visible="False"/><MAN Visible="False"/></TFORM_HF>'),
    (2, 'TForm_Print_Reports_Dlg', '<?xml version="1.0" encoding="UTF-8"?><TForm_Print_Reports_Dlg><BitBtn_ReportDesigner Visible="False"/></TForm_Print_Reports_Dlg>');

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

-- ================================================================ customers (customer card and list)
-- Customers A-Z with umlauts at both locations, inactive ones, contacts, accounts, archived card rows,
-- open remarks, and the holder and insurer of the demo insurance card (scripts/demo-card -t 2 insert kvk).

INSERT INTO tab_krankenkassen_daten (KassenNr, KK_Name, KassenNrAR) VALUES
    ('9519005', 'AOK Nordost', '109519005');

INSERT INTO tab_kunden (StandortID, Kunden_ID, Name_1, Name_2, Strasse, Ort_ID, IstAktiv, Anrede_ID,
                        Geburtsdatum, Bearb_ID, Bearb_Datum) VALUES
    (1, 'KN00000004', 'Albert', 'Arnold', 'Schulstraße 4', 100001, 1, 1, '1968-05-13', 1, '2025-03-01 09:00:00'),
    (1, 'KN00000005', 'Änne', 'Äbischer', 'Birkenallee 5', 100002, 1, 2, '1975-06-16', 1, '2025-03-01 09:00:00'),
    (1, 'KN00000006', 'Bernd', 'Becker', 'Kirchplatz 6', 100003, 1, 1, '1982-07-19', 1, '2025-03-01 09:00:00'),
    (1, 'KN00000007', 'Clara', 'Christ', 'Seestraße 7', 100004, 1, 2, '1989-08-22', 1, '2025-03-01 09:00:00'),
    (1, 'KN00000008', 'Dora', 'Dietrich', 'Lindenstraße 8', 100004, 1, 2, '1946-09-25', 1, '2025-03-01 09:00:00'),
    (1, 'KN00000009', 'Emil', 'Engel', 'Gartenweg 9', 100001, 0, 1, '1953-10-28', 1, '2025-03-01 09:00:00'),
    (1, 'KN00000010', 'Frieda', 'Frank', 'Am Markt 10', 100002, 1, 2, '1960-11-03', 1, '2025-03-01 09:00:00'),
    (1, 'KN00000011', 'Gustav', 'Günther', 'Bahnhofstraße 11', 100003, 1, 1, '1967-12-06', 1, '2025-03-01 09:00:00'),
    (1, 'KN00000012', 'Hilde', 'Hahn', 'Schulstraße 12', 100004, 1, 2, '1974-01-09', 1, '2025-03-01 09:00:00'),
    (1, 'KN00000013', 'Igor', 'Iwanow', 'Birkenallee 13', 100004, 1, 1, '1981-02-12', 1, '2025-03-01 09:00:00'),
    (1, 'KN00000014', 'Jana', 'Jung', 'Kirchplatz 14', 100001, 1, 2, '1988-03-15', 1, '2025-03-01 09:00:00'),
    (1, 'KN00000015', 'Karl', 'Keller', 'Seestraße 15', 100002, 1, 1, '1945-04-18', 1, '2025-03-01 09:00:00'),
    (1, 'KN00000016', 'Lotte', 'Lange', 'Lindenstraße 16', 100003, 1, 2, '1952-05-21', 1, '2025-03-01 09:00:00'),
    (1, 'KN00000017', 'Martin', 'Möller', 'Gartenweg 17', 100004, 0, 1, '1959-06-24', 1, '2025-03-01 09:00:00'),
    (1, 'KN00000018', 'Nina', 'Neumann', 'Am Markt 18', 100004, 1, 2, '1966-07-27', 1, '2025-03-01 09:00:00'),
    (1, 'KN00000019', 'Olaf', 'Otto', 'Bahnhofstraße 19', 100001, 1, 1, '1973-08-02', 1, '2025-03-01 09:00:00'),
    (1, 'KN00000020', 'Özlem', 'Öztürk', 'Schulstraße 20', 100002, 1, 2, '1980-09-05', 1, '2025-03-01 09:00:00'),
    (1, 'KN00000021', 'Paula', 'Pohl', 'Birkenallee 21', 100003, 1, 2, '1987-10-08', 1, '2025-03-01 09:00:00'),
    (1, 'KN00000022', 'Quirin', 'Quast', 'Kirchplatz 22', 100004, 1, 1, '1944-11-11', 1, '2025-03-01 09:00:00'),
    (1, 'KN00000023', 'Rita', 'Richter', 'Seestraße 23', 100004, 1, 2, '1951-12-14', 1, '2025-03-01 09:00:00'),
    (1, 'KN00000024', 'Stefan', 'Schulz', 'Lindenstraße 24', 100001, 1, 1, '1958-01-17', 1, '2025-03-01 09:00:00'),
    (1, 'KN00000025', 'Ute', 'Uhlig', 'Gartenweg 25', 100002, 1, 2, '1965-02-20', 1, '2025-03-01 09:00:00'),
    (1, 'KN00000026', 'Ulrich', 'Übel', 'Am Markt 26', 100003, 0, 1, '1972-03-23', 1, '2025-03-01 09:00:00'),
    (1, 'KN00000027', 'Vera', 'Vogel', 'Bahnhofstraße 27', 100004, 1, 2, '1979-04-26', 1, '2025-03-01 09:00:00'),
    (1, 'KN00000028', 'Werner', 'Wolf', 'Schulstraße 28', 100004, 1, 1, '1986-05-01', 1, '2025-03-01 09:00:00'),
    (1, 'KN00000029', 'Xenia', 'Xander', 'Birkenallee 29', 100001, 1, 2, '1943-06-04', 1, '2025-03-01 09:00:00'),
    (1, 'KN00000030', 'Yusuf', 'Yilmaz', 'Kirchplatz 30', 100002, 1, 1, '1950-07-07', 1, '2025-03-01 09:00:00'),
    (1, 'KN00000031', 'Zoe', 'Zimmermann', 'Seestraße 31', 100003, 1, 2, '1957-08-10', 1, '2025-03-01 09:00:00'),
    (1, 'KN00000032', 'Jürgen', 'Müller', 'Hauptstraße 5', 100001, 1, 1, '1958-03-01', 1, '2025-03-01 09:00:00'),
    (2, 'KN00000002', 'Agnes', 'Albrecht', 'Am Markt 2', 100004, 1, 2, '1954-03-07', 1, '2025-03-01 09:00:00'),
    (2, 'KN00000003', 'Bruno', 'Braun', 'Bahnhofstraße 3', 100004, 1, 1, '1961-04-10', 1, '2025-03-01 09:00:00'),
    (2, 'KN00000004', 'Otto', 'Ölschläger', 'Schulstraße 4', 100004, 1, 1, '1968-05-13', 1, '2025-03-01 09:00:00'),
    (2, 'KN00000005', 'Katrin', 'Krause', 'Birkenallee 5', 100004, 1, 2, '1975-06-16', 1, '2025-03-01 09:00:00'),
    (2, 'KN00000006', 'Moritz', 'Meier', 'Kirchplatz 6', 100004, 0, 1, '1982-07-19', 1, '2025-03-01 09:00:00'),
    (2, 'KN00000007', 'Uwe', 'Umlauf', 'Seestraße 7', 100004, 1, 1, '1989-08-22', 1, '2025-03-01 09:00:00'),
    (2, 'KN00000008', 'Zita', 'Ziegler', 'Lindenstraße 8', 100004, 1, 2, '1946-09-25', 1, '2025-03-01 09:00:00'),
    (2, 'KN00000009', 'Sonja', 'Seidel', 'Gartenweg 9', 100004, 1, 2, '1953-10-28', 1, '2025-03-01 09:00:00'),
    (2, 'KN00000010', 'Rainer', 'Roth', 'Am Markt 10', 100004, 1, 1, '1960-11-03', 1, '2025-03-01 09:00:00'),
    (2, 'KN00000011', 'Luise', 'Lehmann', 'Bahnhofstraße 11', 100004, 1, 2, '1967-12-06', 1, '2025-03-01 09:00:00');

INSERT INTO tab_kunden_details (StandortID, Kunden_ID, Schichtdienst, Bearb_ID, Bearb_Datum) VALUES
    (1, 'KN00000004', 0, 1, '2025-03-01 09:00:00'),
    (1, 'KN00000005', 1, 1, '2025-03-01 09:00:00'),
    (1, 'KN00000006', 0, 1, '2025-03-01 09:00:00'),
    (1, 'KN00000007', 0, 1, '2025-03-01 09:00:00'),
    (1, 'KN00000008', 0, 1, '2025-03-01 09:00:00'),
    (1, 'KN00000009', 0, 1, '2025-03-01 09:00:00'),
    (1, 'KN00000010', 1, 1, '2025-03-01 09:00:00'),
    (1, 'KN00000011', 0, 1, '2025-03-01 09:00:00'),
    (1, 'KN00000012', 0, 1, '2025-03-01 09:00:00'),
    (1, 'KN00000013', 0, 1, '2025-03-01 09:00:00'),
    (1, 'KN00000014', 0, 1, '2025-03-01 09:00:00'),
    (1, 'KN00000015', 1, 1, '2025-03-01 09:00:00'),
    (1, 'KN00000016', 0, 1, '2025-03-01 09:00:00'),
    (1, 'KN00000017', 0, 1, '2025-03-01 09:00:00'),
    (1, 'KN00000018', 0, 1, '2025-03-01 09:00:00'),
    (1, 'KN00000019', 0, 1, '2025-03-01 09:00:00'),
    (1, 'KN00000020', 1, 1, '2025-03-01 09:00:00'),
    (1, 'KN00000021', 0, 1, '2025-03-01 09:00:00'),
    (1, 'KN00000022', 0, 1, '2025-03-01 09:00:00'),
    (1, 'KN00000023', 0, 1, '2025-03-01 09:00:00'),
    (1, 'KN00000024', 0, 1, '2025-03-01 09:00:00'),
    (1, 'KN00000025', 1, 1, '2025-03-01 09:00:00'),
    (1, 'KN00000026', 0, 1, '2025-03-01 09:00:00'),
    (1, 'KN00000027', 0, 1, '2025-03-01 09:00:00'),
    (1, 'KN00000028', 0, 1, '2025-03-01 09:00:00'),
    (1, 'KN00000029', 0, 1, '2025-03-01 09:00:00'),
    (1, 'KN00000030', 1, 1, '2025-03-01 09:00:00'),
    (1, 'KN00000031', 0, 1, '2025-03-01 09:00:00'),
    (1, 'KN00000032', 0, 1, '2025-03-01 09:00:00'),
    (2, 'KN00000002', 0, 1, '2025-03-01 09:00:00'),
    (2, 'KN00000003', 0, 1, '2025-03-01 09:00:00'),
    (2, 'KN00000004', 0, 1, '2025-03-01 09:00:00'),
    (2, 'KN00000005', 1, 1, '2025-03-01 09:00:00'),
    (2, 'KN00000006', 0, 1, '2025-03-01 09:00:00'),
    (2, 'KN00000007', 0, 1, '2025-03-01 09:00:00'),
    (2, 'KN00000008', 0, 1, '2025-03-01 09:00:00'),
    (2, 'KN00000009', 0, 1, '2025-03-01 09:00:00'),
    (2, 'KN00000010', 1, 1, '2025-03-01 09:00:00'),
    (2, 'KN00000011', 0, 1, '2025-03-01 09:00:00');

INSERT INTO tab_kundendaten_kvk (KVK_ID, StandortID, PatientenNr, Bearb_ID, Bearb_Datum, KK_Nummer, VKNR,
                                 VersichertenNr, Familienname, Vorname, Strasse, Ortsname, PLZ, Geburtsdatum,
                                 Versichertenstatus, Gueltigkeit, WohnsitzlaenderCode, istArchiv) VALUES
    ('KV00000101', 1, 'KN00000004', 1, '2022-01-10 10:00:00', '3000003', '72100', 'A100000149', 'Arnold', 'Albert', 'Schulstraße 4', 'Berlin', '10115', '13051968', '1', '1223', 'D', 1),
    ('KV00000102', 1, 'KN00000004', 1, '2025-03-01 09:05:00', '2000002', '72101', 'A100000149', 'Arnold', 'Albert', 'Schulstraße 4', 'Berlin', '10115', '13051968', '1', '1229', 'D', 0),
    ('KV00000103', 1, 'KN00000005', 1, '2025-03-01 09:05:00', '3000003', '72101', 'U100000186', 'Äbischer', 'Änne', 'Birkenallee 5', 'Berlin', '10437', '16061975', '1', '1229', 'D', 0),
    ('KV00000104', 1, 'KN00000007', 1, '2025-03-01 09:05:00', '2000002', '72101', 'C100000260', 'Christ', 'Clara', 'Seestraße 7', 'Potsdam', '14467', '22081989', '1', '1229', 'D', 0),
    ('KV00000105', 1, 'KN00000008', 1, '2022-01-10 10:00:00', '3000003', '72100', 'D100000297', 'Dietrich', 'Dora', 'Lindenstraße 8', 'Potsdam', '14467', '25091946', '1', '1223', 'D', 1),
    ('KV00000106', 1, 'KN00000008', 1, '2025-03-01 09:05:00', '3000003', '72101', 'D100000297', 'Dietrich', 'Dora', 'Lindenstraße 8', 'Potsdam', '14467', '25091946', '1', '1229', 'D', 0),
    ('KV00000107', 1, 'KN00000010', 1, '2025-03-01 09:05:00', '2000002', '72101', 'F100000371', 'Frank', 'Frieda', 'Am Markt 10', 'Berlin', '10437', '03111960', '1', '1229', 'D', 0),
    ('KV00000108', 1, 'KN00000011', 1, '2025-03-01 09:05:00', '3000003', '72101', 'G100000408', 'Günther', 'Gustav', 'Bahnhofstraße 11', 'Berlin', '13347', '06121967', '1', '1229', 'D', 0),
    ('KV00000109', 1, 'KN00000013', 1, '2025-03-01 09:05:00', '2000002', '72101', 'I100000482', 'Iwanow', 'Igor', 'Birkenallee 13', 'Potsdam', '14467', '12021981', '1', '1229', 'D', 0),
    ('KV00000110', 1, 'KN00000014', 1, '2025-03-01 09:05:00', '3000003', '72101', 'J100000519', 'Jung', 'Jana', 'Kirchplatz 14', 'Berlin', '10115', '15031988', '1', '1229', 'D', 0),
    ('KV00000111', 1, 'KN00000016', 1, '2022-01-10 10:00:00', '3000003', '72100', 'L100000593', 'Lange', 'Lotte', 'Lindenstraße 16', 'Berlin', '13347', '21051952', '1', '1223', 'D', 1),
    ('KV00000112', 1, 'KN00000016', 1, '2025-03-01 09:05:00', '2000002', '72101', 'L100000593', 'Lange', 'Lotte', 'Lindenstraße 16', 'Berlin', '13347', '21051952', '1', '1229', 'D', 0),
    ('KV00000113', 1, 'KN00000017', 1, '2025-03-01 09:05:00', '3000003', '72101', 'M100000630', 'Möller', 'Martin', 'Gartenweg 17', 'Potsdam', '14467', '24061959', '1', '1229', 'D', 0),
    ('KV00000114', 1, 'KN00000019', 1, '2025-03-01 09:05:00', '2000002', '72101', 'O100000704', 'Otto', 'Olaf', 'Bahnhofstraße 19', 'Berlin', '10115', '02081973', '1', '1229', 'D', 0),
    ('KV00000115', 1, 'KN00000020', 1, '2022-01-10 10:00:00', '3000003', '72100', 'U100000741', 'Öztürk', 'Özlem', 'Schulstraße 20', 'Berlin', '10437', '05091980', '1', '1223', 'D', 1),
    ('KV00000116', 1, 'KN00000020', 1, '2025-03-01 09:05:00', '3000003', '72101', 'U100000741', 'Öztürk', 'Özlem', 'Schulstraße 20', 'Berlin', '10437', '05091980', '1', '1229', 'D', 0),
    ('KV00000117', 1, 'KN00000022', 1, '2025-03-01 09:05:00', '2000002', '72101', 'Q100000815', 'Quast', 'Quirin', 'Kirchplatz 22', 'Potsdam', '14467', '11111944', '1', '1229', 'D', 0),
    ('KV00000118', 1, 'KN00000023', 1, '2025-03-01 09:05:00', '3000003', '72101', 'R100000852', 'Richter', 'Rita', 'Seestraße 23', 'Potsdam', '14467', '14121951', '1', '1229', 'D', 0),
    ('KV00000119', 1, 'KN00000025', 1, '2025-03-01 09:05:00', '2000002', '72101', 'U100000926', 'Uhlig', 'Ute', 'Gartenweg 25', 'Berlin', '10437', '20021965', '1', '1229', 'D', 0),
    ('KV00000120', 1, 'KN00000026', 1, '2025-03-01 09:05:00', '3000003', '72101', 'U100000963', 'Übel', 'Ulrich', 'Am Markt 26', 'Berlin', '13347', '23031972', '1', '1229', 'D', 0),
    ('KV00000121', 1, 'KN00000028', 1, '2022-01-10 10:00:00', '3000003', '72100', 'W100001037', 'Wolf', 'Werner', 'Schulstraße 28', 'Potsdam', '14467', '01051986', '1', '1223', 'D', 1),
    ('KV00000122', 1, 'KN00000028', 1, '2025-03-01 09:05:00', '2000002', '72101', 'W100001037', 'Wolf', 'Werner', 'Schulstraße 28', 'Potsdam', '14467', '01051986', '1', '1229', 'D', 0),
    ('KV00000123', 1, 'KN00000029', 1, '2025-03-01 09:05:00', '3000003', '72101', 'X100001074', 'Xander', 'Xenia', 'Birkenallee 29', 'Berlin', '10115', '04061943', '1', '1229', 'D', 0),
    ('KV00000124', 1, 'KN00000031', 1, '2025-03-01 09:05:00', '2000002', '72101', 'Z100001148', 'Zimmermann', 'Zoe', 'Seestraße 31', 'Berlin', '13347', '10081957', '1', '1229', 'D', 0),
    ('KV00000125', 1, 'KN00000032', 1, '2022-01-10 10:00:00', '3000003', '72100', 'A987654320', 'Müller', 'Jürgen', 'Hauptstraße 5', 'Berlin', '10115', '01031958', '1', '1223', 'D', 1),
    ('KV00000126', 1, 'KN00000032', 1, '2025-03-01 09:05:00', '9519005', '72101', 'A987654320', 'Müller', 'Jürgen', 'Hauptstraße 5', 'Berlin', '10115', '01031958', '1', '1226', 'D', 0),
    ('KV00000127', 2, 'KN00000002', 1, '2025-03-01 09:05:00', '3000003', '72101', 'A100000076', 'Albrecht', 'Agnes', 'Am Markt 2', 'Potsdam', '14467', '07031954', '1', '1229', 'D', 0),
    ('KV00000128', 2, 'KN00000004', 1, '2022-01-10 10:00:00', '3000003', '72100', 'U100000150', 'Ölschläger', 'Otto', 'Schulstraße 4', 'Potsdam', '14467', '13051968', '1', '1223', 'D', 1),
    ('KV00000129', 2, 'KN00000004', 1, '2025-03-01 09:05:00', '2000002', '72101', 'U100000150', 'Ölschläger', 'Otto', 'Schulstraße 4', 'Potsdam', '14467', '13051968', '1', '1229', 'D', 0),
    ('KV00000130', 2, 'KN00000005', 1, '2025-03-01 09:05:00', '3000003', '72101', 'K100000187', 'Krause', 'Katrin', 'Birkenallee 5', 'Potsdam', '14467', '16061975', '1', '1229', 'D', 0),
    ('KV00000131', 2, 'KN00000007', 1, '2025-03-01 09:05:00', '2000002', '72101', 'U100000261', 'Umlauf', 'Uwe', 'Seestraße 7', 'Potsdam', '14467', '22081989', '1', '1229', 'D', 0),
    ('KV00000132', 2, 'KN00000008', 1, '2022-01-10 10:00:00', '3000003', '72100', 'Z100000298', 'Ziegler', 'Zita', 'Lindenstraße 8', 'Potsdam', '14467', '25091946', '1', '1223', 'D', 1),
    ('KV00000133', 2, 'KN00000008', 1, '2025-03-01 09:05:00', '3000003', '72101', 'Z100000298', 'Ziegler', 'Zita', 'Lindenstraße 8', 'Potsdam', '14467', '25091946', '1', '1229', 'D', 0),
    ('KV00000134', 2, 'KN00000010', 1, '2025-03-01 09:05:00', '2000002', '72101', 'R100000372', 'Roth', 'Rainer', 'Am Markt 10', 'Potsdam', '14467', '03111960', '1', '1229', 'D', 0),
    ('KV00000135', 2, 'KN00000011', 1, '2025-03-01 09:05:00', '3000003', '72101', 'L100000409', 'Lehmann', 'Luise', 'Bahnhofstraße 11', 'Potsdam', '14467', '06121967', '1', '1229', 'D', 0);

INSERT INTO tab_kontakte (Kontakt_ID, StandortID, KAM_ID, Kontaktart_ID, Kontakt, Bemerkungen, istPrivat) VALUES
    ('KO00000101', 1, 'KN00000004', 1, '030 5500411', '', 1),
    ('KO00000102', 1, 'KN00000004', 3, 'albert.arnold@example.org', 'privat', 1),
    ('KO00000103', 1, 'KN00000006', 1, '030 5500611', '', 1),
    ('KO00000104', 1, 'KN00000007', 3, 'clara.christ@example.org', 'privat', 1),
    ('KO00000105', 1, 'KN00000008', 1, '030 5500811', '', 1),
    ('KO00000106', 1, 'KN00000010', 1, '030 5501011', '', 1),
    ('KO00000107', 1, 'KN00000010', 3, 'frieda.frank@example.org', 'privat', 1),
    ('KO00000108', 1, 'KN00000012', 1, '030 5501211', '', 1),
    ('KO00000109', 1, 'KN00000013', 3, 'igor.iwanow@example.org', 'privat', 1),
    ('KO00000110', 1, 'KN00000014', 1, '030 5501411', '', 1),
    ('KO00000111', 1, 'KN00000016', 1, '030 5501611', '', 1),
    ('KO00000112', 1, 'KN00000016', 3, 'lotte.lange@example.org', 'privat', 1),
    ('KO00000113', 1, 'KN00000018', 1, '030 5501811', '', 1),
    ('KO00000114', 1, 'KN00000019', 3, 'olaf.otto@example.org', 'privat', 1),
    ('KO00000115', 1, 'KN00000020', 1, '030 5502011', '', 1),
    ('KO00000116', 1, 'KN00000022', 1, '030 5502211', '', 1),
    ('KO00000117', 1, 'KN00000022', 3, 'quirin.quast@example.org', 'privat', 1),
    ('KO00000118', 1, 'KN00000024', 1, '030 5502411', '', 1),
    ('KO00000119', 1, 'KN00000025', 3, 'ute.uhlig@example.org', 'privat', 1),
    ('KO00000120', 1, 'KN00000026', 1, '030 5502611', '', 1),
    ('KO00000121', 1, 'KN00000028', 1, '030 5502811', '', 1),
    ('KO00000122', 1, 'KN00000028', 3, 'werner.wolf@example.org', 'privat', 1),
    ('KO00000123', 1, 'KN00000030', 1, '030 5503011', '', 1),
    ('KO00000124', 1, 'KN00000031', 3, 'zoe.zimmermann@example.org', 'privat', 1),
    ('KO00000125', 1, 'KN00000032', 1, '030 5503211', '', 1),
    ('KO00000126', 2, 'KN00000002', 1, '030 5500221', '', 1),
    ('KO00000127', 2, 'KN00000004', 1, '030 5500421', '', 1),
    ('KO00000128', 2, 'KN00000004', 3, 'otto.oelschlaeger@example.org', 'privat', 1),
    ('KO00000129', 2, 'KN00000006', 1, '030 5500621', '', 1),
    ('KO00000130', 2, 'KN00000007', 3, 'uwe.umlauf@example.org', 'privat', 1),
    ('KO00000131', 2, 'KN00000008', 1, '030 5500821', '', 1),
    ('KO00000132', 2, 'KN00000010', 1, '030 5501021', '', 1),
    ('KO00000133', 2, 'KN00000010', 3, 'rainer.roth@example.org', 'privat', 1);

INSERT INTO tab_bankverbindungen (BK_ID, Standort_ID, KLM_ID, BLZ, Kontonummer, Kontoinhaber, aktive, Beschreibung,
                                  Bearb_ID, Bearb_Datum) VALUES
    ('BK00000101', 1, 'KN00000005', 12030000, '532013005', 'Änne Äbischer', 1, 'Girokonto', 1, '2025-03-01 09:10:00'),
    ('BK00000102', 1, 'KN00000009', 10010010, '532013009', 'Emil Engel', 1, 'Girokonto', 1, '2025-03-01 09:10:00'),
    ('BK00000103', 1, 'KN00000013', 37040044, '532013013', 'Igor Iwanow', 1, 'Girokonto', 1, '2025-03-01 09:10:00'),
    ('BK00000104', 1, 'KN00000017', 12030000, '532013017', 'Martin Möller', 1, 'Girokonto', 1, '2025-03-01 09:10:00'),
    ('BK00000105', 1, 'KN00000021', 10010010, '532013021', 'Paula Pohl', 1, 'Girokonto', 1, '2025-03-01 09:10:00'),
    ('BK00000106', 1, 'KN00000025', 37040044, '532013025', 'Ute Uhlig', 1, 'Girokonto', 1, '2025-03-01 09:10:00'),
    ('BK00000107', 1, 'KN00000029', 12030000, '532013029', 'Xenia Xander', 1, 'Girokonto', 1, '2025-03-01 09:10:00'),
    ('BK00000108', 2, 'KN00000005', 12030000, '532013005', 'Katrin Krause', 1, 'Girokonto', 1, '2025-03-01 09:10:00'),
    ('BK00000109', 2, 'KN00000009', 10010010, '532013009', 'Sonja Seidel', 1, 'Girokonto', 1, '2025-03-01 09:10:00');

INSERT INTO tab_kunden_bemerkungen (Kunden_ID, Standort_ID, Erfasser_ID, Erfass_Datum, Bemerkung, Faellig, Erledigt) VALUES
    ('KN00000008', 1, 2, '2025-03-01 10:08:00', 'Bitte Verordnung nachreichen.', '2025-04-01', 0),
    ('KN00000014', 1, 2, '2025-03-07 10:14:00', 'Bitte Verordnung nachreichen.', '2025-04-01', 0),
    ('KN00000020', 1, 2, '2025-03-05 10:20:00', 'Bitte Verordnung nachreichen.', '2025-04-01', 0),
    ('KN00000026', 1, 2, '2025-03-03 10:26:00', 'Bitte Verordnung nachreichen.', '2025-04-01', 0),
    ('KN00000032', 1, 2, '2025-03-01 10:32:00', 'Bitte Verordnung nachreichen.', '2025-04-01', 0),
    ('KN00000002', 2, 2, '2025-03-03 10:02:00', 'Bitte Verordnung nachreichen.', '2025-04-01', 0),
    ('KN00000008', 2, 2, '2025-03-01 10:08:00', 'Bitte Verordnung nachreichen.', '2025-04-01', 0);
-- ================================================================ end of customers

-- ================================================================ master data: places, location
-- addresses, staff and doctors (places 100101 onwards)

-- Berlin and Brandenburg; 15366 belongs to two places, Słubice lies in Poland.
INSERT INTO tab_orte (Ort_ID, PLZ, Ort, Staat_ID) VALUES
    (100101, '10117', 'Berlin', 1),
    (100102, '10178', 'Berlin', 1),
    (100103, '10243', 'Berlin', 1),
    (100104, '10405', 'Berlin', 1),
    (100105, '10551', 'Berlin', 1),
    (100106, '10585', 'Berlin', 1),
    (100107, '10707', 'Berlin', 1),
    (100108, '10827', 'Berlin', 1),
    (100109, '10961', 'Berlin', 1),
    (100110, '12043', 'Berlin', 1),
    (100111, '12157', 'Berlin', 1),
    (100112, '12489', 'Berlin', 1),
    (100113, '12627', 'Berlin', 1),
    (100114, '13187', 'Berlin', 1),
    (100115, '13467', 'Berlin', 1),
    (100116, '13581', 'Berlin', 1),
    (100117, '14050', 'Berlin', 1),
    (100118, '14163', 'Berlin', 1),
    (100119, '14469', 'Potsdam', 1),
    (100120, '14480', 'Potsdam', 1),
    (100121, '14513', 'Teltow', 1),
    (100122, '14532', 'Kleinmachnow', 1),
    (100123, '14612', 'Falkensee', 1),
    (100124, '14770', 'Brandenburg an der Havel', 1),
    (100125, '14943', 'Luckenwalde', 1),
    (100126, '15230', 'Frankfurt (Oder)', 1),
    (100127, '15366', 'Hoppegarten', 1),
    (100128, '15366', 'Neuenhagen bei Berlin', 1),
    (100129, '15517', 'Fürstenwalde/Spree', 1),
    (100130, '15711', 'Königs Wusterhausen', 1),
    (100131, '15806', 'Zossen', 1),
    (100132, '16225', 'Eberswalde', 1),
    (100133, '16515', 'Oranienburg', 1),
    (100134, '16761', 'Hennigsdorf', 1),
    (100135, '16816', 'Neuruppin', 1),
    (100136, '03046', 'Cottbus', 1),
    (100137, '69-100', 'Słubice', 9);

-- Each location's address is kept at the location itself.
INSERT INTO tab_adressen (Adress_ID, StandortID, Strasse, Ort_ID, Land_ID, Bearb_ID, Bearb_Datum) VALUES
    ('AD00000001', 1, 'Friedrichstraße 120', 100101, 1, 1, '2025-01-02 08:00:00'),
    ('AD00000001', 2, 'Heinsestraße 20', 100115, 1, 1, '2025-01-02 08:00:00');
UPDATE tab_standorte SET Adress_ID = 'AD00000001' WHERE Standort_ID IN (1, 2);

INSERT INTO tab_mitarbeiter (Mitarbeiter_ID, Anrede_ID, Titel_ID, Name_1, Name_2, Strasse, Ort_ID, Geburtsdatum,
                             Geburtsort, Position, Abteilung, KursleiterFlag, Arbeitsort_ID, istArchiv) VALUES
    ('MA00000003', 1, NULL, 'Markus', 'Schulz', 'Lindenstraße 8', 100119, '1979-04-03', 'Potsdam',
     'Physiotherapeut', 'Therapie', 1, 60000, 0),
    ('MA00000004', 2, 1, 'Katrin', 'Vogel', 'Prenzlauer Allee 190', 100104, '1972-11-20', 'Rostock',
     'Leitung', 'Verwaltung', 0, 60000, 0),
    ('MA00000005', 1, NULL, 'Jonas', 'Richter', 'Hauptstraße 31', 100127, '1991-07-14', 'Berlin',
     'Sporttherapeut', 'Kurse', 1, 60000, 0),
    ('MA00000006', 2, NULL, 'Elif', 'Yilmaz', 'Karl-Marx-Straße 77', 100110, '1995-01-09', 'Berlin',
     'Empfang', 'Verwaltung', 0, 60000, 0),
    ('MA00000007', 1, NULL, 'Bernd', 'Albrecht', 'Am Markt 2', 100133, '1958-03-30', 'Oranienburg',
     'Übungsleiter', 'Kurse', 1, 60000, 1);

-- Staff contacts belong to no single location: they are kept at the shared location.
INSERT INTO tab_kontakte (Kontakt_ID, StandortID, KAM_ID, Kontaktart_ID, Kontakt, Bemerkungen, istPrivat) VALUES
    ('KO00000001', 60000, 'MA00000001', 2, '0171 2345678', 'dienstlich', 0),
    ('KO00000002', 60000, 'MA00000001', 3, 'j.hoffmann@movanta.example', '', 0),
    ('KO00000003', 60000, 'MA00000003', 2, '0160 9876543', 'nur werktags', 0),
    ('KO00000004', 60000, 'MA00000004', 1, '030 4445566', 'Büro', 0),
    ('KO00000005', 60000, 'MA00000004', 3, 'k.vogel@movanta.example', '', 0),
    ('KO00000006', 60000, 'MA00000005', 2, '0152 1112223', '', 1);

-- Doctors with their practice sites (BSNR region 72 Berlin, 83 Brandenburg); Dr. Keller has retired.
INSERT INTO tab_aerzte (Arzt_ID, Name_1, Name_2, Bezeichnung, VertragsArztNr, Strasse, Ort_ID, Koronarsport,
                        istArchiv) VALUES
    ('MD00000003', 'Dr. med. Sabine', 'Hartmann', 'Hausarztpraxis am Bergmannkiez', '234567801',
     'Bergmannstraße 12', 100109, 0, 0),
    ('MD00000004', 'Dr. med. Stefan', 'Krause', 'Orthopädie Potsdam-West', '345678912',
     'Zeppelinstraße 40', 100119, 0, 0),
    ('MD00000005', 'Dr. Anja', 'Neumann', 'Kardiologische Gemeinschaftspraxis', '456789023',
     'Frankfurter Allee 60', 100103, 1, 0),
    ('MD00000006', 'Dr. med. Thomas', 'Berger', 'Praxis für Allgemeinmedizin', '567890134',
     'Lindenallee 3', 100128, 0, 0),
    ('MD00000007', 'Dr. med. Ingrid', 'Keller', 'Praxis Dr. Keller', '678901245',
     'Breite Straße 5', 100133, 0, 1);

INSERT INTO tab_aerzte_bts (Betriebsstaette_ID, Arzt_ID, BSNR, Strasse, Ort_ID) VALUES
    ('BS00000003', 'MD00000003', '721111100', 'Bergmannstraße 12', 100109),
    ('BS00000004', 'MD00000004', '831234500', 'Zeppelinstraße 40', 100119),
    ('BS00000005', 'MD00000004', '831234600', 'Rudolf-Breitscheid-Straße 20', 100120),
    ('BS00000006', 'MD00000005', '722222200', 'Frankfurter Allee 60', 100103),
    ('BS00000007', 'MD00000006', '839876500', 'Lindenallee 3', 100128),
    ('BS00000008', 'MD00000007', '834567800', 'Breite Straße 5', 100133);

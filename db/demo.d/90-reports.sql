-- ---------------------------------------------------------------- reports of the master data, users and courses
-- Stored reports in the program's own format (docs/reports.md) for the staff list, the locations
-- list, the user list and the course plan, for every location. Ids from RP00000901 on.
SET NAMES utf8mb4 COLLATE utf8mb4_unicode_ci;

INSERT INTO systab_reports (Report_ID, Reportname, Beschreibung, FrameClassname, Standort_ID, Bearbeitungsdatum, Bearb_ID) VALUES
    ('RP00000901', 'Mitarbeiterliste', 'Mitarbeiter nach Abteilung mit Anschrift und Kursleitung', 'TFRAME_DEFAULT_MITARBEITER_LIST', 0, '2025-01-02 08:00:00', 1),
    ('RP00000902', 'Standortliste', 'Standorte mit Anschrift, aktiven Kunden, offenen Verordnungen und Kursen', 'TFRAME_Standorteliste', 0, '2025-01-02 08:00:00', 1),
    ('RP00000903', 'Benutzerliste', 'Die Benutzer der Liste mit Anmeldename, Administratorrecht und Anmeldemöglichkeit', 'TFRAME_DEFAULT_ADMIN_LIST_ZorvDevCtrl_Users', 0, '2025-01-02 08:00:00', 1),
    ('RP00000904', 'Kursbelegung', 'Aktive Kurse des Standorts mit Terminen, Kursleitung und belegten Plätzen', 'TFRAME_KURSUEBERSICHT_ZORVDEVCtrl', 0, '2025-01-02 08:00:00', 1);

INSERT INTO systab_reports_data (Report_ID, Standort_ID, Report_Data) VALUES
    ('RP00000901', 0, '<?xml version="1.0" encoding="UTF-8"?>
<MovantaReport version="1" name="Mitarbeiterliste" description="">
  <script><![CDATA[SelectData("SELECT m.Mitarbeiter_ID, m.Name_1 AS Vorname, m.Name_2 AS Nachname, m.Position, " +
  "m.Abteilung, m.Strasse, o.PLZ, o.Ort, m.Geburtsdatum, m.KursleiterFlag FROM tab_mitarbeiter m " +
  "LEFT JOIN tab_orte o ON o.Ort_ID = m.Ort_ID WHERE m.istArchiv = 0 ORDER BY m.Abteilung, m.Name_2, m.Name_1")
]]></script>
  <page name="Seite1" width="210" height="297" orientation="portrait" marginLeft="15" marginTop="12" marginRight="10" marginBottom="12">
    <band type="ReportTitle" name="ReportTitle1" height="46">
      <text name="Memo_Titel" left="0" top="0" width="699" height="30" font="Arial" size="15" bold="1" align="left" valign="center">Mitarbeiterliste</text>
      <text name="Memo_Untertitel" left="0" top="30" width="699" height="16" font="Arial" size="8" italic="1" align="left" valign="center">Stand [Date]</text>
    </band>
    <band type="ColumnHeader" name="ColumnHeader1" height="22">
      <text name="Memo_H_Name" left="0" top="0" width="190" height="20" font="Arial" size="8" bold="1" align="left" valign="center" frame="b" fill="#e8eef7">Name</text>
      <text name="Memo_H_Position" left="190" top="0" width="140" height="20" font="Arial" size="8" bold="1" align="left" valign="center" frame="b" fill="#e8eef7">Position</text>
      <text name="Memo_H_Anschrift" left="330" top="0" width="240" height="20" font="Arial" size="8" bold="1" align="left" valign="center" frame="b" fill="#e8eef7">Anschrift</text>
      <text name="Memo_H_Geb" left="570" top="0" width="70" height="20" font="Arial" size="8" bold="1" align="left" valign="center" frame="b" fill="#e8eef7">Geboren</text>
      <text name="Memo_H_Kursleiter" left="640" top="0" width="59" height="20" font="Arial" size="8" bold="1" align="left" valign="center" frame="b" fill="#e8eef7">Kursleiter</text>
    </band>
    <band type="GroupHeader" name="GroupHeader_Abteilung" height="24" condition="Statistik.Abteilung" reprintOnNewPage="1">
      <text name="Memo_Abteilung" left="0" top="4" width="699" height="18" font="Arial" size="9" bold="1" align="left" valign="center">[IIF(Statistik.Abteilung == "", "Ohne Abteilung", "Abteilung " + Statistik.Abteilung)]</text>
    </band>
    <band type="MasterData" name="MasterData_Mitarbeiter" height="18" dataset="Statistik">
      <text name="Memo_Name" left="0" top="0" width="190" height="18" font="Arial" size="8" align="left" valign="center">[Statistik.Nachname], [Statistik.Vorname]</text>
      <text name="Memo_Position" left="190" top="0" width="140" height="18" font="Arial" size="8" align="left" valign="center">[Statistik.Position]</text>
      <text name="Memo_Anschrift" left="330" top="0" width="240" height="18" font="Arial" size="8" align="left" valign="center">[Statistik.Strasse], [Statistik.PLZ] [Statistik.Ort]</text>
      <text name="Memo_Geburt" left="570" top="0" width="70" height="18" font="Arial" size="8" align="left" valign="center" format="date:dd.MM.yyyy">[Statistik.Geburtsdatum]</text>
      <checkbox name="CheckBox_Kursleiter" left="662" top="3" width="12" height="12" expression="Statistik.KursleiterFlag == 1"/>
    </band>
    <band type="GroupFooter" name="GroupFooter_Abteilung" height="22">
      <text name="Memo_Anzahl_Abteilung" left="0" top="2" width="699" height="18" font="Arial" size="8" italic="1" align="left" valign="center" frame="t">[COUNT()] Mitarbeiter</text>
    </band>
    <band type="ReportSummary" name="ReportSummary1" height="30">
      <text name="Memo_Gesamt" left="0" top="8" width="699" height="20" font="Arial" size="9" bold="1" align="left" valign="center">Mitarbeiter gesamt: [COUNT()]</text>
    </band>
    <band type="PageFooter" name="PageFooter1" height="24">
      <line name="Line_Fuss" left="0" top="0" width="699" height="0"/>
      <text name="Memo_Datum" left="0" top="4" width="300" height="18" font="Arial" size="7" italic="1" align="left" valign="center">Gedruckt am [Date]</text>
      <text name="Memo_Seite" left="499" top="4" width="200" height="18" font="Arial" size="7" align="right" valign="center">Seite [Page] von [TotalPages]</text>
    </band>
  </page>
</MovantaReport>
'),
    ('RP00000902', 0, '<?xml version="1.0" encoding="UTF-8"?>
<MovantaReport version="1" name="Standortliste" description="">
  <script><![CDATA[SelectData("SELECT s.Standort_ID, s.BezeichnungKurz, s.Bezeichnung, a.Strasse, o.PLZ, o.Ort, " +
  "(SELECT COUNT(*) FROM tab_kunden k WHERE k.StandortID = s.Standort_ID AND k.IstArchiv = 0 AND k.IstAktiv = 1) AS Kunden, " +
  "(SELECT COUNT(*) FROM tab_rezepte r WHERE r.StandortID = s.Standort_ID AND r.istFertig = 0) AS Verordnungen, " +
  "(SELECT COUNT(*) FROM tab_kurse ku WHERE ku.Standort_ID = s.Standort_ID AND ku.istAktiv = 1) AS Kurse " +
  "FROM tab_standorte s LEFT JOIN tab_adressen a ON a.Adress_ID = s.Adress_ID AND a.StandortID = s.Standort_ID " +
  "AND a.istArchiv = 0 LEFT JOIN tab_orte o ON o.Ort_ID = a.Ort_ID ORDER BY s.Standort_ID")
]]></script>
  <page name="Seite1" width="210" height="297" orientation="portrait" marginLeft="15" marginTop="12" marginRight="10" marginBottom="12">
    <band type="ReportTitle" name="ReportTitle1" height="46">
      <text name="Memo_Titel" left="0" top="0" width="699" height="30" font="Arial" size="15" bold="1" align="left" valign="center">Standortliste</text>
      <text name="Memo_Untertitel" left="0" top="30" width="699" height="16" font="Arial" size="8" italic="1" align="left" valign="center">Stand [Date]</text>
    </band>
    <band type="ColumnHeader" name="ColumnHeader1" height="22">
      <text name="Memo_H_Nr" left="0" top="0" width="40" height="20" font="Arial" size="8" bold="1" align="left" valign="center" frame="b" fill="#e8eef7">Nr.</text>
      <text name="Memo_H_Standort" left="40" top="0" width="230" height="20" font="Arial" size="8" bold="1" align="left" valign="center" frame="b" fill="#e8eef7">Standort</text>
      <text name="Memo_H_Anschrift" left="270" top="0" width="220" height="20" font="Arial" size="8" bold="1" align="left" valign="center" frame="b" fill="#e8eef7">Anschrift</text>
      <text name="Memo_H_Kunden" left="490" top="0" width="70" height="20" font="Arial" size="8" bold="1" align="right" valign="center" frame="b" fill="#e8eef7">Kunden</text>
      <text name="Memo_H_Verordnungen" left="560" top="0" width="80" height="20" font="Arial" size="8" bold="1" align="right" valign="center" frame="b" fill="#e8eef7">Verordnungen</text>
      <text name="Memo_H_Kurse" left="640" top="0" width="59" height="20" font="Arial" size="8" bold="1" align="right" valign="center" frame="b" fill="#e8eef7">Kurse</text>
    </band>
    <band type="MasterData" name="MasterData_Standorte" height="34" dataset="Statistik">
      <text name="Memo_Nr" left="0" top="0" width="40" height="16" font="Arial" size="8" align="left" valign="center">[Statistik.Standort_ID]</text>
      <text name="Memo_Kurz" left="40" top="0" width="230" height="16" font="Arial" size="8" bold="1" align="left" valign="center">[Statistik.BezeichnungKurz]</text>
      <text name="Memo_Bezeichnung" left="40" top="16" width="230" height="16" font="Arial" size="8" align="left" valign="center">[Statistik.Bezeichnung]</text>
      <text name="Memo_Strasse" left="270" top="0" width="220" height="16" font="Arial" size="8" align="left" valign="center">[Statistik.Strasse]</text>
      <text name="Memo_Ort" left="270" top="16" width="220" height="16" font="Arial" size="8" align="left" valign="center">[Statistik.PLZ] [Statistik.Ort]</text>
      <text name="Memo_Kunden" left="490" top="0" width="70" height="16" font="Arial" size="8" align="right" valign="center">[Statistik.Kunden]</text>
      <text name="Memo_Verordnungen" left="560" top="0" width="80" height="16" font="Arial" size="8" align="right" valign="center">[Statistik.Verordnungen]</text>
      <text name="Memo_Kurse" left="640" top="0" width="59" height="16" font="Arial" size="8" align="right" valign="center">[Statistik.Kurse]</text>
    </band>
    <band type="ReportSummary" name="ReportSummary1" height="30">
      <text name="Memo_Gesamt" left="0" top="8" width="490" height="20" font="Arial" size="9" bold="1" align="left" valign="center" frame="t">Standorte: [COUNT()]</text>
      <text name="Memo_Summe_Kunden" left="490" top="8" width="70" height="20" font="Arial" size="9" bold="1" align="right" valign="center" frame="t">[SUM(Statistik.Kunden)]</text>
      <text name="Memo_Summe_Verordnungen" left="560" top="8" width="80" height="20" font="Arial" size="9" bold="1" align="right" valign="center" frame="t">[SUM(Statistik.Verordnungen)]</text>
      <text name="Memo_Summe_Kurse" left="640" top="8" width="59" height="20" font="Arial" size="9" bold="1" align="right" valign="center" frame="t">[SUM(Statistik.Kurse)]</text>
    </band>
    <band type="PageFooter" name="PageFooter1" height="24">
      <line name="Line_Fuss" left="0" top="0" width="699" height="0"/>
      <text name="Memo_Datum" left="0" top="4" width="300" height="18" font="Arial" size="7" italic="1" align="left" valign="center">Gedruckt am [Date]</text>
      <text name="Memo_Seite" left="499" top="4" width="200" height="18" font="Arial" size="7" align="right" valign="center">Seite [Page] von [TotalPages]</text>
    </band>
  </page>
</MovantaReport>
'),
    ('RP00000903', 0, '<?xml version="1.0" encoding="UTF-8"?>
<MovantaReport version="1" name="Benutzerliste" description="">
  <page name="Seite1" width="210" height="297" orientation="portrait" marginLeft="15" marginTop="12" marginRight="10" marginBottom="12">
    <band type="ReportTitle" name="ReportTitle1" height="46">
      <text name="Memo_Titel" left="0" top="0" width="699" height="30" font="Arial" size="15" bold="1" align="left" valign="center">Benutzerliste</text>
      <text name="Memo_Untertitel" left="0" top="30" width="699" height="16" font="Arial" size="8" italic="1" align="left" valign="center">Stand [Date]</text>
    </band>
    <band type="ColumnHeader" name="ColumnHeader1" height="22">
      <text name="Memo_H_Nr" left="0" top="0" width="40" height="20" font="Arial" size="8" bold="1" align="left" valign="center" frame="b" fill="#e8eef7">Nr.</text>
      <text name="Memo_H_Benutzername" left="40" top="0" width="130" height="20" font="Arial" size="8" bold="1" align="left" valign="center" frame="b" fill="#e8eef7">Anmeldename</text>
      <text name="Memo_H_Name" left="170" top="0" width="190" height="20" font="Arial" size="8" bold="1" align="left" valign="center" frame="b" fill="#e8eef7">Name</text>
      <text name="Memo_H_Bemerkung" left="360" top="0" width="209" height="20" font="Arial" size="8" bold="1" align="left" valign="center" frame="b" fill="#e8eef7">Bemerkung</text>
      <text name="Memo_H_Admin" left="569" top="0" width="50" height="20" font="Arial" size="8" bold="1" align="center" valign="center" frame="b" fill="#e8eef7">Admin</text>
      <text name="Memo_H_Aktiv" left="619" top="0" width="80" height="20" font="Arial" size="8" bold="1" align="center" valign="center" frame="b" fill="#e8eef7">Anmeldung</text>
    </band>
    <band type="MasterData" name="MasterData_Benutzer" height="18" dataset="Benutzerliste" stretch="1">
      <text name="Memo_Nr" left="0" top="0" width="40" height="18" font="Arial" size="8" align="left" valign="center">[Benutzerliste.Benutzer_ID]</text>
      <text name="Memo_Benutzername" left="40" top="0" width="130" height="18" font="Arial" size="8" align="left" valign="center">[Benutzerliste.Benutzername]</text>
      <text name="Memo_Name" left="170" top="0" width="190" height="18" font="Arial" size="8" align="left" valign="center">[Benutzerliste.Nachname], [Benutzerliste.Vorname]</text>
      <text name="Memo_Bemerkung" left="360" top="0" width="209" height="18" font="Arial" size="8" align="left" valign="center" stretch="1">[Benutzerliste.Bemerkung]</text>
      <checkbox name="CheckBox_Admin" left="588" top="3" width="12" height="12" expression="Benutzerliste.istAdmin == 1"/>
      <checkbox name="CheckBox_Aktiv" left="653" top="3" width="12" height="12" expression="Benutzerliste.active == 1"/>
    </band>
    <band type="ReportSummary" name="ReportSummary1" height="30">
      <text name="Memo_Gesamt" left="0" top="8" width="699" height="20" font="Arial" size="9" bold="1" align="left" valign="center" frame="t">Benutzer: [COUNT()], davon Administratoren: [SUM(Benutzerliste.istAdmin)]</text>
    </band>
    <band type="PageFooter" name="PageFooter1" height="24">
      <line name="Line_Fuss" left="0" top="0" width="699" height="0"/>
      <text name="Memo_Datum" left="0" top="4" width="300" height="18" font="Arial" size="7" italic="1" align="left" valign="center">Gedruckt am [Date]</text>
      <text name="Memo_Seite" left="499" top="4" width="200" height="18" font="Arial" size="7" align="right" valign="center">Seite [Page] von [TotalPages]</text>
    </band>
  </page>
</MovantaReport>
'),
    ('RP00000904', 0, '<?xml version="1.0" encoding="UTF-8"?>
<MovantaReport version="1" name="Kursbelegung" description="">
  <script><![CDATA[SelectData("SELECT k.Kurs_ID, k.Bezeichnung AS Kurs, k.MaxTeilnehmer, s.Serien_ID, s.Bezeichnung AS Serie, " +
  "s.Zeit_Start, s.Zeit_Ende, s.SerieIntervall, DAYOFWEEK(s.GueltigAb) AS Wochentag, ko.Bezeichnung AS Kursort, " +
  "m.Name_1 AS LeiterVorname, m.Name_2 AS LeiterName, " +
  "(SELECT COUNT(*) FROM tab_kurse_zuordnungen z WHERE z.Serien_ID = s.Serien_ID AND z.Standort_ID = s.Standort_ID " +
  "AND z.GueltigAb <= CURDATE() AND (z.GueltigBis IS NULL OR z.GueltigBis >= CURDATE())) AS Teilnehmer " +
  "FROM tab_kurse k INNER JOIN tab_kurs_serien s ON s.Kurs_ID = k.Kurs_ID AND s.Standort_ID = k.Standort_ID " +
  "LEFT JOIN tab_kursorte ko ON ko.Kursort_ID = s.Kursort_ID AND ko.Standort_ID = s.Standort_ID " +
  "LEFT JOIN tab_mitarbeiter m ON m.Mitarbeiter_ID = s.Kursleiter_ID " +
  "WHERE k.istAktiv = 1 AND k.Standort_ID = " + GetStandort_ID() +
  " AND (k.GueltigBis IS NULL OR k.GueltigBis >= CURDATE()) AND (s.GueltigBis IS NULL OR s.GueltigBis >= CURDATE()) " +
  "ORDER BY k.Bezeichnung, k.Kurs_ID, s.SerieIntervall, WEEKDAY(s.GueltigAb), s.Zeit_Start")
var Tage = ["", "Sonntag", "Montag", "Dienstag", "Mittwoch", "Donnerstag", "Freitag", "Samstag"]
function Rhythmus(intervall, tag) {
  if (intervall == 1) return "täglich"
  return (intervall == 3 ? "jeden 2. " : intervall == 4 ? "jeden 4. " : "jeden ") + Tage[tag]
}
function Uhrzeit(minuten) {
  var h = Math.floor(minuten / 60), m = minuten % 60
  return (h < 10 ? "0" : "") + h + ":" + (m < 10 ? "0" : "") + m
}
function Leitung(name, vorname) { return name ? name + ", " + vorname : "" }
function Belegung(teilnehmer, maximal) {
  return teilnehmer + " von " + maximal + (teilnehmer >= maximal ? " (voll)" : "")
}
]]></script>
  <page name="Seite1" width="210" height="297" orientation="portrait" marginLeft="15" marginTop="12" marginRight="10" marginBottom="12">
    <band type="ReportTitle" name="ReportTitle1" height="46">
      <text name="Memo_Titel" left="0" top="0" width="699" height="30" font="Arial" size="15" bold="1" align="left" valign="center">Kursbelegung</text>
      <text name="Memo_Untertitel" left="0" top="30" width="699" height="16" font="Arial" size="8" italic="1" align="left" valign="center">Standort [GetStandort_ID()], Stand [Date]</text>
    </band>
    <band type="ColumnHeader" name="ColumnHeader1" height="22">
      <text name="Memo_H_Rhythmus" left="0" top="0" width="190" height="20" font="Arial" size="8" bold="1" align="left" valign="center" frame="b" fill="#e8eef7">Termin</text>
      <text name="Memo_H_Uhrzeit" left="190" top="0" width="80" height="20" font="Arial" size="8" bold="1" align="left" valign="center" frame="b" fill="#e8eef7">Uhrzeit</text>
      <text name="Memo_H_Kursort" left="270" top="0" width="150" height="20" font="Arial" size="8" bold="1" align="left" valign="center" frame="b" fill="#e8eef7">Kursort</text>
      <text name="Memo_H_Leitung" left="420" top="0" width="160" height="20" font="Arial" size="8" bold="1" align="left" valign="center" frame="b" fill="#e8eef7">Kursleitung</text>
      <text name="Memo_H_Belegung" left="580" top="0" width="119" height="20" font="Arial" size="8" bold="1" align="right" valign="center" frame="b" fill="#e8eef7">Teilnehmer</text>
    </band>
    <band type="GroupHeader" name="GroupHeader_Kurs" height="24" condition="Statistik.Kurs_ID" reprintOnNewPage="1">
      <text name="Memo_Kurs" left="0" top="4" width="699" height="18" font="Arial" size="9" bold="1" align="left" valign="center">[Statistik.Kurs] (höchstens [Statistik.MaxTeilnehmer] Teilnehmer je Termin)</text>
    </band>
    <band type="MasterData" name="MasterData_Serien" height="18" dataset="Statistik" stretch="1">
      <text name="Memo_Rhythmus" left="0" top="0" width="190" height="18" font="Arial" size="8" align="left" valign="center" wrap="1" stretch="1">[Rhythmus(Statistik.SerieIntervall, Statistik.Wochentag)][IIF(Statistik.Serie, " - " + Statistik.Serie, "")]</text>
      <text name="Memo_Uhrzeit" left="190" top="0" width="80" height="18" font="Arial" size="8" align="left" valign="center">[Uhrzeit(Statistik.Zeit_Start)] - [Uhrzeit(Statistik.Zeit_Ende)]</text>
      <text name="Memo_Kursort" left="270" top="0" width="150" height="18" font="Arial" size="8" align="left" valign="center">[Statistik.Kursort]</text>
      <text name="Memo_Leitung" left="420" top="0" width="160" height="18" font="Arial" size="8" align="left" valign="center">[Leitung(Statistik.LeiterName, Statistik.LeiterVorname)]</text>
      <text name="Memo_Belegung" left="580" top="0" width="119" height="18" font="Arial" size="8" align="right" valign="center">[Belegung(Statistik.Teilnehmer, Statistik.MaxTeilnehmer)]</text>
    </band>
    <band type="GroupFooter" name="GroupFooter_Kurs" height="22">
      <text name="Memo_Summe_Kurs" left="0" top="2" width="699" height="18" font="Arial" size="8" italic="1" align="left" valign="center" frame="t">Serien: [COUNT()], Teilnehmer: [SUM(Statistik.Teilnehmer)]</text>
    </band>
    <band type="ReportSummary" name="ReportSummary1" height="30">
      <text name="Memo_Gesamt" left="0" top="8" width="699" height="20" font="Arial" size="9" bold="1" align="left" valign="center">Serien gesamt: [COUNT()], Teilnehmer gesamt: [SUM(Statistik.Teilnehmer)]</text>
    </band>
    <band type="PageFooter" name="PageFooter1" height="24">
      <line name="Line_Fuss" left="0" top="0" width="699" height="0"/>
      <text name="Memo_Datum" left="0" top="4" width="300" height="18" font="Arial" size="7" italic="1" align="left" valign="center">Gedruckt am [Date]</text>
      <text name="Memo_Seite" left="499" top="4" width="200" height="18" font="Arial" size="7" align="right" valign="center">Seite [Page] von [TotalPages]</text>
    </band>
  </page>
</MovantaReport>
');

-- ---------------------------------------------------------------- reports of the tasks, documents, labels, catalogues and statistics
-- Stored reports for the staff tasks, the documents overview, the labels, the insurers, the
-- remedies catalogue's templates, categories and prices, the rehabilitation fees, the course
-- statistics, the staff card and the location card, for every location. Ids from RP00000905 on.
-- The two cards' reports read the card's own datasets.
INSERT INTO systab_reports (Report_ID, Reportname, Beschreibung, FrameClassname, Standort_ID, Bearbeitungsdatum, Bearb_ID) VALUES
    ('RP00000905', 'Offene Aufgaben', 'Offene Aufgaben des Standorts nach Fälligkeit, überfällige gekennzeichnet', 'TFRAME_MA_Aufgaben', 0, '2025-01-02 08:00:00', 1),
    ('RP00000906', 'Dokumentenliste', 'Dokumente des Standorts nach Kunden mit Zuordnung und Archivstatus', 'TFRAME_Dokumentenuebersicht', 0, '2025-01-02 08:00:00', 1),
    ('RP00000907', 'Kundenetiketten', 'Etiketten der Kunden nach Kategorie mit den Kunden des Standorts', 'TFRAME_Etiketten', 0, '2025-01-02 08:00:00', 1),
    ('RP00000908', 'Krankenkassen mit Ansprechpartnern', 'Krankenkassen mit Anschrift, IK und Ansprechpartnern mit Telefon und E-Mail', 'TFRAME_KKListe', 0, '2025-01-02 08:00:00', 1),
    ('RP00000909', 'Leistungsvorlagen', 'Leistungen des Heilmittelkatalogs nach Leistungserbringergruppe', 'TFRAME_Heilmittelkatalog_LKListe', 0, '2025-01-02 08:00:00', 1),
    ('RP00000910', 'Abrechnungskategorien', 'Aktive Abrechnungskategorien mit den zugeordneten Krankenkassen', 'TFRAME_Heilmittelkatalog_KKListe', 0, '2025-01-02 08:00:00', 1),
    ('RP00000911', 'Heilmittel-Preisliste', 'Positionen der aktiven Abrechnungskategorien mit Preis, Zuzahlung und MAV', 'TFRAME_Heilmittelkatalog_KategorieListe', 0, '2025-01-02 08:00:00', 1),
    ('RP00000912', 'Vergütungen Rehasport und Funktionstraining', 'Geltende und angekündigte Vergütungen nach Katalog', 'TFRAME_HMK_REHA_FKT_UDF', 0, '2025-01-02 08:00:00', 1),
    ('RP00000913', 'Kursbesuche je Termin', 'Teilnahmen, Krankmeldungen und Entschuldigungen je laufender Kursserie', 'TFRAME_Kursstatistik', 0, '2025-01-02 08:00:00', 1),
    ('RP00000914', 'Mitarbeiterdatenblatt', 'Der Mitarbeiter der Karte mit Anschrift, Aufgaben und Kontaktdaten', 'TFRAME_DEFAULT_MITARBEITER_FORM', 0, '2025-01-02 08:00:00', 1),
    ('RP00000915', 'Standortblatt', 'Der Standort der Karte mit seinen Bezeichnungen und den Benutzern, die dort arbeiten dürfen', 'TFRAME_Standort_ZorvDevCtrl', 0, '2025-01-02 08:00:00', 1);

INSERT INTO systab_reports_data (Report_ID, Standort_ID, Report_Data) VALUES
    ('RP00000905', 0, '<?xml version="1.0" encoding="UTF-8"?>
<MovantaReport version="1" name="Offene Aufgaben" description="">
  <script><![CDATA[SelectData("SELECT bm.Faellig, TO_DAYS(bm.Faellig) AS Tag, bm.Faellig < CURDATE() AS Ueberfaellig, " +
  "k.Kunden_ID, k.Name_1 AS Vorname, k.Name_2 AS Nachname, o.PLZ, o.Ort, bm.Bemerkung, bm.Notizen " +
  "FROM tab_kunden_bemerkungen bm INNER JOIN tab_kunden k ON k.Kunden_ID = bm.Kunden_ID AND k.StandortID = bm.Standort_ID " +
  "LEFT JOIN tab_orte o ON o.Ort_ID = k.Ort_ID " +
  "WHERE bm.Faellig IS NOT NULL AND bm.Erledigt IN (0, 2) AND bm.Standort_ID = " + GetStandort_ID() +
  " ORDER BY bm.Faellig, k.Name_2, k.Name_1")
function Faelligkeit() {
  return "Fällig am " + FormatDate(Statistik.Faellig) + (Statistik.Ueberfaellig == 1 ? " (überfällig)" : "")
}
]]></script>
  <page name="Seite1" width="210" height="297" orientation="portrait" marginLeft="15" marginTop="12" marginRight="10" marginBottom="12">
    <band type="ReportTitle" name="ReportTitle1" height="46">
      <text name="Memo_Titel" left="0" top="0" width="699" height="30" font="Arial" size="15" bold="1" align="left" valign="center">Offene Aufgaben</text>
      <text name="Memo_Untertitel" left="0" top="30" width="699" height="16" font="Arial" size="8" italic="1" align="left" valign="center">Standort [GetStandort_ID()], Stand [Date]</text>
    </band>
    <band type="ColumnHeader" name="ColumnHeader1" height="22">
      <text name="Memo_H_Kunde" left="0" top="0" width="200" height="20" font="Arial" size="8" bold="1" align="left" valign="center" frame="b" fill="#e8eef7">Kunde</text>
      <text name="Memo_H_Ort" left="200" top="0" width="110" height="20" font="Arial" size="8" bold="1" align="left" valign="center" frame="b" fill="#e8eef7">Ort</text>
      <text name="Memo_H_Aufgabe" left="310" top="0" width="230" height="20" font="Arial" size="8" bold="1" align="left" valign="center" frame="b" fill="#e8eef7">Aufgabe</text>
      <text name="Memo_H_Notizen" left="540" top="0" width="159" height="20" font="Arial" size="8" bold="1" align="left" valign="center" frame="b" fill="#e8eef7">Notizen</text>
    </band>
    <band type="GroupHeader" name="GroupHeader_Faellig" height="24" condition="Statistik.Tag" reprintOnNewPage="1">
      <text name="Memo_Faellig" left="0" top="4" width="699" height="18" font="Arial" size="9" bold="1" align="left" valign="center">[Faelligkeit()]</text>
    </band>
    <band type="MasterData" name="MasterData_Aufgaben" height="18" dataset="Statistik" stretch="1">
      <text name="Memo_Kunde" left="0" top="0" width="200" height="18" font="Arial" size="8" align="left" valign="center">[Statistik.Nachname], [Statistik.Vorname] ([Statistik.Kunden_ID])</text>
      <text name="Memo_Ort" left="200" top="0" width="110" height="18" font="Arial" size="8" align="left" valign="center">[Statistik.PLZ] [Statistik.Ort]</text>
      <text name="Memo_Aufgabe" left="310" top="0" width="230" height="18" font="Arial" size="8" align="left" valign="center" wrap="1" stretch="1">[Statistik.Bemerkung]</text>
      <text name="Memo_Notizen" left="540" top="0" width="159" height="18" font="Arial" size="8" italic="1" align="left" valign="center" wrap="1" stretch="1">[Statistik.Notizen]</text>
    </band>
    <band type="ReportSummary" name="ReportSummary1" height="30">
      <text name="Memo_Gesamt" left="0" top="8" width="699" height="20" font="Arial" size="9" bold="1" align="left" valign="center" frame="t">Offene Aufgaben: [COUNT()], davon überfällig: [SUM(Statistik.Ueberfaellig)]</text>
    </band>
    <band type="PageFooter" name="PageFooter1" height="24">
      <line name="Line_Fuss" left="0" top="0" width="699" height="0"/>
      <text name="Memo_Datum" left="0" top="4" width="300" height="18" font="Arial" size="7" italic="1" align="left" valign="center">Gedruckt am [Date]</text>
      <text name="Memo_Seite" left="499" top="4" width="200" height="18" font="Arial" size="7" align="right" valign="center">Seite [Page] von [TotalPages]</text>
    </band>
  </page>
</MovantaReport>
'),
    ('RP00000906', 0, '<?xml version="1.0" encoding="UTF-8"?>
<MovantaReport version="1" name="Dokumentenliste" description="">
  <script><![CDATA[SelectData("SELECT d.Dokument_ID, d.Kunden_ID, k.Name_1 AS Vorname, k.Name_2 AS Nachname, d.Bezeichnung, " +
  "d.Dateiname, d.DocZuordnung, d.Erfass_Datum, d.Archiviert FROM tab_kunden_dokumente d " +
  "INNER JOIN tab_kunden k ON k.Kunden_ID = d.Kunden_ID AND k.StandortID = d.Standort_ID " +
  "WHERE d.Standort_ID = " + GetStandort_ID() +
  " ORDER BY k.Name_2, k.Name_1, d.Kunden_ID, d.Archiviert, d.Bezeichnung")
function Zuordnung(id) {
  if (!id) return ""
  var art = id.substring(0, 2)
  return (art == "VG" ? "Vertrag " : art == "RR" || art == "FR" ? "Verordnung " : "") + id
}
]]></script>
  <page name="Seite1" width="210" height="297" orientation="portrait" marginLeft="15" marginTop="12" marginRight="10" marginBottom="12">
    <band type="ReportTitle" name="ReportTitle1" height="46">
      <text name="Memo_Titel" left="0" top="0" width="699" height="30" font="Arial" size="15" bold="1" align="left" valign="center">Dokumentenliste</text>
      <text name="Memo_Untertitel" left="0" top="30" width="699" height="16" font="Arial" size="8" italic="1" align="left" valign="center">Standort [GetStandort_ID()], Stand [Date]</text>
    </band>
    <band type="ColumnHeader" name="ColumnHeader1" height="22">
      <text name="Memo_H_Bezeichnung" left="0" top="0" width="230" height="20" font="Arial" size="8" bold="1" align="left" valign="center" frame="b" fill="#e8eef7">Dokument</text>
      <text name="Memo_H_Datei" left="230" top="0" width="170" height="20" font="Arial" size="8" bold="1" align="left" valign="center" frame="b" fill="#e8eef7">Datei</text>
      <text name="Memo_H_Zuordnung" left="400" top="0" width="140" height="20" font="Arial" size="8" bold="1" align="left" valign="center" frame="b" fill="#e8eef7">Zuordnung</text>
      <text name="Memo_H_Erfasst" left="540" top="0" width="100" height="20" font="Arial" size="8" bold="1" align="left" valign="center" frame="b" fill="#e8eef7">Erfasst</text>
      <text name="Memo_H_Archiv" left="640" top="0" width="59" height="20" font="Arial" size="8" bold="1" align="center" valign="center" frame="b" fill="#e8eef7">Archiviert</text>
    </band>
    <band type="GroupHeader" name="GroupHeader_Kunde" height="24" condition="Statistik.Kunden_ID" reprintOnNewPage="1">
      <text name="Memo_Kunde" left="0" top="4" width="699" height="18" font="Arial" size="9" bold="1" align="left" valign="center">[Statistik.Nachname], [Statistik.Vorname] ([Statistik.Kunden_ID])</text>
    </band>
    <band type="MasterData" name="MasterData_Dokumente" height="18" dataset="Statistik" stretch="1">
      <text name="Memo_Bezeichnung" left="0" top="0" width="230" height="18" font="Arial" size="8" align="left" valign="center" wrap="1" stretch="1">[Statistik.Bezeichnung]</text>
      <text name="Memo_Datei" left="230" top="0" width="170" height="18" font="Arial" size="8" align="left" valign="center">[Statistik.Dateiname]</text>
      <text name="Memo_Zuordnung" left="400" top="0" width="140" height="18" font="Arial" size="8" align="left" valign="center">[Zuordnung(Statistik.DocZuordnung)]</text>
      <text name="Memo_Erfasst" left="540" top="0" width="100" height="18" font="Arial" size="8" align="left" valign="center" format="datetime:dd.MM.yyyy hh:mm">[Statistik.Erfass_Datum]</text>
      <checkbox name="CheckBox_Archiv" left="663" top="3" width="12" height="12" expression="Statistik.Archiviert == 1"/>
    </band>
    <band type="ReportSummary" name="ReportSummary1" height="30">
      <text name="Memo_Gesamt" left="0" top="8" width="699" height="20" font="Arial" size="9" bold="1" align="left" valign="center" frame="t">Dokumente: [COUNT()], davon archiviert: [SUM(Statistik.Archiviert)]</text>
    </band>
    <band type="PageFooter" name="PageFooter1" height="24">
      <line name="Line_Fuss" left="0" top="0" width="699" height="0"/>
      <text name="Memo_Datum" left="0" top="4" width="300" height="18" font="Arial" size="7" italic="1" align="left" valign="center">Gedruckt am [Date]</text>
      <text name="Memo_Seite" left="499" top="4" width="200" height="18" font="Arial" size="7" align="right" valign="center">Seite [Page] von [TotalPages]</text>
    </band>
  </page>
</MovantaReport>
'),
    ('RP00000907', 0, '<?xml version="1.0" encoding="UTF-8"?>
<MovantaReport version="1" name="Kundenetiketten" description="">
  <script><![CDATA[SelectData("SELECT ek.Kat_ID, ek.Kategorie, e.Etk_ID, e.Bezeichnung AS Etikett, e.istAktiv, " +
  "k.Kunden_ID, k.Name_1 AS Vorname, k.Name_2 AS Nachname, o.PLZ, o.Ort, k.Kunden_ID IS NOT NULL AS Zugeordnet " +
  "FROM tab_etk e LEFT JOIN tab_etk_zu_kat z ON z.Etk_ID = e.Etk_ID " +
  "LEFT JOIN tab_etk_kategorien ek ON ek.Kat_ID = z.Kat_ID " +
  "LEFT JOIN tab_etk_zuordnungen ez ON ez.Etk_ID = e.Etk_ID AND ez.Standort_ID = " + GetStandort_ID() +
  " LEFT JOIN tab_kunden k ON k.Kunden_ID = ez.FK_ID AND k.StandortID = ez.Standort_ID " +
  "LEFT JOIN tab_orte o ON o.Ort_ID = k.Ort_ID WHERE e.Bereich_ID = 1 " +
  "ORDER BY ek.Kat_ID IS NULL, ek.Kategorie, e.Bezeichnung, e.Etk_ID, k.Name_2, k.Name_1")
function Kunde() {
  return Statistik.Kunden_ID ? Statistik.Nachname + ", " + Statistik.Vorname : "keine Kunden an diesem Standort"
}
]]></script>
  <page name="Seite1" width="210" height="297" orientation="portrait" marginLeft="15" marginTop="12" marginRight="10" marginBottom="12">
    <band type="ReportTitle" name="ReportTitle1" height="46">
      <text name="Memo_Titel" left="0" top="0" width="699" height="30" font="Arial" size="15" bold="1" align="left" valign="center">Kundenetiketten</text>
      <text name="Memo_Untertitel" left="0" top="30" width="699" height="16" font="Arial" size="8" italic="1" align="left" valign="center">Etiketten nach Kategorie mit den Kunden des Standorts [GetStandort_ID()], Stand [Date]</text>
    </band>
    <band type="ColumnHeader" name="ColumnHeader1" height="22">
      <text name="Memo_H_Etikett" left="0" top="0" width="260" height="20" font="Arial" size="8" bold="1" align="left" valign="center" frame="b" fill="#e8eef7">Etikette</text>
      <text name="Memo_H_Kunde" left="260" top="0" width="220" height="20" font="Arial" size="8" bold="1" align="left" valign="center" frame="b" fill="#e8eef7">Kunde</text>
      <text name="Memo_H_Nr" left="480" top="0" width="90" height="20" font="Arial" size="8" bold="1" align="left" valign="center" frame="b" fill="#e8eef7">Kundennr.</text>
      <text name="Memo_H_Ort" left="570" top="0" width="129" height="20" font="Arial" size="8" bold="1" align="left" valign="center" frame="b" fill="#e8eef7">Ort</text>
    </band>
    <band type="GroupHeader" name="GroupHeader_Kategorie" height="24" condition="Statistik.Kat_ID" reprintOnNewPage="1">
      <text name="Memo_Kategorie" left="0" top="4" width="699" height="18" font="Arial" size="9" bold="1" align="left" valign="center">[IIF(Statistik.Kat_ID, "Kategorie " + Statistik.Kategorie, "Ohne Kategorie")]</text>
    </band>
    <band type="GroupHeader" name="GroupHeader_Etikett" height="20" condition="Statistik.Etk_ID">
      <text name="Memo_Etikett" left="0" top="2" width="260" height="18" font="Arial" size="8" bold="1" align="left" valign="center">[Statistik.Etikett][IIF(Statistik.istAktiv == 1, "", " (inaktiv)")]</text>
    </band>
    <band type="MasterData" name="MasterData_Kunden" height="16" dataset="Statistik">
      <text name="Memo_Kunde" left="260" top="0" width="220" height="16" font="Arial" size="8" align="left" valign="center">[Kunde()]</text>
      <text name="Memo_Nr" left="480" top="0" width="90" height="16" font="Arial" size="8" align="left" valign="center">[Statistik.Kunden_ID]</text>
      <text name="Memo_Ort" left="570" top="0" width="129" height="16" font="Arial" size="8" align="left" valign="center">[Statistik.PLZ] [Statistik.Ort]</text>
    </band>
    <band type="ReportSummary" name="ReportSummary1" height="30">
      <text name="Memo_Gesamt" left="0" top="8" width="699" height="20" font="Arial" size="9" bold="1" align="left" valign="center" frame="t">Zuordnungen nach Kategorie: [SUM(Statistik.Zugeordnet)]</text>
    </band>
    <band type="PageFooter" name="PageFooter1" height="24">
      <line name="Line_Fuss" left="0" top="0" width="699" height="0"/>
      <text name="Memo_Datum" left="0" top="4" width="300" height="18" font="Arial" size="7" italic="1" align="left" valign="center">Gedruckt am [Date]</text>
      <text name="Memo_Seite" left="499" top="4" width="200" height="18" font="Arial" size="7" align="right" valign="center">Seite [Page] von [TotalPages]</text>
    </band>
  </page>
</MovantaReport>
'),
    ('RP00000908', 0, '<?xml version="1.0" encoding="UTF-8"?>
<MovantaReport version="1" name="Krankenkassen mit Ansprechpartnern" description="">
  <script><![CDATA[SelectData("SELECT kk.KassenNr, kk.KK_Name, kk.KassenNrAR, kk.istArchiv, a.Strasse, o.PLZ, o.Ort, " +
  "ap.Ansprechpartner_ID, ap.Name_1 AS Vorname, ap.Name_2 AS Nachname, ap.Abteilung, ap.Position, " +
  "(SELECT MIN(kt.Kontakt) FROM tab_kontakte kt WHERE kt.KAM_ID = ap.Ansprechpartner_ID AND kt.StandortID = ap.StandortID " +
  "AND kt.Kontaktart_ID IN (1, 2)) AS Telefon, " +
  "(SELECT MIN(kt.Kontakt) FROM tab_kontakte kt WHERE kt.KAM_ID = ap.Ansprechpartner_ID AND kt.StandortID = ap.StandortID " +
  "AND kt.Kontaktart_ID = 3) AS EMail " +
  "FROM tab_krankenkassen_daten kk " +
  "LEFT JOIN tab_adressen a ON a.Adress_ID = kk.Adress_ID AND a.StandortID = 60000 AND a.istArchiv = 0 " +
  "LEFT JOIN tab_orte o ON o.Ort_ID = a.Ort_ID " +
  "LEFT JOIN tab_ansprechpartner ap ON ap.KL_ID = kk.KassenNr AND ap.StandortID = 60000 " +
  "ORDER BY kk.istArchiv, kk.KK_Name, kk.KassenNr, ap.Name_2, ap.Name_1")
function Kasse() {
  var text = "Kassennr. " + Statistik.KassenNr + ", IK " + Statistik.KassenNrAR
  if (Statistik.Strasse) text += ", " + Statistik.Strasse + ", " + Statistik.PLZ + " " + Statistik.Ort
  return text
}
function Ansprechpartner() {
  return Statistik.Ansprechpartner_ID ? Statistik.Nachname + ", " + Statistik.Vorname : "keine Ansprechpartner erfasst"
}
]]></script>
  <page name="Seite1" width="210" height="297" orientation="portrait" marginLeft="15" marginTop="12" marginRight="10" marginBottom="12">
    <band type="ReportTitle" name="ReportTitle1" height="46">
      <text name="Memo_Titel" left="0" top="0" width="699" height="30" font="Arial" size="15" bold="1" align="left" valign="center">Krankenkassen mit Ansprechpartnern</text>
      <text name="Memo_Untertitel" left="0" top="30" width="699" height="16" font="Arial" size="8" italic="1" align="left" valign="center">Stand [Date]</text>
    </band>
    <band type="ColumnHeader" name="ColumnHeader1" height="22">
      <text name="Memo_H_Name" left="20" top="0" width="160" height="20" font="Arial" size="8" bold="1" align="left" valign="center" frame="b" fill="#e8eef7">Ansprechpartner</text>
      <text name="Memo_H_Abteilung" left="180" top="0" width="170" height="20" font="Arial" size="8" bold="1" align="left" valign="center" frame="b" fill="#e8eef7">Abteilung / Position</text>
      <text name="Memo_H_Telefon" left="350" top="0" width="130" height="20" font="Arial" size="8" bold="1" align="left" valign="center" frame="b" fill="#e8eef7">Telefon</text>
      <text name="Memo_H_EMail" left="480" top="0" width="219" height="20" font="Arial" size="8" bold="1" align="left" valign="center" frame="b" fill="#e8eef7">E-Mail</text>
    </band>
    <band type="GroupHeader" name="GroupHeader_Kasse" height="40" condition="Statistik.KassenNr" reprintOnNewPage="1">
      <text name="Memo_Kasse" left="0" top="4" width="699" height="18" font="Arial" size="9" bold="1" align="left" valign="center">[Statistik.KK_Name][IIF(Statistik.istArchiv == 1, " (archiviert)", "")]</text>
      <text name="Memo_Anschrift" left="0" top="22" width="699" height="16" font="Arial" size="8" align="left" valign="center">[Kasse()]</text>
    </band>
    <band type="MasterData" name="MasterData_Ansprechpartner" height="18" dataset="Statistik" stretch="1">
      <text name="Memo_Name" left="20" top="0" width="160" height="18" font="Arial" size="8" align="left" valign="center">[Ansprechpartner()]</text>
      <text name="Memo_Abteilung" left="180" top="0" width="170" height="18" font="Arial" size="8" align="left" valign="center" wrap="1" stretch="1">[Statistik.Abteilung][IIF(Statistik.Position, " / " + Statistik.Position, "")]</text>
      <text name="Memo_Telefon" left="350" top="0" width="130" height="18" font="Arial" size="8" align="left" valign="center">[Statistik.Telefon]</text>
      <text name="Memo_EMail" left="480" top="0" width="219" height="18" font="Arial" size="8" align="left" valign="center">[Statistik.EMail]</text>
    </band>
    <band type="PageFooter" name="PageFooter1" height="24">
      <line name="Line_Fuss" left="0" top="0" width="699" height="0"/>
      <text name="Memo_Datum" left="0" top="4" width="300" height="18" font="Arial" size="7" italic="1" align="left" valign="center">Gedruckt am [Date]</text>
      <text name="Memo_Seite" left="499" top="4" width="200" height="18" font="Arial" size="7" align="right" valign="center">Seite [Page] von [TotalPages]</text>
    </band>
  </page>
</MovantaReport>
'),
    ('RP00000909', 0, '<?xml version="1.0" encoding="UTF-8"?>
<MovantaReport version="1" name="Leistungsvorlagen" description="">
  <script><![CDATA[SelectData("SELECT g.Gruppe, v.HML_ID, v.Positionsnummer, v.Leistungsbezeichnung, " +
  "g.Gruppe * 10000 + CAST(v.Positionsnummer AS SIGNED) AS PosNr FROM tab_hmk_vorlage v " +
  "INNER JOIN (SELECT 1 AS Gruppe UNION ALL SELECT 2 UNION ALL SELECT 3 UNION ALL SELECT 4 UNION ALL SELECT 5 " +
  "UNION ALL SELECT 6 UNION ALL SELECT 7 UNION ALL SELECT 8 UNION ALL SELECT 9) g " +
  "ON ((v.Leistungserbringer >> g.Gruppe) & 1) = 1 ORDER BY g.Gruppe, v.Positionsnummer")
var Gruppen = ["", "Masseur, Masseur und med. Bademeister", "Krankengymnast/Physiotherapeut",
  "Logopäde/Sprachtherapeut/Atem-, Sprech- und Stimmlehrer", "Sonstiger Sprachtherapeut", "Ergotherapeut",
  "Krankenhaus", "Podologe", "Ambulante Vorsorgeleistungen in anerkannten Kurorten", "Sonstige"]
function Gruppe(nr) { return nr + ". " + Gruppen[nr] }
]]></script>
  <page name="Seite1" width="210" height="297" orientation="portrait" marginLeft="15" marginTop="12" marginRight="10" marginBottom="12">
    <band type="ReportTitle" name="ReportTitle1" height="46">
      <text name="Memo_Titel" left="0" top="0" width="699" height="30" font="Arial" size="15" bold="1" align="left" valign="center">Heilmittelkatalog - Leistungsvorlagen</text>
      <text name="Memo_Untertitel" left="0" top="30" width="699" height="16" font="Arial" size="8" italic="1" align="left" valign="center">Nach Leistungserbringergruppe, Stand [Date]</text>
    </band>
    <band type="ColumnHeader" name="ColumnHeader1" height="22">
      <text name="Memo_H_PosNr" left="0" top="0" width="90" height="20" font="Arial" size="8" bold="1" align="left" valign="center" frame="b" fill="#e8eef7">Pos.-Nr.</text>
      <text name="Memo_H_Bezeichnung" left="90" top="0" width="609" height="20" font="Arial" size="8" bold="1" align="left" valign="center" frame="b" fill="#e8eef7">Leistung</text>
    </band>
    <band type="GroupHeader" name="GroupHeader_Gruppe" height="24" condition="Statistik.Gruppe" reprintOnNewPage="1">
      <text name="Memo_Gruppe" left="0" top="4" width="699" height="18" font="Arial" size="9" bold="1" align="left" valign="center">[Gruppe(Statistik.Gruppe)]</text>
    </band>
    <band type="MasterData" name="MasterData_Vorlagen" height="18" dataset="Statistik" stretch="1">
      <text name="Memo_PosNr" left="0" top="0" width="90" height="18" font="Arial" size="8" align="left" valign="top">[Statistik.PosNr]</text>
      <text name="Memo_Bezeichnung" left="90" top="0" width="609" height="18" font="Arial" size="8" align="left" valign="top" wrap="1" stretch="1">[Statistik.Leistungsbezeichnung]</text>
    </band>
    <band type="GroupFooter" name="GroupFooter_Gruppe" height="22">
      <text name="Memo_Summe_Gruppe" left="0" top="2" width="699" height="18" font="Arial" size="8" italic="1" align="left" valign="center" frame="t">Leistungen der Gruppe: [COUNT()]</text>
    </band>
    <band type="PageFooter" name="PageFooter1" height="24">
      <line name="Line_Fuss" left="0" top="0" width="699" height="0"/>
      <text name="Memo_Datum" left="0" top="4" width="300" height="18" font="Arial" size="7" italic="1" align="left" valign="center">Gedruckt am [Date]</text>
      <text name="Memo_Seite" left="499" top="4" width="200" height="18" font="Arial" size="7" align="right" valign="center">Seite [Page] von [TotalPages]</text>
    </band>
  </page>
</MovantaReport>
'),
    ('RP00000910', 0, '<?xml version="1.0" encoding="UTF-8"?>
<MovantaReport version="1" name="Abrechnungskategorien" description="">
  <script><![CDATA[SelectData("SELECT c.AK_ID, c.Bezeichnung AS Kategorie, c.GueltigAb, c.TK, p.Bezeichnung AS Vorgaenger, " +
  "kk.KassenNr, k.KK_Name, kk.KassenNr IS NOT NULL AS Zugeordnet FROM tab_hmk_abrechnungskategorie c " +
  "LEFT JOIN tab_hmk_abrechnungskategorie p ON p.AK_ID = c.Parent_AK_ID " +
  "LEFT JOIN tab_hmk_krankenkasse_kategorie kk ON kk.AK_ID = c.AK_ID " +
  "LEFT JOIN tab_krankenkassen_daten k ON k.KassenNr = kk.KassenNr " +
  "WHERE c.istArchiv = 0 ORDER BY c.Bezeichnung, c.GueltigAb, c.AK_ID, k.KK_Name")
]]></script>
  <page name="Seite1" width="210" height="297" orientation="portrait" marginLeft="15" marginTop="12" marginRight="10" marginBottom="12">
    <band type="ReportTitle" name="ReportTitle1" height="46">
      <text name="Memo_Titel" left="0" top="0" width="699" height="30" font="Arial" size="15" bold="1" align="left" valign="center">Abrechnungskategorien mit Krankenkassen</text>
      <text name="Memo_Untertitel" left="0" top="30" width="699" height="16" font="Arial" size="8" italic="1" align="left" valign="center">Aktive Heilmittelkataloge, Stand [Date]</text>
    </band>
    <band type="ColumnHeader" name="ColumnHeader1" height="22">
      <text name="Memo_H_KassenNr" left="20" top="0" width="100" height="20" font="Arial" size="8" bold="1" align="left" valign="center" frame="b" fill="#e8eef7">Kassennr.</text>
      <text name="Memo_H_Kasse" left="120" top="0" width="579" height="20" font="Arial" size="8" bold="1" align="left" valign="center" frame="b" fill="#e8eef7">Krankenkasse</text>
    </band>
    <band type="GroupHeader" name="GroupHeader_Kategorie" height="40" condition="Statistik.AK_ID" reprintOnNewPage="1">
      <text name="Memo_Kategorie" left="0" top="4" width="699" height="18" font="Arial" size="9" bold="1" align="left" valign="center">[Statistik.Kategorie]</text>
      <text name="Memo_Gueltig" left="0" top="22" width="699" height="16" font="Arial" size="8" align="left" valign="center">gültig ab [FormatDate(Statistik.GueltigAb)], Tarifkennzeichen [Statistik.TK][IIF(Statistik.Vorgaenger, ", Nachfolger von " + Statistik.Vorgaenger, "")]</text>
    </band>
    <band type="MasterData" name="MasterData_Kassen" height="16" dataset="Statistik">
      <text name="Memo_KassenNr" left="20" top="0" width="100" height="16" font="Arial" size="8" align="left" valign="center">[Statistik.KassenNr]</text>
      <text name="Memo_Kasse" left="120" top="0" width="579" height="16" font="Arial" size="8" align="left" valign="center">[IIF(Statistik.Zugeordnet == 1, Statistik.KK_Name, "keine Krankenkasse zugeordnet")]</text>
    </band>
    <band type="GroupFooter" name="GroupFooter_Kategorie" height="22">
      <text name="Memo_Summe_Kategorie" left="20" top="2" width="679" height="18" font="Arial" size="8" italic="1" align="left" valign="center" frame="t">Zugeordnete Krankenkassen: [SUM(Statistik.Zugeordnet)]</text>
    </band>
    <band type="PageFooter" name="PageFooter1" height="24">
      <line name="Line_Fuss" left="0" top="0" width="699" height="0"/>
      <text name="Memo_Datum" left="0" top="4" width="300" height="18" font="Arial" size="7" italic="1" align="left" valign="center">Gedruckt am [Date]</text>
      <text name="Memo_Seite" left="499" top="4" width="200" height="18" font="Arial" size="7" align="right" valign="center">Seite [Page] von [TotalPages]</text>
    </band>
  </page>
</MovantaReport>
'),
    ('RP00000911', 0, '<?xml version="1.0" encoding="UTF-8"?>
<MovantaReport version="1" name="Heilmittel-Preisliste" description="">
  <script><![CDATA[SelectData("SELECT c.AK_ID, c.Bezeichnung AS Kategorie, c.GueltigAb, c.TK, a.Positionsnummer, " +
  "a.Bezeichnung_bei_KK, a.Einzelpreis, a.Einzelzuzahlung, a.MAV FROM tab_hmk_abrechnungskategorie c " +
  "INNER JOIN tab_hmk_abrechnungskatalog a ON a.Abrechnungskategorie_ID = c.AK_ID " +
  "WHERE c.istArchiv = 0 ORDER BY c.Bezeichnung, c.AK_ID, a.Positionsnummer")
]]></script>
  <page name="Seite1" width="210" height="297" orientation="portrait" marginLeft="15" marginTop="12" marginRight="10" marginBottom="12">
    <band type="ReportTitle" name="ReportTitle1" height="46">
      <text name="Memo_Titel" left="0" top="0" width="699" height="30" font="Arial" size="15" bold="1" align="left" valign="center">Heilmittel-Preisliste</text>
      <text name="Memo_Untertitel" left="0" top="30" width="699" height="16" font="Arial" size="8" italic="1" align="left" valign="center">Positionen der aktiven Abrechnungskategorien, Stand [Date]</text>
    </band>
    <band type="ColumnHeader" name="ColumnHeader1" height="22">
      <text name="Memo_H_PosNr" left="0" top="0" width="70" height="20" font="Arial" size="8" bold="1" align="left" valign="center" frame="b" fill="#e8eef7">Pos.-Nr.</text>
      <text name="Memo_H_Bezeichnung" left="70" top="0" width="359" height="20" font="Arial" size="8" bold="1" align="left" valign="center" frame="b" fill="#e8eef7">Bezeichnung bei der Krankenkasse</text>
      <text name="Memo_H_Preis" left="429" top="0" width="90" height="20" font="Arial" size="8" bold="1" align="right" valign="center" frame="b" fill="#e8eef7">Preis</text>
      <text name="Memo_H_Zuzahlung" left="519" top="0" width="90" height="20" font="Arial" size="8" bold="1" align="right" valign="center" frame="b" fill="#e8eef7">Zuzahlung</text>
      <text name="Memo_H_MAV" left="609" top="0" width="90" height="20" font="Arial" size="8" bold="1" align="right" valign="center" frame="b" fill="#e8eef7">MAV</text>
    </band>
    <band type="GroupHeader" name="GroupHeader_Kategorie" height="24" condition="Statistik.AK_ID" reprintOnNewPage="1">
      <text name="Memo_Kategorie" left="0" top="4" width="699" height="18" font="Arial" size="9" bold="1" align="left" valign="center">[Statistik.Kategorie] (gültig ab [FormatDate(Statistik.GueltigAb)], Tarifkennzeichen [Statistik.TK])</text>
    </band>
    <band type="MasterData" name="MasterData_Positionen" height="18" dataset="Statistik" stretch="1">
      <text name="Memo_PosNr" left="0" top="0" width="70" height="18" font="Arial" size="8" align="left" valign="center">[Statistik.Positionsnummer]</text>
      <text name="Memo_Bezeichnung" left="70" top="0" width="359" height="18" font="Arial" size="8" align="left" valign="center" wrap="1" stretch="1">[Statistik.Bezeichnung_bei_KK]</text>
      <text name="Memo_Preis" left="429" top="0" width="90" height="18" font="Arial" size="8" align="right" valign="center" format="currency">[Statistik.Einzelpreis]</text>
      <text name="Memo_Zuzahlung" left="519" top="0" width="90" height="18" font="Arial" size="8" align="right" valign="center" format="currency">[Statistik.Einzelzuzahlung]</text>
      <text name="Memo_MAV" left="609" top="0" width="90" height="18" font="Arial" size="8" align="right" valign="center">[Statistik.MAV]</text>
    </band>
    <band type="GroupFooter" name="GroupFooter_Kategorie" height="22">
      <text name="Memo_Summe_Kategorie" left="0" top="2" width="699" height="18" font="Arial" size="8" italic="1" align="left" valign="center" frame="t">Positionen: [COUNT()]</text>
    </band>
    <band type="PageFooter" name="PageFooter1" height="24">
      <line name="Line_Fuss" left="0" top="0" width="699" height="0"/>
      <text name="Memo_Datum" left="0" top="4" width="300" height="18" font="Arial" size="7" italic="1" align="left" valign="center">Gedruckt am [Date]</text>
      <text name="Memo_Seite" left="499" top="4" width="200" height="18" font="Arial" size="7" align="right" valign="center">Seite [Page] von [TotalPages]</text>
    </band>
  </page>
</MovantaReport>
'),
    ('RP00000912', 0, '<?xml version="1.0" encoding="UTF-8"?>
<MovantaReport version="1" name="Vergütungen Rehasport und Funktionstraining" description="">
  <script><![CDATA[SelectData("SELECT hmk.Kategorie, hmk.RehaKatNr, hmk.RehaPosNr, hmk.GueltigAb, hmk.Bezeichnung, hmk.Wert, " +
  "hmk.WertInCent / 100 AS Betrag, hmk.TK, hmk.GueltigAb > CURDATE() AS Angekuendigt FROM tab_hmk_rehakatalog hmk " +
  "WHERE hmk.GueltigAb > CURDATE() OR hmk.GueltigAb = (SELECT MAX(c.GueltigAb) FROM tab_hmk_rehakatalog c " +
  "WHERE c.RehaKatNr = hmk.RehaKatNr AND c.RehaPosNr = hmk.RehaPosNr AND c.GueltigAb <= CURDATE()) " +
  "ORDER BY hmk.RehaKatNr, hmk.Kategorie, hmk.RehaPosNr, hmk.GueltigAb")
]]></script>
  <page name="Seite1" width="210" height="297" orientation="portrait" marginLeft="15" marginTop="12" marginRight="10" marginBottom="12">
    <band type="ReportTitle" name="ReportTitle1" height="46">
      <text name="Memo_Titel" left="0" top="0" width="699" height="30" font="Arial" size="15" bold="1" align="left" valign="center">Vergütungen Rehasport und Funktionstraining</text>
      <text name="Memo_Untertitel" left="0" top="30" width="699" height="16" font="Arial" size="8" italic="1" align="left" valign="center">Geltende und angekündigte Vergütungen, Stand [Date]</text>
    </band>
    <band type="ColumnHeader" name="ColumnHeader1" height="22">
      <text name="Memo_H_PosNr" left="0" top="0" width="70" height="20" font="Arial" size="8" bold="1" align="left" valign="center" frame="b" fill="#e8eef7">Pos.-Nr.</text>
      <text name="Memo_H_Bezeichnung" left="70" top="0" width="280" height="20" font="Arial" size="8" bold="1" align="left" valign="center" frame="b" fill="#e8eef7">Leistung</text>
      <text name="Memo_H_Gueltig" left="350" top="0" width="80" height="20" font="Arial" size="8" bold="1" align="left" valign="center" frame="b" fill="#e8eef7">gültig ab</text>
      <text name="Memo_H_Satz" left="430" top="0" width="90" height="20" font="Arial" size="8" bold="1" align="right" valign="center" frame="b" fill="#e8eef7">Vergütungssatz</text>
      <text name="Memo_H_Betrag" left="520" top="0" width="90" height="20" font="Arial" size="8" bold="1" align="right" valign="center" frame="b" fill="#e8eef7">Abrechnung</text>
      <text name="Memo_H_Status" left="610" top="0" width="89" height="20" font="Arial" size="8" bold="1" align="left" valign="center" frame="b" fill="#e8eef7">Hinweis</text>
    </band>
    <band type="GroupHeader" name="GroupHeader_Katalog" height="24" condition="Statistik.RehaKatNr + Statistik.Kategorie" reprintOnNewPage="1">
      <text name="Memo_Katalog" left="0" top="4" width="699" height="18" font="Arial" size="9" bold="1" align="left" valign="center">Katalog [Statistik.RehaKatNr]: [Statistik.Kategorie][IIF(Statistik.TK, ", Tarifkennzeichen " + Statistik.TK, "")]</text>
    </band>
    <band type="MasterData" name="MasterData_Verguetungen" height="18" dataset="Statistik" stretch="1">
      <text name="Memo_PosNr" left="0" top="0" width="70" height="18" font="Arial" size="8" align="left" valign="center">[Statistik.RehaPosNr]</text>
      <text name="Memo_Bezeichnung" left="70" top="0" width="280" height="18" font="Arial" size="8" align="left" valign="center" wrap="1" stretch="1">[Statistik.Bezeichnung]</text>
      <text name="Memo_Gueltig" left="350" top="0" width="80" height="18" font="Arial" size="8" align="left" valign="center" format="date:dd.MM.yyyy">[Statistik.GueltigAb]</text>
      <text name="Memo_Satz" left="430" top="0" width="90" height="18" font="Arial" size="8" align="right" valign="center">[FormatNumber(Statistik.Wert, 4)] €</text>
      <text name="Memo_Betrag" left="520" top="0" width="90" height="18" font="Arial" size="8" align="right" valign="center" format="currency">[Statistik.Betrag]</text>
      <text name="Memo_Status" left="610" top="0" width="89" height="18" font="Arial" size="8" italic="1" align="left" valign="center">[IIF(Statistik.Angekuendigt == 1, "angekündigt", "")]</text>
    </band>
    <band type="PageFooter" name="PageFooter1" height="24">
      <line name="Line_Fuss" left="0" top="0" width="699" height="0"/>
      <text name="Memo_Datum" left="0" top="4" width="300" height="18" font="Arial" size="7" italic="1" align="left" valign="center">Gedruckt am [Date]</text>
      <text name="Memo_Seite" left="499" top="4" width="200" height="18" font="Arial" size="7" align="right" valign="center">Seite [Page] von [TotalPages]</text>
    </band>
  </page>
</MovantaReport>
'),
    ('RP00000913', 0, '<?xml version="1.0" encoding="UTF-8"?>
<MovantaReport version="1" name="Kursbesuche je Termin" description="">
  <script><![CDATA[SelectData("SELECT ks.Serien_ID, ku.Kurs_ID, ku.Bezeichnung AS Kurs, ks.Bezeichnung AS Serie, ks.SerieIntervall, " +
  "DAYOFWEEK(ks.GueltigAb) AS Wochentag, ks.Zeit_Start, ks.Zeit_Ende, " +
  "IFNULL(SUM(v.Leistung = 2), 0) AS Teilnahmen, IFNULL(SUM(v.Leistung = 1), 0) AS Krank, " +
  "IFNULL(SUM(v.Leistung = 128), 0) AS Entschuldigt, COUNT(DISTINCT IF(v.Leistung = 2, v.RKV_ID, NULL)) AS Teilnehmer, " +
  "MAX(IF(v.Leistung = 2, DATE(v.Datum), NULL)) AS LetzterBesuch " +
  "FROM tab_kurs_serien ks INNER JOIN tab_kurse ku ON ku.Kurs_ID = ks.Kurs_ID AND ku.Standort_ID = ks.Standort_ID " +
  "LEFT JOIN tab_besuchsverlauf_details d ON d.Serien_ID = ks.Serien_ID AND d.Standort_ID = ks.Standort_ID " +
  "LEFT JOIN tab_besuchsverlauf v ON v.Verlauf_ID = d.Verlauf_ID AND v.StandortID = d.Standort_ID " +
  "WHERE ks.Standort_ID = " + GetStandort_ID() +
  " AND ks.GueltigAb <= CURDATE() AND (ks.GueltigBis IS NULL OR ks.GueltigBis >= CURDATE()) " +
  "AND ku.GueltigAb <= CURDATE() AND (ku.GueltigBis IS NULL OR ku.GueltigBis >= CURDATE()) " +
  "GROUP BY ks.Serien_ID, ks.Standort_ID, ku.Kurs_ID, ku.Bezeichnung, ks.Bezeichnung, ks.SerieIntervall, ks.GueltigAb, " +
  "ks.Zeit_Start, ks.Zeit_Ende ORDER BY ku.Bezeichnung, ku.Kurs_ID, WEEKDAY(ks.GueltigAb), ks.Zeit_Start")
var Tage = ["", "Sonntag", "Montag", "Dienstag", "Mittwoch", "Donnerstag", "Freitag", "Samstag"]
function Rhythmus(intervall, tag) {
  if (intervall == 1) return "täglich"
  return (intervall == 3 ? "jeden 2. " : intervall == 4 ? "jeden 4. " : "jeden ") + Tage[tag]
}
function Uhrzeit(minuten) {
  var h = Math.floor(minuten / 60), m = minuten % 60
  return (h < 10 ? "0" : "") + h + ":" + (m < 10 ? "0" : "") + m
}
function Quote(teilnahmen, krank, entschuldigt) {
  var termine = Number(teilnahmen) + Number(krank) + Number(entschuldigt)
  return termine > 0 ? FormatNumber(100 * teilnahmen / termine, 0) + " %" : ""
}
]]></script>
  <page name="Seite1" width="210" height="297" orientation="portrait" marginLeft="15" marginTop="12" marginRight="10" marginBottom="12">
    <band type="ReportTitle" name="ReportTitle1" height="46">
      <text name="Memo_Titel" left="0" top="0" width="699" height="30" font="Arial" size="15" bold="1" align="left" valign="center">Kursbesuche je Termin</text>
      <text name="Memo_Untertitel" left="0" top="30" width="699" height="16" font="Arial" size="8" italic="1" align="left" valign="center">Laufende Kursserien des Standorts [GetStandort_ID()], Stand [Date]</text>
    </band>
    <band type="ColumnHeader" name="ColumnHeader1" height="22">
      <text name="Memo_H_Termin" left="0" top="0" width="220" height="20" font="Arial" size="8" bold="1" align="left" valign="center" frame="b" fill="#e8eef7">Termin</text>
      <text name="Memo_H_Uhrzeit" left="220" top="0" width="75" height="20" font="Arial" size="8" bold="1" align="left" valign="center" frame="b" fill="#e8eef7">Uhrzeit</text>
      <text name="Memo_H_Teilnahmen" left="295" top="0" width="70" height="20" font="Arial" size="8" bold="1" align="right" valign="center" frame="b" fill="#e8eef7">Teilnahmen</text>
      <text name="Memo_H_Krank" left="365" top="0" width="55" height="20" font="Arial" size="8" bold="1" align="right" valign="center" frame="b" fill="#e8eef7">krank</text>
      <text name="Memo_H_Entschuldigt" left="420" top="0" width="70" height="20" font="Arial" size="8" bold="1" align="right" valign="center" frame="b" fill="#e8eef7">entschuldigt</text>
      <text name="Memo_H_Quote" left="490" top="0" width="55" height="20" font="Arial" size="8" bold="1" align="right" valign="center" frame="b" fill="#e8eef7">Quote</text>
      <text name="Memo_H_Teilnehmer" left="545" top="0" width="70" height="20" font="Arial" size="8" bold="1" align="right" valign="center" frame="b" fill="#e8eef7">Teilnehmer</text>
      <text name="Memo_H_Letzter" left="615" top="0" width="84" height="20" font="Arial" size="8" bold="1" align="right" valign="center" frame="b" fill="#e8eef7">letzter Besuch</text>
    </band>
    <band type="GroupHeader" name="GroupHeader_Kurs" height="24" condition="Statistik.Kurs_ID" reprintOnNewPage="1">
      <text name="Memo_Kurs" left="0" top="4" width="699" height="18" font="Arial" size="9" bold="1" align="left" valign="center">[Statistik.Kurs]</text>
    </band>
    <band type="MasterData" name="MasterData_Serien" height="18" dataset="Statistik" stretch="1">
      <text name="Memo_Termin" left="0" top="0" width="220" height="18" font="Arial" size="8" align="left" valign="center" wrap="1" stretch="1">[Rhythmus(Statistik.SerieIntervall, Statistik.Wochentag)][IIF(Statistik.Serie, " - " + Statistik.Serie, "")]</text>
      <text name="Memo_Uhrzeit" left="220" top="0" width="75" height="18" font="Arial" size="8" align="left" valign="center">[Uhrzeit(Statistik.Zeit_Start)] - [Uhrzeit(Statistik.Zeit_Ende)]</text>
      <text name="Memo_Teilnahmen" left="295" top="0" width="70" height="18" font="Arial" size="8" align="right" valign="center">[Statistik.Teilnahmen]</text>
      <text name="Memo_Krank" left="365" top="0" width="55" height="18" font="Arial" size="8" align="right" valign="center">[Statistik.Krank]</text>
      <text name="Memo_Entschuldigt" left="420" top="0" width="70" height="18" font="Arial" size="8" align="right" valign="center">[Statistik.Entschuldigt]</text>
      <text name="Memo_Quote" left="490" top="0" width="55" height="18" font="Arial" size="8" align="right" valign="center">[Quote(Statistik.Teilnahmen, Statistik.Krank, Statistik.Entschuldigt)]</text>
      <text name="Memo_Teilnehmer" left="545" top="0" width="70" height="18" font="Arial" size="8" align="right" valign="center">[Statistik.Teilnehmer]</text>
      <text name="Memo_Letzter" left="615" top="0" width="84" height="18" font="Arial" size="8" align="right" valign="center" format="date:dd.MM.yyyy">[Statistik.LetzterBesuch]</text>
    </band>
    <band type="GroupFooter" name="GroupFooter_Kurs" height="22">
      <text name="Memo_Summe_Kurs" left="0" top="2" width="699" height="18" font="Arial" size="8" italic="1" align="left" valign="center" frame="t">Serien: [COUNT()], Teilnahmen: [SUM(Statistik.Teilnahmen)]</text>
    </band>
    <band type="ReportSummary" name="ReportSummary1" height="30">
      <text name="Memo_Gesamt" left="0" top="8" width="699" height="20" font="Arial" size="9" bold="1" align="left" valign="center">Serien gesamt: [COUNT()], Teilnahmen gesamt: [SUM(Statistik.Teilnahmen)], Krankmeldungen: [SUM(Statistik.Krank)], Entschuldigungen: [SUM(Statistik.Entschuldigt)]</text>
    </band>
    <band type="PageFooter" name="PageFooter1" height="24">
      <line name="Line_Fuss" left="0" top="0" width="699" height="0"/>
      <text name="Memo_Datum" left="0" top="4" width="300" height="18" font="Arial" size="7" italic="1" align="left" valign="center">Gedruckt am [Date]</text>
      <text name="Memo_Seite" left="499" top="4" width="200" height="18" font="Arial" size="7" align="right" valign="center">Seite [Page] von [TotalPages]</text>
    </band>
  </page>
</MovantaReport>
'),
    ('RP00000914', 0, '<?xml version="1.0" encoding="UTF-8"?>
<MovantaReport version="1" name="Mitarbeiterdatenblatt" description="">
  <script><![CDATA[GetReportData(Report, "Orte", "SELECT o.Ort_ID, o.PLZ, o.Ort FROM tab_orte o " +
  "WHERE o.Ort_ID IN (SELECT m.Ort_ID FROM tab_mitarbeiter m)")
function Geboren() {
  if (!Mitarbeiter.Geburtsdatum) return ""
  return FormatDate(Mitarbeiter.Geburtsdatum) + (Mitarbeiter.Geburtsort ? " in " + Mitarbeiter.Geburtsort : "")
}
]]></script>
  <page name="Seite1" width="210" height="297" orientation="portrait" marginLeft="15" marginTop="12" marginRight="10" marginBottom="12">
    <band type="ReportTitle" name="ReportTitle1" height="46">
      <text name="Memo_Titel" left="0" top="0" width="699" height="30" font="Arial" size="15" bold="1" align="left" valign="center">Mitarbeiterdatenblatt</text>
      <text name="Memo_Untertitel" left="0" top="30" width="699" height="16" font="Arial" size="8" italic="1" align="left" valign="center">Stand [Date]</text>
    </band>
    <band type="MasterData" name="MasterData_Mitarbeiter" height="168" dataset="Mitarbeiter">
      <text name="Memo_Name" left="0" top="6" width="699" height="26" font="Arial" size="13" bold="1" align="left" valign="center" frame="b">[Mitarbeiter.Name_2], [Mitarbeiter.Name_1][IIF(Mitarbeiter.Namenszusatz, " " + Mitarbeiter.Namenszusatz, "")]</text>
      <text name="Memo_L_Nr" left="0" top="40" width="140" height="18" font="Arial" size="9" bold="1" align="left" valign="center">Mitarbeiternr.</text>
      <text name="Memo_Nr" left="140" top="40" width="559" height="18" font="Arial" size="9" align="left" valign="center">[Mitarbeiter.Mitarbeiter_ID]</text>
      <text name="Memo_L_Position" left="0" top="58" width="140" height="18" font="Arial" size="9" bold="1" align="left" valign="center">Position</text>
      <text name="Memo_Position" left="140" top="58" width="559" height="18" font="Arial" size="9" align="left" valign="center">[Mitarbeiter.Position]</text>
      <text name="Memo_L_Abteilung" left="0" top="76" width="140" height="18" font="Arial" size="9" bold="1" align="left" valign="center">Abteilung</text>
      <text name="Memo_Abteilung" left="140" top="76" width="559" height="18" font="Arial" size="9" align="left" valign="center">[Mitarbeiter.Abteilung]</text>
      <text name="Memo_L_Geboren" left="0" top="94" width="140" height="18" font="Arial" size="9" bold="1" align="left" valign="center">Geboren</text>
      <text name="Memo_Geboren" left="140" top="94" width="559" height="18" font="Arial" size="9" align="left" valign="center">[Geboren()]</text>
      <text name="Memo_L_Kursleiter" left="0" top="112" width="140" height="18" font="Arial" size="9" bold="1" align="left" valign="center">Kursleitung</text>
      <text name="Memo_Kursleiter" left="140" top="112" width="559" height="18" font="Arial" size="9" align="left" valign="center">[IIF(Mitarbeiter.KursleiterFlag == 1, "leitet Kurse", "leitet keine Kurse")]</text>
      <text name="Memo_L_Anschrift" left="0" top="140" width="140" height="18" font="Arial" size="9" bold="1" align="left" valign="center">Anschrift</text>
      <text name="Memo_Strasse" left="140" top="140" width="559" height="18" font="Arial" size="9" align="left" valign="center">[Mitarbeiter.Strasse]</text>
    </band>
    <band type="DetailData" name="DetailData_Ort" dataset="Orte" master="MasterData_Mitarbeiter" masterFields="Ort_ID" detailFields="Ort_ID" height="26">
      <text name="Memo_Ort" left="140" top="0" width="559" height="18" font="Arial" size="9" align="left" valign="center">[Orte.PLZ] [Orte.Ort]</text>
    </band>
    <band type="DetailData" name="DetailData_Kontakte" dataset="Kontakte" master="MasterData_Mitarbeiter" masterFields="Mitarbeiter_ID" detailFields="KAM_ID" height="18" stretch="1">
      <text name="Memo_Kontaktart" left="0" top="0" width="140" height="18" font="Arial" size="9" bold="1" align="left" valign="center">[Kontakte.Kontaktart]</text>
      <text name="Memo_Kontakt" left="140" top="0" width="250" height="18" font="Arial" size="9" align="left" valign="center">[Kontakte.Kontakt]</text>
      <text name="Memo_Bemerkung" left="390" top="0" width="309" height="18" font="Arial" size="9" italic="1" align="left" valign="center" wrap="1" stretch="1">[Kontakte.Bemerkungen]</text>
    </band>
    <band type="PageFooter" name="PageFooter1" height="24">
      <line name="Line_Fuss" left="0" top="0" width="699" height="0"/>
      <text name="Memo_Datum" left="0" top="4" width="300" height="18" font="Arial" size="7" italic="1" align="left" valign="center">Gedruckt am [Date]</text>
      <text name="Memo_Seite" left="499" top="4" width="200" height="18" font="Arial" size="7" align="right" valign="center">Seite [Page] von [TotalPages]</text>
    </band>
  </page>
</MovantaReport>
'),
    ('RP00000915', 0, '<?xml version="1.0" encoding="UTF-8"?>
<MovantaReport version="1" name="Standortblatt" description="">
  <script><![CDATA[function Gueltig() {
  if (!Benutzer.gueltig_von && !Benutzer.gueltig_bis) return "unbegrenzt"
  return (Benutzer.gueltig_von ? "ab " + FormatDate(Benutzer.gueltig_von) : "") +
    (Benutzer.gueltig_von && Benutzer.gueltig_bis ? " " : "") +
    (Benutzer.gueltig_bis ? "bis " + FormatDate(Benutzer.gueltig_bis) : "")
}
function Rolle() {
  return Benutzer.Supervisor == 1 ? "Supervisor (alle Standorte)" : Benutzer.istAdmin == 1 ? "Administrator" : "Benutzer"
}
]]></script>
  <page name="Seite1" width="210" height="297" orientation="portrait" marginLeft="15" marginTop="12" marginRight="10" marginBottom="12">
    <band type="ReportTitle" name="ReportTitle1" height="46">
      <text name="Memo_Titel" left="0" top="0" width="699" height="30" font="Arial" size="15" bold="1" align="left" valign="center">Standortblatt</text>
      <text name="Memo_Untertitel" left="0" top="30" width="699" height="16" font="Arial" size="8" italic="1" align="left" valign="center">Stand [Date]</text>
    </band>
    <band type="MasterData" name="MasterData_Standort" height="110" dataset="Standort">
      <text name="Memo_Name" left="0" top="6" width="699" height="26" font="Arial" size="13" bold="1" align="left" valign="center" frame="b">[Standort.Standort_ID] - [Standort.Bezeichnung]</text>
      <text name="Memo_L_Kurz" left="0" top="40" width="140" height="18" font="Arial" size="9" bold="1" align="left" valign="center">Kurzbezeichnung</text>
      <text name="Memo_Kurz" left="140" top="40" width="559" height="18" font="Arial" size="9" align="left" valign="center">[Standort.BezeichnungKurz]</text>
      <text name="Memo_L_Lang" left="0" top="58" width="140" height="18" font="Arial" size="9" bold="1" align="left" valign="center">Langbezeichnung</text>
      <text name="Memo_Lang" left="140" top="58" width="559" height="18" font="Arial" size="9" align="left" valign="center">[Standort.BezeichnungLang]</text>
      <text name="Memo_L_Benutzer" left="0" top="88" width="699" height="20" font="Arial" size="10" bold="1" align="left" valign="center">Benutzer, die an diesem Standort arbeiten dürfen</text>
    </band>
    <band type="MasterData" name="MasterData_Benutzer" height="18" dataset="Benutzer">
      <text name="Memo_Benutzername" left="0" top="0" width="120" height="18" font="Arial" size="8" align="left" valign="center">[Benutzer.Benutzername]</text>
      <text name="Memo_Benutzer" left="120" top="0" width="200" height="18" font="Arial" size="8" align="left" valign="center">[Benutzer.Nachname], [Benutzer.Vorname]</text>
      <text name="Memo_Rolle" left="320" top="0" width="160" height="18" font="Arial" size="8" align="left" valign="center">[Rolle()]</text>
      <text name="Memo_Gueltig" left="480" top="0" width="150" height="18" font="Arial" size="8" align="left" valign="center">[Gueltig()]</text>
      <text name="Memo_Gesperrt" left="630" top="0" width="69" height="18" font="Arial" size="8" bold="1" align="left" valign="center">[IIF(Benutzer.gesperrt == 1, "gesperrt", "")]</text>
    </band>
    <band type="PageFooter" name="PageFooter1" height="24">
      <line name="Line_Fuss" left="0" top="0" width="699" height="0"/>
      <text name="Memo_Datum" left="0" top="4" width="300" height="18" font="Arial" size="7" italic="1" align="left" valign="center">Gedruckt am [Date]</text>
      <text name="Memo_Seite" left="499" top="4" width="200" height="18" font="Arial" size="7" align="right" valign="center">Seite [Page] von [TotalPages]</text>
    </band>
  </page>
</MovantaReport>
');

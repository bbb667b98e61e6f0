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

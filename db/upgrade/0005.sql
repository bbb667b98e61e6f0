-- Version 4 -> 5: the working-time records: entries numbered per location, their history, areas,
-- services, devices, the links of areas, the users' defaults and the older course list they read.
-- Every table is new, so the step runs again after a failure.

-- Courses of the older course list; the working-time records read them as projects.
CREATE TABLE IF NOT EXISTS tab_kursliste (
    Kurs_ID VARCHAR(10) NOT NULL,
    StandortID INT NOT NULL,
    Kursbezeichnung VARCHAR(100) NOT NULL DEFAULT '',
    Beschreibung VARCHAR(255) NULL,
    KursleiterID VARCHAR(10) NULL,
    IstArchiv TINYINT NOT NULL DEFAULT 0,
    PRIMARY KEY (StandortID, Kurs_ID)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- One working-time entry, numbered per location (1 + the highest AZN_ID of the location). Times
-- are HHMM (830 is 08:30). The key refuses a number another workstation took meanwhile.
CREATE TABLE IF NOT EXISTS tab_azn (
    Standort_ID INT NOT NULL,
    AZN_ID INT NOT NULL,
    Datum DATE NOT NULL,
    Zeit_Beginn INT NOT NULL DEFAULT 0,
    Zeit_Ende INT NOT NULL DEFAULT 0,
    Mitarbeiter_ID VARCHAR(10) NOT NULL DEFAULT '',
    Kunden_ID VARCHAR(10) NULL,
    Bereich_ID VARCHAR(10) NOT NULL DEFAULT '',
    Leistungs_ID VARCHAR(10) NOT NULL DEFAULT '',
    Projekt_ID VARCHAR(10) NOT NULL DEFAULT '',
    Geraete_ID VARCHAR(10) NOT NULL DEFAULT '',
    Taetigkeit VARCHAR(1000) NOT NULL DEFAULT '',
    Bemerkung VARCHAR(1000) NOT NULL DEFAULT '',
    BelegNr VARCHAR(10) NOT NULL DEFAULT '',
    BelegNr_Abrechnung VARCHAR(10) NOT NULL DEFAULT '',
    Abgerechnet SMALLINT NOT NULL DEFAULT 0,
    Anfahrt_Pauschale SMALLINT NOT NULL DEFAULT 0,
    Anzahl_der_Teilnehmer SMALLINT NOT NULL DEFAULT 0,
    Erfass_ID INT NOT NULL DEFAULT 0,
    Erfass_Datum DATETIME NULL,
    PRIMARY KEY (Standort_ID, AZN_ID),
    -- The list's order, newest day first; and one employee's days.
    KEY Liste (Datum DESC, Mitarbeiter_ID, Zeit_Beginn),
    KEY Mitarbeiter (Mitarbeiter_ID, Datum)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Change history of working-time entries: ID is the AZN_ID padded to 10 digits.
CREATE TABLE IF NOT EXISTS tab_azn_verlauf (
    Verlauf_ID INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    ID VARCHAR(10) NOT NULL,
    Praefix CHAR(2) NOT NULL DEFAULT 'AZ',
    Standort_ID SMALLINT NOT NULL,
    Bearb_Datum DATETIME NOT NULL,
    Bearb_ID INT NOT NULL DEFAULT 0,
    Veraenderungen VARCHAR(255) NOT NULL DEFAULT '',
    KEY Eintrag (ID, Standort_ID, Praefix)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

CREATE TABLE IF NOT EXISTS tab_azn_bereiche (
    Bereich_ID VARCHAR(10) NOT NULL PRIMARY KEY,
    Bereich_Bezeichnung VARCHAR(50) NOT NULL DEFAULT '',
    Matchcode VARCHAR(5) NOT NULL DEFAULT ''
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

CREATE TABLE IF NOT EXISTS tab_azn_leistungen (
    Leistungs_ID VARCHAR(10) NOT NULL PRIMARY KEY,
    Leistungs_Bezeichnung VARCHAR(50) NOT NULL DEFAULT '',
    MatchCode VARCHAR(5) NOT NULL DEFAULT '',
    StandardLeistung SMALLINT NOT NULL DEFAULT 0,
    Abzurechnen SMALLINT NOT NULL DEFAULT 0,
    AnzTN_Default1 SMALLINT NOT NULL DEFAULT 0
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Bezug_ID: the location the device belongs to.
CREATE TABLE IF NOT EXISTS tab_azn_geraete (
    Geraete_ID VARCHAR(10) NOT NULL PRIMARY KEY,
    Geraete_Bezeichnung VARCHAR(50) NOT NULL DEFAULT '',
    Geraete_SerienNr VARCHAR(50) NOT NULL DEFAULT '',
    Bezug_ID VARCHAR(10) NOT NULL DEFAULT '',
    KEY Bezug (Bezug_ID)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

CREATE TABLE IF NOT EXISTS tab_azn_bereichleistungen (
    Bereich_ID VARCHAR(10) NOT NULL,
    Leistungs_ID VARCHAR(10) NOT NULL,
    PRIMARY KEY (Bereich_ID, Leistungs_ID)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Projekt_ID: the Kurs_ID of tab_kursliste at the location.
CREATE TABLE IF NOT EXISTS tab_azn_bereichprojekte (
    Bereich_ID VARCHAR(10) NOT NULL,
    Projekt_ID VARCHAR(10) NOT NULL,
    Standort_ID INT NOT NULL,
    PRIMARY KEY (Bereich_ID, Standort_ID, Projekt_ID)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- A user's defaults for new entries; KundenStandort_ID: where the default customer applies.
CREATE TABLE IF NOT EXISTS tab_azn_configuser (
    Benutzer_ID INT NOT NULL PRIMARY KEY,
    Standard_Bereich_ID VARCHAR(10) NOT NULL DEFAULT '',
    Standard_Kunden_ID VARCHAR(10) NOT NULL DEFAULT '',
    KundenStandort_ID SMALLINT NOT NULL DEFAULT 0
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Movanta database schema. InnoDB, utf8mb4. Applied to an empty database.
-- Record ids are 10 characters (2-letter prefix + 8 digits); locations are integers.

SET NAMES utf8mb4;

CREATE TABLE systab_schema_version (
    Version INT NOT NULL PRIMARY KEY
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

INSERT INTO systab_schema_version (Version) VALUES (1);

-- ---------------------------------------------------------------- system tables

CREATE TABLE systab_sperrtabelle (
    Sperr_ID BIGINT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    Benutzer_ID INT NOT NULL,
    IP_Adresse VARCHAR(255) NOT NULL DEFAULT '',
    Tabellennamen VARCHAR(64) NOT NULL,
    ID_in_Tabellen VARCHAR(64) NOT NULL,
    StandortID INT NOT NULL DEFAULT 0,
    Zeitpunkt DATETIME NOT NULL DEFAULT CURRENT_TIMESTAMP,
    KEY Sperre (Tabellennamen, ID_in_Tabellen, StandortID),
    KEY Benutzer (Benutzer_ID)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

CREATE TABLE systab_global_values (
    GV_ID INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    name VARCHAR(100) NOT NULL,
    value TEXT NULL,
    Standort_ID INT NOT NULL DEFAULT 0,
    KEY Name (name, Standort_ID)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

CREATE TABLE systab_benutzer (
    Benutzer_ID INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    Benutzername VARCHAR(50) NOT NULL,
    Passwort VARCHAR(255) NOT NULL DEFAULT '',
    Vorname VARCHAR(50) NOT NULL DEFAULT '',
    Nachname VARCHAR(50) NOT NULL DEFAULT '',
    Benutzergruppen_ID INT NOT NULL DEFAULT 0,
    IstAdmin TINYINT NOT NULL DEFAULT 0,
    Supervisor TINYINT NOT NULL DEFAULT 0,
    gesperrt TINYINT NOT NULL DEFAULT 0,
    gueltig_von DATE NULL,
    gueltig_bis DATE NULL,
    Mitarbeiter_ID VARCHAR(10) NOT NULL DEFAULT '0',
    IP_Adresse VARCHAR(255) NOT NULL DEFAULT '',
    Loeschrechte INT NOT NULL DEFAULT 0,
    Aenderrechte INT NOT NULL DEFAULT 0,
    KEY Benutzername (Benutzername)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

CREATE TABLE systab_benutzer_standorte (
    BS_ID INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    Benutzer_ID INT NOT NULL,
    Standort_ID INT NOT NULL,
    KEY Benutzer (Benutzer_ID, Standort_ID)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

CREATE TABLE systab_benutzergruppen (
    Benutzergruppe_ID INT NOT NULL,
    Standort_ID INT NOT NULL,
    Bezeichnung VARCHAR(100) NOT NULL DEFAULT '',
    PRIMARY KEY (Benutzergruppe_ID, Standort_ID)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

CREATE TABLE systab_benutzergruppe_rechte (
    Recht_ID INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    Benutzergruppe_ID INT NOT NULL,
    Rootobject VARCHAR(100) NOT NULL,
    Definition MEDIUMTEXT NULL,
    UNIQUE KEY Gruppe_Objekt (Benutzergruppe_ID, Rootobject)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

CREATE TABLE systab_ini (
    Standort_ID INT NOT NULL,
    Terminal_ID VARCHAR(50) NOT NULL DEFAULT '',
    Data MEDIUMTEXT NULL,
    PRIMARY KEY (Standort_ID, Terminal_ID)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

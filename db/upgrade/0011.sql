-- Version 10 -> 11: remarks of billed stages and the tables an external billing service reads.
-- Every statement can run again after a failure.

-- One free remark per billed stage, kept by the payments dialog of the billing runs list.
CREATE TABLE IF NOT EXISTS tab_rezepte_ar_bemerkungen (
    Rezept_ID VARCHAR(10) NOT NULL,
    Standort_ID INT NOT NULL,
    AR_Bis DATE NOT NULL,
    Stufe VARCHAR(10) NOT NULL,
    Bemerkung TEXT NULL,
    Benutzer_ID INT NOT NULL DEFAULT 0,
    PRIMARY KEY (Rezept_ID, Standort_ID, AR_Bis, Stufe)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Cases provided for an external billing service, which reads them and fills in its invoice.
CREATE TABLE IF NOT EXISTS tab_ars_verordnungen (
    Mandant_ID VARCHAR(10) NOT NULL,
    Rezept_ID VARCHAR(10) NOT NULL,
    Standort_ID INT NOT NULL,
    Bereitstellung_Datum DATETIME NOT NULL,
    Abrechnung_IK VARCHAR(9) NOT NULL DEFAULT '',
    Abrechnung_Datum DATETIME NULL,
    Abrechnung_RN VARCHAR(21) NULL,
    Abrechnung_BN VARCHAR(10) NULL,
    VerordnetAm VARCHAR(10) NOT NULL DEFAULT '',
    GenehmigtAM VARCHAR(10) NOT NULL DEFAULT '',
    GenehmigtAZ VARCHAR(20) NOT NULL DEFAULT '',
    GenehmigtAP VARCHAR(20) NOT NULL DEFAULT '',
    Nachname VARCHAR(50) NOT NULL DEFAULT '',
    Vorname VARCHAR(50) NOT NULL DEFAULT '',
    GebDatum VARCHAR(10) NOT NULL DEFAULT '',
    Strasse VARCHAR(70) NOT NULL DEFAULT '',
    PLZ VARCHAR(10) NOT NULL DEFAULT '',
    Ort VARCHAR(50) NOT NULL DEFAULT '',
    VersNr VARCHAR(20) NOT NULL DEFAULT '',
    VersStatus VARCHAR(10) NOT NULL DEFAULT '',
    VersKasse VARCHAR(9) NOT NULL DEFAULT '',
    ArztNr VARCHAR(9) NOT NULL DEFAULT '',
    ArztBSNR VARCHAR(9) NOT NULL DEFAULT '',
    UnfallKennzeichen VARCHAR(10) NOT NULL DEFAULT '',
    VerordnungsArt VARCHAR(10) NOT NULL DEFAULT '',
    Indikation VARCHAR(20) NOT NULL DEFAULT '',
    TarifKennzeichen VARCHAR(5) NOT NULL DEFAULT '',
    RezeptGebuehr DECIMAL(10,2) NOT NULL DEFAULT 0.00,
    Status INT NOT NULL DEFAULT 1,
    Status_Datum VARCHAR(10) NOT NULL DEFAULT '',
    PRIMARY KEY (Mandant_ID, Rezept_ID, Standort_ID, Bereitstellung_Datum)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- The billable visits of each provided case, numbered from 1 within the case.
CREATE TABLE IF NOT EXISTS tab_ars_leistungen (
    Mandant_ID VARCHAR(10) NOT NULL,
    Rezept_ID VARCHAR(10) NOT NULL,
    Standort_ID INT NOT NULL,
    Bereitstellung_Datum DATETIME NOT NULL,
    LfdNr INT NOT NULL,
    Leistung_Datum VARCHAR(10) NOT NULL DEFAULT '',
    Leistung_PosNr VARCHAR(10) NOT NULL DEFAULT '',
    Bezeichnung VARCHAR(255) NOT NULL DEFAULT '',
    Menge VARCHAR(10) NOT NULL DEFAULT '',
    EinzelPreis VARCHAR(12) NOT NULL DEFAULT '',
    PRIMARY KEY (Mandant_ID, Rezept_ID, Standort_ID, Bereitstellung_Datum, LfdNr)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Movanta database schema. InnoDB, utf8mb4. Applied to an empty database.
-- Record ids are 10 characters (2-letter prefix + 8 digits); locations are integers.
-- The location column is StandortID in the tables that have always called it so and
-- Standort_ID everywhere else; global records (staff, doctors, insurers ...) have none.
-- Times of courses and appointments are minutes after midnight.
-- Tables numbered per location carry KEY Nummer (location, key): a new id takes the highest
-- key of its location from that index instead of reading every key.

SET NAMES utf8mb4 COLLATE utf8mb4_unicode_ci;

-- One row per version the database has reached; the highest is its version. A schema change
-- raises it here and adds the step db/upgrade/NNNN.sql (see db/upgrade/README.md).
CREATE TABLE systab_schema_version (
    Version INT NOT NULL PRIMARY KEY,
    -- When the version was reached (NULL: before version 2 kept the time).
    Aktualisiert DATETIME NULL
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

INSERT INTO systab_schema_version (Version, Aktualisiert) VALUES (22, NOW());

-- ---------------------------------------------------------------- system tables

CREATE TABLE systab_sperrtabelle (
    Sperr_ID BIGINT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    Benutzer_ID INT NOT NULL,
    IP_Adresse VARCHAR(255) NOT NULL DEFAULT '',
    Tabellennamen VARCHAR(64) NOT NULL,
    ID_in_Tabellen VARCHAR(64) NOT NULL,
    StandortID INT NOT NULL DEFAULT 0,
    Zeitpunkt DATETIME NOT NULL DEFAULT CURRENT_TIMESTAMP,
    -- One holder per record and location: taking a lock is a single atomic insert.
    UNIQUE KEY Sperre (Tabellennamen, ID_in_Tabellen, StandortID),
    KEY Benutzer (Benutzer_ID)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

CREATE TABLE systab_global_values (
    GV_ID INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    name VARCHAR(100) NOT NULL,
    value TEXT NULL,
    Standort_ID INT NOT NULL DEFAULT 0,
    -- One row per name and location: a value is replaced by a single upsert.
    UNIQUE KEY Name (name, Standort_ID)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Benutzername is not unique in the table: the login reports a doubled name itself.
CREATE TABLE systab_benutzer (
    Benutzer_ID INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    Benutzername VARCHAR(50) NOT NULL,
    Passwort VARCHAR(255) NOT NULL DEFAULT '',
    Vorname VARCHAR(50) NOT NULL DEFAULT '',
    Nachname VARCHAR(50) NOT NULL DEFAULT '',
    Bemerkung VARCHAR(255) NULL,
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
    Bearb_Datum DATETIME NULL,
    Bearb_ID INT NOT NULL DEFAULT 0,
    KEY Benutzername (Benutzername)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Not unique on purpose: a location entered twice must stay visible to the login check.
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

-- A user's favourite screens as an XML document ("UserFav"); one row per user.
CREATE TABLE systab_benutzer_fav (
    Benutzer_ID INT NOT NULL PRIMARY KEY,
    Fav_Data MEDIUMTEXT NULL
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Location 0 holds the global configuration, location 1 the row a new location copies.
CREATE TABLE systab_ini (
    Standort_ID INT NOT NULL,
    Terminal_ID INT NOT NULL DEFAULT 0,
    Data MEDIUMTEXT NULL,
    PRIMARY KEY (Standort_ID, Terminal_ID)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Reports are numbered globally (RP); Standort_ID 0 means usable at every location. A name is
-- given once per frame class and location: a save finds the report it overwrites by it.
CREATE TABLE systab_reports (
    Report_ID VARCHAR(10) NOT NULL,
    Reportname VARCHAR(100) NOT NULL DEFAULT '',
    Beschreibung VARCHAR(255) NULL,
    FrameClassname VARCHAR(100) NOT NULL DEFAULT '',
    Standort_ID INT NOT NULL DEFAULT 0,
    Bearbeitungsdatum DATETIME NULL,
    Bearb_ID INT NOT NULL DEFAULT 0,
    PRIMARY KEY (Report_ID),
    UNIQUE KEY Reportname (Reportname, FrameClassname, Standort_ID),
    KEY Frame (FrameClassname, Standort_ID)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

CREATE TABLE systab_reports_data (
    Report_ID VARCHAR(10) NOT NULL,
    Standort_ID INT NOT NULL DEFAULT 0,
    Report_Data LONGTEXT NULL,
    PRIMARY KEY (Report_ID)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- ---------------------------------------------------------------- reference tables (read only)

CREATE TABLE tab_anreden (
    Anrede_ID SMALLINT NOT NULL PRIMARY KEY,
    Anrede VARCHAR(30) NOT NULL DEFAULT ''
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

CREATE TABLE tab_titel (
    Titel_ID SMALLINT NOT NULL PRIMARY KEY,
    Titel VARCHAR(30) NOT NULL DEFAULT ''
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

CREATE TABLE tab_laender (
    Land_ID INT NOT NULL PRIMARY KEY,
    Land VARCHAR(60) NOT NULL DEFAULT ''
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

CREATE TABLE tab_rezeptarten (
    RezeptArtID SMALLINT NOT NULL PRIMARY KEY,
    RezeptArt VARCHAR(50) NOT NULL DEFAULT '',
    RezeptArtKurz VARCHAR(10) NOT NULL DEFAULT ''
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

CREATE TABLE tab_kontaktart (
    Kontaktart_ID SMALLINT NOT NULL PRIMARY KEY,
    Kontaktart VARCHAR(50) NOT NULL DEFAULT ''
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Unit words behind a service counter, one row per period of tab_vertrag_leistungen.DPZ_Art.
CREATE TABLE tab_intervalle_bez (
    Intervall_Art VARCHAR(15) NOT NULL PRIMARY KEY,
    Uebrig VARCHAR(50) NOT NULL DEFAULT ''
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- One row per calendar day; screens join it to generate course dates of any period.
CREATE TABLE tab_lookup_date (
    Datum DATE NOT NULL PRIMARY KEY
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

CREATE TABLE tab_vertrag_dienstleistungen (
    Dienstleistung_ID INT NOT NULL PRIMARY KEY,
    Bezeichnung VARCHAR(45) NOT NULL DEFAULT '',
    Typ SMALLINT NOT NULL DEFAULT 0
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

CREATE TABLE tab_vertraege_kostengruende (
    Kosten_Grund INT NOT NULL PRIMARY KEY,
    Bezeichnung VARCHAR(45) NOT NULL DEFAULT ''
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- ---------------------------------------------------------------- locations, places, addresses

CREATE TABLE tab_standorte (
    Standort_ID INT NOT NULL PRIMARY KEY,
    BezeichnungKurz VARCHAR(30) NOT NULL DEFAULT '',
    Bezeichnung VARCHAR(100) NOT NULL DEFAULT '',
    BezeichnungLang VARCHAR(255) NOT NULL DEFAULT '',
    Adress_ID VARCHAR(10) NULL
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

CREATE TABLE tab_orte (
    Ort_ID INT NOT NULL PRIMARY KEY,
    PLZ VARCHAR(10) NOT NULL DEFAULT '',
    Ort VARCHAR(50) NOT NULL DEFAULT '',
    Staat_ID INT NOT NULL DEFAULT 0,
    KEY PLZ (PLZ)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Versioned: a change archives the current row and appends one with the same Adress_ID.
CREATE TABLE tab_adressen (
    Adress_lfd INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    Adress_ID VARCHAR(10) NOT NULL,
    StandortID INT NOT NULL,
    Strasse VARCHAR(70) NOT NULL DEFAULT '',
    Ort_ID INT NOT NULL DEFAULT 0,
    Land_ID INT NOT NULL DEFAULT 0,
    Bearb_ID INT NOT NULL DEFAULT 0,
    Bearb_Datum DATETIME NULL,
    istArchiv TINYINT NOT NULL DEFAULT 0,
    KEY Adresse (Adress_ID, StandortID, istArchiv),
    KEY Nummer (StandortID, Adress_ID)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- IK_lfd is unique within a location: prescriptions and billing stages join on it and the location.
CREATE TABLE tab_iknummern (
    IK_lfd INT NOT NULL,
    Standort_ID INT NOT NULL,
    RezeptArtID SMALLINT NOT NULL DEFAULT 0,
    IK_Nummer VARCHAR(9) NOT NULL DEFAULT '',
    IK_ID INT NULL,
    IK_Modus INT NOT NULL DEFAULT 0,
    Beschreibung VARCHAR(100) NOT NULL DEFAULT '',
    AnzeigeRE VARCHAR(100) NOT NULL DEFAULT '',
    istAktiv TINYINT NOT NULL DEFAULT 1,
    PRIMARY KEY (IK_lfd, Standort_ID),
    KEY Art (Standort_ID, RezeptArtID),
    KEY IK (IK_Nummer)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- ---------------------------------------------------------------- staff, doctors, insurers

CREATE TABLE tab_mitarbeiter (
    Mitarbeiter_ID VARCHAR(10) NOT NULL PRIMARY KEY,
    Anrede_ID SMALLINT NULL,
    Titel_ID SMALLINT NULL,
    Name_1 VARCHAR(50) NOT NULL DEFAULT '',
    Name_2 VARCHAR(50) NOT NULL DEFAULT '',
    Namenszusatz VARCHAR(30) NOT NULL DEFAULT '',
    Strasse VARCHAR(70) NOT NULL DEFAULT '',
    Ort_ID INT NOT NULL DEFAULT 0,
    Geburtsdatum DATE NULL,
    Geburtsort VARCHAR(50) NOT NULL DEFAULT '',
    Position VARCHAR(50) NOT NULL DEFAULT '',
    Abteilung VARCHAR(50) NOT NULL DEFAULT '',
    KursleiterFlag TINYINT NOT NULL DEFAULT 0,
    Arbeitsort_ID INT NOT NULL DEFAULT 60000,
    istArchiv TINYINT NOT NULL DEFAULT 0,
    KEY Name (Name_2, Name_1)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

CREATE TABLE tab_aerzte (
    Arzt_ID VARCHAR(10) NOT NULL PRIMARY KEY,
    Name_1 VARCHAR(50) NOT NULL DEFAULT '',
    Name_2 VARCHAR(50) NOT NULL DEFAULT '',
    Bezeichnung VARCHAR(250) NOT NULL DEFAULT '',
    VertragsArztNr VARCHAR(10) NOT NULL DEFAULT '',
    Strasse VARCHAR(50) NOT NULL DEFAULT '',
    Ort_ID INT NOT NULL DEFAULT 0,
    Koronarsport TINYINT NOT NULL DEFAULT 0,
    istArchiv TINYINT NOT NULL DEFAULT 0,
    KEY LANR (VertragsArztNr),
    KEY Name (Name_1, Name_2)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

CREATE TABLE tab_aerzte_bts (
    Betriebsstaette_ID VARCHAR(10) NOT NULL PRIMARY KEY,
    Arzt_ID VARCHAR(10) NOT NULL,
    BSNR VARCHAR(9) NOT NULL DEFAULT '',
    Strasse VARCHAR(50) NOT NULL DEFAULT '',
    Ort_ID INT NOT NULL DEFAULT 0,
    KEY Arzt (Arzt_ID)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

CREATE TABLE tab_krankenkassen_daten (
    KassenNr VARCHAR(10) NOT NULL PRIMARY KEY,
    KK_Name VARCHAR(100) NOT NULL DEFAULT '',
    Adress_ID VARCHAR(10) NOT NULL DEFAULT '',
    KassenNrAR VARCHAR(10) NULL,
    istArchiv TINYINT NOT NULL DEFAULT 0
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Contact persons of insurers live at the shared location 60000.
CREATE TABLE tab_ansprechpartner (
    Ansprechpartner_ID VARCHAR(10) NOT NULL,
    StandortID INT NOT NULL,
    KL_ID VARCHAR(10) NOT NULL DEFAULT '',
    Name_1 VARCHAR(50) NOT NULL DEFAULT '',
    Name_2 VARCHAR(50) NOT NULL DEFAULT '',
    Abteilung VARCHAR(50) NOT NULL DEFAULT '',
    Position VARCHAR(50) NOT NULL DEFAULT '',
    Adress_ID VARCHAR(10) NOT NULL DEFAULT '',
    PRIMARY KEY (Ansprechpartner_ID, StandortID),
    KEY Kasse (KL_ID),
    KEY Nummer (StandortID, Ansprechpartner_ID)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- ---------------------------------------------------------------- remedies and fee catalogues

CREATE TABLE tab_hmk_vorlage (
    HML_ID VARCHAR(10) NOT NULL PRIMARY KEY,
    Positionsnummer VARCHAR(10) NOT NULL,
    Leistungsbezeichnung TEXT NULL,
    Leistungserbringer INT NOT NULL DEFAULT 0,
    UNIQUE KEY Positionsnummer (Positionsnummer)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- A fee applies from GueltigAb on; writers use REPLACE INTO on the primary key.
CREATE TABLE tab_hmk_rehakatalog (
    RehaKatNr INT NOT NULL,
    RehaPosNr INT NOT NULL,
    GueltigAb DATE NOT NULL,
    Bezeichnung VARCHAR(255) NOT NULL DEFAULT '',
    Kategorie VARCHAR(250) NOT NULL DEFAULT '',
    -- Four places: a fee such as 12.125 is kept as agreed; WertInCent holds the billed cents.
    Wert DECIMAL(12,4) NOT NULL DEFAULT 0.0000,
    WertInCent INT NOT NULL DEFAULT 0,
    TK VARCHAR(10) NOT NULL DEFAULT '',
    PRIMARY KEY (RehaKatNr, RehaPosNr, GueltigAb)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Billing categories of the remedies catalogue; a successor (HasParent 1) replaces
-- Parent_AK_ID from its GueltigAb on.
CREATE TABLE tab_hmk_abrechnungskategorie (
    AK_ID VARCHAR(10) NOT NULL PRIMARY KEY,
    Bezeichnung VARCHAR(150) NOT NULL DEFAULT '',
    GueltigAb DATE NULL,
    TK VARCHAR(10) NOT NULL DEFAULT '',
    istArchiv TINYINT NOT NULL DEFAULT 0,
    HasParent SMALLINT NOT NULL DEFAULT 0,
    Parent_AK_ID VARCHAR(10) NULL
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- The price of a position in a category; Positionsnummer is group x 10000 + template number.
CREATE TABLE tab_hmk_abrechnungskatalog (
    Abrechnungskategorie_ID VARCHAR(10) NOT NULL,
    Positionsnummer INT NOT NULL,
    Bezeichnung_bei_KK TEXT NULL,
    Einzelpreis DECIMAL(10,2) NOT NULL DEFAULT 0.00,
    Einzelzuzahlung DECIMAL(10,2) NOT NULL DEFAULT 0.00,
    MAV SMALLINT NOT NULL DEFAULT 0,
    PRIMARY KEY (Abrechnungskategorie_ID, Positionsnummer)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- The categories an insurer uses.
CREATE TABLE tab_hmk_krankenkasse_kategorie (
    KassenNr VARCHAR(10) NOT NULL,
    AK_ID VARCHAR(10) NOT NULL,
    PRIMARY KEY (KassenNr, AK_ID),
    KEY Kategorie (AK_ID)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- ---------------------------------------------------------------- labels

CREATE TABLE tab_etk (
    Etk_ID VARCHAR(10) NOT NULL PRIMARY KEY,
    Bereich_ID INT NOT NULL DEFAULT 0,
    Bezeichnung VARCHAR(100) NOT NULL DEFAULT '',
    Bearb_ID INT NOT NULL DEFAULT 0,
    istAktiv TINYINT NOT NULL DEFAULT 1,
    KEY Bereich (Bereich_ID)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

CREATE TABLE tab_etk_kategorien (
    Kat_ID VARCHAR(10) NOT NULL PRIMARY KEY,
    Bereich_ID INT NOT NULL DEFAULT 0,
    Kategorie VARCHAR(100) NOT NULL DEFAULT '',
    KEY Bereich (Bereich_ID)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- A label may belong to several categories; REPLACE INTO writes a link once.
CREATE TABLE tab_etk_zu_kat (
    Etk_ID VARCHAR(10) NOT NULL,
    Kat_ID VARCHAR(10) NOT NULL,
    PRIMARY KEY (Etk_ID, Kat_ID),
    KEY Kategorie (Kat_ID)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- FK_ID: the labelled record (a Kunden_ID for area 1); one row per record, label and location.
CREATE TABLE tab_etk_zuordnungen (
    Standort_ID INT NOT NULL,
    FK_ID VARCHAR(10) NOT NULL,
    Etk_ID VARCHAR(10) NOT NULL,
    PRIMARY KEY (Standort_ID, FK_ID, Etk_ID),
    KEY Etikett (Etk_ID)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- ---------------------------------------------------------------- customers

CREATE TABLE tab_kunden (
    StandortID INT NOT NULL,
    Kunden_ID VARCHAR(10) NOT NULL,
    Name_1 VARCHAR(50) NOT NULL DEFAULT '',
    Name_2 VARCHAR(50) NOT NULL DEFAULT '',
    -- NULL after the customer was erased (pseudonymised).
    Namenszusatz VARCHAR(15) NULL DEFAULT '',
    Strasse VARCHAR(70) NULL DEFAULT '',
    Ort_ID INT NULL,
    IstAktiv INT NOT NULL DEFAULT 1,
    Anrede_ID SMALLINT NULL,
    Titel_ID SMALLINT NULL,
    Geburtsdatum DATE NULL,
    Bearb_ID INT NOT NULL DEFAULT 0,
    Bearb_Datum DATETIME NULL,
    IstArchiv TINYINT NOT NULL DEFAULT 0,
    PRIMARY KEY (Kunden_ID, StandortID),
    KEY Name (StandortID, Name_2, Name_1),
    KEY Nummer (StandortID, Kunden_ID),
    -- The customers by surname across all locations, ties by number, with the first name: lists
    -- of every location in that order read it alone.
    KEY Nachname (Name_2, Kunden_ID, StandortID, Name_1)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Anamnese holds scrambled hex text.
CREATE TABLE tab_kunden_details (
    StandortID INT NOT NULL,
    Kunden_ID VARCHAR(10) NOT NULL,
    Schichtdienst INT NOT NULL DEFAULT 0,
    Zuzahlungsbefreiung INT NOT NULL DEFAULT 0,
    Anamnese MEDIUMTEXT NULL,
    Bearb_ID INT NOT NULL DEFAULT 0,
    Bearb_Datum DATETIME NULL,
    IstArchiv TINYINT NOT NULL DEFAULT 0,
    PRIMARY KEY (Kunden_ID, StandortID)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Every saved version gets its own KVK_ID, so prescriptions keep the card data they were
-- written with; the customer's current row is the one with istArchiv = 0.
CREATE TABLE tab_kundendaten_kvk (
    KVK_ID VARCHAR(10) NOT NULL,
    StandortID INT NOT NULL,
    PatientenNr VARCHAR(10) NOT NULL,
    Bearb_ID INT NOT NULL DEFAULT 0,
    Bearb_Datum DATETIME NULL,
    KK_Nummer VARCHAR(7) NOT NULL DEFAULT '',
    VKNR VARCHAR(5) NOT NULL DEFAULT '',
    VersichertenNr VARCHAR(12) NOT NULL DEFAULT '',
    Titel VARCHAR(15) NOT NULL DEFAULT '',
    Familienname VARCHAR(28) NOT NULL DEFAULT '',
    Vorname VARCHAR(28) NOT NULL DEFAULT '',
    Namenszusatz VARCHAR(15) NOT NULL DEFAULT '',
    Strasse VARCHAR(28) NOT NULL DEFAULT '',
    Ortsname VARCHAR(23) NOT NULL DEFAULT '',
    PLZ VARCHAR(7) NOT NULL DEFAULT '',
    Geburtsdatum VARCHAR(10) NOT NULL DEFAULT '',
    Versichertenstatus VARCHAR(4) NOT NULL DEFAULT '',
    Statusergaenzung VARCHAR(3) NOT NULL DEFAULT '',
    Gueltigkeit VARCHAR(4) NOT NULL DEFAULT '',
    WohnsitzlaenderCode VARCHAR(3) NOT NULL DEFAULT '',
    istArchiv TINYINT NOT NULL DEFAULT 0,
    PRIMARY KEY (KVK_ID, StandortID),
    KEY Kunde (PatientenNr, StandortID, istArchiv),
    KEY Versichertennummer (VersichertenNr)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- KAM_ID: a customer, a staff member or an insurer's contact person.
CREATE TABLE tab_kontakte (
    Kontakt_ID VARCHAR(10) NOT NULL,
    StandortID INT NOT NULL,
    KAM_ID VARCHAR(10) NOT NULL,
    Kontaktart_ID SMALLINT NOT NULL DEFAULT 1,
    Kontakt VARCHAR(60) NOT NULL DEFAULT '',
    Bemerkungen VARCHAR(100) NOT NULL DEFAULT '',
    istPrivat TINYINT NOT NULL DEFAULT 0,
    Erreichbarkeit1von TIME NULL,
    Erreichbarkeit1bis TIME NULL,
    Erreichbarkeit2von TIME NULL,
    Erreichbarkeit2bis TIME NULL,
    PRIMARY KEY (Kontakt_ID, StandortID),
    KEY Inhaber (KAM_ID, StandortID),
    KEY Nummer (StandortID, Kontakt_ID)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- KLM_ID: the owning customer; the providers' own accounts sit at location 1.
CREATE TABLE tab_bankverbindungen (
    BK_ID VARCHAR(10) NOT NULL,
    Standort_ID INT NOT NULL,
    KLM_ID VARCHAR(10) NOT NULL DEFAULT '',
    BLZ INT NULL,
    Kontonummer VARCHAR(10) NOT NULL DEFAULT '',
    Kontoinhaber VARCHAR(27) NOT NULL DEFAULT '',
    aktive INT NOT NULL DEFAULT 1,
    Beschreibung VARCHAR(255) NOT NULL DEFAULT '',
    Bearb_ID INT NOT NULL DEFAULT 0,
    Bearb_Datum DATETIME NULL,
    PRIMARY KEY (BK_ID, Standort_ID),
    KEY Inhaber (KLM_ID, Standort_ID),
    KEY Nummer (Standort_ID, BK_ID)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

CREATE TABLE tab_kunden_dokumente (
    Dokument_ID VARCHAR(10) NOT NULL,
    Standort_ID INT NOT NULL,
    Kunden_ID VARCHAR(10) NOT NULL,
    Bezeichnung VARCHAR(100) NOT NULL DEFAULT '',
    Dateiname VARCHAR(255) NOT NULL DEFAULT '',
    DocType INT NOT NULL DEFAULT 0,
    DocZuordnung VARCHAR(10) NULL,
    Archiviert TINYINT NOT NULL DEFAULT 0,
    Erfasser_ID INT NOT NULL DEFAULT 0,
    Erfass_Datum DATETIME NULL,
    PRIMARY KEY (Dokument_ID, Standort_ID),
    KEY Kunde (Kunden_ID, Standort_ID),
    KEY Nummer (Standort_ID, Dokument_ID)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

CREATE TABLE tab_kunden_dokumente_daten (
    Dokument_ID VARCHAR(10) NOT NULL,
    Standort_ID INT NOT NULL,
    Data LONGBLOB NULL,
    PRIMARY KEY (Dokument_ID, Standort_ID)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- A remark is identified by customer, location, author and time of writing.
CREATE TABLE tab_kunden_bemerkungen (
    Kunden_ID VARCHAR(10) NOT NULL,
    Standort_ID INT NOT NULL,
    Erfasser_ID INT NOT NULL,
    Erfass_Datum DATETIME NOT NULL,
    Bemerkung VARCHAR(255) NOT NULL DEFAULT '',
    Notizen TEXT NULL,
    Faellig DATE NULL,
    Erledigt INT NOT NULL DEFAULT 0,
    Zustaendig_istGruppe INT NOT NULL DEFAULT 0,
    Zustaendig_ID INT NULL,
    PRIMARY KEY (Kunden_ID, Standort_ID, Erfasser_ID, Erfass_Datum),
    KEY Faellig (Standort_ID, Faellig)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- ---------------------------------------------------------------- prescriptions

-- Rehabilitation sport (RR) and functional training (FR). No Standort_ID column here:
-- statements join it USING(Standort_ID) against course tables.
CREATE TABLE tab_rezepte (
    Rezept_ID VARCHAR(10) NOT NULL,
    StandortID INT NOT NULL,
    Kunden_ID VARCHAR(10) NOT NULL,
    RezeptArtID SMALLINT NOT NULL DEFAULT 1,
    FormVersion INT NOT NULL DEFAULT 2,
    Erfassungdatum DATETIME NULL,
    Ausstellungsdatum DATE NULL,
    Arzt_ID VARCHAR(10) NULL,
    BSNR VARCHAR(9) NULL,
    KVK_ID VARCHAR(10) NULL,
    IK_lfd INT NOT NULL DEFAULT 0,
    Diagnose1 TEXT NULL,
    Diagnose2 TEXT NULL,
    Diagnose3 TEXT NULL,
    Nebendiagnose TEXT NULL,
    ICD10_HD VARCHAR(20) NULL,
    ICD10_ND VARCHAR(20) NULL,
    eThB TINYINT NOT NULL DEFAULT 0,
    EmpfAnzProWoche INT NOT NULL DEFAULT 0,
    BegruendungDurchfuehrungProWoche TEXT NULL,
    Sportart INT NOT NULL DEFAULT 0,
    SonstigerEmpfohlenerRehasport VARCHAR(100) NULL,
    Sonderfaelle INT NOT NULL DEFAULT 0,
    UebungseinheitenEmpfohlen INT NOT NULL DEFAULT 0,
    AnzEmpfohlen INT NOT NULL DEFAULT 0,
    BegFoVo TINYINT NOT NULL DEFAULT 0,
    BegFoVo_Text TEXT NULL,
    Herzgruppenart INT NOT NULL DEFAULT 0,
    HerzgruppenZusatzAngaben TEXT NULL,
    Teilnahme_Laeuft TINYINT NOT NULL DEFAULT 0,
    Erstteilnahme DATE NULL,
    GeplanteErstteilnahme DATE NULL,
    EinheitenUndLaufzeit INT NOT NULL DEFAULT 0,
    Anzahl INT NOT NULL DEFAULT 0,
    DurchfuehrungProWoche INT NOT NULL DEFAULT 0,
    AnzGenMon_Fkt INT NOT NULL DEFAULT 0,
    GueltigAb DATE NULL,
    GueltigBis DATE NULL,
    istLaengstensBis TINYINT NOT NULL DEFAULT 0,
    Genehmigungsdatum DATE NULL,
    GKZ VARCHAR(50) NULL,
    DMP TINYINT NOT NULL DEFAULT 0,
    RehaKatNr INT NULL,
    RehaPosNr VARCHAR(10) NULL,
    istFertig TINYINT NOT NULL DEFAULT 0,
    FertigDatum DATE NULL,
    korrigiert TINYINT NOT NULL DEFAULT 0,
    AbgebrochenAm DATE NULL,
    istAbgebrochenAm TINYINT NOT NULL DEFAULT 0,
    -- billing totals copied back from the billing stages
    AR TINYINT NOT NULL DEFAULT 0,
    RezeptwertGesamt1 DECIMAL(10,2) NOT NULL DEFAULT 0.00,
    AR1_Datum DATETIME NULL,
    AR1_BisDatum DATE NULL,
    BN1 VARCHAR(10) NULL,
    RN1 VARCHAR(21) NULL,
    RezeptwertGesamt2 DECIMAL(10,2) NOT NULL DEFAULT 0.00,
    AR2_Datum DATETIME NULL,
    AR2_BisDatum DATE NULL,
    BN2 VARCHAR(10) NULL,
    RN2 VARCHAR(21) NULL,
    BN VARCHAR(10) NULL,
    RN VARCHAR(21) NULL,
    AR3_Datum DATETIME NULL,
    Rezeptwert DECIMAL(10,2) NOT NULL DEFAULT 0.00,
    -- the visits with a used unit summed up (data/domain/visit_summary.h): their number, the day of
    -- the latest, the day of the latest without a stored signature and of the latest with one
    BesuchteEinheiten INT NOT NULL DEFAULT 0,
    BesuchtBis DATE NULL,
    UnsigniertBis DATE NULL,
    SigniertBis DATE NULL,
    -- the billing stages summed up (data/domain/billing_state.h): the last billed day and whether a
    -- stage is provided for the next billing
    AbgerechnetBis DATE NULL,
    Bereitgestellt TINYINT NOT NULL DEFAULT 0,
    PRIMARY KEY (Rezept_ID, StandortID),
    KEY Kunde (Kunden_ID, StandortID),
    KEY Offen (StandortID, istFertig),
    KEY Nummer (StandortID, Rezept_ID),
    -- what the automatic provision tests before it reads a prescription (billing/provision/)
    KEY Bereitstellung (istFertig, Bereitgestellt, UnsigniertBis, AbgerechnetBis, GueltigAb)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Physiotherapy (PR) and occupational therapy (ER).
CREATE TABLE tab_rezepte_pt (
    Rezept_ID VARCHAR(10) NOT NULL,
    StandortID INT NOT NULL,
    Kunden_ID VARCHAR(10) NOT NULL,
    RezeptArtID SMALLINT NOT NULL DEFAULT 3,
    Erfassungsdatum DATETIME NULL,
    Ausstellungsdatum DATE NULL,
    Arzt_ID VARCHAR(10) NULL,
    BSNR VARCHAR(9) NULL,
    KVK_ID VARCHAR(10) NULL,
    IK_lfd INT NOT NULL DEFAULT 0,
    Diagnose1 VARCHAR(500) NULL,
    Diagnose2 VARCHAR(500) NULL,
    Diagnose3 VARCHAR(500) NULL,
    istFertig TINYINT NOT NULL DEFAULT 0,
    FertigDatum DATE NULL,
    korrigiert TINYINT NOT NULL DEFAULT 0,
    HM1 VARCHAR(255) NULL,
    HM2 VARCHAR(255) NULL,
    HMP1 INT NULL,
    HMP2 INT NULL,
    VM1 SMALLINT NOT NULL DEFAULT 0,
    VM2 SMALLINT NOT NULL DEFAULT 0,
    DPW1 SMALLINT NOT NULL DEFAULT 0,
    DPW2 SMALLINT NOT NULL DEFAULT 0,
    AbrechnungsKat_ID VARCHAR(10) NULL,
    Indikationsschluessel VARCHAR(4) NULL,
    Erstverordnung SMALLINT NOT NULL DEFAULT 0,
    VerordnungAusserhalbRegelfall SMALLINT NOT NULL DEFAULT 0,
    Therapiebericht SMALLINT NOT NULL DEFAULT 0,
    Hausbesuch SMALLINT NOT NULL DEFAULT 0,
    Gruppentherapie SMALLINT NOT NULL DEFAULT 0,
    UnfallFolgen SMALLINT NULL,
    BVG SMALLINT NULL,
    EWRCH SMALLINT NULL,
    Zuzahlungsbefreiung SMALLINT NOT NULL DEFAULT 0,
    PRIMARY KEY (Rezept_ID, StandortID),
    KEY Kunde (Kunden_ID, StandortID),
    KEY Offen (StandortID, istFertig),
    KEY Nummer (StandortID, Rezept_ID)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Billing stages; AR_Bis is "2999-12-31" while a stage is only provided. Whether
-- (Rezept_ID, Standort_ID, AR_Bis) is unique is not settled, so rows carry their own key.
CREATE TABLE tab_rezepte_ar (
    AR_ID INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    Rezept_ID VARCHAR(10) NOT NULL,
    Standort_ID INT NOT NULL,
    AR_Bis DATE NOT NULL DEFAULT '2999-12-31',
    Stufe VARCHAR(10) NOT NULL DEFAULT '',
    AR_Datum DATETIME NULL,
    IK_lfd INT NOT NULL DEFAULT 0,
    Benutzer_ID INT NOT NULL DEFAULT 0,
    BN VARCHAR(10) NULL,
    RN VARCHAR(21) NULL,
    EP INT NULL DEFAULT 0,
    ATN INT NULL DEFAULT 0,
    Storno DATE NULL,
    Signatur_ID_UEL VARCHAR(10) NULL,
    Signatur_ID_LEB VARCHAR(10) NULL,
    Zahlung_Am DATE NULL,
    Zahlung_Betrag INT NULL,
    KEY Rezept (Rezept_ID, Standort_ID, AR_Bis, Stufe),
    KEY Lauf (IK_lfd, AR_Datum)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Confirmation signatures of course leader (UL) and provider (LB), numbered globally.
CREATE TABLE tab_rezepte_ar_dsig (
    Signatur_ID VARCHAR(10) NOT NULL PRIMARY KEY,
    DS MEDIUMTEXT NULL,
    Erfassungszeitpunkt DATETIME NULL,
    DSImage MEDIUMBLOB NULL
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- RK_ID: one prescription, all prescriptions of a customer (KN id), or NULL for a global note.
CREATE TABLE tab_rezepte_ar_zusatzinfos (
    Info_ID VARCHAR(10) NOT NULL,
    Standort_ID INT NOT NULL,
    Zusatzinfo TEXT NULL,
    GueltigAb DATE NULL,
    GueltigBis DATE NULL,
    RK_ID VARCHAR(10) NULL,
    GlobaleInfo TINYINT NOT NULL DEFAULT 0,
    PRIMARY KEY (Info_ID, Standort_ID),
    KEY Bezug (RK_ID, Standort_ID),
    KEY Nummer (Standort_ID, Info_ID)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- One free remark per billed stage, kept by the payments dialog of the billing runs list.
CREATE TABLE tab_rezepte_ar_bemerkungen (
    Rezept_ID VARCHAR(10) NOT NULL,
    Standort_ID INT NOT NULL,
    AR_Bis DATE NOT NULL,
    Stufe VARCHAR(10) NOT NULL,
    Bemerkung TEXT NULL,
    Benutzer_ID INT NOT NULL DEFAULT 0,
    PRIMARY KEY (Rezept_ID, Standort_ID, AR_Bis, Stufe)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Cases provided for an external billing service, which reads them and fills in its invoice.
CREATE TABLE tab_ars_verordnungen (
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
CREATE TABLE tab_ars_leistungen (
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

-- The customer's consent to electronic signatures for one prescription: a row with a start date
-- means given, no row not given. Written with REPLACE INTO on the key.
CREATE TABLE tab_rezepte_dsig (
    Rezept_ID VARCHAR(10) NOT NULL,
    Standort_ID INT NOT NULL,
    gueltigAb DATE NULL,
    gueltigBis DATE NULL,
    PRIMARY KEY (Rezept_ID, Standort_ID)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- ---------------------------------------------------------------- visits and day list

-- Visit numbers come from MAX(Verlauf_ID) of the location inside the INSERT itself, above every
-- number the visit's other rows (signature, detail, day list, blood-sugar values) still name, each
-- read through its key StandortVerlauf; the primary key makes the loser of two simultaneous inserts
-- fail instead of doubling a number.
-- Counting statements FORCE INDEX(LeistungDatum) for RKV_ID + StandortID + Leistung&126.
CREATE TABLE tab_besuchsverlauf (
    Verlauf_ID VARCHAR(10) NOT NULL,
    StandortID INT NOT NULL,
    RKV_ID VARCHAR(10) NOT NULL,
    Datum DATETIME NOT NULL,
    Leistung INT NOT NULL DEFAULT 0,
    Bemerkung VARCHAR(255) NULL,
    PRIMARY KEY (Verlauf_ID, StandortID),
    KEY LeistungDatum (RKV_ID, StandortID, Leistung, Datum),
    KEY StandortVerlauf (StandortID, Verlauf_ID),
    KEY StandortDatum (StandortID, Datum),
    KEY Datum (Datum, RKV_ID, StandortID)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- The visits of each record (prescription or contract) per location and month, day by day:
-- BisTagNN counts those up to and including day NN of the month (data/domain/visit_months.h). The
-- visit writers keep it in the transaction of their write; the turnover of a period reads it
-- instead of the period's visits. A prescription's rows carry its customer and fee position, which
-- its writers keep too; other records' rows leave them empty.
CREATE TABLE tab_besuchsverlauf_monate (
    RKV_ID VARCHAR(10) NOT NULL,
    StandortID INT NOT NULL,
    Monat DATE NOT NULL,
    BisTag01 SMALLINT NOT NULL DEFAULT 0,
    BisTag02 SMALLINT NOT NULL DEFAULT 0,
    BisTag03 SMALLINT NOT NULL DEFAULT 0,
    BisTag04 SMALLINT NOT NULL DEFAULT 0,
    BisTag05 SMALLINT NOT NULL DEFAULT 0,
    BisTag06 SMALLINT NOT NULL DEFAULT 0,
    BisTag07 SMALLINT NOT NULL DEFAULT 0,
    BisTag08 SMALLINT NOT NULL DEFAULT 0,
    BisTag09 SMALLINT NOT NULL DEFAULT 0,
    BisTag10 SMALLINT NOT NULL DEFAULT 0,
    BisTag11 SMALLINT NOT NULL DEFAULT 0,
    BisTag12 SMALLINT NOT NULL DEFAULT 0,
    BisTag13 SMALLINT NOT NULL DEFAULT 0,
    BisTag14 SMALLINT NOT NULL DEFAULT 0,
    BisTag15 SMALLINT NOT NULL DEFAULT 0,
    BisTag16 SMALLINT NOT NULL DEFAULT 0,
    BisTag17 SMALLINT NOT NULL DEFAULT 0,
    BisTag18 SMALLINT NOT NULL DEFAULT 0,
    BisTag19 SMALLINT NOT NULL DEFAULT 0,
    BisTag20 SMALLINT NOT NULL DEFAULT 0,
    BisTag21 SMALLINT NOT NULL DEFAULT 0,
    BisTag22 SMALLINT NOT NULL DEFAULT 0,
    BisTag23 SMALLINT NOT NULL DEFAULT 0,
    BisTag24 SMALLINT NOT NULL DEFAULT 0,
    BisTag25 SMALLINT NOT NULL DEFAULT 0,
    BisTag26 SMALLINT NOT NULL DEFAULT 0,
    BisTag27 SMALLINT NOT NULL DEFAULT 0,
    BisTag28 SMALLINT NOT NULL DEFAULT 0,
    BisTag29 SMALLINT NOT NULL DEFAULT 0,
    BisTag30 SMALLINT NOT NULL DEFAULT 0,
    BisTag31 SMALLINT NOT NULL DEFAULT 0,
    Kunden_ID VARCHAR(10) NULL,
    RehaKatNr INT NULL,
    RehaPosNr VARCHAR(10) NULL,
    PRIMARY KEY (Monat, RKV_ID, StandortID),
    KEY Rezept (RKV_ID, StandortID)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- At most one row per visit: the detail insert relies on ON DUPLICATE KEY.
CREATE TABLE tab_besuchsverlauf_details (
    Verlauf_ID VARCHAR(10) NOT NULL,
    Standort_ID INT NOT NULL,
    Serien_ID VARCHAR(10) NOT NULL,
    PRIMARY KEY (Verlauf_ID, Standort_ID),
    KEY Serie (Serien_ID, Standort_ID),
    KEY StandortVerlauf (Standort_ID, Verlauf_ID)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- One signature per visit; a second one overwrites it.
CREATE TABLE tab_besuchsverlauf_dsig (
    Verlauf_ID VARCHAR(10) NOT NULL,
    Standort_ID INT NOT NULL,
    DS MEDIUMTEXT NULL,
    Erfassungszeitpunkt DATETIME NULL,
    DSImage MEDIUMBLOB NULL,
    PRIMARY KEY (Verlauf_ID, Standort_ID),
    KEY StandortVerlauf (Standort_ID, Verlauf_ID)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Check-out writes with ON DUPLICATE KEY UPDATE Ende. Ankunft: when the front desk registered
-- the arrival that wrote the visit (the visit's Datum may be its course's start instead); the
-- next card within five minutes of it is no check-out.
CREATE TABLE tab_tagesliste (
    Verlauf_ID VARCHAR(10) NOT NULL,
    Standort_ID INT NOT NULL,
    Umkleide_ID VARCHAR(20) NOT NULL DEFAULT '---',
    Schrank_ID VARCHAR(20) NOT NULL DEFAULT '---',
    Ende TIME NULL,
    Ankunft DATETIME NULL,
    PRIMARY KEY (Verlauf_ID, Standort_ID),
    KEY StandortVerlauf (Standort_ID, Verlauf_ID)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Changing rooms of a location; Geschlecht 1 men, 2 women, 3 both. Maintained outside the program.
CREATE TABLE tab_umkleiden (
    Umkleide_ID VARCHAR(20) NOT NULL,
    Standort_ID INT NOT NULL,
    Bezeichnung VARCHAR(40) NOT NULL DEFAULT '',
    Geschlecht INT NOT NULL DEFAULT 3,
    Gesperrt TINYINT NOT NULL DEFAULT 0,
    PRIMARY KEY (Standort_ID, Umkleide_ID)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Lockers of a changing room. A locker id is unique within its location: the day list finds
-- lockers in use by Schrank_ID alone.
CREATE TABLE tab_schraenke (
    Schrank_ID VARCHAR(20) NOT NULL,
    Umkleide_ID VARCHAR(20) NOT NULL,
    Standort_ID INT NOT NULL,
    gesperrt TINYINT NOT NULL DEFAULT 0,
    PRIMARY KEY (Standort_ID, Schrank_ID),
    KEY Umkleide (Standort_ID, Umkleide_ID)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Blood-sugar values of a visit in a diabetes group: blood sugar (mg/dl) before, during and after
-- the training, sugar substitutions in bread units, a control measurement. 0 is no value; a save
-- replaces the visit's row.
CREATE TABLE tab_besuchsverlauf_diabwerte (
    Standort_ID INT NOT NULL,
    Verlauf_ID VARCHAR(10) NOT NULL,
    BZ_1 INT NOT NULL DEFAULT 0,
    ZS_1 DECIMAL(6,2) NOT NULL DEFAULT 0,
    KM_1 INT NOT NULL DEFAULT 0,
    BZ_2 INT NOT NULL DEFAULT 0,
    ZS_2 DECIMAL(6,2) NOT NULL DEFAULT 0,
    BZ_3 INT NOT NULL DEFAULT 0,
    DT INT NOT NULL DEFAULT 0,
    UNIQUE KEY Besuch (Verlauf_ID, Standort_ID),
    KEY StandortVerlauf (Standort_ID, Verlauf_ID)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- ---------------------------------------------------------------- courses

-- Course dates are never stored; they are generated from the series. Leader, place and
-- times belong to the series (and to single dates), never to the course: the date
-- statements name those columns without a table alias.
CREATE TABLE tab_kurse (
    Kurs_ID VARCHAR(10) NOT NULL,
    Standort_ID INT NOT NULL,
    Bezeichnung VARCHAR(100) NOT NULL DEFAULT '',
    Beschreibung TEXT NULL,
    GueltigAb DATE NOT NULL,
    GueltigBis DATE NULL,
    istAktiv TINYINT NOT NULL DEFAULT 1,
    MaxTeilnehmer INT NOT NULL DEFAULT 15,
    KoronarFlag TINYINT NOT NULL DEFAULT 0,
    KursArzt_ID VARCHAR(10) NULL,
    zertKurs TINYINT NOT NULL DEFAULT 0,
    zertAngNr VARCHAR(50) NULL,
    zertAngebot VARCHAR(100) NULL,
    PRIMARY KEY (Kurs_ID, Standort_ID),
    KEY Nummer (Standort_ID, Kurs_ID)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- SerieIntervall: 1 daily, 2 weekly, 3 every two weeks, 4 every four weeks.
CREATE TABLE tab_kurs_serien (
    Serien_ID VARCHAR(10) NOT NULL,
    Kurs_ID VARCHAR(10) NOT NULL,
    Standort_ID INT NOT NULL,
    GueltigAb DATE NOT NULL,
    GueltigBis DATE NULL,
    Zeit_Start INT NOT NULL DEFAULT 0,
    Zeit_Ende INT NOT NULL DEFAULT 0,
    SerieIntervall INT NOT NULL DEFAULT 2,
    Bezeichnung VARCHAR(100) NULL,
    Beschreibung TEXT NULL,
    Kursort_ID INT NULL,
    Kursleiter_ID VARCHAR(10) NULL,
    Kursarzt_ID VARCHAR(10) NULL,
    Wochentage INT NOT NULL DEFAULT 0,
    PRIMARY KEY (Serien_ID, Standort_ID),
    KEY Kurs (Kurs_ID, Standort_ID),
    KEY Nummer (Standort_ID, Serien_ID)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- One prescription or contract may sit in the same series for several periods.
CREATE TABLE tab_kurse_zuordnungen (
    RKV_ID VARCHAR(10) NOT NULL,
    Standort_ID INT NOT NULL,
    Serien_ID VARCHAR(10) NOT NULL,
    GueltigAb DATE NOT NULL,
    GueltigBis DATE NULL,
    PRIMARY KEY (RKV_ID, Standort_ID, Serien_ID, GueltigAb),
    KEY Serie (Serien_ID, Standort_ID)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Cancelled dates: SeriePos counts interval steps from the series' first date (0 = first).
-- Series ids are numbered per location, so the location belongs to the key.
CREATE TABLE tab_kurse_serienex (
    QuellTermin_ID VARCHAR(10) NOT NULL,
    Standort_ID INT NOT NULL,
    SeriePos INT NOT NULL,
    PRIMARY KEY (QuellTermin_ID, Standort_ID, SeriePos)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Extra single dates of a course.
CREATE TABLE tab_kurse_termine (
    Termin_ID VARCHAR(10) NOT NULL,
    Standort_ID INT NOT NULL,
    Kurs_ID VARCHAR(10) NOT NULL,
    Datum DATE NOT NULL,
    Zeit_Start INT NOT NULL DEFAULT 0,
    Zeit_Ende INT NOT NULL DEFAULT 0,
    Bezeichnung VARCHAR(100) NULL,
    Beschreibung TEXT NULL,
    Kursleiter_ID VARCHAR(10) NULL,
    Kursort_ID INT NULL,
    PRIMARY KEY (Termin_ID, Standort_ID),
    KEY Kurs (Kurs_ID, Datum),
    KEY Datum (Datum)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

CREATE TABLE tab_kursorte (
    Kursort_ID INT NOT NULL,
    Standort_ID INT NOT NULL,
    Bezeichnung VARCHAR(100) NOT NULL DEFAULT '',
    PRIMARY KEY (Kursort_ID, Standort_ID)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- ---------------------------------------------------------------- contracts

CREATE TABLE tab_vertrag_dienstleister (
    Dienstleister_ID VARCHAR(10) NOT NULL PRIMARY KEY,
    Name_1 VARCHAR(50) NOT NULL DEFAULT '',
    Name_2 VARCHAR(50) NOT NULL DEFAULT '',
    Strasse VARCHAR(70) NOT NULL DEFAULT '',
    Ort_ID INT NOT NULL DEFAULT 0,
    BK1_ID VARCHAR(10) NULL,
    BK2_ID VARCHAR(10) NULL,
    BK3_ID VARCHAR(10) NULL
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Contract models are shared by all locations.
CREATE TABLE tab_vertragsmodelle (
    VM_ID VARCHAR(10) NOT NULL PRIMARY KEY,
    Modellname VARCHAR(45) NOT NULL DEFAULT '',
    Modellname_Kurz VARCHAR(20) NOT NULL DEFAULT '',
    Beschreibung VARCHAR(255) NULL,
    AnzeigeTagesliste VARCHAR(20) NULL,
    AktivAb DATE NULL,
    AktivBis DATE NULL,
    Dienstleister_ID VARCHAR(10) NOT NULL DEFAULT '',
    BK_ID_Dienstleister VARCHAR(10) NULL,
    ZahlungsIntervall SMALLINT NOT NULL DEFAULT 0,
    ZahlungsArt SMALLINT NOT NULL DEFAULT 0,
    Abrechnung_Am SMALLINT NOT NULL DEFAULT 0,
    RezeptArtID SMALLINT NOT NULL DEFAULT 6,
    RO SMALLINT NOT NULL DEFAULT 0,
    KEY Dienstleister (Dienstleister_ID)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Cost rows of a model, copied into a contract made from it. Kosten_Intervall as in
-- tab_vertraege_kosten.
CREATE TABLE tab_vertragsmodelle_kosten (
    VM_ID VARCHAR(10) NOT NULL,
    Kosten_LFN INT NOT NULL,
    Kosten_Grund INT NOT NULL DEFAULT 0,
    Kosten_Bezeichnung VARCHAR(27) NULL,
    Kosten_Betrag DECIMAL(10,2) NOT NULL DEFAULT 0.00,
    Kosten_Intervall INT NOT NULL DEFAULT 0,
    PRIMARY KEY (VM_ID, Kosten_LFN)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- At most six services per model. DPZ_Art declares the values of tab_vertrag_leistungen in the
-- same order: contracts copy them.
CREATE TABLE tab_vm_dienstleistungen (
    VM_ID VARCHAR(10) NOT NULL,
    Dienstleistung_ID INT NOT NULL,
    DPZ INT NOT NULL DEFAULT 1,
    DPZ_Art ENUM('Einheiten','Tag','Woche','Monat','Flatrate') NOT NULL DEFAULT 'Woche',
    Wochentage INT NOT NULL DEFAULT 0,
    UhrzeitAb TIME NULL,
    UhrzeitBis TIME NULL,
    PRIMARY KEY (VM_ID, Dienstleistung_ID)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- A contract (VG) keeps the prescription key names, since visits and course assignments
-- reach both through RKV_ID. RezeptArtID stays at its default: contracts are kind 6.
CREATE TABLE tab_vertraege (
    Rezept_ID VARCHAR(10) NOT NULL,
    StandortID INT NOT NULL,
    Kunden_ID VARCHAR(10) NOT NULL,
    RezeptArtID SMALLINT NOT NULL DEFAULT 6,
    VM_ID VARCHAR(10) NULL,
    Modellname VARCHAR(45) NULL,
    Vertragsabschluss DATE NULL,
    Dienstleister_ID VARCHAR(10) NULL,
    BK_ID_Dienstleister VARCHAR(10) NULL,
    Erfass_ID VARCHAR(10) NULL,
    bearb_datum DATETIME NULL,
    bearb_id INT NOT NULL DEFAULT 0,
    ZahlungsIntervall SMALLINT NOT NULL DEFAULT 0,
    ZahlungsArt SMALLINT NOT NULL DEFAULT 0,
    Abrechnung_Am INT NOT NULL DEFAULT 0,
    BK_ID VARCHAR(10) NULL,
    LastschriftErteilt TINYINT NOT NULL DEFAULT 0,
    LastschriftVon DATE NULL,
    LastschriftBis DATE NULL,
    GueltigAb DATE NULL,
    GueltigBis DATE NULL,
    EndetMitVO SMALLINT NOT NULL DEFAULT 0,
    Verordnung_ID VARCHAR(10) NULL,
    istFertig INT NOT NULL DEFAULT 0,
    FertigDatum DATETIME NULL,
    PRIMARY KEY (Rezept_ID, StandortID),
    KEY Kunde (Kunden_ID, StandortID),
    KEY Verordnung (Verordnung_ID, StandortID),
    KEY Nummer (StandortID, Rezept_ID)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Interval texts are 3 digits of count + 1 digit of unit (0 days, 1 weeks, 2 months, 3 years).
-- The current row is the one with the highest Laufzeit_ID above 0; lower numbers occur.
CREATE TABLE tab_vertraege_laufzeit (
    Vertrag_ID VARCHAR(10) NOT NULL,
    Standort_ID INT NOT NULL,
    Laufzeit_ID INT NOT NULL,
    LaufzeitStatus CHAR(1) NOT NULL DEFAULT '0',
    VertragGueltigAb DATE NULL,
    VertragGueltigBis DATE NULL,
    KuendigungIntervall CHAR(4) NULL,
    VerlaengerungIntervall CHAR(4) NULL,
    PauseBeginn DATE NULL,
    PauseEnde DATE NULL,
    PauseGrund CHAR(1) NULL,
    PauseModus CHAR(1) NULL,
    PauseKommentar VARCHAR(255) NULL,
    Erfass_Datum DATE NULL,
    Erfass_ID INT NOT NULL DEFAULT 0,
    PRIMARY KEY (Vertrag_ID, Standort_ID, Laufzeit_ID)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Kosten_Intervall is an interval code 10*t + k.
CREATE TABLE tab_vertraege_kosten (
    Vertrag_ID VARCHAR(10) NOT NULL,
    Standort_ID INT NOT NULL,
    Kosten_LFN INT NOT NULL,
    Kosten_Grund INT NOT NULL DEFAULT 0,
    Kosten_Bezeichnung VARCHAR(27) NULL,
    Kosten_Betrag DECIMAL(10,2) NOT NULL DEFAULT 0.00,
    Kosten_Von DATE NULL,
    Kosten_Bis DATE NULL,
    Kosten_Intervall INT NOT NULL DEFAULT 0,
    PRIMARY KEY (Vertrag_ID, Standort_ID, Kosten_LFN)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- At most one invoice per contract and period end. ZahlungsBetrag is the exact amount of the
-- period rounded once to cents, as the direct debit collects it. Version is new with every insert
-- and update (a number the server never gives twice): a desk changes or cancels an invoice only
-- while it holds the version its list showed, even after another desk cancelled and stored the
-- same period again.
CREATE TABLE tab_vertraege_rechnungen (
    Vertrag_ID VARCHAR(10) NOT NULL,
    Standort_ID INT NOT NULL,
    IntervallEnde DATE NOT NULL,
    ZahlungsIntervall INT NOT NULL DEFAULT 0,
    ZahlungsBetrag DECIMAL(12,2) NOT NULL DEFAULT 0.00,
    ZahlungsArt INT NOT NULL DEFAULT 0,
    Status INT NOT NULL DEFAULT 2,
    StatusDatum DATETIME NULL,
    RechnungsDatum DATETIME NULL,
    BKID_Kunde VARCHAR(10) NULL,
    BKID_Dienstleister VARCHAR(10) NULL,
    Version BIGINT UNSIGNED NOT NULL DEFAULT (UUID_SHORT()),
    PRIMARY KEY (Vertrag_ID, Standort_ID, IntervallEnde),
    KEY Status (Status)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Leistung_ID n is bit n of a visit's Leistung; the check-in reads rows with Typ 2.
CREATE TABLE tab_vertrag_leistungen (
    Rezept_ID VARCHAR(10) NOT NULL,
    Standort_ID INT NOT NULL,
    Leistung_ID SMALLINT NOT NULL,
    Typ SMALLINT NOT NULL DEFAULT 2,
    Dienstleistung_ID INT NOT NULL DEFAULT 0,
    DPZ INT NOT NULL DEFAULT 1,
    DPZ_Art ENUM('Einheiten','Tag','Woche','Monat','Flatrate') NOT NULL DEFAULT 'Woche',
    GueltigAb DATE NULL,
    GueltigBis DATE NULL,
    Wochentage INT NOT NULL DEFAULT 0,
    PRIMARY KEY (Rezept_ID, Standort_ID, Leistung_ID, Typ)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- ---------------------------------------------------------------- staff calendar

CREATE TABLE tab_mitarbeiter_kalender (
    Kalender_ID VARCHAR(10) NOT NULL PRIMARY KEY,
    Mitarbeiter_ID VARCHAR(10) NOT NULL DEFAULT '',
    Titel VARCHAR(50) NOT NULL DEFAULT '',
    Farbe INT NOT NULL DEFAULT 0,
    Beschreibung VARCHAR(255) NULL,
    KEY Besitzer (Mitarbeiter_ID)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Source_ID: "KA" single appointment, "ST" member of a series.
CREATE TABLE tab_termine (
    Termin_ID VARCHAR(10) NOT NULL PRIMARY KEY,
    Source_ID CHAR(2) NOT NULL DEFAULT 'KA',
    Datum DATE NOT NULL,
    Zeit_Start INT NOT NULL DEFAULT 0,
    Zeit_Ende INT NOT NULL DEFAULT 0,
    Prioritaet SMALLINT NOT NULL DEFAULT 0,
    NextRemember DATETIME NULL,
    KEY Datum (Datum)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Segments of one series share Serien_ID; each segment has its own master appointment.
CREATE TABLE tab_termine_serien (
    Termin_ID VARCHAR(10) NOT NULL PRIMARY KEY,
    Serien_ID VARCHAR(10) NOT NULL,
    GueltigAb DATE NOT NULL,
    GueltigBis DATE NULL,
    SerieIntervall INT NOT NULL DEFAULT 2,
    KEY Serie (Serien_ID)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Grants of a calendar: bits 1 Lesen, 2 Bearbeiten, 4 Erstellen, 8 Loeschen.
CREATE TABLE tab_mitarbeiter_kalender_berechtigungen (
    Kalender_ID VARCHAR(10) NOT NULL,
    Berechtigter_Mitarbeiter VARCHAR(10) NOT NULL,
    Berechtigungen SMALLINT NOT NULL DEFAULT 1,
    PRIMARY KEY (Kalender_ID, Berechtigter_Mitarbeiter),
    KEY Berechtigter (Berechtigter_Mitarbeiter)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Title, text and calendar of every row of tab_termine.
CREATE TABLE tab_kalender_termine (
    Termin_ID VARCHAR(10) NOT NULL PRIMARY KEY,
    Kalender_ID VARCHAR(10) NOT NULL,
    Bezeichnung VARCHAR(100) NOT NULL DEFAULT '',
    Beschreibung VARCHAR(255) NULL,
    Ort VARCHAR(255) NULL,
    KEY Kalender (Kalender_ID)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- A changed occurrence (Termin_ID its replacement) or a removed one ("XX" + 8 digits).
CREATE TABLE tab_termine_serienex (
    Termin_ID VARCHAR(10) NOT NULL,
    Serien_ID VARCHAR(10) NOT NULL,
    SeriePos INT NOT NULL,
    SerieTermin_ID VARCHAR(10) NOT NULL,
    KEY Termin (Termin_ID),
    KEY SerieTermin (SerieTermin_ID, SeriePos),
    KEY Serie (Serien_ID)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- ---------------------------------------------------------------- working-time records

-- Courses of the older course list; the working-time records read them as projects.
CREATE TABLE tab_kursliste (
    Kurs_ID VARCHAR(10) NOT NULL,
    StandortID INT NOT NULL,
    Kursbezeichnung VARCHAR(100) NOT NULL DEFAULT '',
    Beschreibung VARCHAR(255) NULL,
    KursleiterID VARCHAR(10) NULL,
    IstArchiv TINYINT NOT NULL DEFAULT 0,
    PRIMARY KEY (StandortID, Kurs_ID)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Weekly times of the older course list (read only); KursInterval 1, 2 or 3 weeks.
CREATE TABLE tab_kurs_zeiten (
    Kurslisten_ID VARCHAR(10) NOT NULL,
    StandortID INT NOT NULL,
    StartDatumZeit DATETIME NOT NULL,
    KursInterval INT NOT NULL DEFAULT 1,
    Kursdauer INT NOT NULL DEFAULT 60,
    KEY Kurs (StandortID, Kurslisten_ID)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- One working-time entry, numbered per location (1 + the highest AZN_ID of the location). Times
-- are HHMM (830 is 08:30). The key refuses a number another workstation took meanwhile.
CREATE TABLE tab_azn (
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
CREATE TABLE tab_azn_verlauf (
    Verlauf_ID INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    ID VARCHAR(10) NOT NULL,
    Praefix CHAR(2) NOT NULL DEFAULT 'AZ',
    Standort_ID SMALLINT NOT NULL,
    Bearb_Datum DATETIME NOT NULL,
    Bearb_ID INT NOT NULL DEFAULT 0,
    Veraenderungen VARCHAR(255) NOT NULL DEFAULT '',
    KEY Eintrag (ID, Standort_ID, Praefix)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

CREATE TABLE tab_azn_bereiche (
    Bereich_ID VARCHAR(10) NOT NULL PRIMARY KEY,
    Bereich_Bezeichnung VARCHAR(50) NOT NULL DEFAULT '',
    Matchcode VARCHAR(5) NOT NULL DEFAULT ''
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

CREATE TABLE tab_azn_leistungen (
    Leistungs_ID VARCHAR(10) NOT NULL PRIMARY KEY,
    Leistungs_Bezeichnung VARCHAR(50) NOT NULL DEFAULT '',
    MatchCode VARCHAR(5) NOT NULL DEFAULT '',
    StandardLeistung SMALLINT NOT NULL DEFAULT 0,
    Abzurechnen SMALLINT NOT NULL DEFAULT 0,
    AnzTN_Default1 SMALLINT NOT NULL DEFAULT 0
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Bezug_ID: the location the device belongs to.
CREATE TABLE tab_azn_geraete (
    Geraete_ID VARCHAR(10) NOT NULL PRIMARY KEY,
    Geraete_Bezeichnung VARCHAR(50) NOT NULL DEFAULT '',
    Geraete_SerienNr VARCHAR(50) NOT NULL DEFAULT '',
    Bezug_ID VARCHAR(10) NOT NULL DEFAULT '',
    KEY Bezug (Bezug_ID)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

CREATE TABLE tab_azn_bereichleistungen (
    Bereich_ID VARCHAR(10) NOT NULL,
    Leistungs_ID VARCHAR(10) NOT NULL,
    PRIMARY KEY (Bereich_ID, Leistungs_ID)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Projekt_ID: the Kurs_ID of tab_kursliste at the location.
CREATE TABLE tab_azn_bereichprojekte (
    Bereich_ID VARCHAR(10) NOT NULL,
    Projekt_ID VARCHAR(10) NOT NULL,
    Standort_ID INT NOT NULL,
    PRIMARY KEY (Bereich_ID, Standort_ID, Projekt_ID)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- A user's defaults for new entries; KundenStandort_ID: where the default customer applies.
CREATE TABLE tab_azn_configuser (
    Benutzer_ID INT NOT NULL PRIMARY KEY,
    Standard_Bereich_ID VARCHAR(10) NOT NULL DEFAULT '',
    Standard_Kunden_ID VARCHAR(10) NOT NULL DEFAULT '',
    KundenStandort_ID SMALLINT NOT NULL DEFAULT 0
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

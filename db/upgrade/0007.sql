-- Version 6 -> 7: the staff calendar's appointment rows, series exceptions and grants, and the
-- course times of the older course list that the calendar shows as an overlay.
CREATE TABLE IF NOT EXISTS tab_mitarbeiter_kalender_berechtigungen (
    Kalender_ID VARCHAR(10) NOT NULL,
    Berechtigter_Mitarbeiter VARCHAR(10) NOT NULL,
    Berechtigungen SMALLINT NOT NULL DEFAULT 1,
    PRIMARY KEY (Kalender_ID, Berechtigter_Mitarbeiter),
    KEY Berechtigter (Berechtigter_Mitarbeiter)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

CREATE TABLE IF NOT EXISTS tab_kalender_termine (
    Termin_ID VARCHAR(10) NOT NULL PRIMARY KEY,
    Kalender_ID VARCHAR(10) NOT NULL,
    Bezeichnung VARCHAR(100) NOT NULL DEFAULT '',
    Beschreibung VARCHAR(255) NULL,
    Ort VARCHAR(255) NULL,
    KEY Kalender (Kalender_ID)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

CREATE TABLE IF NOT EXISTS tab_termine_serienex (
    Termin_ID VARCHAR(10) NOT NULL,
    Serien_ID VARCHAR(10) NOT NULL,
    SeriePos INT NOT NULL,
    SerieTermin_ID VARCHAR(10) NOT NULL,
    KEY Termin (Termin_ID),
    KEY SerieTermin (SerieTermin_ID, SeriePos),
    KEY Serie (Serien_ID)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

CREATE TABLE IF NOT EXISTS tab_kurs_zeiten (
    Kurslisten_ID VARCHAR(10) NOT NULL,
    StandortID INT NOT NULL,
    StartDatumZeit DATETIME NOT NULL,
    KursInterval INT NOT NULL DEFAULT 1,
    Kursdauer INT NOT NULL DEFAULT 60,
    KEY Kurs (StandortID, Kurslisten_ID)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

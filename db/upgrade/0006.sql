-- Version 5 -> 6: the cost rows and services of contract models.
CREATE TABLE IF NOT EXISTS tab_vertragsmodelle_kosten (
    VM_ID VARCHAR(10) NOT NULL,
    Kosten_LFN INT NOT NULL,
    Kosten_Grund INT NOT NULL DEFAULT 0,
    Kosten_Bezeichnung VARCHAR(27) NULL,
    Kosten_Betrag DECIMAL(10,2) NOT NULL DEFAULT 0.00,
    Kosten_Intervall INT NOT NULL DEFAULT 0,
    PRIMARY KEY (VM_ID, Kosten_LFN)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

CREATE TABLE IF NOT EXISTS tab_vm_dienstleistungen (
    VM_ID VARCHAR(10) NOT NULL,
    Dienstleistung_ID INT NOT NULL,
    DPZ INT NOT NULL DEFAULT 1,
    DPZ_Art ENUM('Einheiten','Tag','Woche','Monat','Flatrate') NOT NULL DEFAULT 'Woche',
    Wochentage INT NOT NULL DEFAULT 0,
    UhrzeitAb TIME NULL,
    UhrzeitBis TIME NULL,
    PRIMARY KEY (VM_ID, Dienstleistung_ID)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- The SRZH data centre's own tables as the transfer fills them: for the tests' centre server and
-- the demo centre of scripts/demo-centres. Not part of Movanta's database.
CREATE TABLE abrechnung_transfernummer (
    id INT AUTO_INCREMENT PRIMARY KEY,
    ik VARCHAR(9),
    srzh_abrechnungsnummer VARCHAR(20)
) ENGINE=InnoDB;

CREATE TABLE abrechnung_verordnung (
    id INT AUTO_INCREMENT PRIMARY KEY,
    id_transfernummer INT,
    belegnummer VARCHAR(20),
    belegnummerdruck VARCHAR(30),
    name VARCHAR(60),
    vorname VARCHAR(60),
    plz VARCHAR(10),
    ort VARCHAR(60),
    strasse VARCHAR(60),
    geburtsdatum DATE,
    versnr VARCHAR(20),
    verschreibungsdatum DATE,
    genehmigungsdatum DATE,
    genehmigungskennzeichen VARCHAR(30),
    betriebsstaettennummer VARCHAR(9),
    lebenslangearztnummer VARCHAR(9),
    kassenik VARCHAR(9),
    abrechnungscode VARCHAR(2),
    laenderkz VARCHAR(2),
    bruttogesamt DECIMAL(10,2),
    status VARCHAR(10),
    verordnungstyp INT,
    verordnungsart INT,
    verordnungsmuster INT,
    bundesland VARCHAR(2),
    ideinlieferungsart INT,
    idabrechnungsart INT
) ENGINE=InnoDB;

CREATE TABLE abrechnung_verordnungheilmittel (
    id INT AUTO_INCREMENT PRIMARY KEY,
    id_verordnung INT,
    positionsnummer VARCHAR(6),
    gesamtpreis DECIMAL(10,2),
    anzahl INT,
    bezeichnung VARCHAR(80)
) ENGINE=InnoDB;

CREATE TABLE abrechnung_verordnungtermine (
    id INT AUTO_INCREMENT PRIMARY KEY,
    id_heilmittel INT,
    behandlungsdatum DATE,
    einzelpreis DECIMAL(14,10),
    eTNB INT
) ENGINE=InnoDB;

CREATE TABLE abrechnung_verordnungdokument (
    id INT AUTO_INCREMENT PRIMARY KEY,
    id_verordnung INT,
    dokument LONGBLOB,
    lfd_dokNr INT
) ENGINE=InnoDB;

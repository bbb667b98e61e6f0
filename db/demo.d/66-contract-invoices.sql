-- Contract invoices of the demo provider: contracts in every payment situation at location 1,
-- with stored invoices of each status, dated relative to the day the demo database is made.
-- The invoice run shows this month's periods as due ("Verträge abrechnen").

SET @monat := DATE_FORMAT(CURDATE(), '%Y-%m-01');

INSERT INTO tab_bankverbindungen (BK_ID, Standort_ID, KLM_ID, BLZ, Kontonummer, Kontoinhaber, aktive, Beschreibung,
                                  Bearb_ID, Bearb_Datum) VALUES
    ('BK00000661', 1, 'KN00000010', 37040044, '532013010', 'Frieda Frank', 1, 'Girokonto', 1, NOW()),
    ('BK00000662', 1, 'KN00000011', 50010517, '648489811', 'Gustav Günther', 1, 'Girokonto', 1, NOW()),
    ('BK00000663', 1, 'KN00000012', 10020030, '1234567012', 'Hilde Hahn', 1, 'Girokonto', 1, NOW());

-- 661 direct debit with a mandate, billed for three months; 662 its mandate ended ten days ago;
-- 663 direct debit without the customer's account; 664 cash, 665 by invoice, 666 by card;
-- 667 a new direct debit of this month (its first debit).
INSERT INTO tab_vertraege (Rezept_ID, StandortID, Kunden_ID, VM_ID, Vertragsabschluss, Dienstleister_ID,
                           BK_ID_Dienstleister, ZahlungsIntervall, ZahlungsArt, Abrechnung_Am, BK_ID,
                           LastschriftErteilt, LastschriftVon, LastschriftBis, GueltigAb, GueltigBis, istFertig) VALUES
    ('VG00000661', 1, 'KN00000010', 'VM00000001', @monat - INTERVAL 3 MONTH, 'DL00000001', 'BK00000001', 12, 2, 1,
     'BK00000661', 1, @monat - INTERVAL 3 MONTH, NULL, @monat - INTERVAL 3 MONTH, NULL, 0),
    ('VG00000662', 1, 'KN00000011', 'VM00000001', @monat - INTERVAL 1 MONTH, 'DL00000001', 'BK00000001', 12, 2, 1,
     'BK00000662', 1, @monat - INTERVAL 1 MONTH, CURDATE() - INTERVAL 10 DAY, @monat - INTERVAL 1 MONTH, NULL, 0),
    ('VG00000663', 1, 'KN00000012', 'VM00000001', @monat, 'DL00000001', 'BK00000001', 12, 2, 15,
     NULL, 1, @monat, NULL, @monat, NULL, 0),
    ('VG00000664', 1, 'KN00000013', 'VM00000001', @monat - INTERVAL 2 MONTH, 'DL00000001', 'BK00000001', 12, 1, 1,
     NULL, 0, NULL, NULL, @monat - INTERVAL 2 MONTH, NULL, 0),
    ('VG00000665', 1, 'KN00000014', 'VM00000001', @monat - INTERVAL 2 MONTH, 'DL00000001', 'BK00000001', 12, 3, 1,
     NULL, 0, NULL, NULL, @monat - INTERVAL 2 MONTH, NULL, 0),
    ('VG00000666', 1, 'KN00000012', 'VM00000001', @monat - INTERVAL 1 MONTH, 'DL00000001', 'BK00000001', 12, 4, 1,
     'BK00000663', 0, NULL, NULL, @monat - INTERVAL 1 MONTH, NULL, 0),
    ('VG00000667', 1, 'KN00000012', 'VM00000001', @monat, 'DL00000001', 'BK00000001', 12, 2, 1,
     'BK00000663', 1, @monat, NULL, @monat, NULL, 0);

INSERT INTO tab_vertraege_kosten (Vertrag_ID, Standort_ID, Kosten_LFN, Kosten_Grund, Kosten_Bezeichnung, Kosten_Betrag,
                                  Kosten_Von, Kosten_Bis, Kosten_Intervall)
SELECT Rezept_ID, 1, 1, 1, 'Monatsbeitrag', 39.90, GueltigAb, NULL, 12 FROM tab_vertraege
 WHERE Rezept_ID BETWEEN 'VG00000661' AND 'VG00000667';
INSERT INTO tab_vertraege_kosten (Vertrag_ID, Standort_ID, Kosten_LFN, Kosten_Grund, Kosten_Bezeichnung, Kosten_Betrag,
                                  Kosten_Von, Kosten_Bis, Kosten_Intervall) VALUES
    ('VG00000667', 1, 2, 2, 'Aufnahme', 19.00, @monat, @monat + INTERVAL 1 MONTH - INTERVAL 1 DAY, 10);

-- Stored invoices: paid, dunned and demanded months of 661; 664 to 666 demanded or paid.
INSERT INTO tab_vertraege_rechnungen (Vertrag_ID, Standort_ID, IntervallEnde, ZahlungsIntervall, ZahlungsBetrag,
                                      ZahlungsArt, Status, StatusDatum, RechnungsDatum, BKID_Kunde,
                                      BKID_Dienstleister) VALUES
    ('VG00000661', 1, LAST_DAY(@monat - INTERVAL 3 MONTH), 12, 39.90, 2, 4, @monat - INTERVAL 3 MONTH + INTERVAL 2 DAY,
     @monat - INTERVAL 3 MONTH + INTERVAL 2 DAY, 'BK00000661', 'BK00000001'),
    ('VG00000661', 1, LAST_DAY(@monat - INTERVAL 2 MONTH), 12, 39.90, 2, 3, @monat - INTERVAL 1 MONTH + INTERVAL 5 DAY,
     NULL, 'BK00000661', 'BK00000001'),
    ('VG00000661', 1, LAST_DAY(@monat - INTERVAL 1 MONTH), 12, 39.90, 3, 2, @monat - INTERVAL 1 MONTH + INTERVAL 2 DAY,
     NULL, 'BK00000661', 'BK00000001'),
    ('VG00000664', 1, LAST_DAY(@monat - INTERVAL 2 MONTH), 12, 39.90, 1, 4, @monat - INTERVAL 2 MONTH + INTERVAL 1 DAY,
     @monat - INTERVAL 2 MONTH + INTERVAL 1 DAY, NULL, 'BK00000001'),
    ('VG00000665', 1, LAST_DAY(@monat - INTERVAL 2 MONTH), 12, 39.90, 3, 2, @monat - INTERVAL 2 MONTH + INTERVAL 1 DAY,
     NULL, NULL, 'BK00000001'),
    ('VG00000666', 1, LAST_DAY(@monat - INTERVAL 1 MONTH), 12, 39.90, 4, 4, @monat - INTERVAL 1 MONTH + INTERVAL 3 DAY,
     @monat - INTERVAL 1 MONTH + INTERVAL 3 DAY, 'BK00000663', 'BK00000001');

-- 668 debits the joint account of Lotte Lange and her partner, whose name the SEPA file carries
-- without its accents ("Rene Lefevre"); 669, paid to the studio's course account, debits the
-- account of Karl Keller's son-in-law, whose name was entered in Cyrillic letters alone, which no
-- German bank takes: the export of that account leaves the debit out and says why.
INSERT INTO tab_bankverbindungen (BK_ID, Standort_ID, KLM_ID, BLZ, Kontonummer, Kontoinhaber, aktive, Beschreibung,
                                  Bearb_ID, Bearb_Datum) VALUES
    ('BK00000664', 1, 'KN00000016', 70020270, '1581924300', 'René Lefèvre', 1, 'Gemeinschaftskonto', 1, NOW()),
    ('BK00000665', 1, 'KN00000015', 76050101, '8104711', 'Олег Смирнов', 1, 'Girokonto', 1, NOW());
INSERT INTO tab_vertraege (Rezept_ID, StandortID, Kunden_ID, VM_ID, Vertragsabschluss, Dienstleister_ID,
                           BK_ID_Dienstleister, ZahlungsIntervall, ZahlungsArt, Abrechnung_Am, BK_ID,
                           LastschriftErteilt, LastschriftVon, LastschriftBis, GueltigAb, GueltigBis, istFertig) VALUES
    ('VG00000668', 1, 'KN00000016', 'VM00000001', @monat - INTERVAL 1 MONTH, 'DL00000001', 'BK00000001', 12, 2, 1,
     'BK00000664', 1, @monat - INTERVAL 1 MONTH, NULL, @monat - INTERVAL 1 MONTH, NULL, 0),
    ('VG00000669', 1, 'KN00000015', 'VM00000001', @monat, 'DL00000001', 'BK00000641', 12, 2, 1,
     'BK00000665', 1, @monat, NULL, @monat, NULL, 0);
INSERT INTO tab_vertraege_kosten (Vertrag_ID, Standort_ID, Kosten_LFN, Kosten_Grund, Kosten_Bezeichnung, Kosten_Betrag,
                                  Kosten_Von, Kosten_Bis, Kosten_Intervall)
SELECT Rezept_ID, 1, 1, 1, 'Monatsbeitrag', 39.90, GueltigAb, NULL, 12 FROM tab_vertraege
 WHERE Rezept_ID IN ('VG00000668', 'VG00000669');
-- The course account collects under the studio's creditor identifier too.
INSERT INTO systab_global_values (name, value, Standort_ID) VALUES
    ('GID_DL00000001_BK00000641', 'DE98ZZZ09999999999', 0);

-- 660 and 670, new direct debits of this month, debit accounts whose holders' names hold letters
-- and signs beyond the banks' sets: Özlem Öztürk's husband "Rəşad Əliyev" (the file writes
-- "Rasad Aliyev") and Paula Pohl's partner "Luca D’Angelo" with a typographic apostrophe
-- ("Luca D'Angelo").
INSERT INTO tab_bankverbindungen (BK_ID, Standort_ID, KLM_ID, BLZ, Kontonummer, Kontoinhaber, aktive, Beschreibung,
                                  Bearb_ID, Bearb_Datum) VALUES
    ('BK00000666', 1, 'KN00000020', 50010517, '5029384756', 'Rəşad Əliyev', 1, 'Konto des Ehemanns', 1, NOW()),
    ('BK00000667', 1, 'KN00000021', 37040044, '1122334455', 'Luca D’Angelo', 1, 'Gemeinschaftskonto', 1, NOW());
INSERT INTO tab_vertraege (Rezept_ID, StandortID, Kunden_ID, VM_ID, Vertragsabschluss, Dienstleister_ID,
                           BK_ID_Dienstleister, ZahlungsIntervall, ZahlungsArt, Abrechnung_Am, BK_ID,
                           LastschriftErteilt, LastschriftVon, LastschriftBis, GueltigAb, GueltigBis, istFertig) VALUES
    ('VG00000660', 1, 'KN00000020', 'VM00000001', @monat, 'DL00000001', 'BK00000001', 12, 2, 1,
     'BK00000666', 1, @monat, NULL, @monat, NULL, 0),
    ('VG00000670', 1, 'KN00000021', 'VM00000001', @monat, 'DL00000001', 'BK00000001', 12, 2, 1,
     'BK00000667', 1, @monat, NULL, @monat, NULL, 0);
INSERT INTO tab_vertraege_kosten (Vertrag_ID, Standort_ID, Kosten_LFN, Kosten_Grund, Kosten_Bezeichnung, Kosten_Betrag,
                                  Kosten_Von, Kosten_Bis, Kosten_Intervall)
SELECT Rezept_ID, 1, 1, 1, 'Monatsbeitrag', 39.90, GueltigAb, NULL, 12 FROM tab_vertraege
 WHERE Rezept_ID IN ('VG00000660', 'VG00000670');

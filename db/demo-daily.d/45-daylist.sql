-- ================================================================ today's day list
-- scripts/run applies this on a day without visits at Mitte, so the day list shows today's
-- check-ins: rehabilitation sport, functional training, physiotherapy, a contract, a prescription
-- and a contract at one time, a customer who checked out and came back, absences, changing rooms,
-- lockers and signatures. Visit numbers continue those of the location.
SET NAMES utf8mb4 COLLATE utf8mb4_unicode_ci;

SET @bv := CAST((SELECT IFNULL(MAX(CAST(RIGHT(Verlauf_ID, 8) AS UNSIGNED)), 0) FROM tab_besuchsverlauf
                  WHERE StandortID = 1) AS UNSIGNED);

INSERT INTO tab_besuchsverlauf (Verlauf_ID, StandortID, RKV_ID, Datum, Leistung, Bemerkung) VALUES
    (CONCAT('BV', LPAD(@bv + 1, 8, '0')), 1, 'RR00000901', TIMESTAMP(CURDATE(), '07:40:00'), 2, NULL),
    (CONCAT('BV', LPAD(@bv + 2, 8, '0')), 1, 'RR00000902', TIMESTAMP(CURDATE(), '07:45:00'), 2, NULL),
    (CONCAT('BV', LPAD(@bv + 3, 8, '0')), 1, 'RR00000451', TIMESTAMP(CURDATE(), '08:00:00'), 2, NULL),
    (CONCAT('BV', LPAD(@bv + 4, 8, '0')), 1, 'RR00000453', TIMESTAMP(CURDATE(), '08:00:00'), 2, NULL),
    (CONCAT('BV', LPAD(@bv + 5, 8, '0')), 1, 'VG00000451', TIMESTAMP(CURDATE(), '08:00:00'), 2, NULL),
    (CONCAT('BV', LPAD(@bv + 6, 8, '0')), 1, 'RR00000001', TIMESTAMP(CURDATE(), '08:15:00'), 2, NULL),
    (CONCAT('BV', LPAD(@bv + 7, 8, '0')), 1, 'FR00000002', TIMESTAMP(CURDATE(), '08:30:00'), 2, NULL),
    (CONCAT('BV', LPAD(@bv + 8, 8, '0')), 1, 'PR00000452', TIMESTAMP(CURDATE(), '09:00:00'), 6, NULL),
    (CONCAT('BV', LPAD(@bv + 9, 8, '0')), 1, 'VG00000001', TIMESTAMP(CURDATE(), '09:10:00'), 2, NULL),
    (CONCAT('BV', LPAD(@bv + 10, 8, '0')), 1, 'RR00000902', TIMESTAMP(CURDATE(), '10:30:00'), 2, NULL),
    (CONCAT('BV', LPAD(@bv + 11, 8, '0')), 1, 'RR00000001', TIMESTAMP(CURDATE(), '17:00:00'), 128, 'E'),
    (CONCAT('BV', LPAD(@bv + 12, 8, '0')), 1, 'RR00000901', TIMESTAMP(CURDATE(), '18:00:00'), 1, 'K');

-- Brigitte Vogel and Sophie Lehmann came to the early group of the morning course.
INSERT INTO tab_besuchsverlauf_details (Verlauf_ID, Standort_ID, Serien_ID)
SELECT CONCAT('BV', LPAD(@bv + n, 8, '0')), 1, Serien_ID FROM tab_kurs_serien
CROSS JOIN (SELECT 3 n UNION ALL SELECT 4) v
WHERE Kurs_ID = 'KL00000451' AND Standort_ID = 1 AND Zeit_Start = 480 AND DATEDIFF(CURDATE(), GueltigAb) % 7 = 0;

-- Heinz Richter and Gisela Wolf have left; Gisela came back later.
INSERT INTO tab_tagesliste (Verlauf_ID, Standort_ID, Umkleide_ID, Schrank_ID, Ende) VALUES
    (CONCAT('BV', LPAD(@bv + 1, 8, '0')), 1, 'H1', '102', '08:45:00'),
    (CONCAT('BV', LPAD(@bv + 2, 8, '0')), 1, 'D1', '204', '08:40:00'),
    (CONCAT('BV', LPAD(@bv + 3, 8, '0')), 1, 'D1', '201', NULL),
    (CONCAT('BV', LPAD(@bv + 4, 8, '0')), 1, 'D1', '202', NULL),
    (CONCAT('BV', LPAD(@bv + 5, 8, '0')), 1, 'D1', '202', NULL),
    (CONCAT('BV', LPAD(@bv + 6, 8, '0')), 1, 'D1', '206', NULL),
    (CONCAT('BV', LPAD(@bv + 8, 8, '0')), 1, 'H1', '101', NULL);

-- Signed at the pad: Heinz Richter, Brigitte Vogel and Sophie Lehmann.
INSERT INTO tab_besuchsverlauf_dsig (Verlauf_ID, Standort_ID, DS, Erfassungszeitpunkt)
SELECT CONCAT('BV', LPAD(@bv + n, 8, '0')), 1,
       CONCAT('MVSIG1\narea=800,480\nwho=', who, '\nwhy=Teilnahmebestätigung Rehasport\nwhen=', CURDATE(), 'T', t,
              '\nstroke=120,300,400,0;160,250,520,40;200,320,560,80;240,240,600,120;280,330,580,160;',
              '320,250,540,200;360,320,500,240;400,260,460,280\n',
              'stroke=440,300,380,600;520,290,420,640;600,300,380,680\nend\n'),
       TIMESTAMP(CURDATE(), t)
FROM (SELECT 1 n, 'Heinz Richter' who, '07:41:00' t UNION ALL SELECT 3, 'Brigitte Vogel', '08:01:00'
      UNION ALL SELECT 4, 'Sophie Lehmann', '08:02:00') s;

-- ================================================================ today's day list
-- scripts/run applies this on a day without visits at Mitte, so the day list shows today's
-- check-ins: rehabilitation sport, functional training, physiotherapy, a contract, a prescription
-- and a contract at one time, a customer who checked out and came back, absences, changing rooms,
-- lockers and signatures. Visit numbers continue those of the location.
-- The rows tell a morning from 07:40 on as it looks at 10:40, moved so that its 10:40 is the
-- moment of loading: whenever the demo is made, everyone arrived before it and those who left
-- left before it. A day younger than those three hours gets the morning pressed into the time
-- since midnight, so that no row slips into yesterday.
SET NAMES utf8mb4 COLLATE utf8mb4_unicode_ci;

SET @bv := CAST((SELECT IFNULL(MAX(CAST(RIGHT(Verlauf_ID, 8) AS UNSIGNED)), 0) FROM tab_besuchsverlauf
                  WHERE StandortID = 1) AS UNSIGNED);
SET @now := NOW();
SET @squeeze := LEAST(1, TIME_TO_SEC(TIME(@now)) / TIME_TO_SEC('03:10:00'));

-- Brigitte Vogel came with her prescription and her contract; Gisela Wolf came back; Anna Müller
-- excused herself and Heinz Richter reported ill for tonight's heart group.
INSERT INTO tab_besuchsverlauf (Verlauf_ID, StandortID, RKV_ID, Datum, Leistung, Bemerkung)
SELECT CONCAT('BV', LPAD(@bv + n, 8, '0')), 1, rkv,
       @now - INTERVAL ROUND(TIME_TO_SEC(TIMEDIFF('10:40:00', clock)) * @squeeze) SECOND, leistung, bemerkung
FROM (SELECT 1 n, 'RR00000901' rkv, '07:40:00' clock, 2 leistung, NULL bemerkung
      UNION ALL SELECT 2, 'RR00000902', '07:45:00', 2, NULL
      UNION ALL SELECT 3, 'RR00000451', '08:00:00', 2, NULL
      UNION ALL SELECT 4, 'RR00000453', '08:00:00', 2, NULL
      UNION ALL SELECT 5, 'VG00000451', '08:00:00', 2, NULL
      UNION ALL SELECT 6, 'RR00000001', '08:15:00', 2, NULL
      UNION ALL SELECT 7, 'FR00000002', '08:30:00', 2, NULL
      UNION ALL SELECT 8, 'PR00000452', '09:00:00', 6, NULL
      UNION ALL SELECT 9, 'VG00000001', '09:10:00', 2, NULL
      UNION ALL SELECT 10, 'RR00000902', '10:30:00', 2, NULL
      UNION ALL SELECT 11, 'RR00000001', '10:33:00', 128, 'E'
      UNION ALL SELECT 12, 'RR00000901', '10:35:00', 1, 'K') morning;

-- Brigitte Vogel and Sophie Lehmann came to the early group of the morning course.
INSERT INTO tab_besuchsverlauf_details (Verlauf_ID, Standort_ID, Serien_ID)
SELECT CONCAT('BV', LPAD(@bv + n, 8, '0')), 1, Serien_ID FROM tab_kurs_serien
CROSS JOIN (SELECT 3 n UNION ALL SELECT 4) v
WHERE Kurs_ID = 'KL00000451' AND Standort_ID = 1 AND Zeit_Start = 480 AND DATEDIFF(CURDATE(), GueltigAb) % 7 = 0;

-- Heinz Richter and Gisela Wolf have left after about an hour; Gisela came back later.
INSERT INTO tab_tagesliste (Verlauf_ID, Standort_ID, Umkleide_ID, Schrank_ID, Ende)
SELECT v.Verlauf_ID, 1, room, locker,
       TIME(v.Datum + INTERVAL ROUND(stay * 60 * @squeeze) SECOND)
FROM (SELECT 1 n, 'H1' room, '102' locker, 65 stay
      UNION ALL SELECT 2, 'D1', '204', 55
      UNION ALL SELECT 3, 'D1', '201', NULL
      UNION ALL SELECT 4, 'D1', '202', NULL
      UNION ALL SELECT 5, 'D1', '202', NULL
      UNION ALL SELECT 6, 'D1', '206', NULL
      UNION ALL SELECT 8, 'H1', '101', NULL) l
INNER JOIN tab_besuchsverlauf v ON v.StandortID = 1 AND v.Verlauf_ID = CONCAT('BV', LPAD(@bv + n, 8, '0'));

-- Signed at the pad a minute or two after checking in: Heinz Richter, Brigitte Vogel and Sophie
-- Lehmann.
INSERT INTO tab_besuchsverlauf_dsig (Verlauf_ID, Standort_ID, DS, Erfassungszeitpunkt)
SELECT v.Verlauf_ID, 1,
       CONCAT('MVSIG1\narea=800,480\nwho=', who, '\nwhy=Teilnahmebestätigung Rehasport\nwhen=',
              DATE_FORMAT(signed, '%Y-%m-%dT%H:%i:%s'),
              '\nstroke=120,300,400,0;160,250,520,40;200,320,560,80;240,240,600,120;280,330,580,160;',
              '320,250,540,200;360,320,500,240;400,260,460,280\n',
              'stroke=440,300,380,600;520,290,420,640;600,300,380,680\nend\n'),
       signed
FROM (SELECT v.Verlauf_ID, s.who, v.Datum + INTERVAL ROUND(s.after * 60 * @squeeze) SECOND signed
      FROM (SELECT 1 n, 'Heinz Richter' who, 1 after UNION ALL SELECT 3, 'Brigitte Vogel', 1
            UNION ALL SELECT 4, 'Sophie Lehmann', 2) s
      INNER JOIN tab_besuchsverlauf v ON v.StandortID = 1 AND v.Verlauf_ID = CONCAT('BV', LPAD(@bv + s.n, 8, '0'))) v;

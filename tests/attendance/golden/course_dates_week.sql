SELECT
ku.Standort_ID
,ku.Kurs_ID
,ks.Serien_ID
,ks.SerieIntervall
,CAST(IFNULL(NULLIF(ks.Bezeichnung,""),ku.Bezeichnung) AS CHAR) Bezeichnung
,MaxTeilnehmer
,CAST(IFNULL(NULLIF(ks.Beschreibung,""),ku.Beschreibung) AS CHAR) Beschreibung
,Kursleiter_ID
,Kursort_ID
,CAST(TIMESTAMPADD(MINUTE,Zeit_Start,AK.D) AS DATETIME) Beginn
,CAST(TIMESTAMPADD(MINUTE,Zeit_Ende,AK.D) AS DATETIME) Ende
,(
SELECT COUNT(*) FROM tab_kurse_zuordnungen kuzu
INNER JOIN tab_kurs_serien ks2 USING(Serien_ID,Standort_ID)
WHERE (kuzu.GueltigBis IS NULL OR kuzu.GueltigBis >= AK.D)
AND ku.Kurs_ID=ks.Kurs_ID AND ku.Standort_ID=ks.Standort_ID
AND kuzu.GueltigAb <= AK.D AND (kuzu.GueltigBis IS NULL OR kuzu.GueltigBis>=AK.D)
AND ks2.Serien_ID = ks.Serien_ID AND ks2.Standort_ID = ks.Standort_ID
AND ks.GueltigAb<=AK.D AND (ks.GueltigBis IS NULL OR ks.GueltigBis>=AK.D)
) AnzTN
,CASE SerieIntervall
WHEN 2 THEN DATEDIFF(AK.D,ks.GueltigAb) div 7
WHEN 3 THEN DATEDIFF(AK.D,ks.GueltigAb) div 14
WHEN 4 THEN DATEDIFF(AK.D,ks.GueltigAb) div 28
ELSE 0 END SeriePos
FROM tab_kurse ku
INNER JOIN tab_kurs_serien ks USING(Kurs_ID,Standort_ID)
INNER JOIN (
SELECT "2024-05-06" D
UNION SELECT "2024-05-07" 
UNION SELECT "2024-05-08" 
UNION SELECT "2024-05-09" 
UNION SELECT "2024-05-10" 
UNION SELECT "2024-05-11" 
UNION SELECT "2024-05-12" 
) AK
ON
CASE ks.SerieIntervall
WHEN 2 THEN DATEDIFF(ks.GueltigAb,AK.D)%7=0
WHEN 3 THEN DATEDIFF(ks.GueltigAb,AK.D)%14=0
WHEN 4 THEN DATEDIFF(ks.GueltigAb,AK.D)%28=0
ELSE 0
END
WHERE 1
AND ku.Standort_ID =1
AND ku.Kurs_ID = "KL00000001"
AND AK.D>=ks.GueltigAb
AND (ks.GueltigBis IS NULL OR ks.GueltigBis>=AK.D)
AND (ku.GueltigAB <= AK.D)
AND (ku.GueltigBis IS NULL OR ku.GueltigBis>=AK.D)
HAVING SeriePos NOT IN (SELECT SeriePos FROM tab_kurse_serienex tx WHERE tx.QuellTermin_ID=ks.Serien_ID AND tx.Standort_ID=ku.Standort_ID)
UNION ALL
SELECT
ku.Standort_ID
,ku.Kurs_ID
,Termin_ID
,0 SerieIntervall
,CAST(IFNULL(NULLIF(kt.Bezeichnung,""),ku.Bezeichnung) AS CHAR) Bezeichnung
,MaxTeilnehmer
,CAST(IFNULL(NULLIF(kt.Beschreibung,""),ku.Beschreibung) AS CHAR) Beschreibung
,Kursleiter_ID
,Kursort_ID
,CAST(TIMESTAMPADD(MINUTE,Zeit_Start,Datum) AS DATETIME) Beginn
,CAST(TIMESTAMPADD(MINUTE,Zeit_Ende,Datum) AS DATETIME) Ende
,(
SELECT COUNT(*) FROM tab_rezepte r
INNER JOIN tab_kurse_zuordnungen kuzu ON r.Rezept_ID=kuzu.RKV_ID AND r.StandortID=kuzu.Standort_ID
INNER JOIN tab_kurs_serien ks USING(Serien_ID,Standort_ID)
LEFT JOIN tab_besuchsverlauf v ON r.Rezept_ID=v.RKV_ID AND r.StandortID=v.StandortID
WHERE ku.Kurs_ID=ks.Kurs_ID AND ku.Standort_ID=ks.Standort_ID AND v.Datum BETWEEN CONCAT(kt.Datum," 00:00:00") AND CONCAT(kt.Datum," 23:59:59") AND (Leistung&126)<>0
) AnzTN
,0 SeriePos
FROM tab_kurse ku
INNER JOIN tab_kurse_termine kt USING(Kurs_ID)
WHERE kt.Datum
BETWEEN "2024-05-06 00:00:00" AND "2024-05-12 23:59:59"
AND kt.Standort_ID=ku.Standort_ID
AND ku.Standort_ID =1
AND ku.Kurs_ID = "KL00000001"

#include "support/large_provider.h"

#include <cstdio>
#include <functional>

#include "data/core/db_connection.h"
#include "data/core/sql_script.h"
#include "data/domain/billing_state.h"
#include "data/domain/visit_months.h"
#include "data/domain/visit_summary.h"
#include "data/session/schema_version.h"
#include "support/test_database.h"
#include "support/test_environment.h"

namespace {

const QString Database = QStringLiteral("movanta_bench_provider");
constexpr int Version = 12; // a changed generator or schema makes new rows
// Version 11 is version 10 with the billing states of the prescriptions (schema step 17), version
// 12 that with the provision's key of the prescriptions (step 18): the schema upgrade brings an
// older one in place, without new rows.
constexpr int OldestUpgradableVersion = 10;

// The location of a customer number; customers go round the five locations.
const QString CustomerLocation = QStringLiteral("(MOD(%1-1,5)+1)");

QString id(const char* prefix, const QString& number)
{
    return QStringLiteral("CONCAT('%1',LPAD(%2,8,'0'))").arg(QLatin1String(prefix), number);
}

// Billing (version 2): insurers of the cards, doctor, site and fee position of the
// rehabilitation-sport and functional-training prescriptions, 180 more visits of RR00000002 (200
// in all), a partial billing 90 days before the day of every third rehabilitation-sport
// prescription, a provision of every tenth (from the fifth on), and the signatures of every
// visit before the day of the even-numbered ones.
void fillBilling(const std::function<void(const QString&)>& run, const QString& day)
{
    const QString number = QStringLiteral("CAST(RIGHT(Rezept_ID,8) AS UNSIGNED)");
    run(QStringLiteral("INSERT INTO tab_krankenkassen_daten (KassenNr, KK_Name, KassenNrAR) SELECT 1000000+seq, "
                       "CONCAT('Kasse ',seq), 101000000+seq FROM seq_1_to_20"));
    run(QStringLiteral("UPDATE tab_kundendaten_kvk SET KK_Nummer=1000001+MOD(CAST(RIGHT(KVK_ID,8) AS UNSIGNED),20)"));
    run(QStringLiteral("INSERT INTO tab_aerzte (Arzt_ID, Name_1, VertragsArztNr) VALUES "
                       "('MD00000001', 'Arzt', '123456701')"));
    run(QStringLiteral("UPDATE tab_rezepte SET Arzt_ID='MD00000001', BSNR='721234500', RehaKatNr=1, "
                       "RehaPosNr=IF(RezeptArtID=1,'604503','704505'), Ausstellungsdatum='2023-12-20'"));
    run(QStringLiteral("INSERT INTO tab_besuchsverlauf (Verlauf_ID, StandortID, RKV_ID, Datum, Leistung) SELECT %1, 2, "
                       "'RR00000002', TIMESTAMP(%2 - INTERVAL (seq+150) DAY, '10:00:00'), 2 FROM seq_1_to_180")
            .arg(id("BV", QStringLiteral("3002000+seq")), day));
    run(QStringLiteral("INSERT INTO tab_rezepte_ar (Rezept_ID, Standort_ID, AR_Bis, Stufe, AR_Datum, IK_lfd, EP, ATN) "
                       "SELECT Rezept_ID, StandortID, %1 - INTERVAL 90 DAY, 'TA', TIMESTAMP(%1 - INTERVAL 87 DAY, "
                       "'09:00:00'), 1, 750, 8 FROM tab_rezepte WHERE RezeptArtID=1 AND MOD(%2,3)=0")
            .arg(day, number));
    run(QStringLiteral("INSERT INTO tab_rezepte_ar (Rezept_ID, Standort_ID, AR_Bis, Stufe, AR_Datum, IK_lfd) SELECT "
                       "Rezept_ID, StandortID, '2999-12-31', 'bereitTA', %1 - INTERVAL 2 DAY, 1 FROM tab_rezepte "
                       "WHERE RezeptArtID=1 AND MOD(%2,10)=5")
            .arg(day, number));
    run(QStringLiteral("INSERT IGNORE INTO tab_besuchsverlauf_dsig (Verlauf_ID, Standort_ID, DS) SELECT Verlauf_ID, "
                       "StandortID, 'MVSIG1\\nend\\n' FROM tab_besuchsverlauf WHERE RKV_ID LIKE 'RR%' AND Datum<%1 "
                       "AND MOD(CAST(RIGHT(RKV_ID,8) AS UNSIGNED),2)=0")
            .arg(day));
    // Written past the visit writers: the prescriptions' visit summaries from all of them at once.
    run(SqlRefreshAllVisitSummaries());
}

// 30 employees, each at one location, with four working-time entries on every day of the five
// years before Day(): entry n on day (n-1) div 120 back from Day(), employee 1 + (n-1) mod 30, a
// customer of the employee's location.
void fillStaff(DbConnection& db)
{
    const auto run = [&db](const QString& sql) { db.execute(sql); };
    run(QStringLiteral("INSERT INTO tab_mitarbeiter (Mitarbeiter_ID, Name_1, Name_2, Arbeitsort_ID) SELECT %1, "
                       "CONCAT('Kraft ',seq), CONCAT('Team ',MOD(seq,5)+1), MOD(seq-1,5)+1 FROM seq_1001_to_1030")
            .arg(id("MA", QStringLiteral("seq"))));
    run(QStringLiteral("INSERT INTO tab_azn_bereiche (Bereich_ID, Bereich_Bezeichnung, Matchcode) SELECT %1, "
                       "CONCAT('Bereich ',seq), CONCAT('B',seq) FROM seq_1_to_5")
            .arg(id("BE", QStringLiteral("seq"))));
    run(QStringLiteral("INSERT INTO tab_azn_leistungen (Leistungs_ID, Leistungs_Bezeichnung, MatchCode) SELECT %1, "
                       "CONCAT('Leistung ',seq), CONCAT('L',seq) FROM seq_1_to_20")
            .arg(id("LE", QStringLiteral("seq"))));
    run(QStringLiteral("INSERT INTO tab_azn (Standort_ID, AZN_ID, Datum, Zeit_Beginn, Zeit_Ende, Mitarbeiter_ID, "
                       "Kunden_ID, Bereich_ID, Leistungs_ID, Taetigkeit, Erfass_ID) SELECT MOD(MOD(seq-1,30),5)+1, "
                       "seq, %1 - INTERVAL (seq-1) DIV 120 DAY, 800+MOD((seq-1) DIV 30,4)*200, "
                       "930+MOD((seq-1) DIV 30,4)*200, %2, %3, %4, %5, CONCAT('Tätigkeit ',seq), 1 "
                       "FROM seq_1_to_225000")
            .arg(QStringLiteral("'%1'").arg(LargeProvider::Day().toString(Qt::ISODate)),
                 id("MA", QStringLiteral("1001+MOD(seq-1,30)")),
                 id("KN", QStringLiteral("MOD(MOD(seq-1,30),5)+1+5*MOD(seq,4000)")),
                 id("BE", QStringLiteral("1+MOD(seq,5)")), id("LE", QStringLiteral("1+MOD(seq,20)"))));
}

// Staff calendars (version 5): one calendar per employee (KA00001001 to KA00001030) over three
// years around Day(): 90,000 single appointments (82 a day, employee 1 + (n-1) mod 30), and 150
// series of two segments each (300 segments, kinds 1 to 5, the second from 30 to 49 days before
// Day() on) with five removed positions per segment (1,500 exceptions).
void fillCalendars(DbConnection& db)
{
    const auto run = [&db](const QString& sql) { db.execute(sql); };
    const QString day = QStringLiteral("'%1'").arg(LargeProvider::Day().toString(Qt::ISODate));
    run(QStringLiteral("INSERT INTO tab_mitarbeiter_kalender (Kalender_ID, Mitarbeiter_ID, Titel, Farbe) SELECT %1, "
                       "%2, CONCAT('Kalender ',seq), MOD(seq*2654435,16777216) FROM seq_1001_to_1030")
            .arg(id("KA", QStringLiteral("seq")), id("MA", QStringLiteral("seq"))));
    run(QStringLiteral(
            "INSERT INTO tab_termine (Termin_ID, Source_ID, Datum, Zeit_Start, Zeit_Ende) SELECT %1, 'KA', "
            "%2 - INTERVAL 730 DAY + INTERVAL ((seq-1) DIV 82) DAY, 420+5*MOD(seq*7,120), 450+5*MOD(seq*7,120)+"
            "15*MOD(seq,5) FROM seq_1_to_90000")
            .arg(id("TM", QStringLiteral("seq")), day));
    run(QStringLiteral("INSERT INTO tab_kalender_termine (Termin_ID, Kalender_ID, Bezeichnung) SELECT %1, %2, "
                       "CONCAT('Termin ',seq) FROM seq_1_to_90000")
            .arg(id("TM", QStringLiteral("seq")), id("KA", QStringLiteral("1001+MOD(seq-1,30)"))));
    // Segment n (1 to 300) belongs to series (n+1) div 2; odd segments end where even ones begin.
    const QString split = QStringLiteral("(%1 - INTERVAL (30+MOD((n+1) DIV 2,20)) DAY)").arg(day);
    run(QStringLiteral("INSERT INTO tab_termine (Termin_ID, Source_ID, Datum, Zeit_Start, Zeit_Ende) SELECT %1, 'ST', "
                       "IF(MOD(n,2)=1,%2 - INTERVAL (600+MOD(n,60)) DAY,%3), 480+10*MOD(n,60), 540+10*MOD(n,60) "
                       "FROM (SELECT seq n FROM seq_1_to_300) s")
            .arg(id("TM", QStringLiteral("100000+n")), day, split));
    run(QStringLiteral("INSERT INTO tab_kalender_termine (Termin_ID, Kalender_ID, Bezeichnung) SELECT %1, %2, "
                       "CONCAT('Serie ',(n+1) DIV 2) FROM (SELECT seq n FROM seq_1_to_300) s")
            .arg(id("TM", QStringLiteral("100000+n")), id("KA", QStringLiteral("1001+MOD((n+1) DIV 2,30)"))));
    run(QStringLiteral("INSERT INTO tab_termine_serien (Termin_ID, Serien_ID, GueltigAb, GueltigBis, SerieIntervall) "
                       "SELECT Termin_ID, %1, Datum, IF(MOD(n,2)=1,%2 - INTERVAL 1 DAY,NULL), 1+MOD((n+1) DIV 2,5) "
                       "FROM (SELECT Termin_ID, Datum, CAST(RIGHT(Termin_ID,8) AS UNSIGNED)-100000 n FROM "
                       "tab_termine WHERE Source_ID='ST') s")
            .arg(id("ST", QStringLiteral("(n+1) DIV 2")), split));
    run(QStringLiteral("INSERT INTO tab_termine_serienex (Termin_ID, Serien_ID, SeriePos, SerieTermin_ID) SELECT "
                       "CONCAT('XX',RIGHT(ts.Termin_ID,8)), ts.Serien_ID, p.seq*3, ts.Termin_ID FROM "
                       "tab_termine_serien ts CROSS JOIN seq_1_to_5 p"));
}

// Billing runs (version 6). Three years of runs: 36,000 billed stages of the finished
// rehabilitation-sport prescriptions (number divisible by 4) under the IK of their location,
// with receipt numbers, invoice numbers and payments: a run of 2,000 cases at Mitte a month
// before Day() with the invoice number "R-2025-0001" and no payment yet, and 175 runs of 194 or
// 195 cases at every location monthly in the 35 months before it. Then 6,000 more finished
// prescriptions (RR00200001 on) of position 604510 (its fee in two periods) with 12 weekly visits
// each before Day() and the card data the billing files need, provided up to the day before
// Day() with the course leader's and the provider's signatures: 5,000 at Nord for a DMRZ run and
// 1,000 at Ost for the external provision.
void fillBillingRuns(DbConnection& db)
{
    const auto run = [&db](const QString& sql) { db.execute(sql); };
    const QString day = QStringLiteral("'%1'").arg(LargeProvider::Day().toString(Qt::ISODate));
    // Stage s: 1 to 2,000 the big run (i = s-1 at Mitte, month 1); then run r = (s-2001) mod 175
    // at location 1 + r mod 5 in month 2 + r div 5, its i-th case ((s-2001) div 175, shifted by
    // the month so that the prescriptions change). Location l holds the numbers 20i+20-4(l mod 5).
    const QString stages = QStringLiteral(
        "SELECT seq s, IF(seq<=2000,1,1+MOD(seq-2001,175) MOD 5) l, IF(seq<=2000,1,2+MOD(seq-2001,175) DIV 5) m, "
        "IF(seq<=2000,seq-1,MOD((seq-2001) DIV 175+195*(2+MOD(seq-2001,175) DIV 5),5000)) i FROM seq_1_to_36000");
    run(QStringLiteral(
            "INSERT INTO tab_rezepte_ar (Rezept_ID, Standort_ID, AR_Bis, Stufe, AR_Datum, IK_lfd, "
            "Benutzer_ID, BN, RN, EP, ATN, Zahlung_Am, Zahlung_Betrag) SELECT %1, l, "
            "%2 - INTERVAL m MONTH - INTERVAL 3 DAY, 'TA', TIMESTAMP(%2 - INTERVAL m MONTH, '09:00:00'), "
            "1, 1, CONCAT(LPAD(l,2,'0'),LPAD(s,6,'0')), IF(m=1,'R-2025-0001',CONCAT('R-',m,'-',l)), 750, 8, "
            "IF(m=1,NULL,%2 - INTERVAL m MONTH + INTERVAL 40 DAY), IF(m=1,NULL,6000-MOD(s,7)*750) FROM (%3) t")
            .arg(id("RR", QStringLiteral("20*i+20-4*MOD(l,5)")), day, stages));

    // The prescriptions of the provided cases: customer 5(j-1)+2 at Nord for j up to 5,000, then
    // 5(j-5001)+4 at Ost.
    const QString customer = QStringLiteral("IF(seq<=5000,5*(seq-1)+2,5*(seq-5001)+4)");
    run(QStringLiteral("INSERT INTO tab_rezepte (Rezept_ID, StandortID, Kunden_ID, RezeptArtID, KVK_ID, IK_lfd, "
                       "Anzahl, EmpfAnzProWoche, DurchfuehrungProWoche, GueltigAb, GueltigBis, istFertig, Arzt_ID, "
                       "BSNR, RehaKatNr, RehaPosNr, Ausstellungsdatum, GKZ) SELECT %1, IF(seq<=5000,2,4), %2, 1, %3, "
                       "1, 12, 1, 0, '2024-01-01', '2026-12-31', 1, 'MD00000001', '721234500', 1, '604510', "
                       "'2024-12-20', 'K1' FROM seq_1_to_6000")
            .arg(id("RR", QStringLiteral("200000+seq")), id("KN", customer), id("KV", customer)));
    run(QStringLiteral("INSERT INTO tab_hmk_rehakatalog (RehaKatNr, RehaPosNr, GueltigAb, Bezeichnung, Wert, "
                       "WertInCent) VALUES (1, 604510, '2020-01-01', 'Rehasport Gruppe', 7.5, 750), (1, 604510, "
                       "%1 - INTERVAL 40 DAY, 'Rehasport Gruppe', 7.9, 790)")
            .arg(day));
    run(QStringLiteral("UPDATE tab_kundendaten_kvk k JOIN tab_rezepte r ON r.KVK_ID=k.KVK_ID AND "
                       "r.StandortID=k.StandortID SET k.Familienname=CONCAT('Name-',RIGHT(r.Rezept_ID,5)), "
                       "k.Vorname='Vorname', k.Strasse='Hauptstraße 1', k.PLZ='50667', k.Ortsname='Köln', "
                       "k.Geburtsdatum=CONCAT(LPAD(1+MOD(RIGHT(r.Rezept_ID,5),28),2,'0'),'041958'), "
                       "k.Versichertenstatus='1000', k.Statusergaenzung='1' WHERE r.Rezept_ID>='RR00200001'"));
    run(QStringLiteral("INSERT INTO tab_besuchsverlauf (Verlauf_ID, StandortID, RKV_ID, Datum, Leistung) SELECT %1, "
                       "r.StandortID, r.Rezept_ID, TIMESTAMP(%2 - INTERVAL (k.seq*7+MOD(j,7)+1) DAY, "
                       "MAKETIME(8+MOD(j,10),MOD(j,4)*15,0)), 2 FROM (SELECT Rezept_ID, StandortID, "
                       "CAST(RIGHT(Rezept_ID,8) AS UNSIGNED)-200000 j FROM tab_rezepte WHERE Rezept_ID>='RR00200001') "
                       "r CROSS JOIN seq_1_to_12 k")
            .arg(id("BV", QStringLiteral("3100000+(j-1)*12+k.seq")), day));
    run(QStringLiteral("INSERT INTO tab_rezepte_ar_dsig (Signatur_ID, DS, Erfassungszeitpunkt) SELECT "
                       "CONCAT(p.t,LPAD(l.seq,8,'0')), 'MVSIG1\nend\n', TIMESTAMP(%1 - INTERVAL 1 DAY, '15:00:00') "
                       "FROM (SELECT 'UL' t UNION ALL SELECT 'LB') p CROSS JOIN seq_2_to_4_step_2 l")
            .arg(day));
    LargeProvider::ProvideRunCases(db);
    for (const int standort : {2, 4}) {
        QStringList ids;
        for (int j = standort == 2 ? 1 : 5001; j <= (standort == 2 ? 5000 : 6000); ++j)
            ids << QStringLiteral("RR%1").arg(200000 + j, 8, 10, QLatin1Char('0'));
        RefreshVisitSummaries(db, standort, ids);
    }
}

// Contract invoices and terms (version 6) ------------------------------------------------------

// The number n of a contract VG n.
const QString ContractNumber = QStringLiteral("CAST(RIGHT(Rezept_ID,8) AS UNSIGNED)");

// Contracts 1,001 to 1,300 and 12,001 to 12,050: the login's maintenance at Day() changes them.
const QString ChangedContracts = QStringLiteral("(%1 BETWEEN 'VG00001001' AND 'VG00001300' OR %1 BETWEEN "
                                                "'VG00012001' AND 'VG00012050')");

// Accounts, mandates, cost rows, invoices and run-time rows of the 15,000 contracts. Provider
// DL00000001 collects on its account BK09000001 (with its creditor identifier). Contract n begins
// on the first of month n mod 37 from June 2022 (up to June 2025; concluded in the month before,
// by employee 1 + n mod 30), pays 39.90 + 4.99 a month by direct debit under a mandate from its customer's
// account BK(1,000,000 + n) and has its invoices paid up to the end of May 2025 (three years for
// the oldest); the last one of every tenth (n mod 10 = 1) is requested or reminded. So June is
// due for every running contract. Contracts 11,001 to 11,600 ended before June 2025. Run-time row
// 1 holds a contract's period; every fifth prolongs itself yearly with a month's notice, every
// fiftieth had a pause in August 2024 (row 1, row 2 after it). Contracts 12,001 to 15,000 end
// with a functional-training prescription of their location (FR 115,001 on: 20 of 24 visits).
// Services are valid from the contract's begin; the prescriptions' fee positions change in May
// 2025. The 300 term changes and 50 prescription ends of the login's maintenance come from
// LargeProvider::ResetContractTerms.
void fillContracts(DbConnection& db)
{
    const auto run = [&db](const QString& sql) { db.execute(sql); };
    const QString n = ContractNumber;
    run(QStringLiteral("UPDATE tab_vertrag_dienstleister SET BK1_ID='BK09000001' WHERE Dienstleister_ID='DL00000001'"));
    run(QStringLiteral("INSERT INTO tab_bankverbindungen (BK_ID, Standort_ID, KLM_ID, BLZ, Kontonummer, Kontoinhaber) "
                       "VALUES ('BK09000001', 1, 'DL00000001', 37040044, '532013000', 'Movanta Studio GmbH')"));
    run(QStringLiteral("INSERT INTO systab_global_values (name, value) VALUES ('GID_DL00000001_BK09000001', "
                       "'DE98ZZZ09999999999')"));
    run(QStringLiteral("UPDATE tab_vertraege SET GueltigAb='2022-06-01' + INTERVAL MOD(%1,IF(%1 BETWEEN 11001 AND "
                       "11600,36,37)) MONTH, Vertragsabschluss=GueltigAb - INTERVAL 1+MOD(%1,28) DAY, Erfass_ID=%2, "
                       "BK_ID_Dienstleister='BK09000001', ZahlungsIntervall=12, ZahlungsArt=2, Abrechnung_Am=1, "
                       "BK_ID=%3, LastschriftErteilt=1, LastschriftVon=Vertragsabschluss, "
                       "EndetMitVO=IF(%1>12000,1,0), Verordnung_ID=IF(%1>12000,%4,NULL)")
            .arg(n, id("MA", QStringLiteral("1001+MOD(%1,30)").arg(n)), id("BK", QStringLiteral("1000000+%1").arg(n)),
                 id("FR", QStringLiteral("115000+5*(%1-12001)+IF(MOD(2*(%1+1),5)=0,5,MOD(2*(%1+1),5))").arg(n))));
    run(QStringLiteral("UPDATE tab_vertraege SET GueltigBis='2025-05-31' - INTERVAL MOD(%1*37,DATEDIFF('2025-05-31',"
                       "GueltigAb)) DAY, istFertig=1, FertigDatum=TIMESTAMP(GueltigBis,'18:00:00') WHERE %1 BETWEEN "
                       "11001 AND 11600")
            .arg(n));
    run(QStringLiteral("INSERT INTO tab_bankverbindungen (BK_ID, Standort_ID, KLM_ID, BLZ, Kontonummer, Kontoinhaber) "
                       "SELECT v.BK_ID, v.StandortID, v.Kunden_ID, 50010517, LPAD(CAST(RIGHT(v.Rezept_ID,8) AS "
                       "UNSIGNED),9,'6'), LEFT(CONCAT(k.Name_1,' ',k.Name_2),27) FROM tab_vertraege v JOIN tab_kunden "
                       "k ON k.Kunden_ID=v.Kunden_ID AND k.StandortID=v.StandortID"));
    run(QStringLiteral("INSERT INTO tab_vertraege_kosten (Vertrag_ID, Standort_ID, Kosten_LFN, Kosten_Bezeichnung, "
                       "Kosten_Betrag, Kosten_Intervall, Kosten_Von) SELECT Rezept_ID, StandortID, s.seq, "
                       "IF(s.seq=1,'Beitrag','Getränke'), IF(s.seq=1,39.90,4.99), 12, GueltigAb FROM tab_vertraege "
                       "CROSS JOIN seq_1_to_2 s"));
    run(QStringLiteral(
            "INSERT INTO tab_vertraege_rechnungen (Vertrag_ID, Standort_ID, IntervallEnde, ZahlungsIntervall, "
            "ZahlungsBetrag, ZahlungsArt, Status, StatusDatum, RechnungsDatum, BKID_Kunde, BKID_Dienstleister) SELECT "
            "Rezept_ID, StandortID, LAST_DAY(m), 12, 44.89, 2, IF(m='2025-05-01' AND MOD(n,10)=1,2+MOD(n DIV 10,2),4), "
            "TIMESTAMP(m + INTERVAL 3 DAY,'09:00:00'), IF(m='2025-05-01' AND MOD(n,10)=1,NULL,TIMESTAMP(m + INTERVAL "
            "3 DAY,'09:00:00')), BK_ID, BK_ID_Dienstleister FROM (SELECT v.*, %1 n, '2022-06-01' + INTERVAL (s.seq-1) "
            "MONTH m FROM tab_vertraege v CROSS JOIN seq_1_to_36 s) i WHERE m>=GueltigAb AND m<=GueltigBis")
            .arg(QStringLiteral("CAST(RIGHT(v.Rezept_ID,8) AS UNSIGNED)")));
    run(QStringLiteral("UPDATE tab_vertrag_leistungen l JOIN tab_vertraege v ON v.Rezept_ID=l.Rezept_ID AND "
                       "v.StandortID=l.Standort_ID SET l.GueltigAb=v.GueltigAb, l.GueltigBis=IF(v.istFertig=1,"
                       "v.GueltigBis,NULL)"));
    run(QStringLiteral("INSERT INTO tab_vertraege_laufzeit (Vertrag_ID, Standort_ID, Laufzeit_ID, LaufzeitStatus, "
                       "VertragGueltigAb, VertragGueltigBis, KuendigungIntervall, VerlaengerungIntervall, PauseBeginn, "
                       "PauseEnde, PauseGrund, Erfass_Datum) SELECT Rezept_ID, StandortID, 1, IF(istFertig=1,'1',"
                       "IF(MOD(%1,50)=7,'2','0')), GueltigAb, GueltigBis, IF(MOD(%1,5)=0 AND istFertig=0,'0012',NULL), "
                       "IF(MOD(%1,5)=0 AND istFertig=0,'0013',NULL), IF(MOD(%1,50)=7 AND istFertig=0,'2024-08-01',"
                       "NULL), IF(MOD(%1,50)=7 AND istFertig=0,'2024-08-31',NULL), IF(MOD(%1,50)=7 AND istFertig=0,"
                       "'1',NULL), Vertragsabschluss FROM tab_vertraege")
            .arg(n));
    run(QStringLiteral("INSERT INTO tab_vertraege_laufzeit (Vertrag_ID, Standort_ID, Laufzeit_ID, LaufzeitStatus, "
                       "VertragGueltigAb, VertragGueltigBis, KuendigungIntervall, VerlaengerungIntervall, "
                       "Erfass_Datum) SELECT Vertrag_ID, Standort_ID, 2, '0', VertragGueltigAb, VertragGueltigBis, "
                       "KuendigungIntervall, VerlaengerungIntervall, PauseEnde + INTERVAL 1 DAY FROM "
                       "tab_vertraege_laufzeit WHERE LaufzeitStatus='2'"));
    run(QStringLiteral("INSERT IGNORE INTO tab_hmk_rehakatalog (RehaKatNr, RehaPosNr, GueltigAb, Bezeichnung, "
                       "WertInCent) VALUES (1, 604503, '2024-01-01', 'Rehasport', 1200), (1, 604503, '2025-05-01', "
                       "'Rehasport', 1250), (1, 704505, '2024-01-01', 'Funktionstraining', 2100), (1, 704505, "
                       "'2025-05-01', 'Funktionstraining', 2200)"));
    LargeProvider::ResetContractTerms(db);
    // Fresh statistics, as a working server has them: right after the bulk inserts the optimizer
    // took the visits of a location for one row and joined them per customer.
    db.select(QStringLiteral("ANALYZE TABLE tab_besuchsverlauf, tab_kunden, tab_rezepte, tab_vertraege, "
                             "tab_vertraege_rechnungen, tab_vertraege_laufzeit, tab_hmk_rehakatalog"));
}

void fill(DbConnection& db)
{
    for (const char* script : {"schema.sql", "reference.sql"})
        RunSqlScriptFile(db, SourceDir() + QStringLiteral("/db/") + QLatin1String(script));
    const auto run = [&db](const QString& sql) { db.execute(sql); };
    const QString day = QStringLiteral("'%1'").arg(LargeProvider::Day().toString(Qt::ISODate));

    run(QStringLiteral("INSERT INTO tab_standorte (Standort_ID, BezeichnungKurz, Bezeichnung) VALUES "
                       "(1, 'Mitte', 'Mitte'), (2, 'Nord', 'Nord'), (3, 'Süd', 'Süd'), (4, 'Ost', 'Ost'), "
                       "(5, 'West', 'West')"));
    run(QStringLiteral("INSERT INTO tab_orte (Ort_ID, PLZ, Ort) SELECT 100000+seq, LPAD(10000+seq*37,5,'0'), "
                       "CONCAT('Ort ',seq) FROM seq_1_to_50"));
    run(QStringLiteral("INSERT INTO tab_iknummern (IK_lfd, Standort_ID, RezeptArtID, IK_Nummer, IK_ID, Beschreibung, "
                       "istAktiv) SELECT k.seq, l.seq, k.seq, CONCAT('2600000',l.seq,k.seq), l.seq, "
                       "ELT(k.seq,'Rehasport','Funktionstraining','Physiotherapie'), 1 FROM seq_1_to_5 l "
                       "CROSS JOIN seq_1_to_3 k"));

    // Customers with their insurance-card rows.
    run(QStringLiteral("INSERT INTO tab_kunden (StandortID, Kunden_ID, Name_1, Name_2, Strasse, Ort_ID, IstAktiv, "
                       "Anrede_ID) SELECT %1, %2, CONCAT('Vorname ',seq), CONCAT(ELT(1+MOD(seq,8),'Müller','Schmidt',"
                       "'Schneider','Fischer','Weber','Meyer','Wagner','Becker'),'-',MOD(seq,977)), "
                       "CONCAT('Hauptstraße ',MOD(seq,300)), 100001+MOD(seq,50), 1, 1+MOD(seq,2) FROM seq_1_to_100000")
            .arg(CustomerLocation.arg(QStringLiteral("seq")), id("KN", QStringLiteral("seq"))));
    run(QStringLiteral("INSERT INTO tab_kundendaten_kvk (KVK_ID, StandortID, PatientenNr, VersichertenNr, Gueltigkeit, "
                       "istArchiv) SELECT %1, %2, %3, CONCAT('V',seq), IF(MOD(seq,9)=0,'1224','1229'), 0 "
                       "FROM seq_1_to_100000")
            .arg(id("KV", QStringLiteral("seq")), CustomerLocation.arg(QStringLiteral("seq")),
                 id("KN", QStringLiteral("seq"))));

    // Prescriptions: RR n for customer n; FR 100000+n for customer 3n; PR 130000+n for customer
    // 7n mod 100000 + 1; contracts VG n for customer 11n mod 100000 + 1.
    run(QStringLiteral("INSERT INTO tab_rezepte (Rezept_ID, StandortID, Kunden_ID, RezeptArtID, KVK_ID, IK_lfd, "
                       "Anzahl, EmpfAnzProWoche, DurchfuehrungProWoche, GueltigAb, GueltigBis, istFertig) "
                       "SELECT %1, %2, %3, 1, %4, 1, 50+MOD(seq,40), 2, 0, '2024-01-01', '2026-12-31', "
                       "IF(MOD(seq,4)=0,1,0) FROM seq_1_to_100000")
            .arg(id("RR", QStringLiteral("seq")), CustomerLocation.arg(QStringLiteral("seq")),
                 id("KN", QStringLiteral("seq")), id("KV", QStringLiteral("seq"))));
    run(QStringLiteral("INSERT INTO tab_rezepte (Rezept_ID, StandortID, Kunden_ID, RezeptArtID, KVK_ID, IK_lfd, "
                       "Anzahl, EmpfAnzProWoche, DurchfuehrungProWoche, GueltigAb, GueltigBis, istFertig) "
                       "SELECT %1, %2, %3, 2, %4, 2, 24, 0, 2, '2024-01-01', '2026-12-31', 0 FROM seq_1_to_30000")
            .arg(id("FR", QStringLiteral("100000+seq")), CustomerLocation.arg(QStringLiteral("3*seq")),
                 id("KN", QStringLiteral("3*seq")), id("KV", QStringLiteral("3*seq"))));
    const QString ptCustomer = QStringLiteral("(MOD(7*seq,100000)+1)");
    run(QStringLiteral("INSERT INTO tab_rezepte_pt (Rezept_ID, StandortID, Kunden_ID, RezeptArtID, KVK_ID, IK_lfd, "
                       "HM1, HM2, VM1, VM2, DPW1, DPW2, istFertig) SELECT %1, %2, %3, 3, %4, 3, 'Krankengymnastik', "
                       "'Wärmetherapie', 10, 6, 2, 1, 0 FROM seq_1_to_20000")
            .arg(id("PR", QStringLiteral("130000+seq")), CustomerLocation.arg(ptCustomer), id("KN", ptCustomer),
                 id("KV", ptCustomer)));
    run(QStringLiteral("INSERT INTO tab_vertrag_dienstleister (Dienstleister_ID, Name_1, Name_2) VALUES "
                       "('DL00000001', 'Movanta', 'Studio')"));
    run(QStringLiteral("INSERT INTO tab_vertragsmodelle (VM_ID, Modellname, AnzeigeTagesliste, Dienstleister_ID) "
                       "SELECT %1, CONCAT('Modell ',seq), CONCAT('Abo ',seq), 'DL00000001' FROM seq_1_to_10")
            .arg(id("VM", QStringLiteral("seq"))));
    const QString contractCustomer = QStringLiteral("(MOD(11*seq,100000)+1)");
    run(QStringLiteral("INSERT INTO tab_vertraege (Rezept_ID, StandortID, Kunden_ID, VM_ID, Dienstleister_ID, "
                       "Vertragsabschluss, GueltigAb, GueltigBis, istFertig) SELECT %1, %2, %3, %4, 'DL00000001', "
                       "'2024-01-01', '2024-01-01', '2026-12-31', 0 FROM seq_1_to_15000")
            .arg(id("VG", QStringLiteral("seq")), CustomerLocation.arg(contractCustomer), id("KN", contractCustomer),
                 id("VM", QStringLiteral("1+MOD(seq,10)"))));
    run(QStringLiteral("INSERT INTO tab_vertrag_leistungen (Rezept_ID, Standort_ID, Leistung_ID, Typ, "
                       "Dienstleistung_ID, DPZ, DPZ_Art) SELECT Rezept_ID, StandortID, s.seq, 2, IF(s.seq=1,1,5), "
                       "IF(s.seq=1,20,1), IF(s.seq=1,'Einheiten','Woche') FROM tab_vertraege CROSS JOIN seq_1_to_2 s"));

    // Visits before the day: numbered over all locations at once, so every number is free.
    const auto visits = [&](const QString& records, const QString& number, int perRecord, int base, int count,
                            const QString& leistung) {
        run(QStringLiteral("INSERT INTO tab_besuchsverlauf (Verlauf_ID, StandortID, RKV_ID, Datum, Leistung) "
                           "SELECT %1, r.StandortID, r.Rezept_ID, TIMESTAMP(%2 - INTERVAL (k.seq*7+MOD(%3,7)+1) DAY, "
                           "MAKETIME(8+MOD(%3,10),MOD(%3,4)*15,0)), %4 FROM %5 r CROSS JOIN seq_1_to_%6 k")
                .arg(id("BV", QStringLiteral("%1+(k.seq-1)*%2+%3").arg(base).arg(count).arg(number)), day, number,
                     QString(leistung).replace(QStringLiteral("{n}"), number), records)
                .arg(perRecord));
    };
    const QString rezeptNumber = QStringLiteral("CAST(RIGHT(r.Rezept_ID,8) AS UNSIGNED)");
    visits(QStringLiteral("(SELECT * FROM tab_rezepte WHERE RezeptArtID=1)"), rezeptNumber, 20, 0, 100000,
           QStringLiteral("IF(MOD(k.seq,5)=0 AND MOD({n},17)=0,1,2)"));
    visits(QStringLiteral("(SELECT * FROM tab_rezepte WHERE RezeptArtID=2)"), rezeptNumber + QStringLiteral("-100000"),
           20, 2000000, 30000, QStringLiteral("2"));
    visits(QStringLiteral("tab_rezepte_pt"), rezeptNumber + QStringLiteral("-130000"), 10, 2600000, 20000,
           QStringLiteral("IF(MOD(k.seq,2)=0,6,2)"));
    visits(QStringLiteral("tab_vertraege"), rezeptNumber, 13, 2800000, 15000, QStringLiteral("IF(MOD(k.seq,3)=0,4,2)"));
    // A regular: 300 visits of RR00000001 in all.
    run(QStringLiteral("INSERT INTO tab_besuchsverlauf (Verlauf_ID, StandortID, RKV_ID, Datum, Leistung) SELECT %1, 1, "
                       "'RR00000001', TIMESTAMP(%2 - INTERVAL (seq*2+150) DAY, '17:00:00'), 2 FROM seq_1_to_280")
            .arg(id("BV", QStringLiteral("3000000+seq")), day));

    // The day at Mitte: 260 rehabilitation sport, 60 functional training, 40 physiotherapy, 40
    // contracts, spread from 07:00 on.
    const auto dayVisits = [&](const QString& records, int base, int count, int leistung) {
        run(QStringLiteral("INSERT INTO tab_besuchsverlauf (Verlauf_ID, StandortID, RKV_ID, Datum, Leistung) "
                           "SELECT %1, 1, Rezept_ID, TIMESTAMP(%2, SEC_TO_TIME(25200+(%3+rn)*113)), %4 FROM (SELECT "
                           "Rezept_ID, ROW_NUMBER() OVER (ORDER BY Rezept_ID) rn FROM %5 d WHERE StandortID=1) r "
                           "WHERE rn<=%6")
                .arg(id("BV", QStringLiteral("3001000+%1+rn").arg(base)), day)
                .arg(base)
                .arg(leistung)
                .arg(records)
                .arg(count));
    };
    dayVisits(QStringLiteral("(SELECT * FROM tab_rezepte WHERE RezeptArtID=1 AND Rezept_ID<>'RR00000001')"), 0, 260, 2);
    dayVisits(QStringLiteral("(SELECT * FROM tab_rezepte WHERE RezeptArtID=2)"), 260, 60, 2);
    dayVisits(QStringLiteral("tab_rezepte_pt"), 320, 40, 6);
    dayVisits(QStringLiteral("tab_vertraege"), 360, 40, 6);
    run(QStringLiteral("INSERT INTO tab_umkleiden (Umkleide_ID, Standort_ID, Bezeichnung, Geschlecht, Gesperrt) "
                       "SELECT CONCAT('U',r.seq), l.seq, CONCAT('Raum ',r.seq), 1+MOD(r.seq,3), 0 FROM seq_1_to_5 l "
                       "CROSS JOIN seq_1_to_4 r"));
    run(QStringLiteral("INSERT INTO tab_schraenke (Schrank_ID, Umkleide_ID, Standort_ID, gesperrt) SELECT "
                       "CONCAT(r.seq,LPAD(s.seq,2,'0')), CONCAT('U',r.seq), l.seq, 0 FROM seq_1_to_5 l CROSS JOIN "
                       "seq_1_to_4 r CROSS JOIN seq_1_to_25 s"));
    run(QStringLiteral("INSERT INTO tab_tagesliste (Verlauf_ID, Standort_ID, Umkleide_ID, Schrank_ID, Ende) SELECT "
                       "Verlauf_ID, 1, CONCAT('U',1+MOD(n,4)), CONCAT(1+MOD(n,4),LPAD(1+MOD(n DIV 4,25),2,'0')), "
                       "IF(MOD(n,5)=0,ADDTIME(TIME(Datum),'01:00:00'),NULL) FROM (SELECT Verlauf_ID, Datum, "
                       "CAST(RIGHT(Verlauf_ID,8) AS UNSIGNED)-3001000 n FROM tab_besuchsverlauf WHERE StandortID=1 "
                       "AND Datum>=%1) d WHERE MOD(n,3)=0")
            .arg(day));
    run(QStringLiteral("INSERT INTO tab_besuchsverlauf_dsig (Verlauf_ID, Standort_ID, DS) SELECT Verlauf_ID, 1, "
                       "'MVSIG1\\nend\\n' FROM tab_besuchsverlauf WHERE StandortID=1 AND Datum>=%1 AND "
                       "RKV_ID LIKE 'RR%' AND MOD(CAST(RIGHT(Verlauf_ID,8) AS UNSIGNED),2)=0")
            .arg(day));

    // Courses: 30 per location with two weekly series each.
    run(QStringLiteral("INSERT INTO tab_kurse (Kurs_ID, Standort_ID, Bezeichnung, GueltigAb, MaxTeilnehmer) SELECT "
                       "%1, l.seq, CONCAT('Kurs ',c.seq), '2024-01-01', 15 FROM seq_1_to_5 l CROSS JOIN seq_1_to_30 c")
            .arg(id("KL", QStringLiteral("c.seq"))));
    run(QStringLiteral(
            "INSERT INTO tab_kurs_serien (Serien_ID, Kurs_ID, Standort_ID, GueltigAb, Zeit_Start, Zeit_Ende, "
            "SerieIntervall) SELECT %1, Kurs_ID, Standort_ID, '2024-01-01' + INTERVAL MOD(n,7) DAY, "
            "420+MOD(n*53,780), 465+MOD(n*53,780), 2 FROM (SELECT Kurs_ID, Standort_ID, "
            "CAST(RIGHT(Kurs_ID,8) AS UNSIGNED)*2-2+s.seq n FROM tab_kurse CROSS JOIN seq_1_to_2 s) c")
            .arg(id("TM", QStringLiteral("n"))));
    run(QStringLiteral("INSERT INTO tab_kurse_zuordnungen (RKV_ID, Standort_ID, Serien_ID, GueltigAb, GueltigBis) "
                       "SELECT Rezept_ID, StandortID, %1, '2024-01-01', NULL FROM tab_rezepte WHERE RezeptArtID=1 AND "
                       "CAST(RIGHT(Rezept_ID,8) AS UNSIGNED)<=20000")
            .arg(id("TM", QStringLiteral("1+MOD(CAST(RIGHT(Rezept_ID,8) AS UNSIGNED),60)"))));

    // Remarks and contacts.
    run(QStringLiteral("INSERT INTO tab_kunden_bemerkungen (Kunden_ID, Standort_ID, Erfasser_ID, Erfass_Datum, "
                       "Bemerkung, Faellig, Erledigt) SELECT %1, %2, 1, '2025-01-01 08:00:00' + INTERVAL seq MINUTE, "
                       "CONCAT('Bemerkung ',seq), '2025-07-01', MOD(seq,4) FROM seq_1_to_100000 WHERE MOD(seq,3)=1")
            .arg(id("KN", QStringLiteral("seq")), CustomerLocation.arg(QStringLiteral("seq"))));
    run(QStringLiteral("INSERT INTO tab_kontakte (Kontakt_ID, StandortID, KAM_ID, Kontaktart_ID, Kontakt) SELECT %1, "
                       "%2, %3, IF(MOD(seq,2)=0,3,1), IF(MOD(seq,2)=0,CONCAT('kunde',seq,'@example.org'),"
                       "CONCAT('030 ',seq)) FROM seq_1_to_100000 WHERE MOD(seq,2)=0")
            .arg(id("KO", QStringLiteral("seq")), CustomerLocation.arg(QStringLiteral("seq")),
                 id("KN", QStringLiteral("seq"))));

    fillBilling(run, day);
    fillStaff(db);
    fillCalendars(db);
    fillBillingRuns(db);
    fillContracts(db);
    // Written past the visit writers: the month counts from all visits at once (version 8), and
    // their prescriptions' customer and fee position (version 9).
    run(SqlFillVisitMonths());
    run(SqlFillVisitMonthPrescriptions());
    // And the billing states from all stages at once (version 11).
    run(SqlRefreshAllBillingStates());
    db.select(QStringLiteral("ANALYZE TABLE tab_besuchsverlauf_monate"));

    run(QStringLiteral("CREATE TABLE bench_provider_version (version INT NOT NULL)"));
    run(QStringLiteral("INSERT INTO bench_provider_version VALUES (%1)").arg(Version));
}

} // namespace

namespace LargeProvider {

QDate Day()
{
    return QDate(2025, 6, 12);
}

void ResetContractTerms(DbConnection& db)
{
    const auto run = [&db](const QString& sql) { db.execute(sql); };
    const QString n = QStringLiteral("CAST(RIGHT(Vertrag_ID,8) AS UNSIGNED)");
    const QString day = QStringLiteral("'%1'").arg(Day().toString(Qt::ISODate));
    const QString laufzeiten = ChangedContracts.arg(QStringLiteral("Vertrag_ID"));
    run(QStringLiteral("DELETE FROM tab_vertraege_laufzeit WHERE Laufzeit_ID>1 AND ") + laufzeiten);
    // 100 pauses begin on the day, 100 notice deadlines have passed (end 30 June), 100 ends have
    // passed; the bound ones keep their row as made.
    run(QStringLiteral("UPDATE tab_vertraege_laufzeit SET LaufzeitStatus='0', PauseBeginn=IF(%1<=1100,%2,NULL), "
                       "PauseEnde=IF(%1<=1100,%2 + INTERVAL 20 DAY,NULL), PauseGrund=IF(%1<=1100,'1',NULL), "
                       "PauseModus=NULL, KuendigungIntervall=IF(%1 BETWEEN 1101 AND 1200 OR (%1>12000 AND "
                       "MOD(%1,5)=0),'0012',NULL), VerlaengerungIntervall=IF(%1 BETWEEN 1101 AND 1200 OR (%1>12000 "
                       "AND MOD(%1,5)=0),'0013',NULL), VertragGueltigBis=CASE WHEN %1<=1100 OR %1>12000 THEN "
                       "'2026-12-31' WHEN %1<=1200 THEN LAST_DAY(%2) ELSE %2 - INTERVAL 1 DAY END WHERE Laufzeit_ID=1 "
                       "AND ")
            .arg(n, day) +
        laufzeiten);
    run(QStringLiteral("UPDATE tab_vertraege v JOIN tab_vertraege_laufzeit l ON l.Vertrag_ID=v.Rezept_ID AND "
                       "l.Standort_ID=v.StandortID AND l.Laufzeit_ID=1 SET v.istFertig=0, v.FertigDatum=NULL, "
                       "v.GueltigBis=l.VertragGueltigBis WHERE ") +
        ChangedContracts.arg(QStringLiteral("v.Rezept_ID")));
    run(QStringLiteral("UPDATE tab_vertrag_leistungen SET GueltigBis=NULL WHERE Rezept_ID BETWEEN 'VG00012001' AND "
                       "'VG00012050'"));
    // The prescriptions of contracts 12,001 to 12,050 were cancelled a week before the day.
    run(QStringLiteral("UPDATE tab_rezepte r JOIN tab_vertraege v ON v.Verordnung_ID=r.Rezept_ID AND "
                       "v.StandortID=r.StandortID SET r.AbgebrochenAm=%1 - INTERVAL 7 DAY WHERE v.Rezept_ID BETWEEN "
                       "'VG00012001' AND 'VG00012050'")
            .arg(day));
}

QString Ensure()
{
    DbConnection admin(QStringLiteral("bench_provider_admin"));
    admin.open(TestServerParams());
    const bool made =
        admin
            .scalar(QStringLiteral("SELECT COUNT(*) FROM information_schema.tables WHERE table_schema = '") + Database +
                    QStringLiteral("' AND table_name = 'bench_provider_version'"))
            .toInt() == 1;
    const int version = made ? admin
                                   .scalar(QStringLiteral("SELECT MAX(version) FROM ") + Database +
                                           QStringLiteral(".bench_provider_version"))
                                   .toInt()
                             : 0;
    if (version < OldestUpgradableVersion || version > Version) {
        std::fprintf(stderr, "Erzeuge %s (einige Minuten) ...\n", qPrintable(Database));
        admin.execute(QStringLiteral("DROP DATABASE IF EXISTS ") + Database);
        admin.execute(QStringLiteral("CREATE DATABASE ") + Database +
                      QStringLiteral(" CHARACTER SET utf8mb4 COLLATE utf8mb4_unicode_ci"));
        {
            DbConnection filler(QStringLiteral("bench_provider_fill"));
            filler.open(TestServerParams(Database));
            fill(filler);
        }
        TakeStateBeforeBenchmarks(Database);
        return Database;
    }
    // The rows are kept; the program's schema steps since they were made (a key, the billing state)
    // run on them: making them anew takes long, and the steps lead a provider's own database the same way.
    DbConnection upgrade(QStringLiteral("bench_provider_upgrade"));
    upgrade.open(TestServerParams(Database));
    if (ReadSchemaVersion(upgrade) < SchemaVersionOfProgram()) {
        std::fprintf(stderr, "Bringe %s auf Schema-Version %d ...\n", qPrintable(Database), SchemaVersionOfProgram());
        UpgradeSchema(upgrade, BuiltInUpgradeSteps());
    }
    if (version < Version)
        upgrade.execute(QStringLiteral("UPDATE bench_provider_version SET version=%1").arg(Version));
    TakeStateBeforeBenchmarks(Database);
    return Database;
}

void ProvideRunCases(DbConnection& db)
{
    db.execute(QStringLiteral("INSERT INTO tab_rezepte_ar (Rezept_ID, Standort_ID, AR_Bis, Stufe, AR_Datum, IK_lfd, "
                              "Signatur_ID_UEL, Signatur_ID_LEB) SELECT r.Rezept_ID, r.StandortID, '2999-12-31', "
                              "'bereitTA', TIMESTAMP('%1' - INTERVAL 1 DAY, '16:00:00'), 1, %2, %3 FROM tab_rezepte r "
                              "WHERE r.Rezept_ID>='RR00200001' AND NOT EXISTS(SELECT 1 FROM tab_rezepte_ar a WHERE "
                              "a.Rezept_ID=r.Rezept_ID AND a.Standort_ID=r.StandortID)")
                   .arg(Day().toString(Qt::ISODate), id("UL", QStringLiteral("r.StandortID")),
                        id("LB", QStringLiteral("r.StandortID"))));
    db.execute(SqlRefreshBillingStates(QStringLiteral(" AND r.Rezept_ID>='RR00200001'")));
}

} // namespace LargeProvider

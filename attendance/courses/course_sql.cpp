/*
 * Composes the MySQL texts for the course editor, the participant assignment, the course plan and
 * the course assignment of a service; nothing is executed here. The builders collect lines,
 * choosing tables and conditions by service kind or for a new record, and return them as one
 * string. The shared fragments depend on fixed table aliases: r is the prescription or contract, k
 * its customer, ks the series and kuzu the assignment. String ids are inserted through sqlfString,
 * days through sqlfDate and numbers through QString::number, and a new condition needs the same
 * treatment.
 */
#include "attendance/courses/course_sql.h"

#include <QStringList>

#include "data/core/sql_literals.h"
#include "data/domain/course_dates_sql.h"
#include "data/domain/prescription_kinds.h"
#include "data/domain/visit_records.h"

namespace {

// Ends every line with a break, the last one included, so finished texts can be joined with +
// without two keywords running together.
QString lines(const QStringList& l)
{
    QString text;
    for (const QString& line : l)
        text += line + QStringLiteral("\r\n");
    return text;
}

// The used units of the service r (a prescription, physiotherapy prescription or contract).
const QString kUsedUnits = QStringLiteral("(SELECT COUNT(*) FROM tab_besuchsverlauf v WHERE v.RKV_ID=r.Rezept_ID "
                                          "AND v.StandortID=r.StandortID AND ") +
                           SqlUsedUnit(QStringLiteral("v")) + QLatin1Char(')');
// The day of the service's first used unit, "dd.mm.yyyy" (empty without one).
const QString kFirstVisit =
    QStringLiteral("IFNULL(DATE_FORMAT((SELECT MIN(v.Datum) FROM tab_besuchsverlauf v WHERE v.RKV_ID=r.Rezept_ID "
                   "AND v.StandortID=r.StandortID AND ") +
    SqlUsedUnit(QStringLiteral("v")) + QStringLiteral("),\"%d.%m.%Y\"),\"\")");
// Needs the alias k. CONCAT_WS skips NULL but not empty strings, so NULLIF keeps an empty suffix
// from leaving a trailing blank: A, B and no suffix give "A, B", with suffix C "A, B C".
const QString kKunde =
    QStringLiteral("CONCAT_WS(\", \",k.Name_2,CONCAT_WS(\" \",k.Name_1,NULLIF(k.Namenszusatz,\"\")))");
// All contacts of the customer k in one column, so that joining them does not multiply the
// participant rows. It is NULL for a customer without contacts.
const QString kKontakt = QStringLiteral("(SELECT GROUP_CONCAT(ko.Kontakt SEPARATOR \" oder \") FROM tab_kontakte ko "
                                        "WHERE ko.KAM_ID=k.Kunden_ID AND ko.StandortID=k.StandortID)");

// The assignments of the series that run on the day, of a series that runs on the day, joined
// to the service r of the table and its customer k.
QStringList runningAssignments(const QString& table, int standort, const QString& serienId, const QDate& day)
{
    const QString d = sqlfDate(true, day);
    // Returns everything from FROM onwards, to be put after a select list that uses r, k, ks and
    // kuzu. The inner join on the service table drops assignments whose service is in another
    // table, so callers run it once for each table and unite the results. Both the assignment and
    // the series must cover the day, with both bounds included and a NULL end meaning open: valid
    // from the 1st to the 31st still counts on the 31st, but not on the day after.
    return {QStringLiteral("FROM tab_kurse_zuordnungen kuzu"),
            QStringLiteral("INNER JOIN tab_kurs_serien ks USING(Serien_ID,Standort_ID)"),
            QStringLiteral("INNER JOIN ") + table +
                QStringLiteral(" r ON r.Rezept_ID=kuzu.RKV_ID AND r.StandortID=kuzu.Standort_ID"),
            QStringLiteral("INNER JOIN tab_kunden k ON k.Kunden_ID=r.Kunden_ID AND k.StandortID=r.StandortID"),
            QStringLiteral("WHERE 1"),
            QStringLiteral("AND ks.Standort_ID = ") + QString::number(standort),
            QStringLiteral("AND ks.Serien_ID = ") + sqlfString(serienId, true),
            QStringLiteral("AND kuzu.GueltigAb <= ") + d,
            QStringLiteral("AND (kuzu.GueltigBis IS NULL OR kuzu.GueltigBis >= ") + d + u')',
            QStringLiteral("AND ks.GueltigAb <= ") + d,
            QStringLiteral("AND (ks.GueltigBis IS NULL OR ks.GueltigBis >= ") + d + u')'};
}

// The three service tables as kinds: (table, kinds) of the open services of a location.
QString openServicesByKind(int standort)
{
    const QString location = QString::number(standort);
    // One row for each kind that has an open service. The branches cover separate kinds (1 and 2,
    // 3 and 5, 4), so UNION ALL cannot produce duplicates. The contract branch has no GROUP BY;
    // its HAVING COUNT(*) > 0 suppresses the single row that an aggregate query would otherwise
    // return even without contracts.
    return lines({
        QStringLiteral("SELECT r.RezeptArtID, IF(r.RezeptArtID=1,\"Rehabilitationssport\",\"Funktionstraining\") "
                       "Kategorie FROM tab_rezepte r"),
        QStringLiteral("WHERE r.StandortID = ") + location,
        QStringLiteral("AND r.RezeptArtID IN (1,2) AND (r.istFertig = 0 OR r.AR3_Datum IS NULL)"),
        QStringLiteral("GROUP BY r.RezeptArtID"),
        QStringLiteral("UNION ALL"),
        QStringLiteral("SELECT r.RezeptArtID, IF(r.RezeptArtID=3,\"Physiotherapie\",\"Ergotherapie\") Kategorie FROM "
                       "tab_rezepte_pt r"),
        QStringLiteral("WHERE r.StandortID = ") + location,
        QStringLiteral("AND r.RezeptArtID IN (3,5) AND r.istFertig = 0"),
        QStringLiteral("GROUP BY r.RezeptArtID"),
        QStringLiteral("UNION ALL"),
        QStringLiteral("SELECT 4 RezeptArtID, \"Vertragskunden\" Kategorie FROM tab_vertraege r"),
        QStringLiteral("WHERE r.StandortID = ") + location,
        QStringLiteral("AND r.istFertig = 0 AND ((r.GueltigAb IS NOT NULL AND r.GueltigBis IS NULL) OR r.GueltigBis "
                       "> CURDATE())"),
        QStringLiteral("HAVING COUNT(*) > 0"),
    });
}

} // namespace

// ---------------------------------------------------------------- course and series editor

QString SqlKurs(const QString& kursId, int standort, bool isNew)
{
    // WHERE 0 yields no rows but still all columns of the table, so a new course has the same
    // fields as an existing one.
    if (isNew)
        return lines({QStringLiteral("SELECT * FROM tab_kurse"), QStringLiteral("WHERE 0")});
    return lines({QStringLiteral("SELECT * FROM tab_kurse"), QStringLiteral("WHERE 1"),
                  QStringLiteral("AND Kurs_ID = ") + sqlfString(kursId, true),
                  QStringLiteral("AND Standort_ID = ") + QString::number(standort)});
}

QString SqlKursSerien(const QString& kursId, int standort, bool isNew)
{
    // Zeit_Start and Zeit_Ende are minutes after midnight; 570 becomes today at 09:30. The date
    // part of Beginn and Ende is just the day of the query, so only their time of day carries
    // meaning.
    QStringList l{QStringLiteral("SELECT ks.*"),
                  QStringLiteral(",CAST(TIMESTAMPADD(MINUTE,ks.Zeit_Start,CURDATE()) AS DATETIME) Beginn"),
                  QStringLiteral(",CAST(TIMESTAMPADD(MINUTE,ks.Zeit_Ende,CURDATE()) AS DATETIME) Ende"),
                  QStringLiteral("FROM tab_kurs_serien ks")};
    if (isNew) {
        // As in SqlKurs, a new course gets the columns without rows. The ORDER BY appended below
        // is valid after either branch.
        l << QStringLiteral("WHERE 0");
    } else {
        l << QStringLiteral("WHERE 1") << QStringLiteral("AND ks.Kurs_ID = ") + sqlfString(kursId, true)
          << QStringLiteral("AND ks.Standort_ID = ") + QString::number(standort);
    }
    l << QStringLiteral("ORDER BY ks.GueltigAb, ks.Zeit_Start");
    return lines(l);
}

QString SqlIntervalle()
{
    // The ids are text, not numbers, and the column names come from the first SELECT.
    return lines({QStringLiteral("SELECT \"1\" ID, \"täglich\" Intervall"),
                  QStringLiteral("UNION SELECT \"2\", \"wöchentlich\""),
                  QStringLiteral("UNION SELECT \"3\", \"2 wöchentlich\""),
                  QStringLiteral("UNION SELECT \"4\", \"4 wöchentlich\"")});
}

QString SqlKursorte(int standort)
{
    return lines({QStringLiteral("SELECT Kursort_ID, Bezeichnung Kursort, Standort_ID FROM tab_kursorte"),
                  QStringLiteral("WHERE Standort_ID = ") + QString::number(standort),
                  QStringLiteral("ORDER BY Bezeichnung")});
}

QString SqlKursleiter()
{
    // Takes no location: everyone flagged as course leader is offered, wherever they work.
    return lines({QStringLiteral("SELECT Mitarbeiter_ID Kursleiter_ID, CONCAT_WS(\", \",Name_2,Name_1) Kursleiter"),
                  QStringLiteral("FROM tab_mitarbeiter"), QStringLiteral("WHERE KursleiterFlag = 1"),
                  QStringLiteral("ORDER BY Kursleiter")});
}

QString SqlKoronarAerzte()
{
    // The comparison in ORDER BY gives 0 for the prompt row and 1 for the doctors, which keeps the
    // prompt on top whatever the names are.
    return lines(
        {QStringLiteral("SELECT * FROM ("), QStringLiteral("SELECT \"\" Arzt_ID, \"--- Arzt auswählen ---\" Arzt"),
         QStringLiteral("UNION ALL"),
         QStringLiteral("SELECT Arzt_ID, CONCAT_WS(\", \",Name_1,Name_2) FROM tab_aerzte WHERE Koronarsport = 1"),
         QStringLiteral(") a"), QStringLiteral("ORDER BY Arzt_ID <> \"\", Arzt")});
}

// ---------------------------------------------------------------- participant assignment

QString SqlKundenkategorien(int standort)
{
    // The same subquery is used twice, first counted to choose the prompt's wording and then
    // listed. COUNT(*) returns a row even over nothing, so the prompt row with id 0 is there in
    // both cases. With open contracts as the only services the result is two rows: 0 with the
    // prompt to choose, then 4 "Vertragskunden".
    const QString kinds = openServicesByKind(standort);
    return lines({QStringLiteral("SELECT 0 RezeptArtID, IF(COUNT(*) > 0,\"--- Kundenkategorie auswählen ---\","
                                 "\"--- Keine Daten vorhanden ---\") Kategorie FROM (")}) +
           kinds + lines({QStringLiteral(") c"), QStringLiteral("UNION ALL"), QStringLiteral("SELECT * FROM (")}) +
           kinds + lines({QStringLiteral(") c2"), QStringLiteral("ORDER BY RezeptArtID <> 0, Kategorie")});
}

QString SqlKundenDerKategorie(int standort, int kind)
{
    // The kind is selected as a constant, so each row carries the category it was asked for. Every
    // branch of the switch must add its own WHERE, because the conditions appended after it begin
    // with AND.
    const QString location = QString::number(standort);
    QStringList l{QStringLiteral("SELECT ") + QString::number(kind) + QStringLiteral(" RezeptArtID"),
                  QStringLiteral(",k.StandortID"), QStringLiteral(",k.Kunden_ID"),
                  QStringLiteral(",CONCAT_WS(\", \",k.Name_2,k.Name_1) Kunde"), QStringLiteral("FROM tab_kunden k")};
    switch (kind) {
    case 1:
    case 2:
        // LEAST caps the used units at the approved number, so the remainder never drops below 0:
        // 50 approved and 53 used give 50 - 50 = 0 and the prescription no longer counts, while 49
        // used leave 1.
        l << QStringLiteral("INNER JOIN tab_rezepte r ON r.Kunden_ID=k.Kunden_ID AND r.StandortID=k.StandortID")
          << QStringLiteral("WHERE 1") << QStringLiteral("AND r.RezeptArtID = ") + QString::number(kind)
          << QStringLiteral("AND (r.GueltigBis IS NULL OR r.GueltigBis >= CURDATE())")
          << QStringLiteral("AND (r.istFertig = 0 OR r.AR3_Datum IS NOT NULL)")
          << QStringLiteral("AND r.Anzahl - LEAST(r.Anzahl,") + kUsedUnits + QStringLiteral(") > 0");
        break;
    case 3:
    case 5:
        // Therapy prescriptions are judged without a validity date. The larger of the two counts
        // decides: VM1 = 6, VM2 = 10 and 7 used units leave 3, so the customer is listed; with 12
        // used the remainder is 0.
        l << QStringLiteral("INNER JOIN tab_rezepte_pt r ON r.Kunden_ID=k.Kunden_ID AND r.StandortID=k.StandortID")
          << QStringLiteral("WHERE 1") << QStringLiteral("AND r.RezeptArtID = ") + QString::number(kind)
          << QStringLiteral("AND r.istFertig = 0")
          << QStringLiteral("AND GREATEST(r.VM1,r.VM2) - LEAST(GREATEST(r.VM1,r.VM2),") + kUsedUnits +
                 QStringLiteral(") > 0");
        break;
    case 4:
        // Contracts have no approved number, so only their dates count. The start must be set but
        // is not compared with today, so a contract that begins later is included; one that ends
        // today still is too.
        l << QStringLiteral("INNER JOIN tab_vertraege r ON r.Kunden_ID=k.Kunden_ID AND r.StandortID=k.StandortID")
          << QStringLiteral("WHERE 1") << QStringLiteral("AND r.istFertig = 0")
          << QStringLiteral("AND r.GueltigAb IS NOT NULL")
          << QStringLiteral("AND (r.GueltigBis IS NULL OR r.GueltigBis >= CURDATE())");
        break;
    default:
        // An unknown kind gives an empty list with the usual columns; the AND conditions that
        // follow remain valid SQL.
        l << QStringLiteral("WHERE 0");
        break;
    }
    // A customer may have several matching services; the grouping reduces them to one row for each
    // customer.
    l << QStringLiteral("AND k.StandortID = ") + location << QStringLiteral("AND k.IstAktiv = 1")
      << QStringLiteral("GROUP BY k.StandortID, k.Kunden_ID") << QStringLiteral("ORDER BY Kunde");
    return lines(l);
}

QString SqlLeistungenDesKunden(int standort, const QString& kundenId, int kind)
{
    // Shared by the prescription and contract branches, so finished services are left out in both.
    const QString where = QStringLiteral("WHERE r.Kunden_ID = ") + sqlfString(kundenId, true) +
                          QStringLiteral(" AND r.StandortID = ") + QString::number(standort) +
                          QStringLiteral(" AND r.istFertig = 0");
    switch (kind) {
    case raRehasport:
    case raFunktionstraining:
    case raPhysiotherapie:
    case raErgotherapie: {
        // Physiotherapy approves the greater of its two remedies' counts.
        const bool physio = IsTherapyKind(kind);
        // The remainder is tested in HAVING because AnzTN is a select alias, which WHERE cannot
        // refer to. 50 approved with 49 used is listed, with 50 used it is not. The NULL
        // Vertragsmodell keeps the columns the same as in the contract branch.
        return lines({QStringLiteral("SELECT r.StandortID, r.Rezept_ID, ") + kUsedUnits +
                          QStringLiteral(" AnzTN, r.RezeptArtID Leistung_ID, ") +
                          (physio ? QStringLiteral("GREATEST(r.VM1,r.VM2)") : QStringLiteral("r.Anzahl")) +
                          QStringLiteral(" Anzahl, CAST(NULL AS CHAR) Vertragsmodell"),
                      QStringLiteral("FROM ") +
                          (physio ? QStringLiteral("tab_rezepte_pt") : QStringLiteral("tab_rezepte")) +
                          QStringLiteral(" r"),
                      where, QStringLiteral("AND r.RezeptArtID = ") + QString::number(kind),
                      QStringLiteral("HAVING Anzahl - AnzTN > 0"), QStringLiteral("ORDER BY r.Rezept_ID")});
    }
    case 4:
        // Anzahl is a constant 0 here, so a test for remaining units like the one above would
        // remove every contract. The LEFT JOIN keeps contracts whose model is not found, with a
        // NULL Vertragsmodell.
        return lines({QStringLiteral("SELECT r.StandortID, r.Rezept_ID, ") + kUsedUnits +
                          QStringLiteral(" AnzTN, 4 Leistung_ID, 0 Anzahl, vm.Modellname Vertragsmodell"),
                      QStringLiteral("FROM tab_vertraege r"),
                      QStringLiteral("LEFT JOIN tab_vertragsmodelle vm ON vm.VM_ID=r.VM_ID"), where,
                      QStringLiteral("ORDER BY r.Rezept_ID")});
    default:
        // No rows, but the same column names as the other branches, so whoever reads the result
        // finds its fields for an unknown kind as well.
        return lines({QStringLiteral("SELECT 0 StandortID, \"\" Rezept_ID, 0 AnzTN, 0 Leistung_ID, 0 Anzahl, "
                                     "CAST(NULL AS CHAR) Vertragsmodell"),
                      QStringLiteral("FROM DUAL WHERE 0")});
    }
}

QString SqlKurseMitSerien(int standort, const QString& onlyKursId)
{
    // The inner join leaves out courses without a series, and the grouping returns a course with
    // several series once. Courses of the same name are ordered by their earliest start and then
    // their earliest end, which may come from different series.
    QStringList l{QStringLiteral("SELECT ku.Standort_ID, ku.Kurs_ID, ku.Bezeichnung"),
                  QStringLiteral("FROM tab_kurse ku"),
                  QStringLiteral("INNER JOIN tab_kurs_serien ks USING(Kurs_ID,Standort_ID)"),
                  QStringLiteral("WHERE ku.Standort_ID = ") + QString::number(standort)};
    // An empty id means no restriction: all courses of the location that have series are returned.
    if (!onlyKursId.isEmpty())
        l << QStringLiteral("AND ku.Kurs_ID = ") + sqlfString(onlyKursId, true);
    l << QStringLiteral("GROUP BY ku.Standort_ID, ku.Kurs_ID")
      << QStringLiteral("ORDER BY ku.Bezeichnung, MIN(ks.Zeit_Start), MIN(ks.Zeit_Ende)");
    return lines(l);
}

QString SqlKurstermineDerWoche(int standort, const QString& kursId, const QDate& monday)
{
    // The preset order is cleared because the text becomes a subquery and the outer query sorts by
    // Beginn. The range is the given day plus six, so a Monday the 3rd reaches to Sunday the 9th;
    // the day is not adjusted, so the caller has to pass a Monday. TmpAFP is added as an integer
    // column filled with NULL.
    CourseDatesOptions options = ParticipantAssignmentDates(kursId);
    options.orderBy.clear();
    return QStringLiteral("SELECT Kurstermine.*, CAST(NULL AS SIGNED) TmpAFP FROM (\r\n") +
           SqlCourseDates(standort, options, monday, monday.addDays(6)) +
           QStringLiteral(") Kurstermine\r\nORDER BY Beginn\r\n");
}

QString SqlTeilnehmerZuweisung(int standort, const QString& serienId, const QDate& day)
{
    // The three united SELECTs need the same columns in the same order, so the common ones stand
    // in these two fragments, with VRE between them. Here GueltigAb and GueltigBis belong to the
    // assignment, while the VO_ pair holds the validity of the series.
    const QString common = QStringLiteral("SELECT k.StandortID Standort_ID, ks.GueltigAb VO_GueltigAb, ks.GueltigBis "
                                          "VO_GueltigBis, kuzu.GueltigAb, kuzu.GueltigBis, kuzu.RKV_ID, "
                                          "kuzu.Serien_ID, k.Kunden_ID, ") +
                           kKunde + QStringLiteral(" Kunde");
    const QString tail = QStringLiteral(",") + kKontakt + QStringLiteral(" Kontakt, \"R\" Bereich, 0 BZ");
    QStringList l{QStringLiteral("SELECT * FROM (")};
    // The remainder is not capped here, unlike in SqlKundenDerKategorie: 50 approved and 52 used
    // show as -2.
    l << common << QStringLiteral(",IF(r.RezeptArtID IN (1,2), r.Anzahl - ") + kUsedUnits + QStringLiteral(", 0) VRE")
      << tail << runningAssignments(QStringLiteral("tab_rezepte"), standort, serienId, day);
    l << QStringLiteral("UNION ALL") << common
      << QStringLiteral(",IF(r.RezeptArtID IN (3,5), r.VM1 - ") + kUsedUnits + QStringLiteral(", 0) VRE") << tail
      << runningAssignments(QStringLiteral("tab_rezepte_pt"), standort, serienId, day);
    // Contracts have no approved units, so VRE is a fixed 0 that only fills the column.
    l << QStringLiteral("UNION ALL") << common << QStringLiteral(",0 VRE") << tail
      << runningAssignments(QStringLiteral("tab_vertraege"), standort, serienId, day);
    l << QStringLiteral(") Teilnehmer") << QStringLiteral("ORDER BY Kunde");
    return lines(l);
}

QString SqlVertragsmodell(const QString& vertragId, int standort)
{
    // The inner join returns no row for a contract whose model is not found. Contracts carry their
    // key in Rezept_ID, like the prescriptions.
    return lines({QStringLiteral("SELECT vm.Modellname FROM tab_vertraege v"),
                  QStringLiteral("INNER JOIN tab_vertragsmodelle vm ON vm.VM_ID=v.VM_ID"),
                  QStringLiteral("WHERE v.Rezept_ID = ") + sqlfString(vertragId, true),
                  QStringLiteral("AND v.StandortID = ") + QString::number(standort)});
}

// ---------------------------------------------------------------- course plan

QString SqlStandorte()
{
    return lines(
        {QStringLiteral("SELECT Standort_ID, Bezeichnung FROM tab_standorte"), QStringLiteral("ORDER BY Standort_ID")});
}

QString SqlKursortFilter(int standort)
{
    // For location 0, which CurrentStandortId gives while none is open, the two location
    // conditions exclude each other and only the prompt row remains. Its id 0 makes the first sort
    // expression 0, so it comes first.
    return lines({QStringLiteral("SELECT * FROM ("),
                  QStringLiteral("SELECT 0 Kursort_ID, \"-- Kursort auswählen --\" Kursort"),
                  QStringLiteral("UNION ALL"),
                  QStringLiteral("SELECT Kursort_ID, Bezeichnung FROM tab_kursorte WHERE Standort_ID = ") +
                      QString::number(standort) + QStringLiteral(" AND Standort_ID <> 0"),
                  QStringLiteral(") o"), QStringLiteral("ORDER BY Kursort_ID <> 0, Kursort")});
}

QString SqlKursleiterFilter()
{
    // The prompt's id consists of blanks; the sort trims it before comparing, which puts the
    // prompt ahead of the leaders.
    return lines({QStringLiteral("SELECT * FROM ("),
                  QStringLiteral("SELECT \"          \" Kursleiter_ID, \"-- Kursleiter auswählen --\" Kursleiter"),
                  QStringLiteral("UNION ALL"),
                  QStringLiteral("SELECT Mitarbeiter_ID, CONCAT_WS(\", \",Name_2,Name_1) FROM tab_mitarbeiter WHERE "
                                 "KursleiterFlag = 1"),
                  QStringLiteral(") l"), QStringLiteral("ORDER BY TRIM(Kursleiter_ID) <> \"\", Kursleiter")});
}

QString SqlTeilnehmerKursplan(int standort, const QString& serienId, const QDate& day)
{
    // The date itself comes along for the participant list's heading.
    const QString d = sqlfDate(true, day);
    // Beginn and Ende are the given day plus the series' minutes, so 1110 becomes 18:30 on that
    // day. The series' own title is preferred and the course title used when it is empty or NULL.
    // Unlike in SqlTeilnehmerZuweisung, GueltigAb and GueltigBis are those of the series.
    const QString common =
        QStringLiteral("SELECT k.StandortID Standort_ID, ks.GueltigAb, ks.GueltigBis, kuzu.RKV_ID, kuzu.Serien_ID, "
                       "k.Kunden_ID, ") +
        kKunde + QStringLiteral(" Kunde, CAST(TIMESTAMPADD(MINUTE,ks.Zeit_Start,") + d +
        QStringLiteral(") AS DATETIME) Beginn, CAST(TIMESTAMPADD(MINUTE,ks.Zeit_Ende,") + d +
        QStringLiteral(") AS DATETIME) Ende, (SELECT IFNULL(NULLIF(ks.Bezeichnung,\"\"),ku.Bezeichnung) FROM tab_kurse "
                       "ku WHERE ku.Kurs_ID=ks.Kurs_ID AND ku.Standort_ID=ks.Standort_ID) Kursbezeichnung");
    // Only remarks with the lowest bit of Erledigt clear are joined. In MySQL & binds tighter than
    // =, unlike in C++, so the test reads (Erledigt&1)=0 without parentheses.
    const QString tail =
        QStringLiteral(",") + kKontakt +
        QStringLiteral(" Kontakt, (SELECT GROUP_CONCAT(bm.Bemerkung SEPARATOR \" | \") FROM tab_kunden_bemerkungen bm "
                       "WHERE bm.Kunden_ID=k.Kunden_ID AND bm.Standort_ID=k.StandortID AND bm.Erledigt&1=0) "
                       "Bemerkungen, 0 BZ");
    // VRE_ET packs two values into one text, the units left and the day of the first visit, split
    // by "|": 50 approved and 12 used give "38|" and the day. For kind 2, 24 days of validity are
    // 3 full weeks, and at 2 visits a week that gives "6|", the day and "*"; an expired one gives
    // 0. The first visit has to be a text even when there is none, since CONCAT turns NULL as soon
    // as one part is NULL.
    QStringList l{QStringLiteral("SELECT * FROM (")};
    // Functional training counts the weeks left times the visits per week, marked with "*".
    l << common << QStringLiteral(",\"Verordnung\" Bereich, r.GueltigBis VO_gueltigBis")
      << QStringLiteral(",CASE r.RezeptArtID")
      << QStringLiteral("WHEN 1 THEN CONCAT(r.Anzahl - ") + kUsedUnits + QStringLiteral(",\"|\",") + kFirstVisit + u')'
      << QStringLiteral("WHEN 2 THEN CONCAT(GREATEST(0,DATEDIFF(r.GueltigBis,CURDATE()) DIV 7) * "
                        "r.DurchfuehrungProWoche,\"|\",") +
             kFirstVisit + QStringLiteral(",\"*\")")
      << QStringLiteral("ELSE NULL END VRE_ET") << tail
      << runningAssignments(QStringLiteral("tab_rezepte"), standort, serienId, day);
    // This branch selects no end of validity; the cast NULL keeps the column a date in the union.
    l << QStringLiteral("UNION ALL") << common
      << QStringLiteral(",\"Rezept\" Bereich, CAST(NULL AS DATE) VO_gueltigBis")
      << QStringLiteral(",CONCAT(GREATEST(r.VM1,r.VM2) - ") + kUsedUnits + QStringLiteral(",\"|\",") + kFirstVisit +
             QStringLiteral(") VRE_ET")
      << tail << runningAssignments(QStringLiteral("tab_rezepte_pt"), standort, serienId, day);
    // Contracts put a constant "0" before the separator, so the text has the same two parts as in
    // the other branches.
    l << QStringLiteral("UNION ALL") << common << QStringLiteral(",\"Vertrag\" Bereich, r.GueltigBis VO_gueltigBis")
      << QStringLiteral(",CONCAT(\"0\",\"|\",") + kFirstVisit + QStringLiteral(") VRE_ET") << tail
      << runningAssignments(QStringLiteral("tab_vertraege"), standort, serienId, day);
    l << QStringLiteral(") Teilnehmer") << QStringLiteral("ORDER BY Kunde");
    return lines(l);
}

// ---------------------------------------------------------------- course assignment of a service

QString SqlLeistungskopf(const QString& rkvId, const QString& kundenId, int standort, int kind)
{
    // A kind without a prescription table is treated as a contract. The service, customer and
    // location must all match, so a service id paired with another customer gives no row. Finished
    // services are found as well, because istFertig is not tested.
    QString table = PrescriptionTable(kind);
    if (table.isEmpty())
        table = QStringLiteral("tab_vertraege");
    return lines(
        {QStringLiteral("SELECT r.Rezept_ID, r.StandortID, r.Kunden_ID, CONCAT_WS(\" \",k.Name_2,k.Name_1) Kunde"),
         QStringLiteral("FROM ") + table + QStringLiteral(" r"),
         QStringLiteral("INNER JOIN tab_kunden k ON k.Kunden_ID=r.Kunden_ID AND k.StandortID=r.StandortID"),
         QStringLiteral("WHERE 1"), QStringLiteral("AND r.Rezept_ID = ") + sqlfString(rkvId, true),
         QStringLiteral("AND r.Kunden_ID = ") + sqlfString(kundenId, true),
         QStringLiteral("AND r.StandortID = ") + QString::number(standort)});
}

QString SqlKurszuordnungenDesKunden(const QString& kundenId, int standort, bool withPast)
{
    // Sorts the week from Monday to Sunday. DAYOFWEEK counts from Sunday = 1, so Monday gives 2 -
    // 2 = 0 and Saturday 5, while Sunday gives -1, which &7 turns into 7 and so puts last. The
    // inner query must supply Kurstag, Zeit_Start and GueltigAb.
    return lines({QStringLiteral("SELECT * FROM (")}) + SqlCustomerCourseAssignments(kundenId, standort, withPast) +
           lines(
               {QStringLiteral(") Kuzu"), QStringLiteral("ORDER BY (DAYOFWEEK(Kurstag)-2)&7, Zeit_Start, GueltigAb")});
}

QString SqlUeberschneidungen(int standort, const QString& rkvId, const QString& serienId, const QDate& day)
{
    // Counts the assignments of this service to this series that stand in the way on the day; the
    // result is one row, 0 if there are none. For the 10th, one ending on the 10th or later counts
    // and one that ended on the 9th does not; an open-ended one counts if it began by the 10th.
    const QString d = sqlfDate(true, day);
    return lines({QStringLiteral("SELECT COUNT(*) FROM tab_kurse_zuordnungen"), QStringLiteral("WHERE 1"),
                  QStringLiteral("AND Standort_ID = ") + QString::number(standort),
                  QStringLiteral("AND RKV_ID = ") + sqlfString(rkvId, true),
                  QStringLiteral("AND Serien_ID = ") + sqlfString(serienId, true),
                  QStringLiteral("AND (GueltigBis >= ") + d +
                      QStringLiteral(" OR (GueltigBis IS NULL AND GueltigAb <= ") + d + QStringLiteral("))")});
}

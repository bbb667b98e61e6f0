/*
 * Composes the SQL text of the day list and its side panels; no statement is run here. The largest
 * one, the list itself, starts from three visit branches (prescriptions, therapy prescriptions,
 * contracts) joined by UNION ALL, merges them by customer and check-in time, then by customer and
 * check-out time, and on request wraps the result to add customer details. The branches must yield
 * the same columns in the same order, because a union matches them by position. The helpers rely
 * on fixed table aliases (v for the visit, l for its day-list row, k for the customer, kuz for a
 * course assignment), so an alias changed in one place breaks the others. The functions share no
 * state.
 */
#include "attendance/daylist/daylist_sql.h"

#include "data/core/sql_literals.h"
#include "data/domain/domain_sql.h"
#include "data/domain/service_period.h"
#include "data/domain/visit_records.h"
#include "data/domain/visit_week.h"

namespace {

QString number(int value)
{
    return QString::number(value);
}

// The course assignments kuz of a record that hold on the day (an SQL date).
QString assignedOn(const QString& day)
{
    // Both ends count, so an assignment with GueltigAb equal to GueltigBis holds on exactly that
    // day, and a NULL GueltigBis leaves it open-ended. The parentheses keep the OR from swallowing
    // the conditions that callers join on with AND.
    return QStringLiteral("kuz.GueltigAb<=") + day + QStringLiteral(" AND (kuz.GueltigBis>=") + day +
           QStringLiteral(" OR kuz.GueltigBis IS NULL)");
}

// The room, locker and check-out time of a day-list row as the list writes them (its values
// quoted and joined, taken byte by byte).
QString storedAs(const QString& room, const QString& locker, const QString& end)
{
    // QUOTE turns NULL into the bare word NULL, so CONCAT_WS skips no part and a missing time
    // stays distinct from an empty text: room 5, empty locker and no time give '5','',NULL. The
    // cast to BINARY makes the later comparison exact instead of following a collation.
    return QStringLiteral("CAST(CONCAT_WS(\",\",QUOTE(") + room + QStringLiteral("),QUOTE(") + locker +
           QStringLiteral("),QUOTE(") + end + QStringLiteral(")) AS BINARY)");
}

// The columns every branch of the row statement yields, after its own Bereich and DS. Rows to
// append also give the course attendances of the visit v, as the course panel counts them: per
// assignment of its record to the visit's series on the day the series, "+" after it for an
// assignment of that day only; and what its day-list row l holds (NULL without one).
QString branchHead(const QString& recordAlias, const DayListSqlParams& p)
{
    // phys is "1" as soon as the day-list row holds a room, a locker or a time, so a row whose
    // three fields are NULL counts like no row at all.
    QString sql =
        QStringLiteral("SELECT v.Verlauf_ID,") + recordAlias +
        QStringLiteral(".Kunden_ID,v.Datum md,l.Ende,l.Umkleide_ID,l.Schrank_ID,"
                       "IF(l.Umkleide_ID IS NULL AND l.Schrank_ID IS NULL AND l.Ende IS NULL,\"0\",\"1\") phys");
    if (p.appending) {
        // A visit attending series 7 by a lasting assignment and series 9 by a one-day one gives
        // "7,9+"; without attendances Kurse is NULL, which the GROUP_CONCATs above skip. The joins
        // and the day condition mirror those behind A and S in SqlCoursesOfDay and must change
        // together with them. A NULL in stored marks a visit without a day-list row, which the
        // middle level counts.
        sql +=
            QStringLiteral(",(SELECT GROUP_CONCAT(CONCAT(kuz.Serien_ID,IF(kuz.GueltigAb=kuz.GueltigBis,\"+\",\"\")))"
                           " FROM tab_kurse_zuordnungen kuz INNER JOIN tab_besuchsverlauf_details vd ON"
                           " vd.Standort_ID=v.StandortID AND vd.Verlauf_ID=v.Verlauf_ID AND vd.Serien_ID=kuz.Serien_ID"
                           " WHERE kuz.Standort_ID=v.StandortID AND kuz.RKV_ID=v.RKV_ID AND ") +
            assignedOn(sqlfDate(true, p.day)) + QStringLiteral(") Kurse,IF(l.Verlauf_ID IS NULL,NULL,") +
            storedAs(QStringLiteral("l.Umkleide_ID"), QStringLiteral("l.Schrank_ID"), QStringLiteral("l.Ende")) +
            QStringLiteral(") stored");
    }
    return sql;
}

QString branchJoins(const QString& table, const QString& alias)
{
    // The inner join leaves a visit only in the branch whose table holds its record at the same
    // location. The alias given here must be the one passed to branchHead.
    return QStringLiteral("FROM tab_besuchsverlauf v") + SqlJoinDayListRow(QStringLiteral("v"), QStringLiteral("l")) +
           kSqlLineBreak + QStringLiteral("INNER JOIN ") + table + u' ' + alias + QStringLiteral(" ON v.StandortID=") +
           alias + QStringLiteral(".StandortID AND v.RKV_ID=") + alias + QStringLiteral(".Rezept_ID");
}

// Visits of one of the row's prescriptions (by bits) up to the visit's own time.
QString countUpToVisit(const QString& bits)
{
    // The mask goes in as SQL text. The contract branch calls SqlVisitCountUpTo itself, since its
    // mask is computed per service from Leistung_ID and its record is named vg.
    return SqlVisitCountUpTo(QStringLiteral("v.RKV_ID"), QStringLiteral("v.StandortID"), bits,
                             QStringLiteral("v.Datum"));
}

QString visitCondition(const DayListSqlParams& p)
{
    // sqlfDateRange has to supply both bounds with the AND between them, as it directly follows
    // BETWEEN.
    QString w = QStringLiteral("WHERE v.StandortID=") + number(p.standort) + QStringLiteral(" AND v.Datum BETWEEN ") +
                sqlfDateRange(p.day, p.day) + QStringLiteral(" AND ") + SqlUsedUnit(QStringLiteral("v"));
    // When SqlVisitIdList yields no list the condition is left out, because an empty NOT IN() is
    // no valid SQL; the whole day is then read.
    if (p.incremental) {
        // On the bare column the optimizer would weigh a range per shown id (milliseconds for a
        // full day); on an expression it only looks the ids up.
        if (const std::optional<QString> shown = SqlVisitIdList(p.shownVisits))
            w += QStringLiteral(" AND CONCAT(v.Verlauf_ID) NOT IN(") + *shown + QLatin1Char(')');
    }
    return w;
}

QString providerFilter(const DayListSqlParams& p)
{
    // HAVING instead of WHERE, since DL_ID is a column alias of the branch and WHERE can't see it.
    // Each branch therefore has to add DL_ID whenever a provider is set, and this text must follow
    // the WHERE part.
    return p.provider ? kSqlLineBreak + QStringLiteral("HAVING DL_ID=") + sqlfInteger(*p.provider) : QString();
}

QString prescriptionBranch(const DayListSqlParams& p)
{
    // Gives the prescription type and what is left of it. LEAST keeps the remainder from going
    // below 0: type 1 with 50 units and 38 visits gives "1,12", with 52 visits "1,0".
    QString sql = branchHead(QStringLiteral("r"), p) +
                  QStringLiteral(",CONCAT(r.RezeptArtID,\",\",r.Anzahl-LEAST(r.Anzahl,") +
                  countUpToVisit(QStringLiteral("2")) + QStringLiteral(")) Bereich");
    // "-1" stands for a visit whose LEFT JOIN below found no signature. The cast to CHAR gives DS
    // the same type as the NULL the other branches put in this place.
    sql += p.signatures ? QStringLiteral(",CAST(IF(ds.Verlauf_ID IS NULL,\"-1\",v.Verlauf_ID) AS CHAR) DS")
                        : QStringLiteral(",CAST(NULL AS CHAR) DS");
    // DL_ID comes last, after DS, in all three branches; in another position the union would mix
    // it with a different column.
    if (p.provider)
        sql += QStringLiteral(",r.IK_lfd DL_ID");
    sql += kSqlLineBreak + branchJoins(QStringLiteral("tab_rezepte"), QStringLiteral("r"));
    // It must be a LEFT JOIN: an inner one would drop the unsigned visits, the very ones DS has to
    // report.
    if (p.signatures) {
        sql += kSqlLineBreak + QStringLiteral("LEFT JOIN tab_besuchsverlauf_dsig ds ON ds.Verlauf_ID=v.Verlauf_ID AND "
                                              "ds.Standort_ID=v.StandortID");
    }
    return sql + kSqlLineBreak + visitCondition(p) + providerFilter(p);
}

QString therapyBranch(const DayListSqlParams& p)
{
    // Gives the type and the remainders of both remedies: type 3 with VM1 6 and two visits, VM2 4
    // and four visits gives "3,4,0". Nothing caps them here, so a remainder turns negative once
    // more visits are counted than prescribed.
    QString sql = branchHead(QStringLiteral("r"), p) + QStringLiteral(",CONCAT(r.RezeptArtID,\",\",r.VM1-") +
                  countUpToVisit(QStringLiteral("2")) + QStringLiteral(",\",\",r.VM2-") +
                  countUpToVisit(QStringLiteral("4")) + QStringLiteral(") Bereich,CAST(NULL AS CHAR) DS");
    if (p.provider)
        sql += QStringLiteral(",r.IK_lfd DL_ID");
    return sql + kSqlLineBreak + branchJoins(QStringLiteral("tab_rezepte_pt"), QStringLiteral("r")) + kSqlLineBreak +
           visitCondition(p) + providerFilter(p);
}

// The number of remainders varies with the contract, so "|" closes the entry. Model 12 with two
// unit services of 10 and 5, used 3 times and once, gives "-12,7,4,|"; without unit services the
// inner GROUP_CONCAT is NULL, IFNULL makes it empty and "-12,|" remains. A contract without a
// model number starts with 0.
QString contractBranch(const DayListSqlParams& p)
{
    // The contract model's negative number, then what is left of each service counted in units.
    QString sql =
        branchHead(QStringLiteral("vg"), p) +
        QStringLiteral(",CONCAT(IFNULL(-CAST(RIGHT(vg.VM_ID,8) AS SIGNED),0),\",\",IFNULL(CONCAT((SELECT "
                       "GROUP_CONCAT(vx.DPZ-") +
        SqlVisitCountUpTo(QStringLiteral("vg.Rezept_ID"), QStringLiteral("vg.StandortID"),
                          QStringLiteral("1<<vx.Leistung_ID"), QStringLiteral("v.Datum")) +
        QStringLiteral(" ORDER BY vx.Leistung_ID SEPARATOR \",\") FROM tab_vertrag_leistungen vx WHERE "
                       "vx.Rezept_ID=vg.Rezept_ID AND vx.Standort_ID=vg.StandortID AND vx.DPZ_Art=\"Einheiten\"),"
                       "\",\"),\"\"),\"|\") Bereich,CAST(NULL AS CHAR) DS");
    // Negated so that a contract provider can't be taken for a positive IK_lfd in the same column;
    // the filter value has to use the same sign.
    if (p.provider)
        sql += QStringLiteral(",-CAST(RIGHT(vg.Dienstleister_ID,8) AS SIGNED) DL_ID");
    return sql + kSqlLineBreak + branchJoins(QStringLiteral("tab_vertraege"), QStringLiteral("vg")) + kSqlLineBreak +
           visitCondition(p) + providerFilter(p);
}

// The details of the customer k: Strasse, Ort_ID, VKGueltig, Heute, AnzBem, AnzRez.
QString customerDetailColumns()
{
    // Needs the customer table under the alias k in the surrounding statement. Each lookup is a
    // scalar subquery, so the customer still yields one row; LIMIT 1 is needed because such a
    // subquery fails on a second row. AnzRez adds the unfinished records of both prescription
    // tables, not the contracts.
    return QStringLiteral("Strasse,Ort_ID,(SELECT GueltigKeit FROM tab_kundendaten_kvk kv WHERE "
                          "PatientenNR=k.Kunden_ID AND kv.StandortID=k.StandortID AND istArchiv=0 LIMIT 1) VKGueltig,"
                          "CURDATE() Heute,(SELECT COUNT(*) FROM tab_kunden_bemerkungen bm WHERE ") +
           SqlJoinBemerkungKunde() + QStringLiteral(" AND erledigt IN(0,2)) AnzBem") +
           QStringLiteral(",(SELECT COUNT(*) FROM tab_rezepte r") + QStringLiteral(" WHERE ") + SqlJoinRezeptKunde() +
           QStringLiteral(" AND istFertig=0)") + QStringLiteral("+(SELECT COUNT(*) FROM tab_rezepte_pt r") +
           QStringLiteral(" WHERE ") + SqlJoinRezeptKunde() + QStringLiteral(" AND istFertig=0) AnzRez");
}

} // namespace

// Two groupings are needed because a check-out time belongs to the visit rows, while the list
// shows one row per customer and check-out time. Visits at 10:00 and 15:00 that are both open
// become one row starting 10:00, as GROUP BY puts NULL times together; with the first checked out
// at 11:00 they become two rows.
QString BuildDayListSql(const DayListSqlParams& p)
{
    // A row is unsigned as soon as one of its visits lacks the signature; otherwise DS names one
    // signed visit, which the signature viewer can show.
    const auto ds = [](const QString& column) -> QString {
        // A plain MAX would prefer a visit id over "-1" and hide the unsigned visit, so that case
        // is tested first. If all values are NULL the result is NULL. The outcome has the same
        // three forms as the input, which is why the rule can be applied again on the outer level.
        return QStringLiteral("IF(MAX(") + column + QStringLiteral("=\"-1\"),\"-1\",MAX(") + column +
               QStringLiteral("))");
    };
    const QString outerDs = ds(QStringLiteral("DS"));
    const QString middleDs = ds(QStringLiteral("b.DS"));
    QStringList l;
    // MAX ignores NULL, so a room or locker stored for only some of the visits still shows for the
    // row; where they differ, the greatest value wins.
    l << QStringLiteral(
        "SELECT MAX(phys) phys,MAX(Anrede_ID) Anrede_ID,MAX(Kunde) Kunde,Kunden_ID,CAST(MIN(Beginn) AS TIME) Beginn,"
        "CAST(Ende AS TIME) Ende,MAX(Umkleide_ID) Umkleide_ID,MAX(Schrank_ID) Schrank_ID,");
    // RowStored is 1 only if no visit lacks a day-list row, all visits hold the same text, and
    // that text equals what the row shows. Missing room and locker are compared as empty texts
    // because SqlWriteDayListRow writes them so; a stored NULL there gives 0 and the row is
    // written again. Ende stays NULL when open, as it is written.
    l << QStringLiteral("CAST(GROUP_CONCAT(Bereich SEPARATOR \",\") AS CHAR) Bereich,"
                        "CAST(GROUP_CONCAT(VIDs SEPARATOR \",\") AS CHAR) VIDs,") +
             outerDs + QStringLiteral(" DS") +
             (p.appending
                  ? QStringLiteral(",CAST(GROUP_CONCAT(Kurse) AS CHAR) Kurse,IF(SUM(unstored)=0 AND "
                                   "MIN(storedMin)=MAX(storedMax) AND MAX(storedMax)=") +
                        storedAs(QStringLiteral("IFNULL(MAX(Umkleide_ID),\"\")"),
                                 QStringLiteral("IFNULL(MAX(Schrank_ID),\"\")"), QStringLiteral("CAST(Ende AS TIME)")) +
                        QStringLiteral(",1,0) RowStored")
                  : QString());
    l << QStringLiteral("FROM (");
    l << QStringLiteral(
        "SELECT MAX(b.phys) phys,MAX(k.Anrede_ID) Anrede_ID,MAX(CONCAT_WS(\", \",k.Name_2,k.Name_1)) "
        "Kunde,b.Kunden_ID,TIME(b.md) Beginn,CAST(MAX(b.Ende) AS TIME) Ende,MAX(b.Umkleide_ID) Umkleide_ID,"
        "MAX(b.Schrank_ID) Schrank_ID,");
    // Each text is cut at 255 characters per group: 19 quoted ids of ten characters take 246, a
    // twentieth would reach 259. The visits without a day-list row are counted in a column of
    // their own because MIN and MAX skip NULL and wouldn't reveal them.
    l << QStringLiteral("LEFT(GROUP_CONCAT(b.Bereich ORDER BY b.Bereich DESC SEPARATOR \",\"),255) Bereich,"
                        "LEFT(GROUP_CONCAT(QUOTE(b.Verlauf_ID) SEPARATOR \",\"),255) VIDs,LEFT(") +
             middleDs + QStringLiteral(",13) DS") +
             (p.appending ? QStringLiteral(",GROUP_CONCAT(b.Kurse) Kurse,SUM(b.stored IS NULL) unstored,"
                                           "MIN(b.stored) storedMin,MAX(b.stored) storedMax")
                          : QString());
    l << QStringLiteral("FROM (") << prescriptionBranch(p) << QStringLiteral("UNION ALL") << therapyBranch(p)
      << QStringLiteral("UNION ALL") << contractBranch(p) << QStringLiteral(") b");
    // A LEFT JOIN, so that visits whose customer has no row at this location still appear.
    l << QStringLiteral("LEFT JOIN tab_kunden k ON k.Kunden_ID=b.Kunden_ID AND k.StandortID=") + number(p.standort);
    // ORDER BY NULL spares MySQL a sort that the outer grouping would discard. The finished
    // statement sets no row order, so a reader that needs one has to sort.
    l << QStringLiteral("GROUP BY TIME(b.md),b.Kunden_ID ORDER BY NULL") << QStringLiteral(") m")
      << QStringLiteral("GROUP BY Kunden_ID,Ende");
    // Kurse, RowStored and the customer columns exist only with appending; a reader of the plain
    // statement can't rely on them.
    if (!p.appending)
        return l.join(kSqlLineBreak);
    // Each row with its customer's details, so that the details of a row just read need no read of their own.
    if (p.detailsAlsoOf.isEmpty())
        return QStringLiteral("SELECT t.*,k.Kunden_ID DetailsOf,0 DetailsOnly,") + customerDetailColumns() +
               QStringLiteral(" FROM (") + l.join(kSqlLineBreak) +
               QStringLiteral(") t LEFT JOIN tab_kunden k ON k.Kunden_ID=t.Kunden_ID AND k.StandortID=") +
               number(p.standort);
    // Each row once more with the details of the customer the list ends on, unless it is his.
    const QString also = sqlfString(p.detailsAlsoOf, true);
    // The join with 0 and 1 doubles each row, and the 1 copies take the details of the last shown
    // customer. For new rows A and B after a last customer C, the result is A, B and two copies
    // with C's details; if the last customer is A, only B has a copy. <=> also compares a NULL
    // Kunden_ID, where = would yield NULL and lose the copy. With no new rows there are no details
    // either.
    return QStringLiteral("SELECT t.*,k.Kunden_ID DetailsOf,d.DetailsOnly,") + customerDetailColumns() +
           QStringLiteral(" FROM (") + l.join(kSqlLineBreak) +
           QStringLiteral(") t JOIN (SELECT 0 DetailsOnly UNION ALL SELECT 1) d LEFT JOIN tab_kunden k ON "
                          "k.Kunden_ID=IF(d.DetailsOnly=0,t.Kunden_ID,") +
           also + QStringLiteral(") AND k.StandortID=") + number(p.standort) +
           QStringLiteral(" WHERE d.DetailsOnly=0 OR (k.Kunden_ID IS NOT NULL AND NOT t.Kunden_ID<=>") + also +
           QLatin1Char(')');
}

// The update half works only through a unique key covering the visit; without one, a second write
// would add another row. Callers must pass the ids without the quotes that VIDs carries.
std::optional<QString> SqlWriteDayListRow(const QStringList& verlaufIds, int standort, const QString& umkleideId,
                                          const QString& schrankId, const QTime& ende)
{
    const QString r = sqlfString(umkleideId, true);
    const QString s = sqlfString(schrankId, true);
    // An invalid time becomes NULL, which keeps the visit open. Midnight is a valid time and is
    // written as 00:00:00.
    const QString e = sqlfStringOrNull(ende.isValid() ? ende.toString(QStringLiteral("hh:mm:ss")) : QString());
    QStringList l{QStringLiteral("INSERT INTO tab_tagesliste"),
                  QStringLiteral("(Verlauf_ID,Standort_ID,Umkleide_ID,Schrank_ID,Ende)")};
    int written = 0;
    for (const QString& id : verlaufIds) {
        // A quoted id has 12 characters and is skipped here, as is one cut short by the length
        // limit of VIDs.
        if (id.size() != 10)
            continue;
        // Counts the ids written, not the loop position, so that a skipped first id doesn't leave
        // the list starting with a comma.
        l << (written++ == 0 ? QStringLiteral("VALUES(") : QStringLiteral(",(")) + sqlfString(id, true) +
                 QLatin1Char(',') + number(standort) + QLatin1Char(',') + r + QLatin1Char(',') + s + QLatin1Char(',') +
                 e + QLatin1Char(')');
    }
    // An INSERT without values is no valid statement, so the caller has to check for nullopt
    // before running it.
    if (written == 0)
        return std::nullopt;
    l << QStringLiteral("ON DUPLICATE KEY UPDATE")
      << QStringLiteral("Ende=") + e + QStringLiteral(",Umkleide_ID=") + r + QStringLiteral(",Schrank_ID=") + s;
    return l.join(kSqlLineBreak);
}

// The comparison with "" also drops NULL lockers, and a visit without a day-list row falls out
// through the inner join. With no locker in use there is still one result row, with SIDs NULL.
QString SqlLockersInUse(int standort, const QDate& day)
{
    // Read from the visits of the day: their index finds them, not the whole day-list table.
    return QStringList{QStringLiteral("SELECT GROUP_CONCAT(DISTINCT l.Schrank_ID) SIDs FROM tab_besuchsverlauf v"),
                       QStringLiteral("INNER JOIN tab_tagesliste l ON (l.Verlauf_ID=v.Verlauf_ID AND "
                                      "l.Standort_ID = v.StandortID)"),
                       QStringLiteral("WHERE"),
                       QStringLiteral("v.StandortID = ") + number(standort),
                       QStringLiteral("AND v.Datum BETWEEN ") + sqlfDateRange(day, day),
                       QStringLiteral("AND l.Ende IS NULL"),
                       QStringLiteral("AND l.Schrank_ID <> \"\"")}
        .join(kSqlLineBreak);
}

// Takes the VIDs text of a row. If no usable id is in it, the fallback keeps IN() from being
// empty, which would be a syntax error; when nothing matches, IDs is NULL in the single result
// row.
QString SqlRowServiceIds(int standort, const QString& vids)
{
    const std::optional<QString> ids = SqlVisitIdList(vids);
    return QStringLiteral("SELECT GROUP_CONCAT(DISTINCT RKV_ID) IDs FROM tab_besuchsverlauf ") +
           QStringLiteral(" WHERE StandortID=") + number(standort) + QStringLiteral(" AND Verlauf_ID IN(") +
           ids.value_or(QStringLiteral("\"\"")) + QLatin1Char(')');
}

QString SqlChangingRooms(int standort)
{
    return QStringLiteral("SELECT Umkleide_ID,Standort_ID,Bezeichnung,Geschlecht,Gesperrt FROM tab_umkleiden WHERE "
                          "Standort_ID = ") +
           number(standort) + QStringLiteral(" AND Gesperrt = 0");
}

// Unlike the rooms, locked lockers come along; gesperrt is in the result so that the reader can
// tell them apart.
QString SqlLockers(int standort)
{
    return QStringLiteral(
               "SELECT Schrank_ID,Umkleide_ID,Standort_ID,gesperrt FROM tab_schraenke WHERE Standort_ID = ") +
           number(standort);
}

// Uses the same expression as contractBranch, so that the number heading a services entry finds
// its name here: a VM_ID ending in 00000012 is -12 in both. Change the two together.
QString SqlContractModelNames()
{
    return QStringLiteral("SELECT AnzeigeTagesliste,-CAST(RIGHT(VM_ID,8) AS SIGNED) ID FROM tab_vertragsmodelle");
}

// DL_ID has the form DayListSqlParams::provider expects: positive for prescriptions, negative for
// contracts. UNION instead of UNION ALL lists a provider found in both prescription tables once.
// Prescriptions with IK_lfd 0 offer no provider.
QString SqlDayListProviders(int standort)
{
    const QString location = number(standort);
    const auto prescriptions = [&](const char* table) -> QString {
        return QStringLiteral("SELECT DISTINCT r.IK_lfd DL_ID,CONCAT_WS(\" \",i.Beschreibung,i.IK_Nummer) bez FROM ") +
               QLatin1String(table) +
               QStringLiteral(" r INNER JOIN tab_iknummern i ON r.IK_lfd=i.IK_lfd AND r.StandortID=i.Standort_ID "
                              "WHERE r.IK_lfd<>0 AND r.StandortID=") +
               location;
    };
    return prescriptions("tab_rezepte") + kSqlLineBreak + QStringLiteral("UNION") + kSqlLineBreak +
           prescriptions("tab_rezepte_pt") + kSqlLineBreak + QStringLiteral("UNION") + kSqlLineBreak +
           QStringLiteral("SELECT DISTINCT -CAST(RIGHT(r.Dienstleister_ID,8) AS SIGNED) DL_ID,"
                          "CONCAT_WS(\" \",Name_1,Name_2) bez FROM tab_vertraege r INNER JOIN "
                          "tab_vertrag_dienstleister USING(Dienstleister_ID) WHERE r.StandortID=") +
           location;
}

// The value is read by ParseCourseProviderMap; CourseNumbersOfProvider then makes the list that
// SqlCoursesOfDay takes.
QString SqlCourseProviderMap(int standort)
{
    return QStringLiteral(
               "SELECT value FROM systab_global_values WHERE name=\"KursZuDienstleister\" AND Standort_ID=") +
           number(standort);
}

// Shares its columns with the appending form of BuildDayListSql, so details read on their own and
// details that came with a row look alike.
QString SqlCustomerDetails(const QString& kundenId, int standort)
{
    return QStringLiteral("SELECT ") + customerDetailColumns() + QStringLiteral(" FROM tab_kunden k") +
           QStringLiteral(" WHERE k.StandortID=") + number(standort) + QStringLiteral(" AND Kunden_ID=") +
           sqlfString(kundenId, true);
}

QString SqlCustomerOpenRemarks(const QString& kundenId, int standort)
{
    return QStringLiteral("SELECT * FROM tab_kunden_bemerkungen WHERE Kunden_ID=") + sqlfString(kundenId, true) +
           QStringLiteral(" AND Standort_ID=") + number(standort) +
           QStringLiteral(" AND erledigt = 0 ORDER BY Faellig DESC,Erfass_Datum,Erfasser_ID");
}

// KAM_ID holds the customer's id here. A contact whose kind is not in tab_kontaktart is dropped by
// the inner join.
QString SqlCustomerContacts(const QString& kundenId, int standort)
{
    return QStringList{QStringLiteral("SELECT KontaktArt,Kontakt,Kontaktart_ID,Bemerkungen"),
                       QStringLiteral("FROM tab_kontakte ko INNER JOIN tab_kontaktart USING(Kontaktart_ID)"),
                       QStringLiteral("WHERE ko.StandortID=") + number(standort) + QStringLiteral(" AND KAM_ID=") +
                           sqlfString(kundenId, true)}
        .join(kSqlLineBreak);
}

QString SqlCustomerServices(const QString& kundenId, int standort)
{
    // Used in every part of the union, so each part has to name its record table r.
    const QString c = QStringLiteral("WHERE r.Kunden_ID=") + sqlfString(kundenId, true) +
                      QStringLiteral(" AND r.StandortID=") + number(standort) + QStringLiteral(" AND istFertig=0");
    const QString thisWeek =
        QStringLiteral(" AND ") + SqlSameVisitWeek(QStringLiteral("v.Datum"), QStringLiteral("CURDATE()"));
    // SqlVisitCountSubquery has to end inside its WHERE clause and name the visit v, since
    // countThisWeek appends one more condition before the closing parenthesis.
    const auto count = [](int kind) -> QString {
        return QLatin1Char('(') + SqlVisitCountSubquery(kind) + QLatin1Char(')');
    };
    const auto countThisWeek = [&](int kind) -> QString {
        return QLatin1Char('(') + SqlVisitCountSubquery(kind) + thisWeek + QLatin1Char(')');
    };
    // n picks the remedy's columns (VM1, HM1, DPW1 or the second set) and kind the visits counted
    // for it. With VM1 12 and four visits, 8 are left. An empty HM falls back to the name of the
    // prescription type, and the last condition drops a remedy that was not prescribed.
    const auto remedy = [&](int n, int kind) -> QString {
        const QString vm = QStringLiteral("r.VM") + number(n);
        const QString left = vm + u'-' + count(kind);
        return QStringLiteral("SELECT r.RezeptArtID,r.Rezept_ID,") + left + QStringLiteral(" VRE,IF(IFNULL(r.HM") +
               number(n) + QStringLiteral(",\"\")=\"\",ra.RezeptArt,r.HM") + number(n) +
               QStringLiteral(") Leistungen,\"Woche\" DPZ_Art,r.DPW") + number(n) + QStringLiteral(" DPZ,") +
               countThisWeek(kind) + QStringLiteral(" Zaehler,") + left +
               QStringLiteral(" RestTotal,CAST(NULL AS DATE) GueltigBis") + kSqlLineBreak +
               QStringLiteral("FROM tab_rezepte_pt r INNER JOIN tab_rezeptarten ra USING(RezeptArtID)") +
               kSqlLineBreak + c + QStringLiteral(" AND ") + vm + QStringLiteral(">0");
    };
    // The first part names the columns for the whole union. Its conditions on r remove services
    // for which the RIGHT JOIN found no contract. The two remedies are joined by UNION ALL at the
    // end, because equal name and counts would otherwise merge them into one line.
    QStringList l;
    // Contract services, each counted in the period of its kind.
    l << QStringLiteral("SELECT 0 RezeptArtID,r.Rezept_ID,0 VRE,dl.Bezeichnung Leistungen,CAST(vl.DPZ_Art AS CHAR) "
                        "DPZ_Art,vl.DPZ,")
      << QStringLiteral("(SELECT COUNT(*) FROM tab_besuchsverlauf v WHERE v.RKV_ID=r.Rezept_ID AND "
                        "v.StandortID=r.StandortID AND ") +
             SqlVisitInServicePeriod(QStringLiteral("v"), QStringLiteral("vl"), QStringLiteral("CURDATE()")) +
             QStringLiteral(") Zaehler,")
      << QStringLiteral("999999 RestTotal,IFNULL(vl.GueltigBis,r.GueltigBis) GueltigBis")
      << QStringLiteral("FROM tab_vertraege r RIGHT JOIN tab_vertrag_leistungen vl ON vl.Rezept_ID=r.Rezept_ID AND "
                        "r.StandortID=vl.Standort_ID")
      << QStringLiteral("LEFT JOIN tab_vertrag_dienstleistungen dl USING(Dienstleistung_ID)")
      << c + QStringLiteral(" AND vl.Typ=2");
    // Rehabilitation sport and functional training.
    l << QStringLiteral("UNION")
      << QStringLiteral("SELECT r.RezeptArtID,r.Rezept_ID,r.Anzahl-") + count(2) +
             QStringLiteral(" VRE,ra.RezeptArt Leistungen,\"Woche\" DPZ_Art,CASE r.RezeptArtID WHEN 1 THEN "
                            "r.EmpfAnzProWoche WHEN 2 THEN r.DurchfuehrungProWoche ELSE 0 END DPZ,") +
             countThisWeek(0) + QStringLiteral(" Zaehler,r.Anzahl-") + count(0) +
             QStringLiteral(" RestTotal,r.GueltigBis")
      << QStringLiteral("FROM tab_rezepte r INNER JOIN tab_rezeptarten ra USING(RezeptArtID)") << c;
    // The two remedies of physiotherapy and occupational therapy.
    l << QStringLiteral("UNION") << remedy(1, 0) << QStringLiteral("UNION ALL") << remedy(2, 1);
    return l.join(kSqlLineBreak);
}

QString SqlCoursesOfDay(int standort, const QDate& day, const QString& courseNumbers)
{
    const QString d = sqlfDate(true, day);
    const QString location = QString::number(standort);
    // Shared by the counter Z and the attendance counters, so that all of them rest on the same
    // assignments.
    const QString assignedOnDay = assignedOn(d);
    QStringList l;
    // A series falls on the day when the days since its own GueltigAb divide evenly, so that date
    // also sets the weekday. 14 days after the start, a weekly and a two-weekly series match, a
    // four-weekly one doesn't (14%28=14). Other intervals yield 0 and drop out. WHERE 1 lets every
    // further condition start with AND.
    l << QStringLiteral("SELECT x.Bezeichnung,x.Serien_ID,x.Zeit_Start,x.Zeit_Ende,x.Standort_ID")
      << QStringLiteral(",(SELECT COUNT(*) FROM tab_kurse_zuordnungen kuz WHERE kuz.Standort_ID=x.Standort_ID AND "
                        "kuz.Serien_ID=x.Serien_ID AND ") +
             assignedOnDay + QStringLiteral(") Z")
      << QStringLiteral(",IFNULL(av.A,0) A,IFNULL(av.S,0) S") << QStringLiteral("FROM (")
      << QStringLiteral("SELECT ku.Bezeichnung,s.Serien_ID,s.Zeit_Start,s.Zeit_Ende,s.Standort_ID")
      << QStringLiteral("FROM tab_kurse ku")
      << QStringLiteral("INNER JOIN tab_kurs_serien s USING(Kurs_ID,Standort_ID)") << QStringLiteral("WHERE 1")
      << QStringLiteral("AND ku.GueltigAb<=") + d + QStringLiteral(" AND (ku.GueltigBis>=") + d +
             QStringLiteral(" OR ku.GueltigBis IS NULL)")
      << QStringLiteral("AND s.GueltigAb<=") + d + QStringLiteral(" AND (s.GueltigBis>=") + d +
             QStringLiteral(" OR s.GueltigBis IS NULL)")
      << QStringLiteral("AND CASE s.SerieIntervall WHEN 2 THEN DATEDIFF(") + d +
             QStringLiteral(",s.GueltigAb)%7=0 WHEN 3 THEN DATEDIFF(") + d +
             QStringLiteral(",s.GueltigAb)%14=0 WHEN 4 THEN DATEDIFF(") + d +
             QStringLiteral(",s.GueltigAb)%28=0 ELSE 0 END")
      << QStringLiteral("AND s.Standort_ID=") + location;
    // An empty text means no restriction, while "0" is a restriction no course is meant to meet;
    // the two must not be merged.
    if (!courseNumbers.isEmpty()) {
        // Whole numbers only: the list was read from the stored map as such.
        QStringList numbers;
        for (const QString& part : courseNumbers.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            bool whole = false;
            const int number = part.trimmed().toInt(&whole);
            if (whole)
                numbers << QString::number(number);
        }
        // Text without any whole number still has to restrict: leaving the list empty would make
        // IN() invalid, and dropping the condition would show every course.
        if (numbers.isEmpty())
            numbers << QStringLiteral("0");
        l << QStringLiteral("AND CAST(RIGHT(s.Kurs_ID,8) AS SIGNED) IN(") + numbers.join(QLatin1Char(',')) +
                 QLatin1Char(')');
    }
    // The LEFT JOIN keeps series nobody attended, and IFNULL above turns their counters into 0. S
    // adds 1 for each attendance whose assignment starts and ends on the same day; an open end
    // compares as NULL, which SUM skips. Five attendances, one through a one-day assignment, give
    // A 5 and S 1.
    l << QStringLiteral(") x")
      // Attendances of the day in the series by its participants, and those through one-day
      // assignments.
      << QStringLiteral("LEFT JOIN (SELECT kuz.Serien_ID,COUNT(vd.Verlauf_ID) A,"
                        "SUM(kuz.GueltigAb=kuz.GueltigBis) S FROM tab_kurse_zuordnungen kuz")
      << QStringLiteral("INNER JOIN tab_besuchsverlauf v ON kuz.Standort_ID=v.StandortID AND kuz.RKV_ID=v.RKV_ID")
      << QStringLiteral("INNER JOIN tab_besuchsverlauf_details vd ON vd.Standort_ID=v.StandortID AND "
                        "vd.Verlauf_ID=v.Verlauf_ID AND vd.Serien_ID=kuz.Serien_ID")
      << QStringLiteral("WHERE kuz.Standort_ID=") + location + QStringLiteral(" AND ") + assignedOnDay
      << QStringLiteral("AND v.Datum BETWEEN ") + sqlfDateRange(day, day) + QStringLiteral(" AND ") +
             SqlUsedUnit(QStringLiteral("v"))
      << QStringLiteral("GROUP BY kuz.Serien_ID) av ON av.Serien_ID=x.Serien_ID")
      << QStringLiteral("ORDER BY x.Zeit_Start,x.Serien_ID");
    return l.join(kSqlLineBreak) + kSqlLineBreak;
}

// Read without a location condition, so the same words apply to every location.
QString SqlIntervalWords()
{
    return QStringLiteral("SELECT Intervall_Art,Uebrig FROM tab_intervalle_bez");
}

/*
 * Builds the statement texts for the contract term: the candidate queries of the two daily checks,
 * the writes that follow from them, and two further reads of one contract. Nothing is executed
 * here; callers pass the text to their connection. Row numbers and today's date in the candidate
 * queries are worked out by the server, so workstations need not agree on them. The condition for
 * the current run-time row comes from kCurrentLaufzeitCondition wherever such a row is looked up.
 */
#include "contracts/terms/laufzeit_sql.h"

#include <QStringList>

#include <cstdlib>

#include "contracts/record/laufzeit_record.h"
#include "contracts/terms/laufzeit_rules.h"
#include "data/core/sql_literals.h"
#include "data/domain/visit_records.h"

namespace {
// Trimmed and cut to the column's length; NULL when nothing is left.
QString textLiteralOrNull(const QString& text, int length)
{
    return sqlfStringOrNull(text.trimmed().left(length));
}

// The column names are parameters because the tables name the same key differently: Rezept_ID and
// StandortID in tab_vertraege, Vertrag_ID and Standort_ID in the run-time and invoice tables. They
// go into the text as they are, while the values pass through the literal helpers.
QString contractOf(const QString& idColumn, const QString& standortColumn, const QString& vertragId, int standortId)
{
    return idColumn + QLatin1Char('=') + sqlfString(vertragId, true) + QStringLiteral(" AND ") + standortColumn +
           QLatin1Char('=') + sqlfInteger(standortId);
}

QString laufzeitOf(const QString& vertragId, int standortId)
{
    return contractOf(QStringLiteral("Vertrag_ID"), QStringLiteral("Standort_ID"), vertragId, standortId);
}

// Keeps the state to one digit, without a sign: 12 gives "2" and -1 gives "1".
QString statusChar(int status)
{
    return QString::number(std::abs(status) % 10);
}
} // namespace

QString SqlInsertVertragLaufzeit(const LaufzeitStand& zeile, const QDate& erfassDatum, int erfassId)
{
    QString nummer;
    // Appending starts at 1 even if the contract has only rows at 0 or below: a highest number of
    // -3 gives 1, and a highest of 4 gives 5. Numbering below all goes one under the lowest: from
    // 1 to 0, from -2 to -3, and to -2 when there is no row yet.
    if (zeile.laufzeitId == kLaufzeitNaechste)
        nummer = QStringLiteral("GREATEST(IFNULL(MAX(Laufzeit_ID),0),0)+1");
    else if (zeile.laufzeitId == kLaufzeitUnterAllen)
        nummer = QStringLiteral("IFNULL(MIN(Laufzeit_ID),-1)-1");
    else
        nummer = sqlfInteger(zeile.laufzeitId);
    // The order must match the column list of the INSERT from Laufzeit_ID onwards. A PauseModus
    // other than "1" is stored as NULL, which the reading queries turn back into "0".
    const QStringList values{
        nummer,
        sqlfString(statusChar(zeile.status), true),
        sqlfDate(true, zeile.gueltigAb),
        sqlfDate(true, zeile.gueltigBis),
        textLiteralOrNull(zeile.kuendigungIntervall, 4),
        textLiteralOrNull(zeile.verlaengerungIntervall, 4),
        sqlfDate(true, zeile.pauseBeginn),
        sqlfDate(true, zeile.pauseEnde),
        textLiteralOrNull(zeile.pauseGrund, 1),
        zeile.pauseModus.trimmed() == QLatin1String("1") ? QStringLiteral("\"1\"") : QStringLiteral("NULL"),
        textLiteralOrNull(zeile.pauseKommentar, 255),
        sqlfDate(true, erfassDatum),
        sqlfInteger(erfassId),
    };
    // Reading the number from the table being filled keeps numbering and insert in one statement.
    // MAX and MIN without GROUP BY give one result row even when the contract has none, so its
    // first run-time row can be numbered this way too.
    return QStringLiteral("INSERT INTO tab_vertraege_laufzeit (Vertrag_ID,Standort_ID,Laufzeit_ID,LaufzeitStatus,"
                          "VertragGueltigAb,VertragGueltigBis,KuendigungIntervall,VerlaengerungIntervall,PauseBeginn,"
                          "PauseEnde,PauseGrund,PauseModus,PauseKommentar,Erfass_Datum,Erfass_ID) SELECT ") +
           sqlfString(zeile.vertragId, true) + QLatin1Char(',') + sqlfInteger(zeile.standortId) + QLatin1Char(',') +
           values.join(QLatin1Char(',')) + QStringLiteral(" FROM tab_vertraege_laufzeit WHERE ") +
           laufzeitOf(zeile.vertragId, zeile.standortId);
}

QString SqlUpdateVertragStatus(const QString& vertragId, int standortId, int status, const QDateTime& fertigDatum,
                               const QDate& gueltigAb, const QDate& gueltigBis)
{
    return QStringLiteral("UPDATE tab_vertraege SET istFertig=") + statusChar(status) + QStringLiteral(",GueltigAb=") +
           sqlfDate(true, gueltigAb) + QStringLiteral(",GueltigBis=") + sqlfDate(true, gueltigBis) +
           QStringLiteral(",FertigDatum=") + sqlfDateTime(true, fertigDatum) + QStringLiteral(" WHERE ") +
           contractOf(QStringLiteral("Rezept_ID"), QStringLiteral("StandortID"), vertragId, standortId);
}

// Addresses the row by its number rather than as the current one, so the update still hits the
// intended row after a newer one has been added.
QString SqlSetLaufzeitPauseEnde(const QString& vertragId, int standortId, int laufzeitId, const QDate& pauseEnde)
{
    return QStringLiteral("UPDATE tab_vertraege_laufzeit SET PauseEnde=") + sqlfDate(true, pauseEnde) +
           QStringLiteral(" WHERE ") + laufzeitOf(vertragId, standortId) + QStringLiteral(" AND Laufzeit_ID=") +
           sqlfInteger(laufzeitId);
}

QString SqlLaufzeitKandidaten()
{
    // The inner query finds the highest number above 0 for each contract, and the second join
    // fetches that whole row. Both are LEFT joins so that contracts without such a row stay in and
    // get number 0. The WHERE is only a coarse filter: a row with a prolongation interval is read
    // on every run while its status is not "1", and ApplyLaufzeitRules then decides whether its
    // deadline has come. The LEFT lengths equal those used when a row is inserted.
    return JoinSqlLines({
        QStringLiteral("SELECT v.Rezept_ID,v.StandortID,v.istFertig,v.GueltigAb,v.GueltigBis,v.FertigDatum,"
                       "CURDATE() AS Heute,IFNULL(l.Laufzeit_ID,0) AS Laufzeit_ID,l.LaufzeitStatus,"
                       "l.VertragGueltigAb,l.VertragGueltigBis,LEFT(l.KuendigungIntervall,4) AS KuendigungIntervall,"
                       "LEFT(l.VerlaengerungIntervall,4) AS VerlaengerungIntervall,l.PauseBeginn,l.PauseEnde,"
                       "LEFT(l.PauseGrund,1) AS PauseGrund,IFNULL(l.PauseModus,\"0\") AS PauseModus,"
                       "LEFT(l.PauseKommentar,255) AS PauseKommentar"),
        QStringLiteral("FROM tab_vertraege v"),
        QStringLiteral("LEFT JOIN (SELECT Vertrag_ID,Standort_ID,MAX(Laufzeit_ID) AS Laufzeit_ID "
                       "FROM tab_vertraege_laufzeit WHERE ") +
            kCurrentLaufzeitCondition +
            QStringLiteral(" GROUP BY Vertrag_ID,Standort_ID) m ON m.Vertrag_ID=v.Rezept_ID AND "
                           "m.Standort_ID=v.StandortID"),
        QStringLiteral("LEFT JOIN tab_vertraege_laufzeit l ON l.Vertrag_ID=m.Vertrag_ID AND "
                       "l.Standort_ID=m.Standort_ID AND l.Laufzeit_ID=m.Laufzeit_ID"),
        QStringLiteral("WHERE l.Laufzeit_ID IS NULL OR (l.LaufzeitStatus<>\"1\" AND (l.VertragGueltigBis<CURDATE() "
                       "OR l.VerlaengerungIntervall IS NOT NULL OR (l.LaufzeitStatus=\"2\" AND l.PauseEnde<CURDATE()) "
                       "OR (l.LaufzeitStatus=\"0\" AND l.PauseBeginn IS NOT NULL)))"),
        QStringLiteral("ORDER BY v.StandortID,v.Rezept_ID"),
    });
}

QString SqlEndetMitVOKandidaten()
{
    const QString usedUnit = SqlUsedUnit(QStringLiteral("b"));
    // Shared by the last visit date and the visit count below, so both look at the same used
    // units.
    const QString visitsOfR =
        QStringLiteral("FROM tab_besuchsverlauf b WHERE b.RKV_ID=r.Rezept_ID AND b.StandortID=r.StandortID AND ") +
        usedUnit;
    // Basis is the latest of three dates: the earlier of validity end and cancellation, the last
    // used visit, and the last paid interval. Cancelled on 10 March with validity to 31 March,
    // last visit on 12 March and paid to 28 February gives 12 March. The 1900 date fills gaps,
    // because GREATEST returns NULL as soon as one argument is NULL. Contracts with EndetMitVO
    // below 1 are left out and so never reach the warning.
    return JoinSqlLines({
        QStringLiteral("SELECT v.Rezept_ID,v.StandortID,v.EndetMitVO,CURDATE() AS Heute,GREATEST("),
        QStringLiteral("IF(r.GueltigBis IS NULL OR r.AbgebrochenAm IS NULL,DATE(\"1900-01-01\"),"
                       "LEAST(r.GueltigBis,DATE(r.AbgebrochenAm))),"),
        QStringLiteral("IFNULL((SELECT DATE(MAX(b.Datum)) ") + visitsOfR + QStringLiteral("),DATE(\"1900-01-01\")),"),
        QStringLiteral("IFNULL((SELECT MAX(i.IntervallEnde) FROM tab_vertraege_rechnungen i WHERE "
                       "i.Vertrag_ID=v.Rezept_ID AND i.Standort_ID=v.StandortID AND i.Status=4),"
                       "DATE(\"1900-01-01\"))) AS Basis"),
        QStringLiteral("FROM tab_vertraege v JOIN tab_rezepte r ON r.Rezept_ID=v.Verordnung_ID AND "
                       "r.StandortID=v.StandortID"),
        QStringLiteral("WHERE v.GueltigAb<=CURDATE() AND v.istFertig=0 AND v.EndetMitVO>=1"),
        QStringLiteral("AND (r.AbgebrochenAm IS NOT NULL OR r.GueltigBis<CURDATE() OR r.istFertig=1 OR "
                       "(SELECT COUNT(*) ") +
            visitsOfR + QStringLiteral(")>=r.Anzahl)"),
        QStringLiteral("ORDER BY v.StandortID,v.Rezept_ID"),
    });
}

QString SqlEndetMitVOVertrag(const QString& vertragId, int standortId, const QDate& ende, bool beendet)
{
    QString sql = QStringLiteral("UPDATE tab_vertraege SET GueltigBis=") + sqlfDate(true, ende);
    // An end still to come leaves istFertig as it is. A closed contract gets its end date as
    // FertigDatum, whereas the term rules enter the day of the check.
    if (beendet)
        sql += QStringLiteral(",istFertig=1,FertigDatum=") + sqlfDate(true, ende);
    return sql + QStringLiteral(" WHERE ") +
           contractOf(QStringLiteral("Rezept_ID"), QStringLiteral("StandortID"), vertragId, standortId);
}

QString SqlEndetMitVOLaufzeit(const QString& vertragId, int standortId, const QDate& ende, bool beendet)
{
    // Clearing the prolongation interval matters: ApplyLaufzeitRules would otherwise move the new
    // end on once the notice deadline is reached. ORDER BY with LIMIT 1 confines the change to the
    // current row, and a contract without one is simply not matched.
    return QStringLiteral("UPDATE tab_vertraege_laufzeit SET VertragGueltigBis=") + sqlfDate(true, ende) +
           QStringLiteral(",LaufzeitStatus=") + (beendet ? QStringLiteral("\"1\"") : QStringLiteral("\"0\"")) +
           QStringLiteral(",VerlaengerungIntervall=NULL WHERE ") + laufzeitOf(vertragId, standortId) +
           QStringLiteral(" AND ") + kCurrentLaufzeitCondition + QStringLiteral(" ORDER BY Laufzeit_ID DESC LIMIT 1");
}

QString SqlEndetMitVOLeistungen(const QString& vertragId, int standortId, const QDate& ende, const QDate& heute)
{
    // Services that ended earlier or end today keep their date; only open ones and those running
    // past today are set to the new end. This table pairs Rezept_ID with Standort_ID, unlike
    // tab_vertraege.
    return QStringLiteral("UPDATE tab_vertrag_leistungen SET GueltigBis=") + sqlfDate(true, ende) +
           QStringLiteral(" WHERE ") +
           contractOf(QStringLiteral("Rezept_ID"), QStringLiteral("Standort_ID"), vertragId, standortId) +
           QStringLiteral(" AND (GueltigBis IS NULL OR GueltigBis>") + sqlfDate(true, heute) + QLatin1Char(')');
}

QString SqlLaufzeitDialog(const QString& vertragId, int standortId)
{
    // The prefix x. is put straight before the shared condition, which works only while that text
    // begins with the column name and names a single column. The LEFT JOIN still returns the
    // contract when it has no current row, with NULL in the run-time columns except the pause
    // mode, which becomes "0".
    return JoinSqlLines({
        QStringLiteral("SELECT v.GueltigAb,v.GueltigBis,v.istFertig,v.FertigDatum,l.Laufzeit_ID,"
                       "l.KuendigungIntervall AS Laufzeit_KI,l.VerlaengerungIntervall AS Laufzeit_VI,"
                       "l.PauseBeginn AS Laufzeit_PB,l.PauseEnde AS Laufzeit_PE,l.PauseGrund AS Laufzeit_PG,"
                       "IFNULL(l.PauseModus,\"0\") AS Laufzeit_PM,l.PauseKommentar AS Laufzeit_PK"),
        QStringLiteral("FROM tab_vertraege v LEFT JOIN tab_vertraege_laufzeit l ON l.Vertrag_ID=v.Rezept_ID AND "
                       "l.Standort_ID=v.StandortID AND l.Laufzeit_ID=(SELECT MAX(x.Laufzeit_ID) FROM "
                       "tab_vertraege_laufzeit x WHERE x.Vertrag_ID=v.Rezept_ID AND x.Standort_ID=v.StandortID AND "
                       "x.") +
            kCurrentLaufzeitCondition + QLatin1Char(')'),
        QStringLiteral("WHERE ") +
            contractOf(QStringLiteral("v.Rezept_ID"), QStringLiteral("v.StandortID"), vertragId, standortId),
    });
}

QString SqlAbgerechnetBis(const QString& vertragId, int standortId)
{
    // Invoices of every stored status count here, unlike in the Basis date, which takes paid ones
    // only. MAX gives one row in any case, holding NULL when the contract has no invoice, so
    // callers must test the value and not the row count.
    return QStringLiteral("SELECT DATE(MAX(IntervallEnde)) AS Abgerechnet_Bis FROM tab_vertraege_rechnungen WHERE ") +
           laufzeitOf(vertragId, standortId);
}

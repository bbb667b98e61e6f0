/*
 * Builds the SQL texts for the billing history, the visit count of the provision dialog and the
 * billing notes; nothing is executed here. The summary and the dialog's count share one condition
 * for visits not yet billed, so both draw the line at the same day. Values enter the text through
 * the sqlf functions, which turn them into SQL literals, while the shared condition takes column
 * expressions and so works inside different outer queries.
 */
#include "prescriptions/billing/prescription_billing_sql.h"

#include "data/core/sql_literals.h"
#include "data/domain/visit_records.h"

namespace {

// Visits after the end of the prescription's last billed period (the alias of tab_rezepte_ar is
// a; the prescription and the location are SQL expressions).
QString afterLastBilledPeriod(const QString& rezeptExpr, const QString& locationExpr)
{
    // With a last AR_Bis of 2024-03-31, visits count from 2024-04-01 on. MAX over no rows is NULL,
    // and the fallback date then lets practically every visit count. Stages other than TA and EA
    // don't move the boundary.
    return QStringLiteral(" AND Datum>CONCAT(IFNULL((SELECT MAX(AR_Bis) FROM tab_rezepte_ar a WHERE a.Rezept_ID=") +
           rezeptExpr + QStringLiteral(" AND a.Standort_ID=") + locationExpr +
           QStringLiteral(" AND a.Stufe IN(\"TA\",\"EA\")),\"1900-01-01\"),\" 23:59:59\")");
}

// Works only in statements that give tab_rezepte the alias r.
QString historyKey(const QString& rezeptId, int standort)
{
    return QStringLiteral("WHERE r.Rezept_ID=") + sqlfString(rezeptId, true) + QStringLiteral(" AND r.StandortID=") +
           sqlfInteger(standort);
}

} // namespace

QString SqlBillingHistorySummary(const QString& rezeptId, int standort)
{
    // The parenthesis is left open on purpose: cTNall closes it at once, cTNnew first appends the
    // condition for the last billed period.
    const QString visits = QStringLiteral("(SELECT COUNT(*) FROM tab_besuchsverlauf h FORCE INDEX(LeistungDatum) "
                                          "WHERE h.RKV_ID=r.Rezept_ID AND h.StandortID=r.StandortID AND ") +
                           SqlUsedUnit();
    // The LEFT JOIN keeps a prescription without a matching IK number; an inner join would return
    // no row and LoadHistory would report it as not found.
    return JoinSqlLines({
        QStringLiteral("SELECT Rezept_ID, StandortID Standort_ID, Ausstellungsdatum, Erfassungdatum, AbgebrochenAm, "
                       "GueltigAb, GueltigBis"),
        QLatin1Char(',') + visits + QStringLiteral(") cTNall"),
        QLatin1Char(',') + visits +
            afterLastBilledPeriod(QStringLiteral("r.Rezept_ID"), QStringLiteral("r.StandortID")) +
            QStringLiteral(") cTNnew"),
        QStringLiteral(",r.Anzahl cAnzahl, i.IK_Nummer"),
        QStringLiteral("FROM tab_rezepte r"),
        QStringLiteral("LEFT JOIN tab_iknummern i ON r.IK_lfd=i.IK_lfd AND r.StandortID=i.Standort_ID"),
        historyKey(rezeptId, standort),
    });
}

QString SqlBillingHistoryStages(const QString& rezeptId, int standort)
{
    // cArDone compares dates and includes the stage's own, so billings in January, April and July
    // get 1, 2 and 3, and two on the same day get the same number. A prescription without stages
    // gives no rows. The order by AR_Datum is what lets addBillingStages keep the latest
    // provision.
    return JoinSqlLines({
        QStringLiteral(
            "SELECT ra.AR_Datum, (SELECT COUNT(*) FROM tab_rezepte_ar a WHERE a.Rezept_ID=r.Rezept_ID AND "
            "a.Standort_ID=r.StandortID AND a.Stufe IN(\"TA\",\"EA\") AND a.AR_Datum<=ra.AR_Datum) cArDone,"),
        QStringLiteral("ra.AR_Bis, ra.Stufe, ra.BN, ra.RN, ra.Storno, ra.ATN"),
        QStringLiteral("FROM tab_rezepte r"),
        QStringLiteral("INNER JOIN tab_rezepte_ar ra ON r.Rezept_ID=ra.Rezept_ID AND r.StandortID=ra.Standort_ID"),
        historyKey(rezeptId, standort),
        QStringLiteral("ORDER BY ra.AR_Datum"),
    });
}

QString SqlUnbilledVisitsUntil(const QString& rezeptId, int standort, const QDate& until)
{
    // An aggregate without GROUP BY returns exactly one row: with no matching visit, c is 0 and
    // LTN is NULL. If billing reached 31.03. and the limit is 30.04., the visits of April count,
    // including those on its last day.
    return QStringLiteral("SELECT COUNT(*) c, MAX(Datum) LTN FROM tab_besuchsverlauf v WHERE v.RKV_ID=") +
           sqlfString(rezeptId, true) + QStringLiteral(" AND v.StandortID=") + sqlfInteger(standort) +
           QStringLiteral(" AND ") + SqlUsedUnit() +
           afterLastBilledPeriod(QStringLiteral("v.RKV_ID"), QStringLiteral("v.StandortID")) +
           QStringLiteral(" AND Datum<=") + sqlfDayEnd(true, until);
}

QStringList SqlBillingNotes(const QString& rezeptId, const QString& kundenId, int standort,
                            const std::optional<QDate>& currentOn)
{
    // "WHERE 1" lets each further condition begin with AND. The outer parentheses around the OR
    // are needed, because otherwise the condition on GueltigBis added below would apply to the
    // global notes alone.
    QStringList sql{
        QStringLiteral("SELECT Info_ID, Zusatzinfo, GueltigAb, GueltigBis, Standort_ID, RK_ID, GlobaleInfo"),
        QStringLiteral("FROM tab_rezepte_ar_zusatzinfos"),
        QStringLiteral("WHERE 1"),
        QStringLiteral("AND ((Standort_ID = ") + sqlfInteger(standort) + QStringLiteral(" AND RK_ID IN (") +
            sqlfString(rezeptId, true) + QStringLiteral(", ") + sqlfString(kundenId, true) +
            QStringLiteral(")) OR (GlobaleInfo = 1 AND Standort_ID = ") + sqlfInteger(standort) + QStringLiteral("))"),
    };
    // The last printing day is a date: a note printed until today is still current.
    if (currentOn)
        sql << QStringLiteral("AND (GueltigBis >= ") + sqlfDate(true, *currentOn) +
                   QStringLiteral(" OR GueltigBis IS NULL)");
    // Has to come after the optional condition. Info_ID settles the order of notes that start on
    // the same day.
    sql << QStringLiteral("ORDER BY GueltigAb, Info_ID");
    return sql;
}

QString SqlBillingNote(const QString& infoId, int standort)
{
    // The location is part of the condition, so an id that exists only at another location finds
    // nothing.
    return JoinSqlLines(
        {QStringLiteral("SELECT Info_ID, Standort_ID, Zusatzinfo, GueltigAb, GueltigBis, RK_ID, GlobaleInfo"),
         QStringLiteral("FROM tab_rezepte_ar_zusatzinfos"), QStringLiteral("WHERE 1"),
         QStringLiteral("AND Info_ID = ") + sqlfString(infoId, true),
         QStringLiteral("AND Standort_ID = ") + sqlfInteger(standort)});
}

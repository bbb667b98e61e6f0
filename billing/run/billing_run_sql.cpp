#include "billing/run/billing_run_sql.h"

#include "billing/run/case_data_sql.h"
#include "data/core/sql_literals.h"
#include "data/domain/billing_receipts.h"
#include "data/domain/rehab_fees.h"
#include "data/domain/visit_records.h"

QString IkIdOfBillingIkSql(const QString& billingIk)
{
    return QStringLiteral("SELECT IK_ID FROM tab_iknummern WHERE IK_Nummer=") + sqlfString(billingIk) +
           QStringLiteral(" ORDER BY Standort_ID,IK_lfd LIMIT 1");
}

QString HighestReceiptNumberSql(int ikId, int year)
{
    return QStringLiteral("SELECT MAX(CAST(a.BN AS UNSIGNED)) FROM tab_rezepte_ar a JOIN tab_rezepte r ON "
                          "r.Rezept_ID=a.Rezept_ID AND r.StandortID=a.Standort_ID JOIN tab_iknummern i ON "
                          "i.IK_lfd=a.IK_lfd AND i.Standort_ID=a.Standort_ID WHERE ") +
           SqlIsRunReceiptNumber(QStringLiteral("a")) + QStringLiteral(" AND a.AR_Datum>=") +
           sqlfDate(true, QDate(year, 1, 1)) + QStringLiteral(" AND a.AR_Datum<") +
           sqlfDate(true, QDate(year + 1, 1, 1)) + QStringLiteral(" AND IFNULL(i.IK_ID,0)=") + sqlfInteger(ikId);
}

QString LastBilledUntilSql(const QString& rezeptId, int standort)
{
    return QStringLiteral("SELECT MAX(a.AR_Bis) FROM tab_rezepte_ar a WHERE a.Rezept_ID=") + sqlfString(rezeptId) +
           QStringLiteral(" AND a.Standort_ID=") + sqlfInteger(standort) + QStringLiteral(" AND ") +
           SqlStageIsBilled(QStringLiteral("a"));
}

QString CloseBillingCaseSql(const QString& rezeptId, int standort, const QDateTime& runTime, const QString& bn,
                            const QString& rn, const QDate& prevEnd, const QDateTime& providedAt)
{
    // The case's visits with a used unit after the last billed day up to the whole of the new AR_Bis.
    const QString visitsOfCase =
        QStringLiteral(" WHERE v.RKV_ID=tab_rezepte_ar.Rezept_ID AND v.StandortID=tab_rezepte_ar.Standort_ID AND ") +
        SqlUsedUnit(QStringLiteral("v")) + QStringLiteral(" AND v.Datum>") +
        sqlfDayEnd(true, prevEnd.isValid() ? prevEnd : QDate(1899, 12, 31)) +
        QStringLiteral(" AND v.Datum<tab_rezepte_ar.AR_Bis+INTERVAL 1 DAY");
    // EP: the average price rounded half up to whole cents, exactly in integers.
    QString sql = QStringLiteral("UPDATE tab_rezepte_ar SET Stufe=IF(Stufe=\"bereitTA\",\"TA\",\"EA\"),"
                                 "AR_Bis=DATE(AR_Datum),AR_Datum=") +
                  sqlfDateTime(true, runTime) +
                  QStringLiteral(",EP=(SELECT (2*SUM(h.WertInCent)+COUNT(*)) DIV NULLIF(2*COUNT(*),0) FROM "
                                 "tab_besuchsverlauf v JOIN tab_rezepte r ON r.Rezept_ID=v.RKV_ID AND "
                                 "r.StandortID=v.StandortID JOIN tab_hmk_rehakatalog h ON h.RehaKatNr=r.RehaKatNr AND "
                                 "h.RehaPosNr=r.RehaPosNr AND ") +
                  SqlRehaFeeValidAt(QStringLiteral("h"), QStringLiteral("DATE(v.Datum)")) + visitsOfCase +
                  QStringLiteral("),BN=") + sqlfString(bn) +
                  QStringLiteral(",ATN=(SELECT COUNT(*) FROM tab_besuchsverlauf v") + visitsOfCase + QLatin1Char(')');
    if (!rn.isEmpty())
        sql += QStringLiteral(",RN=") + sqlfString(rn);
    sql += QStringLiteral(" WHERE Rezept_ID=") + sqlfString(rezeptId) + QStringLiteral(" AND Standort_ID=") +
           sqlfInteger(standort) + QStringLiteral(" AND ") + SqlStageIsProvided(QStringLiteral("tab_rezepte_ar")) +
           QStringLiteral(" AND AR_Bis=\"2999-12-31\"");
    if (providedAt.isValid())
        sql += QStringLiteral(" AND AR_Datum=") + sqlfDateTime(true, providedAt);
    return sql;
}

/*
 * Builds the confirmation's SELECT texts; nothing is run here. Values go in through the sqlf
 * helpers, or as a number already parsed.
 */
#include "billing/confirmation/confirmation_sql.h"

#include "data/core/sql_literals.h"

QString SqlAdditionalInfos(const QString& id1, const QString& id2, int standort)
{
    // An entry counts when attached to either id, or to none and marked global. Its end date is
    // tested only if RK_ID joins a prescription of the same location.
    return QStringLiteral("SELECT z.Zusatzinfo FROM tab_rezepte_ar_zusatzinfos z LEFT JOIN tab_rezepte r ON "
                          "r.Rezept_ID=z.RK_ID AND r.StandortID=z.Standort_ID WHERE z.Standort_ID=") +
           sqlfInteger(standort) + QStringLiteral(" AND (z.RK_ID IN(") + sqlfString(id1) + QLatin1Char(',') +
           sqlfString(id2) +
           QStringLiteral(") OR (z.RK_ID IS NULL AND z.GlobaleInfo=1)) AND z.GueltigAb<=CURDATE() AND "
                          "(r.Rezept_ID IS NULL OR z.GueltigBis IS NULL OR z.GueltigBis>=CURDATE())");
}

QString SqlInsurerName(const QString& insurerIk)
{
    bool ok = false;
    // Comparing as numbers ignores leading zeros: IK "101234567" gives "01234567", thus 1234567.
    // Text that is no number gives -1, which no KassenNr of digits equals.
    const qint64 number = insurerIk.mid(1, 8).toLongLong(&ok);
    return QStringLiteral("SELECT KK_Name FROM tab_krankenkassen_daten WHERE KassenNr REGEXP \"^[0-9]+$\" AND "
                          "CAST(KassenNr AS UNSIGNED)=") +
           QString::number(ok ? number : -1) + QStringLiteral(" ORDER BY KassenNr LIMIT 1");
}

QString SqlProviderName(const QString& rezeptId, int standort)
{
    return QStringLiteral("SELECT i.AnzeigeRE FROM tab_rezepte r JOIN tab_iknummern i ON i.IK_lfd=r.IK_lfd AND "
                          "i.Standort_ID=r.StandortID WHERE r.Rezept_ID=") +
           sqlfString(rezeptId) + QStringLiteral(" AND r.StandortID=") + sqlfInteger(standort);
}

QString SqlProviderAddress(const QString& billingIk)
{
    // LEFT compares the prefix literally, whereas in LIKE its underscore would be a wildcard. The
    // lowest GV_ID wins.
    const QString prefix = QStringLiteral("SIG_IK") + billingIk;
    return QStringLiteral("SELECT value FROM systab_global_values WHERE LEFT(name,") + sqlfInteger(prefix.size()) +
           QStringLiteral(")=") + sqlfString(prefix) + QStringLiteral(" ORDER BY GV_ID LIMIT 1");
}

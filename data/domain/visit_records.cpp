/*
 * Interprets the bit set of a visit, in C++ and as matching SQL text, and builds the joins,
 * conditions and counts that queries on visits share. The SQL builders run nothing: they paste
 * aliases and expressions in unescaped, so callers pass SQL, not user input. Only the visit id
 * list is taken as data, parsed first and then quoted again as literals.
 */
#include "data/domain/visit_records.h"

#include "data/core/sql_literals.h"

bool IsUsedUnit(int leistung)
{
    return (leistung & VisitUnitBits) != 0;
}

QString SqlUsedUnit(const QString& visitAlias)
{
    const QString column = visitAlias.isEmpty() ? QStringLiteral("Leistung") : visitAlias + QStringLiteral(".Leistung");
    return QLatin1Char('(') + column + QStringLiteral("&") + QString::number(VisitUnitBits) + QStringLiteral(")<>0");
}

QChar VisitLetter(int leistung)
{
    static const char letters[] = {'A', 'K', 'E', 'U'};
    // Bit 1 gives index 1, and bit 128 shifted right by 6 gives index 2, so 129 reads letters[3],
    // 'U'. Other bits are masked off: 0 and 2 both give 'A', and 3 gives 'K'.
    return QChar::fromLatin1(letters[(leistung & 1) | ((leistung >> 6) & 2)]);
}

QString SqlVisitLetterCode(const QString& leistungColumn)
{
    return QStringLiteral("((") + leistungColumn + QStringLiteral("&1)|((") + leistungColumn +
           QStringLiteral(">>6)&2))");
}

QString SqlVisitLetter(const QString& visitAlias)
{
    const QString column = visitAlias.isEmpty() ? QStringLiteral("Leistung") : visitAlias + QStringLiteral(".Leistung");
    // Stricter than VisitLetter, as the absence codes must match exactly: 3 gives "?" here because
    // it mixes a unit with an absence bit, and so does 0.
    return QStringLiteral("CASE ") + column +
           QStringLiteral(" WHEN 1 THEN \"K\" WHEN 128 THEN \"E\" WHEN 129 THEN \"U\" ELSE IF((") + column +
           QStringLiteral("&") + QString::number(VisitAbsenceBits) + QStringLiteral(")=0 AND ") +
           SqlUsedUnit(visitAlias) + QStringLiteral(",\"A\",\"?\") END");
}

QString SqlVisitOfToday(const QString& visitAlias)
{
    return visitAlias + QStringLiteral(".Datum BETWEEN CONCAT(CURDATE(),\" 00:00:00\") AND "
                                       "CONCAT(CURDATE(),\" 23:59:59\")");
}

QString SqlJoinDayListRow(const QString& visitAlias, const QString& dayListAlias)
{
    return QStringLiteral(" LEFT JOIN tab_tagesliste ") + dayListAlias + QStringLiteral(" ON ") + dayListAlias +
           QStringLiteral(".Verlauf_ID=") + visitAlias + QStringLiteral(".Verlauf_ID AND ") + dayListAlias +
           QStringLiteral(".Standort_ID=") + visitAlias + QStringLiteral(".StandortID");
}

QString SqlOpenVisit(const QString& dayListAlias)
{
    // The LEFT JOIN leaves Ende NULL when no day-list row exists, so one test covers both cases.
    return dayListAlias + QStringLiteral(".Ende IS NULL");
}

QString SqlUsedUnitCount(const QString& visitAlias, const QString& rkvExpr, const QString& locationExpr,
                         const QString& extra)
{
    return QStringLiteral("(SELECT COUNT(*) FROM tab_besuchsverlauf ") + visitAlias +
           QStringLiteral(" FORCE INDEX(LeistungDatum) WHERE ") + visitAlias + QStringLiteral(".RKV_ID=") + rkvExpr +
           QStringLiteral(" AND ") + visitAlias + QStringLiteral(".StandortID=") + locationExpr +
           QStringLiteral(" AND ") + SqlUsedUnit(visitAlias) + extra + QLatin1Char(')');
}

QString SqlVisitCountUpTo(const QString& rkvExpr, const QString& locationExpr, const QString& bitsExpr,
                          const QString& untilExpr)
{
    // The brackets keep a bit expression such as 2|4 together, since & binds tighter than |. The
    // alias vc is fixed, so the expressions passed in must not refer to an outer vc.
    return QStringLiteral("(SELECT COUNT(*) FROM tab_besuchsverlauf vc FORCE INDEX(LeistungDatum) WHERE vc.RKV_ID=") +
           rkvExpr + QStringLiteral(" AND vc.StandortID=") + locationExpr + QStringLiteral(" AND vc.Leistung&(") +
           bitsExpr + QStringLiteral(") AND vc.Datum<=") + untilExpr + QLatin1Char(')');
}

QStringList ParseVisitIdList(const QString& ids)
{
    QStringList result;
    for (QString id : ids.split(u',')) {
        id = id.trimmed();
        // The size check keeps a lone quote from counting as both opening and closing one.
        if (id.size() >= 2 && (id.front() == u'"' || id.front() == u'\'') && id.back() == id.front()) {
            const QChar quote = id.front();
            id = id.mid(1, id.size() - 2);
            // A doubled quote inside stands for one: 'a''b' becomes a'b.
            id.replace(QString(2, quote), QString(quote));
        }
        if (!id.isEmpty())
            result << id;
    }
    return result;
}

std::optional<QString> SqlVisitIdList(const QString& ids)
{
    QStringList literals;
    for (const QString& id : ParseVisitIdList(ids))
        literals << sqlfString(id, true);
    // Without ids the caller gets no text to put into an IN(), which would be invalid when empty.
    if (literals.isEmpty())
        return std::nullopt;
    return literals.join(u',');
}

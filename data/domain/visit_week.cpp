/*
 * Computes ISO week keys and tests for the same visit week, on QDate values and as SQL text; the
 * two forms must change together.
 */
#include "data/domain/visit_week.h"

IsoWeek IsoWeekOf(const QDate& date)
{
    IsoWeek result;
    if (!date.isValid())
        return result;
    result.week = date.weekNumber(&result.year);
    return result;
}

int IsoYearWeek(const QDate& date)
{
    const IsoWeek week = IsoWeekOf(date);
    return week.year * 100 + week.week;
}

bool SameVisitWeek(const QDate& a, const QDate& b)
{
    // Two invalid dates would otherwise match, as both give year 0 and week 0.
    if (!a.isValid() || !b.isValid())
        return false;
    return a.year() == b.year() && IsoWeekOf(a) == IsoWeekOf(b);
}

QString SqlSameVisitWeek(const QString& a, const QString& b)
{
    return QStringLiteral("YEAR(") + a + QStringLiteral(")=YEAR(") + b + QStringLiteral(") AND YEARWEEK(") + a +
           QStringLiteral(",3)=YEARWEEK(") + b + QStringLiteral(",3)");
}

QString SqlVisitWeekGroup(const QString& date)
{
    return QStringLiteral("YEAR(") + date + QStringLiteral("),YEARWEEK(") + date + QStringLiteral(",3)");
}

QDate MondayOf(const QDate& date)
{
    // Sunday is day 7 and goes back 6 days; Monday moves by 0.
    return date.addDays(1 - date.dayOfWeek());
}

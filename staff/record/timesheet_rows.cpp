/*
 * Converts between stored keys and numbers and works out month bounds, without touching the
 * database.
 */
#include "staff/record/timesheet_rows.h"

#include "components/calendar/calendar_dates.h"
#include "data/core/db_error.h"

QString AznVerlaufId(int aznId)
{
    return QStringLiteral("%1").arg(aznId, 10, 10, QLatin1Char('0'));
}

QString AznNaechsteId(const QVariant& maximum, const QString& prefix)
{
    if (!maximum.isValid() || maximum.isNull() || maximum.toString().isEmpty())
        return prefix + QStringLiteral("00000001");
    // right(8) drops the prefix and returns a shorter text whole: "AZ00000041" and 41 both lead to
    // 42, padded to eight digits again.
    const QString tail = maximum.toString().right(8);
    bool ok = false;
    const int number = tail.toInt(&ok);
    if (!ok)
        throw DataError(QStringLiteral("'%1' ist kein gültiger Integerwert").arg(tail));
    return prefix + QStringLiteral("%1").arg(number + 1, 8, 10, QLatin1Char('0'));
}

std::pair<QDate, QDate> AznMonatsSpanne(int year, int month)
{
    return {QDate(year, month, 1), QDate(year, month, DaysOfMonth(year, month))};
}

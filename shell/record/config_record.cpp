/*
 * Creates a location's missing configuration row by copying a row of location 1. The row count is
 * checked twice: first without the lock, so the usual case of an existing row never waits, and
 * again under the lock, where the answer decides whether to copy.
 */
#include "shell/record/config_record.h"

#include <QStringList>
#include <QVariant>

#include "data/core/db_connection.h"
#include "data/core/db_error.h"
#include "data/core/server_lock.h"

namespace {
constexpr int kTemplateStandort = 1;
constexpr int kLockSeconds = 10;

int configRowCount(DbConnection& db, int standortId)
{
    return db
        .scalar(QStringLiteral("SELECT COUNT(*) c FROM systab_ini WHERE Standort_ID=") + QString::number(standortId))
        .toInt();
}
} // namespace

bool EnsureLocationConfigRow(DbConnection& db, int standortId)
{
    if (configRowCount(db, standortId) > 0)
        return false;
    // The name carries the location, such as "systab_ini.7" for location 7, so different locations
    // do not wait for each other. The lock object stays in scope until after the insert.
    const ServerLock lock(db, QStringLiteral("systab_ini.") + QString::number(standortId), kLockSeconds);
    if (!lock.acquired())
        throw DataError(QStringLiteral("Die Konfiguration des Standorts wird gerade von einem anderen "
                                       "Arbeitsplatz angelegt. Bitte versuchen Sie es gleich noch einmal."));
    // Another workstation may have made the row while this one waited for the lock.
    if (configRowCount(db, standortId) > 0)
        return false;
    const SqlRows source =
        db.select(QStringLiteral("SELECT * FROM systab_ini WHERE Standort_ID=") + QString::number(kTemplateStandort) +
                  QStringLiteral(" ORDER BY Terminal_ID LIMIT 1"));
    // Without a row of location 1 there is nothing to copy; the location stays without a row and
    // the caller gets false.
    if (source.isEmpty())
        return false;
    QStringList columns;
    QStringList marks;
    QVariantList values;
    // The column list comes from the result itself, so columns added to the table are copied
    // without a change here. Only Standort_ID gets a new value.
    for (int i = 0; i < source.columns.size(); ++i) {
        const QString& column = source.columns.at(i);
        columns << QLatin1Char('`') + column + QLatin1Char('`');
        marks << QStringLiteral("?");
        values << (column.compare(QLatin1String("Standort_ID"), Qt::CaseInsensitive) == 0 ? QVariant(standortId)
                                                                                          : source.rows.front().at(i));
    }
    db.execute(QStringLiteral("INSERT INTO systab_ini (") + columns.join(u',') + QStringLiteral(") VALUES (") +
                   marks.join(u',') + QLatin1Char(')'),
               values);
    return true;
}

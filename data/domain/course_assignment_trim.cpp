#include "data/domain/course_assignment_trim.h"

#include <QDate>

#include "data/core/db_connection.h"
#include "data/core/sql_literals.h"

bool TrimKursZuordnungen(const QString& rkvId, int standort, DbConnection* db)
{
    if (rkvId.size() != 10)
        return false;
    DbConnection& connection = db ? *db : DbConnection::mainOrThrow();
    const QString owner = QStringLiteral(" WHERE RKV_ID=") + sqlfString(rkvId, true) +
                          QStringLiteral(" AND Standort_ID=") + sqlfInteger(standort);
    Transaction transaction(connection);
    const SqlRows assignments = connection.select(
        QStringLiteral("SELECT Serien_ID, GueltigAb, GueltigBis, CURDATE() Heute FROM tab_kurse_zuordnungen") + owner);
    for (const QVariantList& row : assignments.rows) {
        const QDate gueltigAb = row.value(1).toDate();
        const QDate gueltigBis = row.value(2).toDate();
        const QDate today = row.value(3).toDate();
        // The series belongs to the key: two series may share a start day.
        const QString one = owner + QStringLiteral(" AND Serien_ID=") + sqlfString(row.value(0).toString(), true) +
                            QStringLiteral(" AND GueltigAb=") + sqlfDate(true, gueltigAb);
        if (gueltigAb >= today) {
            connection.execute(QStringLiteral("DELETE FROM tab_kurse_zuordnungen") + one);
            continue;
        }
        if (gueltigBis.isValid() && gueltigBis < today)
            continue;
        const QVariant lastVisit =
            connection.scalar(QStringLiteral("SELECT DATE(MAX(Datum)) FROM tab_besuchsverlauf WHERE RKV_ID=") +
                              sqlfString(rkvId, true) + QStringLiteral(" AND StandortID=") + sqlfInteger(standort));
        if (lastVisit.isNull()) {
            connection.execute(QStringLiteral("DELETE FROM tab_kurse_zuordnungen") + owner);
            break;
        }
        connection.execute(QStringLiteral("UPDATE tab_kurse_zuordnungen SET GueltigBis=") +
                           sqlfDate(true, lastVisit.toDate()) + one);
    }
    transaction.commit();
    return false;
}

/*
 * Builds the SELECT of the task list as lines of text from one filter. The columns and joins are
 * fixed; each filter part then adds an AND condition or nothing, and the sort order has to come
 * last.
 */
#include "staff/tasks/staff_tasks_sql.h"

#include "data/core/sql_literals.h"
#include "data/domain/domain_sql.h"

namespace {

QString locationCondition(const QStringList& standorte)
{
    // No locations must match no row, so the condition is always false; returning nothing here
    // would show every location.
    if (standorte.isEmpty())
        return QStringLiteral("AND 0");
    if (standorte == QStringList{QStringLiteral("-1")})
        return {};
    QStringList ids;
    // Each id passes through toInt, so only numbers reach the statement: "3" and " 7 " give IN
    // (3,7), and text that is no number becomes 0.
    for (const QString& id : standorte)
        ids << QString::number(id.trimmed().toInt());
    return QStringLiteral("AND bm.Standort_ID IN (") + ids.join(u',') + QLatin1Char(')');
}

} // namespace

QStringList SqlStaffTasks(const StaffTaskFilter& filter)
{
    // The inner join drops remarks without a customer, while the left joins keep tasks whose
    // salutation, town or location is missing. WHERE 1 lets each later condition start with AND.
    QStringList sql{
        QStringLiteral("SELECT k.Kunden_ID, bm.Standort_ID, st.BezeichnungKurz Standort"),
        QStringLiteral(",CAST(bm.Erfasser_ID AS SIGNED) Erfasser_ID, bm.Erfass_Datum, bm.Faellig Datum"),
        QStringLiteral(",k.Anrede_ID, an.Anrede, CONCAT_WS(\", \", k.Name_2, k.Name_1) Kunde"),
        QStringLiteral(",k.Strasse, k.Ort_ID, o.Ort, k.Geburtsdatum, k.istAktiv"),
        QStringLiteral(",bm.Bemerkung, bm.Notizen, CAST(bm.Erledigt AS SIGNED) Erledigt"),
        QStringLiteral("FROM tab_kunden_bemerkungen bm"),
        QStringLiteral("INNER JOIN tab_kunden k ON (") + SqlJoinBemerkungKunde() + QLatin1Char(')'),
        QStringLiteral("LEFT JOIN tab_anreden an ON (an.Anrede_ID = k.Anrede_ID)"),
        QStringLiteral("LEFT JOIN tab_orte o ON (o.Ort_ID = k.Ort_ID)"),
        QStringLiteral("LEFT JOIN tab_standorte st ON (st.Standort_ID = bm.Standort_ID)"),
        QStringLiteral("WHERE 1"),
    };
    if (const QString locations = locationCondition(filter.standorte); !locations.isEmpty())
        sql << locations;
    if (!filter.withDone)
        sql << QStringLiteral("AND bm.Erledigt IN (0,2)");
    // A search of blanks only adds no condition; " Mai " becomes %Mai% and matches anywhere in the
    // text.
    if (const QString text = filter.search.trimmed(); !text.isEmpty()) {
        const QString like = QStringLiteral(" LIKE ") + sqlfLikeString(QLatin1Char('%') + text + QLatin1Char('%'));
        // The OR is bare here, so each case below must bracket it; AND binds tighter and would
        // otherwise let rows past the other conditions.
        const QString names = QStringLiteral("k.Name_1") + like + QStringLiteral(" OR k.Name_2") + like;
        switch (filter.searchField) {
        case TaskSearchField::AlleFelder:
            sql << QStringLiteral("AND (bm.Bemerkung") + like + QStringLiteral(" OR ") + names + QLatin1Char(')');
            break;
        case TaskSearchField::Kunde:
            sql << QStringLiteral("AND (") + names + QLatin1Char(')');
            break;
        case TaskSearchField::Bemerkung:
            sql << QStringLiteral("AND (bm.Bemerkung") + like + QLatin1Char(')');
            break;
        }
    }
    // BETWEEN includes both end days and drops tasks without a due date; an unrestricted range
    // keeps those too.
    if (!filter.range.unrestricted) {
        sql << QStringLiteral("AND bm.Faellig BETWEEN ") + sqlfDate(true, filter.range.from) + QStringLiteral(" AND ") +
                   sqlfDate(true, filter.range.to);
    }
    if (filter.ownOnly) {
        sql << QStringLiteral("AND bm.Zustaendig_istGruppe = 0 AND Zustaendig_ID = ") +
                   QString::number(filter.benutzerId);
    }
    sql << QStringLiteral("ORDER BY bm.Faellig, k.Name_2, k.Name_1");
    return sql;
}

/*
 * Supplies SQL conditions and small statements that callers build into their own queries; apart
 * from ExecSql, nothing here reaches the database. Customers and prescriptions are matched by id
 * together with location, and the location column is spelled differently from table to table,
 * which StandortFieldName settles for the joins. Several fragments rely on fixed table aliases
 * such as r, k and v, which the surrounding statement must define.
 */
#include "data/domain/domain_sql.h"

#include <QLocale>

#include "data/core/db_connection.h"
#include "data/core/sql_literals.h"
#include "data/dataset/dataset.h"
#include "data/domain/visit_records.h"

namespace {
QString locationText(int standort)
{
    return QString::number(standort);
}
} // namespace

// The result starts at LIKE, so the caller writes the column in front. Kinds 4 and 6 share the
// contract prefix. An unknown kind gets a pattern without a wildcard, so that it doesn't widen to
// all rows.
QString ServiceKindLikeSql(int kind)
{
    switch (kind) {
    case 0:
        return QStringLiteral("LIKE \"%\"");
    case 1:
        return QStringLiteral("LIKE \"RR%\"");
    case 2:
        return QStringLiteral("LIKE \"FR%\"");
    case 3:
        return QStringLiteral("LIKE \"PR%\"");
    case 4:
    case 6:
        return QStringLiteral("LIKE \"VG%\"");
    case 5:
        return QStringLiteral("LIKE \"ER%\"");
    default:
        return QStringLiteral("LIKE \"INV\"");
    }
}

// FORCE INDEX names an index that must exist on the table, or MySQL rejects the statement.
QString SqlCountAttendances(const QString& rkvId, int standort)
{
    return QStringLiteral(
               "SELECT COUNT(*) TN FROM tab_besuchsverlauf v FORCE INDEX(LeistungDatum) WHERE 1 AND v.RKV_ID=") +
           sqlfString(rkvId, true) + QStringLiteral(" AND v.StandortID=") + locationText(standort) +
           QStringLiteral(" AND ") + SqlUsedUnit(QStringLiteral("v"));
}

// TNAR counts the visits up to the latest AR_Bis of stage TA or EA. If that is day 10, visits on
// days 3, 10 and 12 give TN 3 and TNAR 2; DATE() lets a visit later on day 10 still count. Without
// such a row the comparison is NULL and adds 0. With no visits at all, TN is 0 but TNAR is NULL.
QString SqlCountAttendancesBilled(const QString& rkvId, int standort)
{
    return QStringLiteral(
               "SELECT COUNT(*) TN,SUM(IF(DATE(Datum)<=(SELECT MAX(AR_Bis) FROM tab_rezepte_ar a WHERE "
               "r.Rezept_ID=a.Rezept_ID AND a.Standort_ID=r.StandortID AND Stufe IN(\"TA\",\"EA\")),1,0)) TNAR "
               "FROM tab_rezepte r INNER JOIN tab_besuchsverlauf v FORCE INDEX(LeistungDatum) ON "
               "r.Rezept_ID=v.RKV_ID AND r.StandortID=v.StandortID WHERE 1 AND v.RKV_ID=") +
           sqlfString(rkvId, true) + QStringLiteral(" AND v.StandortID=") + locationText(standort) +
           QStringLiteral(" AND ") + SqlUsedUnit(QStringLiteral("v"));
}

QString StandortFieldName(bool standortId)
{
    return standortId ? QStringLiteral("StandortID") : QStringLiteral("Standort_ID");
}

QString SqlCustomerLocation(const QString& kundenId, int standort, bool standortId)
{
    return QStringLiteral("Kunden_ID=") + sqlfString(kundenId, true) + QStringLiteral(" AND ") +
           StandortFieldName(standortId) + QLatin1Char('=') + locationText(standort);
}

// Each side gets its own spelling of the location column: aliases bm and k with false and true
// compare bm.Standort_ID with k.StandortID.
QString SqlJoinCustomerLocation(const QString& aliasA, const QString& aliasB, bool standortIdA, bool standortIdB)
{
    return aliasA + QStringLiteral(".Kunden_ID=") + aliasB + QStringLiteral(".Kunden_ID AND ") + aliasA +
           QLatin1Char('.') + StandortFieldName(standortIdA) + QLatin1Char('=') + aliasB + QLatin1Char('.') +
           StandortFieldName(standortIdB);
}

QString SqlJoinRezeptKunde()
{
    return SqlJoinCustomerLocation(QStringLiteral("r"), QStringLiteral("k"), true, true);
}

QString SqlJoinBemerkungKunde()
{
    return SqlJoinCustomerLocation(QStringLiteral("bm"), QStringLiteral("k"), false, true);
}

// Refers to r of the outer query and comes without brackets, which the caller must add to use it
// as a column. Kinds 0 and 1 test single bits: a Leistung of 6 counts for both, 5 only for kind 1.
QString SqlVisitCountSubquery(int kind)
{
    QString sql = QStringLiteral(
        "SELECT COUNT(*) FROM tab_besuchsverlauf v WHERE r.Rezept_ID=v.RKV_ID AND r.StandortID=v.StandortID");
    switch (kind) {
    case 0:
        return sql + QStringLiteral(" AND Leistung&2");
    case 1:
        return sql + QStringLiteral(" AND Leistung&4");
    default:
        return sql + QStringLiteral(" AND ") + SqlUsedUnit();
    }
}

QString SqlNameStartsWith(const QString& letter, const QString& alias)
{
    QString first = letter.left(1);
    // Only a to z change case; any other character stays as it is.
    if (!first.isEmpty() && first[0] >= u'a' && first[0] <= u'z')
        first = first.toUpper();
    const QString column = alias.isEmpty() ? QStringLiteral("Name_2") : alias + QStringLiteral(".Name_2");
    // The opening bracket, closed at the end, keeps the OR together when the caller adds more
    // conditions. An empty letter leaves just the wildcard.
    QString sql = QLatin1Char('(') + column + QStringLiteral(" LIKE ") + sqlfLikeString(first + u'%', true);
    QString umlaut;
    // Tested after the change to upper case, so "a" finds names with Ä too.
    if (first == QLatin1String("A"))
        umlaut = QStringLiteral("Ä%");
    else if (first == QLatin1String("O"))
        umlaut = QStringLiteral("Ö%");
    else if (first == QLatin1String("U"))
        umlaut = QStringLiteral("Ü%");
    if (!umlaut.isEmpty())
        sql += QStringLiteral(" OR ") + column + QStringLiteral(" LIKE ") + sqlfString(umlaut, true);
    return sql + QLatin1Char(')');
}

QString FilterLikeExpr(const Dataset* dataset, const QString& fieldName, const QString& text)
{
    // A dataset built in memory (no statement) compares case by case, so both sides go upper.
    const bool inMemory = dataset && dataset->commandText().isEmpty();
    const QString left = inMemory ? QStringLiteral("UPPER(") + fieldName + QLatin1Char(')') : fieldName;
    // The field of a dataset with a statement is not converted, so there the match relies on a
    // comparison that ignores case. Doubling the apostrophe keeps it inside the literal: o'neil
    // becomes O''NEIL.
    QString pattern = QLocale(QLocale::German, QLocale::Germany).toUpper(text);
    pattern.replace(QLatin1Char('\''), QLatin1String("''"));
    return left + QStringLiteral(" LIKE '%") + pattern + QStringLiteral("%'");
}

qint64 ExecSql(const QString& sql)
{
    return DbConnection::mainOrThrow().execute(sql);
}

// Ids are tied to their own location, so the same id elsewhere isn't picked up. Locations 1 with A
// and B, 2 with none and 3 with C give two bracketed conditions joined by OR.
QString SqlIdsAtLocations(const QString& idColumn, const QString& locationColumn,
                          const std::map<int, QStringList>& idsAt)
{
    QStringList conditions;
    for (const auto& [standort, ids] : idsAt) {
        // An empty IN() is not valid in MySQL.
        if (ids.isEmpty())
            continue;
        QStringList literals;
        for (const QString& id : ids)
            literals << sqlfString(id);
        conditions << locationColumn + QLatin1Char('=') + sqlfInteger(standort) + QStringLiteral(" AND ") + idColumn +
                          QStringLiteral(" IN(") + literals.join(QLatin1Char(',')) + QLatin1Char(')');
    }
    if (conditions.size() == 1)
        return conditions.front();
    // With no ids at all the condition has to match nothing; leaving it out would select every
    // row.
    return conditions.isEmpty()
               ? QStringLiteral("FALSE")
               : QStringLiteral("((") + conditions.join(QStringLiteral(") OR (")) + QStringLiteral("))");
}

#include "data/domain/visit_months.h"

#include <array>
#include <map>
#include <memory>
#include <tuple>

#include "data/core/db_connection.h"
#include "data/core/sql_literals.h"

namespace {

constexpr int kMonthDays = 31;

QString DayColumn(int day)
{
    return QStringLiteral("BisTag%1").arg(day, 2, 10, QLatin1Char('0'));
}

QString DayColumns(const QString& prefix = {})
{
    QStringList columns;
    for (int day = 1; day <= kMonthDays; ++day)
        columns << prefix + DayColumn(day);
    return columns.join(u',');
}

// Joined to the month rows m of an UPDATE: sets their prescription's columns, empty without one.
QString PrescriptionOfMonthRows()
{
    return QStringLiteral("LEFT JOIN tab_rezepte r ON r.Rezept_ID=m.RKV_ID AND r.StandortID=m.StandortID SET "
                          "m.Kunden_ID=r.Kunden_ID,m.RehaKatNr=r.RehaKatNr,m.RehaPosNr=r.RehaPosNr");
}

// The changes of one transaction: per month, record and location the visits added on each day.
class MonthChanges {
public:
    void add(const QString& rkvId, int standort, const QDate& day, int delta)
    {
        if (!day.isValid() || delta == 0)
            return;
        m_days[{QDate(day.year(), day.month(), 1), rkvId, standort}][day.day() - 1] += delta;
    }

    // New rows take their prescription's customer and fee position as last committed: the insert
    // reads the prescriptions with a shared lock, after any change of them that is still open, so
    // a change either waits for these rows or finds them written.
    void write(DbConnection& db) const
    {
        QStringList rows;
        for (const auto& [key, days] : m_days) {
            const auto& [monat, rkvId, standort] = key;
            const bool first = rows.isEmpty();
            QStringList values{sqlfString(rkvId, true) + (first ? QStringLiteral(" RKV_ID") : QString()),
                               sqlfInteger(standort) + (first ? QStringLiteral(" StandortID") : QString()),
                               sqlfDate(true, monat) + (first ? QStringLiteral(" Monat") : QString())};
            int upTo = 0;
            bool changed = false;
            for (int day = 1; day <= kMonthDays; ++day) {
                const int added = days.at(day - 1);
                upTo += added;
                changed = changed || added != 0;
                values << QString::number(upTo) + (first ? QStringLiteral(" d%1").arg(day) : QString());
            }
            if (changed)
                rows << QStringLiteral("SELECT ") + values.join(u',');
        }
        if (rows.isEmpty())
            return;
        QStringList added;
        QStringList sums;
        for (int day = 1; day <= kMonthDays; ++day) {
            added << QStringLiteral("v.d%1").arg(day);
            sums << DayColumn(day) + u'=' + DayColumn(day) + QStringLiteral("+VALUES(") + DayColumn(day) + u')';
        }
        db.execute(JoinSqlLines({
            QStringLiteral("INSERT INTO tab_besuchsverlauf_monate (RKV_ID,StandortID,Monat,") + DayColumns() +
                QStringLiteral(",Kunden_ID,RehaKatNr,RehaPosNr)"),
            QStringLiteral("SELECT v.RKV_ID,v.StandortID,v.Monat,") + added.join(u',') +
                QStringLiteral(",r.Kunden_ID,r.RehaKatNr,r.RehaPosNr"),
            QStringLiteral("FROM (") + rows.join(QStringLiteral(" UNION ALL ")) + QStringLiteral(") v"),
            QStringLiteral("LEFT JOIN tab_rezepte r ON r.Rezept_ID=v.RKV_ID AND r.StandortID=v.StandortID"),
            QStringLiteral("ORDER BY v.Monat,v.RKV_ID,v.StandortID"),
            QStringLiteral("ON DUPLICATE KEY UPDATE ") + sums.join(u','),
        }));
    }

private:
    // Ordered as the table's key, so that every workstation takes the rows in one order.
    std::map<std::tuple<QDate, QString, int>, std::array<int, kMonthDays>> m_days;
};

// The changes gathered on each connection until its transaction ends: the write before the commit
// holds them, and a rollback drops them with it.
thread_local std::map<const DbConnection*, std::weak_ptr<MonthChanges>> t_changes;

MonthChanges& ChangesOf(DbConnection& db)
{
    std::shared_ptr<MonthChanges> changes = t_changes[&db].lock();
    if (changes)
        return *changes;
    changes = std::make_shared<MonthChanges>();
    t_changes[&db] = changes;
    db.beforeCommit([&db, changes] {
        t_changes.erase(&db);
        changes->write(db);
    });
    return *changes;
}

} // namespace

void CountVisit(DbConnection& db, const QString& rkvId, int standort, const QDate& day, int delta)
{
    if (!db.inTransaction()) {
        MonthChanges single;
        single.add(rkvId, standort, day, delta);
        single.write(db);
        return;
    }
    ChangesOf(db).add(rkvId, standort, day, delta);
}

QStringList CountVisitsWhere(DbConnection& db, const QString& condition, int delta)
{
    const SqlRows rows = db.select(QStringLiteral("SELECT RKV_ID,StandortID,DATE(Datum) Tag,COUNT(*) FROM "
                                                  "tab_besuchsverlauf WHERE ") +
                                   condition + QStringLiteral(" GROUP BY RKV_ID,StandortID,Tag FOR UPDATE"));
    QStringList records;
    for (const QVariantList& row : rows.rows) {
        const QString rkvId = row.value(0).toString();
        CountVisit(db, rkvId, row.value(1).toInt(), row.value(2).toDate(), delta * row.value(3).toInt());
        if (!records.contains(rkvId))
            records << rkvId;
    }
    return records;
}

void CountVisitMoved(DbConnection& db, const QString& verlaufId, int standort, const QDateTime& datum)
{
    if (!datum.isValid())
        return;
    const SqlRows rows =
        db.select(QStringLiteral("SELECT RKV_ID,DATE(Datum) FROM tab_besuchsverlauf WHERE Verlauf_ID=") +
                  sqlfString(verlaufId, true) + QStringLiteral(" AND StandortID=") + sqlfInteger(standort) +
                  QStringLiteral(" FOR UPDATE"));
    if (rows.isEmpty())
        return;
    const QString rkvId = rows.rows.front().value(0).toString();
    CountVisit(db, rkvId, standort, rows.rows.front().value(1).toDate(), -1);
    CountVisit(db, rkvId, standort, datum.date(), 1);
}

QString FillVisitMonthsSql()
{
    // Sorted rather than summed in a temporary table keyed by month, which millions of visits
    // outgrow: the server would move it to disk and take four times as long.
    QStringList upTo;
    for (int day = 1; day < kMonthDays; ++day)
        upTo << QStringLiteral("SUM(DAYOFMONTH(Datum)<=%1)").arg(day);
    upTo << QStringLiteral("COUNT(*)");
    return QStringLiteral("INSERT INTO tab_besuchsverlauf_monate (RKV_ID,StandortID,Monat,") + DayColumns() +
           QStringLiteral(
               ") SELECT SQL_BIG_RESULT RKV_ID,StandortID,DATE(Datum)-INTERVAL DAYOFMONTH(Datum)-1 DAY Monat,") +
           upTo.join(u',') + QStringLiteral(" FROM tab_besuchsverlauf GROUP BY RKV_ID,StandortID,Monat");
}

void KeepPrescriptionInVisitMonths(DbConnection& db, const QString& rezeptId, int standort)
{
    db.execute(QStringLiteral("UPDATE tab_besuchsverlauf_monate m ") + PrescriptionOfMonthRows() +
                   QStringLiteral(" WHERE m.RKV_ID=? AND m.StandortID=?"),
               {rezeptId, standort});
}

QString FillVisitMonthPrescriptionsSql()
{
    return QStringLiteral("UPDATE tab_besuchsverlauf_monate m ") + PrescriptionOfMonthRows();
}

QString SqlVisitsOfMonthDays(const QString& alias, const QString& fromDay, const QString& toDay)
{
    const QString columns = DayColumns(alias + u'.');
    return QStringLiteral("CAST(ELT(%1,%3) AS SIGNED)-IF(%2>1,CAST(ELT(%2-1,%3) AS SIGNED),0)")
        .arg(toDay, fromDay, columns);
}

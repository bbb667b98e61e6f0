#include "data/domain/visit_months.h"

#include <array>
#include <map>
#include <memory>
#include <tuple>

#include "data/core/db_connection.h"
#include "data/core/sql_literals.h"

namespace {

QString DayColumn(int day)
{
    return QStringLiteral("BisTag%1").arg(day, 2, 10, QLatin1Char('0'));
}

QString DayColumns(const QString& prefix = {})
{
    QStringList columns;
    for (int day = 1; day <= kVisitMonthDays; ++day)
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

    // New rows take their prescription's customer and fee position as the same statement reads it:
    // by then a change of the prescription that holds its month rows has committed (the read
    // waited for it), and one still open will set them on these rows too. The writers of visits
    // of a prescription hold its row already (its visit summary), so the read waits for no one
    // else; a contract's rows find no prescription.
    void write(DbConnection& db) const
    {
        QStringList rows;
        for (const auto& [key, days] : m_days) {
            const auto& [monat, rkvId, standort] = key;
            QStringList values{sqlfString(rkvId, true) + QStringLiteral(" RKV_ID"),
                               sqlfInteger(standort) + QStringLiteral(" StandortID"),
                               sqlfDate(true, monat) + QStringLiteral(" Monat")};
            int upTo = 0;
            bool changed = false;
            for (int day = 1; day <= kVisitMonthDays; ++day) {
                upTo += days[day - 1];
                changed = changed || days[day - 1] != 0;
                values << QString::number(upTo) + u' ' + DayColumn(day);
            }
            if (changed)
                rows << QStringLiteral("SELECT ") + values.join(u',');
        }
        if (rows.isEmpty())
            return;
        QStringList sums;
        for (int day = 1; day <= kVisitMonthDays; ++day)
            sums << QStringLiteral("tab_besuchsverlauf_monate.") + DayColumn(day) +
                        QStringLiteral("=tab_besuchsverlauf_monate.") + DayColumn(day) + QStringLiteral("+VALUES(") +
                        DayColumn(day) + u')';
        db.execute(QStringLiteral("INSERT INTO tab_besuchsverlauf_monate (RKV_ID,StandortID,Monat,Kunden_ID,RehaKatNr,"
                                  "RehaPosNr,") +
                   DayColumns() +
                   QStringLiteral(") SELECT c.RKV_ID,c.StandortID,c.Monat,r.Kunden_ID,r.RehaKatNr,r.RehaPosNr,") +
                   DayColumns(QStringLiteral("c.")) + QStringLiteral(" FROM (") +
                   rows.join(QStringLiteral(" UNION ALL ")) +
                   QStringLiteral(") c LEFT JOIN tab_rezepte r ON r.Rezept_ID=c.RKV_ID AND r.StandortID=c.StandortID "
                                  "ON DUPLICATE KEY UPDATE ") +
                   sums.join(u','));
    }

private:
    // Ordered as the table's key, so that every workstation takes the rows in one order.
    std::map<std::tuple<QDate, QString, int>, std::array<int, kVisitMonthDays>> m_days;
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

QString SqlCountOnMonthRow(const QString& alias, const QDate& day, int delta)
{
    QStringList sums;
    for (int column = day.day(); column <= kVisitMonthDays; ++column)
        sums << alias + u'.' + DayColumn(column) + u'=' + alias + u'.' + DayColumn(column) + u'+' +
                    QString::number(delta);
    return sums.join(u',');
}

QString SqlVisitMonthsOfVisits()
{
    // Sorted rather than summed in a temporary table keyed by month, which millions of visits
    // outgrow: the server would move it to disk and take four times as long.
    QStringList upTo;
    for (int day = 1; day < kVisitMonthDays; ++day)
        upTo << QStringLiteral("SUM(DAYOFMONTH(Datum)<=%1) ").arg(day) + DayColumn(day);
    upTo << QStringLiteral("COUNT(*) ") + DayColumn(kVisitMonthDays);
    return QStringLiteral(
               "SELECT SQL_BIG_RESULT RKV_ID,StandortID,DATE(Datum)-INTERVAL DAYOFMONTH(Datum)-1 DAY Monat,") +
           upTo.join(u',') + QStringLiteral(" FROM tab_besuchsverlauf GROUP BY RKV_ID,StandortID,Monat");
}

QString SqlFillVisitMonths()
{
    return QStringLiteral("INSERT INTO tab_besuchsverlauf_monate (RKV_ID,StandortID,Monat,") + DayColumns() +
           QStringLiteral(") ") + SqlVisitMonthsOfVisits();
}

QString VisitMonthDayColumn(int day)
{
    return DayColumn(day);
}

void KeepPrescriptionInVisitMonths(DbConnection& db, const QString& rezeptId, int standort)
{
    db.execute(QStringLiteral("UPDATE tab_besuchsverlauf_monate m ") + PrescriptionOfMonthRows() +
                   QStringLiteral(" WHERE m.RKV_ID=? AND m.StandortID=?"),
               {rezeptId, standort});
}

QString SqlFillVisitMonthPrescriptions()
{
    return QStringLiteral("UPDATE tab_besuchsverlauf_monate m ") + PrescriptionOfMonthRows();
}

QString SqlVisitsOfMonthDays(const QString& alias, const QString& fromDay, const QString& toDay)
{
    const QString columns = DayColumns(alias + u'.');
    return QStringLiteral("CAST(ELT(%1,%3) AS SIGNED)-IF(%2>1,CAST(ELT(%2-1,%3) AS SIGNED),0)")
        .arg(toDay, fromDay, columns);
}

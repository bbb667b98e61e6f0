#include "data/domain/visit_months.h"

#include <array>
#include <map>
#include <memory>
#include <tuple>
#include <utility>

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

    // New rows take their prescription's customer and fee position after they are written: by then
    // a change of the prescription that holds its month rows has committed (the insert waited for
    // it), and one still open will set them on these rows too. The prescription is read without a
    // lock: its summary is written under a lock of the prescription that then waits for the visits.
    void write(DbConnection& db) const
    {
        QStringList rows;
        RecordMonths months;
        for (const auto& [key, days] : m_days) {
            const auto& [monat, rkvId, standort] = key;
            QStringList values{sqlfString(rkvId, true), sqlfInteger(standort), sqlfDate(true, monat)};
            int upTo = 0;
            bool changed = false;
            for (const int added : days) {
                upTo += added;
                changed = changed || added != 0;
                values << QString::number(upTo);
            }
            if (!changed)
                continue;
            rows << u'(' + values.join(u',') + u')';
            // A contract's rows have no prescription to take.
            if (!rkvId.startsWith(QLatin1String("VG")))
                months[{rkvId, standort}] << sqlfDate(true, monat);
        }
        if (rows.isEmpty())
            return;
        QStringList sums;
        for (int day = 1; day <= kMonthDays; ++day)
            sums << DayColumn(day) + u'=' + DayColumn(day) + QStringLiteral("+VALUES(") + DayColumn(day) + u')';
        const qint64 affected =
            db.execute(QStringLiteral("INSERT INTO tab_besuchsverlauf_monate (RKV_ID,StandortID,Monat,") +
                       DayColumns() + QStringLiteral(") VALUES ") + rows.join(u',') +
                       QStringLiteral(" ON DUPLICATE KEY UPDATE ") + sums.join(u','));
        // The server counts 2 for a row that was there and changed, 1 for a new one.
        if (affected == 2 * qint64(rows.size()) || months.empty())
            return;
        fillPrescriptions(db, months);
    }

private:
    using RecordMonths = std::map<std::pair<QString, int>, QStringList>;

    // One read of the records' prescriptions and one write of their new rows, however many records
    // the transaction wrote.
    static void fillPrescriptions(DbConnection& db, const RecordMonths& months)
    {
        QStringList marks;
        QVariantList ids;
        for (const auto& entry : months) {
            marks << QStringLiteral("?");
            ids << entry.first.first;
        }
        const SqlRows found =
            db.select(QStringLiteral("SELECT Rezept_ID,StandortID,Kunden_ID,RehaKatNr,RehaPosNr FROM tab_rezepte WHERE "
                                     "Rezept_ID IN (") +
                          marks.join(u',') + u')',
                      ids);
        QStringList cases;
        QVariantList columnBinds[3];
        QStringList rows;
        QVariantList rowBinds;
        for (const QVariantList& row : found.rows) {
            const auto record = months.find({row.value(0).toString(), row.value(1).toInt()});
            if (record == months.end())
                continue;
            cases << QStringLiteral("WHEN RKV_ID=? AND StandortID=? THEN ?");
            for (int column = 0; column < 3; ++column)
                columnBinds[column] << row.value(0) << row.value(1) << row.value(2 + column);
            rows << QStringLiteral("(RKV_ID=? AND StandortID=? AND Monat IN (") + record->second.join(u',') +
                        QStringLiteral("))");
            rowBinds << row.value(0) << row.value(1);
        }
        if (rows.isEmpty())
            return;
        const QString choice = QStringLiteral("CASE ") + cases.join(u' ') + QStringLiteral(" END");
        db.execute(QStringLiteral("UPDATE tab_besuchsverlauf_monate SET Kunden_ID=") + choice +
                       QStringLiteral(",RehaKatNr=") + choice + QStringLiteral(",RehaPosNr=") + choice +
                       QStringLiteral(" WHERE Kunden_ID IS NULL AND (") + rows.join(QStringLiteral(" OR ")) + u')',
                   columnBinds[0] + columnBinds[1] + columnBinds[2] + rowBinds);
    }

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

QString SqlVisitMonthsOfVisits()
{
    // Sorted rather than summed in a temporary table keyed by month, which millions of visits
    // outgrow: the server would move it to disk and take four times as long.
    QStringList upTo;
    for (int day = 1; day < kMonthDays; ++day)
        upTo << QStringLiteral("SUM(DAYOFMONTH(Datum)<=%1) ").arg(day) + DayColumn(day);
    upTo << QStringLiteral("COUNT(*) ") + DayColumn(kMonthDays);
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

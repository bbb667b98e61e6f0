#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>

class DbConnection;

// Every visit counted per record (RKV_ID: a prescription or a contract), location and month on
// tab_besuchsverlauf_monate, day by day: BisTagNN holds the visits of the month up to and including
// day NN, so BisTag31 is the month's and any run of days is the difference of two columns.
// "Umsätze aus Verordnungen" sums these instead of grouping the visits of its period when it opens.
//
// Every writer of visits changes the counts in the transaction of its write. The changes of one
// transaction are gathered on its connection and written in one statement just before the commit,
// in the order of their keys and after every visit row of the transaction: two workstations that
// write visits of the same records wait for each other at most once, never in turn.
//
// The rows of a rehabilitation prescription (tab_rezepte) carry its Kunden_ID, RehaKatNr and
// RehaPosNr, so the turnover needs no look-up of the prescription; the rows of other records hold
// NULL there. A new row takes them from the prescription in the statement that writes it, as last
// committed (or as its own transaction changed it); whoever changes them in a prescription calls
// KeepPrescriptionInVisitMonths after that change, in the same transaction, whose lock on the
// prescription a new row then waits for.

// A visit of the record on the day was written (+1) or deleted (-1).
void CountVisit(DbConnection& db, const QString& rkvId, int standort, const QDate& day, int delta);

// The visits that meet the condition on tab_besuchsverlauf (columns qualified by the table's
// name), read and locked for the delete or change that follows, each counted with `delta`;
// answers their records.
QStringList CountVisitsWhere(DbConnection& db, const QString& condition, int delta);

// The visit moves to the day of `datum`: locked, counted off its old day and onto the new one.
// Nothing is counted when it is gone or `datum` is invalid.
void CountVisitMoved(DbConnection& db, const QString& verlaufId, int standort, const QDateTime& datum);

// The assignments of an UPDATE that count `delta` visits of the day on the month row `alias`, which
// is there already (the day's column and every later one of the month).
QString SqlCountOnMonthRow(const QString& alias, const QDate& day, int delta);

// The statement that sets the counts from all visits at once (generated data); the table must be
// empty.
QString SqlFillVisitMonths();

// The counts as the visits give them: RKV_ID, StandortID, Monat and BisTag01 to BisTag31, one row
// per record, location and month with visits.
QString SqlVisitMonthsOfVisits();

// The count columns of a month row, one a day.
inline constexpr int kVisitMonthDays = 31;

// The name of the count column of the day (1 to kVisitMonthDays): BisTag01 ...
QString VisitMonthDayColumn(int day);

// The prescription's month rows take its customer and fee position as they now stand (NULL when
// it is gone). Called after the change of the prescription, in its transaction.
void KeepPrescriptionInVisitMonths(DbConnection& db, const QString& rezeptId, int standort);

// The statement that sets the prescription's columns of every month row at once (generated data).
QString SqlFillVisitMonthPrescriptions();

// The visits of the month row `alias` from day `fromDay` to day `toDay` of its month (SQL
// expressions of day numbers, 1 to 31, fromDay <= toDay).
QString SqlVisitsOfMonthDays(const QString& alias, const QString& fromDay, const QString& toDay);

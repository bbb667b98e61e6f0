#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

class DbConnection;

// Checks of the visits' month counts (data/domain/visit_months.h).

// Where the kept counts differ from the visits counted afresh, one line per month of a record
// ("RR00000001/1 2024-05: kept ... counted ..."); empty when they agree. A kept row of zeros
// stands for no visits.
QStringList VisitMonthCountsDiffer(DbConnection& db);

// The turnover of the prescriptions over a period as it was read before the month counts: each
// visit of the period priced at the fee of its day, grouped per prescription. The reference the
// turnover from the counts must equal, row by row and with the same columns.
QString SqlTurnoverOfVisits(const QDate& von, const QDate& bis);

// Every kept value that differs from its rows (data/domain/kept_state.h), a line each; empty when
// all agree.
QStringList KeptStateDiffers(DbConnection& db);

// Every row of the statement with all its values joined by "|", sorted.
QStringList SortedRows(DbConnection& db, const QString& sql);

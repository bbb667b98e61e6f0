#pragma once

#include <QString>
#include <QStringList>

#include <vector>

class DbConnection;

// Values kept beside the rows they come from, which lists read instead of those rows: the visit
// summary of a prescription (visit_summary.h), its billing state (billing_state.h) and the visits'
// month counts with their prescription's columns (visit_months.h). Every writer keeps them in the
// transaction of its write; the check compares each with the value its rows give, so that a writer
// that forgot one shows by name.

// A kept value that differs from the one its rows give. A month count names only the first day of
// the month that differs: the later days follow from it.
struct KeptDifference {
    QString record; // the prescription or contract (RKV_ID)
    int standort = 0;
    QString column;  // "BesuchteEinheiten", a month's count as "BisTag12 (2025-06)"
    QString kept;    // the value as text, "NULL" for none
    QString derived; // the same from the rows

    // "RR00000001 (Standort 1) BesuchteEinheiten: gespeichert 3, aus den Zeilen 4"
    QString text() const;
};

// Every kept value that differs from its rows, sorted by record, location and column; read in one
// snapshot and writes nothing.
std::vector<KeptDifference> KeptStateDifferences(DbConnection& db);

// The signatures left without their visit, as "BV00000007 (Standort 1)": the next visit given
// that number would show up signed. RepairKeptState deletes them.
QStringList SignaturesWithoutVisit(DbConnection& db);
// The signatures taken before their visit's check-in, the same way: they belong to an earlier
// visit of that number. RepairKeptState deletes them.
QStringList SignaturesBeforeTheirVisit(DbConnection& db);

// Sets every kept value from its rows again and deletes the signatures without their visit, in
// one transaction.
void RepairKeptState(DbConnection& db);

#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <tuple>
#include <vector>

// A large provider for the benchmarks, made once in its own database of the test server and kept
// (a changed generator version makes it anew, a newer schema runs its upgrade steps on it):
//   five locations, 100,000 customers (20,000 each, KN00000001 at Mitte), each with an insurance
//   card row and a rehabilitation-sport prescription (RR, the customer's number); 30,000
//   functional-training and 20,000 physiotherapy prescriptions, 15,000 contracts of ten models
//   with two services each; 3 million visits before Day() (20 per rehabilitation-sport and
//   functional-training prescription, 10 per physiotherapy prescription, 13 per contract; the
//   prescription RR00000001 has 300), and 400 visits at Mitte on Day() itself, a third of them
//   with a changing room and locker, a fifth checked out, half of the rehabilitation-sport ones
//   signed; 150 courses with 300 weekly series (30 courses per location), 20,000 course
//   assignments; changing rooms and lockers, remarks and contacts. For billing: insurers, doctor
//   and fee position of every prescription, RR00000002 with 200 visits, a partial billing of
//   every third rehabilitation-sport prescription, a provision of every tenth, and signatures of
//   all visits before the day of the even-numbered ones; 30 employees (MA00001001 to MA00001030,
//   six per location) with four working-time entries each on every day of the five years up to
//   Day() (225,000 entries), a calendar each with 90,000 single appointments over three years
//   around Day() and 150 series of two segments with 1,500 removed positions. For billing runs:
//   three years of runs with 36,000 billed stages (one of 2,000 cases at Mitte a month before
//   Day() with one invoice number), and 6,000 more prescriptions with 12 visits each, provided
//   and signed: 5,000 at Nord (IK 260000021) and 1,000 at Ost (IK 260000041).
// For the contracts: the provider's account, an account and a direct-debit mandate
// per contract, two cost rows each, their invoices of up to three years paid to the end of May
// 2025, run-time rows with notices, prolongations and pauses, 600 ended contracts and 3,000 bound
// to a functional-training prescription; the login's maintenance at Day() changes 350 of them
// (see ResetContractTerms). The visits' month counts (data/domain/visit_months.h) of all of them,
// with the customer and fee position of their prescriptions.
class DbConnection;

namespace LargeProvider {

inline constexpr int Locations = 5;
inline constexpr int Customers = 100000;
inline constexpr int DayVisits = 400;
inline constexpr int TimesheetEntries = 225000;
inline constexpr int BilledStages = 36000;
// The provided cases of the billing runs: prescriptions RR00200001 on, 12 visits each.
inline constexpr int DmrzCases = 5000;     // at Nord
inline constexpr int ExternalCases = 1000; // at Ost, after them
inline constexpr int VisitsPerProvidedCase = 12;
// The id of the first of them; every later prescription id is one of them.
inline constexpr const char* FirstRunCase = "RR00200001";

// The day with the 400 visits (a Thursday).
QDate Day();

// Creates the database when missing or made by another generator version; answers its name.
// Throws DataError when the server cannot be reached.
QString Ensure();

// Sets the contracts the login's maintenance at Day() changes back to how they were made: 100
// pauses begin on the day (VG00001001 to VG00001100), 100 notice deadlines have passed
// (VG00001101 to VG00001200, prolonged to 30 June of the next year), 100 ends have passed
// (VG00001201 to VG00001300), and the prescriptions of VG00012001 to VG00012050 were cancelled.
void ResetContractTerms(DbConnection& db);

// The provider as the benchmarks of a process found it: Ensure() checks before the first benchmark
// that every value kept beside its rows agrees with them (data/domain/kept_state.h) and notes the
// shared rows a benchmark may change for its run (global values, record locks, the number of visits
// and of billing stages by kind) and a checksum of every column of every table (month rows of the
// visits that count nothing left out); the benchmarks' main checks both again after the last one.
// Each throws DataError naming what differs.
void TakeStateBeforeBenchmarks(const QString& database);
void CheckStateAfterBenchmarks();
// The provider's state was taken for the database: its checks cover it.
bool StateTakenOf(const QString& database);

// Global values (systab_global_values) of the names as the provider has them, to put back after a
// benchmark set or drew them: values found are written back into their rows, rows the benchmark
// made go.
class FoundGlobalValues {
public:
    FoundGlobalValues() = default;
    FoundGlobalValues(DbConnection& db, const QStringList& names);
    void putBack(DbConnection& db) const;

private:
    QStringList m_names;
    std::vector<std::tuple<QString, int, QVariant>> m_found; // name, location, value
};

// Deletes the month rows of the visits of the records (visit_months.h) that count no visit: the
// program's delete of visits counts them off and leaves the rows their insert made at zero, where
// the provider had none. Then the statements of a check-in run again alone find the rows as the
// check-in found them.
void DropEmptyVisitMonths(DbConnection& db, const QStringList& records);

// Provides the cases of the billing runs again where their provided stage is missing (another
// benchmark's clean-up of provisions took it), as the generator made it.
void ProvideRunCases(DbConnection& db);

} // namespace LargeProvider

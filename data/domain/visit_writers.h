#pragma once

#include <QDateTime>
#include <QString>

#include <memory>
#include <vector>

class DbConnection;
class ServerLock;

// Writers and deletes of visits (tab_besuchsverlauf with its detail, day-list and signature
// rows) and the delete of a contract with everything that hangs on it. All run on the main
// connection; server errors are raised as DbError unless told otherwise. Each keeps the visit
// summary of the prescriptions it touches (visit_summary.h) in the same transaction.

// Inserts one visit numbered "BV" + 8 digits within the location, above every number that rows
// of other tables still name (and, for a series id of 10 characters, its detail row); true when
// the rows were written. A deadlock of its own transaction writes it again. A visit of a
// prescription is written only after the prescription's billed period as stored at the write
// (tab_rezepte.AbgerechnetBis); a day inside it writes nothing and raises DataError asking to refresh.
[[nodiscard]] bool DbInsertVisit(const QString& rkvId, int standort, int leistung, const QDateTime& datum,
                                 const QString& serienId, const QString& bemerkung);
// The same on a given connection (another workstation's, in tests).
[[nodiscard]] bool DbInsertVisit(DbConnection& db, const QString& rkvId, int standort, int leistung,
                                 const QDateTime& datum, const QString& serienId, const QString& bemerkung);

// A visit of an arrival at the front desk (VisitInsertBatch::InsertArrival).
struct ArrivingVisit {
    QString rkvId;
    int leistung = 0;
    QString serienId; // a series id of 10 characters gets its detail row
    QDateTime time;
};

// The numbering lock of a location while a writer holds it.
struct NumberingHold {
    NumberingHold();
    ~NumberingHold();
    NumberingHold(const NumberingHold&) = delete;
    NumberingHold& operator=(const NumberingHold&) = delete;

    std::unique_ptr<ServerLock> lock;
    int standort = -1;
};

// Several visits of one operation (past attendances entered afterwards, the visits of one
// arrival). The first write takes the numbering lock of its location, and the batch holds it for
// the later ones until it ends (inside a caller's transaction, until that ends): other
// workstations of the location wait for the numbering meanwhile, so keep a batch short and show no
// message while it lives.
class VisitInsertBatch {
public:
    explicit VisitInsertBatch(DbConnection& db);
    VisitInsertBatch(const VisitInsertBatch&) = delete;
    VisitInsertBatch& operator=(const VisitInsertBatch&) = delete;

    // Inserts one visit numbered as DbInsertVisit does, with its detail row for a series id of
    // 10 characters; true when the rows were written. A server error is raised as DbError, a
    // numbering that stays busy or a day billed meanwhile (as DbInsertVisit) as DataError.
    [[nodiscard]] bool Insert(const QString& rkvId, int standort, int leistung, const QDateTime& datum,
                              const QString& bemerkung, const QString& serienId = {});
    // The visits of one arrival (a prescription's and its contract's) in one statement, numbered
    // one after the other in their order, each with its detail row, in one transaction; true when
    // every row was written.
    [[nodiscard]] bool InsertArrival(int standort, const std::vector<ArrivingVisit>& visits);

private:
    DbConnection& m_db;
    NumberingHold m_numbering;
};

// Sets Leistung, Bemerkung (NULL when empty) and, unless the date-time is invalid, Datum;
// true when exactly one row was affected. A day given goes only after the prescription's billed
// period as stored, as DbInsertVisit's (DataError otherwise).
[[nodiscard]] bool DbUpdateVisit(const QString& verlaufId, int standort, int leistung, const QString& bemerkung,
                                 const QDateTime& datum);

// Inserts the detail row of an existing visit, then updates the visit like DbUpdateVisit.
[[nodiscard]] bool DbInsertVisitDetail(const QString& verlaufId, int standort, int leistung, const QString& bemerkung,
                                       const QDateTime& datum, const QString& serienId);

enum DeleteVisitsMode {
    dvVerlaufId = 0,     // one visit by Verlauf_ID
    dvVerlaufIdList = 1, // a comma-separated list of quoted Verlauf_IDs
    dvRkvId = 2,         // all visits of one prescription or contract
    dvRkvIdList = 3,     // a comma-separated list of quoted RKV_IDs
};

// Deletes visits with their day-list, detail and signature rows in one statement. False for an
// empty ids text; a server error raises DataError "Del_BV_Error:".
[[nodiscard]] bool DeleteVisits(const QString& ids, int standort, int mode);

// Asks (delete right, typed code), then deletes the contract and all rows that belong to it
// in one transaction; true when everything was deleted.
[[nodiscard]] bool DeleteContract(const QString& vertragId, int standort, bool deleteAllowed);

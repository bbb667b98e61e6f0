#pragma once

#include <QDate>
#include <QString>

#include <memory>
#include <utility>
#include <vector>

class DbConnection;

// The recount of functional-training prescriptions ("FR") approved by run time and weekly
// frequency: their approved unit count (tab_rezepte.Anzahl) is the visits so far plus the units
// still possible until the prescription ends. Runs once a day over every location (the daily
// checks at login) and for one prescription after each change of its visits; the prescription
// editor also asks it how many units remain. Visits count when Leistung & 2 is not 0.

// One loaded prescription.
struct TRez {
    QString Rezept_ID;
    int StandortID = 0;
    QDate GueltigAb;
    // The earlier of GueltigBis and AbgebrochenAm.
    QDate GueltigBis;
    int Anzahl = 0;
    int DurchfuehrungProWoche = 0;
    int VisitsWeek = 0; // in the batch date's week, Monday to Sunday
    int VisitsTotal = 0;
    int VisitsToday = 0;
};

// The loaded prescriptions under the key Rezept_ID + location as three digits.
class TRez_List {
public:
    // 10 characters: "VG", "ER", "FR", "PR" or "RR" and a number 1..99999999. With `raise` an
    // invalid key throws DataError "<inv Key '...'>".
    static bool IsValidKey(const QString& key, bool raise);
    // "FR00000001001"; "XXNoIDNoID" for an invalid id or location.
    static QString MakeKey(const QString& rezeptId, int standort);

    // Checks id and location (throwing as IsValidKey and isValidStID do) and adds the record.
    void AddRez(std::unique_ptr<TRez> rez);
    // Throws DataError beyond the list, and "<inv TRez (RezByID)>" for an empty slot.
    TRez* RezByID(int index) const;
    QString KeyAt(int index) const;
    int Count() const { return static_cast<int>(m_items.size()); }
    void Delete(int index);
    void Clear() { m_items.clear(); }

private:
    std::vector<std::pair<QString, std::unique_ptr<TRez>>> m_items;
};

// Locations 0..999; with `raise` another throws DataError "<inv StID n (isValidStID) >".
bool isValidStID(int standort, bool raise);

class TBatchrunMovanta {
public:
    // Every location at the date. Throws DataError for invalid parameters (CheckParams).
    static std::unique_ptr<TBatchrunMovanta> CreateForAll(const QDate& date, DbConnection* db = nullptr);
    // One prescription; an id that is not 10 characters long throws "<inv Key "..." (Batchrun)>".
    static std::unique_ptr<TBatchrunMovanta> CreateForRezept(const QDate& date, int standort, const QString& rezeptId,
                                                             DbConnection* db = nullptr);

    // Loads and writes every changed count back (one transaction); false when loading failed.
    // Server errors of the writes reach the caller.
    [[nodiscard]] bool Execute();
    // The units the one prescription of a single-prescription batch still has; 0 when it could
    // not be loaded or is none the recount covers.
    int RemainingUnits();
    // The recomputed count of a loaded prescription as of the batch date (at most 312).
    int CalcAnzahl(const TRez& rez) const;
    // "<inv Date Today (Batchrun)>" for an empty date or one before 2011,
    // "<inv Parameter Batchrun (StID=n)>" for a location outside 0..999.
    void CheckParams() const;
    // Loads the prescriptions of the batch into List(); false when the statement failed.
    [[nodiscard]] bool LoadRezepte();

    const TRez_List& List() const { return m_list; }
    const QDate& Date() const { return m_date; }

private:
    TBatchrunMovanta(const QDate& date, int standort, bool allLocations, DbConnection* db);
    void SetRezeptKey(const QString& rezeptId);
    DbConnection& connection() const;

    QDate m_date;
    int m_standort = 0;
    bool m_allLocations = false;
    QString m_rezeptId; // empty: every prescription of the batch's locations
    DbConnection* m_db = nullptr;
    TRez_List m_list;
};

// The whole weeks from one day to another (days div 7); 0 when either is missing.
int WholeWeeksBetween(const QDate& from, const QDate& to);

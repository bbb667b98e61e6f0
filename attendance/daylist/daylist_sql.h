#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <QTime>

#include <optional>

// The statements of the day list. L is the location, the day the list shows.

struct DayListSqlParams {
    int standort = 0;
    QDate day;
    // Digital signatures on: DS carries the signature state of the row.
    bool signatures = false;
    // Incremental load: the visits already shown (quoted ids joined with ","), left out.
    QString shownVisits;
    bool incremental = false;
    // The provider filter: only visits of prescriptions (IK_lfd) or contracts (negative
    // provider number) of this provider.
    std::optional<int> provider;
    // The rows go below those shown: each also carries the details of its customer (the columns
    // of SqlCustomerDetails), DetailsOf, the customer they belong to (NULL without a customer
    // row), Kurse, what its visits add to the counters A and S of SqlCoursesOfDay (per
    // attendance its series, "+" after it for a one-day assignment; joined by ","), and RowStored,
    // 1 when every visit of the row has its day-list row holding the row's room, locker (empty
    // for none) and check-out time already, so that writing the row changes nothing.
    bool appending = false;
    // With appending, the customer of the row the list ends on before the new rows come: his
    // details come too, on rows of their own with DetailsOnly 1 (the others have 0), which the
    // list does not show.
    QString detailsAlsoOf;
};

// One row per customer and check-out state: Kunden_ID, Anrede_ID, Kunde, Beginn (earliest
// check-in time), Ende, Umkleide_ID, Schrank_ID, phys, Bereich (the services text read by
// DayListServicesText), VIDs (the visits as quoted ids) and DS ("-1" when a rehabilitation-sport
// or functional-training visit of the row lacks its signature, else one signed visit's id; NULL
// without such visits or with signatures off). Visits without a used unit never appear.
QString BuildDayListSql(const DayListSqlParams& params);

// Writes room, locker and check-out time of every visit of a row in one statement; an empty
// room or locker is stored as an empty text, an invalid time as NULL. Ids that are not whole
// visit ids are left out; nullopt when none is left.
std::optional<QString> SqlWriteDayListRow(const QStringList& verlaufIds, int standort, const QString& umkleideId,
                                          const QString& schrankId, const QTime& ende);

// The lockers held by open visits of the day at the location, column SIDs (ids joined by ",").
QString SqlLockersInUse(int standort, const QDate& day);

// The prescription or contract ids of a row's visits, column IDs (each once, joined by ",").
QString SqlRowServiceIds(int standort, const QString& vids);

// The changing rooms of the location that are not locked; all lockers of the location; the
// display names of the contract models (AnzeigeTagesliste by ID, the negative model number).
QString SqlChangingRooms(int standort);
QString SqlLockers(int standort);
QString SqlContractModelNames();

// The providers of the location's prescriptions and contracts: DL_ID and bez.
QString SqlDayListProviders(int standort);
// The stored map of providers to course numbers, column value.
QString SqlCourseProviderMap(int standort);

// The customer details: Strasse, Ort_ID, VKGueltig, Heute, AnzBem, AnzRez; and the lists of the
// three tabs (open remarks, contacts, open services).
QString SqlCustomerDetails(const QString& kundenId, int standort);
QString SqlCustomerOpenRemarks(const QString& kundenId, int standort);
QString SqlCustomerContacts(const QString& kundenId, int standort);
QString SqlCustomerServices(const QString& kundenId, int standort);

// The series of the location falling on the day (weekly, two-weekly and four-weekly, never daily),
// valid on the day with their course; with a course-number list ("901,902"; "0" for none) only
// those courses. Columns Bezeichnung, Serien_ID, Zeit_Start, Zeit_Ende, Standort_ID and the
// counters Z (assigned on the day), A (attendances in the series that day) and S (those of them
// through a one-day assignment), by start and series.
QString SqlCoursesOfDay(int standort, const QDate& day, const QString& courseNumbers);

// The words of the interval kinds: Intervall_Art, Uebrig.
QString SqlIntervalWords();

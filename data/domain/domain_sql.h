#pragma once

#include <QString>
#include <QStringList>

#include <map>

class Dataset;

// SQL fragments that many screens share: attendance counts, the joins between customers,
// prescriptions and remarks, and the first-letter condition of the letter tabs.
// A visit counts as an attendance (a used unit) when Leistung & 126 is not 0 (SqlUsedUnit in
// visit_records.h).

// LIKE condition on a record id by the kind of service (0 every id, 1 RR, 2 FR, 3 PR,
// 4 and 6 VG, 5 ER); any other kind matches no id.
QString ServiceKindLikeSql(int kind);

// Column TN: the attendances of one prescription or contract.
QString SqlCountAttendances(const QString& rkvId, int standort);
// Columns TN and TNAR: TNAR counts the attendances up to the end of the last billed period.
QString SqlCountAttendancesBilled(const QString& rkvId, int standort);

// The rows of the keys given as ids per location: "(loc=1 AND id IN(...)) OR ..." over the two
// columns, FALSE without any. The server plans "location AND id IN(...)" of a batch in
// milliseconds, but a list of (id, location) pairs as long in about a second.
QString SqlIdsAtLocations(const QString& idColumn, const QString& locationColumn,
                          const std::map<int, QStringList>& idsAt);

// The two names of the location column: "StandortID" (flag set) or "Standort_ID".
QString StandortFieldName(bool standortId);
QString SqlCustomerLocation(const QString& kundenId, int standort, bool standortId);
QString SqlJoinCustomerLocation(const QString& aliasA, const QString& aliasB, bool standortIdA, bool standortIdB);
// r (tab_rezepte) to k (tab_kunden).
QString SqlJoinRezeptKunde();
// bm (tab_kunden_bemerkungen) to k (tab_kunden).
QString SqlJoinBemerkungKunde();

// Correlated count of the visits of the outer prescription r: kind 0 Leistung bit 2,
// kind 1 bit 4, kind 2 any attendance bit.
QString SqlVisitCountSubquery(int kind);

// Name_2 (of the alias when given) begins with the first letter of the text; A, O and U
// also match their umlauts.
QString SqlNameStartsWith(const QString& letter, const QString& alias = {});

// Dataset filter (not SQL): field LIKE '%TEXT%'; in-memory datasets compare UPPER(field).
QString FilterLikeExpr(const Dataset* dataset, const QString& fieldName, const QString& text);

// Runs one statement on the main connection; answers the affected rows the server reports.
qint64 ExecSql(const QString& sql);

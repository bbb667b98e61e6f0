#pragma once

#include <QString>

#include <span>
#include <utility>

class DbConnection;

// Ends the course assignments of a prescription or contract (RKV_ID) at the location at its
// last visit, once it has come to its end: assignments that begin today or later go, running
// ones (no end, or an end today or later) end on the day of the last visit, and without any
// visit every assignment of the id goes. Assignments that ended before today stay. An id of
// other than 10 characters changes nothing. One transaction; server errors reach the caller.
// Answers false in every case.
bool TrimKursZuordnungen(const QString& rkvId, int standort, DbConnection* db = nullptr);
// The same for several ids (RKV_ID and location) in two statements, whatever their number.
void TrimKursZuordnungenOf(std::span<const std::pair<QString, int>> owners, DbConnection& db);

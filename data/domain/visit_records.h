#pragma once

#include <QChar>
#include <QString>
#include <QStringList>

#include <optional>

// Reading visits back: every attendance is one row of tab_besuchsverlauf with the bit set
// Leistung; the day list keeps a row per visit in tab_tagesliste (room, locker, check-out).
// The writers are in visit_writers.h.

// Leistung & 126: a used unit (counts against the prescription or contract).
inline constexpr int VisitUnitBits = 126;
// Leistung & 129: an absence (1 ill, 128 excused, 129 unexcused).
inline constexpr int VisitAbsenceBits = 129;

bool IsUsedUnit(int leistung);
// The same as a condition on the visit's alias (none: the bare column): "(v.Leistung&126)<>0".
QString SqlUsedUnit(const QString& visitAlias = {});

// The letter lists show a visit as: 'A' attended, 'K' ill, 'E' excused, 'U' unexcused.
QChar VisitLetter(int leistung);
// The same as SQL: 0 A, 1 K, 2 E, 3 U of the Leistung column named.
QString SqlVisitLetterCode(const QString& leistungColumn);
// The letter the customer card's course dates show, as SQL text on the visit's alias (none: the
// bare column): "K", "E", "U" for exactly 1, 128, 129; "A" for a used unit without an absence
// bit; "?" for anything else.
QString SqlVisitLetter(const QString& visitAlias = {});

// A visit of today: its Datum within the server's current date (the alias of
// tab_besuchsverlauf).
QString SqlVisitOfToday(const QString& visitAlias);

// " LEFT JOIN tab_tagesliste <dayList> ON ..." joining a visit to its day-list row.
QString SqlJoinDayListRow(const QString& visitAlias, const QString& dayListAlias);
// A visit is open while it has no day-list row or the row has no check-out time; with the
// join above.
QString SqlOpenVisit(const QString& dayListAlias);

// A correlated count of the used units of one prescription or contract at its location (SQL
// expressions for the record id and the location) on the visit alias; `extra` narrows the visits
// further (" AND <alias>.Datum ...").
QString SqlUsedUnitCount(const QString& visitAlias, const QString& rkvExpr, const QString& locationExpr,
                         const QString& extra = {});
// A correlated count of the visits of one prescription or contract at its location that carry
// any of the bits and took place on or before `until` (SQL expressions for the record id, the
// location and the time).
QString SqlVisitCountUpTo(const QString& rkvExpr, const QString& locationExpr, const QString& bitsExpr,
                          const QString& untilExpr);

// A list of visit ids as callers hand them on ('BV00000001','BV00000002' or with double
// quotes): the bare ids, each taken out of its quotes; empty pieces are left out. A piece
// without its closing quote stays as it is (it then matches no visit).
QStringList ParseVisitIdList(const QString& ids);
// The ids as SQL literals joined with ","; nullopt when none is left.
std::optional<QString> SqlVisitIdList(const QString& ids);

#pragma once

#include <QString>

class TKursData;
class TLeistung2;
class TRezept;

// The texts of the message list.

// The text in double quotes, as the check-in messages name customers, services and contracts.
QString Quoted(const QString& text);

// Why a flagged service should not be checked in: one line per flag (count, missing weekly count,
// before and after the course window, weekday), each but the weekday's ended by "\n\r".
QString BuildRuleText(const TLeistung2& service);
// The warning before a flagged service is ticked: the rule text with every line indented.
QString LockedServiceWarning(const TLeistung2& service);
// What is left of the service: "Flatrate", "noch 3 von 10  Einheiten", "Alle 24 Einheiten
// verbraucht", "noch 12 Einheiten (2  in dieser Woche)".
QString ServiceCountText(const TLeistung2& service);
// "Alle Leistungen des Reharezepts", "... des Vertrages: "Fitness Plus"".
QString EntryHeadText(const TRezept& entry);
// The course row: name and start "HH:MM".
QString CourseRowText(const TKursData& course);

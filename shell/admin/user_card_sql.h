#pragma once

#include <QString>
#include <QStringList>

// The statements the user card reads its lists and its row with; the writes are in
// user_record.h.

// The user groups of the location, with "-- keiner Gruppe zugeordnet --" as group 0.
QStringList SqlUserGroups(int standort);
// Every staff member (Mitarbeiter_ID, Name_1, Name_2) and the empty entry "0" that takes a staff
// record away again.
QStringList SqlStaffChoices();
// The user's row of systab_benutzer; no row for an empty id or "0" (a new user).
QStringList SqlUserRow(const QString& benutzerId);
// Every location with SEL 1 where the user may work and 0 where not, by name.
QStringList SqlUserLocations(int benutzerId);

#pragma once

#include <QString>

class DbConnection;

// What the first set-up of a new database asks for: the first location and its administrator.
struct FirstSetupData {
    QString StandortKurz;        // short name, shown in the login's location list
    QString StandortBezeichnung; // empty: the short name
    QString Benutzername;
    QString Vorname;
    QString Nachname; // empty: "Administrator"
    QString Passwort; // in memory only; the database keeps its HashPassword
};

// The first location gets the number whose configuration row later locations copy.
inline constexpr int kFirstStandortId = 1;
// Passwords shorter than this are refused for the administrator.
inline constexpr int kFirstSetupMinPasswordLength = 8;

// The German message of the first fault of the input, or empty text.
QString CheckFirstSetupData(const FirstSetupData& data);

// A database that holds only db/schema.sql and db/reference.sql has no location and no user, so
// nobody can log in. This writes, in one transaction: the location, its group "Verwaltung", the
// administrator (administrator and supervisor, valid from the server's today, every delete and
// change right) assigned to the location, and the empty configuration rows of the global
// settings (0) and of the location. Throws DataError with a German message on bad input, on a
// database without the schema and on one that already has a location or a user (also when
// another set-up wins at the same time); nothing is written then.
void RunFirstSetup(DbConnection& connection, const FirstSetupData& data);

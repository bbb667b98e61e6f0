#pragma once

#include <QString>

class DbConnection;

// A place (tab_orte): postcode and name under a number; numbers given here start above 100000.

// Writes the place: a new one (ortId 0) under the next number, else the one of the number.
// Answers the number.
int WritePlace(DbConnection& db, int ortId, const QString& plz, const QString& ort);

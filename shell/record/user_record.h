#pragma once

#include <QList>
#include <QString>

#include <optional>

class DbConnection;

// The rows of a program user: systab_benutzer (keyed by the server's Benutzer_ID) and the
// locations the user may work at in systab_benutzer_standorte.

inline const QString kUserTable = QStringLiteral("systab_benutzer");
inline const QString kUserKey = QStringLiteral("Benutzer_ID");

// Another user (any but `except`) has the login name.
bool UserNameTaken(DbConnection& db, const QString& benutzername, std::optional<int> except);
// Clears the end of the user's validity (the row's writer leaves a NULL date out).
void ClearUserValidUntil(DbConnection& db, int benutzerId);
// The user's locations become exactly these, in one transaction.
void WriteUserLocations(DbConnection& db, int benutzerId, const QList<int>& standorte);

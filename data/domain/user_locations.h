#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class TZorvBenutzerClass;

// Which users see the rows of every location in a list. Every other user sees the rows of the
// locations of his user row (TZorvBenutzerClass::StandortListe), and one without any sees none.
enum class EveryLocationFor {
    Administrators,              // the billing lists
    AdministratorsOrSupervisors, // the contract invoices
    Supervisors,                 // the contracts overview
    SupervisingAdministrators,   // the prescription statistics: both flags at once
};

// The locations whose rows a user sees.
struct SeenLocations {
    bool every = false;
    // Without every: the user's location ids; empty: none.
    QList<int> ids;
};

// Only whole numbers of the list count.
SeenLocations LocationsSeen(bool admin, bool supervisor, const QStringList& standortListe, EveryLocationFor rule);
// nullptr (nobody logged in): none.
SeenLocations LocationsSeen(const TZorvBenutzerClass* user, EveryLocationFor rule);

// The condition on column: "1" for every location, "column=3", "column IN(1,3)", "0" for none.
QString SqlSeenLocations(const QString& column, const SeenLocations& seen);
// " AND " and that condition; nothing for every location.
QString SqlAndSeenLocations(const QString& column, const SeenLocations& seen);

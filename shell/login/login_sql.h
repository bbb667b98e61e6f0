#pragma once

#include <QString>

// The statements of the login, the connection profiles and the user switch.

// One row when the connection works: the server's time.
QString SqlConnectionCheck();
// The probe after connecting: one row.
QString SqlConnectionProbe();
// The locations to log in at (Standort_ID, BezeichnungKurz) by short name.
QString SqlLoginLocations();
// The users that may log in today (not locked, valid): Name ("Nachname, Vorname") and
// Benutzername, by name.
QString SqlActiveUserNames();

#pragma once

#include <QDate>
#include <QDateTime>

// What the prescription screens take from the running program: the user with his rights, the
// server clock and the digital-signature switch of the current location, all through the main
// window (tests install a stand-in main window).
namespace PrescriptionSession {

int BenutzerId();
// The server's time; throws DataError without a main window or server.
QDateTime ServerNow();
QDate ServerToday();
// Digital signatures are on at the current location.
bool SignaturesOn();
// Change right bit 1 ("korrigiert", billing administration).
bool MayChangeBilling();
// An administrator or a holder of delete right bit 0 may delete visits.
bool MayDeleteVisits();

} // namespace PrescriptionSession

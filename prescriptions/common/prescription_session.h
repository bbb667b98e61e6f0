#pragma once

#include <QDate>
#include <QDateTime>

#include <functional>

class QDialog;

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
// Releases the current user's lock on a record; harmless when there is none.
void UnlockRecord(const QString& table, const QString& id, int standort);

// Modal dialogs of the prescription screens run through here: exec(), or what a test installed
// (it may drive the dialog and answers its result).
int RunDialog(QDialog& dialog);
void SetDialogRunner(std::function<int(QDialog&)> runner);

} // namespace PrescriptionSession

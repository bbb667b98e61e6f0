#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

#include <functional>

class QDialog;
class TZorvBenutzerClass;

// Who works where, as the attendance screens ask it of the main window, and the screens they
// open that other parts of the program provide.
namespace AttendanceSession {

// The location shown now; 0 while none is open.
int StandortId();
// The logged-in user's Benutzer_ID; 0 without a main window.
int BenutzerId();
// The server's clock; throws DataError without a main window or when the server can't be read.
QDateTime ServerNow();
QDate ServerToday();
// Digital signatures are on at the current location.
bool SignaturesOn();

// Administrators and users with the delete right for visits (bit 0) or remarks (bit 3).
bool MayDeleteVisits();
bool MayDeleteRemarks();

// Shows a dialog of the attendance screens modally and answers its result; tests install a
// runner that works the dialog instead.
int RunDialog(QDialog& dialog);
void SetDialogRunner(std::function<int(QDialog& dialog)> runner);

} // namespace AttendanceSession

// Screens the attendance screens open that other parts of the program provide, installed at
// start-up. While one is missing, what would open it stays disabled or does nothing.
struct AttendanceScreenLinks {
    // The customer card of a customer at the current location.
    std::function<void(const QString& kundenId)> ShowKunde;
    // The customer card at one prescription or contract; false when it could not be shown.
    std::function<bool(const QString& kundenId, int standort, const QString& rkvId)> ShowKundeWithVerordnung;
    // The stored signature of a visit: the viewer shows it modally; false when there is none.
    std::function<bool(const QString& verlaufId, int standort, const QString& kunde)> ShowVisitSignature;
};
AttendanceScreenLinks& AttendanceLinks();

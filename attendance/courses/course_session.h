#pragma once

#include <QDate>
#include <QString>

#include <functional>

class QDialog;
class TZorvHelperClass;

// Who works where, as the course screens ask it of the main window.

// The location shown now; 0 while none is open.
int CurrentStandortId();
// The location chosen at the login (the first one opened); courses are created and edited only
// there.
int LoginStandortId();
int CurrentBenutzerId();
// The server's date.
QDate ServerToday();
// Ids, locks and the server clock of the main window; throws DataError without a main window.
TZorvHelperClass& CourseHelper();
// Course assignments may be deleted by administrators and users with that delete right.
bool MayDeleteCourseAssignments();

// Screens the course screens open that other parts of the program provide, installed at start-up.
// While one is missing, what would open it does nothing.
struct CourseScreenLinks {
    // The customer card of a customer at a location.
    std::function<void(const QString& kundenId, int standort)> ShowKunde;
    // The customer's remarks dialog, modal.
    std::function<void(const QString& kundenId, int standort)> ShowKundenBemerkungen;
};
CourseScreenLinks& CourseLinks();

// Shows a dialog of the course screens modally and answers its result (tests install a runner
// that works the dialog instead).
int RunCourseDialog(QDialog& dialog);
void SetCourseDialogRunner(std::function<int(QDialog& dialog)> runner);

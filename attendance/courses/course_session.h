#pragma once

#include <QDate>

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

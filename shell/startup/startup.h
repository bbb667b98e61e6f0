#pragma once

class QApplication;

// The program after the application object exists: display check, one running program per
// desktop user, the login, and the main window after a confirmed login. Answers the exit code.
int StartMovanta(QApplication& app);

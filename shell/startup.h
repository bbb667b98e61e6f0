#pragma once

class QApplication;

// Runs the program after the application object exists; answers the exit code.
int RunMovanta(QApplication& app);

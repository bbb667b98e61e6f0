#pragma once

#include <QString>

class MainWindowServices;

// The running main window, which the master-data screens need for the user, the location, ids
// and locks; raises DataError when there is none.
MainWindowServices& RequireMainWindow();
// Gives a lock or a reserved id back where nothing can be reported any more (clean-ups, closing
// screens); a failure leaves the lock behind rather than ending the program.
void ReleaseQuietly(const QString& table, const QString& id, int standort);

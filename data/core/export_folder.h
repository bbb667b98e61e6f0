#pragma once

#include <QString>

class QWidget;

// The folder exports start from, remembered while the program runs (never stored between runs).

// The user's desktop folder; the home folder where there is none.
QString GetDesktopFolder();
// The remembered folder; when it is empty or gone it becomes the desktop folder first.
QString GetExportFolder();
// Lets the user pick a folder, starting at `startFolder` (or the remembered one when that is empty
// or gone). `folder` holds the chosen folder, or the start folder after a cancel; either is
// remembered. `parent` is the dialog's owner; the dialog service places it over the active window.
void BrowseExportFolder(const QString& startFolder, const QString& caption, QWidget* parent, QString& folder);
// Forgets the remembered folder (program end; tests).
void ResetExportFolder();

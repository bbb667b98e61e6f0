#pragma once

#include <QString>

// Process-wide test set-up: a private settings file, no real dialogs.
void InstallTestEnvironment();

// Root of the source tree (db/, docs/ ...).
QString SourceDir();

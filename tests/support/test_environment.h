#pragma once

#include <QString>

class QImage;

// Process-wide test set-up: a private settings file, no real dialogs.
void InstallTestEnvironment();

// Root of the source tree (db/, docs/ ...).
QString SourceDir();

// Expects a picture; with MOVANTA_WRITE_SCREENSHOTS=1 it is kept as docs/<file> of the source tree.
void KeepScreenshot(const QImage& image, const QString& file);

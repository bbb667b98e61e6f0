#pragma once

#include <QString>

class QImage;
class QSize;
class QWidget;

// Process-wide test set-up: a private settings file, no real dialogs.
void InstallTestEnvironment();

// Root of the source tree (db/, docs/ ...).
QString SourceDir();

// Whether pictures are kept for docs/ (MOVANTA_WRITE_SCREENSHOTS=1): the one switch of every test
// that pictures screens.
bool WritingScreenshots();
// Expects a picture; when pictures are kept it is kept as docs/<file> of the source tree.
void KeepScreenshot(const QImage& image, const QString& file);
// Pictures the widget shown and settled at the size (see ShowSettled) and keeps it as docs/<file>
// when asked; answers whether it drew a picture of that size.
bool KeepWidgetPicture(QWidget& widget, const QString& file, const QSize& size);

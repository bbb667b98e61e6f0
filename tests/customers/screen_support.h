#pragma once

#include <QString>

class QImage;
class TFRAME_DEFAULT;
class ZorvDevReport;

// The frame's report of that name (stored or built in); nullptr for none. Call CanPrint first.
ZorvDevReport* ReportNamed(TFRAME_DEFAULT& frame, const QString& name);

// The picture must exist; with MOVANTA_WRITE_SCREENSHOTS=1 it is kept as docs/<name>.
void KeepScreenshot(const QImage& image, const char* name);

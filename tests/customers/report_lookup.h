#pragma once

#include <QString>

class TFRAME_DEFAULT;
class ZorvDevReport;

// The frame's report of that name (stored or built in); nullptr for none. Call CanPrint first.
ZorvDevReport* ReportNamed(TFRAME_DEFAULT& frame, const QString& name);

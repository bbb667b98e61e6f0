#pragma once

#include <QString>

class TFRAME_DEFAULT;
class ZorvDevReport;

// The reports the master-data screens bring along ("aerzteliste.xml" for the doctors list,
// "arztdatenblatt.xml" for the doctor's record), in the report format of docs/reports.md.
// Raises DataError for a definition that does not load.
ZorvDevReport* AddMasterdataReport(TFRAME_DEFAULT& frame, const QString& fileName);

#pragma once

#include <QString>

class TFRAME_DEFAULT;
class ZorvDevReport;

// The reports the customer screens bring along ("kundenliste.xml" for the customer list,
// "kundenstammblatt.xml" for the customer card), in the report format of docs/reports.md.
// Raises DataError for a definition that does not load.
ZorvDevReport* AddCustomerReport(TFRAME_DEFAULT& frame, const QString& fileName);

#pragma once

#include <QString>

class TFRAME_DEFAULT;
class ZorvDevReport;

// The reports the customer screens bring along ("kundenliste.xml" for the customer list,
// "kundenstammblatt.xml" and "kurstermine.xml" for the customer card, "leistungsuebersicht.xml"
// for the services overview), in the report format of docs/reports.md.
// Raises DataError for a definition that does not load.
ZorvDevReport* AddCustomerReport(TFRAME_DEFAULT& frame, const QString& fileName);

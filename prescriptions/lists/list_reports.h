#pragma once

#include <QString>

class TFRAME_DEFAULT;
class ZorvDevReport;

// The built-in reports of the prescription lists ("Übersicht Verordnungen", "Rezeptestatistik"),
// in the report format of docs/reports.md, kept in this library's resources.
ZorvDevReport* AddListReport(TFRAME_DEFAULT& frame, const QString& fileName);

#pragma once

#include <QString>

#include "data/core/bounded_reader.h"
#include "reports/engine/report_definition.h"

// What a definition may hold. Bands find their parents by name and each printed band looks for
// its children, so names are unique and present and the child bands form a shallow tree; pages and
// boxes stay within what paper can hold. ParseReportDefinition refuses a definition that breaks
// these bounds, the preparation prepares none, and the designer offers no step out of them.
constexpr int ReportBandLimit = 500;                          // bands of a definition
constexpr int ReportObjectLimit = 5000;                       // objects of a definition
constexpr int ReportChildDepthLimit = 16;                     // child bands that follow one band, one below the other
constexpr int ReportVariableLimit = 1000;                     // variables of a definition
constexpr int ReportDefinitionPageLimit = 100;                // pages of a definition (not of a run: ReportPageLimit)
constexpr int ReportScriptLengthLimit = 1000000;              // characters of the script
constexpr qint64 ReportDefinitionMaxBytes = 32 * 1024 * 1024; // a definition's file or row
constexpr double ReportPageMinMm = 10;                        // each side of a page
constexpr double ReportPageMaxMm = 2000;                      // each side of a page: A0 and a plotter's roll fit
constexpr double ReportFontMaxPoints = 1000;
constexpr double ReportLineMaxWidth = 100; // lines and frames, in units

// The bounds a definition is read within, from a file, a row, the designer's clipboard: a
// definition within the counts above fits them, and the counts are asked as it is read.
ReadBounds ReportDefinitionReadBounds();

// Why the definition breaks these bounds, in German, naming the page, band or object; empty when
// it keeps them.
QString ReportDefinitionFault(const ReportDefinition& definition);

// Why the child band of the page would never print or never end: it names no band, one that is
// not on its page, one that leads back to it, or one more than ReportChildDepthLimit steps above
// a band that is no child. Empty when it prints after its parent.
QString ChildBandFault(const ReportPage& page, const ReportBand& child);

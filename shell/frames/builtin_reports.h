#pragma once

#include <QString>

class TFRAME_DEFAULT;
class ZorvDevReport;

// The reports the program brings along for a screen, in the report format of docs/reports.md,
// kept in a library's resources. They are listed with the stored reports and run like them.
// Answers the report added to the frame's list; raises DataError for a definition that does not
// load. `resourcePath` is the full path (":/area/report.xml"); its library registers its
// resources first.
ZorvDevReport* AddBuiltInReportResource(TFRAME_DEFAULT& frame, const QString& resourcePath);
// The same for a definition another library hands over as text; `name` names the report object.
ZorvDevReport* AddBuiltInReportText(TFRAME_DEFAULT& frame, const QString& name, const QString& definition);

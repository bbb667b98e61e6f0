#pragma once

class FrameReports;
class QWidget;
class ReportDesigner;
class ReportHost;
class ZorvDevReport;
struct PreparedReport;

// The library's own windows as a run shows them. They stand above run/ (the preview and the
// report list in ui/, the designer and its save dialog in designer/); the library's
// report_windows.cpp, above every room, answers for them.

// The library's own designer: the designer window, modal, freed when it closes.
ReportDesigner& StandardReportDesigner();
// Shows the preview modally.
void ShowStandardReportPreview(ZorvDevReport& report, PreparedReport prepared, QWidget* parent);
// "Report speichern" for the report with the definition being designed; true when the dialog
// stored it in the database.
bool RunDesignerSaveDialog(ZorvDevReport& report);
// The frame's report list, modal; the frame's datasets keep their rows while it is open.
void RunFrameReportList(ReportHost& host, FrameReports& reports);

/*
 * Supplies the windows that the run code asks for through free functions, so that code needs none
 * of their classes: designer, preview, save dialog and report list. The dialogs are local objects
 * run with exec(), so they are gone when the call returns.
 */
#include "reports/run/report_windows.h"

#include <QApplication>
#include <QDialog>

#include "reports/designer/report_designer_dialog.h"
#include "reports/designer/save_reports_dialog.h"
#include "reports/run/frame_reports.h"
#include "reports/run/report_host.h"
#include "reports/run/zorv_dev_report.h"
#include "reports/ui/print_reports_dialog.h"
#include "reports/ui/report_preview.h"

namespace {

class WindowReportDesigner : public ReportDesigner {
public:
    void Design(ZorvDevReport& report) override
    {
        ReportDesignerDialog dialog(report, report.Frame ? report.Frame->ReportDialogParent() : nullptr);
        dialog.exec();
    }
};

} // namespace

ReportDesigner& StandardReportDesigner()
{
    static WindowReportDesigner designer;
    return designer;
}

void ShowStandardReportPreview(ZorvDevReport& report, PreparedReport prepared, QWidget* parent)
{
    ShowReportPreview(report, std::move(prepared), parent);
}

bool RunDesignerSaveDialog(ZorvDevReport& report)
{
    TForm_Save_Reports_Dlg dialog(&report, QApplication::activeWindow());
    return dialog.exec() == QDialog::Accepted;
}

void RunFrameReportList(ReportHost& host, FrameReports& reports)
{
    TForm_Print_Reports_Dlg dialog(&host, host.ReportDialogParent());
    dialog.LoadDatabaseReports(&host);
    dialog.FillReportList();
    // Saving also switches the datasets' controls off. Both ways out of exec() therefore restore,
    // or an exception would leave the frame's grids switched off.
    reports.SaveReportBookmarks();
    try {
        dialog.exec();
    } catch (...) {
        reports.RestoreReportBookmarks();
        throw;
    }
    reports.RestoreReportBookmarks();
}

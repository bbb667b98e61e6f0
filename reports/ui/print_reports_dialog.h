#pragma once

#include <QDialog>
#include <QIcon>

#include <memory>
#include <vector>

class QAbstractButton;
class QTreeWidgetItem;
class ReportHost;
class ZorvDevReport;

namespace Ui {
class TForm_Print_Reports_Dlg;
}

// "Druckreports - <area>": the reports stored for the frame's class at this location and at all
// locations, with preview, print and the designer (offered once a designer is installed, unless
// the user group's rights of TForm_Print_Reports_Dlg hide or disable BitBtn_ReportDesigner).
class TForm_Print_Reports_Dlg : public QDialog {
    Q_OBJECT
public:
    explicit TForm_Print_Reports_Dlg(ReportHost* frame, QWidget* parent = nullptr);
    ~TForm_Print_Reports_Dlg() override;

    // Adds the frame's stored reports (locations 0 and current, by name) to its report list.
    void LoadDatabaseReports(ReportHost* frame);
    // "Neuen Report erstellen" first (where the designer is offered), then one row per report of
    // the frame's list.
    void FillReportList();

    // The report of a row; null for "Neuen Report erstellen".
    ZorvDevReport* reportOfRow(int row) const;
    // Runs the button's action on the selected row (Vorschau, Drucken, Reportdesigner).
    void BitBtn_PreviewClick(QAbstractButton* sender);
    // The images of ImageList_Drucken: print, preview, designer, new report, (unused), report.
    static QIcon ImageList_Drucken(int index);

private:
    void selectionChanged();
    void applyRights();

    std::unique_ptr<Ui::TForm_Print_Reports_Dlg> m_ui;
    ReportHost* m_frame;
    std::vector<ZorvDevReport*> m_rowReports;
    std::unique_ptr<ZorvDevReport> m_newReport;
    bool m_designer = false; // the designer is offered
};

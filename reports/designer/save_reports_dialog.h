#pragma once

#include <QDialog>
#include <QString>

#include <memory>

class ZorvDevReport;

namespace Ui {
class TForm_Save_Reports_Dlg;
}

// "Report speichern": name, description and "all locations" of the report being designed; saves
// it into the database for the frame's class, or with "Speichern unter..." into a file.
class TForm_Save_Reports_Dlg : public QDialog {
    Q_OBJECT
public:
    explicit TForm_Save_Reports_Dlg(ZorvDevReport* report, QWidget* parent = nullptr);
    ~TForm_Save_Reports_Dlg() override;

    // Stores the report's definition; false when it was not stored (the user has been told).
    [[nodiscard]] bool SaveReport();
    // Closes with OK once the report is stored.
    void BitBtn_Save_ReportClick();
    // Writes the definition into a file the user chooses ("Reportdateien (*.fr3)").
    void BitBtn_SaveAsClick();
    // The file written by "Speichern unter..."; empty before.
    const QString& savedFile() const { return m_savedFile; }

private:
    std::unique_ptr<Ui::TForm_Save_Reports_Dlg> m_ui;
    ZorvDevReport* m_report;
    QString m_savedFile;
};

#pragma once

// TFORM_DLG_BELEGNUMMER_DRUCK ("Belegnummer drucken", print the receipt number): the dialog that
// prints one receipt number.

#include <QDialog>
#include <QFont>
#include <QString>

#include <memory>

class QLabel;
class QPushButton;
class ZorvDevReport;
struct ReportObject;
namespace Ui {
class TFORM_DLG_BELEGNUMMER_DRUCK;
}

// "Belegnummer für Abrechnung drucken": prints the receipt number of a rehabilitation-sport or
// functional-training prescription onto a pre-printed prescription form ("VO") or an attendance
// confirmation ("TN"). The number is computed, never stored; the dialog writes nothing. Its
// report is built in and printed through the report engine with the printer chosen there.
class TFORM_DLG_BELEGNUMMER_DRUCK : public QDialog {
    Q_OBJECT
public:
    explicit TFORM_DLG_BELEGNUMMER_DRUCK(QWidget* parent = nullptr);
    ~TFORM_DLG_BELEGNUMMER_DRUCK() override;

    static QString StaticClassName() { return QStringLiteral("TFORM_DLG_BELEGNUMMER_DRUCK"); }

    // Computes the number of the prescription; without an IK the label says so in red. The print
    // buttons are enabled exactly when there is a number. A database error is raised after the
    // buttons were set.
    void LoadRezept(const QString& rezeptId, int location);
    // Prints the current number: "VO" at 310/160, "TN" at 515/80 report units from the margin
    // corner. Nothing happens without a number or when the printer choice is cancelled.
    void PrintBelegnummer(const QString& mode);

    QString Belegnummer() const { return m_belegnummer; }
    QLabel* Label_Belegnummer() const;
    QPushButton* Button_Druck_Verordnung() const;
    QPushButton* Button_Druck_TNBestaetigung() const;
    // The built-in report (its definition in our report format).
    ZorvDevReport& frxReport_Belegnummerndruck() const { return *m_report; }
    static QString DefinitionText();
    // Moves the number's memo where the form of the mode ("VO", "TN") wants it.
    static void PlaceBelegnummer(ReportObject& memo, const QString& mode);

private:
    std::unique_ptr<Ui::TFORM_DLG_BELEGNUMMER_DRUCK> m_ui;
    ZorvDevReport* m_report = nullptr;
    QString m_belegnummer;
    QFont m_numberFont;
};

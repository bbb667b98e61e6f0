#pragma once

// TFORM_DLG_BELEGNUMMERNDRUCK ("Belegnummerndruck", printing receipt numbers): the dialog that
// prints the receipt numbers of a billing run.

#include <QDate>
#include <QDialog>
#include <QString>

#include <memory>

class Dataset;
class TZorvDevDbGrid;
class ZorvDevReport;
namespace Ui {
class TFORM_DLG_BELEGNUMMERNDRUCK;
}

// "Belegnummerndruck": the receipts of a billing run, each ticked one printed alone on a page at
// the place where the prescription form ("VO") or the attendance list ("TN") wants it, so that
// the forms can be fed through the printer. Prints with the single receipt print's definition.
class TFORM_DLG_BELEGNUMMERNDRUCK : public QDialog {
    Q_OBJECT
public:
    explicit TFORM_DLG_BELEGNUMMERNDRUCK(QWidget* owner = nullptr);
    ~TFORM_DLG_BELEGNUMMERNDRUCK() override;

    static QString StaticClassName() { return QStringLiteral("TFORM_DLG_BELEGNUMMERNDRUCK"); }

    enum class Selection { All, Invert, None };

    // Appends a ticked row.
    void AddReceipt(const QString& belegnummer, const QString& kunde, const QDate& issued, const QString& kind);
    // "Alle auswählen", "Auswahl umkehren", "Auswahl entfernen"; the current row stays.
    void SetSelection(Selection selection);
    // A click into "X" flips the current row.
    void ToggleRow();
    // One page per ticked row: "VO" at 310/160, "TN" at 515/80 report units from the margin corner.
    void PrintReceiptNumbers(const QString& mode);

    Dataset& ClientDataSet_Belegnummerndruck() const { return *m_list; }
    TZorvDevDbGrid* ZorvDevDbGrid1() const;
    ZorvDevReport& frxReport_Belegnummerndruck() const { return *m_report; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    std::unique_ptr<Ui::TFORM_DLG_BELEGNUMMERNDRUCK> m_ui;
    Dataset* m_list = nullptr;
    ZorvDevReport* m_report = nullptr;
};

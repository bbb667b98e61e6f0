#pragma once

#include <QDate>
#include <QDateTime>
#include <QDialog>
#include <QList>
#include <QString>

#include <memory>

#include "data/core/money.h"

class Dataset;
class TZorvDevADODataSet;
class TZorvDevColumn;
class TZorvDevDbGrid;
class ZorvDevReport;
namespace Ui {
class TForm_DLG_QRCodePrint;
}

// "QRCode Begleitzettel drucken": the QR codes of the prescriptions billed in one run, six to a
// page, as accompanying sheets for the paper prescriptions. The runs list fills it through
// SetBillingRun and shows it modally; printing goes through the preview and closes the dialog.
class TForm_DLG_QRCodePrint : public QDialog {
    Q_OBJECT
public:
    explicit TForm_DLG_QRCodePrint(QWidget* owner = nullptr);
    ~TForm_DLG_QRCodePrint() override;

    static QString StaticClassName() { return QStringLiteral("TForm_DLG_QRCodePrint"); }

    // Opens the list of the run's billed prescriptions ("YYYY-MM-DD hh:mm:ss"), every row ticked,
    // by customer; keeps the run for the print when it has rows.
    void SetBillingRun(const QString& billingDateTime, const QString& ik, const QString& ikDescription);

    // The visits of one billed stage that used a unit, in date order, and their fees.
    struct BilledVisits {
        QList<QDateTime> dates;
        Money sum;
    };
    static BilledVisits OpenBilledVisits(const QString& rezeptId, int standort, const QDate& arBis,
                                         const QDateTime& arDatum);

    // "Drucken": one code per ticked row, six to a page, into the preview; then the dialog
    // closes. A broken document rule or a code too large stops the print with its message.
    void PrintCodes();
    // A click on a title sorts by that column: descending when the sort begins with it
    // ascending, ascending otherwise.
    void ZorvDevDbGrid_QRCode_PrintTitleClick(const QString& fieldName);
    // A click into "SEL" flips the current row's tick.
    void ToggleRow();

    TZorvDevADODataSet& ADOQuery_QRCode_Print() const { return *m_list; }
    Dataset& ClientDataSet_QRCode_Print() const { return *m_print; }
    ZorvDevReport& frxReport_QRCode() const { return *m_report; }
    TZorvDevDbGrid* ZorvDevDbGrid_QRCode_Print() const;

    // The built-in "QRCode" definition.
    static QString DefinitionText();

private:
    void fillPlace(int place, int runningNumber, int page, int pages);

    std::unique_ptr<Ui::TForm_DLG_QRCodePrint> m_ui;
    TZorvDevADODataSet* m_list;
    Dataset* m_print;
    ZorvDevReport* m_report;
    QString m_billingDateTime;
    QString m_ik;
    QString m_ikDescription;
};

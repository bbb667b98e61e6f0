#pragma once

#include <QString>

class QWidget;

// "Belegnummer für Abrechnung drucken" for one prescription, as "Verwaltung" opens it. The
// receipt-number dialog installs itself here when the library registers; until then the
// button that opens it stays disabled.
class ReceiptNumberPrint {
public:
    virtual ~ReceiptNumberPrint() = default;

    // Prepares the dialog for the prescription at the location and shows it modally.
    virtual void ShowBelegnummerDruck(QWidget* owner, const QString& rezeptId, int standort) = 0;

    // The installed dialog (not owned); nullptr while none is.
    static ReceiptNumberPrint* Installed() { return slot(); }
    static void Install(ReceiptNumberPrint* print) { slot() = print; }

private:
    static ReceiptNumberPrint*& slot()
    {
        static ReceiptNumberPrint* print = nullptr;
        return print;
    }
};

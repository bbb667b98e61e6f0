#pragma once

#include <QString>

class QWidget;

// "Belegnummer drucken": the dialog that prints the receipt number of a rehabilitation-sport or
// functional-training prescription onto the prescription form or the attendance confirmation.
// The customer card and the services overview open it through here; the prescriptions library
// implements it and installs it at start-up. Until then the actions stay disabled.
class ReceiptNumberPrintDialog {
public:
    virtual ~ReceiptNumberPrintDialog() = default;

    // Shows the dialog for the prescription at the location modally, owned by `owner`.
    virtual void ShowBelegnummerDruck(QWidget* owner, const QString& rezeptId, int standort) = 0;

    // The installed dialog (not owned); nullptr while the prescriptions library is absent.
    static ReceiptNumberPrintDialog* Installed() { return slot(); }
    static void Install(ReceiptNumberPrintDialog* dialog) { slot() = dialog; }

private:
    static ReceiptNumberPrintDialog*& slot()
    {
        static ReceiptNumberPrintDialog* dialog = nullptr;
        return dialog;
    }
};

#pragma once

#include <QString>

class QWidget;

// "Belegnummer drucken": the receipt number of a rehabilitation-sport or functional-training
// prescription in its print dialog. The services overview opens it; the prescriptions area
// implements it and installs it at start-up. Until one is installed the actions stay disabled.
class ReceiptNumberPrintService {
public:
    virtual ~ReceiptNumberPrintService() = default;

    // Loads the prescription of the location and, when it could be loaded, shows the modal print
    // dialog owned by `owner`; false when it did not open.
    virtual bool ShowBelegnummerDruck(QWidget* owner, const QString& rezeptId, int standortId) = 0;

    // The installed service (not owned); nullptr while none is.
    static ReceiptNumberPrintService* Installed() { return slot(); }
    static void Install(ReceiptNumberPrintService* service) { slot() = service; }

private:
    static ReceiptNumberPrintService*& slot()
    {
        static ReceiptNumberPrintService* service = nullptr;
        return service;
    }
};

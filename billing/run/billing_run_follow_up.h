#pragma once

#include <QDateTime>

// Where the user goes on after a run, on another screen: the runs list implements it and the
// billing library installs it at start-up, so that the run never reaches for the list itself.
class BillingRunFollowUp {
public:
    virtual ~BillingRunFollowUp() = default;

    // After an invoice-printing run: the runs list on this run with its preview.
    virtual void ShowInvoicePrint(const QDateTime& runTime) = 0;
    // After a data-centre transfer: the runs list on this run with its receipt-number print.
    virtual void ShowReceiptPrint(const QDateTime& runTime) = 0;

    // The installed follow-up (not owned); nullptr while none is, and a run then goes nowhere.
    static BillingRunFollowUp* Installed() { return slot(); }
    static void Install(BillingRunFollowUp* followUp) { slot() = followUp; }

private:
    static BillingRunFollowUp*& slot()
    {
        static BillingRunFollowUp* followUp = nullptr;
        return followUp;
    }
};

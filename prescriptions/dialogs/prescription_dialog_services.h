/*
 * Implements the two dialog interfaces of the customer screens. The classes hold no data of their
 * own, so the single object behind each instance() serves every caller, and a dialog lives only as
 * long as the call that opens it.
 */
#pragma once

#include "customers/interfaces/prescription_dialogs.h"
#include "customers/interfaces/receipt_number.h"

// The dialogs of this folder as the customer screens reach them.
class TPrescriptionDialogs : public PrescriptionDialogs {
public:
    QString NewRezept(QWidget* owner, const QString& kundenId, const QString& standort, const QString& person,
                      const QString& anschrift) override;
    QString DuplicateRezept(QWidget* owner, const QString& rezeptId, int standort, const QString& kundenName) override;

    static TPrescriptionDialogs& instance();
};

class TReceiptNumberPrintDialog : public ReceiptNumberPrintDialog {
public:
    void ShowBelegnummerDruck(QWidget* owner, const QString& rezeptId, int standort) override;

    static TReceiptNumberPrintDialog& instance();
};

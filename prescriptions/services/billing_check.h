#pragma once

#include <QString>

class QWidget;
class TCheckAr;

// The check of a prescription before it is provided for billing, with the list of what it
// found (by category and severity). The billing area implements it and the program installs it
// at start-up; until then "Abrechnung" of a prescription provides nothing.
class PrescriptionBillingCheck {
public:
    virtual ~PrescriptionBillingCheck() = default;

    // Opens the data the check reads for the checker's prescription.
    virtual bool OpenCheckData(TCheckAr& checker) = 0;
    // Runs the check; true when nothing failed. Each failure goes into the error list, which
    // the first one creates.
    virtual bool CheckPrescription(TCheckAr& checker) = 0;

    // The error list exists (the check found something).
    virtual bool HasErrorList() const = 0;
    // The caption over the list's grid.
    virtual void SetGridCaption(const QString& caption) = 0;
    // Shows the collected errors modally; true when the user closed the list with OK, which is
    // possible only with every remaining error ignored (true at once when nothing was found).
    virtual bool ExecuteErrorList(QWidget* parent) = 0;
    // Frees the error list; the next check starts a new one.
    virtual void FreeErrorList() = 0;

    // The installed check (not owned); nullptr while none is.
    static PrescriptionBillingCheck* Installed() { return slot(); }
    static void Install(PrescriptionBillingCheck* check) { slot() = check; }

private:
    static PrescriptionBillingCheck*& slot()
    {
        static PrescriptionBillingCheck* check = nullptr;
        return check;
    }
};

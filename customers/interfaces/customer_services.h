#pragma once

#include <vector>

class QWidget;
class TFRAME_Kundenstammdaten_ZorvDevCtrl;

// What the customer screens need of areas built after them. The later library implements these
// interfaces and the program installs them at start-up; until then the actions that need them
// stay disabled.

// The customer remarks dialog: shell/navigation/customer_remarks.h.

// The attendance signature capture after a manual check-in.
class AttendanceSignatureService {
public:
    virtual ~AttendanceSignatureService() = default;
    // Captures the pending visit signature when one is waiting; answers whether a capture ran.
    virtual bool CapturePendingVisitSignature(QWidget* parent) = 0;
};
AttendanceSignatureService* AttendanceSignatures();
void SetAttendanceSignatureService(AttendanceSignatureService* service);

// A tab of the customer card that another area adds (prescriptions, contracts, labels, ...):
// the card saves and discards it together with the customer.
class CustomerCardTab {
public:
    virtual ~CustomerCardTab() = default;
    // False stops the card's save chain; the tab has told the user why.
    [[nodiscard]] virtual bool SaveAll(TFRAME_Kundenstammdaten_ZorvDevCtrl& card) = 0;
    virtual void CancelAll(TFRAME_Kundenstammdaten_ZorvDevCtrl& card) = 0;
};
// The tabs in the order the card saves them: prescriptions, contracts, labels. Empty until
// those areas plug in, so there is nothing of theirs to save.
std::vector<CustomerCardTab*>& CustomerCardTabs();

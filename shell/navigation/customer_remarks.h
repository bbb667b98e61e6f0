#pragma once

#include <QDateTime>
#include <QString>

class QWidget;

// The customer remarks dialog. The customer card, the customer list, the staff tasks and the
// other customer screens open it through here; the attendance area implements it and installs
// it at start-up. While none is installed, what would open it stays disabled.
class CustomerRemarksService {
public:
    virtual ~CustomerRemarksService() = default;

    // Shows the remarks of the customer at the location (0: the current one) modally; with
    // `newRemark` the dialog opens on a new remark. Answers whether the dialog could be shown.
    virtual bool ShowKundenBemerkungen(const QString& kundenId, int standort, bool newRemark, QWidget* parent) = 0;

    // The same, then counts the customer's open remarks at the location: mode 1 open remarks and
    // open internal tasks, mode 2 open remarks only (those check-in shows); mode 0 counts nothing.
    // `openRemarks` tells whether the count is above 0. False when the dialog could not be shown.
    virtual bool ShowKundenBemerkungenEx(const QString& kundenId, int standort, int mode, bool& openRemarks,
                                         QWidget* parent) = 0;

    // The same as ShowKundenBemerkungen, with the remark of the author written at that moment
    // selected when the dialog opens (a staff task names its remark so).
    virtual bool ShowKundenBemerkung(const QString& kundenId, int standort, int erfasserId,
                                     const QDateTime& erfassDatum, QWidget* parent) = 0;
};

namespace CustomerRemarksDetail {
inline CustomerRemarksService*& Installed()
{
    static CustomerRemarksService* service = nullptr;
    return service;
}
} // namespace CustomerRemarksDetail

// The installed dialog; nullptr while the attendance area is not part of the program.
inline CustomerRemarksService* CustomerRemarks()
{
    return CustomerRemarksDetail::Installed();
}

// Installs the dialog (not owned); nullptr removes it.
inline void SetCustomerRemarksService(CustomerRemarksService* service)
{
    CustomerRemarksDetail::Installed() = service;
}

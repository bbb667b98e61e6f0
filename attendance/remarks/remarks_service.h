#pragma once

#include "shell/navigation/customer_remarks.h"

// The remarks dialog as the customer screens open it (shell/navigation/customer_remarks.h).
class AttendanceRemarksService : public CustomerRemarksService {
public:
    bool ShowKundenBemerkungen(const QString& kundenId, int standort, bool newRemark, QWidget* parent) override;
    bool ShowKundenBemerkungenEx(const QString& kundenId, int standort, int mode, bool& openRemarks,
                                 QWidget* parent) override;
    bool ShowKundenBemerkung(const QString& kundenId, int standort, int erfasserId, const QDateTime& erfassDatum,
                             QWidget* parent) override;
};

// The one instance the library installs.
AttendanceRemarksService& AttendanceRemarks();

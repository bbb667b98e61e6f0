#pragma once

#include <QString>

class QWidget;

// What the customer list offers under "DSGVO": the export of a customer's data and the deletion
// of a customer by pseudonymisation. The library that builds them installs them at start-up;
// while one is not installed, its entry stays disabled.

// "Kundendaten exportieren".
class CustomerDataExportService {
public:
    virtual ~CustomerDataExportService() = default;
    // Writes everything kept about the customer at the location as XML where the user chooses,
    // and says how it went. False when nothing was written (cancelled or failed).
    virtual bool ExportXml(const QString& kundenId, int standort, QWidget* parent) = 0;
};

// "Kunden löschen": the deletion dialog, which asks and confirms itself.
class CustomerErasureService {
public:
    virtual ~CustomerErasureService() = default;
    virtual void DeleteKunde(QWidget* owner, const QString& kundenId, int standort) = 0;
};

namespace CustomerPrivacyDetail {
inline CustomerDataExportService*& InstalledExport()
{
    static CustomerDataExportService* service = nullptr;
    return service;
}
inline CustomerErasureService*& InstalledErasure()
{
    static CustomerErasureService* service = nullptr;
    return service;
}
} // namespace CustomerPrivacyDetail

// The installed services (not owned); nullptr while not part of the program.
inline CustomerDataExportService* CustomerDataExport()
{
    return CustomerPrivacyDetail::InstalledExport();
}
inline void SetCustomerDataExportService(CustomerDataExportService* service)
{
    CustomerPrivacyDetail::InstalledExport() = service;
}
inline CustomerErasureService* CustomerErasure()
{
    return CustomerPrivacyDetail::InstalledErasure();
}
inline void SetCustomerErasureService(CustomerErasureService* service)
{
    CustomerPrivacyDetail::InstalledErasure() = service;
}

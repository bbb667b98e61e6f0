#pragma once

#include "customers/interfaces/customer_privacy.h"

// The customer list's "DSGVO" entries as this library builds them: the XML export and the erasure
// dialog. RegisterCustomersLibrary installs the one instance.
class TCustomerPrivacyServices : public CustomerDataExportService, public CustomerErasureService {
public:
    bool ExportXml(const QString& kundenId, int standort, QWidget* parent) override;
    void DeleteKunde(QWidget* owner, const QString& kundenId, int standort) override;
};

TCustomerPrivacyServices& CustomerPrivacyServices();

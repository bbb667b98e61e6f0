/*
 * Serves a customer's data export and erasure, building a new export object or dialog for each
 * call and dropping the dialog's result.
 */
#include "customers/customer_privacy_services.h"

#include "customers/erasure/erasure_dialog.h"
#include "customers/export/customer_export.h"
#include "data/core/dialogs.h"

bool TCustomerPrivacyServices::ExportXml(const QString& kundenId, int standort, QWidget* parent)
{
    TMovantaKunde kunde(parent);
    return kunde.ExportXml(kundenId, standort);
}

void TCustomerPrivacyServices::DeleteKunde(QWidget* owner, const QString& kundenId, int standort)
{
    const std::unique_ptr<TForm_DLG_Kunde_Loeschen> dialog =
        TForm_DLG_Kunde_Loeschen::CreateForKunde(owner, kundenId, standort);
    (void)RunModal(*dialog);
}

TCustomerPrivacyServices& CustomerPrivacyServices()
{
    // Built on first use and kept until the program ends, so pointers handed out stay valid.
    static TCustomerPrivacyServices services;
    return services;
}

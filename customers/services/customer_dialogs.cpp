/*
 * Opens the customer area's modal dialogs for callers that know only the CustomerDialogs
 * interface. AddDokument builds and runs its dialog itself, while DeleteKunde hands over to
 * whatever CustomerErasure() returns.
 */
#include "customers/services/customer_dialogs.h"

#include "customers/documents/document_add_dialog.h"
#include "customers/interfaces/customer_privacy.h"
#include "data/core/db_error.h"
#include "data/core/dialogs.h"

namespace {
[[noreturn]] void NotPartOfThisVersion(const QString& what)
{
    throw DataError(what + QStringLiteral(" ist in dieser Programmversion noch nicht enthalten."));
}
} // namespace

void TCustomerAreaDialogs::AddDokument(QWidget* owner, const DokumentAddContext& context)
{
    // The dialog lives only for this call, and its result is dropped, so the caller does not learn
    // whether it was cancelled.
    const std::unique_ptr<TForm_DLG_Dokument_Add> dialog = TForm_DLG_Dokument_Add::CreateForEdit(
        owner, context.kundenname, context.dokumentId, context.standortId, context.kundenId);
    (void)RunModal(*dialog);
}

void TCustomerAreaDialogs::DeleteKunde(QWidget* owner, const QString& kundenId, int standortId)
{
    CustomerErasureService* erasure = CustomerErasure();
    if (!erasure)
        NotPartOfThisVersion(QStringLiteral("Das Löschen von Kunden"));
    erasure->DeleteKunde(owner, kundenId, standortId);
}

TCustomerAreaDialogs& CustomerAreaDialogs()
{
    static TCustomerAreaDialogs dialogs;
    return dialogs;
}

/*
 * Opens the dialogs of the customer master data through one shared object. Each method passes its
 * arguments to the dialog or service in charge, so no state is kept between calls.
 */
#include "customers/masterdata/masterdata_dialogs.h"

#include "customers/catalogues/templates/template_dialog.h"
#include "customers/documents/document_add_dialog.h"
#include "customers/interfaces/customer_privacy.h"
#include "customers/masterdata/places/places_dialog.h"
#include "customers/services/dialog_runner.h"
#include "data/core/db_error.h"

namespace {
[[noreturn]] void NotPartOfThisVersion(const QString& what)
{
    throw DataError(what + QStringLiteral(" ist in dieser Programmversion noch nicht enthalten."));
}
} // namespace

void TMasterdataDialogs::EditHmkLeistung(QWidget* owner, const QString& hmlId)
{
    ShowHmkLeistungDialog(owner, hmlId);
}

void TMasterdataDialogs::AddDokument(QWidget* owner, const DokumentAddContext& context)
{
    const std::unique_ptr<TForm_DLG_Dokument_Add> dialog = TForm_DLG_Dokument_Add::CreateForEdit(
        owner, context.kundenname, context.dokumentId, context.standortId, context.kundenId);
    (void)RunDialog(*dialog);
}

void TMasterdataDialogs::DeleteKunde(QWidget* owner, const QString& kundenId, int standortId)
{
    CustomerErasureService* erasure = CustomerErasure();
    // The erasure service can be absent; the helper then throws a DataError, so the call below is
    // reached only with a service.
    if (!erasure)
        NotPartOfThisVersion(QStringLiteral("Das Löschen von Kunden"));
    erasure->DeleteKunde(owner, kundenId, standortId);
}

bool TMasterdataDialogs::EditOrte(QWidget* owner)
{
    return ShowOrteverwaltung(owner);
}

TMasterdataDialogs& MasterdataDialogs()
{
    // Created on the first call and kept until the program ends, so the returned reference can be
    // held.
    static TMasterdataDialogs dialogs;
    return dialogs;
}

#include "customers/masterdata/masterdata_dialogs.h"

#include "customers/catalogues/templates/template_dialog.h"
#include "customers/documents/document_add_dialog.h"
#include "customers/erasure/erasure_dialog.h"
#include "customers/masterdata/places/places_dialog.h"
#include "customers/services/dialog_runner.h"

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
    const std::unique_ptr<TForm_DLG_Kunde_Loeschen> dialog =
        TForm_DLG_Kunde_Loeschen::CreateForKunde(owner, kundenId, standortId);
    (void)RunDialog(*dialog);
}

bool TMasterdataDialogs::EditOrte(QWidget* owner)
{
    return ShowOrteverwaltung(owner);
}

TMasterdataDialogs& MasterdataDialogs()
{
    static TMasterdataDialogs dialogs;
    return dialogs;
}

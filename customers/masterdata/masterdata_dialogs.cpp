#include "customers/masterdata/masterdata_dialogs.h"

#include "customers/catalogues/templates/template_dialog.h"
#include "customers/interfaces/customer_privacy.h"
#include "customers/masterdata/places/places_dialog.h"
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

void TMasterdataDialogs::AddDokument(QWidget*, const DokumentAddContext&)
{
    NotPartOfThisVersion(QStringLiteral("Die Dokumentenablage"));
}

void TMasterdataDialogs::DeleteKunde(QWidget* owner, const QString& kundenId, int standortId)
{
    CustomerErasureService* erasure = CustomerErasure();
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
    static TMasterdataDialogs dialogs;
    return dialogs;
}

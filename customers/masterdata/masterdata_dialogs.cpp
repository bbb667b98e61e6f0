#include "customers/masterdata/masterdata_dialogs.h"

#include "customers/catalogues/templates/template_dialog.h"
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

void TMasterdataDialogs::DeleteKunde(QWidget*, const QString&, int)
{
    NotPartOfThisVersion(QStringLiteral("Das Löschen von Kunden"));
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

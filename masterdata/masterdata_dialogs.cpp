/*
 * Forwards the main window's calls to the dialog functions through one shared object.
 */
#include "masterdata/masterdata_dialogs.h"

#include "masterdata/catalogues/templates/template_dialog.h"
#include "masterdata/places/places_dialog.h"

void TMasterdataDialogs::EditHmkLeistung(QWidget* owner, const QString& hmlId)
{
    ShowHmkLeistungDialog(owner, hmlId);
}

bool TMasterdataDialogs::EditOrte(QWidget* owner)
{
    return ShowOrteverwaltung(owner);
}

TMasterdataDialogs& TheMasterdataDialogs()
{
    // Created on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static TMasterdataDialogs dialogs;
    return dialogs;
}

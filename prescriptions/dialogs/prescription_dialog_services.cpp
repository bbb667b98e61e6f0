/*
 * Opens the prescription dialogs for callers that know only their interfaces. Each call builds its
 * dialog on the stack, loads it, shows it modally and reads the result before the dialog is
 * destroyed. A DataError while loading is shown and ends the call before the window opens. The
 * calls that create a prescription answer with its id, or with an empty string when loading failed
 * or the user cancelled.
 */
#include "prescriptions/dialogs/prescription_dialog_services.h"

#include <QLabel>
#include <QRadioButton>

#include "data/core/db_error.h"
#include "data/core/dialogs.h"
#include "data/domain/prescription_kinds.h"
#include "prescriptions/dialogs/belegnummer_druck_dialog.h"
#include "prescriptions/dialogs/new_rezept_dialog.h"
#include "prescriptions/dialogs/rezept_duplikation_dialog.h"

QString TPrescriptionDialogs::NewRezept(QWidget* owner, const QString& kundenId, const QString& standort,
                                        const QString& person, const QString& anschrift)
{
    TFORM_DLG_NEW_REZEPT dialog(owner);
    dialog.Label_Person()->setText(person);
    dialog.Label_Anschrift()->setText(anschrift);
    try {
        dialog.InitNewRezept(kundenId, standort);
    } catch (const DataError& e) {
        ShowError(e.message());
        return {};
    }
    dialog.SetRezeptArt(raRehasport);
    // Looked up by object name; if no such button exists, the focus is simply left alone.
    if (auto* first = dialog.findChild<QRadioButton*>(QStringLiteral("RadioButton_Rehasport")))
        first->setFocus();
    if (RunModal(dialog) != QDialog::Accepted)
        return {};
    return dialog.NewRezeptID();
}

QString TPrescriptionDialogs::DuplicateRezept(QWidget* owner, const QString& rezeptId, int standort,
                                              const QString& kundenName)
{
    TFORM_DLG_Rezeptduplikation dialog(owner);
    try {
        // False ends the call like a cancel, with no message from here.
        if (!dialog.LoadSource(rezeptId, standort, 1, kundenName))
            return {};
    } catch (const DataError& e) {
        ShowError(e.message());
        return {};
    }
    if (RunModal(dialog) != QDialog::Accepted)
        return {};
    return dialog.NewRezeptID();
}

// Built on the first call and kept until the program ends, so callers may hold the reference.
TPrescriptionDialogs& TPrescriptionDialogs::instance()
{
    static TPrescriptionDialogs dialogs;
    return dialogs;
}

void TReceiptNumberPrintDialog::ShowBelegnummerDruck(QWidget* owner, const QString& rezeptId, int standort)
{
    TFORM_DLG_BELEGNUMMER_DRUCK dialog(owner);
    try {
        dialog.LoadRezept(rezeptId, standort);
    } catch (const DataError& e) {
        ShowError(e.message());
        return;
    }
    // The answer is not needed: there is no id to hand back.
    RunModal(dialog);
}

TReceiptNumberPrintDialog& TReceiptNumberPrintDialog::instance()
{
    static TReceiptNumberPrintDialog dialog;
    return dialog;
}

/*
 * Holds the key handling shared by the small timesheet dialogs and the helpers for their list
 * datasets. Keys pass from the master-data dialog to the common one and then to QDialog. The
 * helpers wire navigator buttons, detect unchanged rows and wrap a save in an id reservation.
 */
#include "staff/timesheet/azn_dialog.h"

#include <QKeyEvent>
#include <QPushButton>

#include <algorithm>

#include "data/core/db_error.h"
#include "data/core/scope_guard.h"
#include "data/dataset/dataset.h"
#include "data/session/helper_class.h"
#include "shell/frames/screen_boundary.h"
#include "shell/session/session_context.h"
#include "staff/timesheet/dm_azn.h"

void AznDialog::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        if (TDM_AZN::SchliessenBestaetigen(event->key()))
            reject();
        // Returns after a refusal too, because QDialog itself would reject on Escape.
        return;
    }
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // Keeps Enter away from QDialog, which would click the default button.
        focusNextChild();
        return;
    }
    QDialog::keyPressEvent(event);
}

void AznStammDialog::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_F5) {
        RunAtScreenBoundary([this] { Laden(); });
        return;
    }
    AznDialog::keyPressEvent(event);
}

bool AznUnveraendert(const Dataset& dataset, std::initializer_list<const char*> fields)
{
    return std::all_of(fields.begin(), fields.end(), [&dataset](const char* name) {
        const Field& field = dataset.fieldByName(QLatin1String(name));
        // Compared as text, so null and an empty string count as equal.
        return field.oldValue().toString() == field.value().toString();
    });
}

void AznNavigator(QPushButton* erster, QPushButton* voriger, QPushButton* naechster, QPushButton* letzter,
                  Dataset& dataset)
{
    const std::pair<QPushButton*, void (Dataset::*)()> moves[] = {
        {erster, &Dataset::first}, {voriger, &Dataset::prior}, {naechster, &Dataset::next}, {letzter, &Dataset::last}};
    for (const auto& [button, move] : moves) {
        // A plain copy for the lambda, since structured bindings cannot be captured portably.
        const auto step = move;
        QObject::connect(button, &QPushButton::clicked, button, [&dataset, step] {
            if (dataset.active())
                (dataset.*step)();
        });
    }
}

void AznMitReservierterId(Dataset& liste, const QString& tabelle, const QString& praefix, const char* schluessel,
                          const std::function<void()>& speichern)
{
    QString reserviert;
    if (liste.state() == DatasetState::Insert) {
        const SessionContext session = Session();
        reserviert = session.nextRecordId(tabelle, praefix, 1);
        if (reserviert.isEmpty())
            throw DataError(QStringLiteral("Es konnte keine neue Nummer vergeben werden."));
        liste.fieldByName(QLatin1String(schluessel)).setValue(reserviert);
    }
    // Runs on success and on an exception. An edited row reserved nothing, so nothing is released.
    const ScopeGuard freigeben([&] {
        if (reserviert.isEmpty())
            return;
        Session().unlockRecord(tabelle, reserviert, -1);
        // Still in Insert means the row was not stored.
        if (liste.state() == DatasetState::Insert)
            liste.fieldByName(QLatin1String(schluessel)).clear();
    });
    speichern();
}

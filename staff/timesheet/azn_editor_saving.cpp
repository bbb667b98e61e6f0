// The entry editor's checks and its save.
#include <QLineEdit>
#include <QListView>
#include <QStringList>
#include <QTimeEdit>

#include "data/core/dialogs.h"
#include "data/dataset/dataset.h"
#include "shell/frames/screen_boundary.h"
#include "shell/session/session_context.h"
#include "staff/record/timesheet_record.h"
#include "staff/timesheet/azn_editor_dialog.h"
#include "staff/timesheet/azn_end_time_edit.h"
#include "staff/timesheet/dm_azn.h"
#include "staff/timesheet/timesheet_rules.h"
#include "ui_azn_editor_dialog.h"

// Checks the entry and writes it. Both save buttons first move the focus so that pending input
// reaches the entry, then run EintragSpeichern, which works out the changes, checks the employee,
// the completeness and overlapping times, and only then fills the last fields and hands the row to
// AznEintragSpeichern. A failed check or a refused question returns false and leaves the dialog
// open with the edit still under way. The times are read from their boxes throughout, as the
// fields receive them only near the end.
QString TFORM_AZN::VollstaendigkeitPruefen() const
{
    AznEingabe eingabe;
    eingabe.mitarbeiter = !fieldText("Mitarbeiter_ID").isEmpty();
    eingabe.bereich = !fieldText("Bereich_ID").isEmpty();
    eingabe.leistung = !fieldText("Leistungs_ID").isEmpty();
    // A customer is required only for entries at the module's own location.
    eingabe.kundeNoetig = m_entry.fieldByName(QStringLiteral("Standort_ID")).asInteger() == m_dm.Standort();
    const QString kunde = fieldText("Kunden_ID");
    // Either a real key or at least five typed characters count as a customer. Without a key
    // "1234" is therefore missing, while "12345" passes.
    eingabe.kunde = (!kunde.isEmpty() && kunde != QLatin1String("0")) ||
                    m_quick.value(QStringLiteral("Kunde"))->text().length() >= 5;
    eingabe.beginn = m_ui->DateTimePicker_Beginn->time();
    eingabe.ende = m_ui->DateTimePicker_Ende->time();
    // A QTime cannot hold 24:00, so an end at midnight is passed on separately from the clock
    // time.
    eingabe.endeMitternacht = m_ui->DateTimePicker_Ende->Zeit() >= 2400;
    return AznFehlendeAngaben(eingabe);
}

QString TFORM_AZN::AenderungenErmitteln()
{
    // Only an edited row is compared with its old values. A new entry also returns empty here, but
    // is not cancelled.
    if (m_entry.state() != DatasetState::Edit)
        return {};
    QStringList changes;
    // Compared as text, so a field that went from null to an empty string does not count as
    // changed.
    const auto changed = [this](const char* field) {
        const Field& f = m_entry.fieldByName(QLatin1String(field));
        return f.oldValue().toString() != f.value().toString();
    };
    // The fields still hold the stored times at this point, so the boxes are compared with them
    // directly.
    const auto minute = [this](const char* field, int zeit) {
        return zeit != m_entry.fieldByName(QLatin1String(field)).asInteger();
    };
    // Split from the rest so that start and end are named right after the date, as in "Datum,
    // Beginn, Bereich".
    const std::pair<const char*, const char*> parts[] = {{"Mitarbeiter", "Mitarbeiter_ID"}, {"Datum", "Datum"}};
    for (const auto& [name, field] : parts) {
        if (changed(field))
            changes << QString::fromUtf8(name);
    }
    if (minute("Zeit_Beginn", UhrzeitAlsZeit(m_ui->DateTimePicker_Beginn->time())))
        changes << QStringLiteral("Beginn");
    if (minute("Zeit_Ende", m_ui->DateTimePicker_Ende->Zeit()))
        changes << QStringLiteral("Ende");
    const std::pair<const char*, const char*> rest[] = {{"Bereich", "Bereich_ID"},
                                                        {"Leistung", "Leistungs_ID"},
                                                        {"Projekt", "Projekt_ID"},
                                                        {"Kunde", "Kunden_ID"},
                                                        {"Gerät", "Geraete_ID"},
                                                        {"Tätigkeit", "Taetigkeit"},
                                                        {"Bemerkung", "Bemerkung"},
                                                        {"BelegNr", "BelegNr"},
                                                        {"AbrechnungsbelegNr", "BelegNr_Abrechnung"},
                                                        {"Anfahrtpauschale", "Anfahrt_Pauschale"},
                                                        {"Abgerechnet", "Abgerechnet"},
                                                        {"Anz Teilnehmer", "Anzahl_der_Teilnehmer"},
                                                        {"Standort", "Standort_ID"}};
    for (const auto& [name, field] : rest) {
        if (changed(field))
            changes << QString::fromUtf8(name);
    }
    // This ends the edit, so after an empty result the caller must not go on writing fields.
    if (changes.isEmpty())
        m_entry.cancel();
    return changes.join(QStringLiteral(", "));
}

bool TFORM_AZN::EintragSpeichern()
{
    // Remembered now, because the check for changes can cancel the edit and the state would then
    // no longer tell.
    const bool bearbeitet = m_entry.state() == DatasetState::Edit;
    QString aenderungen;
    if (bearbeitet) {
        aenderungen = AenderungenErmitteln();
        // The edit is already cancelled, and nothing to save counts as success so that the dialog
        // can close.
        if (aenderungen.isEmpty())
            return true;
    }
    if (!editing())
        return true;
    // Tests the employee now in the entry, so one changed during the edit is caught as well.
    if (!m_dm.IstAdmin() && fieldText("Mitarbeiter_ID") != m_dm.EigeneMitarbeiterId()) {
        ShowWarning(QStringLiteral("Sie dürfen nur eigene AZN-Einträge speichern."));
        return false;
    }
    const QString fehlt = VollstaendigkeitPruefen();
    if (!fehlt.isEmpty()) {
        ShowWarning(QStringLiteral("Die Angaben sind unvollständig oder inkorrekt!\nBitte überprüfen:\n\n") + fehlt);
        return false;
    }
    // The question comes up only when the overlap check returns false, and anything but Yes stops
    // the save.
    if (!m_dm.UeberschneidungPruefen(UhrzeitAlsZeit(m_ui->DateTimePicker_Beginn->time()),
                                     m_ui->DateTimePicker_Ende->Zeit()) &&
        Dialogs().message(DlgType::Confirmation, QStringLiteral("Speichern bestätigen"),
                          QStringLiteral("Dieser Eintrag führt zu Überschneidungen mit anderen AZN-Einträgen für "
                                         "diesen Tag! Fortfahren?"),
                          DlgButton::Yes | DlgButton::No) != DlgButton::Yes)
        return false;
    // Trimmed only after all checks have passed, so a stopped save leaves the memo fields as
    // typed.
    setField("Taetigkeit", fieldText("Taetigkeit").trimmed());
    setField("Bemerkung", fieldText("Bemerkung").trimmed());
    const int beginn = UhrzeitAlsZeit(m_ui->DateTimePicker_Beginn->time());
    const int ende = m_ui->DateTimePicker_Ende->Zeit();
    if (!bearbeitet) {
        // If both times are 0 the new row's time fields are left untouched.
        if (beginn != 0 || ende != 0) {
            setField("Zeit_Beginn", beginn);
            setField("Zeit_Ende", ende);
        }
        setField("Erfass_Datum", Session().serverNow());
    } else {
        // In an edited entry only a time that differs is written, so the other keeps its stored
        // value.
        if (beginn != m_entry.fieldByName(QStringLiteral("Zeit_Beginn")).asInteger())
            setField("Zeit_Beginn", beginn);
        if (ende != m_entry.fieldByName(QStringLiteral("Zeit_Ende")).asInteger())
            setField("Zeit_Ende", ende);
    }
    // A customer of "0" is none.
    const QString kunde = fieldText("Kunden_ID");
    // Empty and "0" are both stored as null, so no customer has one form in the saved row.
    if (kunde.isEmpty() || kunde == QLatin1String("0"))
        setField("Kunden_ID", QVariant());
    // The old location and ID come from when the entry was opened, as Standort_ID may have changed
    // since. For a new entry the old ID is 0.
    AznSpeicherAuftrag auftrag;
    auftrag.neu = !bearbeitet;
    auftrag.alterStandort = m_startStandort;
    auftrag.alteId = m_startId;
    auftrag.aenderungen = aenderungen;
    auftrag.benutzerId = Session().benutzerId;
    auftrag.jetzt = Session().serverNow();
    // The lines below run only if this returns, so an exception leaves the module without the
    // saved mark.
    AznEintragSpeichern(Session().connection(), m_entry, auftrag);
    m_dm.SetSaved(true);
    // Read after the save, because a new entry gets its number there.
    m_dm.SetReselectId(m_entry.fieldByName(QStringLiteral("AZN_ID")).asInteger());
    return true;
}

bool TFORM_AZN::focusToFirst()
{
    // Leaving the control hands pending input to the entry; a control that keeps the focus (or a
    // read-only dialog) means there is nothing to save yet. A typed day that is no complete date
    // keeps the user in its box.
    if (!m_ui->DateTimePicker_Datum->TakeTypedDate())
        return false;
    // Hidden only once the date is accepted, since an incomplete date returns above and keeps the
    // user in its box.
    m_kundenListe->hide();
    QLineEdit* first = m_quick.value(QStringLiteral("Mitarbeiter"));
    first->setFocus(Qt::OtherFocusReason);
    return first->isEnabled() && focusWidget() == first;
}

void TFORM_AZN::saveAndClose()
{
    if (!focusToFirst())
        return;
    // Stays false if the save breaks off before returning, so the dialog closes only after a
    // finished save.
    bool saved = false;
    RunAtScreenBoundary([this, &saved] { saved = EintragSpeichern(); });
    if (saved)
        accept();
}

// Like saveAndClose, but keeps the dialog open for the next entry, which starts with emptied quick
// entries and the user's defaults. It is prepared in a separate step, only after the save has
// succeeded.
void TFORM_AZN::saveAndNew()
{
    if (!focusToFirst())
        return;
    bool saved = false;
    RunAtScreenBoundary([this, &saved] { saved = EintragSpeichern(); });
    if (saved)
        RunAtScreenBoundary([this] { NeuerEintrag(true); });
}

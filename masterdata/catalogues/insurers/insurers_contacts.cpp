// Contact persons of an insurer and their contacts.
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTimeEdit>

#include "data/core/db_connection.h"
#include "data/core/dialogs.h"
#include "data/core/scope_guard.h"
#include "data/session/helper_class.h"
#include "data/session/record_locks.h"
#include "masterdata/address/address_edit.h"
#include "masterdata/catalogues/common/catalogue_support.h"
#include "masterdata/catalogues/insurers/insurers_list.h"
#include "masterdata/catalogues/insurers/insurers_sql.h"
#include "masterdata/common/record_query.h"
#include "masterdata/record/insurer_record.h"
#include "shell/session/session_context.h"
#include "shell/window/main_window_services.h"
#include "ui_insurers_details.h"

namespace {
const QString ContactTable = QStringLiteral("tab_kontakte");
const QString PersonKey = QStringLiteral("Ansprechpartner_ID");

// "1" privat, "0" geschäftlich, "-1" unbestimmt.
constexpr int kPrivat = 1;
constexpr int kGeschaeftlich = 0;
constexpr int kUnbestimmt = -1;
} // namespace

// Reloads the persons of an insurer and the contacts of the current one. The number is kept in
// m_loadedKassenNr because saving and deleting a person reload by it, and a new person is assigned
// to it. Scroll handling is suppressed while m_details is reopened; the contacts are loaded once,
// explicitly, afterwards.
void TFRAME_KKListe::LoadContactPersons(const QString& kassenNr)
{
    m_ui->GroupBox_Kontaktdaten->hide();
    showEditArea(false, false, false, false);
    m_loadedKassenNr = kassenNr;
    {
        const ScopedValue quiet(m_scrollSuppressed, true);
        m_details.close();
        m_details.setSQL(SqlInsurerContactPersons(kassenNr));
        m_details.open();
    }
    // Closed before the check for persons, so that an insurer without any does not keep showing
    // the contacts of the one before.
    m_subDetails.close();
    if (!m_details.isEmpty())
        LoadContacts(currentPersonId());
    updateDetailButtons();
}

// Shows the contacts of the given person. It does not move m_details, so a caller that wants both
// to match has to position that dataset itself.
void TFRAME_KKListe::LoadContacts(const QString& ansprechpartnerId)
{
    m_subDetails.close();
    m_subDetails.setSQL(SqlInsurerContacts(ansprechpartnerId));
    m_subDetails.open();
    m_ui->GroupBox_Kontaktdaten->show();
    updateDetailButtons();
}

// ---------------------------------------------------------------- contact persons

void TFRAME_KKListe::Button_New_DetailsClick()
{
    // A person belongs to an insurer, so without a current one there is nothing to add to.
    if (currentKassenNr().isEmpty())
        return;
    // Pending edits are ended first, because m_person is closed and reused for the new row.
    endEdits();
    m_person.close();
    m_person.setSQL(SqlNewContactPerson());
    m_person.open();
    m_person.append();
    enterMode(EditMode::ContactPerson);
    m_ui->GroupBox_Kontaktdaten->hide();
    // A new person has no address yet, hence the empty id.
    ensureAddressEditor()->LoadAddress(QString(), SharedLocationId);
    showEditArea(false, true, true, false);
    m_ui->DBEdit_Name_1->setFocus();
}

// Checks and stores the person being edited, then reloads the list and selects the person in it.
// It returns false when nothing is being edited or a name is missing; in the second case the edit
// stays open for the user to complete.
bool TFRAME_KKListe::SaveContactPerson()
{
    if (!IsEditing(m_person))
        return false;
    // The checks below read the fields and not the edit boxes, so the record has to be updated
    // first.
    m_person.updateRecord();
    QStringList missing;
    QWidget* first = nullptr;
    // All missing names are collected for one message, while the focus goes to the first of them.
    for (const auto& [field, label, edit] : {std::tuple{"Name_1", "Vorname", m_ui->DBEdit_Name_1},
                                             std::tuple{"Name_2", "Nachname", m_ui->DBEdit_Name_2}}) {
        if (!m_person.fieldByName(QLatin1String(field)).asString().trimmed().isEmpty())
            continue;
        missing << QLatin1String(label);
        if (!first)
            first = edit;
    }
    if (!missing.isEmpty()) {
        ShowMissingFields(missing, first);
        return false;
    }
    // An empty id or "0" counts as no address and leaves the field alone; an id that is already
    // stored is not set again.
    if (m_address && !m_address->AdressID().isEmpty() && m_address->AdressID() != QLatin1String("0") &&
        m_person.fieldByName(QStringLiteral("Adress_ID")).asString() != m_address->AdressID())
        m_person.fieldByName(QStringLiteral("Adress_ID")).setValue(m_address->AdressID());

    const SessionContext session = Session();
    Field& key = m_person.fieldByName(PersonKey);
    QString reserved;
    // An empty key marks a new person. The id from nextRecordId is also kept in reserved, which
    // stays empty for an existing person and so decides later about the release and the focus.
    if (key.asString().isEmpty()) {
        reserved = session.nextRecordId(InsurerPersonTable, QStringLiteral("AP"), 1);
        key.setValue(reserved);
        m_person.fieldByName(QStringLiteral("KL_ID")).setValue(m_loadedKassenNr);
        m_person.fieldByName(QStringLiteral("StandortID")).setValue(SharedLocationId);
        // Columns the user left unset are stored as empty strings instead of NULL; an address id
        // set above is kept.
        for (const char* name : {"Adress_ID", "Abteilung", "Position"}) {
            Field& field = m_person.fieldByName(QLatin1String(name));
            if (field.isNull())
                field.setValue(QString());
        }
    }
    // The reservation ends once the person is stored, or when storing failed.
    ScopeGuard release([&] {
        // This runs on every way out, also when post throws. A dataset still in Insert means the
        // row was not stored, so the key is cleared and the next attempt reserves a new id; with
        // the old key left in, that attempt would take the person for an existing one.
        if (reserved.isEmpty())
            return;
        Session().unlockRecord(InsurerPersonTable, reserved, -1);
        if (m_person.state() == DatasetState::Insert)
            m_person.fieldByName(PersonKey).clear();
    });
    // Both values are taken before m_person is closed: key refers to a field of that dataset, and
    // the id is still needed to find the person in the reloaded list.
    const bool isNew = !reserved.isEmpty();
    const QString id = key.asString();
    m_person.post();
    Session().unlockRecord(InsurerPersonTable, id, SharedLocationId);
    m_person.close();
    leaveMode();
    LoadContactPersons(m_loadedKassenNr);
    {
        // The reload has already loaded the contacts of whichever person came up as current.
        // Moving to the saved one is kept quiet, and its contacts are then loaded by the call
        // below.
        const ScopedValue quiet(m_scrollSuppressed, true);
        m_details.locate(PersonKey, id);
    }
    LoadContacts(id);
    (isNew ? m_ui->Button_New_Details : m_ui->Button_Edit_Details)->setFocus();
    return true;
}

// Deletes the current person with contacts and address. The order is confirmation, lock on the
// person, locks on all contacts, and only then the deletion; a refusal at any of these steps
// returns false with nothing deleted.
bool TFRAME_KKListe::DeleteContactPerson()
{
    if (m_mode != EditMode::None || !m_details.active() || m_details.isEmpty())
        return false;
    // The ids are read up front, since the reload at the end replaces the rows of m_details.
    const QString id = currentPersonId();
    const int standort = currentPersonStandort();
    const QString adressId = m_details.fieldByName(QStringLiteral("Adress_ID_1")).asString();
    if (Dialogs().message(DlgType::Warning, QString(),
                          QStringLiteral("Möchten Sie den Ansprechpartner ") +
                              m_details.fieldByName(QStringLiteral("Name_2")).asString() +
                              QStringLiteral(" wirklich löschen?"),
                          DlgButton::Yes | DlgButton::No) != DlgButton::Yes)
        return false;
    const SessionContext session = Session();
    // When the person cannot be locked, the contacts are reloaded and nothing is deleted.
    if (!session.lockRecord(InsurerPersonTable, id, standort)) {
        LoadContacts(id);
        return false;
    }
    ScopeGuard releasePerson([&] { Session().unlockRecord(InsurerPersonTable, id, standort); });
    DbConnection& db = Session().connection();
    const QStringList contacts = ContactIdsOfPerson(db, id);
    // Every contact is taken before anything goes: one held elsewhere keeps the person whole.
    QStringList locked;
    // The guard covers the early return in the loop too: if the third contact cannot be locked,
    // the two already in locked are released. Being declared later, it runs before the guard of
    // the person.
    ScopeGuard releaseContacts([&] {
        for (const QString& contact : locked)
            Session().unlockRecord(ContactTable, contact, SharedLocationId);
    });
    for (const QString& contact : contacts) {
        if (!session.lockRecord(ContactTable, contact, SharedLocationId))
            return false;
        locked << contact;
    }
    const int position = m_details.recNo();
    DeleteInsurerContactPerson(db, id, standort);
    // The address goes after the person that refers to it, and its result is deliberately ignored:
    // the person is already deleted by then.
    if (!adressId.isEmpty())
        (void)ensureAddressEditor()->DeleteAddress(adressId, SharedLocationId);
    LoadContactPersons(m_loadedKassenNr);
    // Selects the row before the deleted one: after deleting row 3, row 2 becomes current. For row
    // 1 the state left by the reload is kept.
    if (!m_details.isEmpty() && position > 1) {
        const ScopedValue quiet(m_scrollSuppressed, true);
        m_details.setRecNo(position - 1);
        LoadContacts(currentPersonId());
    }
    return true;
}

// ---------------------------------------------------------------- contacts

void TFRAME_KKListe::Button_New_SubDetailsClick()
{
    // A contact is stored under a person, so one has to be current.
    if (!m_details.active() || m_details.isEmpty())
        return;
    endEdits();
    enterMode(EditMode::Contact);
    {
        // Filling the kinds is no choice of the user.
        const QSignalBlocker quiet(m_ui->DBLookupComboBox_Kontaktart);
        m_kontaktarten.close();
        m_kontaktarten.open();
    }
    m_contact.close();
    m_contact.setSQL(SqlNewContact());
    m_contact.open();
    m_contact.append();
    showEditArea(false, false, false, true);
    // The pickers are not bound to the dataset. They are reset here, or they would carry the times
    // of an earlier contact into the new one; left untouched, they are saved as 00:00.
    for (QTimeEdit* picker :
         {m_ui->DateTimePicker_1von, m_ui->DateTimePicker_1bis, m_ui->DateTimePicker_2von, m_ui->DateTimePicker_2bis})
        picker->setTime(QTime(0, 0));
    for (QRadioButton* radio :
         {m_ui->RadioButton_Privat, m_ui->RadioButton_Geschaeftlich, m_ui->RadioButton_Unbestimmt}) {
        // Qt does not let the checked button of an auto-exclusive group be unchecked, so
        // exclusivity is switched off for the moment. A new contact thus starts with none of the
        // three chosen.
        radio->setAutoExclusive(false);
        radio->setChecked(false);
        radio->setAutoExclusive(true);
    }
    m_ui->DBLookupComboBox_Kontaktart->setFocus();
}

// Saves the contact being edited, along the same path as SaveContactPerson: check, reserve an id
// if new, post, reload, select. Outside the contact mode it does nothing, and in that mode without
// a pending edit it merely ends the mode.
bool TFRAME_KKListe::Button_SaveClick()
{
    if (m_mode != EditMode::Contact)
        return false;
    if (!IsEditing(m_contact)) {
        endEdits();
        return false;
    }
    m_contact.updateRecord();
    QStringList missing;
    QWidget* first = nullptr;
    // The kind is missing when its field is null, the contact itself also when it holds nothing
    // but spaces.
    if (m_contact.fieldByName(QStringLiteral("Kontaktart_ID")).isNull()) {
        missing << QStringLiteral("Kontaktart");
        first = m_ui->DBLookupComboBox_Kontaktart;
    }
    if (m_contact.fieldByName(QStringLiteral("Kontakt")).asString().trimmed().isEmpty()) {
        missing << QStringLiteral("Kontakt");
        if (!first)
            first = m_ui->DBEdit_Kontakt;
    }
    if (!missing.isEmpty()) {
        ShowMissingFields(missing, first);
        return false;
    }
    const SessionContext session = Session();
    Field& key = m_contact.fieldByName(QStringLiteral("Kontakt_ID"));
    QString reserved;
    // A new contact takes its location from the current person and points to that person through
    // KAM_ID, so m_details must still stand on the person the contact was begun for.
    if (key.asString().isEmpty()) {
        const int standort = currentPersonStandort();
        reserved = session.nextRecordId(ContactTable, QStringLiteral("KO"), standort == SharedLocationId ? 1 : 0);
        key.setValue(reserved);
        m_contact.fieldByName(QStringLiteral("StandortID")).setValue(standort);
        m_contact.fieldByName(QStringLiteral("KAM_ID")).setValue(currentPersonId());
    }
    // As with persons, a failed post gives the reserved id back and clears the key, so that the
    // next attempt counts as new again.
    ScopeGuard release([&] {
        if (reserved.isEmpty())
            return;
        Session().unlockRecord(ContactTable, reserved, -1);
        if (m_contact.state() == DatasetState::Insert)
            m_contact.fieldByName(QStringLiteral("Kontakt_ID")).clear();
    });
    for (const auto& [picker, column] : {std::pair{m_ui->DateTimePicker_1von, "Erreichbarkeit1von"},
                                         std::pair{m_ui->DateTimePicker_1bis, "Erreichbarkeit1bis"},
                                         std::pair{m_ui->DateTimePicker_2von, "Erreichbarkeit2von"},
                                         std::pair{m_ui->DateTimePicker_2bis, "Erreichbarkeit2bis"}}) {
        // A field is set only when it is null or differs from its picker, so unchanged times do
        // not mark the row as changed.
        Field& field = m_contact.fieldByName(QLatin1String(column));
        if (field.isNull() || field.asTime() != picker->time())
            field.setValue(picker->time());
    }
    // With no button chosen, a new contact gets -1 because its field is null, while a stored
    // contact keeps the value it has.
    Field& privat = m_contact.fieldByName(QStringLiteral("istPrivat"));
    if (m_ui->RadioButton_Privat->isChecked())
        privat.setValue(kPrivat);
    else if (m_ui->RadioButton_Geschaeftlich->isChecked())
        privat.setValue(kGeschaeftlich);
    else if (m_ui->RadioButton_Unbestimmt->isChecked() || privat.isNull())
        privat.setValue(kUnbestimmt);
    // Taken before the close, as key belongs to m_contact.
    const bool isNew = !reserved.isEmpty();
    const QString id = key.asString();
    m_contact.post();
    m_contact.close();
    leaveMode();
    // The reload rebuilds m_subDetails, so the saved contact has to be looked up again by its id.
    LoadContacts(currentPersonId());
    m_subDetails.locate(QStringLiteral("Kontakt_ID"), id);
    (isNew ? m_ui->Button_New_SubDetails : m_ui->Button_Edit_SubDetails)->setFocus();
    return true;
}

void TFRAME_KKListe::Button_Cancel_SubDetailsClick()
{
    endEdits();
}

// Deletes the current contact after confirmation, provided no edit is open and the contact can be
// locked.
void TFRAME_KKListe::Button_Delete_SubDetailsClick()
{
    if (m_mode != EditMode::None || !m_subDetails.active() || m_subDetails.isEmpty())
        return;
    const QString id = m_subDetails.fieldByName(QStringLiteral("Kontakt_ID")).asString();
    if (Dialogs().message(DlgType::Warning, QString(),
                          QStringLiteral("Möchten Sie den Kontakt ") +
                              m_subDetails.fieldByName(QStringLiteral("Kontakt")).asString() +
                              QStringLiteral(" wirklich löschen?"),
                          DlgButton::Yes | DlgButton::No) != DlgButton::Yes)
        return;
    showEditArea(false, false, false, false);
    const SessionContext session = Session();
    if (!session.lockRecord(ContactTable, id, SharedLocationId))
        return;
    ScopeGuard release([&] { Session().unlockRecord(ContactTable, id, SharedLocationId); });
    // One id must remove exactly one row. Another count is reported to the user, but the list is
    // reloaded all the same, so it shows what the table now holds.
    const int count = DeleteInsurerContact(Session().connection(), id);
    if (count != 1)
        ShowError(QStringLiteral("Versuch, eine unrichtige Anzahl Kontakte zu löschen (Fehlercode: ") +
                  QString::number(count) + QStringLiteral(").\r\nBitte wenden Sie sich an Ihren Administrator."));
    // The old row number is reused: after deleting row 2 of 4, the former row 3 is current.
    const int position = m_subDetails.recNo();
    LoadContacts(currentPersonId());
    if (!m_subDetails.isEmpty())
        m_subDetails.setRecNo(position);
}

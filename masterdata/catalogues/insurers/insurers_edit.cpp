// The insurer's own edit: new and existing insurers, saving with the address, cancelling, closing.
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>

#include "data/core/db_connection.h"
#include "data/core/dialogs.h"
#include "data/session/helper_class.h"
#include "data/session/record_locks.h"
#include "masterdata/address/address_edit.h"
#include "masterdata/catalogues/common/catalogue_support.h"
#include "masterdata/catalogues/insurers/insurer_rules.h"
#include "masterdata/catalogues/insurers/insurers_list.h"
#include "masterdata/common/record_query.h"
#include "masterdata/record/insurer_record.h"
#include "shell/frames/screen_boundary.h"
#include "shell/session/session_context.h"
#include "shell/window/main_window_services.h"
#include "ui_insurers_details.h"

// Built on first use and kept afterwards; code that only wants to know about a running address
// edit tests m_address for null instead of calling this.
TFrame_AddressEdit* TFRAME_KKListe::ensureAddressEditor()
{
    if (!m_address) {
        m_address = new TFrame_AddressEdit(this, m_ui->Panel_AddressEdit);
        m_ui->Panel_AddressEdit->layout()->addWidget(m_address);
        m_address->hide();
        // The host saves and cancels the address together with the insurer or person.
        for (const char* name : {"Button_SaveAddress", "Button_Cancel"}) {
            if (auto* button = m_address->findChild<QPushButton*>(QLatin1String(name)))
                button->setEnabled(false);
        }
    }
    return m_address;
}

void TFRAME_KKListe::Button_New_ListeClick()
{
    BeginMasterEdit(true);
}

void TFRAME_KKListe::EditSelectedInsurer()
{
    if (!m_liste.active() || m_liste.isEmpty())
        return;
    try {
        BeginMasterEdit(false);
    } catch (const DbError& e) {
        endEdits();
        ShowError(QStringLiteral("Datenbankfehler, bitte Datenbankverbindung überpüfen.\n\rFehlermeldung (auf "
                                 "Englisch): ") +
                  e.message());
    }
}

void TFRAME_KKListe::BeginMasterEdit(bool isNew)
{
    // The edit before must end first: releaseInsurerLock unlocks by m_editedNumber, which is
    // overwritten below.
    endEdits();
    TFrame_AddressEdit* address = ensureAddressEditor();
    m_isNewInsurer = isNew;
    m_nameLocked = false;
    {
        const QSignalBlocker quietName(m_ui->Edit_KKName);
        const QSignalBlocker quietNumber(m_ui->Edit_KKNummer);
        if (isNew) {
            m_editedNumber.clear();
            m_storedName.clear();
            m_ui->Edit_KKName->clear();
            m_ui->Edit_KKNummer->clear();
        } else {
            m_editedNumber = currentKassenNr();
            m_storedName = m_liste.fieldByName(QStringLiteral("KK_Name")).asString();
            m_ui->Edit_KKName->setText(m_storedName);
            m_ui->Edit_KKNummer->setText(m_editedNumber);
        }
        // Only a new insurer's number can be typed. For an existing one it stays the key for the
        // lock and the rename.
        m_ui->Edit_KKNummer->setEnabled(isNew);
    }
    address->LoadAddress(isNew ? QString() : m_liste.fieldByName(QStringLiteral("Adress_ID_1")).asString(),
                         SharedLocationId);
    // The mode is entered only after the address has loaded, so an error in LoadAddress leaves
    // m_mode at None and the lists enabled.
    enterMode(EditMode::Insurer);
    showEditArea(true, false, true, false);
    (isNew ? m_ui->Edit_KKNummer : m_ui->Edit_KKName)->setFocus();
}

// Takes the insurer's lock at the first key that changes the name, not when the edit opens. With
// "Nord" stored, typing "Nordx" asks for the lock; later keys return early because m_nameLocked is
// set. A new insurer has no row to lock yet.
void TFRAME_KKListe::Edit_KKNameChange()
{
    if (m_mode != EditMode::Insurer || m_isNewInsurer || m_nameLocked || m_ui->Edit_KKName->text() == m_storedName)
        return;
    const SessionContext session = Session();
    // Insurers serve every location: the lock is taken where all workstations look for it.
    if (!session.lockRecord(InsurerTable, m_editedNumber, SharedLocationId)) {
        // A refused lock puts the stored name back, so insurerChanged finds nothing to save.
        const QSignalBlocker quiet(m_ui->Edit_KKName);
        m_ui->Edit_KKName->setText(m_storedName);
        return;
    }
    m_nameLocked = true;
}

// For a new insurer m_storedName is empty, so a typed name counts as a change, and so does a
// number alone unless it is only blanks.
bool TFRAME_KKListe::insurerChanged() const
{
    return m_mode == EditMode::Insurer && (m_ui->Edit_KKName->text() != m_storedName ||
                                           (m_isNewInsurer && !m_ui->Edit_KKNummer->text().trimmed().isEmpty()));
}

bool TFRAME_KKListe::ValidateInsurer()
{
    const QString number = m_ui->Edit_KKNummer->text().trimmed();
    const bool nameMissing = m_ui->Edit_KKName->text().trimmed().isEmpty();
    bool taken = false;
    // Only a new insurer's number is looked up; an existing insurer would find its own row and
    // count as taken.
    if (!number.isEmpty() && m_isNewInsurer)
        taken = InsurerNumberTaken(Session().connection(), number);
    const QString text = InsurerCheckText(number.isEmpty(), taken, nameMissing);
    if (text.isEmpty())
        return true;
    Dialogs().message(DlgType::Error, QString(), text + InsurerCheckClosing(), DlgButton::Ok | DlgButton::Cancel);
    return false;
}

bool TFRAME_KKListe::WriteMasterRecord()
{
    const QString number = m_ui->Edit_KKNummer->text().trimmed();
    const QString name = m_ui->Edit_KKName->text();
    DbConnection& db = Session().connection();
    if (m_isNewInsurer || number != m_editedNumber) {
        // The address id comes from the editor, so a new address must be saved before this runs;
        // Button_Save_ListeDetailsClick keeps that order.
        InsertInsurer(db, number, name, m_address ? m_address->AdressID() : QString());
        return true;
    }
    RenameInsurer(db, number, name);
    return true;
}

bool TFRAME_KKListe::SaveInsurer()
{
    if (!WriteMasterRecord())
        return false;
    const QString number = m_ui->Edit_KKNummer->text().trimmed();
    releaseInsurerLock();
    // m_details.AfterScroll loads no contacts while a mode is active, so the mode ends before the
    // list is opened again.
    leaveMode();
    // The list shows the insurer just saved.
    openList(number);
    return true;
}

bool TFRAME_KKListe::Button_Save_ListeDetailsClick()
{
    if (m_mode != EditMode::Insurer && m_mode != EditMode::ContactPerson)
        return false;
    // The check comes before the address is written, so a missing or taken number leaves no
    // address behind.
    if (m_mode == EditMode::Insurer && !ValidateInsurer())
        return false;
    QString createdAddress;
    if (m_address && m_address->Editing()) {
        m_address->SetStandortID(SharedLocationId);
        // Asked before the save, since a stored address may no longer count as new.
        const bool wasNew = m_address->IsNewAddress();
        m_address->Button_SaveAddressClick();
        if (m_address->SaveResult() != TFrame_AddressEdit::SaveOk) {
            QString text = m_address->SaveMessage();
            if (m_mode == EditMode::ContactPerson) {
                // updateRecord brings the typed values into the dataset, so that missing names
                // join the address message: with both blank, "Vorname fehlt" and "Nachname fehlt"
                // follow on lines of their own.
                m_person.updateRecord();
                for (const auto& [field, label] : {std::pair{"Name_1", "Vorname"}, std::pair{"Name_2", "Nachname"}}) {
                    if (m_person.fieldByName(QLatin1String(field)).asString().trimmed().isEmpty())
                        text += u'\n' + QLatin1String(label) + QStringLiteral(" fehlt");
                }
            }
            if (!text.trimmed().isEmpty())
                ShowError(text.trimmed());
            return false;
        }
        // Only an address created by this save is remembered; one that existed before stays when
        // its owner cannot be saved.
        if (wasNew)
            createdAddress = m_address->AdressID();
    }
    // An address written for an owner that was not saved goes again, its values stay typed.
    const auto dropCreatedAddress = [this, &createdAddress] {
        if (createdAddress.isEmpty())
            return;
        (void)m_address->DeleteAddress(createdAddress, SharedLocationId);
        m_address->RestartAsNewAddress();
    };
    bool saved = false;
    try {
        saved = m_mode == EditMode::ContactPerson ? SaveContactPerson() : SaveInsurer();
    } catch (const DataError&) {
        dropCreatedAddress();
        throw;
    }
    if (!saved) {
        dropCreatedAddress();
        return false;
    }
    if (m_address)
        m_address->hide();
    updateDetailButtons();
    return true;
}

void TFRAME_KKListe::Button_Cancel_ListeDetailsClick()
{
    endEdits();
}

bool TFRAME_KKListe::CanCloseFrame()
{
    // A contact person counts as pending even when nothing was typed, an insurer only when
    // changed, a contact only while its dataset is editing.
    const bool pending = m_mode == EditMode::ContactPerson || insurerChanged() || (m_address && m_address->Editing()) ||
                         (m_mode == EditMode::Contact && IsEditing(m_contact));
    if (!pending) {
        endEdits();
        return TFRAME_DEFAULT_LIST::CanCloseFrame();
    }
    FrameManagerShowMe()->trigger();
    switch (Session().ids().AskSaveChanges(1)) {
    case 1: {
        // Closing after a save that did not work would lose what was typed.
        bool saved = false;
        // The flag starts as false, so an error inside the save keeps the frame open.
        RunAtScreenBoundary([this, &saved] {
            saved = m_mode == EditMode::Contact ? Button_SaveClick() : Button_Save_ListeDetailsClick();
        });
        return saved && TFRAME_DEFAULT_LIST::CanCloseFrame();
    }
    case 2:
        // Discarding still goes through endEdits, which cancels the datasets and gives the
        // insurer's lock back before the base class is asked.
        endEdits();
        return TFRAME_DEFAULT_LIST::CanCloseFrame();
    default:
        return false;
    }
}

/*
 * Runs the card's save, discard and closing question over the customer record and the pages and
 * tabs that hang on it. SaveAll first collects typed input, then posts the customer, which leads
 * to WriteKunde, and afterwards saves the dependent parts. The card's DataChanged flag ties the
 * steps together: this class clears it at the end of a full save, on a discard, and when the
 * duplicate check switches to another customer.
 */
#include "customers/card/card_saving.h"

#include "customers/card/anamnesis_sheet.h"
#include "customers/card/card_opener.h"
#include "customers/card/card_state.h"
#include "customers/card/contact_pages.h"
#include "customers/card/customer_card.h"
#include "customers/card/kvk_page.h"
#include "customers/card/labels_sheet.h"
#include "customers/card/service_tabs.h"
#include "customers/duplicates/check_kunde_bestand_dialog.h"
#include "customers/interfaces/customer_services.h"
#include "customers/record/customer_record.h"
#include "customers/record/kvk_rows.h"
#include "data/core/db_error.h"
#include "data/core/dialogs.h"
#include "data/core/scope_guard.h"
#include "data/dataset/dataset.h"
#include "data/dataset/dataset_helpers.h"
#include "shell/frames/frame_manager.h"
#include "shell/session/session_context.h"

CustomerCardSaving::CustomerCardSaving(TFRAME_Kundenstammdaten_ZorvDevCtrl& card) : QObject(&card), m_card(card) {}

void CustomerCardSaving::WriteKunde(Dataset& d)
{
    d.updateRecord();
    const SessionContext context = Session();
    if (d.state() == DatasetState::Edit) {
        (void)UpdateKunde(context, d);
        return;
    }
    // Any state but Edit is treated as a new customer from here on.
    Dataset& kvk = m_card.ClientDataSet_KVK();
    DuplicateSearch search;
    search.name2 = d.fieldByName(QStringLiteral("Name_2")).asString();
    search.name1 = d.fieldByName(QStringLiteral("Name_1")).asString();
    search.geburtsdatum = d.fieldByName(QStringLiteral("Geburtsdatum")).asDate();
    if (kvk.active() && !kvk.isEmpty()) {
        // Typed card values go into the record first, since the search uses its VersichertenNr and
        // KK_Nummer.
        kvk.updateRecord();
        search.versichertenNr = kvk.fieldByName(QStringLiteral("VersichertenNr")).asString();
        search.kkNummer = kvk.fieldByName(QStringLiteral("KK_Nummer")).asString();
    }
    QString chosen;
    if (CheckKundeBestand(context.connection(), search, chosen, context.standort)) {
        // The input is dropped and DataChanged cleared before the frame closes, so MayClose would
        // find nothing left to ask. Abort then ends the running post by an exception, which keeps
        // InsertKunde below from storing the customer a second time.
        m_card.hide();
        d.cancel();
        if (kvk.active() && IsEditing(kvk))
            kvk.cancel();
        m_card.SetDataChanged(false);
        OpenKundeCard(chosen);
        if (TZorvDevFrameManager* manager = m_card.FrameManager())
            manager->CloseFrame(&m_card);
        Abort();
    }
    (void)InsertKunde(context, d, [&kvk, &context](const QString& kundenId) {
        // The card row can be stored only now, because it needs the id the insert has produced.
        if (kvk.active() && IsEditing(kvk))
            (void)SaveKvkRow(context, kvk, kundenId, true);
    });
}

bool CustomerCardSaving::TakePendingInput()
{
    for (Dataset* d :
         {&m_card.ADOQuery_Kunde_Stammdaten(), &m_card.ClientDataSet_KVK(), &m_card.ClientDataSet_Kontakt()}) {
        if (!d->active() || !IsEditing(*d))
            continue;
        try {
            d->updateRecord();
        } catch (const DataError&) {
            return true; // a box refuses its input (a typed date that is no date): the save says why
        }
    }
    return m_card.DataChanged();
}

bool CustomerCardSaving::CheckKundeStammdaten()
{
    // The leading :: selects the free function; without it the name would find this member, which
    // takes no arguments.
    return ::CheckKundeStammdaten(m_card.ADOQuery_Kunde_Stammdaten(), Session().serverDate());
}

bool CustomerCardSaving::PostKundeStammdaten()
{
    Dataset& kunde = m_card.ADOQuery_Kunde_Stammdaten();
    if (!IsEditing(kunde))
        return true;
    kunde.updateRecord();
    if (!CheckKundeStammdaten())
        return false;
    // post() runs WriteKunde. Its abort after a switch to another customer has cleared DataChanged
    // and gives true; an abort with changes still pending gives false and stops SaveAll.
    try {
        kunde.post();
    } catch (const AbortOperation&) {
        // The duplicate check replaced the new customer by an existing one: nothing is left.
        return !m_card.DataChanged();
    }
    return true;
}

bool CustomerCardSaving::SaveAll()
{
    if (!TakePendingInput())
        return true;
    const ScopedValue saving(m_saving, true);
    try {
        // The customer goes first because the later steps store what belongs to him. A failing
        // step stops the chain, but the ones before it are not undone here.
        if (!PostKundeStammdaten())
            return false;
        if (!m_card.DataChanged())
            return true; // the duplicate check chose another customer; this card closes
        if (!m_card.KvkPage().SaveKVKDaten(m_card.ClientDataSet_KVK(), true))
            return false;
        if (!m_card.AnamnesisSheet().PostAnamnese())
            return false;
        if (!m_card.ContactPages().SaveKontakt())
            return false;
        if (!m_card.ServiceTabs().SaveAllRezepte() || !m_card.ServiceTabs().SaveAllVertraege())
            return false;
        for (CustomerCardTab* tab : CustomerCardTabs()) {
            if (!tab->SaveAll(m_card))
                return false;
        }
        if (!m_card.LabelsSheet().SaveEtiketten())
            return false;
    } catch (const DataError& error) {
        ShowError(error.message());
        return false;
    }
    // Reached only when every step succeeded; otherwise the flag stays set, and the next SaveAll
    // runs the chain again.
    m_card.SetDataChanged(false);
    return true;
}

bool CustomerCardSaving::CancelAll()
{
    if (!m_card.DataChanged())
        return false;
    m_card.ServiceTabs().CancelAllRezepte();
    m_card.ServiceTabs().CancelAllVertraege();
    for (CustomerCardTab* tab : CustomerCardTabs())
        tab->CancelAll(m_card);
    Dataset& kunde = m_card.ADOQuery_Kunde_Stammdaten();
    Dataset& kontakt = m_card.ClientDataSet_Kontakt();
    // Both states are read before the cancels below, which end the Insert state.
    const bool wasInsert = kunde.state() == DatasetState::Insert;
    const bool kontaktInserted = kontakt.state() == DatasetState::Insert;
    for (Dataset* d : {&kontakt, &m_card.ADOQuery_Bankverbindungen(), &m_card.ClientDataSet_KVK(), &kunde}) {
        if (d->active() && IsEditing(*d))
            d->cancel();
    }
    m_card.AnamnesisSheet().CancelAnamnese();
    m_card.LabelsSheet().CancelEtiketten();
    // The cancelled new contact is gone, so the page returns to the current row of TelFaxMo, or to
    // an empty id if there is none.
    if (kontaktInserted) {
        const Dataset& telFaxMo = m_card.ClientDataSet_TelFaxMo();
        m_card.ContactPages().ShowKontakt(telFaxMo.active() && !telFaxMo.isEmpty()
                                              ? telFaxMo.fieldByName(QStringLiteral("Kontakt_ID")).asString()
                                              : QString(),
                                          false);
    }
    // Cancelling may have put back the stored Ort_ID, so the places are loaded again for it.
    if (!wasInsert && kunde.active() && !kunde.fieldByName(QStringLiteral("Ort_ID")).isNull())
        m_card.LoadOrte(kunde.fieldByName(QStringLiteral("Ort_ID")).value(), QString(), 0);
    m_card.SetDataChanged(false);
    return wasInsert;
}

bool CustomerCardSaving::MayClose()
{
    if (!TakePendingInput())
        return true;
    if (TZorvDevFrameManager* manager = m_card.FrameManager())
        manager->BringFrameToFront(&m_card);
    const DlgButton answer =
        Dialogs().message(DlgType::Confirmation, QString(), QStringLiteral("Änderungen Speichern?"),
                          DlgButton::Yes | DlgButton::No | DlgButton::Abort);
    // The callback reports whether changes are still pending, not the result of SaveAll.
    return CardMayClose(true, answer, [this] {
        (void)SaveAll();
        return m_card.DataChanged();
    });
}

/*
 * Shows the current insurance row, fills it from a card reader and copies it into the customer's
 * master record. The shared state is m_kvk: LoadKVKDaten opens it, ReadKVKCard leaves it in edit
 * mode with the card's values, and SaveKVKDaten writes it and loads it again. Reading and taking
 * over only change records in memory and mark the card as changed; writing is a separate step.
 * m_newKunde switches the path, since a new customer has no stored rows to compare with and its
 * insurance row is not written here.
 */
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QToolButton>

#include "components/cardreader/card_reader.h"
#include "customers/card/customer_card.h"
#include "customers/kvk/insurance_card_reader.h"
#include "customers/kvk/kvk_edit_dialog.h"
#include "customers/record/customer_display.h"
#include "customers/record/kvk_rows.h"
#include "customers/record/kvk_rules.h"
#include "data/core/db_error.h"
#include "data/core/dialogs.h"
#include "data/dataset/dataset.h"
#include "data/dataset/dataset_helpers.h"
#include "shell/session/session_context.h"
#include "ui_kvk_page.h"
#include "ui_master_sheet.h"

// The insurance-card page of the customer card: the current card row, reading a card and
// taking its data into the master data.

void TFRAME_Kundenstammdaten_ZorvDevCtrl::SetupKvkPage()
{
    m_kvkPage = std::make_unique<Ui::CustomerKvkPage>();
    m_kvkSheet = new QWidget(m_master->PageControl_KVK);
    m_kvkPage->setupUi(m_kvkSheet);
    m_master->PageControl_KVK->addWidget(m_kvkSheet);
    // The labels hold plain copies of the field texts, so without these connections they would
    // keep showing the previous row after a move, an edit or a reload.
    connect(m_kvk, &Dataset::currentChanged, this, &TFRAME_Kundenstammdaten_ZorvDevCtrl::RefreshKvkTexts);
    connect(m_kvk, &Dataset::fieldChanged, this, &TFRAME_Kundenstammdaten_ZorvDevCtrl::RefreshKvkTexts);
    connect(m_kvk, &Dataset::viewReset, this, &TFRAME_Kundenstammdaten_ZorvDevCtrl::RefreshKvkTexts);
    // A card added as a new row is entered among all rows; a cancelled entry shows the current
    // row again, which the page and the prescriptions take their insurer from.
    m_kvk->AfterCancel = [](Dataset& rows) { rows.setFiltered(true); };
    // Wraps a button handler: an abort ends silently, a DataError is shown, and in both cases the
    // labels are refreshed afterwards, because the handler may have changed the row before it
    // stopped. The handler is captured by value since it outlives this method.
    auto guarded = [this](std::function<void()> run) {
        return [this, run] {
            try {
                run();
            } catch (const AbortOperation&) {
            } catch (const DataError& error) {
                ShowError(error.message());
            }
            RefreshKvkTexts();
        };
    };
    // The id is worked out at the click, not at setup, because the card can change from new to
    // stored in between and KundenID throws when no customer is open.
    connect(m_kvkPage->BitBtn_KVK_Auslesen, &QPushButton::clicked, this,
            guarded([this] { (void)ReadKVKCard(m_newKunde ? QString() : KundenID()); }));
    connect(m_kvkPage->BitBtn_KVK_Uebernehmen, &QPushButton::clicked, this,
            guarded([this] { (void)TakeOverKVKDaten(); }));
    connect(m_kvkPage->SpeedButton_KVK_Dialog, &QToolButton::clicked, this, guarded([this] { ShowKVKDialog(); }));
}

void TFRAME_Kundenstammdaten_ZorvDevCtrl::RefreshKvkTexts()
{
    // Without a row no field is touched and the labels are blanked. The combined labels test this
    // themselves, otherwise their separators would remain: "12345", "Neustadt" and "Hauptstr. 1"
    // give "12345 Neustadt, Hauptstr. 1", while no row must give an empty text and not " , ".
    const bool row = m_kvk->active() && !m_kvk->isEmpty();
    auto text = [this, row](const char* field) {
        return row ? m_kvk->fieldByName(QLatin1String(field)).displayText() : QString();
    };
    m_kvkPage->DBText_Kassenname->setText(text("Kassenname"));
    m_kvkPage->DBText_KK_Nummer->setText(text("KK_Nummer"));
    m_kvkPage->DBText_VKNR->setText(text("VKNR"));
    m_kvkPage->DBText_VersichertenNr->setText(text("VersichertenNr"));
    m_kvkPage->DBText_Familienname->setText(text("Familienname"));
    m_kvkPage->DBText_Vorname->setText(text("Vorname"));
    m_kvkPage->Label_KVK_Anschrift_Text->setText(
        row ? text("PLZ") + u' ' + text("Ortsname") + QStringLiteral(", ") + text("Strasse") : QString());
    m_kvkPage->DBText_Calc_Geburtsdatum->setText(text("Calc_Geburtsdatum"));
    m_kvkPage->Label_VS_Status_Text->setText(row ? text("Versichertenstatus") + u' ' + text("Statusergaenzung")
                                                 : QString());
    m_kvkPage->DBText_Gueltigkeit->setText(text("Gueltigkeit"));
}

bool TFRAME_Kundenstammdaten_ZorvDevCtrl::LoadKVKDaten(const QString& kundenId)
{
    // Closing comes before the check, so an empty id on a stored customer leaves the dataset
    // closed and no rows of the previous customer behind. For a new customer the empty id is
    // valid.
    m_kvk->close();
    if (kundenId.isEmpty() && !m_newKunde)
        return false;
    const SessionContext context = Session();
    // The field list is rebuilt while the dataset is closed, so that repeated loads do not add the
    // calculated fields a second time.
    m_kvk->clearFields();
    AddKvkCalcFields(*m_kvk);
    m_kvk->setConnection(&context.connection());
    m_kvk->setCommandText(KvkRowsSql(kundenId, context.standort, m_newKunde).join(QStringLiteral("\r\n")));
    m_kvk->open();
    m_kvk->setFilterText(QStringLiteral("istArchiv = 0"));
    m_kvk->setFiltered(true);
    // The insurer is looked up only for exactly one row; with none or several, no lookup runs.
    if (m_kvk->recordCount() == 1)
        (void)LookupKrankenkasse(m_kvk->fieldByName(QStringLiteral("KK_Nummer")).asString(), false, {});
    RefreshKvkTexts();
    return m_kvk->active();
}

bool TFRAME_Kundenstammdaten_ZorvDevCtrl::SaveKVKDaten(Dataset& rows, bool current)
{
    // Nothing to save counts as success, so a caller that stops on false carries on when the row
    // was not edited.
    if (!m_kunde->active() || !rows.active() || !IsEditing(rows))
        return true;
    if (m_newKunde)
        return true; // written with the new customer
    (void)SaveKvkRow(Session(), rows, KundenID(), current);
    // The rows may also belong to another dataset. Only the card's own is reloaded here, which
    // closes and reopens it, so its row position and fields must not be relied on after this call.
    if (&rows == m_kvk)
        LoadKVKDaten(KundenID());
    return true;
}

bool TFRAME_Kundenstammdaten_ZorvDevCtrl::HasKVKDaten()
{
    if (m_newKunde || !m_kunde->active())
        return false;
    // Asking can load the rows as a side effect. A row whose KK_Nummer is blank counts as no
    // insurance data.
    if (!m_kvk->active())
        LoadKVKDaten(KundenID());
    return m_kvk->active() && !m_kvk->isEmpty() &&
           !m_kvk->fieldByName(QStringLiteral("KK_Nummer")).asString().trimmed().isEmpty();
}

bool TFRAME_Kundenstammdaten_ZorvDevCtrl::CheckKVKValidity()
{
    return KvkCardValidOrIgnored();
}

bool TFRAME_Kundenstammdaten_ZorvDevCtrl::ReadKVKCard(const QString& kundenId)
{
    if (!m_newKunde && !m_kvk->active())
        LoadKVKDaten(kundenId);
    const SessionContext context = Session();
    if (m_kvk->active() && !m_kvk->isEmpty() && !IsEditing(*m_kvk) &&
        IsKVKInBilling(context, m_kvk->fieldByName(QStringLiteral("KVK_ID")).asString(), context.standort, true))
        return false;
    TZorvDevCardReader* reader = InsuranceCardReader();
    // Connect is tried only when the reader is not connected yet. Without a reader or a connection
    // the kind is 0 and ReadCard is not called.
    const int kind = reader && (reader->Connected() || reader->Connect()) ? reader->ReadCard() : 0;
    if (kind == TZorvDevCardReader::NoCard) {
        ShowError(QStringLiteral("Kartenlesegerät nicht angeschlossen...\n\r...oder keine Karte im KVK-Kartenleser!"));
        return false;
    }
    if (kind == TZorvDevCardReader::MemberCard) {
        ShowError(QStringLiteral("Die Karte ist eine Movanta-Kundenkarte!"));
        return false;
    }
    // The validity check runs only once insurance data has been read, as the kind is tested first.
    if (kind != TZorvDevCardReader::InsuranceData || !CheckKVKValidity())
        return false;
    const TZorvDevCTAPI_KVK& card = reader->KVKData;
    if (m_newKunde) {
        // A row from an earlier reading is dropped, so reading a second card for a new customer
        // replaces the first instead of adding to it.
        if (m_kvk->active() && IsEditing(*m_kvk))
            m_kvk->cancel();
        LoadKVKDaten(QString());
        m_kvk->append();
    } else {
        // Pending edits are cancelled first, so that the card is compared with the stored values
        // and not with half-entered ones.
        if (IsEditing(*m_kvk))
            m_kvk->cancel();
        switch (DecideKvkRead(card, m_kvk)) {
        case KvkReadDecision::NoUpdate:
            ShowInfo(QStringLiteral("Keine Datenaktualisierung notwendig!"));
            return false;
        case KvkReadDecision::UpdateInPlace:
            m_kvk->edit();
            break;
        case KvkReadDecision::AskAppend:
            if (Dialogs().message(DlgType::Confirmation, QString(),
                                  QStringLiteral("Die Versichertennummer weicht von der \n\rbisher in der Datenbank "
                                                 "Gespeicherten ab!\n\rWollen Sie die KVK-Daten hinzufügen?"),
                                  DlgButton::Yes | DlgButton::No) != DlgButton::Yes)
                return false;
            // Reached only after a Yes, so a No leaves filter and row as they were. The filter
            // comes back through AfterCancel or with the next LoadKVKDaten.
            m_kvk->setFiltered(false);
            m_kvk->append();
            break;
        }
    }
    if (!IsEditing(*m_kvk))
        return false;
    // Keeps the row within the filter "istArchiv = 0"; otherwise it would vanish from the page
    // once the filter applies again.
    m_kvk->fieldByName(QStringLiteral("istArchiv")).setValue(0);
    CopyKvkCardToRow(card, *m_kvk, true);
    (void)LookupKrankenkasse(card.Kassennummer, true, card.Kassenname);
    SetDataChanged(true);
    RefreshKvkTexts();
    return true;
}

bool TFRAME_Kundenstammdaten_ZorvDevCtrl::TakeOverKVKDaten()
{
    if (!m_kunde->active() || !m_kvk->active() || m_kvk->isEmpty() ||
        m_kvk->fieldByName(QStringLiteral("KK_Nummer")).asString().trimmed().isEmpty())
        return false;
    // The master record is put into edit mode and stays there; the changes are not posted here.
    if (!IsEditing(*m_kunde))
        m_kunde->edit();
    auto kvk = [this](const char* field) { return m_kvk->fieldByName(QLatin1String(field)); };
    // Name_1 takes the first name and Name_2 the surname.
    m_kunde->fieldByName(QStringLiteral("Name_1")).setValue(kvk("Vorname").asString());
    m_kunde->fieldByName(QStringLiteral("Name_2")).setValue(kvk("Familienname").asString());
    m_kunde->fieldByName(QStringLiteral("Strasse")).setValue(kvk("Strasse").asString());
    m_kunde->fieldByName(QStringLiteral("Namenszusatz")).setValue(kvk("Namenszusatz").asString());
    const QDate birth = KVKBirthDate(kvk("Geburtsdatum").asString());
    // A birth date that cannot be converted is stored as null, which also removes a date entered
    // before.
    m_kunde->fieldByName(QStringLiteral("Geburtsdatum")).setValue(birth.isValid() ? QVariant(birth) : QVariant());
    const QString plz = kvk("PLZ").asString().trimmed();
    if (plz.isEmpty()) {
        m_master->Edit_PlZ->clear();
        m_kunde->fieldByName(QStringLiteral("Ort_ID")).clear();
    } else {
        // The place list must be loaded for this postcode before the search. The search ignores
        // case and accepts the beginning of a name, so "12345" with "neustadt" also finds
        // "Neustadt am Berg".
        LoadOrte(QVariant(), plz, 1);
        if (m_orte->active() && m_orte->locate(QStringLiteral("PLZ;Ort"), {plz, kvk("Ortsname").asString().trimmed()},
                                               LocateOptions{.caseInsensitive = true, .partialKey = true})) {
            m_kunde->fieldByName(QStringLiteral("Ort_ID"))
                .setValue(m_orte->fieldByName(QStringLiteral("Ort_ID")).value());
            SyncPlzEdit();
        } else {
            // With no matching place the postcode stays visible, the old Ort_ID is removed so that
            // it cannot contradict it, and the focus moves to the place list for a choice by hand.
            m_master->Edit_PlZ->setText(plz);
            m_kunde->fieldByName(QStringLiteral("Ort_ID")).clear();
            m_master->DBLookupComboBox_Ort->setFocus();
        }
    }
    SetDataChanged(true);
    return true;
}

void TFRAME_Kundenstammdaten_ZorvDevCtrl::ShowKVKDialog()
{
    if (m_newKunde) {
        ShowHint(QStringLiteral("Die Anzeige der KVK-Übersicht sowie die manuelle\n\rKVK-Datenerfassung während der "
                                "Neuanlage eines\n\rKunden ist erst nach dem Speichern möglich!"));
        return;
    }
    if (!m_kunde->active())
        return;
    TFORM_DLG_KVK_Edit dialog(this);
    dialog.setWindowTitle(KvkDialogCaption(m_kunde->fieldByName(QStringLiteral("Name_2")).asString(),
                                           m_kunde->fieldByName(QStringLiteral("Name_1")).asString()));
    if (!dialog.LoadKVK(m_kunde))
        return;
    (void)RunModal(dialog);
    // Reloads whatever way the dialog was closed, since its result is not evaluated.
    LoadKVKDaten(KundenID());
}

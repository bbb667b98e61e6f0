/*
 * Shows the customer's insurance card row and moves its data between the card reader, the row in
 * m_kvk and the customer record. ReadKVKCard puts a read card into an edited or appended row,
 * SaveKVKDaten stores that row, and TakeOverKVKDaten copies it into the customer fields. Both
 * datasets belong to the card and are shared with it, so LoadKVKDaten here changes what other
 * users of m_kvk see. A new customer takes its own path nearly throughout, because there is no
 * stored customer to attach rows to.
 */
#include "customers/card/kvk_page.h"

#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QToolButton>

#include <functional>

#include "components/cardreader/card_reader.h"
#include "components/sound/zorv_dev_jingle.h"
#include "customers/card/customer_card.h"
#include "customers/card/customer_places.h"
#include "customers/kvk/insurance_card_reader.h"
#include "customers/kvk/kvk_edit_dialog.h"
#include "customers/record/customer_display.h"
#include "customers/record/kvk_rows.h"
#include "customers/record/kvk_rules.h"
#include "data/core/db_error.h"
#include "data/core/dialogs.h"
#include "data/core/widget_helpers.h"
#include "data/dataset/dataset.h"
#include "data/dataset/dataset_helpers.h"
#include "shell/session/session_context.h"
#include "shell/window/main_window_services.h"
#include "ui_kvk_page.h"

// The sheet is a child of the page stack while this object is a child of the card. The three
// dataset signals keep the labels current, since they are plain texts that are not bound to
// fields.
CustomerKvkPage::CustomerKvkPage(TFRAME_Kundenstammdaten_ZorvDevCtrl& card, CustomerPlaces& places,
                                 QStackedWidget* pages)
    : QObject(&card), m_card(card), m_places(places), m_kunde(card.ADOQuery_Kunde_Stammdaten()),
      m_kvk(card.ClientDataSet_KVK()), m_ui(std::make_unique<Ui::CustomerKvkPage>()), m_sheet(new QWidget(pages))
{
    m_ui->setupUi(m_sheet);
    pages->addWidget(m_sheet);
    connect(&m_kvk, &Dataset::currentChanged, this, &CustomerKvkPage::RefreshKvkTexts);
    connect(&m_kvk, &Dataset::fieldChanged, this, &CustomerKvkPage::RefreshKvkTexts);
    connect(&m_kvk, &Dataset::viewReset, this, &CustomerKvkPage::RefreshKvkTexts);
    // A card added as a new row is entered among all rows; a cancelled entry shows the current
    // row again, which the page and the prescriptions take their insurer from.
    m_kvk.AfterCancel = [](Dataset& rows) { rows.setFiltered(true); };
    // Wraps a button action: AbortOperation ends it silently, a DataError is shown, and the labels
    // are refreshed in both cases. Other exceptions pass through and skip the refresh.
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
    connect(m_ui->BitBtn_KVK_Auslesen, &QPushButton::clicked, this,
            guarded([this] { (void)ReadKVKCard(m_card.IsNewKunde() ? QString() : m_card.KundenID()); }));
    connect(m_ui->BitBtn_KVK_Uebernehmen, &QPushButton::clicked, this, guarded([this] { (void)TakeOverKVKDaten(); }));
    connect(m_ui->SpeedButton_KVK_Dialog, &QToolButton::clicked, this, guarded([this] { ShowKVKDialog(); }));
}

CustomerKvkPage::~CustomerKvkPage() = default;

void CustomerKvkPage::RefreshKvkTexts()
{
    const bool row = m_kvk.active() && !m_kvk.isEmpty();
    // Gives an empty text without a current row, so no field is asked for on a closed or empty
    // dataset.
    auto text = [this, row](const char* field) {
        return row ? m_kvk.fieldByName(QLatin1String(field)).displayText() : QString();
    };
    m_ui->DBText_Kassenname->setText(text("Kassenname"));
    m_ui->DBText_KK_Nummer->setText(text("KK_Nummer"));
    m_ui->DBText_VKNR->setText(text("VKNR"));
    m_ui->DBText_VersichertenNr->setText(text("VersichertenNr"));
    m_ui->DBText_Familienname->setText(text("Familienname"));
    m_ui->DBText_Vorname->setText(text("Vorname"));
    // Reads like "12345 Musterstadt, Hauptstr. 1". The row check keeps the bare separators from
    // showing when there is no data.
    m_ui->Label_KVK_Anschrift_Text->setText(
        row ? text("PLZ") + u' ' + text("Ortsname") + QStringLiteral(", ") + text("Strasse") : QString());
    m_ui->DBText_Calc_Geburtsdatum->setText(text("Calc_Geburtsdatum"));
    m_ui->Label_VS_Status_Text->setText(row ? text("Versichertenstatus") + u' ' + text("Statusergaenzung") : QString());
    m_ui->DBText_Gueltigkeit->setText(KVKValidityShown(text("Gueltigkeit")));
}

bool CustomerKvkPage::LoadKVKDaten(const QString& kundenId)
{
    // Closing comes first, so an early return leaves the dataset closed and pending input in it is
    // not kept. An empty id is accepted only for a new customer.
    m_kvk.close();
    if (kundenId.isEmpty() && !m_card.IsNewKunde())
        return false;
    const SessionContext context = Session();
    // Fields are rebuilt on each load, so the calculated fields are cleared before they are added
    // again and do not pile up.
    m_kvk.clearFields();
    AddKvkCalcFields(m_kvk);
    m_kvk.setConnection(&context.connection());
    m_kvk.setCommandText(SqlKvkRows(kundenId, context.standort, m_card.IsNewKunde()).join(QStringLiteral("\r\n")));
    m_kvk.open();
    // Archived rows stay in the dataset and are only hidden; ReadKVKCard and AfterCancel switch
    // this filter off and on.
    m_kvk.setFilterText(QStringLiteral("istArchiv = 0"));
    m_kvk.setFiltered(true);
    // The insurer is looked up here only when the load gives exactly one row.
    if (m_kvk.recordCount() == 1)
        (void)LookupKrankenkasse(m_kvk.fieldByName(QStringLiteral("KK_Nummer")).asString(), false, {});
    RefreshKvkTexts();
    return m_kvk.active();
}

// Also returns true when there is nothing to save: no open customer, closed rows or rows not being
// edited. The rows may come from another dataset than the page's own.
bool CustomerKvkPage::SaveKVKDaten(Dataset& rows, bool current)
{
    if (!m_kunde.active() || !rows.active() || !IsEditing(rows))
        return true;
    if (m_card.IsNewKunde())
        return true; // written with the new customer
    (void)SaveKvkRow(Session(), rows, m_card.KundenID(), current);
    // Compares addresses, so the page reloads only after saving its own dataset and not after
    // saving someone else's rows.
    if (&rows == &m_kvk)
        LoadKVKDaten(m_card.KundenID());
    return true;
}

// May open the card rows as a side effect when they are not loaded yet. A row with a blank
// KK_Nummer does not count as insurance data.
bool CustomerKvkPage::HasKVKDaten()
{
    if (m_card.IsNewKunde() || !m_kunde.active())
        return false;
    if (!m_kvk.active())
        LoadKVKDaten(m_card.KundenID());
    return m_kvk.active() && !m_kvk.isEmpty() &&
           !m_kvk.fieldByName(QStringLiteral("KK_Nummer")).asString().trimmed().isEmpty();
}

// Returns true only when card data now stands in a row in edit mode; nothing is stored yet. False
// covers refusals, reader problems and the user's No alike.
bool CustomerKvkPage::ReadKVKCard(const QString& kundenId)
{
    if (!m_card.IsNewKunde() && !m_kvk.active())
        LoadKVKDaten(kundenId);
    const SessionContext context = Session();
    // Asked before the reader is touched, and only for a loaded row that is not being edited.
    if (m_kvk.active() && !m_kvk.isEmpty() && !IsEditing(m_kvk) &&
        IsKVKInBilling(context, m_kvk.fieldByName(QStringLiteral("KVK_ID")).asString(), context.standort, true))
        return false;
    TZorvDevCardReader* reader = InsuranceCardReader();
    // The reader is connected on demand; without one, or when connecting fails, the kind is 0 and
    // no card is read.
    const int kind = reader && (reader->Connected() || reader->Connect()) ? reader->ReadCard() : 0;
    if (kind == TZorvDevCardReader::NoCard) {
        ShowError(QStringLiteral("Kartenlesegerät nicht angeschlossen...\n\r...oder keine Karte im KVK-Kartenleser!"));
        return false;
    }
    if (kind == TZorvDevCardReader::MemberCard) {
        ShowError(QStringLiteral("Die Karte ist eine Movanta-Kundenkarte!"));
        return false;
    }
    // The validity question comes up only for insurance data, because the left side ends the test
    // for other kinds.
    if (kind != TZorvDevCardReader::InsuranceData || !KvkCardValidOrIgnored())
        return false;
    const TZorvDevCTAPI_KVK& card = reader->KVKData;
    // For a new customer a pending entry is dropped and the rows are loaded anew, so reading a
    // second card replaces the first entry instead of adding to it.
    if (m_card.IsNewKunde()) {
        if (m_kvk.active() && IsEditing(m_kvk))
            m_kvk.cancel();
        LoadKVKDaten(QString());
        m_kvk.append();
    } else {
        // Unsaved input is discarded first, so the decision below compares the card with the row
        // as it was before editing.
        if (IsEditing(m_kvk))
            m_kvk.cancel();
        switch (DecideKvkRead(card, &m_kvk)) {
        case KvkReadDecision::NoUpdate:
            ShowInfo(QStringLiteral("Keine Datenaktualisierung notwendig!"));
            return false;
        case KvkReadDecision::UpdateInPlace:
            m_kvk.edit();
            break;
        case KvkReadDecision::AskAppend:
            if (Dialogs().message(DlgType::Confirmation, QString(),
                                  QStringLiteral("Die Versichertennummer weicht von der \n\rbisher in der Datenbank "
                                                 "Gespeicherten ab!\n\rWollen Sie die KVK-Daten hinzufügen?"),
                                  DlgButton::Yes | DlgButton::No) != DlgButton::Yes)
                return false;
            // Reached only after Yes, so a No leaves the filter on and the rows unchanged.
            m_kvk.setFiltered(false);
            m_kvk.append();
            break;
        }
    }
    if (!IsEditing(m_kvk))
        return false;
    // Marks the row as not archived, so it passes the filter "istArchiv = 0" once that is on
    // again.
    m_kvk.fieldByName(QStringLiteral("istArchiv")).setValue(0);
    CopyKvkCardToRow(card, m_kvk, true);
    (void)LookupKrankenkasse(card.Kassennummer, true, card.Kassenname);
    // The card is told of the change because the row is only in edit mode so far.
    m_card.SetDataChanged(true);
    RefreshKvkTexts();
    return true;
}

// Overwrites the customer's name, street, name addition, birth date and place with the card's
// values, also where the card's field is empty. It needs a row with an insurer number and does not
// save the customer.
bool CustomerKvkPage::TakeOverKVKDaten()
{
    if (!m_kunde.active() || !m_kvk.active() || m_kvk.isEmpty() ||
        m_kvk.fieldByName(QStringLiteral("KK_Nummer")).asString().trimmed().isEmpty())
        return false;
    if (!IsEditing(m_kunde))
        m_kunde.edit();
    auto kvk = [this](const char* field) { return m_kvk.fieldByName(QLatin1String(field)); };
    m_kunde.fieldByName(QStringLiteral("Name_1")).setValue(kvk("Vorname").asString());
    m_kunde.fieldByName(QStringLiteral("Name_2")).setValue(kvk("Familienname").asString());
    m_kunde.fieldByName(QStringLiteral("Strasse")).setValue(kvk("Strasse").asString());
    m_kunde.fieldByName(QStringLiteral("Namenszusatz")).setValue(kvk("Namenszusatz").asString());
    const QDate birth = KVKBirthDate(kvk("Geburtsdatum").asString());
    // A birth date that cannot be read becomes a null value, which replaces the former date.
    m_kunde.fieldByName(QStringLiteral("Geburtsdatum")).setValue(birth.isValid() ? QVariant(birth) : QVariant());
    // The customer row must already be in edit mode, as TakeOverPlace writes Ort_ID directly.
    m_places.TakeOverPlace(kvk("PLZ").asString().trimmed(), kvk("Ortsname").asString().trimmed());
    m_card.SetDataChanged(true);
    return true;
}

void CustomerKvkPage::ShowKVKDialog()
{
    if (m_card.IsNewKunde()) {
        ShowHint(QStringLiteral("Die Anzeige der KVK-Übersicht sowie die manuelle\n\rKVK-Datenerfassung während der "
                                "Neuanlage eines\n\rKunden ist erst nach dem Speichern möglich!"));
        return;
    }
    if (!m_kunde.active())
        return;
    TFORM_DLG_KVK_Edit dialog(&m_card);
    dialog.setWindowTitle(KvkDialogCaption(m_kunde.fieldByName(QStringLiteral("Name_2")).asString(),
                                           m_kunde.fieldByName(QStringLiteral("Name_1")).asString()));
    if (!dialog.LoadKVK(&m_kunde))
        return;
    (void)RunModal(dialog);
    // Reloads whatever the dialog's result, since rows may have been changed in it before it
    // closed.
    LoadKVKDaten(m_card.KundenID());
}

void CustomerKvkPage::WriteKundenkarte(const QString& kundenId)
{
    TZorvDevCardReader* reader = InsuranceCardReader();
    if (!reader)
        return;
    if (!reader->Connected() && !reader->Connect()) {
        ShowError(QStringLiteral("Fehler beim Schreiben der Kundenkarte!"));
        return;
    }
    // Looks at the inserted card before writing, so an insurance card is refused with a warning
    // and not written to. Every other result goes on to the write attempt.
    if (reader->ReadCard() == TZorvDevCardReader::InsuranceData) {
        // The tune is an extra: without a main window or player it is left out, and the error box
        // appears either way.
        if (MainWindowServices* window = MainWindow(); window && window->Jingle()) {
            try {
                (void)window->Jingle()->Play(
                    QStringLiteral("I11,D25,57,69,57,69,57,D200,0,D25,69,57,69,57,69,D200,0,D25,57,69,57,69,57"));
            } catch (const std::exception&) {
                // The warning box below says it all when the tune cannot play.
            }
        }
        ShowError(QStringLiteral("Im Kartenlesegerät befindet sich eine KV-Karte!"));
        return;
    }
    // The key has to be in the reader's data before WriteMemberCard is called.
    reader->MemberCardData.MemberKey = kundenId;
    if (reader->WriteMemberCard(2))
        ShowInfo(QStringLiteral("Kundenkarte wurde geschrieben."));
    else
        ShowError(QStringLiteral("Fehler beim Schreiben der Kundenkarte!"));
}

/*
 * Runs the contacts page and the bank page of a customer card. One query fills the phone list,
 * whose rows are copied into the internet and messenger lists and into a detail set, and filters
 * then decide what each of them shows. Selecting a list row moves the detail set to that contact,
 * unless m_editing is set; the state of the detail set in turn switches edit mode, which locks the
 * lists. Saving or deleting a contact ends in a full reload. Bank accounts are loaded only under
 * the money right and edited in a dialog.
 */
#include "customers/card/contact_pages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QShortcut>
#include <QStackedWidget>
#include <QTimeEdit>

#include "components/grid/db_grid.h"
#include "components/grid/grid_column.h"
#include "customers/card/customer_card.h"
#include "customers/card/service_tabs.h"
#include "customers/contacts/bank_edit_dialog.h"
#include "customers/record/bank_account.h"
#include "customers/record/contact_rows.h"
#include "customers/record/customer_display.h"
#include "data/core/db_error.h"
#include "data/core/dialogs.h"
#include "data/core/questions.h"
#include "data/core/scope_guard.h"
#include "data/dataset/dataset.h"
#include "data/dataset/dataset_helpers.h"
#include "data/dataset/dataset_model.h"
#include "data/dataset/field_link.h"
#include "data/session/global_lookup.h"
#include "data/session/login_check.h"
#include "shell/session/session_context.h"
#include "ui_bank_page.h"
#include "ui_contacts_page.h"

namespace {

void ShowList(TZorvDevDbGrid* grid, Dataset* rows, const QString& valueCaption)
{
    grid->Columns().Add(QStringLiteral("Kontaktart_ID"), QStringLiteral("#"), 24);
    grid->Columns().Add(QStringLiteral("Kontakt"), valueCaption, 200);
    grid->Columns().Add(QStringLiteral("Bemerkungen"), QStringLiteral("Bemerkung"), 200);
    grid->SetReadOnly(true);
    grid->SetDataSource(rows);
}

} // namespace

CustomerContactPages::CustomerContactPages(TFRAME_Kundenstammdaten_ZorvDevCtrl& card, QStackedWidget* pages)
    : QObject(&card), m_card(card), m_kontakt(card.ClientDataSet_Kontakt()), m_telFaxMo(card.ClientDataSet_TelFaxMo()),
      m_internet(card.ClientDataSet_Internet()), m_messenger(card.ClientDataSet_Messenger()),
      m_bank(card.ADOQuery_Bankverbindungen()), m_contactsPage(std::make_unique<Ui::CustomerContactsPage>()),
      m_bankPage(std::make_unique<Ui::CustomerBankPage>())
{
    SetupContactsPage(pages);
    SetupBankPage(pages);
    // Runs after the page setup because it touches the grids and boxes created there.
    SetKontaktEditMode(false);
}

// Defined here because the unique_ptr members need the complete Ui types to delete them.
CustomerContactPages::~CustomerContactPages() = default;

void CustomerContactPages::SetupContactsPage(QStackedWidget* pages)
{
    m_contactsSheet = new QWidget(pages);
    m_contactsPage->setupUi(m_contactsSheet);
    pages->addWidget(m_contactsSheet);
    // All four sets get the same field definitions, which LoadKontakte relies on when it copies
    // rows field by field.
    for (Dataset* d : {&m_kontakt, &m_telFaxMo, &m_internet, &m_messenger})
        DefineKontaktFields(*d);
    ShowList(m_contactsPage->DBGrid_TelFaxMo, &m_telFaxMo, QStringLiteral("Rufnummer"));
    ShowList(m_contactsPage->DBGrid_Internet, &m_internet, QStringLiteral("Adresse"));
    ShowList(m_contactsPage->DBGrid_Messenger, &m_messenger, QStringLiteral("Benutzername"));

    new FieldLink(m_contactsPage->DBEdit_Kontakt, &m_kontakt, QStringLiteral("Kontakt"), this);
    new FieldLink(m_contactsPage->DBEdit_Kontakt_Bemerkung, &m_kontakt, QStringLiteral("Bemerkungen"), this);
    for (const auto& [edit, field] : {std::pair{m_contactsPage->DBEdit_Erreichbarkeit1von, "Erreichbarkeit1von"},
                                      std::pair{m_contactsPage->DBEdit_Erreichbarkeit1bis, "Erreichbarkeit1bis"},
                                      std::pair{m_contactsPage->DBEdit_Erreichbarkeit2von, "Erreichbarkeit2von"},
                                      std::pair{m_contactsPage->DBEdit_Erreichbarkeit2bis, "Erreichbarkeit2bis"}})
        new FieldLink(edit, &m_kontakt, QLatin1String(field), this);
    // Without the lookup module the contact kind box gets no list of choices.
    if (TDM_GlobalLookup* lookup = TDM_GlobalLookup::instance()) {
        if (DatasetModel* kinds = lookup->model(lookup->ADOQuery_Kontaktarten()))
            (new FieldLink(m_contactsPage->DBLookupComboBox_Kontaktart, &m_kontakt, QStringLiteral("Kontaktart_ID"),
                           this))
                ->setListSource(kinds, kinds->columnOf(QStringLiteral("Kontaktart_ID")),
                                kinds->columnOf(QStringLiteral("Kontaktart")));
    }
    // A click on either radio button starts editing by itself, unlike the reachability boxes
    // below. Each button passes a fixed value instead of its checked state, because the state
    // handler redraws both buttons from the stored field.
    auto privat = [this](bool on) {
        if (!m_kontakt.active() || m_kontakt.isEmpty())
            return;
        if (!IsEditing(m_kontakt))
            m_kontakt.edit();
        m_kontakt.fieldByName(QStringLiteral("istPrivat")).setValue(on ? 1 : 0);
    };
    connect(m_contactsPage->RadioButton_Privat, &QRadioButton::clicked, this, [privat] { privat(true); });
    connect(m_contactsPage->RadioButton_Geschaeftlich, &QRadioButton::clicked, this, [privat] { privat(false); });
    for (const auto& [box, window] :
         {std::pair{m_contactsPage->CheckBox_Vormittag, 1}, std::pair{m_contactsPage->CheckBox_Nachmittag, 2}}) {
        connect(box, &QCheckBox::clicked, this, [this, window](bool ticked) {
            // The click has already toggled the box, so outside edit mode it is redrawn from the
            // record, which takes the tick back.
            if (!IsEditing(m_kontakt))
                return UpdateReachabilityBoxes();
            SetReachability(m_kontakt, window, ticked);
            UpdateReachabilityBoxes();
        });
    }
    connect(&m_kontakt, &Dataset::currentChanged, this, &CustomerContactPages::UpdateReachabilityBoxes);
    connect(&m_kontakt, &Dataset::fieldChanged, this, &CustomerContactPages::UpdateReachabilityBoxes);
    connect(&m_kontakt, &Dataset::stateChanged, this, [this] { SetKontaktEditMode(IsEditing(m_kontakt)); });
    for (Dataset* list : {&m_telFaxMo, &m_internet, &m_messenger}) {
        connect(list, &Dataset::currentChanged, this, [this, list] {
            // Edit mode and the start of a load set m_editing, so that row moves in a list do not
            // pull the detail set away from its contact.
            if (!m_editing && list->active() && !list->isEmpty())
                ShowKontakt(list->fieldByName(QStringLiteral("Kontakt_ID")).asString(), false);
        });
    }
    for (TZorvDevDbGrid* grid :
         {m_contactsPage->DBGrid_TelFaxMo, m_contactsPage->DBGrid_Internet, m_contactsPage->DBGrid_Messenger}) {
        // The widget context limits the key to the grid that has the focus, so it deletes from the
        // list the user is in.
        auto* shortcut =
            new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Delete), grid, nullptr, nullptr, Qt::WidgetShortcut);
        connect(shortcut, &QShortcut::activated, this, [this, grid] {
            // Qt does not support exceptions that leave a slot, so a data error ends here as a
            // message.
            try {
                DeleteKontakt(*grid->DataSource());
            } catch (const DataError& error) {
                ShowError(error.message());
            }
        });
    }
    // Stays hidden until a load finds a contact or a new one is started.
    m_contactsPage->GroupBox_Kontakt_Details->hide();
}

void CustomerContactPages::SetupBankPage(QStackedWidget* pages)
{
    m_bankSheet = new QWidget(pages);
    m_bankPage->setupUi(m_bankSheet);
    pages->addWidget(m_bankSheet);
    TZorvDevDbGrid* grid = m_bankPage->DBGrid_Bank;
    grid->Columns().Add(QStringLiteral("Kontonummer"), QStringLiteral("Kontonummer"), 120);
    grid->Columns().Add(QStringLiteral("BLZ"), QStringLiteral("Bankleitzahl"), 100);
    grid->Columns().Add(QStringLiteral("IBAN"), QStringLiteral("IBAN"), 220);
    grid->SetReadOnly(true);
    connect(grid, &QAbstractItemView::doubleClicked, this, [this] {
        if (m_bank.active() && !m_bank.isEmpty())
            EditBankverbindung(m_bank.fieldByName(QStringLiteral("BK_ID")).asString(), 0);
    });
}

// Reads the owner's contacts once, copies them into the other sets, filters the lists and leaves
// the detail set on its first contact. Five contacts read give five rows in each set before the
// filters apply. The result only tells whether the phone list is open, so an owner without
// contacts still counts as loaded.
bool CustomerContactPages::LoadKontakte(const QString& ownerId)
{
    const SessionContext context = Session();
    // One read for the three lists and the detail copy.
    const QString sql = SqlKontakte(ownerId, context.standort).join(QStringLiteral("\r\n"));
    const std::pair<Dataset*, QString> lists[] = {{&m_telFaxMo, KontakteFilterTelefon()},
                                                  {&m_internet, KontakteFilterInternet()},
                                                  {&m_messenger, KontakteFilterMessenger()},
                                                  {&m_kontakt, QString()}};
    // With this flag set, opening the phone list and appending to the other two does not call
    // ShowKontakt through their row handlers.
    const ScopedValue editing(m_editing, true);
    const ScopedValue loading(m_loading, true);
    m_telFaxMo.close();
    m_telFaxMo.setConnection(&context.connection());
    m_telFaxMo.setCommandText(sql);
    // The copies take every contact; each list filters afterwards.
    m_telFaxMo.setFiltered(false);
    m_telFaxMo.open();
    for (const auto& [list, filter] : lists) {
        // The phone list is the source of the copy and is in the array only for its filter.
        if (list == &m_telFaxMo)
            continue;
        list->close();
        list->createDataSet();
        for (int row = 0; row < m_telFaxMo.recordCount(); ++row) {
            list->append();
            // Values are matched by field name and addressed by row number, so the order of the
            // columns in the query does not matter.
            for (Field* field : list->fields())
                field->setValue(m_telFaxMo.rowValue(row, m_telFaxMo.fieldByName(field->fieldName())));
            list->post();
        }
        list->mergeChangeLog();
    }
    // A second pass, because filtering the phone list earlier would hide the other kinds of
    // contact from the copies. The detail set has an empty filter text here and gets its filter
    // below.
    for (const auto& [list, filter] : lists) {
        if (!filter.isEmpty()) {
            list->setFilterText(filter);
            list->setFiltered(true);
        }
        list->first();
    }
    m_contactsPage->GroupBox_Kontakt_Details->setVisible(!m_kontakt.isEmpty());
    if (!m_kontakt.isEmpty()) {
        // The set stands on its first row here, and that row's id becomes the filter.
        m_kontakt.setFilterText(KontaktDetailFilter(m_kontakt.fieldByName(QStringLiteral("Kontakt_ID")).asString()));
        m_kontakt.setFiltered(true);
    }
    UpdateReachabilityBoxes();
    return m_telFaxMo.active();
}

// Either appends an empty contact for input, ignoring the id, or shows the stored contact with
// that id. The second way does nothing while a contact is being edited, so unsaved input stays in
// place. An empty id hides the details.
void CustomerContactPages::ShowKontakt(const QString& kontaktId, bool isNew)
{
    if (isNew) {
        if (!m_kontakt.active())
            m_kontakt.createDataSet();
        // The filter still names the contact shown before, which the new row would not match.
        m_kontakt.setFiltered(false);
        m_kontakt.append();
        InitNewKontakt(m_kontakt);
        m_contactsPage->GroupBox_Kontakt_Details->show();
        m_contactsPage->DBLookupComboBox_Kontaktart->setFocus();
        UpdateReachabilityBoxes();
        return;
    }
    if (!m_kontakt.active() || IsEditing(m_kontakt))
        return;
    if (kontaktId.isEmpty()) {
        m_contactsPage->GroupBox_Kontakt_Details->setVisible(false);
        return;
    }
    // The search needs every contact, and the old filter lets through only the one shown so far.
    // The new filter is set only when the id was found.
    m_kontakt.setFiltered(false);
    if (m_kontakt.locate(QStringLiteral("Kontakt_ID"), kontaktId)) {
        m_kontakt.setFilterText(KontaktDetailFilter(kontaktId));
        m_kontakt.setFiltered(true);
    }
    UpdateReachabilityBoxes();
}

// Redraws boxes, time fields and radio buttons from the current row. It is called on row, field
// and state changes; setChecked does not emit clicked, so the click handlers are not started again
// from here.
void CustomerContactPages::UpdateReachabilityBoxes()
{
    const bool row = m_kontakt.active() && !m_kontakt.isEmpty();
    const bool editing = IsEditing(m_kontakt);
    for (const auto& [box, window] :
         {std::pair{m_contactsPage->CheckBox_Vormittag, 1}, std::pair{m_contactsPage->CheckBox_Nachmittag, 2}})
        box->setChecked(row && HasReachability(m_kontakt, window));
    // A time field needs both edit mode and its ticked window: with only the morning ticked, the
    // two fields of window 1 are open and those of window 2 stay locked.
    m_contactsPage->DBEdit_Erreichbarkeit1von->setEnabled(editing && m_contactsPage->CheckBox_Vormittag->isChecked());
    m_contactsPage->DBEdit_Erreichbarkeit1bis->setEnabled(editing && m_contactsPage->CheckBox_Vormittag->isChecked());
    m_contactsPage->DBEdit_Erreichbarkeit2von->setEnabled(editing && m_contactsPage->CheckBox_Nachmittag->isChecked());
    m_contactsPage->DBEdit_Erreichbarkeit2bis->setEnabled(editing && m_contactsPage->CheckBox_Nachmittag->isChecked());
    // Any value other than 1, including an unset one that reads as 0, selects the business button.
    const bool privat = row && m_kontakt.fieldByName(QStringLiteral("istPrivat")).asInteger() == 1;
    m_contactsPage->RadioButton_Privat->setChecked(row && privat);
    m_contactsPage->RadioButton_Geschaeftlich->setChecked(row && !privat);
}

// Locks the three lists while a contact is edited, so that no other row can be picked until the
// input is saved or dropped.
void CustomerContactPages::SetKontaktEditMode(bool editing)
{
    m_editing = editing;
    for (TZorvDevDbGrid* grid :
         {m_contactsPage->DBGrid_TelFaxMo, m_contactsPage->DBGrid_Internet, m_contactsPage->DBGrid_Messenger}) {
        grid->setEnabled(!editing);
        grid->viewport()->update();
    }
    UpdateReachabilityBoxes();
}

// True means that nothing was pending or the contact was stored. False tells the caller that the
// contact was not saved, which also holds after Abort has discarded the input.
bool CustomerContactPages::SaveKontakt()
{
    if (!m_kontakt.active() || !IsEditing(m_kontakt))
        return true;
    m_kontakt.updateRecord();
    // A contact made of blanks counts as empty because of the trimming.
    if (m_kontakt.fieldByName(QStringLiteral("Kontakt")).asString().trimmed().isEmpty()) {
        const DlgButton answer = Dialogs().message(
            DlgType::Error, QString(),
            QStringLiteral("Das Feld Kontakt muss augefüllt werden!\n\rUm die Neuanlage des Kontaktes zu\n\rverwerfen, "
                           "wählen Sie Abbrechen!"),
            DlgButton::Ok | DlgButton::Abort);
        if (answer == DlgButton::Abort)
            m_kontakt.cancel();
        return false;
    }
    // The reload puts the detail set on its first contact, so the id returned by the save is used
    // to go back to the saved one.
    const QString kontaktId = SaveKontaktRow(Session(), m_kontakt, m_card.KundenID());
    LoadKontakte(m_card.KundenID());
    ShowKontakt(kontaktId, false);
    return true;
}

// Works on whichever list it is given and takes the location from the row, not from the session.
// The reload follows even when the user declines.
void CustomerContactPages::DeleteKontakt(Dataset& list)
{
    if (!list.active() || list.isEmpty())
        return;
    const SessionContext session = Session();
    if (ConfirmDelete(1, session.may(Right::DeleteContacts)))
        DeleteKontaktRow(session, list.fieldByName(QStringLiteral("StandortID")).asInteger(),
                         list.fieldByName(QStringLiteral("Kontakt_ID")).asString());
    LoadKontakte(m_card.KundenID());
}

// Returns false without the money right, with the grid detached and the set closed and emptied, so
// accounts loaded earlier do not stay visible.
bool CustomerContactPages::LoadBankverbindungen(const QString& kundenId)
{
    const SessionContext context = Session();
    // The grid lets go of the set before its fields are cleared and gets it back only once it is
    // open again.
    m_bankPage->DBGrid_Bank->SetDataSource(nullptr);
    m_bank.close();
    m_bank.clearFields();
    // The accounts are bank data under the money right; without it the page is not offered.
    if (!context.may(Right::UseMoneyScreens))
        return false;
    // Has to follow clearFields, which would remove the added field again, and comes before the
    // set is opened.
    AddIbanField(m_bank);
    m_bank.setConnection(&context.connection());
    m_bank.setCommandText(SqlBankverbindungen(kundenId, context.standort).join(QStringLiteral("\r\n")));
    m_bank.open();
    m_bank.setReadOnly(true);
    m_bankPage->DBGrid_Bank->SetDataSource(&m_bank);
    return m_bank.active();
}

// Opens the account dialog for the customer and reloads the accounts only after it was accepted.
// If the dialog cannot load the account, it is not shown.
void CustomerContactPages::EditBankverbindung(const QString& bkId, int mode)
{
    // Comes first because the dialog and the reload below both work with the customer's id.
    m_card.RequireSavedKunde();
    const Dataset& kunde = m_card.ADOQuery_Kunde_Stammdaten();
    if (!kunde.active())
        return;
    TFORM_DLG_KUNDE_BANK_EDIT dialog(&m_card);
    if (!dialog.LoadKonto(bkId, m_card.KundenID(), mode,
                          KundeDisplayName(kunde.fieldByName(QStringLiteral("Name_2")).asString(),
                                           kunde.fieldByName(QStringLiteral("Name_1")).asString()),
                          QString::number(Session().standort)))
        return;
    if (RunModal(dialog) != QDialog::Accepted)
        return;
    LoadBankverbindungen(m_card.KundenID());
    // The open contracts offer the account at once ("Konto:" of a direct debit).
    m_card.ServiceTabs().BankverbindungenAnVertraege();
}

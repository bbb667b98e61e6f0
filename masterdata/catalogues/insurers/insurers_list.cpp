/*
 * Builds the insurers screen and steers its selection and edit modes. Moving in the list loads the
 * contact persons of the new row, and moving among the persons loads their contacts. m_mode
 * decides what may act: entering a mode disables lists and toolbars, and leaveMode brings them
 * back. m_scrollSuppressed silences the scroll handlers while code itself moves rows. After a move
 * by the user the list is read again from a timer, and m_loadedKassenNr then tells whether other
 * persons must be loaded.
 */
#include "masterdata/catalogues/insurers/insurers_list.h"

#include <QAction>
#include <QBoxLayout>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSplitter>
#include <QTimer>
#include <QToolButton>

#include "components/grid/db_grid.h"
#include "data/core/db_error.h"
#include "data/core/dialogs.h"
#include "data/core/scope_guard.h"
#include "data/dataset/dataset_model.h"
#include "data/dataset/field_link.h"
#include "data/session/helper_class.h"
#include "data/session/record_locks.h"
#include "masterdata/address/address_edit.h"
#include "masterdata/catalogues/insurers/insurer_rules.h"
#include "masterdata/catalogues/insurers/insurers_sql.h"
#include "shell/frames/screen_boundary.h"
#include "shell/lists/dyn_frame_sql.h"
#include "shell/lists/list_frame_support.h"
#include "shell/session/session_context.h"
#include "shell/window/main_window_services.h"
#include "ui_insurers_details.h"

namespace {

// The first argument fills the brackets: "evtl. auf Englisch" gives "Fehlermeldung (evtl. auf
// Englisch): " followed by the error itself.
QString databaseErrorText(const QString& why, const QString& error)
{
    return QStringLiteral("Datenbankfehler, bitte Datenbankverbindung überpüfen.\n\rFehlermeldung (") + why +
           QStringLiteral("): ") + error;
}
} // namespace

TFRAME_KKListe::TFRAME_KKListe(QObject* owner)
    : TFRAME_DEFAULT_LIST(owner), m_ui(std::make_unique<Ui::TFRAME_KKListe_Details>())
{
    SetFrameTitle(QStringLiteral("Krankenkassenliste"));
    m_liste.setObjectName(QStringLiteral("ADOQuery_Liste"));
    // The dataset is both a member and a child of the frame. Members are destroyed before the
    // QObject base and take themselves off its child list, so nothing is deleted twice.
    m_liste.setParent(this);
    m_liste.setLockType(LockType::ReadOnly);
    m_liste.AfterOpen = [](Dataset& list) {
        // A query without this column gives a null field, which is skipped.
        if (Field* number = list.findField(QStringLiteral("KassenNr")))
            number->setDisplayLabel(QStringLiteral("Kassen-Nr."));
    };
    m_liste.AfterScroll = [this](Dataset&) { followSelection(); };
    ListSql()->SelectFields() = InsurerListFields();

    TZorvDevDbGrid* grid = ZorvDevDbGrid_Masterdata();
    grid->Columns().Add(QStringLiteral("KassenNr"), QStringLiteral("KNr."), 80);
    grid->Columns().Add(QStringLiteral("KK_Name"), QStringLiteral("Name"), 240);
    // Row selection is added and editing masked out; the grid's other options stay as they were.
    grid->SetOptions((grid->Options() | TDBGridOption::dgRowSelect) & ~TDBGridOptions(TDBGridOption::dgEditing));
    grid->SetDataSource(&m_liste);
    connect(SpeedButton_Search(), &QToolButton::clicked, this,
            [this] { RunAtScreenBoundary([this] { SearchInsurers(); }); });

    // Deleting an insurer is offered by design and not settled: the item stays disabled.
    m_listMenu = new QMenu(this);
    m_listMenu->setObjectName(QStringLiteral("PopupMenu_Masterdata"));
    QAction* deleteInsurer = m_listMenu->addAction(QStringLiteral("Kasse löschen"));
    deleteInsurer->setObjectName(QStringLiteral("Item_Kasse_Loeschen"));
    deleteInsurer->setEnabled(false);
    grid->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(grid, &QWidget::customContextMenuRequested, this, &TFRAME_KKListe::showListMenu);

    const auto addListButton = [this](const char* name, const QString& text) {
        auto* button = new QPushButton(text, ToolBar_Bottom());
        button->setObjectName(QLatin1String(name));
        // The cast is not checked at run time, so the bottom toolbar must keep a box layout.
        static_cast<QBoxLayout*>(ToolBar_Bottom()->layout())->addWidget(button);
        return button;
    };
    m_newButton = addListButton("Button_New_Liste", QStringLiteral("Neu"));
    m_editButton = addListButton("Button_Edit_Liste", QStringLiteral("Bearbeiten"));

    // The contact persons and the edit area stand beside the list.
    auto* details = new QWidget;
    m_ui->setupUi(details);
    QWidget* gridPanel = GridPanel_Liste();
    auto* splitter = new QSplitter(Qt::Horizontal, gridPanel->parentWidget());
    splitter->setObjectName(QStringLiteral("Splitter_Details"));
    // replaceWidget puts the splitter in the panel's place and hands back the old layout item,
    // which the caller has to delete; the panel itself lives on. This comes before addWidget,
    // which gives the panel a new parent and would make parentWidget() the splitter.
    delete gridPanel->parentWidget()->layout()->replaceWidget(gridPanel, splitter);
    splitter->addWidget(gridPanel);
    splitter->addWidget(details);
    splitter->setStretchFactor(0, 1);
    splitter->setStretchFactor(1, 1);

    // Both calls need what was built above: setUpDatasets uses the grids and edits from setupUi,
    // and connectButtons uses m_newButton and m_editButton.
    setUpDatasets();
    connectButtons();
    connect(OnChildCancel(), &QAction::triggered, this,
            [this] { RunAtScreenBoundary([this] { OnChildCancelExecute(); }); });
    showEditArea(false, false, false, false);
    m_ui->GroupBox_Kontaktdaten->hide();
    updateDetailButtons();
}

TFRAME_KKListe::~TFRAME_KKListe()
{
    // Locks nobody releases would stay for good.
    releaseInsurerLock();
}

void TFRAME_KKListe::setUpDatasets()
{
    for (const auto& [dataset, name] :
         {std::pair{&m_details, "ADOQuery_Details"}, std::pair{&m_subDetails, "ADOQuery_SubDetails"}}) {
        dataset->setObjectName(QLatin1String(name));
        dataset->setParent(this);
        dataset->setLockType(LockType::ReadOnly);
    }
    TZorvDevDbGrid* persons = m_ui->ZorvDevDbGrid_Details;
    persons->Columns().Add(QStringLiteral("Name_1"), QStringLiteral("Vorname"), 110);
    persons->Columns().Add(QStringLiteral("Name_2"), QStringLiteral("Name"), 120);
    persons->Columns().Add(QStringLiteral("Abteilung"), QStringLiteral("Abteilung"), 110);
    persons->Columns().Add(QStringLiteral("Position"), QStringLiteral("Position"), 100);
    persons->Columns().Add(QStringLiteral("PLZ"), QStringLiteral("PLZ"), 60);
    persons->Columns().Add(QStringLiteral("Ort"), QStringLiteral("Ort"), 120);
    persons->SetOptions((persons->Options() | TDBGridOption::dgRowSelect) & ~TDBGridOptions(TDBGridOption::dgEditing));
    persons->SetDataSource(&m_details);
    // Contacts follow the selected person only while browsing; during an edit, or while code moves
    // the rows, the ones shown stay.
    m_details.AfterScroll = [this](Dataset&) {
        if (!m_scrollSuppressed && m_mode == EditMode::None)
            LoadContacts(currentPersonId());
    };
    TZorvDevDbGrid* contacts = m_ui->ZorvDevDbGrid_SubDetails;
    contacts->Columns().Add(QStringLiteral("Kontaktart"), QStringLiteral("Kontaktart"), 110);
    contacts->Columns().Add(QStringLiteral("Kontakt"), QStringLiteral("Kontakt"), 180);
    contacts->Columns().Add(QStringLiteral("Bemerkungen"), QStringLiteral("Bemerkungen"), 200);
    contacts->SetOptions((contacts->Options() | TDBGridOption::dgRowSelect) &
                         ~TDBGridOptions(TDBGridOption::dgEditing));
    contacts->SetDataSource(&m_subDetails);

    m_person.setObjectName(QStringLiteral("ADOQuery_Ansprechpartner"));
    m_person.setParent(this);
    // A person is identified by id and location together, so both columns must be in the query
    // that fills this dataset.
    m_person.setUpdateTable(InsurerPersonTable, QStringLiteral("Ansprechpartner_ID;StandortID"));
    m_person.setUpdateMode(UpdateMode::Immediate);
    m_person.BeforeEdit = [](Dataset& person) {
        // Rows stored before are locked from the first key; new rows are reserved already.
        const SessionContext session = Session();
        const QString id = person.fieldByName(QStringLiteral("Ansprechpartner_ID")).asString();
        // A refused lock must keep the edit from starting, so Abort leaves the handler before a
        // value can change.
        if (!session.lockRecord(InsurerPersonTable, id, SharedLocationId))
            Abort();
    };
    for (const auto& [edit, field] :
         {std::pair{m_ui->DBEdit_Name_1, "Name_1"}, std::pair{m_ui->DBEdit_Name_2, "Name_2"},
          std::pair{m_ui->DBEdit_Abteilung, "Abteilung"}, std::pair{m_ui->DBEdit_Position, "Position"}})
        new FieldLink(edit, &m_person, QLatin1String(field), this);

    m_contact.setObjectName(QStringLiteral("ADOQuery_Kontakt"));
    m_contact.setParent(this);
    m_contact.setUpdateTable(QStringLiteral("tab_kontakte"), QStringLiteral("Kontakt_ID;StandortID"));
    m_contact.setUpdateMode(UpdateMode::Immediate);
    m_kontaktarten.setObjectName(QStringLiteral("ADOQuery_Kontaktart"));
    m_kontaktarten.setReadOnly(true);
    m_kontaktarten.setCommandText(SqlContactKinds());
    // The same model feeds the combo box and the link's list source, so both work on the same rows
    // in the same order.
    auto* kinds = new DatasetModel(&m_kontaktarten, m_ui->DBLookupComboBox_Kontaktart);
    m_ui->DBLookupComboBox_Kontaktart->setModel(kinds);
    (new FieldLink(m_ui->DBLookupComboBox_Kontaktart, &m_contact, QStringLiteral("Kontaktart_ID"), this))
        ->setListSource(kinds, 0, 1);
    new FieldLink(m_ui->DBEdit_Kontakt, &m_contact, QStringLiteral("Kontakt"), this);
    new FieldLink(m_ui->DBEdit_Bemerkungen, &m_contact, QStringLiteral("Bemerkungen"), this);
}

void TFRAME_KKListe::connectButtons()
{
    // Wraps a member function as a click handler inside the screen boundary. A bool result, as
    // from Button_SaveClick, is dropped here; CanCloseFrame calls the save methods directly to
    // read it.
    const auto on = [this](QAbstractButton* button, auto handler) {
        connect(button, &QAbstractButton::clicked, this,
                [this, handler] { RunAtScreenBoundary([this, handler] { (this->*handler)(); }); });
    };
    on(m_newButton, &TFRAME_KKListe::Button_New_ListeClick);
    on(m_editButton, &TFRAME_KKListe::Button_Edit_ListeClick);
    on(m_ui->Button_Save_ListeDetails, &TFRAME_KKListe::Button_Save_ListeDetailsClick);
    on(m_ui->Button_Cancel_ListeDetails, &TFRAME_KKListe::Button_Cancel_ListeDetailsClick);
    on(m_ui->Button_New_Details, &TFRAME_KKListe::Button_New_DetailsClick);
    on(m_ui->Button_Delete_Details, &TFRAME_KKListe::Button_Delete_DetailsClick);
    on(m_ui->Button_New_SubDetails, &TFRAME_KKListe::Button_New_SubDetailsClick);
    on(m_ui->Button_Save, &TFRAME_KKListe::Button_SaveClick);
    on(m_ui->Button_Cancel_SubDetails, &TFRAME_KKListe::Button_Cancel_SubDetailsClick);
    on(m_ui->Button_Delete_SubDetails, &TFRAME_KKListe::Button_Delete_SubDetailsClick);
    // textEdited comes only from the user's typing, not from setText, so filling the field in
    // BeginMasterEdit takes no lock.
    connect(m_ui->Edit_KKName, &QLineEdit::textEdited, this,
            [this] { RunAtScreenBoundary([this] { Edit_KKNameChange(); }); });
}

void TFRAME_KKListe::AfterConstruction()
{
    TFRAME_DEFAULT_LIST::AfterConstruction();
    // The first query runs here and not in the constructor, after the base class has finished its
    // own set-up.
    SearchInsurers();
}

// Empty when the list is closed or has no rows. Callers take that as "no insurer selected":
// updateDetailButtons then disables the button for a new person.
QString TFRAME_KKListe::currentKassenNr() const
{
    return m_liste.active() && !m_liste.isEmpty() ? m_liste.fieldByName(QStringLiteral("KassenNr")).asString()
                                                  : QString();
}

QString TFRAME_KKListe::currentPersonId() const
{
    return m_details.active() && !m_details.isEmpty()
               ? m_details.fieldByName(QStringLiteral("Ansprechpartner_ID")).asString()
               : QString();
}

// Without a selected person the shared location is the answer, so callers get a usable location in
// either case.
int TFRAME_KKListe::currentPersonStandort() const
{
    return m_details.active() && !m_details.isEmpty() ? m_details.fieldByName(QStringLiteral("StandortID")).asInteger()
                                                      : SharedLocationId;
}

// ---------------------------------------------------------------- the insurer list

void TFRAME_KKListe::SearchInsurers()
{
    // The number is read before the query is replaced, so the same insurer can be found again in
    // the new result.
    openList(currentKassenNr());
}

void TFRAME_KKListe::openList(const QString& keep)
{
    // A call that arrives while the frame is busy is dropped, not queued.
    if (Busy())
        return;
    SetBusy(true);
    // The guard clears the busy state on an exception too; otherwise the check above would turn
    // away later searches.
    ScopeGuard idle([this] { SetBusy(false); });
    // Addresses of insurers are kept at the shared location.
    // Archived insurers are listed too.
    const QString sql = SqlInsurerList(*ListSql(), SearchSql()->SelectFields(), Edit_Suchen()->text());
    {
        // Opening, sorting and locating can each move the current row. Unsuppressed, each move
        // would run followSelection, ending edits and loading persons for rows nobody chose.
        const ScopedValue quiet(m_scrollSuppressed, true);
        OpenQuerySQL(&m_liste, sql);
        ListFrames::ApplyGridSortToQuery(*ZorvDevDbGrid_Masterdata());
        // If "123" was selected and the new search text no longer matches it, locate fails and the
        // first row is taken, as it is for an empty number.
        if (keep.isEmpty() || !m_liste.locate(QStringLiteral("KassenNr"), keep))
            m_liste.first();
    }
    ShowRecordCount(&m_liste);
    Action_SetArchivSuche()->setVisible(false);
    // One load for the row finally selected, after the scroll handlers are active again. An empty
    // list passes an empty number.
    LoadContactPersons(currentKassenNr());
}

void TFRAME_KKListe::ZorvDevDbGrid_MasterdataGridSortChange()
{
    {
        const ScopedValue quiet(m_scrollSuppressed, true);
        TFRAME_DEFAULT_LIST::ZorvDevDbGrid_MasterdataGridSortChange();
    }
    // The persons are loaded once after sorting, and not during an edit, whose rows must stay in
    // place.
    if (m_mode == EditMode::None)
        LoadContactPersons(currentKassenNr());
}

void TFRAME_KKListe::followSelection()
{
    if (m_scrollSuppressed || m_liste.state() == DatasetState::Insert)
        return;
    try {
        // An edit belongs to the row just left, so it is cancelled before the new row's persons
        // are loaded.
        endEdits();
        LoadContactPersons(currentKassenNr());
    } catch (const DbError& e) {
        ShowError(databaseErrorText(QStringLiteral("evtl. auf Englisch"), e.message()));
        return;
    }
    // The list is read again once the move is over, so that names changed elsewhere show.
    if (!m_rereadQueued) {
        // The flag gathers quick moves: five moves before the timer fires lead to one reread, not
        // five.
        m_rereadQueued = true;
        QTimer::singleShot(0, this, [this] { RunAtScreenBoundary([this] { rereadList(); }); });
    }
}

void TFRAME_KKListe::rereadList()
{
    // Cleared first, so that an early return or an error below does not block later rereads.
    m_rereadQueued = false;
    // An edit may have begun between the move and the timer; reading the list again would pull its
    // row away.
    if (m_mode != EditMode::None || !m_liste.active())
        return;
    try {
        // Reopening moves the current row. Without this, followSelection would run and queue the
        // next reread, and the list could go on rereading itself.
        const ScopedValue quiet(m_scrollSuppressed, true);
        ReopenQuery(&m_liste, QStringLiteral("KassenNr"));
    } catch (const DataError& e) {
        ShowError(QStringLiteral("Beim Aktualisieren der Übersicht trat folgende Ausnahme auf:\n") + e.message());
        return;
    }
    ShowRecordCount(&m_liste);
    // Usually the same insurer is still current and its persons stay. They are loaded only if the
    // row has changed, for example because the insurer is gone from the result.
    if (currentKassenNr() != m_loadedKassenNr)
        LoadContactPersons(currentKassenNr());
}

// ---------------------------------------------------------------- edit modes

void TFRAME_KKListe::enterMode(EditMode mode)
{
    m_mode = mode;
    setBrowsing(false);
}

void TFRAME_KKListe::leaveMode()
{
    m_mode = EditMode::None;
    showEditArea(false, false, false, false);
    setBrowsing(true);
    // Must come last: setBrowsing has just enabled all the detail buttons, and this narrows them
    // to what the data allows. It also relies on showEditArea having hidden the address editor.
    updateDetailButtons();
}

void TFRAME_KKListe::setBrowsing(bool browsing)
{
    // While an edit runs only the edit area's buttons act (and closing the frame).
    for (QWidget* widget : std::initializer_list<QWidget*>{
             ZorvDevDbGrid_Masterdata(), Panel_Toolbar(), ToolBar_Bottom(), m_ui->ZorvDevDbGrid_Details,
             m_ui->ZorvDevDbGrid_SubDetails, m_ui->Button_New_Details, m_ui->Button_Edit_Details,
             m_ui->Button_Delete_Details, m_ui->Button_New_SubDetails, m_ui->Button_Edit_SubDetails,
             m_ui->Button_Delete_SubDetails})
        widget->setEnabled(browsing);
}

// Each flag shows one panel, and the outer panel shows when at least one is set. An insurer edit
// passes true, false, true, false and gets its own panel, the address and the shared save and
// cancel buttons; a contact alone does not show those two.
void TFRAME_KKListe::showEditArea(bool insurer, bool person, bool address, bool contact)
{
    m_ui->Panel_Kasse->setVisible(insurer);
    m_ui->Panel_Ansprechpartner->setVisible(person);
    m_ui->Panel_AddressEdit->setVisible(address);
    if (m_address)
        m_address->setVisible(address);
    m_ui->Panel_Kontakt->setVisible(contact);
    m_ui->Button_Save_ListeDetails->setVisible(insurer || person);
    m_ui->Button_Cancel_ListeDetails->setVisible(insurer || person);
    m_ui->Panel_Edit->setVisible(insurer || person || address || contact);
}

void TFRAME_KKListe::updateDetailButtons()
{
    const bool persons = m_details.active() && !m_details.isEmpty();
    // isHidden tells whether the editor itself was hidden. isVisible would also be false whenever
    // a parent is not shown, and so could enable the buttons during an edit.
    const bool addressHidden = !m_address || m_address->isHidden();
    m_ui->Button_Edit_Details->setEnabled(persons && addressHidden);
    m_ui->Button_Delete_Details->setEnabled(persons && addressHidden);
    m_ui->Button_New_SubDetails->setEnabled(persons);
    const bool contacts = m_subDetails.active() && !m_subDetails.isEmpty();
    m_ui->Button_Edit_SubDetails->setEnabled(contacts);
    m_ui->Button_Delete_SubDetails->setEnabled(contacts);
    m_ui->Button_New_Details->setEnabled(!currentKassenNr().isEmpty());
}

// Cancels whichever edit runs, without asking, and returns to browsing. Callers may use it at any
// time, since it returns at once when there is neither a mode nor an address edit.
void TFRAME_KKListe::endEdits()
{
    if (m_mode == EditMode::None && !(m_address && m_address->Editing()))
        return;
    const EditMode mode = m_mode;
    // Reset before the address is cancelled, because that cancel calls back into this method. The
    // copy in mode still tells which dataset to close below.
    m_mode = EditMode::None;
    if (m_address) {
        // Its cancel reports back through OnChildCancel, which finds nothing left to end.
        if (m_address->Editing())
            m_address->Button_CancelClick();
        m_address->hide();
    }
    if (mode == EditMode::ContactPerson)
        endContactPersonEdit();
    if (mode == EditMode::Contact)
        endContactEdit();
    releaseInsurerLock();
    leaveMode();
}

void TFRAME_KKListe::OnChildCancelExecute()
{
    endEdits();
}

void TFRAME_KKListe::endContactPersonEdit()
{
    // The id is read before cancelling, because cancel discards a new row and the lock could then
    // no longer be named.
    const QString id = m_person.active() && !m_person.isEmpty()
                           ? m_person.fieldByName(QStringLiteral("Ansprechpartner_ID")).asString()
                           : QString();
    if (m_person.active())
        m_person.cancel();
    m_person.close();
    Session().unlockRecord(InsurerPersonTable, id, SharedLocationId);
}

void TFRAME_KKListe::endContactEdit()
{
    if (m_contact.active())
        m_contact.cancel();
    m_contact.close();
}

// Gives back the lock taken in Edit_KKNameChange. The flag makes a second call harmless, so
// saving, cancelling and the destructor can all use it. It must run while m_editedNumber still
// holds the locked insurer.
void TFRAME_KKListe::releaseInsurerLock()
{
    if (!m_nameLocked)
        return;
    m_nameLocked = false;
    Session().unlockRecord(InsurerTable, m_editedNumber, SharedLocationId);
}

void TFRAME_KKListe::showListMenu(const QPoint& pos)
{
    // The position arrives in the grid's coordinates, while popup expects screen coordinates.
    m_listMenu->popup(ZorvDevDbGrid_Masterdata()->mapToGlobal(pos));
}

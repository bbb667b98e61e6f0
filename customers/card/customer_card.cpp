/*
 * Runs the customer card: it builds the datasets, sheets and actions, loads one customer and keeps
 * the surroundings (tabs, caption, buttons, remarks sign) in step with him. LoadKunde is the
 * centre: it opens the master record, then either starts an insert for a new customer or reads the
 * counters that decide which sheets are visible. Saving, places, member card data and contacts lie
 * in helper objects that work on the card's datasets. Posting the master record closes it and
 * loads it again, which turns a new customer into a saved one. m_newKunde steers what is read,
 * offered and allowed.
 */
#include "customers/card/customer_card.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QScrollArea>
#include <QStackedWidget>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "components/panels/panel_control.h"
#include "customers/card/anamnesis_sheet.h"
#include "customers/card/card_saving.h"
#include "customers/card/card_sql.h"
#include "customers/card/contact_pages.h"
#include "customers/card/customer_places.h"
#include "customers/card/kvk_page.h"
#include "customers/card/labels_sheet.h"
#include "customers/card/service_tabs.h"
#include "customers/record/customer_display.h"
#include "customers/record/customer_record.h"
#include "customers/reports/customer_reports.h"
#include "data/core/db_connection.h"
#include "data/core/db_error.h"
#include "data/core/dialogs.h"
#include "data/core/scope_guard.h"
#include "data/core/sql_literals.h"
#include "data/core/widget_helpers.h"
#include "data/dataset/ado_components.h"
#include "data/dataset/dataset.h"
#include "data/dataset/dataset_helpers.h"
#include "data/dataset/dataset_model.h"
#include "data/dataset/field.h"
#include "data/dataset/field_link.h"
#include "data/session/global_lookup.h"
#include "data/session/login_check.h"
#include "data/session/secure_objects.h"
#include "shell/frames/frame_manager.h"
#include "shell/navigation/customer_remarks.h"
#include "shell/session/session_context.h"
#include "shell/window/main_window_services.h"
#include "ui_customer_card.h"
#include "ui_master_sheet.h"

namespace {

const QString kSaveFirst =
    QStringLiteral("Sie müssen den neuen Kunden erst speichern\n\rbevor Sie diese Aktion durchführen können!");

// A saved customer without his row at this location (deleted elsewhere, damaged data) would
// open as a blank card.
QString KundeMissingText(const QString& kundenId)
{
    return QStringLiteral("Der Kunde %1 ist an diesem Standort nicht vorhanden.\n\rDie Kundendaten können nicht "
                          "angezeigt werden.")
        .arg(kundenId);
}

QString SqlText(const QStringList& lines)
{
    return lines.join(QStringLiteral("\r\n"));
}

// The remarks picture of the master sheet, lit or greyed as it blinks.
QPixmap RemarksPicture(const QWidget& widget, bool lit)
{
    const QIcon icon = widget.style()->standardIcon(QStyle::SP_MessageBoxInformation, nullptr, &widget);
    return icon.pixmap(16, 16, lit ? QIcon::Normal : QIcon::Disabled);
}

} // namespace

// The order of the steps matters. The master sheet's widgets must exist before SetupDatasets,
// because CustomerPlaces takes two of its editors. The datasets must exist before SetupMasterSheet
// links editors to them, and the contact pages before ParkContactPages moves them.
TFRAME_Kundenstammdaten_ZorvDevCtrl::TFRAME_Kundenstammdaten_ZorvDevCtrl(QObject* owner)
    : TFRAME_DEFAULT_FORM_ZorvDevCtrl(owner), m_ui(std::make_unique<Ui::TFRAME_Kundenstammdaten_ZorvDevCtrl>()),
      m_master(std::make_unique<Ui::CustomerMasterSheet>())
{
    auto* content = new QWidget(ZorvDevPCPanel_Default());
    m_ui->setupUi(content);
    auto* layout = new QVBoxLayout(ZorvDevPCPanel_Default());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(content);
    // A window too low for the sheet scrolls it rather than squeezing its pages to nothing.
    auto* sheetScroller = new QScrollArea(m_ui->TabSheet_Stammdaten);
    sheetScroller->setObjectName(QStringLiteral("ScrollBox_Stammdaten"));
    sheetScroller->setFrameShape(QFrame::NoFrame);
    sheetScroller->setWidgetResizable(true);
    auto* masterSheet = new QWidget(sheetScroller);
    m_master->setupUi(masterSheet);
    m_ui->TabSheet_Stammdaten->layout()->addWidget(sheetScroller);

    // Parks the contact pages of a new customer, so that only "KVK-Daten" is offered.
    m_sparePages = new QStackedWidget(this);
    m_sparePages->setObjectName(QStringLiteral("PageControl_Spare"));
    m_sparePages->hide();
    m_sparePages->setEnabled(false);

    SetupDatasets();
    SetupMasterSheet();
    m_kvkPage = new CustomerKvkPage(*this, *m_places, m_master->PageControl_KVK);
    m_contacts = new CustomerContactPages(*this, m_master->PageControl_KVK);
    SetupActions();
    SetupAttachmentSheets();

    // QTabBar makes its first tab current and emits currentChanged, which already runs
    // ShowKvkPage, so m_kvkPage has to exist by now.
    m_master->TabSet_KVK->addTab(QStringLiteral("KVK-Daten"));
    ParkContactPages(true);
    ShowKvkPage(0);
    SetFrameTitle(QString());
    // Until LoadKunde decides otherwise the card counts as new, with the master sheet as the one
    // sheet switched on by the bits.
    m_newKunde = true;
    m_tabBits = TabStammdaten;
    m_master->Panel_Kurse->hide();
    m_master->TabSet_Kurse->addTab(QStringLiteral("Kurszuordnungen"));
    m_master->TabSet_Kurse->addTab(QStringLiteral("Kurstermine und Kursanwesenheit"));
    m_master->TabSet_Kurse->setCurrentIndex(0);
    SetupListSheets();
    BuildMenus();
    ApplyTabVisibility(QStringLiteral("Stammdaten"));
    UpdateButtonImages();
    AddCustomerReport(*this, QStringLiteral("kundenstammblatt.xml"));
    // Last: the scroll area measures the sheet at once, and a tab bar measured before it had its
    // tabs would keep the height of an empty one.
    sheetScroller->setWidget(masterSheet);
}

TFRAME_Kundenstammdaten_ZorvDevCtrl::~TFRAME_Kundenstammdaten_ZorvDevCtrl()
{
    // The timer belongs to the main window and outlives the card. It is stopped just when this
    // card had its blinking switched on.
    if (MainWindowServices* window = MainWindow(); window && m_blinkOn)
        window->Timer_ActiveFrame().stop();
}

void TFRAME_Kundenstammdaten_ZorvDevCtrl::AfterConstruction()
{
    TFRAME_DEFAULT_FORM_ZorvDevCtrl::AfterConstruction();
    TZorvDevSecureObjects* rights = SecObjList();
    if (!rights)
        return;
    rights->AddAction(Action(QStringLiteral("Action_Write_Kundenkarte")));
    // This action is not in the table of SetupActions. It must have become a direct child of the
    // card by now, or Action() finds nothing.
    rights->AddAction(Action(QStringLiteral("Action_Vertrag_Alt_Laufzeit_Edit")));
    for (QWidget* edit :
         {static_cast<QWidget*>(m_master->DBEdit_Nachname), static_cast<QWidget*>(m_master->DBEdit_Vorname),
          static_cast<QWidget*>(m_master->DBEdit_Namenszusatz), static_cast<QWidget*>(m_master->DBEdit_Geburtsdatum),
          static_cast<QWidget*>(m_master->DBEdit_Strasse)})
        rights->AddDBEdit(edit);
    const SessionContext session = Session();
    // The actions and editors have to be registered before the rights are applied. Without a user
    // or a connection the rights are not applied here.
    if (DbConnection* db = session.connectionOrNull(); session.user && db)
        (void)rights->Apply(*db, session.user->Benutzergruppen_ID, session.isAdmin());
}

void TFRAME_Kundenstammdaten_ZorvDevCtrl::SetupDatasets()
{
    auto make = [this](const char* name) {
        auto* d = new Dataset(this);
        d->setObjectName(QLatin1String(name));
        return d;
    };
    m_kunde = new TZorvDevADODataSet(this);
    m_kunde->setObjectName(QStringLiteral("ADOQuery_Kunde_Stammdaten"));
    DefineKundeFields(*m_kunde);
    m_kvk = make("ClientDataSet_KVK");
    m_kontakt = make("ClientDataSet_Kontakt");
    m_telFaxMo = make("ClientDataSet_TelFaxMo");
    m_internet = make("ClientDataSet_Internet");
    m_messenger = make("ClientDataSet_Messenger");
    m_bank = make("ADOQuery_Bankverbindungen");
    m_orte = make("ADOQuery_Orte");
    // Gets the postcode and place editors of the master sheet, and is needed by SetupMasterSheet
    // for the place list and by the KVK page.
    m_places = new CustomerPlaces(*m_kunde, *m_orte, m_master->Edit_PlZ, m_master->DBLookupComboBox_Ort, this);
    m_saving = new CustomerCardSaving(*this);

    m_kunde->BeforePost = [this](Dataset& d) { m_saving->WriteKunde(d); };
    m_kunde->AfterPost = [this](Dataset& d) {
        // Remembered first, because LoadKunde below sets m_newKunde anew from the id and the card
        // would no longer know that it was new.
        const bool wasNew = m_newKunde;
        const QString id = d.fieldByName(QStringLiteral("Kunden_ID")).asString();
        // The id is read before closing, as the record is gone afterwards. The closing itself is
        // needed because LoadKundeStammdaten leaves an open dataset untouched, and the stored row
        // would not be read back.
        d.close();
        if (wasNew)
            RenameNewFrame(id, true);
        LoadKunde(id);
        // A new customer's KVK data was opened with an empty id; now that he has one, it is read
        // again under it.
        if (wasNew)
            m_kvkPage->LoadKVKDaten(id);
    };
    m_kunde->AfterScroll = [this](Dataset&) { UpdateCaption(); };
    for (Dataset* d : {static_cast<Dataset*>(m_kunde), m_kvk, m_kontakt}) {
        const auto changed = [this, d] {
            // Marks the card as changed for the user's input, not for values that arrive while
            // saving or loading. m_contacts is tested because it is created after these handlers
            // are connected.
            if (IsEditing(*d) && !m_saving->Saving() && !(m_contacts && m_contacts->Loading()) && !m_loadingKunde)
                SetDataChanged(true);
        };
        connect(d, &Dataset::stateChanged, this, changed);
        // A new customer's record is in insert state from the start: its values tell.
        connect(d, &Dataset::fieldChanged, this, changed);
    }
}

void TFRAME_Kundenstammdaten_ZorvDevCtrl::SetupMasterSheet()
{
    auto link = [this](QWidget* editor, const char* field) {
        return new FieldLink(editor, m_kunde, QLatin1String(field), this);
    };
    for (const auto& [edit, field] :
         {std::pair{m_master->DBEdit_Vorname, "Name_1"}, std::pair{m_master->DBEdit_Nachname, "Name_2"},
          std::pair{m_master->DBEdit_Namenszusatz, "Namenszusatz"}, std::pair{m_master->DBEdit_Strasse, "Strasse"},
          std::pair{m_master->DBEdit_Geburtsdatum, "Geburtsdatum"}})
        link(edit, field);
    for (QLineEdit* edit : {m_master->DBEdit_Vorname, m_master->DBEdit_Nachname, m_master->DBEdit_Strasse})
        InstallUpperFirstKey(edit);
    link(m_master->DBCheckBox_Aktiv, "IstAktiv")->setCheckValues(1, 0);
    link(m_master->DBCheckBox_Schichtdienst, "Schichtdienst")->setCheckValues(1, 0);
    // Without the global lookup the two boxes get no list, and the rest of the sheet still works.
    if (TDM_GlobalLookup* lookup = TDM_GlobalLookup::instance()) {
        if (DatasetModel* anreden = lookup->model(lookup->ADOQuery_Anreden()))
            link(m_master->DBLookupComboBox_Anrede, "Anrede_ID")
                ->setListSource(anreden, anreden->columnOf(QStringLiteral("Anrede_ID")),
                                anreden->columnOf(QStringLiteral("Anrede")));
        if (DatasetModel* titel = lookup->model(lookup->ADOQuery_Titel()))
            link(m_master->DBLookupComboBox_Titel, "Titel_ID")
                ->setListSource(titel, titel->columnOf(QStringLiteral("Titel_ID")),
                                titel->columnOf(QStringLiteral("Titel")));
    }
    // The columns are given by position here, the key in column 1 and the shown text in column 0,
    // so the places model has to keep that order.
    link(m_master->DBLookupComboBox_Ort, "Ort_ID")->setListSource(m_places->Model(), 1, 0);
    connect(m_master->TabSet_KVK, &QTabBar::currentChanged, this, &TFRAME_Kundenstammdaten_ZorvDevCtrl::ShowKvkPage);
    m_ui->Label_Bemerkungen->installEventFilter(this);
    // Changing the sheet refreshes the service actions too, so they fit the visible sheet without
    // the context menu having been opened.
    connect(m_ui->PageControl_Kunde, &QTabWidget::currentChanged, this, [this] { ContextMenuOpening(); });
}

void TFRAME_Kundenstammdaten_ZorvDevCtrl::SetupActions()
{
    struct Def {
        const char* name;
        const char* caption;
        std::function<void()> run;
    };
    const Def defs[] = {
        {"Action_Save_Kunde_MasterDetailData", "Speichern", [this] { (void)SaveKundeMasterDetailData(); }},
        {"Action_Cancel_Kunde_MasterDetailData", "Abbrechen", [this] { CancelKundeMasterDetailData(); }},
        {"Action_Init_Kunde_Bemerkungen", "Bemerkungen zum Kunden",
         [this] {
             // A new customer has no stored id to which remarks could belong.
             if (m_newKunde) {
                 ShowHint(QStringLiteral("Anzeige der Bemerkungen erst nach dem Speichern\n\rdes neu angelegten "
                                         "Datensatzes möglich!"));
                 return;
             }
             ShowBemerkungen(KundenID(), false);
         }},
        {"Action_Neu_Bemerkung", "Neue Bemerkung",
         [this] {
             // For a new customer this shows a hint and aborts, so the next line is not reached.
             // The abort ends quietly in the handler that is connected below.
             RequireSavedKunde();
             ShowBemerkungen(KundenID(), true);
         }},
        {"Action_Write_Kundenkarte", "Kundenkarte schreiben",
         [this] {
             RequireSavedKunde();
             m_kvkPage->WriteKundenkarte(KundenID());
         }},
        {"Action_Neu_Kontakt", "Neuen Kontaktdateneintrag",
         [this] {
             RequireSavedKunde();
             // A saved customer has the tab "Kontaktdaten" at index 1, added by LoadKunde.
             // Switching to it runs ShowKvkPage, which reads the contacts if that has not happened
             // yet.
             m_master->TabSet_KVK->setCurrentIndex(1);
             m_ui->PageControl_Kunde->setCurrentWidget(m_ui->TabSheet_Stammdaten);
             // Checked before the new contact is opened, so that input in the current one is not
             // replaced by it.
             if (IsEditing(*m_kontakt)) {
                 ShowInfo(QStringLiteral("Vor Neuanlage eines Kontaktes muss der aktuell\n\rbearbeitete Kontakt "
                                         "gespeichert werden!"));
                 return;
             }
             m_contacts->ShowKontakt(QString(), true);
         }},
        {"Action_Neu_Kontodaten", "Neue Bankverbindung", [this] { m_contacts->EditBankverbindung(QString(), 1); }},
        {"SetDataChangedSubframe", "SetDataChangedSubframe", [this] { SetDataChanged(true); }},
    };
    for (const Def& def : defs) {
        auto* action = new QAction(QString::fromUtf8(def.caption), this);
        action->setObjectName(QLatin1String(def.name));
        // Copied because defs is a local array that ends with this method, while the connection
        // lives as long as the action.
        const std::function<void()> run = def.run;
        connect(action, &QAction::triggered, this, [run] {
            // Exceptions must not leave a slot into Qt's event loop. An abort has already told the
            // user what was needed and ends silently; a data error is shown.
            try {
                run();
            } catch (const AbortOperation&) {
            } catch (const DataError& error) {
                ShowError(error.message());
            }
        });
        // Also adds the action to the card widget, which a shortcut needs to have a place where it
        // works.
        addAction(action);
    }
    Action(QStringLiteral("Action_Save_Kunde_MasterDetailData"))->setShortcut(QKeySequence(QStringLiteral("Ctrl+S")));
    // Ctrl+S works while the focus is inside this card, so several open cards do not compete for
    // the same key.
    Action(QStringLiteral("Action_Save_Kunde_MasterDetailData"))->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    // The remarks dialog comes with the attendance area.
    for (const char* name : {"Action_Init_Kunde_Bemerkungen", "Action_Neu_Bemerkung"})
        Action(QLatin1String(name))->setEnabled(CustomerRemarks() != nullptr);

    // As default actions they also pass on their enabled state, so UpdateButtonImages need not
    // switch the buttons separately.
    ToolButton_Save()->setDefaultAction(Action(QStringLiteral("Action_Save_Kunde_MasterDetailData")));
    ToolButton_Cancel()->setDefaultAction(Action(QStringLiteral("Action_Cancel_Kunde_MasterDetailData")));
    ToolButton_Delete()->hide();
    QMenu* menuNew = PopupMenu_ToolButton_Neu();
    menuNew->addAction(Action(QStringLiteral("Action_Neu_Kontakt")));
    menuNew->addAction(Action(QStringLiteral("Action_Neu_Kontodaten")));
    menuNew->addSeparator();
    menuNew->addAction(Action(QStringLiteral("Action_Neu_Bemerkung")));
    menuNew->addSeparator();
    menuNew->addAction(Action(QStringLiteral("Action_Write_Kundenkarte")));
    QMenu* context = PopupMenu_Frame_Context();
    context->addAction(Action(QStringLiteral("Action_Neu_Bemerkung")));
    context->addAction(Action(QStringLiteral("Action_Neu_Kontakt")));
    connect(context, &QMenu::aboutToShow, this, &TFRAME_Kundenstammdaten_ZorvDevCtrl::ContextMenuOpening);
}

QAction* TFRAME_Kundenstammdaten_ZorvDevCtrl::Action(const QString& name) const
{
    // Looks at direct children alone, so an action of the same name in a nested object is not
    // found by mistake. Renaming an action means changing every lookup by its name as well.
    return findChild<QAction*>(name, Qt::FindDirectChildrenOnly);
}

QTabBar* TFRAME_Kundenstammdaten_ZorvDevCtrl::TabSet_KVK() const
{
    return m_master->TabSet_KVK;
}

QWidget* TFRAME_Kundenstammdaten_ZorvDevCtrl::Sheet(const QString& caption) const
{
    // Sheets are found by their visible tab text, so changing a caption in the form also affects
    // callers that pass one, such as LoadKunde with "Stammdaten". An unknown caption gives
    // nullptr.
    for (QWidget* sheet : {m_ui->TabSheet_Stammdaten, m_ui->TabSheet_Anamnese, m_ui->TabSheet_Rezepte,
                           m_ui->TabSheet_Vertraege, m_ui->TabSheet_Dokumente, m_ui->TabSheet_Etiketten}) {
        if (m_ui->PageControl_Kunde->tabText(m_ui->PageControl_Kunde->indexOf(sheet)) == caption)
            return sheet;
    }
    return nullptr;
}

void TFRAME_Kundenstammdaten_ZorvDevCtrl::ParkContactPages(bool park)
{
    // removeWidget does not delete a page, and addWidget gives it its new parent, so the pages and
    // their contents survive the move in both directions. Their position in the stack is
    // unimportant, as ShowKvkPage selects them by pointer.
    for (QWidget* page : {m_contacts->ContactsSheet(), m_contacts->BankSheet()}) {
        if (park) {
            m_master->PageControl_KVK->removeWidget(page);
            m_sparePages->addWidget(page);
        } else {
            m_sparePages->removeWidget(page);
            m_master->PageControl_KVK->addWidget(page);
        }
    }
}

void TFRAME_Kundenstammdaten_ZorvDevCtrl::ShowKvkPage(int index)
{
    // QTabBar reports -1 when it has no current tab.
    if (index < 0)
        return;
    try {
        if (index == 0) {
            m_master->PageControl_KVK->setCurrentWidget(m_kvkPage->Sheet());
            // Each page reads its data when it is first shown, and an active dataset means that
            // this is done. A new customer gets his KVK data opened with an empty id, whereas
            // contacts and accounts wait until he is saved.
            if (!m_kvk->active() && m_kunde->active())
                m_kvkPage->LoadKVKDaten(m_newKunde ? QString() : KundenID());
        } else if (index == 1) {
            m_master->PageControl_KVK->setCurrentWidget(m_contacts->ContactsSheet());
            // m_telFaxMo alone stands for the contacts being loaded; closing it is what makes this
            // page read again.
            if (!m_telFaxMo->active() && m_kunde->active() && !m_newKunde)
                m_contacts->LoadKontakte(KundenID());
        } else {
            // Any index above 1 is the bank page. Its tab exists just for users with the money
            // right, see LoadKunde.
            m_master->PageControl_KVK->setCurrentWidget(m_contacts->BankSheet());
            if (!m_bank->active() && m_kunde->active() && !m_newKunde)
                m_contacts->LoadBankverbindungen(KundenID());
        }
    } catch (const DataError& error) {
        ShowError(error.message());
    }
}

void TFRAME_Kundenstammdaten_ZorvDevCtrl::ContextMenuOpening()
{
    // The sheets' tab control is connected to this early in the construction, when the service
    // tabs may not exist yet.
    if (m_serviceTabs)
        m_serviceTabs->UpdateServiceTabActions();
}

// ---- loading

bool TFRAME_Kundenstammdaten_ZorvDevCtrl::LoadKunde(const QString& kundenId)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const ScopeGuard cursor([] { QApplication::restoreOverrideCursor(); });
    // Filling the record fires the same signals as typing; this flag keeps the card from being
    // marked as changed. Like the cursor, it is restored on every way out.
    const ScopedValue loading(m_loadingKunde, true);
    m_newKunde = IsNewKundeId(kundenId);
    bool loaded = false;
    try {
        loaded = LoadKundeStammdaten(kundenId);
        // An opened statement without a row is normal for a new customer, but for a saved one it
        // means that he is not at this location, and the card must not appear blank.
        if (loaded && !m_newKunde && m_kunde->isEmpty()) {
            ShowError(KundeMissingText(kundenId));
            loaded = false;
        }
        if (loaded) {
            // The place list must contain the stored place before the box can show its name.
            if (m_kunde->state() == DatasetState::Browse && !m_kunde->isEmpty())
                LoadOrte(m_kunde->fieldByName(QStringLiteral("Ort_ID")).value(), QString(), 0);
            if (m_newKunde) {
                // The test for the insert state keeps a second call from appending another record
                // over input already begun.
                if (m_kunde->isEmpty() && m_kunde->state() != DatasetState::Insert) {
                    m_kunde->append();
                    m_master->DBLookupComboBox_Anrede->setFocus();
                }
            } else {
                // One tab means that the card is still as constructed. Later loads, such as after
                // saving, find two or three tabs and must neither move the pages nor add the tabs
                // again.
                if (m_master->TabSet_KVK->count() == 1) {
                    ParkContactPages(false);
                    m_master->TabSet_KVK->addTab(QStringLiteral("Kontaktdaten"));
                    // Stored accounts are bank data under the money right.
                    if (Session().may(Right::UseMoneyScreens))
                        m_master->TabSet_KVK->addTab(QStringLiteral("Bankverbindung"));
                }
                // When this changes the tab, ShowKvkPage runs and reads the contacts.
                m_master->TabSet_KVK->setCurrentIndex(1);
                m_master->Panel_Kurse->show();
                // The counters come before the tab bits and the remarks sign, since both are
                // derived from them.
                LoadKundeCounters();
                // The bits are assigned anew, so a sheet shown through RevealSheets stays visible
                // after a reload just if the counters call for it.
                m_tabBits = TabBitsFromCounters(m_counters);
                ApplyTabVisibility(QStringLiteral("Stammdaten"));
                LoadListSheets();
                SetBemerkungenIndicator(m_counters.remarks);
            }
            UpdateCaption();
            RefreshKundeKompakt();
        }
    } catch (const AbortOperation&) {
    } catch (const DataError& error) {
        ShowError(error.message());
    }
    Action(QStringLiteral("Action_Write_Kundenkarte"))->setProperty("ImageIndex", m_newKunde ? 12 : 11);
    return loaded;
}

bool TFRAME_Kundenstammdaten_ZorvDevCtrl::LoadKundeStammdaten(const QString& kundenId)
{
    // An open dataset is kept as it is, even if kundenId differs. To read again or to change the
    // customer, the caller has to close it first, as ReloadAll and the AfterPost handler do.
    if (!m_kunde->active()) {
        const SessionContext context = Session();
        m_kunde->setConnection(&context.connection());
        m_kunde->setSQL(SqlKundeStammdaten(kundenId, context.standort));
        m_kunde->open();
    }
    return m_kunde->active();
}

QString TFRAME_Kundenstammdaten_ZorvDevCtrl::KundenID() const
{
    // Fails loudly instead of returning an empty id that would end up in a statement. In the
    // card's own actions the error is shown by the handler in SetupActions.
    if (!m_kunde->active())
        throw DataError(QStringLiteral("Auf die Kundenummer konnte nicht zugegriffen werden!"));
    return m_kunde->fieldByName(QStringLiteral("Kunden_ID")).asString();
}

void TFRAME_Kundenstammdaten_ZorvDevCtrl::RequireSavedKunde(const QString& message) const
{
    if (!m_newKunde)
        return;
    // The hint comes first because Abort does not return. Callers can rely on a saved customer in
    // the lines after this call.
    ShowHint(message.isEmpty() ? kSaveFirst : message);
    Abort();
}

void TFRAME_Kundenstammdaten_ZorvDevCtrl::LoadKundeCounters()
{
    const SessionContext context = Session();
    const SqlRows rows = context.connection().select(SqlText(SqlKundeCounters(KundenID(), context.standort)));
    // Without a result row the previous counters remain in force.
    if (rows.isEmpty())
        return;
    // The counts are reduced to yes or no: 3 gives true, 0 gives false, and so does an empty
    // value, which toInt turns into 0.
    m_counters.prescriptions = rows.value(0, QStringLiteral("RLC")).toInt() > 0;
    m_counters.contracts = rows.value(0, QStringLiteral("VLC")).toInt() > 0;
    m_counters.remarks = rows.value(0, QStringLiteral("BEM")).toInt() > 0;
    m_counters.anamnesis = rows.value(0, QStringLiteral("ANM")).toInt() > 0;
    m_counters.courses = rows.value(0, QStringLiteral("KUZU")).toInt() > 0;
}

void TFRAME_Kundenstammdaten_ZorvDevCtrl::ApplyTabVisibility(const QString& activeSheet)
{
    // The documents sheet is not in this table, so its tab is left alone here.
    const std::pair<QWidget*, int> sheets[] = {
        {m_ui->TabSheet_Stammdaten, TabStammdaten}, {m_ui->TabSheet_Anamnese, TabAnamnese},
        {m_ui->TabSheet_Rezepte, TabRezepte},       {m_ui->TabSheet_Vertraege, TabVertraege},
        {m_ui->TabSheet_Etiketten, TabEtiketten},
    };
    QTabWidget* pages = m_ui->PageControl_Kunde;
    for (const auto& [sheet, bit] : sheets) {
        const int index = pages->indexOf(sheet);
        // With m_tabBits equal to TabStammdaten, for instance, the master sheet stays and the
        // other four are hidden.
        const bool on = (m_tabBits & bit) != 0;
        pages->setTabVisible(index, on);
        pages->setTabEnabled(index, on);
    }
    // A hidden or unknown sheet is not activated; the current page then stays in front.
    if (QWidget* sheet = Sheet(activeSheet); sheet && pages->isTabVisible(pages->indexOf(sheet)))
        pages->setCurrentWidget(sheet);
}

void TFRAME_Kundenstammdaten_ZorvDevCtrl::RevealSheets(int tabBits, const QString& activeSheet)
{
    // Bits are just added here, so sheets that are already visible do not disappear.
    m_tabBits |= tabBits;
    ApplyTabVisibility(activeSheet);
}

void TFRAME_Kundenstammdaten_ZorvDevCtrl::LoadOrte(const QVariant& ortId, const QString& plz, int mode)
{
    m_places->LoadOrte(ortId, plz, mode);
}

QString TFRAME_Kundenstammdaten_ZorvDevCtrl::Caption() const
{
    // A closed record has no names to show, so it gets the same caption as a new customer.
    if (!m_kunde->active() || m_newKunde)
        return KundeCaption({}, {}, {}, true);
    return KundeCaption(m_kunde->fieldByName(QStringLiteral("Name_2")).asString(),
                        m_kunde->fieldByName(QStringLiteral("Name_1")).asString(),
                        m_kunde->fieldByName(QStringLiteral("Kunden_ID")).asString(), false);
}

void TFRAME_Kundenstammdaten_ZorvDevCtrl::UpdateCaption()
{
    // The frame title and the node in the navigation show the same text and are set together, here
    // after each load and whenever the record moves.
    SetFrameTitle(Caption());
    if (TZorvDevFrameManager* manager = FrameManager())
        manager->SetNavNodeCaption(this, Caption(), {-1, -1});
}

// ---- saving

void TFRAME_Kundenstammdaten_ZorvDevCtrl::SetDataChanged(bool changed)
{
    // The base class goes first, since UpdateButtonImages reads the state back through
    // DataChanged().
    TFRAME_DEFAULT_FORM_ZorvDevCtrl::SetDataChanged(changed);
    UpdateButtonImages();
}

void TFRAME_Kundenstammdaten_ZorvDevCtrl::UpdateButtonImages()
{
    const bool changed = DataChanged();
    ToolButton_Save()->setProperty("ImageIndex", changed ? 1 : 2);
    ToolButton_Cancel()->setProperty("ImageIndex", changed ? 9 : 10);
    // A new customer's typing reaches the record only when its field is left.
    Action(QStringLiteral("Action_Save_Kunde_MasterDetailData"))->setEnabled(changed || m_newKunde);
    Action(QStringLiteral("Action_Cancel_Kunde_MasterDetailData"))->setEnabled(changed || m_newKunde);
}

bool TFRAME_Kundenstammdaten_ZorvDevCtrl::SaveKundeMasterDetailData()
{
    return m_saving->SaveAll();
}

void TFRAME_Kundenstammdaten_ZorvDevCtrl::CancelKundeMasterDetailData()
{
    // The card closes just when CancelAll agrees; otherwise it stays open as it is.
    if (m_saving->CancelAll())
        Button_CloseClick();
}

bool TFRAME_Kundenstammdaten_ZorvDevCtrl::CanCloseFrame()
{
    return m_saving->MayClose();
}

void TFRAME_Kundenstammdaten_ZorvDevCtrl::ExtSaveExecute()
{
    // Goes through the action rather than straight to the saving, so its error handling applies
    // and nothing happens while it is disabled.
    Action(QStringLiteral("Action_Save_Kunde_MasterDetailData"))->trigger();
}

void TFRAME_Kundenstammdaten_ZorvDevCtrl::ExtRefreshExecute()
{
    if (m_newKunde || !isVisible())
        return;
    // A refresh is meant for the frame in front; without a frame manager, being visible is enough.
    if (TZorvDevFrameManager* manager = FrameManager(); manager && manager->CurrentFrame() != this)
        return;
    // Reloading closes the master record and would drop unsaved input, so the user has to decide
    // first.
    if (DataChanged()) {
        ShowHint(QStringLiteral("Die Daten müssen vor der Aktualisierung gespeichert\n\roder vorgenommene "
                                "Änderungen verworfen werden!"));
        return;
    }
    (void)ReloadAll();
}

bool TFRAME_Kundenstammdaten_ZorvDevCtrl::ReloadAll()
{
    try {
        // Must be read before closing, because KundenID throws on a closed record.
        const QString id = KundenID();
        m_kunde->close();
        if (!LoadKunde(id))
            return false;
        // Contacts and accounts are read again if they were open; otherwise ShowKvkPage reads them
        // when their page is first shown.
        if (m_kontakt->active())
            m_contacts->LoadKontakte(id);
        m_kvkPage->LoadKVKDaten(id);
        if (m_bank->active())
            m_contacts->LoadBankverbindungen(id);
        ReloadAttachmentSheets();
        ReloadListSheets();
    } catch (const DataError& error) {
        ShowError(error.message());
        return false;
    }
    return true;
}

// ---- remarks, member card, printing

void TFRAME_Kundenstammdaten_ZorvDevCtrl::ShowBemerkungen(const QString& kundenId, bool newRemark)
{
    CustomerRemarksService* remarks = CustomerRemarks();
    if (!remarks)
        return;
    // The service's false result ends it here, without counting again or touching the sign.
    if (!remarks->ShowKundenBemerkungen(kundenId, Session().standort, newRemark, this))
        return;
    // The dialog may have added or settled remarks, so the sign follows a fresh count. The visible
    // sheets are not changed by this.
    LoadKundeCounters();
    SetBemerkungenIndicator(m_counters.remarks);
}

void TFRAME_Kundenstammdaten_ZorvDevCtrl::SetBemerkungenIndicator(bool openRemarks)
{
    m_blinkOn = openRemarks;
    if (MainWindowServices* window = MainWindow()) {
        // The timer is shared by the frames of the window, so the card starts it for its blinking
        // and stops it when there is nothing to show.
        if (openRemarks)
            window->Timer_ActiveFrame().start();
        else
            window->Timer_ActiveFrame().stop();
    }
    // Blinking can end on either picture, so the action is set back to 7, from which the next
    // blinking starts.
    if (!openRemarks)
        Action(QStringLiteral("Action_Init_Kunde_Bemerkungen"))->setProperty("ImageIndex", 7);
    m_ui->Label_Bemerkungen->setVisible(openRemarks);
    m_master->Image_Bemerkungen->setPixmap(RemarksPicture(*this, true));
    m_master->Image_Bemerkungen->setVisible(openRemarks);
}

void TFRAME_Kundenstammdaten_ZorvDevCtrl::FrameShown()
{
    TFRAME_DEFAULT_FORM_ZorvDevCtrl::FrameShown();
    // The shared timer may have been set for another frame in the meantime, so the state is
    // applied again on every showing. A new customer has no remarks and never blinks.
    SetBemerkungenIndicator(!m_newKunde && m_counters.remarks);
}

void TFRAME_Kundenstammdaten_ZorvDevCtrl::ActiveFrameTick(int)
{
    if (!m_blinkOn) {
        TFRAME_DEFAULT_FORM_ZorvDevCtrl::ActiveFrameTick(0);
        return;
    }
    QAction* action = Action(QStringLiteral("Action_Init_Kunde_Bemerkungen"));
    // The picture index also holds the blink phase: at 7 this tick turns the label grey and sets
    // 8, and the next tick finds 8, turns it red and sets 7.
    const bool grey = action->property("ImageIndex").toInt() == 7;
    action->setProperty("ImageIndex", grey ? 8 : 7);
    m_ui->Label_Bemerkungen->setStyleSheet(grey ? QStringLiteral("color: grey;") : QStringLiteral("color: red;"));
    m_master->Image_Bemerkungen->setPixmap(RemarksPicture(*this, !grey));
}

bool TFRAME_Kundenstammdaten_ZorvDevCtrl::CanPrint()
{
    // The base class decides first. The question also has an effect: it registers the datasets
    // that the reports read, so these have to be handed over before true is returned.
    if (!TFRAME_DEFAULT_FORM_ZorvDevCtrl::CanPrint())
        return false;
    AddReportDataSet(QStringLiteral("Kundendaten"), m_kunde);
    AddListReportDataSets();
    m_serviceTabs->AddServiceTabReports();
    return true;
}

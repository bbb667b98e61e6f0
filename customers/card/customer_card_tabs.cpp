// The card's prescription and contract tabs: opening them by id, the actions that create
// prescriptions and contracts, closing the active prescription, the save, cancel and print
// chains over the open tabs, and the compact customer headers of the sheets.
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>

#include "components/grid/db_grid.h"
#include "customers/card/anamnesis_sheet.h"
#include "customers/card/card_sql.h"
#include "customers/card/card_tab_host.h"
#include "customers/card/contracts_overview.h"
#include "customers/card/customer_card.h"
#include "customers/card/customer_kompakt.h"
#include "customers/card/prescriptions_overview.h"
#include "customers/card/service_tab_rules.h"
#include "customers/interfaces/prescription_dialogs.h"
#include "customers/record/customer_display.h"
#include "data/core/db_connection.h"
#include "data/core/db_error.h"
#include "data/core/dialogs.h"
#include "data/dataset/dataset.h"
#include "data/dataset/dataset_helpers.h"
#include "data/domain/prescription_kinds.h"
#include "reports/run/zorv_dev_report.h"
#include "shell/frames/builtin_reports.h"
#include "shell/frames/screen_boundary.h"
#include "shell/lists/list_frame_support.h"
#include "shell/session/session_context.h"
#include "ui_customer_card.h"
#include "ui_master_sheet.h"

namespace {

// A frame interface is reached from the plain widget by a dynamic cast. A null widget or a page
// that is no prescription frame gives null, which the callers use to skip pages.
PrescriptionFrame* AsRezeptFrame(QWidget* frame)
{
    return dynamic_cast<PrescriptionFrame*>(frame);
}

// The same cast for the contract tabs; here too null means that the page is no contract frame.
ContractFrame* AsVertragFrame(QWidget* frame)
{
    return dynamic_cast<ContractFrame*>(frame);
}

// Mutes a prescription frame's change notification for the scope and restores what it was.
class MutedFrame {
public:
    // The old state is read before the frame is muted. A frame that was already muted is therefore
    // still muted after the scope, which lets scopes nest.
    explicit MutedFrame(PrescriptionFrame& frame) : m_frame(frame), m_was(frame.NotificationsMuted())
    {
        m_frame.SetNotificationsMuted(true);
    }
    // Restoring in the destructor also covers an early return or an exception inside the scope.
    ~MutedFrame() { m_frame.SetNotificationsMuted(m_was); }
    // Copying is barred because a second object would restore the state a second time, at a moment
    // of its own.
    MutedFrame(const MutedFrame&) = delete;
    MutedFrame& operator=(const MutedFrame&) = delete;

private:
    // Held by reference, so the frame has to outlive the scope.
    PrescriptionFrame& m_frame;
    bool m_was;
};

} // namespace

// Creates the two tab hosts, registers the actions and connects the headers. The prescriptions
// overview and the actions Action_Load_Kunde_Rezept and Action_Load_Kunde_Vertrag must exist
// before, because UpdateServiceTabActions uses them without a test.
void TFRAME_Kundenstammdaten_ZorvDevCtrl::SetupServiceTabs()
{
    m_rezeptTabs = new CardTabHost(m_ui->TabSet_Rezepte, m_ui->PageControl_Rezepte, this);
    // The callback casts anew at each call and answers with an invalid colour for a page that is
    // no prescription frame.
    m_rezeptTabs->FrameColor = [](QWidget* frame) {
        PrescriptionFrame* rezept = AsRezeptFrame(frame);
        return rezept ? rezept->BackgroundColor() : QColor();
    };
    m_vertragTabs = new CardTabHost(m_ui->TabSet_Vertraege, m_ui->PageControl_Vertraege, this);
    m_vertragTabs->FrameColor = [](QWidget* frame) {
        ContractFrame* vertrag = AsVertragFrame(frame);
        return vertrag ? vertrag->BackgroundColor() : QColor();
    };

    using ListFrames::AddFrameAction;
    AddFrameAction(*this, "Action_Neu_Rezept", QStringLiteral("Neues Rezept erfassen"), [this] { NeuesRezept(); });
    AddFrameAction(*this, "Action_Neu_Vertrag", QStringLiteral("Neuen Vertrag erfassen"), [this] { NeuerVertrag(); });
    AddFrameAction(*this, "Action_CloseActiveRezept", QStringLiteral("Aktive Verordnung schließen"),
                   [this] { CloseActiveRezept(); });
    AddFrameAction(*this, "Action_SetKassenNummerActiveRezept", QStringLiteral("Kassendaten aus Stammdaten übernehmen"),
                   [this] {
                       // The enabled state may date from an earlier tab or record, so it is worked
                       // out again at the moment of the click and then decides whether to go on.
                       UpdateServiceTabActions();
                       if (!Action(QStringLiteral("Action_SetKassenNummerActiveRezept"))->isEnabled())
                           return;
                       // The user chose this action on purpose, so the data are taken over without
                       // the question that a new prescription asks.
                       if (PrescriptionFrame* frame = ActiveRezeptFrame())
                           TakeOverKassenDaten(frame->ADOQuery_Rezept(), false);
                   });
    AddFrameAction(*this, "Action_Rezept_Duplikation", QStringLiteral("Duplikation - Änderung IK - mit VRE-Übernahme"),
                   [this] { DupliziereRezept(); });
    // Has to follow the registrations above, since it fetches these actions by name and uses the
    // result at once.
    UpdateServiceTabActions();

    // The compact header of a sheet appears when the sheet is first shown.
    connect(m_ui->PageControl_Kunde, &QTabWidget::currentChanged, this, [this](int index) {
        QWidget* sheet = m_ui->PageControl_Kunde->widget(index);
        const std::pair<QWidget*, QGridLayout*> sheets[] = {
            {m_ui->TabSheet_Rezepte, m_ui->GridPanel_Rezepte},
            {m_ui->TabSheet_Vertraege, m_ui->GridPanel_Vertraege},
            {m_ui->TabSheet_Anamnese, m_ui->GridPanel_Anamnese},
            {m_ui->TabSheet_Dokumente, m_ui->GridPanel_Dokumente},
            {m_ui->TabSheet_Etiketten, m_ui->GridPanel_Etiketten},
        };
        for (const auto& [candidate, grid] : sheets) {
            if (candidate == sheet)
                AddKundeKompakt(sheet, grid);
        }
    });
}

// Fills the "new" menu and the context menu from lists of action names. Actions that occur in
// both, such as Action_Neu_Kontakt, are looked up by the same name.
void TFRAME_Kundenstammdaten_ZorvDevCtrl::BuildMenus()
{
    // Null in a list makes a separator, and a name that finds no action is skipped. If
    // Action_Dokument_Add were not registered, two separators would meet, which QMenu by default
    // shows as one.
    const auto add = [this](QMenu* menu, std::initializer_list<const char*> names) {
        for (const char* name : names) {
            if (!name)
                menu->addSeparator();
            else if (QAction* action = Action(QLatin1String(name)))
                menu->addAction(action);
        }
    };
    QMenu* menuNew = PopupMenu_ToolButton_Neu();
    // QMenu::clear deletes just the actions that the menu itself owns, such as its separators; the
    // others are merely taken out.
    menuNew->clear();
    add(menuNew, {"Action_Neu_Kontakt", "Action_Neu_Kontodaten", nullptr, "Action_Dokument_Add", nullptr,
                  "Action_Neu_Anamnese", nullptr, "Action_Neu_Bemerkung", nullptr, "Action_Neu_Rezept",
                  "Action_Neu_Vertrag", nullptr, "Action_Write_Kundenkarte"});
    QMenu* context = PopupMenu_Frame_Context();
    context->clear();
    add(context, {"Action_Neu_Bemerkung", "Action_Neu_Kontakt", nullptr, "Action_SetKassenNummerActiveRezept", nullptr,
                  "Action_VO_Reaktivieren", "Action_Rezept_Duplikation", nullptr, "Action_Load_DLGKuzu",
                  "Action_Delete_Kuzu", nullptr, "Action_CloseActiveRezept", nullptr, "Action_VO_Belegnummer_drucken",
                  nullptr, "Action_Dokument_Info", "Action_DokumentArchiv"});
}

// Sets the actions from three sources: the tab in front, the widget with the keyboard focus, and
// the dialogs and frame factories that are installed. It takes a snapshot, so it has to be called
// again after one of these changes.
void TFRAME_Kundenstammdaten_ZorvDevCtrl::UpdateServiceTabActions()
{
    // Index 0 is the overview, so a prescription tab starts at 1. The sheet is tested as well
    // because the tab host keeps its current tab while another sheet is in front.
    const bool rezeptTab = m_ui->PageControl_Kunde->currentWidget() == m_ui->TabSheet_Rezepte &&
                           m_rezeptTabs->CurrentIndex() >= 1 && ActiveRezeptFrame();
    bool korrigiert = false;
    if (PrescriptionFrame* frame = rezeptTab ? ActiveRezeptFrame() : nullptr) {
        Dataset& rezept = frame->ADOQuery_Rezept();
        // A closed dataset or a record without this field counts as not corrected. With the value
        // 1 the prescription can still be closed, but the insurer data can no longer be taken
        // over.
        const Field* field = rezept.active() ? rezept.findField(QStringLiteral("korrigiert")) : nullptr;
        korrigiert = field && field->asInteger() == 1;
    }
    Action(QStringLiteral("Action_CloseActiveRezept"))->setEnabled(rezeptTab);
    Action(QStringLiteral("Action_SetKassenNummerActiveRezept"))->setEnabled(rezeptTab && !korrigiert);
    // Duplicating works on the current row of this grid, so the action is on while the grid itself
    // has the focus.
    Action(QStringLiteral("Action_Rezept_Duplikation"))
        ->setEnabled(PrescriptionDialogs::Installed() &&
                     QApplication::focusWidget() == m_rezepte->ZorvDevDbGrid_Rezepte_Aktuell());
    // Creating needs the dialog for the record and the factory for its tab; loading a stored one,
    // further down, needs the factory alone.
    Action(QStringLiteral("Action_Neu_Rezept"))
        ->setEnabled(PrescriptionDialogs::Installed() && PrescriptionFrameFactory::Installed());
    Action(QStringLiteral("Action_Neu_Vertrag"))
        ->setEnabled(NewContractDialog::Installed() && ContractFrameFactory::Installed());
    Action(QStringLiteral("Action_Load_Kunde_Rezept"))->setEnabled(PrescriptionFrameFactory::Installed());
    Action(QStringLiteral("Action_Load_Kunde_Vertrag"))->setEnabled(ContractFrameFactory::Installed());
}

// ---- opening tabs

bool TFRAME_Kundenstammdaten_ZorvDevCtrl::OpenRezeptFrame(const QString& kundenId, const QString& rezeptId,
                                                          int formVersion, int rezeptArtId)
{
    // Opens the tab of a prescription or brings the open one to the front. Without a stored,
    // loaded customer there is nothing to attach it to.
    if (m_newKunde || !m_kunde->active())
        return false;
    // The object name carries the id and is the key of the tab: id 12 gives "RezeptFrame_12".
    // RezeptFrame() builds the same name, so the prefix must be changed in both places.
    const QString name = QStringLiteral("RezeptFrame_") + rezeptId;
    // Position 0 belongs to the overview, so an index above 0 means that the prescription is
    // already open. It is then selected without being loaded again, which keeps unsaved input.
    if (const int index = m_rezeptTabs->IndexOf(name); index > 0) {
        m_rezeptTabs->Select(index);
    } else {
        PrescriptionFrameFactory* factory = PrescriptionFrameFactory::Installed();
        if (!factory)
            return false;
        // The form version counts for rehab kinds alone. A version of 3 with another kind becomes
        // 0 before the factory is asked; with a rehab kind it stays 3 and must be known to the
        // editor, or the user gets a message.
        const int version = IsRehaKind(rezeptArtId) ? formVersion : 0;
        if (IsRehaKind(rezeptArtId) && !HasEditorFormVersion(rezeptArtId, version)) {
            ShowError(UnknownFormVersionText(rezeptId, formVersion));
            return false;
        }
        // The factory is asked first whether it has a frame for this kind and version; if not, the
        // method ends without a message and before a tab is made.
        if (!factory->HasRezeptFrame(rezeptArtId, version))
            return false;
        PrescriptionFrame* frame = factory->CreateRezeptFrame(this, rezeptArtId, version);
        if (!frame)
            return false;
        QWidget* widget = frame->FrameWidget();
        widget->setObjectName(name);
        const RezeptTabTexts texts = RezeptTabTextsFor(rezeptArtId);
        if (QLabel* title = frame->Label_Titel())
            title->setText(texts.title);
        // An empty subtitle is hidden, so that its label takes no room in the layout.
        if (QLabel* subtitle = frame->Label_Untertitel()) {
            subtitle->setText(texts.subtitle);
            subtitle->setVisible(!texts.subtitle.isEmpty());
        }
        // The tab is added before the record is loaded, with the text of its kind as caption. The
        // index is kept to complete the caption afterwards.
        const int tab = m_rezeptTabs->Add(widget, texts.tab);
        // The frame looks up the card fields of its insurance-card row among all of the
        // customer's rows; a row being edited on the card is kept.
        if (!m_kvk->active() || !IsEditing(*m_kvk))
            (void)LoadKVKDaten(kundenId);
        // The issue date is known once the record is loaded, so it is appended here. If the load
        // returns false, the caption stays at the text of the kind.
        if (frame->LoadRezept(kundenId, QString::number(Session().standort), rezeptArtId, rezeptId)) {
            Dataset& rezept = frame->ADOQuery_Rezept();
            m_rezeptTabs->SetCaption(tab,
                                     texts.tab + rezept.fieldByName(QStringLiteral("Ausstellungsdatum")).displayText());
        }
    }
    // Reached for a new and for an already open tab. The bit is added to those already set, so
    // other sheets stay visible, and it must be set before the visibility is applied.
    m_tabBits |= TabRezepte;
    ApplyTabVisibility(QStringLiteral("Rezepte"));
    m_ui->TabSheet_Rezepte->setFocus();
    return true;
}

bool TFRAME_Kundenstammdaten_ZorvDevCtrl::OpenVertragFrame(const QString& kundenId, const QString& vertragId)
{
    // Works like OpenRezeptFrame for contracts, but loads the record before the tab is added.
    if (m_newKunde || !m_kunde->active())
        return false;
    const QString name = QStringLiteral("VertragFrame_") + vertragId;
    if (const int index = m_vertragTabs->IndexOf(name); index > 0) {
        m_vertragTabs->Select(index);
    } else {
        ContractFrameFactory* factory = ContractFrameFactory::Installed();
        // A missing factory and a failed creation both end as a null frame, so one test covers the
        // two cases.
        ContractFrame* frame = factory ? factory->CreateVertragFrame(this) : nullptr;
        if (!frame)
            return false;
        QWidget* widget = frame->FrameWidget();
        widget->setObjectName(name);
        // The widget is not in a tab yet at this point. If the load fails it can simply be
        // deleted, and no empty tab is left behind.
        if (!frame->LoadVertrag(kundenId, QString::number(Session().standort), vertragId)) {
            delete widget;
            return false;
        }
        // Added without a caption, which the frame supplies in the next step. SetVertragTabCaption
        // finds a tab by its widget, so the tab has to exist by then.
        m_vertragTabs->Add(widget, QString());
        frame->UpdateTabCaption();
    }
    m_tabBits |= TabVertraege;
    ApplyTabVisibility(QStringLiteral("Verträge"));
    m_ui->TabSheet_Vertraege->setFocus();
    return true;
}

// Derives the kind from the id itself and refuses an id that does not belong to a prescription.
// The list is read before the tab is opened, and a failed read does not stop the opening.
bool TFRAME_Kundenstammdaten_ZorvDevCtrl::OpenRezeptById(const QString& rezeptId)
{
    const RkvTarget target = RkvTargetOf(rezeptId);
    if (target.kind != RkvTarget::Rezept)
        return false;
    (void)LoadKundeRezepte(KundenID());
    const SessionContext context = Session();
    // The stored form version is queried for rehab kinds only; the others pass 0, the value
    // OpenRezeptFrame would use for them anyway. A query without a numeric result also gives 0.
    int formVersion = 0;
    if (IsRehaKind(target.rezeptArtId))
        formVersion = context.connection().scalar(RezeptFormVersionSql(rezeptId, context.standort)).toInt();
    return OpenRezeptFrame(KundenID(), rezeptId, formVersion, target.rezeptArtId);
}

// Returns the result of the customer load if no record id is given, otherwise that of opening the
// tab.
bool TFRAME_Kundenstammdaten_ZorvDevCtrl::LoadKundeRKV(const QString& kundenId, const QString& rkvId)
{
    const bool loaded = LoadKunde(kundenId);
    if (!loaded || rkvId.isEmpty())
        return loaded;
    // The key is checked before its kind is derived and before it travels on to the loads.
    ValidateRecordKey(rkvId);
    switch (RkvTargetOf(rkvId).kind) {
    case RkvTarget::Rezept:
        return OpenRezeptById(rkvId);
    // The list read is done here because OpenVertragFrame, unlike OpenRezeptById, does not do it.
    case RkvTarget::Vertrag:
        (void)LoadKundeVertraege(kundenId);
        return OpenVertragFrame(kundenId, rkvId);
    case RkvTarget::None:
        break;
    }
    return loaded;
}

// Goes from the id to the tab name, its index, the widget and the cast. Callers have to expect
// null when the prescription is not open.
PrescriptionFrame* TFRAME_Kundenstammdaten_ZorvDevCtrl::RezeptFrame(const QString& rezeptId) const
{
    return AsRezeptFrame(m_rezeptTabs->Frame(m_rezeptTabs->IndexOf(QStringLiteral("RezeptFrame_") + rezeptId)));
}

PrescriptionFrame* TFRAME_Kundenstammdaten_ZorvDevCtrl::ActiveRezeptFrame() const
{
    return AsRezeptFrame(m_rezeptTabs->CurrentFrame());
}

// Uses the name prefix that OpenVertragFrame gives to the widget; the two must stay equal.
ContractFrame* TFRAME_Kundenstammdaten_ZorvDevCtrl::VertragFrame(const QString& vertragId) const
{
    return AsVertragFrame(m_vertragTabs->Frame(m_vertragTabs->IndexOf(QStringLiteral("VertragFrame_") + vertragId)));
}

ContractFrame* TFRAME_Kundenstammdaten_ZorvDevCtrl::ActiveVertragFrame() const
{
    return AsVertragFrame(m_vertragTabs->CurrentFrame());
}

// ---- actions

void TFRAME_Kundenstammdaten_ZorvDevCtrl::TakeOverKassenDaten(Dataset& rezept, bool ask)
{
    // Copies the card's insurer into the prescription record. Without insurance-card data or an
    // open record nothing is changed and nothing is asked.
    if (!HasKVKDaten() || !rezept.active())
        return;
    const QString name = m_kvk->fieldByName(QStringLiteral("Kassenname")).asString();
    const QString number = m_kvk->fieldByName(QStringLiteral("KK_Nummer")).asString();
    // Anything but Yes, including a closed dialog, leaves the prescription as it was.
    if (ask && Dialogs().message(DlgType::Confirmation, QString(), KassenDatenFrage(name, number),
                                 DlgButton::Yes | DlgButton::No) != DlgButton::Yes)
        return;
    // A record already being edited or inserted is not switched again, so its pending input is
    // kept.
    if (rezept.state() == DatasetState::Browse)
        rezept.edit();
    // In the editor frames the insurer number is looked up by KVK_ID; a record that stores it
    // takes it as well.
    if (Field* kasse = rezept.findField(QStringLiteral("KassenNummer")); kasse && kasse->fieldKind() == FieldKind::Data)
        kasse->setValue(number);
    // KVK_ID is written in either case, since the insurer number depends on it where that is a
    // lookup. The record is not saved here; that is left to the frame.
    rezept.fieldByName(QStringLiteral("KVK_ID")).setValue(m_kvk->fieldByName(QStringLiteral("KVK_ID")).value());
    rezept.updateRecord();
}

void TFRAME_Kundenstammdaten_ZorvDevCtrl::NeuesRezept()
{
    // Comes before the dialog, because the prescription is created for the id of a stored
    // customer.
    RequireSavedKunde();
    PrescriptionDialogs* dialogs = PrescriptionDialogs::Installed();
    if (!dialogs || !m_kunde->active())
        return;
    const SessionContext context = Session();
    const QString rezeptId =
        dialogs->NewRezept(this, KundenID(), QString::number(context.standort), PersonText(), AddressText());
    // An empty id means that no prescription was created, so counters, sheets and list stay
    // untouched.
    if (rezeptId.isEmpty())
        return;
    // The customer now has a prescription, so the flag is set directly and the anamnesis and
    // prescription sheets become visible, without counting again.
    m_counters.prescriptions = true;
    m_tabBits |= TabAnamnese | TabRezepte;
    ApplyTabVisibility(QStringLiteral("Rezepte"));
    (void)LoadKundeRezepte(KundenID());
    (void)m_rezepte->ClientDataSet_Rezepte_Aktuell().locate(QStringLiteral("Rezept_ID"), rezeptId);
    if (!OpenRezeptById(rezeptId))
        return;
    // OpenRezeptById returns just success, so the frame is looked up again by its id.
    PrescriptionFrame* frame = RezeptFrame(rezeptId);
    if (!frame)
        return;
    frame->FrameWidget()->setFocus();
    {
        // Defaults and insurer data are set by the program, so the frame's change notification is
        // muted for this block. The block ends before the test below, which reports a remaining
        // edit to the card explicitly.
        const MutedFrame muted(*frame);
        if (AppliesNewRezeptDefaults(frame->RezeptArtID(), frame->FormVersion()))
            frame->ApplyNewRezeptDefaults();
        TakeOverKassenDaten(frame->ADOQuery_Rezept(), true);
    }
    // The insurer data wait in the record until the prescription is saved: the card must know,
    // or closing it would drop them without a question.
    if (IsEditing(frame->ADOQuery_Rezept()))
        SetDataChanged(true);
}

void TFRAME_Kundenstammdaten_ZorvDevCtrl::NeuerVertrag()
{
    RequireSavedKunde();
    NewContractDialog* dialog = NewContractDialog::Installed();
    // The factory is tested before the dialog opens; otherwise a contract could be created for
    // which no tab can be shown.
    if (!dialog || !ContractFrameFactory::Installed() || !m_kunde->active())
        return;
    const QString vertragId =
        dialog->NewVertrag(this, KundenID(), QString::number(Session().standort), PersonText(), AddressText());
    if (vertragId.isEmpty())
        return;
    m_counters.contracts = true;
    m_tabBits |= TabVertraege;
    ApplyTabVisibility(QStringLiteral("Verträge"));
    (void)LoadKundeVertraege(KundenID());
    (void)OpenVertragFrame(KundenID(), vertragId);
}

// Copies the prescription of the current list row. An empty list, a closed dataset or an unsaved
// customer ends the call before the dialog.
void TFRAME_Kundenstammdaten_ZorvDevCtrl::DupliziereRezept()
{
    PrescriptionDialogs* dialogs = PrescriptionDialogs::Installed();
    Dataset& current = m_rezepte->ClientDataSet_Rezepte_Aktuell();
    if (!dialogs || m_newKunde || !m_kunde->active() || !current.active() || current.isEmpty())
        return;
    // The site is taken from the row, not from the session, so it is that of the source
    // prescription.
    const QString copyId = dialogs->DuplicateRezept(this, current.fieldByName(QStringLiteral("Rezept_ID")).asString(),
                                                    current.fieldByName(QStringLiteral("Standort_ID")).asInteger(),
                                                    KundeDisplayName(KundeNachname(), KundeVorname()));
    if (copyId.isEmpty())
        return;
    (void)LoadKundeRezepte(KundenID());
    (void)current.locate(QStringLiteral("Rezept_ID"), copyId);
    (void)OpenRezeptById(copyId);
}

void TFRAME_Kundenstammdaten_ZorvDevCtrl::CloseActiveRezept()
{
    // The index is read once and serves both to find the frame and to close it, so the question in
    // between refers to the same tab.
    const int index = m_rezeptTabs->CurrentIndex();
    PrescriptionFrame* frame = AsRezeptFrame(m_rezeptTabs->Frame(index));
    // The overview page is no prescription frame, so it is not closed here.
    if (!frame)
        return;
    if (IsEditing(frame->ADOQuery_Rezept())) {
        const DlgButton answer =
            Dialogs().message(DlgType::Confirmation, QString(), QStringLiteral("Änderung der Rezeptdaten Speichern?"),
                              DlgButton::Yes | DlgButton::No | DlgButton::Abort);
        // Yes saves and closes, No closes without saving, and everything else, such as Abort,
        // keeps the tab open. It also stays open when Yes was chosen but saving fails, so the
        // input is not lost.
        if (answer != DlgButton::Yes && answer != DlgButton::No)
            return;
        if (answer == DlgButton::Yes && !frame->SaveRezept())
            return;
    }
    m_rezeptTabs->Close(index);
}

// ---- save, cancel, print

bool TFRAME_Kundenstammdaten_ZorvDevCtrl::SaveAllRezepte()
{
    bool all = true;
    for (QWidget* widget : m_rezeptTabs->Frames()) {
        // SaveRezept stands to the left of &&, so it runs even after an earlier failure. Results
        // of true, false, true mean three saves and an overall false; with no open tab the answer
        // is true.
        if (PrescriptionFrame* frame = AsRezeptFrame(widget))
            all = frame->SaveRezept() && all;
    }
    return all;
}

bool TFRAME_Kundenstammdaten_ZorvDevCtrl::SaveAllVertraege()
{
    bool all = true;
    for (QWidget* widget : m_vertragTabs->Frames()) {
        // The same order as for prescriptions: a contract that cannot be saved does not keep the
        // following ones from being saved.
        if (ContractFrame* frame = AsVertragFrame(widget))
            all = frame->SaveVertrag() && all;
    }
    return all;
}

void TFRAME_Kundenstammdaten_ZorvDevCtrl::CancelAllRezepte()
{
    for (QWidget* widget : m_rezeptTabs->Frames()) {
        // The result is dropped on purpose, so one frame that cannot cancel does not hold up the
        // rest.
        if (PrescriptionFrame* frame = AsRezeptFrame(widget))
            (void)frame->CancelRezeptChanges();
    }
}

void TFRAME_Kundenstammdaten_ZorvDevCtrl::CancelAllVertraege()
{
    for (QWidget* widget : m_vertragTabs->Frames()) {
        // Contracts are read again from the database instead of being cancelled.
        if (ContractFrame* frame = AsVertragFrame(widget))
            frame->ReloadVertrag();
    }
}

// Reaches the contracts that are open now; one opened later loads its data through
// OpenVertragFrame.
void TFRAME_Kundenstammdaten_ZorvDevCtrl::BankverbindungenAnVertraege()
{
    for (QWidget* widget : m_vertragTabs->Frames()) {
        if (ContractFrame* frame = AsVertragFrame(widget))
            frame->BankverbindungenGeaendert();
    }
}

// Offers the data of the current prescription tab and of the current contract tab to the reports.
// The two hosts keep separate current tabs, so both can contribute to one print; other open tabs
// do not.
void TFRAME_Kundenstammdaten_ZorvDevCtrl::AddServiceTabReports()
{
    if (PrescriptionFrame* frame = ActiveRezeptFrame()) {
        const QString name = frame->ReportDatasetName();
        AddReportDataSet(name, &frame->ADOQuery_Rezept());
        if (IsRehaKind(frame->RezeptArtID())) {
            // The visit history exists for rehab kinds and is loaded on demand, at the first print
            // if nothing has loaded it before. The ids come from the record itself.
            if (!frame->RezeptverlaufLoaded()) {
                Dataset& rezept = frame->ADOQuery_Rezept();
                frame->LoadRezeptverlauf(rezept.fieldByName(QStringLiteral("StandortID")).asString(),
                                         rezept.fieldByName(QStringLiteral("Rezept_ID")).asString());
            }
            AddReportDataSet(QStringLiteral("Besuchsverlauf"), &frame->ClientDataSet_Rezeptverlauf());
        }
        addBuiltInReports(frame->BuiltInReports());
    }
    if (ContractFrame* frame = ActiveVertragFrame()) {
        AddReportDataSet(QStringLiteral("Vertragsdaten"), &frame->Vertragsdaten());
        AddReportDataSet(QStringLiteral("Vertragsleistungen"), &frame->Vertragsleistungen());
        AddReportDataSet(QStringLiteral("Vertragskosten"), &frame->Vertragskosten());
        addBuiltInReports(frame->BuiltInReports());
    }
}

void TFRAME_Kundenstammdaten_ZorvDevCtrl::addBuiltInReports(const std::vector<PrescriptionReportText>& reports)
{
    // The object name made of "Report_" and the report name is the key, looked for among the
    // card's direct children. Two reports of the same name therefore count as one, and the first
    // stays.
    for (const PrescriptionReportText& report : reports) {
        // The reports of a kind are added once, with the first of its tabs printed.
        if (!findChild<ZorvDevReport*>(QStringLiteral("Report_") + report.name, Qt::FindDirectChildrenOnly))
            (void)AddBuiltInReportText(*this, report.name, report.definition);
    }
}

// ---- owner sides

void TFRAME_Kundenstammdaten_ZorvDevCtrl::OwnerExtRefresh()
{
    ExtRefreshExecute();
}

QString TFRAME_Kundenstammdaten_ZorvDevCtrl::KundeVorname() const
{
    return m_kunde->active() ? m_kunde->fieldByName(QStringLiteral("Name_1")).asString() : QString();
}

QString TFRAME_Kundenstammdaten_ZorvDevCtrl::KundeNachname() const
{
    return m_kunde->active() ? m_kunde->fieldByName(QStringLiteral("Name_2")).asString() : QString();
}

// Finds the tab by its frame widget, not by position, so the caption reaches the right tab even
// after others were closed.
void TFRAME_Kundenstammdaten_ZorvDevCtrl::SetVertragTabCaption(QWidget* frame, const QString& caption)
{
    m_vertragTabs->SetCaption(m_vertragTabs->IndexOf(frame), caption);
}

// Reads what the control shows: for a combo box the visible entry, not the data behind it. A null
// result of the search passes through the casts and ends as an empty string.
QString TFRAME_Kundenstammdaten_ZorvDevCtrl::KundeControlText(const QString& controlName) const
{
    const QWidget* control = findChild<QWidget*>(controlName);
    if (const auto* edit = qobject_cast<const QLineEdit*>(control))
        return edit->text();
    if (const auto* box = qobject_cast<const QComboBox*>(control))
        return box->currentText();
    if (const auto* date = qobject_cast<const QDateEdit*>(control))
        return date->text();
    return {};
}

// Knows two names and returns null for others, so a caller has to test the result. The pointer
// leads to the card's own dataset, not to a copy.
Dataset* TFRAME_Kundenstammdaten_ZorvDevCtrl::KontaktListe(const QString& datasetName)
{
    if (datasetName == QLatin1String("ClientDataSet_TelFaxMo"))
        return m_telFaxMo;
    if (datasetName == QLatin1String("ClientDataSet_Internet"))
        return m_internet;
    return nullptr;
}

// ---- compact headers

QString TFRAME_Kundenstammdaten_ZorvDevCtrl::PersonText() const
{
    const bool loaded = m_kunde->active() && !m_kunde->isEmpty();
    return KundePersonLine(KundeNachname(), KundeVorname(), loaded);
}

QString TFRAME_Kundenstammdaten_ZorvDevCtrl::AddressText() const
{
    const bool loaded = m_kunde->active() && !m_kunde->isEmpty();
    // Without a customer row the fields are not touched; the formatter gets empty parts and two
    // false flags.
    if (!loaded)
        return KundeAddressLines({}, {}, {}, false, false);
    const QVariant ortId = m_kunde->fieldByName(QStringLiteral("Ort_ID")).value();
    // The place comes from the global places, or from the card's place list without them.
    auto place = [this, &ortId](const char* field) {
        // A field of that name in the customer record has priority. Without it the place list is
        // searched by Ort_ID, and a closed list gives an empty string.
        if (const Field* lookup = m_kunde->findField(QLatin1String(field)))
            return lookup->asString();
        return m_orte->active() ? m_orte->lookup(QStringLiteral("Ort_ID"), {ortId}, QLatin1String(field)).toString()
                                : QString();
    };
    // The first flag tells whether a place is assigned at all: a null Ort_ID gives false even
    // though the customer is loaded.
    return KundeAddressLines(place("PLZ"), place("Ort"), m_kunde->fieldByName(QStringLiteral("Strasse")).asString(),
                             !m_kunde->fieldByName(QStringLiteral("Ort_ID")).isNull(), true);
}

void TFRAME_Kundenstammdaten_ZorvDevCtrl::AddKundeKompakt(QWidget* sheet, QGridLayout* grid)
{
    const QString name = sheet->objectName() + QStringLiteral("_NKF");
    if (!KundeKompakt(sheet->objectName())) {
        // The sheet is the parent and deletes the header with itself; m_kompakte just watches it.
        auto* header = new TFRAME_Kunde_Kompakt(sheet);
        header->setObjectName(name);
        grid->addWidget(header, 0, 0);
        m_kompakte.emplace_back(header);
    }
    RefreshKundeKompakt();
}

void TFRAME_Kundenstammdaten_ZorvDevCtrl::RefreshKundeKompakt()
{
    // For a customer not yet stored the headers keep their present text.
    if (m_newKunde)
        return;
    // Both texts are built once before the loop, so the sheets show the same person and address.
    const QString person = PersonText();
    const QString anschrift = AddressText();
    for (const QPointer<TFRAME_Kunde_Kompakt>& header : m_kompakte) {
        if (header)
            header->SetKunde(person, anschrift);
    }
}

// The search goes through nested children, which is why a header inside a sheet is found from the
// card. Null means that the sheet has no header yet.
TFRAME_Kunde_Kompakt* TFRAME_Kundenstammdaten_ZorvDevCtrl::KundeKompakt(const QString& sheetName) const
{
    return findChild<TFRAME_Kunde_Kompakt*>(sheetName + QStringLiteral("_NKF"));
}

/*
 * Manages the prescription and contract tabs of the customer card: opens or reselects them,
 * creates and copies records through dialogs, and passes saving, cancelling and printing on to the
 * open frames. Frames come from installed factories and are found again by object name, a fixed
 * prefix plus the record id; the overview sits at index 0 and frames follow from 1. Dialogs hand
 * back only an id, after which the overview is reloaded and the record opened by that id. Tabs
 * open only for a saved customer whose master data are loaded, and UpdateServiceTabActions derives
 * the action states from the current tab, the focus and the installed parts.
 */
#include "customers/card/service_tabs.h"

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
#include "customers/card/card_sql.h"
#include "customers/card/card_tab_host.h"
#include "customers/card/contracts_overview.h"
#include "customers/card/customer_card.h"
#include "customers/card/kvk_page.h"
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

PrescriptionFrame* AsRezeptFrame(QWidget* frame)
{
    // The page may be the overview or null, and the cast then yields null, so callers test the
    // result before using it.
    return dynamic_cast<PrescriptionFrame*>(frame);
}

ContractFrame* AsVertragFrame(QWidget* frame)
{
    return dynamic_cast<ContractFrame*>(frame);
}

// Mutes a prescription frame's change notification for the scope and restores what it was.
class MutedFrame {
public:
    // The earlier state is read before muting. Where scopes are nested, the inner one thus
    // restores "muted" and only the outer one turns notifications on again.
    explicit MutedFrame(PrescriptionFrame& frame) : m_frame(frame), m_was(frame.NotificationsMuted())
    {
        m_frame.SetNotificationsMuted(true);
    }
    ~MutedFrame() { m_frame.SetNotificationsMuted(m_was); }
    // A copy would restore the state a second time, possibly while the original scope is still
    // meant to mute.
    MutedFrame(const MutedFrame&) = delete;
    MutedFrame& operator=(const MutedFrame&) = delete;

private:
    PrescriptionFrame& m_frame;
    bool m_was;
};

} // namespace

// The card is the QObject parent and owns this object, which is why references to the card and its
// form can be kept.
CustomerServiceTabs::CustomerServiceTabs(TFRAME_Kundenstammdaten_ZorvDevCtrl& card,
                                         Ui::TFRAME_Kundenstammdaten_ZorvDevCtrl& ui)
    : QObject(&card), m_card(card), m_ui(ui),
      m_rezeptTabs(new CardTabHost(ui.TabSet_Rezepte, ui.PageControl_Rezepte, &card)),
      m_vertragTabs(new CardTabHost(ui.TabSet_Vertraege, ui.PageControl_Vertraege, &card))
{
    // The host asks for the colour of a page by its widget. A page that is no prescription frame
    // gets an invalid QColor, meaning that it sets no colour of its own.
    m_rezeptTabs->FrameColor = [](QWidget* frame) {
        PrescriptionFrame* rezept = AsRezeptFrame(frame);
        return rezept ? rezept->BackgroundColor() : QColor();
    };
    m_vertragTabs->FrameColor = [](QWidget* frame) {
        ContractFrame* vertrag = AsVertragFrame(frame);
        return vertrag ? vertrag->BackgroundColor() : QColor();
    };

    using ListFrames::AddFrameAction;
    AddFrameAction(m_card, "Action_Neu_Rezept", QStringLiteral("Neues Rezept erfassen"), [this] { NeuesRezept(); });
    AddFrameAction(m_card, "Action_Neu_Vertrag", QStringLiteral("Neuen Vertrag erfassen"), [this] { NeuerVertrag(); });
    AddFrameAction(m_card, "Action_CloseActiveRezept", QStringLiteral("Aktive Verordnung schließen"),
                   [this] { CloseActiveRezept(); });
    AddFrameAction(m_card, "Action_SetKassenNummerActiveRezept",
                   QStringLiteral("Kassendaten aus Stammdaten übernehmen"), [this] {
                       // The state is computed anew at the moment of triggering, since the tab or
                       // the record may have changed since the last update. A record with
                       // korrigiert = 1 is thus left untouched.
                       UpdateServiceTabActions();
                       if (!m_card.Action(QStringLiteral("Action_SetKassenNummerActiveRezept"))->isEnabled())
                           return;
                       // No question is asked here, because choosing the action already states the
                       // wish.
                       if (PrescriptionFrame* frame = ActiveRezeptFrame())
                           TakeOverKassenDaten(frame->ADOQuery_Rezept(), false);
                   });
    AddFrameAction(m_card, "Action_Rezept_Duplikation", QStringLiteral("Duplikation - Änderung IK - mit VRE-Übernahme"),
                   [this] { DupliziereRezept(); });
    // Runs last because it looks up the actions registered above by name. It also sets
    // Action_Load_Kunde_Rezept, which the prescriptions overview registers, so that overview has
    // to be built earlier.
    UpdateServiceTabActions();
}

void CustomerServiceTabs::UpdateServiceTabActions()
{
    // All three conditions are needed: a prescription tab can stay selected while another sheet of
    // the card is in front, and the overview at index 0 is no frame.
    const bool rezeptTab = m_ui.PageControl_Kunde->currentWidget() == m_ui.TabSheet_Rezepte &&
                           m_rezeptTabs->CurrentIndex() >= 1 && ActiveRezeptFrame();
    bool korrigiert = false;
    if (PrescriptionFrame* frame = rezeptTab ? ActiveRezeptFrame() : nullptr) {
        Dataset& rezept = frame->ADOQuery_Rezept();
        // A closed dataset or a record without the field counts as not corrected, which leaves the
        // take-over enabled.
        const Field* field = rezept.active() ? rezept.findField(QStringLiteral("korrigiert")) : nullptr;
        korrigiert = field && field->asInteger() == 1;
    }
    m_card.Action(QStringLiteral("Action_CloseActiveRezept"))->setEnabled(rezeptTab);
    m_card.Action(QStringLiteral("Action_SetKassenNummerActiveRezept"))->setEnabled(rezeptTab && !korrigiert);
    // Duplicating copies the current row of the unfinished list, so it is offered only while that
    // list has the focus.
    m_card.Action(QStringLiteral("Action_Rezept_Duplikation"))
        ->setEnabled(PrescriptionDialogs::Installed() &&
                     QApplication::focusWidget() == m_card.RezeptUebersicht()->ZorvDevDbGrid_Rezepte_Aktuell());
    // Creating needs the dialog and the frame factory, because a new record is opened as a tab
    // right away. Opening an existing record needs the factory alone.
    m_card.Action(QStringLiteral("Action_Neu_Rezept"))
        ->setEnabled(PrescriptionDialogs::Installed() && PrescriptionFrameFactory::Installed());
    m_card.Action(QStringLiteral("Action_Neu_Vertrag"))
        ->setEnabled(NewContractDialog::Installed() && ContractFrameFactory::Installed());
    m_card.Action(QStringLiteral("Action_Load_Kunde_Rezept"))->setEnabled(PrescriptionFrameFactory::Installed());
    m_card.Action(QStringLiteral("Action_Load_Kunde_Vertrag"))->setEnabled(ContractFrameFactory::Installed());
}

// ---- opening tabs

bool CustomerServiceTabs::OpenRezeptFrame(const QString& kundenId, const QString& rezeptId, int formVersion,
                                          int rezeptArtId)
{
    if (m_card.IsNewKunde() || !m_card.ADOQuery_Kunde_Stammdaten().active())
        return false;
    // The name is the key for finding the tab again. RezeptFrame builds it the same way, so the
    // prefix must match in both places.
    const QString name = QStringLiteral("RezeptFrame_") + rezeptId;
    if (const int index = m_rezeptTabs->IndexOf(name); index > 0) {
        // An open tab is only brought forward and not loaded again, so edits in it are kept.
        m_rezeptTabs->Select(index);
    } else {
        PrescriptionFrameFactory* factory = PrescriptionFrameFactory::Installed();
        if (!factory)
            return false;
        // Kinds outside rehabilitation have a single frame, so their stored version is ignored:
        // kind 3 with FormVersion 2 asks the factory for version 0. Kind 1 with version 0 stops at
        // the message below instead.
        const int version = IsRehaKind(rezeptArtId) ? formVersion : 0;
        if (IsRehaKind(rezeptArtId) && !HasEditorFormVersion(rezeptArtId, version)) {
            ShowError(UnknownFormVersionText(rezeptId, formVersion));
            return false;
        }
        // The rules may allow a pair for which the installed factory has no frame, so the factory
        // is asked as well.
        if (!factory->HasRezeptFrame(rezeptArtId, version))
            return false;
        PrescriptionFrame* frame = factory->CreateRezeptFrame(&m_card, rezeptArtId, version);
        if (!frame)
            return false;
        QWidget* widget = frame->FrameWidget();
        // The name is set before the widget joins the tabs, so IndexOf can find it from the start.
        widget->setObjectName(name);
        const RezeptTabTexts texts = RezeptTabTextsFor(rezeptArtId);
        if (QLabel* title = frame->Label_Titel())
            title->setText(texts.title);
        if (QLabel* subtitle = frame->Label_Untertitel()) {
            subtitle->setText(texts.subtitle);
            // An empty subtitle is hidden so that it takes no room; kinds 1 and 2 have none.
            subtitle->setVisible(!texts.subtitle.isEmpty());
        }
        // The caption starts with the kind's text, such as "Reharezept - ", because the issue date
        // is known only after loading. It is then set again with the date appended.
        const int tab = m_rezeptTabs->Add(widget, texts.tab);
        // The frame looks up the card fields of its insurance-card row among all of the
        // customer's rows; a row being edited on the card is kept.
        if (const Dataset& kvk = m_card.ClientDataSet_KVK(); !kvk.active() || !IsEditing(kvk))
            (void)m_card.KvkPage().LoadKVKDaten(kundenId);
        if (frame->LoadRezept(kundenId, QString::number(Session().standort), rezeptArtId, rezeptId)) {
            Dataset& rezept = frame->ADOQuery_Rezept();
            m_rezeptTabs->SetCaption(tab,
                                     texts.tab + rezept.fieldByName(QStringLiteral("Ausstellungsdatum")).displayText());
        }
    }
    // Also runs for a tab that was already open, since the user may be on another sheet of the
    // card.
    m_card.RevealSheets(TabRezepte, QStringLiteral("Rezepte"));
    m_ui.TabSheet_Rezepte->setFocus();
    return true;
}

bool CustomerServiceTabs::OpenVertragFrame(const QString& kundenId, const QString& vertragId)
{
    if (m_card.IsNewKunde() || !m_card.ADOQuery_Kunde_Stammdaten().active())
        return false;
    const QString name = QStringLiteral("VertragFrame_") + vertragId;
    if (const int index = m_vertragTabs->IndexOf(name); index > 0) {
        m_vertragTabs->Select(index);
    } else {
        ContractFrameFactory* factory = ContractFrameFactory::Installed();
        ContractFrame* frame = factory ? factory->CreateVertragFrame(&m_card) : nullptr;
        if (!frame)
            return false;
        QWidget* widget = frame->FrameWidget();
        widget->setObjectName(name);
        // Unlike a prescription, a contract is loaded before it becomes a tab, so a failed load
        // leaves no tab behind. The widget is in no tab at that point and has to be deleted here.
        if (!frame->LoadVertrag(kundenId, QString::number(Session().standort), vertragId)) {
            delete widget;
            return false;
        }
        m_vertragTabs->Add(widget, QString());
        // The frame writes its own caption, which needs the tab to exist, so it is added with an
        // empty text first.
        frame->UpdateTabCaption();
    }
    m_card.RevealSheets(TabVertraege, QStringLiteral("Verträge"));
    m_ui.TabSheet_Vertraege->setFocus();
    return true;
}

bool CustomerServiceTabs::OpenRezeptById(const QString& rezeptId)
{
    // The kind follows from the id's prefix alone. Contract ids and unknown prefixes are refused
    // before anything is loaded.
    const RkvTarget target = RkvTargetOf(rezeptId);
    if (target.kind != RkvTarget::Rezept)
        return false;
    (void)m_card.LoadKundeRezepte(m_card.KundenID());
    const SessionContext context = Session();
    // Only rehabilitation kinds need the query. If it finds no row, the empty value converts to 0,
    // and OpenRezeptFrame then reports an unknown form version unless the tab is already open.
    int formVersion = 0;
    if (IsRehaKind(target.rezeptArtId))
        formVersion = context.connection().scalar(SqlRezeptFormVersion(rezeptId, context.standort)).toInt();
    return OpenRezeptFrame(m_card.KundenID(), rezeptId, formVersion, target.rezeptArtId);
}

PrescriptionFrame* CustomerServiceTabs::RezeptFrame(const QString& rezeptId) const
{
    return AsRezeptFrame(m_rezeptTabs->Frame(m_rezeptTabs->IndexOf(QStringLiteral("RezeptFrame_") + rezeptId)));
}

PrescriptionFrame* CustomerServiceTabs::ActiveRezeptFrame() const
{
    // Null while the overview is in front, which callers use as the test for "no prescription
    // open".
    return AsRezeptFrame(m_rezeptTabs->CurrentFrame());
}

ContractFrame* CustomerServiceTabs::VertragFrame(const QString& vertragId) const
{
    // Relies on the object name that OpenVertragFrame gives the widget.
    return AsVertragFrame(m_vertragTabs->Frame(m_vertragTabs->IndexOf(QStringLiteral("VertragFrame_") + vertragId)));
}

ContractFrame* CustomerServiceTabs::ActiveVertragFrame() const
{
    return AsVertragFrame(m_vertragTabs->CurrentFrame());
}

// ---- actions

void CustomerServiceTabs::TakeOverKassenDaten(Dataset& rezept, bool ask)
{
    // Without an insurance-card row there is nothing to take over, and a closed record could not
    // receive it.
    if (!m_card.KvkPage().HasKVKDaten() || !rezept.active())
        return;
    const Dataset& kvk = m_card.ClientDataSet_KVK();
    const QString name = kvk.fieldByName(QStringLiteral("Kassenname")).asString();
    const QString number = kvk.fieldByName(QStringLiteral("KK_Nummer")).asString();
    // Any answer other than Yes, including closing the dialog, leaves the record as it was.
    if (ask && Dialogs().message(DlgType::Confirmation, QString(), KassenDatenFrage(name, number),
                                 DlgButton::Yes | DlgButton::No) != DlgButton::Yes)
        return;
    // A record already being edited or inserted is used as it is, so the user's other pending
    // changes stay in the same edit.
    if (rezept.state() == DatasetState::Browse)
        rezept.edit();
    // In the editor frames the insurer number is looked up by KVK_ID; a record that stores it
    // takes it as well.
    if (Field* kasse = rezept.findField(QStringLiteral("KassenNummer")); kasse && kasse->fieldKind() == FieldKind::Data)
        kasse->setValue(number);
    // KVK_ID is written in every case, as it ties the prescription to the card row; the number
    // above is stored only where the record has a data field for it.
    rezept.fieldByName(QStringLiteral("KVK_ID")).setValue(kvk.fieldByName(QStringLiteral("KVK_ID")).value());
    // The values are not posted. The record stays in edit state until the tab is saved, and
    // NeuesRezept tests exactly this afterwards.
    rezept.updateRecord();
}

void CustomerServiceTabs::NeuesRezept()
{
    // Comes first because the dialog stores the prescription under the customer's id.
    m_card.RequireSavedKunde();
    PrescriptionDialogs* dialogs = PrescriptionDialogs::Installed();
    if (!dialogs || !m_card.ADOQuery_Kunde_Stammdaten().active())
        return;
    const SessionContext context = Session();
    const QString rezeptId = dialogs->NewRezept(&m_card, m_card.KundenID(), QString::number(context.standort),
                                                m_card.PersonText(), m_card.AddressText());
    // An empty id means that no prescription was created, so counters, lists and tabs stay
    // unchanged.
    if (rezeptId.isEmpty())
        return;
    // The new record is noted directly instead of counting again, before the sheets are revealed.
    m_card.Counters().prescriptions = true;
    m_card.RevealSheets(TabAnamnese | TabRezepte, QStringLiteral("Rezepte"));
    (void)m_card.LoadKundeRezepte(m_card.KundenID());
    (void)m_card.RezeptUebersicht()->ClientDataSet_Rezepte_Aktuell().locate(QStringLiteral("Rezept_ID"), rezeptId);
    // If no tab can be opened, the prescription still exists and stands in the reloaded overview;
    // only the defaults and insurer data are not filled in.
    if (!OpenRezeptById(rezeptId))
        return;
    PrescriptionFrame* frame = RezeptFrame(rezeptId);
    if (!frame)
        return;
    frame->FrameWidget()->setFocus();
    {
        // Defaults and insurer data are set by the program, so the frame must not report them as
        // the user's changes. The mute ends with this block, and the card is told explicitly below
        // if the record is still being edited.
        const MutedFrame muted(*frame);
        if (AppliesNewRezeptDefaults(frame->RezeptArtID(), frame->FormVersion()))
            frame->ApplyNewRezeptDefaults();
        // Here the question is asked, because the user wanted a new prescription and has not yet
        // said anything about the insurer data.
        TakeOverKassenDaten(frame->ADOQuery_Rezept(), true);
    }
    // The insurer data wait in the record until the prescription is saved: the card must know,
    // or closing it would drop them without a question.
    if (IsEditing(frame->ADOQuery_Rezept()))
        m_card.SetDataChanged(true);
}

void CustomerServiceTabs::NeuerVertrag()
{
    m_card.RequireSavedKunde();
    NewContractDialog* dialog = NewContractDialog::Installed();
    // The factory is checked before the dialog appears, so that no contract is created that could
    // not be opened afterwards.
    if (!dialog || !ContractFrameFactory::Installed() || !m_card.ADOQuery_Kunde_Stammdaten().active())
        return;
    const QString vertragId = dialog->NewVertrag(&m_card, m_card.KundenID(), QString::number(Session().standort),
                                                 m_card.PersonText(), m_card.AddressText());
    // An empty id ends the action before any counter or sheet is touched.
    if (vertragId.isEmpty())
        return;
    m_card.Counters().contracts = true;
    m_card.RevealSheets(TabVertraege, QStringLiteral("Verträge"));
    (void)m_card.LoadKundeVertraege(m_card.KundenID());
    (void)OpenVertragFrame(m_card.KundenID(), vertragId);
}

void CustomerServiceTabs::DupliziereRezept()
{
    PrescriptionDialogs* dialogs = PrescriptionDialogs::Installed();
    Dataset& current = m_card.RezeptUebersicht()->ClientDataSet_Rezepte_Aktuell();
    // The action can be triggered at a moment when the list has no row, so everything the copy
    // reads is checked here.
    if (!dialogs || m_card.IsNewKunde() || !m_card.ADOQuery_Kunde_Stammdaten().active() || !current.active() ||
        current.isEmpty())
        return;
    // The location comes from the copied row, not from the session. The returned id leads through
    // the same steps as for a new prescription: reload the list, move to the copy, open its tab.
    const QString copyId =
        dialogs->DuplicateRezept(&m_card, current.fieldByName(QStringLiteral("Rezept_ID")).asString(),
                                 current.fieldByName(QStringLiteral("Standort_ID")).asInteger(),
                                 KundeDisplayName(m_card.KundeNachname(), m_card.KundeVorname()));
    if (copyId.isEmpty())
        return;
    (void)m_card.LoadKundeRezepte(m_card.KundenID());
    (void)current.locate(QStringLiteral("Rezept_ID"), copyId);
    (void)OpenRezeptById(copyId);
}

void CustomerServiceTabs::CloseActiveRezept()
{
    // The index is taken once, before any question, so that the tab that was asked about is also
    // the one closed.
    const int index = m_rezeptTabs->CurrentIndex();
    PrescriptionFrame* frame = AsRezeptFrame(m_rezeptTabs->Frame(index));
    // The overview is no prescription frame, so it cannot be closed this way.
    if (!frame)
        return;
    // Only a record in edit state leads to a question. Yes saves and then closes, No closes
    // without saving, and Abort or closing the dialog keeps the tab.
    if (IsEditing(frame->ADOQuery_Rezept())) {
        const DlgButton answer =
            Dialogs().message(DlgType::Confirmation, QString(), QStringLiteral("Änderung der Rezeptdaten Speichern?"),
                              DlgButton::Yes | DlgButton::No | DlgButton::Abort);
        if (answer != DlgButton::Yes && answer != DlgButton::No)
            return;
        // If saving fails the tab stays open, because closing it would lose the entries.
        if (answer == DlgButton::Yes && !frame->SaveRezept())
            return;
        // Saved values can change what the overview lists; after No there is nothing new to read.
        if (answer == DlgButton::Yes)
            ReloadRezeptUebersicht();
    }
    m_rezeptTabs->Close(index);
}

// ---- save, cancel, print

bool CustomerServiceTabs::SaveAllRezepte()
{
    bool all = true;
    bool any = false;
    for (QWidget* widget : m_rezeptTabs->Frames()) {
        if (PrescriptionFrame* frame = AsRezeptFrame(widget)) {
            // SaveRezept stands before the "and", so it is called for every tab even after one has
            // failed. With three tabs and a failure in the second, the third is still saved and
            // the result is false.
            all = frame->SaveRezept() && all;
            any = true;
        }
    }
    // The overview lists what a tab saved (the approval's period), not what it read before.
    if (any)
        ReloadRezeptUebersicht();
    return all;
}

void CustomerServiceTabs::ReloadRezeptUebersicht()
{
    CustomerPrescriptionsOverview* overview = m_card.RezeptUebersicht();
    // Lists that have not been read yet show nothing outdated, so no query is spent on them.
    if (!overview->Loaded())
        return;
    Dataset& current = overview->ClientDataSet_Rezepte_Aktuell();
    // The id is copied before the reload discards the rows. An empty list gives an invalid value,
    // and no row is then looked for afterwards.
    const QVariant at = current.isEmpty() ? QVariant() : current.fieldByName(QStringLiteral("Rezept_ID")).value();
    if (m_card.LoadKundeRezepte(m_card.KundenID()) && at.isValid())
        (void)current.locate(QStringLiteral("Rezept_ID"), at);
}

// As with the prescriptions, each contract is saved even if an earlier one failed, and the result
// is true only if all succeeded. No open contract also gives true, so the save can go on.
bool CustomerServiceTabs::SaveAllVertraege()
{
    bool all = true;
    for (QWidget* widget : m_vertragTabs->Frames()) {
        if (ContractFrame* frame = AsVertragFrame(widget))
            all = frame->SaveVertrag() && all;
    }
    return all;
}

void CustomerServiceTabs::CancelAllRezepte()
{
    for (QWidget* widget : m_rezeptTabs->Frames()) {
        // Every open tab is reset, not just the one in front, because cancelling applies to the
        // whole card.
        if (PrescriptionFrame* frame = AsRezeptFrame(widget))
            (void)frame->CancelRezeptChanges();
    }
}

void CustomerServiceTabs::CancelAllVertraege()
{
    for (QWidget* widget : m_vertragTabs->Frames()) {
        // Contracts are reset by reading them again, so the frames show the stored state
        // afterwards.
        if (ContractFrame* frame = AsVertragFrame(widget))
            frame->ReloadVertrag();
    }
}

// Passes the news of changed bank details to each open contract tab, whichever sheet is in front;
// what follows from it is up to the frame.
void CustomerServiceTabs::BankverbindungenAnVertraege()
{
    for (QWidget* widget : m_vertragTabs->Frames()) {
        if (ContractFrame* frame = AsVertragFrame(widget))
            frame->BankverbindungenGeaendert();
    }
}

void CustomerServiceTabs::AddServiceTabReports()
{
    // The selected prescription tab and the selected contract tab both contribute, whichever sheet
    // is in front. If an overview is selected, nothing is added for that side.
    if (PrescriptionFrame* frame = ActiveRezeptFrame()) {
        const QString name = frame->ReportDatasetName();
        m_card.AddReportDataSet(name, &frame->ADOQuery_Rezept());
        if (IsRehaKind(frame->RezeptArtID())) {
            // The visit history is read only when printing first needs it, and it has to be loaded
            // before its dataset is offered to the reports. The location and id come from the
            // prescription record itself.
            if (!frame->RezeptverlaufLoaded()) {
                Dataset& rezept = frame->ADOQuery_Rezept();
                frame->LoadRezeptverlauf(rezept.fieldByName(QStringLiteral("StandortID")).asString(),
                                         rezept.fieldByName(QStringLiteral("Rezept_ID")).asString());
            }
            m_card.AddReportDataSet(QStringLiteral("Besuchsverlauf"), &frame->ClientDataSet_Rezeptverlauf());
        }
        AddBuiltInReports(frame->BuiltInReports());
    }
    if (ContractFrame* frame = ActiveVertragFrame()) {
        // These names are fixed, unlike a prescription's, which the frame supplies.
        m_card.AddReportDataSet(QStringLiteral("Vertragsdaten"), &frame->Vertragsdaten());
        m_card.AddReportDataSet(QStringLiteral("Vertragsleistungen"), &frame->Vertragsleistungen());
        m_card.AddReportDataSet(QStringLiteral("Vertragskosten"), &frame->Vertragskosten());
        AddBuiltInReports(frame->BuiltInReports());
    }
}

void CustomerServiceTabs::AddBuiltInReports(const std::vector<PrescriptionReportText>& reports)
{
    // If two tabs of a kind bring the same report, the first adds it and the second finds it among
    // the card's direct children and skips it. The check therefore depends on added reports being
    // named "Report_" plus their name.
    for (const PrescriptionReportText& report : reports) {
        // The reports of a kind are added once, with the first of its tabs printed.
        if (!m_card.findChild<ZorvDevReport*>(QStringLiteral("Report_") + report.name, Qt::FindDirectChildrenOnly))
            (void)AddBuiltInReportText(m_card, report.name, report.definition);
    }
}

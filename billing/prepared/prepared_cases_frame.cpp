/*
 * Runs the screen that lists prepared prescriptions, lets the user tick rows and sends them to a
 * billing run or to digital signing. The filter controls are gathered by CurrentQuery, Refresh
 * reopens m_cases with the resulting SQL, and CalcFields derives the display columns row by row.
 * The SEL column holds the ticks, which SelectedCases turns into the cases for the details dialog
 * and the run. Choosing an IK also takes m_ikLock, and a refresh gives that lock back unless the
 * IK is to be kept and is still offered. OpenList has to come first, because the refreshes on
 * showing and on request wait for m_opened.
 */
#include "billing/prepared/prepared_cases_frame.h"

#include <QAction>
#include <QApplication>
#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QHash>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QSplitter>
#include <QToolButton>

#include <array>
#include <cstdint>

#include "billing/run/billing_run.h"
#include "billing/run/billing_run_dialog.h"
#include "billing/run/details/billing_details_dialog.h"
#include "billing/run/signatures/billing_signature_dialog.h"
#include "components/calendar/date_box.h"
#include "components/grid/db_grid.h"
#include "components/grid/grid_designer.h"
#include "components/grid/grid_sort_text.h"
#include "components/panels/panel_image_list.h"
#include "components/signature/signature_marks.h"
#include "data/core/db_connection.h"
#include "data/core/db_error.h"
#include "data/core/dialogs.h"
#include "data/core/scope_guard.h"
#include "data/dataset/dataset_helpers.h"
#include "data/domain/check_ar.h"
#include "data/domain/prescription_kinds.h"
#include "data/session/login_check.h"
#include "shell/frames/builtin_reports.h"
#include "shell/frames/screen_boundary.h"
#include "shell/navigation/customer_remarks.h"
#include "shell/session/session_context.h"
#include "shell/signatures/signature_viewer.h"
#include "shell/window/main_window_services.h"

// The resources of a static library are registered by hand, outside any namespace.
static void InitPreparedCasesReports()
{
    Q_INIT_RESOURCE(prepared_cases_reports);
}

namespace {

// This text stands at index 0 of the IK combo and means that no IK is chosen. SelectedIK tests the
// index and not the text, so the entry has to stay first.
const QString kChooseIk = QStringLiteral("(bitte auswählen)");

// The fields of CalcFields, in the order of m_calcFields.
enum PreparedCaseCalcField : std::uint8_t {
    pcIkModus,
    pcAR,
    pcStufe,
    pcRezeptArtID,
    pcUEL,
    pcLEB,
    pcCountDSig,
    pcCountAR,
    pcVOUpload,
    // From here on the fields are the calculated ones that CalcFields writes; those above are
    // query columns that it only reads.
    pcEXT,
    pcARLabel,
    pcRezeptArt,
    pcUELDisplay,
    pcLEBDisplay,
    pcDSDisplay,
    pcVOUploadDisplay,
};
// The position of a name has to equal its enumerator: pcEXT is 9 and "EXT" is the tenth name. An
// entry added to one list and not at the same place in the other would make CalcFields read or
// write the wrong columns.
constexpr std::array kPreparedCaseCalcNames = {
    "IK_Modus", "AR",  "Stufe",    "RezeptArtID", "UEL",         "LEB",         "CountDSig",  "CountAR",
    "VOUpload", "EXT", "AR_Label", "RezeptArt",   "UEL_Display", "LEB_Display", "DS_Display", "VOUpload_Display",
};

} // namespace

TFRAME_Verordnungsabrechnungen_Liste::TFRAME_Verordnungsabrechnungen_Liste(QObject* owner)
    : TFRAME_DEFAULT_LIST_ZorvDevCtrl(owner)
{
    setObjectName(QStringLiteral("FRAME_Verordnungsabrechnungen"));
    SetFrameTitle(QStringLiteral("Abrechnung - Verordnungen GKV"));
    m_cases.setObjectName(QStringLiteral("ADOQuery_RezepteAR"));
    m_cases.setParent(this);
    for (const char* name : {"EXT", "AR_Label", "RezeptArt", "UEL_Display", "LEB_Display", "DS_Display"})
        m_cases.addField(QLatin1String(name), FieldType::String, 10, FieldKind::Calculated);
    m_cases.addField(QStringLiteral("VOUpload_Display"), FieldType::Integer, 0, FieldKind::Calculated);
    m_cases.OnCalcFields = [this](Dataset& rows) { CalcFields(rows); };
    // The fields made from the columns live from an opening to the closing.
    m_cases.BeforeOpen = [this](Dataset&) { m_calcFields.clear(); };
    m_cases.BeforeClose = [this](Dataset&) { m_calcFields.clear(); };
    m_cases.AfterOpen = [](Dataset& rows) {
        for (const char* name : {"Ausstellungsdatum", "AR_Datum", "AbgebrochenAm"}) {
            if (Field* field = rows.findField(QLatin1String(name)))
                field->setDisplayFormat(QStringLiteral("dd.mm.yyyy"));
        }
    };
    // The two labels are created later, in SetupControls, which works because the constructor does
    // not open the dataset. An empty or closed list clears them, so no insurer of a former row
    // stays visible.
    m_cases.AfterScroll = [this](Dataset& rows) {
        const bool row = rows.active() && !rows.isEmpty();
        m_insurer->setText(row ? rows.fieldByName(QStringLiteral("KK_Name")).asString() : QString());
        m_location->setText(row ? rows.fieldByName(QStringLiteral("Standort")).asString() : QString());
    };
    SetupControls();
    SetupGrid();
    SetupActions();
    InitPreparedCasesReports();
    AddBuiltInReportResource(*this, QStringLiteral(":/billing/prepared/abrechnung_gkv.xml"));
}

TFRAME_Verordnungsabrechnungen_Liste::~TFRAME_Verordnungsabrechnungen_Liste()
{
    // The grid belongs to the base class and outlives the members of this class, so it has to let
    // go of m_cases before that dataset is destroyed.
    ZorvDevDbGrid_Masterdata()->SetDataSource(nullptr);
    // A destructor does not let exceptions out by default: a DataError leaving it would end the
    // program.
    try {
        UnlockBillingRun();
    } catch (const DataError&) {
        // Without a session nothing was locked that could be given back.
    }
}

void TFRAME_Verordnungsabrechnungen_Liste::SetupControls()
{
    QWidget* panel = Panel_Filter();
    panel->show();
    CheckBox_Filter_Enabled()->hide();
    panel->setMinimumWidth(240);
    panel->setMaximumWidth(320);
    // Extra width goes to the first pane of the splitter; the second keeps its size when the
    // window grows.
    Splitter_Filterpanel()->setStretchFactor(0, 1);
    Splitter_Filterpanel()->setStretchFactor(1, 0);
    auto* layout = qobject_cast<QBoxLayout*>(panel->layout());
    // Inserting at count() - 1 puts each widget before the layout's last item, which therefore
    // stays at the bottom while the controls appear in the order of these calls.
    const auto add = [layout](QWidget* widget) { layout->insertWidget(layout->count() - 1, widget); };
    const auto labelled = [&add, panel](QWidget* control, const char* name, const QString& caption) {
        control->setObjectName(QLatin1String(name));
        auto* label = new QLabel(caption, panel);
        label->setBuddy(control);
        add(label);
        add(control);
    };

    m_kind = new QComboBox(panel);
    // The index is the kind.
    m_kind->addItems(
        {QStringLiteral("(alle Verordnungen)"), FullKindName(raRehasport), FullKindName(raFunktionstraining)});
    labelled(m_kind, "ComboBoxRA", QStringLiteral("Verordnungsart"));
    m_endDate = new TDateBox(panel);
    m_endDate->setCalendarPopup(true);
    m_endDate->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    labelled(m_endDate, "DateTimePickerBisDatum", QStringLiteral("abrechnen bis einschl."));
    m_ik = new QComboBox(panel);
    m_ik->addItem(kChooseIk);
    labelled(m_ik, "ComboBoxIK", QStringLiteral("abrechnen für IK"));
    m_correction = new QComboBox(panel);
    // CurrentQuery passes the index on as it is: 0 for all, 1 for corrected, 2 for uncorrected.
    // Reordering the texts would change what the filter does.
    m_correction->addItems(
        {QStringLiteral("alle"), QStringLiteral("nur korrigierte"), QStringLiteral("nur unkorrigierte")});
    labelled(m_correction, "ComboBoxARKorr", QStringLiteral("Korrekturmodus"));
    m_standort = new QComboBox(panel);
    labelled(m_standort, "ComboBox_Standort", QStringLiteral("Standort"));

    auto* signing = new QGroupBox(QStringLiteral(" Digital signieren durch "), panel);
    signing->setObjectName(QStringLiteral("GroupBox_Dsig"));
    auto* signingLayout = new QHBoxLayout(signing);
    m_signLeader = new QToolButton(signing);
    m_signLeader->setObjectName(QStringLiteral("SpeedButton_ULDsig"));
    m_signLeader->setText(QStringLiteral("Übungsleiter"));
    m_signProvider = new QToolButton(signing);
    m_signProvider->setObjectName(QStringLiteral("SpeedButton_LEDsig"));
    m_signProvider->setText(QStringLiteral("Leistungserbringer"));
    signingLayout->addWidget(m_signLeader);
    signingLayout->addWidget(m_signProvider);
    add(signing);

    auto* details = new QGroupBox(panel);
    details->setObjectName(QStringLiteral("Panel_Details"));
    auto* detailsLayout = new QVBoxLayout(details);
    m_insurer = new QLabel(details);
    m_insurer->setObjectName(QStringLiteral("Label_KK_Name"));
    m_location = new QLabel(details);
    m_location->setObjectName(QStringLiteral("Label_Standort"));
    m_ikDescription = new QLabel(details);
    m_ikDescription->setObjectName(QStringLiteral("Label_IK_Beschreibung"));
    for (QLabel* label : {m_insurer, m_location, m_ikDescription}) {
        label->setWordWrap(true);
        detailsLayout->addWidget(label);
    }
    add(details);

    // What "Verordnungen abrechnen" still needs, while it is disabled.
    m_runHint = new QLabel(panel);
    m_runHint->setObjectName(QStringLiteral("Label_Abrechnen_Hinweis"));
    m_runHint->setWordWrap(true);
    add(m_runHint);

    auto refresh = [this] { RunAtScreenBoundary([this] { Refresh(false); }); };
    // The combos' activated signal comes from the user's choice only, so filling or resetting them
    // in code starts no further refresh. A new kind keeps the IK and the ticks where possible,
    // while a new location goes through the plain refresh, which asks for no IK to be kept.
    connect(m_kind, &QComboBox::activated, this, [this] { RunAtScreenBoundary([this] { RefreshKeepingChoice(); }); });
    connect(m_standort, &QComboBox::activated, this, refresh);
    connect(m_ik, &QComboBox::activated, this, [this] { RunAtScreenBoundary([this] { IkChosen(); }); });
    // The correction mode takes the same path as the IK: the lock is taken anew for the chosen IK
    // and the IK combo is not refilled.
    connect(m_correction, &QComboBox::activated, this, [this] { RunAtScreenBoundary([this] { IkChosen(); }); });
    connect(m_endDate, &QDateEdit::editingFinished, this,
            [this] { RunAtScreenBoundary([this] { EndDateChosen(m_endDate->date()); }); });
    // The two buttons differ only in the mode they pass on: 1 for the Übungsleiter, 2 for the
    // Leistungserbringer.
    connect(m_signLeader, &QToolButton::clicked, this,
            [this] { RunAtScreenBoundary([this] { StartDigitalSignature(1); }); });
    connect(m_signProvider, &QToolButton::clicked, this,
            [this] { RunAtScreenBoundary([this] { StartDigitalSignature(2); }); });
}

void TFRAME_Verordnungsabrechnungen_Liste::SetupGrid()
{
    TZorvDevDbGrid* grid = ZorvDevDbGrid_Masterdata();
    grid->BeginLoad();
    grid->SetDesigner(ZorvDevDbGridDesigner_Global());
    TZorvDevColumn* sel = grid->Columns().Add(QStringLiteral("SEL"), QStringLiteral("X"), 22);
    sel->SetDrawStyle(TZorvColumnDrawStyle::cdsCheckBox);
    // The checked and unchecked texts correspond to the integers 1 and 0 that ToggleRow writes and
    // SelectedCases tests.
    sel->SetValueChecked(QStringLiteral("1"));
    sel->SetValueUnchecked(QStringLiteral("0"));
    sel->SetAlignment(Qt::AlignCenter);
    const struct {
        const char* field;
        const char* caption;
        int width;
        bool visible;
    } columns[] = {
        {"DS_Display", "DS", 30, true},
        {"UEL_Display", "ÜL", 30, true},
        {"LEB_Display", "LE", 30, true},
        {"VOUpload_Display", "VO", 30, true},
        {"FullName", "Kunde", 200, true},
        {"AR_Label", "AR", 50, true},
        {"RezeptArt", "RA", 30, true},
        {"IK", "IK", 85, true},
        {"Ausstellungsdatum", "verordnet", 80, true},
        {"AR_Datum", "zum", 80, true},
        {"Standort", "Standort", 100, true},
        {"Kunden_ID", "Kunden_ID", 90, false},
        {"Rezept_ID", "Rezept_ID", 90, false},
        {"StandortID", "StandortID", 50, false},
        {"AbgebrochenAm", "abgebrochen", 80, false},
        {"EXT", "(ext)", 40, false},
    };
    for (const auto& column : columns) {
        TZorvDevColumn* added =
            grid->Columns().Add(QLatin1String(column.field), QString::fromUtf8(column.caption), column.width);
        added->SetVisible(column.visible);
        // This catches the columns that show a mark or a single letter: DS, ÜL, LE, VO and RA.
        // Widening one of them beyond 30 also ends its centring.
        if (column.width <= 30)
            added->SetAlignment(Qt::AlignCenter);
    }
    // The marks are list indices: 1 signed, 2 (visits) signed in part.
    PanelImageList* marks = NewSignatureMarkImages(this);
    for (const char* field : {"DS_Display", "UEL_Display", "LEB_Display"}) {
        TZorvDevColumn* column = grid->Columns().FindByField(QLatin1String(field));
        // The display fields hold the image index as text. VisitSignatureMark can return "2",
        // while SignatureMark gives "1" or nothing, so a partly signed mark appears only in
        // DS_Display.
        column->SetDrawStyle(TZorvColumnDrawStyle::cdsListImage);
        column->SetImageList(marks);
    }
    // With editing in the cells switched off, a click on SEL reaches ToggleRow, which does the
    // edit and the post itself.
    grid->SetOptions(grid->Options() & ~TDBGridOptions(TDBGridOption::dgEditing));
    grid->SetDataSource(&m_cases);
    grid->EndLoad();
    grid->horizontalHeader()->setStretchLastSection(true);
    grid->ExportOptions().ExportDialogTitle = QStringLiteral("Abrechnung Verordnungen - Datenexport");
    grid->OnCellClick = [this](TZorvDevColumn* column) {
        const QString field = column ? column->FieldName() : QString();
        if (field == QLatin1String("SEL"))
            RunAtScreenBoundary([this] { ToggleRow(); });
        else if (field == QLatin1String("UEL_Display") || field == QLatin1String("LEB_Display"))
            RunAtScreenBoundary([this, field] { ShowRowSignature(field == QLatin1String("UEL_Display")); });
    };
    grid->OnCellDblClick = [this](TZorvDevColumn* column) {
        // Two quick clicks on a tick box arrive as a double click too; without this return they
        // would also open the customer form.
        if (column && column->FieldName() == QLatin1String("SEL"))
            return;
        RunAtScreenBoundary([this] { OpenCustomer(QApplication::keyboardModifiers().testFlag(Qt::ControlModifier)); });
    };
}

void TFRAME_Verordnungsabrechnungen_Liste::SetupActions()
{
    const auto tool = [this](const char* name, const QString& text, const QString& hint,
                             const std::function<void()>& handler) {
        auto* action = new QAction(text, this);
        action->setObjectName(QLatin1String(name));
        action->setToolTip(hint);
        // The handler is captured by value, because the reference parameter is gone once the
        // action is triggered.
        connect(action, &QAction::triggered, this, [handler] { RunAtScreenBoundary(handler); });
        auto* button = new QToolButton(ToolBar_Buttons());
        // "Action_" is seven characters long, so "Action_Abrechnungslauf" gives
        // "ToolButton_Abrechnungslauf". A name without that prefix would lose its first seven
        // characters.
        button->setObjectName(QStringLiteral("ToolButton_") + QLatin1String(name).mid(7));
        button->setDefaultAction(action);
        button->setToolButtonStyle(Qt::ToolButtonTextOnly);
        // Each button goes to the front, so the one created last stands leftmost: "Verordnungen
        // abrechnen" comes before "Abrechnungsdetails".
        static_cast<QBoxLayout*>(ToolBar_Buttons()->layout())->insertWidget(0, button);
        return action;
    };
    m_details = tool("Action_Info_Rechnungslauf", QStringLiteral("Abrechnungsdetails"),
                     QStringLiteral("Detailinformationen der bereitgestellten Daten"), [this] { (void)ShowDetails(); });
    m_run = tool("Action_Abrechnungslauf", QStringLiteral("Verordnungen abrechnen"),
                 QStringLiteral("gewählte Verordnungen abrechnen"), [this] { StartBillingRun(); });
    m_run->setEnabled(false);

    const auto rowAction = [this](const char* name, const QString& text, const std::function<void()>& handler) {
        auto* action = new QAction(text, this);
        action->setObjectName(QLatin1String(name));
        // Row actions start disabled, and Refresh enables them once the list has rows.
        action->setEnabled(false);
        connect(action, &QAction::triggered, this, [handler] { RunAtScreenBoundary(handler); });
        return action;
    };
    m_openCustomer = rowAction("Action_Load_Kunde", QStringLiteral("&Kundenformular öffnen"), [this] {
        OpenCustomer(QApplication::keyboardModifiers().testFlag(Qt::ControlModifier));
    });
    m_openRemarks =
        rowAction("Action_Kunde_Bemerkungen", QStringLiteral("Bemerkungen zum Kunden"), [this] { OpenRemarks(); });
    m_undo = rowAction("Action_UndoArCode", QStringLiteral("Bereitstellung zur Abrechnung &zurücknehmen"),
                       [this] { UndoArCode(); });
    m_rowMenu = new QMenu(this);
    m_rowMenu->setObjectName(QStringLiteral("PopupMenu_Verordnungsabrechnungen"));
    m_rowMenu->addActions({m_openCustomer, m_openRemarks, m_undo});
    TZorvDevDbGrid* grid = ZorvDevDbGrid_Masterdata();
    grid->setContextMenuPolicy(Qt::CustomContextMenu);
    // For a scroll area Qt reports the menu position in viewport coordinates, hence the mapping
    // through viewport() and not through the grid, which would shift the menu by the headers.
    connect(grid, &QWidget::customContextMenuRequested, this,
            [this, grid](const QPoint& pos) { m_rowMenu->popup(grid->viewport()->mapToGlobal(pos)); });
}

void TFRAME_Verordnungsabrechnungen_Liste::LoadLocations()
{
    const SessionContext session = Session();
    m_standort->clear();
    // The item data carries the location id that CurrentQuery sends on; 0 stands for all
    // locations.
    m_standort->addItem(QStringLiteral("--- Alle Standorte ---"), 0);
    const SqlRows locations = session.connection().select(
        SqlPreparedLocations(session.isAdmin(), session.user ? session.user->StandortListe : QStringList()));
    // Column 0 of the query is the id and column 1 the name shown.
    for (const QVariantList& location : locations.rows)
        m_standort->addItem(location.value(1).toString(), location.value(0));
    m_standort->setCurrentIndex(0);
}

void TFRAME_Verordnungsabrechnungen_Liste::CalcFields(Dataset& rows)
{
    // The names are looked up on the first row after an opening and the pointers reused for the
    // later rows, which saves sixteen lookups per row. BeforeOpen and BeforeClose empty the
    // vector, so the next opening starts with a new lookup.
    if (m_calcFields.empty()) {
        for (const char* name : kPreparedCaseCalcNames)
            m_calcFields.push_back(&rows.fieldByName(QLatin1String(name)));
    }
    const auto integer = [this](PreparedCaseCalcField f) { return m_calcFields[f]->asInteger(); };
    const auto text = [this](PreparedCaseCalcField f) { return m_calcFields[f]->asString(); };
    // For a row with AR 2, Stufe "bereitTA", CountDSig 3 and CountAR 5, the calls below store
    // "2.AR" as the label and "2" as the visit mark.
    const auto set = [this](PreparedCaseCalcField f, const QVariant& value) { m_calcFields[f]->setValue(value); };
    set(pcEXT, ExternalMark(integer(pcIkModus)));
    set(pcARLabel, ArLabel(integer(pcAR), text(pcStufe)));
    set(pcRezeptArt, KindLetter(integer(pcRezeptArtID)));
    set(pcUELDisplay, SignatureMark(text(pcUEL)));
    set(pcLEBDisplay, SignatureMark(text(pcLEB)));
    set(pcDSDisplay, VisitSignatureMark(integer(pcCountDSig), integer(pcCountAR)));
    set(pcVOUploadDisplay, integer(pcVOUpload) > 0 ? 1 : 0);
}

int TFRAME_Verordnungsabrechnungen_Liste::KindFilter() const
{
    // Both "(alle Verordnungen)" at index 0 and a combo without a selection, which reports -1,
    // come out as 0, meaning no restriction to a kind.
    return m_kind->currentIndex() > 0 ? m_kind->currentIndex() : 0;
}

QDate TFRAME_Verordnungsabrechnungen_Liste::EndDate() const
{
    return m_endDate->date();
}

QString TFRAME_Verordnungsabrechnungen_Liste::SelectedIK() const
{
    // An empty result means that no IK is chosen. LockBillingRun, Refresh and FillIkCombo rely on
    // this instead of comparing with the placeholder text.
    return m_ik->currentIndex() > 0 ? m_ik->currentText().trimmed() : QString();
}

PreparedCasesQuery TFRAME_Verordnungsabrechnungen_Liste::CurrentQuery() const
{
    const SessionContext session = Session();
    PreparedCasesQuery query;
    query.kind = KindFilter();
    query.endDate = EndDate();
    query.ik = SelectedIK();
    query.correction = m_correction->currentIndex();
    query.standort = m_standort->currentData().toInt();
    query.admin = session.isAdmin();
    // Without a user the permitted locations stay as a new PreparedCasesQuery has them.
    if (session.user)
        query.erlaubteStandorte = session.user->StandortListe;
    return query;
}

void TFRAME_Verordnungsabrechnungen_Liste::OpenList(int kind)
{
    // The filters are set up once. A later call ignores its kind, keeps what the user has set and
    // only reloads the list.
    if (!m_opened) {
        LoadLocations();
        m_kind->setCurrentIndex(IsRehaKind(kind) ? kind : 0);
        // The limit comes from the server's date and not from the clock of the desk: on 5 March by
        // the server, the latest day is 4 March.
        m_latestDay = LatestBillingDay(Session().serverDate());
        m_endDate->setMaximumDate(m_latestDay);
        m_endDate->setDate(m_latestDay);
        // Set only after the filters are ready: if loading the locations throws, the next OpenList
        // sets everything up again.
        m_opened = true;
    }
    Refresh(false);
}

void TFRAME_Verordnungsabrechnungen_Liste::FrameShown()
{
    TFRAME_DEFAULT_LIST_ZorvDevCtrl::FrameShown();
    // Before OpenList the location combo is empty and the end date not yet limited, so there is
    // nothing sensible to query by.
    if (m_opened)
        RunAtScreenBoundary([this] { Refresh(false); });
}

void TFRAME_Verordnungsabrechnungen_Liste::ExtRefreshExecute()
{
    if (m_opened)
        Refresh(false);
}

bool TFRAME_Verordnungsabrechnungen_Liste::CanPrint()
{
    if (!TFRAME_DEFAULT_LIST_ZorvDevCtrl::CanPrint())
        return false;
    // The report reads the same dataset as the grid, under the name registered here.
    AddReportDataSet(QStringLiteral("Abrechnung_GKV"), &m_cases);
    return true;
}

bool TFRAME_Verordnungsabrechnungen_Liste::CanCloseFrame()
{
    UnlockBillingRun();
    return TFRAME_DEFAULT_LIST_ZorvDevCtrl::CanCloseFrame();
}

bool TFRAME_Verordnungsabrechnungen_Liste::LockBillingRun()
{
    // The old lock goes first, so after a false result none is held, neither for the former IK nor
    // for the new one. Only a lock refused by m_ikLock brings a warning; a missing choice is
    // answered silently.
    UnlockBillingRun();
    const QString ik = SelectedIK();
    if (ik.isEmpty())
        return false;
    if (!m_ikLock.Lock(ik)) {
        ShowWarning(QString::fromUtf8(kBillingRunLockedText));
        return false;
    }
    return true;
}

void TFRAME_Verordnungsabrechnungen_Liste::UnlockBillingRun()
{
    m_ikLock.Unlock();
}

void TFRAME_Verordnungsabrechnungen_Liste::FillIkCombo(const QString& keep)
{
    const QSignalBlocker quiet(m_ik);
    m_ik->clear();
    m_ik->addItem(kChooseIk);
    // The combo has to be back on the placeholder before the query below is built: CurrentQuery
    // reads the IK from it, and a former choice would narrow the IKs on offer to that one.
    m_ik->setCurrentIndex(0);
    const SqlRows iks = Session().connection().select(SqlProvidedIk(CurrentQuery()));
    for (const QVariantList& row : iks.rows) {
        const QString ik = row.value(0).toString().trimmed();
        if (!ik.isEmpty())
            m_ik->addItem(ik);
    }
    // Never let go in between: another desk could take the IK meanwhile.
    const int kept = keep.isEmpty() || LockedIK() != keep ? -1 : m_ik->findText(keep);
    // findText gives -1 for an IK that is no longer offered, and index 0 is the placeholder. In
    // both cases, as when nothing is to be kept, the combo stays on the placeholder and the lock
    // is given back, so choice and lock agree.
    if (kept > 0)
        m_ik->setCurrentIndex(kept);
    else
        UnlockBillingRun();
}

void TFRAME_Verordnungsabrechnungen_Liste::Refresh(bool fromIkChoice, const QString& keepIk)
{
    m_cases.close();
    // After a choice in the IK combo the refill is skipped, because it would reset the choice and
    // release the lock just taken. Otherwise it has to come before BuildListSql, which depends on
    // the IK left in the combo.
    if (!fromIkChoice)
        FillIkCombo(keepIk);
    OpenQuerySQL(&m_cases, BuildListSql(CurrentQuery()));
    ShowRecordCount(&m_cases);
    const bool rows = HasRows();
    m_openCustomer->setEnabled(rows);
    m_openRemarks->setEnabled(rows && CustomerRemarks() != nullptr);
    m_undo->setEnabled(rows);
    const QString ik = SelectedIK();
    m_ikDescription->setText(ik.isEmpty() ? QString() : Session().connection().scalar(SqlIkDescription(ik)).toString());
    // The settings are read again with every refresh; ShowRowSignature and HandOver decide by
    // signaturesOn.
    Session().readSignatureSettings();
    // A run needs one IK and one kind, since CollectRunCases refuses a mixture. An empty list does
    // not disable the action; StartBillingRun returns early in that case.
    m_run->setEnabled(!ik.isEmpty() && KindFilter() != 0);
    // These branches mirror the condition above: the text stays empty exactly when the run is
    // enabled, so hint and tooltip cannot contradict the button.
    QString needed;
    if (KindFilter() == 0 && ik.isEmpty())
        needed = QStringLiteral("Zum Abrechnen erst eine Verordnungsart und ein IK wählen.");
    else if (KindFilter() == 0)
        needed = QStringLiteral("Zum Abrechnen erst eine Verordnungsart wählen: Rehasport oder Funktionstraining.");
    else if (ik.isEmpty())
        needed = QStringLiteral("Zum Abrechnen erst ein IK wählen.");
    m_runHint->setText(needed);
    m_run->setToolTip(needed.isEmpty() ? QStringLiteral("gewählte Verordnungen abrechnen") : needed);
    ZorvDevDbGrid_Masterdata()->setFocus();
}

void TFRAME_Verordnungsabrechnungen_Liste::RefreshKeepingChoice()
{
    // The IK and the ticks have to be read before Refresh, which closes the dataset and refills
    // the combo.
    const QString ik = SelectedIK();
    QHash<QString, int> ticks;
    // The key joins prescription and location, for example "0000000012/3", so that rows with the
    // same prescription id at two locations keep separate ticks.
    const auto key = [this]() -> QString {
        return m_cases.fieldByName(QStringLiteral("Rezept_ID")).asString() + u'/' +
               m_cases.fieldByName(QStringLiteral("StandortID")).asString();
    };
    Field* sel = HasRows() ? m_cases.findField(QStringLiteral("SEL")) : nullptr;
    if (sel) {
        for (m_cases.first(); !m_cases.eof(); m_cases.next())
            ticks.insert(key(), sel->asInteger());
    }
    Refresh(false, ik);
    // The field is looked up again, because the pointer from before belongs to the closed result
    // and must not be used after the reopening.
    sel = HasRows() ? m_cases.findField(QStringLiteral("SEL")) : nullptr;
    // If the IK could not be kept, the list now answers a different question, and the ticks remain
    // as the query delivers them.
    if (!sel || ticks.isEmpty() || SelectedIK() != ik)
        return;
    m_cases.disableControls();
    // The guard switches the controls on again even if an edit or post throws; otherwise the grid
    // would stay frozen.
    const ScopeGuard enable([this] { m_cases.enableControls(); });
    for (m_cases.first(); !m_cases.eof(); m_cases.next()) {
        const auto tick = ticks.constFind(key());
        // A row that was not in the former list keeps its own SEL value, and a row whose tick
        // already matches is not written.
        if (tick != ticks.constEnd() && *tick != sel->asInteger()) {
            m_cases.edit();
            sel->setValue(*tick);
            m_cases.post();
        }
    }
    m_cases.first();
}

void TFRAME_Verordnungsabrechnungen_Liste::IkChosen()
{
    // Without the lock the IK must not stay selected, as Refresh would then enable the run. The
    // combo goes back to the placeholder, and the list is shown without an IK.
    if (!LockBillingRun()) {
        const QSignalBlocker quiet(m_ik);
        m_ik->setCurrentIndex(0);
    }
    // True keeps Refresh from refilling the combo, so the lock taken above survives.
    Refresh(true);
}

void TFRAME_Verordnungsabrechnungen_Liste::EndDateChosen(const QDate& date)
{
    // Until OpenList has run m_latestDay is invalid and no limit applies. A date beyond the limit
    // is set back to it, and the list is reloaded in either case.
    if (m_latestDay.isValid() && date > m_latestDay) {
        m_endDate->setDate(m_latestDay);
        ShowInfo(QStringLiteral("Es können nur ganze Tage abgerechnet werden."));
    } else {
        m_endDate->setDate(date);
    }
    Refresh(false);
}

void TFRAME_Verordnungsabrechnungen_Liste::ToggleRow()
{
    if (!HasRows())
        return;
    Field& sel = m_cases.fieldByName(QStringLiteral("SEL"));
    m_cases.edit();
    // Any value other than 1 counts as not ticked and becomes 1.
    sel.setValue(sel.asInteger() == 1 ? 0 : 1);
    m_cases.post();
}

void TFRAME_Verordnungsabrechnungen_Liste::ExtSelectAllExecute()
{
    if (HasRows())
        ToggleAllFlags(&m_cases, &m_cases.fieldByName(QStringLiteral("SEL")));
}

void TFRAME_Verordnungsabrechnungen_Liste::ShowRowSignature(bool courseLeader)
{
    // While digital signatures are off, a click on a signature column does nothing.
    if (!HasRows() || !Session().signaturesOn)
        return;
    const QString id = m_cases.fieldByName(courseLeader ? QStringLiteral("UEL") : QStringLiteral("LEB")).asString();
    TFORM_DLG_DIGITALE_SIGNATUR_VIEWER viewer(this);
    // The viewer opens only if the call for the chosen kind of signature returns true for this id.
    if (courseLeader ? ShowBillingSignatureUEL(viewer, id) : ShowBillingSignatureLEB(viewer, id))
        RunModal(viewer);
}

bool TFRAME_Verordnungsabrechnungen_Liste::RowAtCurrentLocation()
{
    if (!HasRows())
        return false;
    // The list can span all locations, but customer forms and remarks are opened only for rows of
    // the session's own location. Callers stop on false, and the user has then already been told
    // unless the list is empty.
    if (m_cases.fieldByName(QStringLiteral("StandortID")).asInteger() != Session().standort) {
        ShowInfo(QStringLiteral("Die Kundendaten können jetzt nicht angezeigt werden."));
        return false;
    }
    return true;
}

void TFRAME_Verordnungsabrechnungen_Liste::OpenCustomer(bool onPrescription)
{
    if (!RowAtCurrentLocation())
        return;
    const QString kundenId = m_cases.fieldByName(QStringLiteral("Kunden_ID")).asString();
    // The prescription variant is what Ctrl asks for, both on a double click and in the menu.
    if (onPrescription)
        (void)RequireMainWindow().ShowKundeWithVerordnung(kundenId,
                                                          m_cases.fieldByName(QStringLiteral("StandortID")).asInteger(),
                                                          m_cases.fieldByName(QStringLiteral("Rezept_ID")).asString());
    else
        RequireMainWindow().ShowKunde(kundenId);
}

void TFRAME_Verordnungsabrechnungen_Liste::OpenRemarks()
{
    CustomerRemarksService* remarks = CustomerRemarks();
    // The service is tested first, so without it no message about the location appears.
    if (!remarks || !RowAtCurrentLocation())
        return;
    (void)remarks->ShowKundenBemerkungen(m_cases.fieldByName(QStringLiteral("Kunden_ID")).asString(),
                                         m_cases.fieldByName(QStringLiteral("StandortID")).asInteger(), false, this);
}

void TFRAME_Verordnungsabrechnungen_Liste::UndoArCode()
{
    if (!HasRows())
        return;
    const SessionContext session = Session();
    // The check is bound to the location of the row and not to the session's, so a provision can
    // be taken back for another location too.
    TCheckAr check(m_cases.fieldByName(QStringLiteral("StandortID")).asInteger(),
                   m_cases.fieldByName(QStringLiteral("Rezept_ID")).asString(), session.benutzerId,
                   &session.connection());
    // The provision the list shows, not one another desk made since.
    const ShownProvision shown{m_cases.fieldByName(QStringLiteral("AR_ID")).asInteger(),
                               m_cases.fieldByName(QStringLiteral("Stufe")).asString(),
                               m_cases.fieldByName(QStringLiteral("AR_Datum")).asDateTime(),
                               m_cases.fieldByName(QStringLiteral("IK_lfd")).asInteger()};
    // Changed and Failed are kept apart: the first means that the stages no longer match what the
    // list showed, the second that the reset did not work. Each result ends in the refresh below,
    // which shows the current state.
    switch (check.DeleteProvision(shown)) {
    case ShownWrite::Written:
        if (check.HasEndedContract())
            ShowInfo(QStringLiteral("Bitte prüfen, ob der verbundene Vertrag ebendfalls betroffen ist"));
        break;
    case ShownWrite::Changed:
        ShowError(StagesChangedElsewhereText(check.RezeptID()));
        break;
    case ShownWrite::Failed:
        ShowError(QStringLiteral("Fehler bei Zurücksetzen des Abrechnungsstatus"));
        break;
    }
    Refresh(false);
}

std::vector<PreparedCase> TFRAME_Verordnungsabrechnungen_Liste::SelectedCases() const
{
    std::vector<PreparedCase> selected;
    if (!m_cases.active())
        return selected;
    const auto field = [this](const char* name) -> const Field& { return m_cases.fieldByName(QLatin1String(name)); };
    // Rows are read by index and the cursor stays where it is. The current row and its labels do
    // not change, and the method can be const.
    for (int row = 0; row < m_cases.recordCount(); ++row) {
        const auto value = [&](const char* name) { return m_cases.rowValue(row, field(name)); };
        if (value("SEL").toInt() != 1)
            continue;
        // The values are matched to the members of PreparedCase by position. Five integers stand
        // side by side, from standort to voUpload, so a swapped pair would compile and bill with
        // wrong data.
        selected.push_back({value("Rezept_ID").toString(), value("StandortID").toInt(), value("RezeptArtID").toInt(),
                            value("IK_Modus").toInt(), value("AR").toInt(), value("VOUpload").toInt(),
                            value("UEL").toString(), value("LEB").toString(), value("CountDSig").toInt(),
                            value("CountAR").toInt()});
    }
    return selected;
}

bool TFRAME_Verordnungsabrechnungen_Liste::ShowDetails()
{
    if (!HasRows()) {
        ShowInfo(QStringLiteral("Keine Abrechnungsdaten vorhanden!"));
        return false;
    }
    std::vector<std::pair<QString, int>> cases;
    for (const PreparedCase& c : SelectedCases())
        cases.emplace_back(c.rezeptId, c.standort);
    if (cases.empty()) {
        ShowInfo(QStringLiteral("Keine Abrechnungsdaten ausgewählt!"));
        return false;
    }
    TForm_DLG_VO_Abrechnungsdetails dialog(this);
    // Details that could not be loaded count as not confirmed, so HandOver does not go on to the
    // run.
    if (!dialog.LoadDetails(Session().connection(), cases))
        return false;
    // True means that the user accepted the details. HandOver waits for it, while the toolbar
    // action ignores the result.
    return RunModal(dialog) == QDialog::Accepted;
}

void TFRAME_Verordnungsabrechnungen_Liste::HandOver(TForm_Abrechnung_GKV& dialog)
{
    const SessionContext session = Session();
    dialog.SetCaption(QStringLiteral("Abrechnung GKV"));
    dialog.SetRunTime(session.serverNow());
    dialog.SetExportFolder(session.exportFolder());
    dialog.SetBillingDate(EndDate());
    dialog.SetBillingIK(SelectedIK());
    dialog.SetBenutzerId(session.benutzerId);
    // The first row sets kind and IK mode even if it is not ticked. CollectRunCases then throws
    // for a ticked row that differs, for example kind 2 under a first row of kind 1.
    m_cases.first();
    const int runKind = m_cases.fieldByName(QStringLiteral("RezeptArtID")).asInteger();
    const int ikModus = m_cases.fieldByName(QStringLiteral("IK_Modus")).asInteger();
    if (ikModus < 0)
        throw DataError(QStringLiteral("Ungültiger IK_Modus"));
    dialog.SetRunKind(runKind);
    dialog.SetIkModus(ikModus);
    RunHandOver handOver = CollectRunCases(SelectedCases(), runKind, ikModus, session.signaturesOn);
    // Missing signatures are reported ahead of an empty selection, and both end here without
    // opening the run.
    if (handOver.missingSignature) {
        ShowWarning(QStringLiteral("Es fehlt mindestens eine Unterschrift\n\rdes Übungsleiters oder "
                                   "Leistungserbringers!"));
        return;
    }
    if (handOver.cases.empty()) {
        ShowInfo(QStringLiteral("Es wurden keine Verordnungen zum Abrechnen gewählt."));
        return;
    }
    dialog.SetScannedCaseCount(handOver.scannedCaseCount);
    // The vector is moved out, so the test for emptiness has to stay above this line.
    dialog.SetCaseList(std::move(handOver.cases));
    // The folder chosen in the run is the user's next time, also when the details were cancelled.
    const ScopeGuard keepFolder([&dialog, &session] { session.keepExportFolder(dialog.ExportFolder()); });
    // The run opens only after the details have been accepted.
    if (ShowDetails())
        RunModal(dialog);
}

void TFRAME_Verordnungsabrechnungen_Liste::StartBillingRun()
{
    if (!HasRows())
        return;
    // The cases go to the run in the list's own order; its first row gives kind and IK mode.
    ApplyGridSortText(m_cases, QString());
    // With the filter off, the first row and the cases come from the whole list and not from what
    // a filter left visible.
    m_cases.setFiltered(false);
    // Declared before the dialog, the guard runs after the dialog is destroyed, whichever way
    // HandOver ends. Its refresh keeps the IK, the lock and the ticks where they still apply.
    const ScopeGuard refresh([this] { RunAtScreenBoundary([this] { RefreshKeepingChoice(); }); });
    TForm_Abrechnung_GKV dialog(this);
    HandOver(dialog);
}

void TFRAME_Verordnungsabrechnungen_Liste::StartDigitalSignature(int mode)
{
    if (!HasRows()) {
        ShowInfo(QStringLiteral("Keine Abrechnungsfälle vorhanden"));
        return;
    }
    std::vector<SignatureCase> cases;
    const auto field = [this](const char* name) -> const Field& { return m_cases.fieldByName(QLatin1String(name)); };
    for (int row = 0; row < m_cases.recordCount(); ++row) {
        if (m_cases.rowValue(row, field("SEL")).toInt() != 1)
            continue;
        const auto value = [&](const char* name) { return m_cases.rowValue(row, field(name)); };
        // Each case carries the same four values that UndoArCode passes, so the dialog knows which
        // provision the list was showing.
        cases.push_back({value("Rezept_ID").toString(), value("StandortID").toInt(), value("FullName").toString(),
                         ShownProvision{value("AR_ID").toInt(), value("Stufe").toString(),
                                        value("AR_Datum").toDateTime(), value("IK_lfd").toInt()}});
    }
    {
        // The inner block destroys the dialog before the list is reloaded.
        TFORM_DLG_DIGITALE_SIGNATUR_UEL_LEB dialog(Session().connection(), this);
        dialog.SetMode(mode);
        dialog.SetCases(std::move(cases));
        RunModal(dialog);
    }
    // The signing may have changed the signature columns, so the list is read anew. No IK is
    // passed to be kept, so the choice has to be made again before a run.
    Refresh(false);
}

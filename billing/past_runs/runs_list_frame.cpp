/*
 * Builds and drives a two-level screen: past billing runs above, the cases of the chosen run
 * below, with filter boxes at the side. RefreshList reopens m_runs for the chosen dates and then
 * calls ListItemChange, which a scroll in the runs grid also triggers. ListItemChange swaps the
 * run lock, loads the cases through ReloadCases and decides whether they may be edited.
 * SaveChanges is asked before a run, a case filter or the frame is left, and a Cancelled answer
 * stops that step. While m_refreshing is set, the scroll handlers of m_runs stay silent.
 */
#include "billing/past_runs/runs_list_frame.h"

#include <QAbstractItemDelegate>
#include <QAction>
#include <QBoxLayout>
#include <QCheckBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QSplitter>
#include <QToolButton>

#include "billing/past_runs/runs_list_reports.h"
#include "components/calendar/date_box.h"
#include "components/grid/db_grid.h"
#include "components/grid/grid_designer.h"
#include "data/core/db_error.h"
#include "data/core/dialogs.h"
#include "data/core/money.h"
#include "data/core/scope_guard.h"
#include "data/session/login_check.h"
#include "shell/frames/screen_boundary.h"
#include "shell/session/session_context.h"

namespace {
// Stands in the header whenever the cases are not editable: the lock was refused, the run is
// external, or there is no run at all.
const QString kRunLockedText = QStringLiteral("(die gewählte Abrechnung kann jetzt nicht bearbeitet werden)");

// A null column answers false, so columns from grid events and SelectedColumn() can be passed in
// unchecked.
bool IsCaseColumn(const TZorvDevColumn* column, const char* field)
{
    return column && column->FieldName() == QLatin1String(field);
}
} // namespace

// Wires the dataset handlers first and builds the widgets afterwards. No query is opened here; the
// first load comes with FrameShown, when dates and ticks have their starting values.
TFRAME_VerordnungenRechnungsnummern_Liste::TFRAME_VerordnungenRechnungsnummern_Liste(QObject* owner)
    : TFRAME_DEFAULT_LIST_ZorvDevCtrl(owner)
{
    setObjectName(QStringLiteral("FRAME_VerordnungenRechnungsnummern"));
    SetFrameTitle(QStringLiteral("Bisherige Abrechnungen"));
    m_runs.setObjectName(QStringLiteral("ADOQuery_Liste"));
    m_runs.setParent(this);
    m_runs.setLockType(LockType::ReadOnly);
    m_cases.setObjectName(QStringLiteral("ADOQuery_ListItem"));
    m_cases.setParent(this);
    // Typed invoice numbers stay in the list until they are saved case by case.
    m_cases.setLockType(LockType::Optimistic);
    m_cases.AfterOpen = [](Dataset& cases) {
        // Runs after each open and leaves just the tick and the invoice number writable, whatever
        // other columns the query returns.
        for (Field* field : cases.fields())
            field->setReadOnly(field->fieldName() != QLatin1String("SEL") &&
                               field->fieldName() != QLatin1String("QRN"));
        if (Field* issued = cases.findField(QStringLiteral("QAD")))
            issued->setDisplayFormat(QStringLiteral("dd.mm.yyyy"));
        if (Field* paidOn = cases.findField(QStringLiteral("Zahlung_Am")))
            paidOn->setDisplayFormat(QStringLiteral("dd.mm.yyyy"));
    };
    m_runs.AfterOpen = [](Dataset& runs) {
        // Field masks write months as mm and minutes as nn, unlike the Qt format used for the
        // header in ListItemChange, where they are MM and mm.
        if (Field* runTime = runs.findField(QStringLiteral("ARD")))
            runTime->setDisplayFormat(QStringLiteral("dd.mm.yyyy hh:nn:ss"));
    };
    // Leaving a run with unsaved invoice numbers asks first; Cancel keeps the run.
    m_runs.BeforeScroll = [this](Dataset&) {
        // RefreshList and CanCloseFrame have already called SaveChanges before they set
        // m_refreshing, so the question is not put twice.
        if (!m_refreshing && SaveChanges() == InvoiceSaveOutcome::Cancelled)
            Abort();
    };
    m_runs.AfterScroll = [this](Dataset&) {
        // RefreshList calls ListItemChange itself once the final row is found. Without this test
        // the cases would also be loaded for rows passed on the way there.
        if (!m_refreshing)
            ListItemChange();
    };
    // Keeps the number as it was before the edit, because the field holds the newly entered one by
    // the time the row is posted.
    m_cases.BeforeEdit = [this](Dataset& cases) { m_oldRn = cases.fieldByName(QStringLiteral("QRN")).asString(); };
    m_cases.BeforePost = [this](Dataset&) { BeforeCasePost(); };
    m_cases.AfterPost = [this](Dataset&) { AfterCasePost(); };
    // The order matters: SetupGrids ends in ApplyDetailsLayout, which reads a box made by
    // SetupFilterPanel, and SetupMenu hangs its menu on the grid made by SetupGrids.
    SetupFilterPanel();
    SetupToolBar();
    SetupGrids();
    SetupMenu();
}

TFRAME_VerordnungenRechnungsnummern_Liste::~TFRAME_VerordnungenRechnungsnummern_Liste()
{
    // The datasets are members and are destroyed before the base class deletes the child widgets,
    // so both grids have to let go of them here.
    m_runLock.Unlock();
    ZorvDevDbGrid_Masterdata()->SetDataSource(nullptr);
    if (m_casesGrid)
        m_casesGrid->SetDataSource(nullptr);
}

void TFRAME_VerordnungenRechnungsnummern_Liste::SetupFilterPanel()
{
    QWidget* panel = Panel_Filter();
    panel->show();
    CheckBox_Filter_Enabled()->hide();
    panel->setMinimumWidth(240);
    panel->setMaximumWidth(320);
    Splitter_Filterpanel()->setStretchFactor(0, 1);
    Splitter_Filterpanel()->setStretchFactor(1, 0);
    auto* layout = qobject_cast<QBoxLayout*>(panel->layout());
    // Inserts before the last item of the panel's layout: with three items the new widget gets
    // index 2 and the old last item moves to 3. The groups thus appear in the order of the calls.
    // The panel must have a QBoxLayout.
    const auto add = [layout](QWidget* widget) { layout->insertWidget(layout->count() - 1, widget); };
    // The group needs its layout before this is called, since the box is added to group->layout().
    // That is why runsLayout and casesLayout are created first.
    const auto box = [](QGroupBox* group, const char* name, const QString& text) {
        auto* check = new QCheckBox(text, group);
        check->setObjectName(QLatin1String(name));
        group->layout()->addWidget(check);
        return check;
    };

    auto* runs = new QGroupBox(QStringLiteral("Einstellungen &Abrechnungsliste"), panel);
    runs->setObjectName(QStringLiteral("GroupBox_Abrechnungsliste"));
    auto* runsLayout = new QVBoxLayout(runs);
    const auto dateRow = [runs, runsLayout](const QString& text, const char* name) {
        auto* label = new QLabel(text, runs);
        auto* edit = new TDateBox(runs);
        edit->setObjectName(QLatin1String(name));
        edit->setCalendarPopup(true);
        edit->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
        // The buddy makes the label's Alt shortcut, marked by the ampersand, put the focus into
        // the date box.
        label->setBuddy(edit);
        runsLayout->addWidget(label);
        runsLayout->addWidget(edit);
        return edit;
    };
    m_from = dateRow(QStringLiteral("Abrechnungen vo&m"), "DateEdit_Von");
    m_to = dateRow(QStringLiteral("bis &zum"), "DateEdit_Bis");
    m_anyRn = box(runs, "CheckBoxListAnyRn", QStringLiteral("auch e&xterne und abgeschlossene Abrechnungen"));
    add(runs);

    auto* cases = new QGroupBox(QStringLiteral("Einstellungen &Belegliste"), panel);
    cases->setObjectName(QStringLiteral("GroupBox_Belegliste"));
    auto* casesLayout = new QVBoxLayout(cases);
    m_sum = new QLabel(QStringLiteral("Abrechnungssumme: "), cases);
    m_sum->setObjectName(QStringLiteral("Label_ARSumme"));
    casesLayout->addWidget(m_sum);
    m_itemAnyRn = box(cases, "CheckBoxListItemAnyRn", QStringLiteral("auch ab&geschlossene Belege"));
    m_changeRn = box(cases, "CheckBoxListItemChangeRn", QStringLiteral("&vorhandene Belegdaten ändern"));
    m_withDetails = box(cases, "CheckBoxListItemWithDetails", QStringLiteral("er&weiterte Belegdaten"));
    m_editInList = box(cases, "CheckBoxListItemEditInList", QStringLiteral("&direkt in der Liste bearbeiten"));
    add(cases);

    // editingFinished comes on Return and on loss of focus, so the list may be reloaded although
    // the date is unchanged.
    connect(m_from, &QDateEdit::editingFinished, this, [this] { RunAtScreenBoundary([this] { RefreshList(); }); });
    connect(m_to, &QDateEdit::editingFinished, this, [this] { RunAtScreenBoundary([this] { RefreshList(); }); });
    // The boxes use clicked, not toggled: setChecked from ApplyRights, AfterConstruction or
    // RiskyBoxClicked does not emit it, so code that sets a tick starts neither a question nor a
    // reload.
    connect(m_anyRn, &QCheckBox::clicked, this, [this] {
        RiskyBoxClicked(m_anyRn, QStringLiteral("Die Bearbeitung externer und abgeschlossener Abrechnungen kann zu "
                                                "fehlerhaften Datenbeständen führen.\r\n\r\nSollen solche "
                                                "Abrechnungen angezeigt werden?"));
        RunAtScreenBoundary([this] { RefreshList(); });
    });
    connect(m_itemAnyRn, &QCheckBox::clicked, this, [this] {
        RiskyBoxClicked(m_itemAnyRn, QStringLiteral("Die Bearbeitung bereits abgeschlossener Belege kann zu "
                                                    "fehlerhaften Datenbeständen führen.\r\n\r\nSollen solche Belege "
                                                    "angezeigt werden?"));
        // Only the cases depend on this box, so the run and its lock stay. Unsaved numbers are
        // dealt with first because the reload replaces the rows.
        RunAtScreenBoundary([this] {
            if (SaveChanges() != InvoiceSaveOutcome::Cancelled)
                ReloadCases();
        });
    });
    // Nothing is reloaded, as this box does not enter the case query. UpdateMenu reads it when it
    // enables the cancelling entries.
    connect(m_changeRn, &QCheckBox::clicked, this, [this] {
        RiskyBoxClicked(m_changeRn, QStringLiteral("Die Änderung vorhandener Belegdaten kann zu fehlerhaften "
                                                   "Datenbeständen führen.\r\n\r\nSollen vorhandene Belegdaten "
                                                   "geändert werden?"));
    });
    connect(m_withDetails, &QCheckBox::clicked, this, [this] { ApplyDetailsLayout(); });
    connect(m_editInList, &QCheckBox::clicked, this, [this] {
        ApplyEditInList();
        // Column 1 is the invoice number, the one column that accepts typing. On a run that cannot
        // be edited the option stays off and the selection is left alone.
        if (m_casesGrid->HasOption(TDBGridOption::dgEditing))
            m_casesGrid->SetSelectedIndex(1);
    });
}

void TFRAME_VerordnungenRechnungsnummern_Liste::SetupToolBar()
{
    QLayout* bar = ToolBar_Buttons()->layout();
    const auto button = [this, bar](const char* name, const QString& hint, QAction* action) {
        auto* tool = new QToolButton(ToolBar_Buttons());
        tool->setObjectName(QLatin1String(name));
        tool->setDefaultAction(action);
        tool->setToolTip(hint);
        if (bar)
            bar->addWidget(tool);
        return tool;
    };
    auto* save = new QAction(QStringLiteral("Speichern"), this);
    save->setObjectName(QStringLiteral("Action_ListItemSave"));
    // Starts disabled; from here on SetSaved switches the action together with m_saved.
    save->setEnabled(false);
    connect(save, &QAction::triggered, this, [this] { RunAtScreenBoundary([this] { (void)SaveChanges(); }); });
    m_saveButton = button("ToolButton_ListItemSave", QStringLiteral("Änderungen speichern"), save);
    auto* reExport = new QAction(QStringLiteral("Abrechnungslauf erneut exportieren"), this);
    reExport->setObjectName(QStringLiteral("Action_ReExportDMRZ"));
    // ListItemChange enables this once the cases of a run that is not external are loaded, and
    // disables it at each change of run.
    reExport->setEnabled(false);
    m_reExportButton = button("ToolButton_ReExport", reExport->text(), reExport);
    // Taking over runs billed elsewhere has no function in this program.
    auto* external = new QAction(QStringLiteral("Extern durchgeführte Abrechnungen übernehmen"), this);
    external->setObjectName(QStringLiteral("Action_ExterneAbrechnungen"));
    external->setEnabled(false);
    button("ToolButton_ExterneAbrechnungen", external->text(), external);
}

void TFRAME_VerordnungenRechnungsnummern_Liste::SetupGrids()
{
    TZorvDevDbGrid* runs = ZorvDevDbGrid_Masterdata();
    runs->BeginLoad();
    runs->SetDesigner(ZorvDevDbGridDesigner_Global());
    runs->Columns().Add(QStringLiteral("ARD"), QStringLiteral("Abrechnung vom"), 130);
    runs->Columns().Add(QStringLiteral("IKZ"), QStringLiteral("IK"), 80);
    runs->Columns().Add(QStringLiteral("BNC"), QStringLiteral("Belege"), 50);
    runs->Columns().Add(QStringLiteral("EXT"), QStringLiteral("(ext)"), 40);
    runs->SetOptions(runs->Options() & ~TDBGridOptions(TDBGridOption::dgEditing));
    runs->SetDataSource(&m_runs);
    runs->EndLoad();
    runs->ExportOptions().ExportDialogTitle = QStringLiteral("Bisherige Abrechnungen - Datenexport");

    // The runs above, the header and the cases of the chosen run below.
    auto* splitter = new QSplitter(Qt::Vertical);
    splitter->setObjectName(QStringLiteral("Splitter_ListItem"));
    // The new splitter takes index 0 of the filter splitter. Adding the runs grid to it below
    // moves that grid out of its former parent, so one widget holds both lists beside the filter
    // panel.
    Splitter_Filterpanel()->insertWidget(0, splitter);
    splitter->addWidget(runs);
    auto* lower = new QWidget(splitter);
    auto* lowerLayout = new QVBoxLayout(lower);
    lowerLayout->setContentsMargins(0, 0, 0, 0);
    m_header = new QLabel(lower);
    m_header->setObjectName(QStringLiteral("Label_ListItemHeader"));
    lowerLayout->addWidget(m_header);
    m_casesGrid = new TZorvDevDbGrid(lower);
    m_casesGrid->setObjectName(QStringLiteral("ZorvDevDbGrid_ListItem"));
    lowerLayout->addWidget(m_casesGrid);
    splitter->addWidget(lower);
    // Extra height is shared at about 1 to 2: of 300 more pixels the runs get roughly 100 and the
    // cases 200.
    splitter->setStretchFactor(0, 1);
    splitter->setStretchFactor(1, 2);
    // Given again because the widget at index 0 is now the new splitter: it grows with the window
    // while the panel beside it keeps its width.
    Splitter_Filterpanel()->setStretchFactor(0, 1);
    Splitter_Filterpanel()->setStretchFactor(1, 0);

    TZorvDevDbGrid* grid = m_casesGrid;
    grid->BeginLoad();
    grid->SetDesigner(ZorvDevDbGridDesigner_Global());
    // SEL must stay at index 0 and QRN at index 1: the read-only loop below and
    // SetSelectedIndex(1) in the "direkt in der Liste" handler address the invoice number by
    // position.
    grid->Columns().Add(QStringLiteral("SEL"), QStringLiteral(" "), 22);
    grid->Columns().Add(QStringLiteral("QRN"), QStringLiteral("Rechungsnummer"), 150);
    grid->Columns().Add(QStringLiteral("QBN"), QStringLiteral("Beleg Nr."), 80);
    grid->Columns().Add(QStringLiteral("Kunde"), QStringLiteral("Kunde"), 125);
    grid->Columns().Add(QStringLiteral("RezeptArt"), QStringLiteral("Art"), 40);
    grid->Columns().Add(QStringLiteral("QAD"), QStringLiteral("verordnet"), 80);
    grid->Columns().Add(QStringLiteral("AbrechnungsArt"), QStringLiteral("AR"), 50);
    grid->Columns().Add(QStringLiteral("Rezeptwert"), QStringLiteral("Rezeptwert"), 80);
    grid->Columns().Add(QStringLiteral("Zahlung_Am"), QStringLiteral("Zahlung am"), 80);
    grid->Columns().Add(QStringLiteral("ShowZahlungBetrag"), QStringLiteral("gezahlt"), 70);
    if (TZorvDevColumn* sel = grid->Columns().FindByField(QStringLiteral("SEL"))) {
        sel->SetDrawStyle(TZorvColumnDrawStyle::cdsCheckBox);
        // These texts match the 1 and 0 that OnCellClick and ExtSelectAllExecute write into SEL.
        sel->SetValueChecked(QStringLiteral("1"));
        sel->SetValueUnchecked(QStringLiteral("0"));
        sel->SetAlignment(Qt::AlignCenter);
    }
    // Only the invoice number is typed in; the tick follows the click on it.
    for (int i = 0; i < grid->Columns().Count(); ++i)
        grid->Columns().Items(i)->SetReadOnly(i != 1);
    // Typing starts switched off; ApplyEditInList turns it on when the box is ticked and the run
    // is editable.
    grid->SetOptions(grid->Options() & ~TDBGridOptions(TDBGridOption::dgEditing));
    grid->SetDataSource(&m_cases);
    grid->EndLoad();
    grid->ExportOptions().ExportDialogTitle = QStringLiteral("Belege der Abrechnung - Datenexport");
    grid->OnDrawColumnCell = [this](QObject*, const QRect& rect, int dataCol, TZorvDevColumn* column,
                                    TGridDrawState state) { DrawCaseCell(rect, dataCol, column, state); };
    // Return in the invoice number's cell stores the row, which offers the number to the ticked cases.
    connect(grid->itemDelegate(), &QAbstractItemDelegate::closeEditor, this,
            [this](QWidget*, QAbstractItemDelegate::EndEditHint hint) {
                // Escape, Tab and loss of focus close the editor with other hints and do not post
                // here. A row that is not in Edit state has nothing to store.
                if (hint == QAbstractItemDelegate::SubmitModelCache && m_cases.state() == DatasetState::Edit)
                    RunAtScreenBoundary([this] { m_cases.post(); });
            });
    // Also called by eventFilter for the space bar, so mouse and keyboard share one path. The
    // checks keep it from touching a closed or empty dataset.
    grid->OnCellClick = [this](TZorvDevColumn* column) {
        if (!IsCaseColumn(column, "SEL") || !m_cases.active() || m_cases.isEmpty())
            return;
        RunAtScreenBoundary([this] {
            Field& sel = m_cases.fieldByName(QStringLiteral("SEL"));
            m_cases.edit();
            // Any value other than 1 becomes 1. The change goes through edit and post, so the
            // BeforeEdit, BeforePost and AfterPost handlers run for a tick as they do for a typed
            // number.
            sel.setValue(sel.asInteger() == 1 ? 0 : 1);
            m_cases.post();
        });
    };
    grid->OnCellDblClick = [this](TZorvDevColumn* column) {
        // The null test is needed on its own, because IsCaseColumn answers false for a null column
        // and the negation would let it through. Double clicks on the tick do not open the
        // customer.
        if (column && !IsCaseColumn(column, "SEL"))
            RunAtScreenBoundary([this] { CallCustomer(false); });
    };
    // With the filter installed, eventFilter sees the keys of both grids before the grids do.
    grid->installEventFilter(this);
    runs->installEventFilter(this);
    ApplyDetailsLayout();
}

// Sets the font colour first and then leaves the painting to the grid's default, which also serves
// the other columns.
void TFRAME_VerordnungenRechnungsnummern_Liste::DrawCaseCell(const QRect& rect, int dataCol, TZorvDevColumn* column,
                                                             TGridDrawState state)
{
    // A payment that differs from the billing value stands out.
    if (IsCaseColumn(column, "ShowZahlungBetrag")) {
        const QVariant paid = m_casesGrid->DrawingValue(QStringLiteral("ZahlungCent"));
        // Compares whole cents, so no rounding or display text is involved. A null payment keeps
        // the normal colour, while a payment of 0 against a value of 1250 turns red.
        if (!paid.isNull() && paid.toLongLong() != m_casesGrid->DrawingValue(QStringLiteral("QRWCent")).toLongLong())
            m_casesGrid->Canvas().FontColor = Qt::red;
    }
    m_casesGrid->DefaultDrawColumnCell(rect, dataCol, column, state);
}

// The object name is the key by which MenuAction finds the entry later, so it must be unique
// within the frame. m_menu has to exist already.
QAction* TFRAME_VerordnungenRechnungsnummern_Liste::AddMenuAction(const char* name, const QString& text)
{
    auto* action = m_menu->addAction(text);
    action->setObjectName(QLatin1String(name));
    return action;
}

void TFRAME_VerordnungenRechnungsnummern_Liste::SetupMenu()
{
    m_menu = new QMenu(m_casesGrid);
    m_menu->setObjectName(QStringLiteral("PopupMenu_ListItem"));
    connect(AddMenuAction("Action_ListItemEdit", QStringLiteral("&Rechnungsnummern bearbeiten")), &QAction::triggered,
            this, [this] { RunAtScreenBoundary([this] { EditInvoiceNumber(); }); });
    AddMenuAction("Action_ListItemUndoRecord", QStringLiteral("Einzelnen Abrechnungsfall s&tornieren"));
    AddMenuAction("Action_Mehrfachstornierung", QStringLiteral("Ausgewählte Abrechnungsfälle stornieren"));
    connect(AddMenuAction("Action_CallCustomer", QStringLiteral("&Kundendaten anzeigen")), &QAction::triggered, this,
            [this] { RunAtScreenBoundary([this] { CallCustomer(false); }); });
    connect(AddMenuAction("Action_Belegnummerndruck", QStringLiteral("Belegnummerndruck")), &QAction::triggered, this,
            [this] { RunAtScreenBoundary([this] { PrintReceipts(); }); });
    connect(AddMenuAction("Action_QRCodeBegleitzettel", QStringLiteral("QRCode Begleitzettel drucken")),
            &QAction::triggered, this, [this] { RunAtScreenBoundary([this] { PrintQRCodes(); }); });
    connect(AddMenuAction("Action_Forderungsmanagement", QStringLiteral("Forderungsmanagment Kostenträger")),
            &QAction::triggered, this, [this] { RunAtScreenBoundary([this] { OpenPayments(); }); });
    // Both reset entries start hidden; UpdateMenu shows them according to the user's right and the
    // loaded data.
    AddMenuAction("Action_ResetEA", QStringLiteral("EA Status Zurücksetzen"))->setVisible(false);
    AddMenuAction("Action_ResetRun", QStringLiteral("Abrechnungslauf zurücksetzen"))
        ->setToolTip(QStringLiteral("Abrechnungslauf zurücksetzen, VO's in die Bereitstellung"));
    MenuAction(QStringLiteral("Action_ResetRun"))->setVisible(false);
    ConnectCorrections();
    m_casesGrid->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_casesGrid, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        // Without a case there is nothing the entries could act on, so no menu opens. Otherwise
        // UpdateMenu runs right before the popup, so the entries fit the current row and rights.
        if (!m_cases.active() || m_cases.isEmpty())
            return;
        UpdateMenu();
        // For a scroll area the requested position is relative to the viewport, not to the whole
        // grid, so the viewport does the mapping.
        m_menu->popup(m_casesGrid->viewport()->mapToGlobal(at));
    });
}

// Searches all levels below the frame, so it finds toolbar actions, which belong to the frame, as
// well as entries of m_menu. An unknown name gives null and callers use the result directly: pass
// only names set in SetupToolBar or SetupMenu.
QAction* TFRAME_VerordnungenRechnungsnummern_Liste::MenuAction(const QString& name) const
{
    return findChild<QAction*>(name);
}

void TFRAME_VerordnungenRechnungsnummern_Liste::UpdateMenu()
{
    const bool external = IsExternalRun();
    const bool hasCases = m_cases.active() && !m_cases.isEmpty();
    MenuAction(QStringLiteral("Action_ListItemEdit"))->setEnabled(!external);
    // Cancelling needs "vorhandene Belegdaten ändern"; an external case also its invoice number.
    const bool cancel = m_changeRn->isChecked() && (!hasCases || !CaseIsExternalWithoutRn());
    MenuAction(QStringLiteral("Action_ListItemUndoRecord"))->setEnabled(cancel);
    MenuAction(QStringLiteral("Action_Mehrfachstornierung"))->setEnabled(cancel);
    // Needs a case, the right and an invoice number; a number made of blanks counts as none.
    // hasCases stands first because the field can be read only from a loaded row.
    MenuAction(QStringLiteral("Action_Forderungsmanagement"))
        ->setEnabled(hasCases && Session().may(Right::ChangeReceivables) &&
                     !m_cases.fieldByName(QStringLiteral("QRN")).asString().trimmed().isEmpty());
    const bool reset = Session().may(Right::ResetBillingRuns);
    // The run entry depends on a run being listed, the EA entry on a case being loaded; both need
    // the same right.
    MenuAction(QStringLiteral("Action_ResetRun"))->setVisible(reset && m_runs.active() && !m_runs.isEmpty());
    MenuAction(QStringLiteral("Action_ResetEA"))->setVisible(reset && hasCases);
}

void TFRAME_VerordnungenRechnungsnummern_Liste::ApplyDetailsLayout()
{
    const bool details = m_withDetails->isChecked();
    // The columns are hidden, not removed, so the positions of SEL and QRN do not shift.
    for (const char* name : {"AbrechnungsArt", "Rezeptwert", "Zahlung_Am", "ShowZahlungBetrag"}) {
        if (TZorvDevColumn* column = m_casesGrid->Columns().FindByField(QLatin1String(name)))
            column->SetVisible(details);
    }
    // Without the details the customer fills the rest; with them it keeps 125 pixels.
    m_casesGrid->horizontalHeader()->setStretchLastSection(!details);
    if (TZorvDevColumn* kunde = m_casesGrid->Columns().FindByField(QStringLiteral("Kunde")))
        kunde->SetWidth(125);
}

void TFRAME_VerordnungenRechnungsnummern_Liste::AfterConstruction()
{
    TFRAME_DEFAULT_LIST_ZorvDevCtrl::AfterConstruction();
    const QDate today = Session().serverDate();
    // If the earlier month lacks the day, addMonths takes its last day: six months back from 31
    // August is the end of February.
    m_from->setDate(today.addMonths(-6));
    m_to->setDate(today);
    const bool may = MayChangeBilling();
    // Users with the right start with both boxes ticked and without the warning, since setChecked
    // does not emit clicked.
    m_anyRn->setChecked(may);
    m_itemAnyRn->setChecked(may);
    SetSaved(true);
    AddRunsListReports(*this);
}

void TFRAME_VerordnungenRechnungsnummern_Liste::FrameShown()
{
    TFRAME_DEFAULT_LIST_ZorvDevCtrl::FrameShown();
    // Reloads each time the frame is shown; RefreshList returns to the run that was current if it
    // is still listed.
    RunAtScreenBoundary([this] { RefreshList(); });
}

bool TFRAME_VerordnungenRechnungsnummern_Liste::MayChangeBilling() const
{
    const SessionContext session = Session();
    // An administrator passes without holding the right itself.
    return session.isAdmin() || session.may(Right::ChangeBilling);
}

// Called on each refresh, so a right lost meanwhile also clears the ticks before they reach a
// query. When the right returns, the boxes are enabled again but stay unticked.
void TFRAME_VerordnungenRechnungsnummern_Liste::ApplyRights()
{
    const bool may = MayChangeBilling();
    for (QCheckBox* box : {m_itemAnyRn, m_changeRn, m_anyRn}) {
        box->setEnabled(may);
        if (!may)
            box->setChecked(false);
    }
}

void TFRAME_VerordnungenRechnungsnummern_Liste::RiskyBoxClicked(QCheckBox* box, const QString& question)
{
    // The click has already changed the box when this runs. Unticking carries no risk and needs no
    // question.
    if (!box->isChecked())
        return;
    // The tick is taken back before asking, so the box reads as off while the question is open and
    // stays off after a No. Just a Yes, or m_quietRiskyBoxes, sets it again.
    box->setChecked(false);
    if (m_quietRiskyBoxes || AskYesNo(question))
        box->setChecked(true);
}

RunsListQuery TFRAME_VerordnungenRechnungsnummern_Liste::CurrentQuery() const
{
    const SessionContext session = Session();
    RunsListQuery query;
    query.from = m_from->date();
    query.to = m_to->date();
    query.anyRn = m_anyRn->isChecked();
    query.admin = session.isAdmin();
    // Without a user in the session, allowedLocations keeps its default value.
    if (session.user)
        query.allowedLocations = session.user->StandortListe;
    return query;
}

// Reads the current row of m_runs, so callers first make sure that the dataset is open and not
// empty.
QDateTime TFRAME_VerordnungenRechnungsnummern_Liste::RunTime() const
{
    return m_runs.fieldByName(QStringLiteral("ARD")).asDateTime();
}

// Reloads the runs while keeping the user's place. Unsaved numbers, the old lock, the query and
// the new selection are handled strictly in that order.
void TFRAME_VerordnungenRechnungsnummern_Liste::RefreshList()
{
    if (m_refreshing)
        return;
    ApplyDetailsLayout();
    // Has to come before m_anyRn is read, both for the EXT column below and in CurrentQuery,
    // because it may clear that box.
    ApplyRights();
    if (TZorvDevColumn* ext = ZorvDevDbGrid_Masterdata()->Columns().FindByField(QStringLiteral("EXT")))
        ext->SetVisible(m_anyRn->isChecked());
    // Asked while the old cases and their lock are still in place, so Cancel leaves the user on
    // the same run with the numbers intact.
    if (SaveChanges() == InvoiceSaveOutcome::Cancelled)
        return;
    UnlockRun();
    // Run time and IKZ together identify the run, the same pair that selects its cases, so both
    // are remembered before the query is replaced.
    QDateTime current;
    QString currentIk;
    if (m_runs.active() && !m_runs.isEmpty()) {
        current = RunTime();
        currentIk = m_runs.fieldByName(QStringLiteral("IKZ")).asString();
    }
    {
        // Holds until the end of this block and is reset even if the query throws; otherwise later
        // scrolls would no longer load any cases.
        const ScopedValue<bool> refreshing(m_refreshing, true);
        OpenQuerySQL(&m_runs, BuildRunsSql(CurrentQuery()));
        // The old run may have dropped out, for example after the date range was narrowed; then
        // the first run is taken.
        if (current.isValid() && !m_runs.locate(QStringLiteral("ARD;IKZ"), QVariantList{current, currentIk}))
            m_runs.first();
    }
    ShowRecordCount(&m_runs);
    // Needed explicitly, because AfterScroll did nothing while m_refreshing was set.
    ListItemChange();
}

bool TFRAME_VerordnungenRechnungsnummern_Liste::IsExternalRun() const
{
    // Tests the lowest bit of IKM: 1 and 3 count as external, 0 and 2 do not. With no run the
    // answer is false, so a false result does not prove that a run is selected.
    return m_runs.active() && !m_runs.isEmpty() && (m_runs.fieldByName(QStringLiteral("IKM")).asInteger() & 1) != 0;
}

bool TFRAME_VerordnungenRechnungsnummern_Liste::LockRun(const QString& ik)
{
    // The key is the IKZ alone, without the run time, so runs with the same IKZ share one lock.
    return m_runLock.Lock(ik);
}

void TFRAME_VerordnungenRechnungsnummern_Liste::UnlockRun()
{
    m_runLock.Unlock();
}

// Brings the lower half in line with the current run. Callers have settled unsaved numbers
// beforehand, since the cases are closed here without asking.
void TFRAME_VerordnungenRechnungsnummern_Liste::ListItemChange()
{
    SetSaved(true);
    // After a scroll the lock still belongs to the run just left, so it is released before the new
    // one is requested.
    UnlockRun();
    m_cases.close();
    m_header->clear();
    m_header->setStyleSheet(QString());
    m_editable = false;
    MenuAction(QStringLiteral("Action_ReExportDMRZ"))->setEnabled(false);
    // The lock is tried last, so none is requested without a run. If it is refused, m_cases stays
    // closed and the list below remains empty.
    if (m_runs.active() && !m_runs.isEmpty() && LockRun(m_runs.fieldByName(QStringLiteral("IKZ")).asString())) {
        try {
            ReloadCases();
        } catch (...) {
            // A failed load must not leave the run locked; the error itself is passed on to the
            // caller.
            UnlockRun();
            throw;
        }
    }
    // Open cases mean that lock and load both succeeded. An external run still shows its cases but
    // is not editable and gets the maroon header.
    if (m_cases.active() && !IsExternalRun()) {
        m_editable = true;
        MenuAction(QStringLiteral("Action_ReExportDMRZ"))->setEnabled(true);
        m_header->setText(m_runs.fieldByName(QStringLiteral("IKB")).asString() + QStringLiteral(" - ") +
                          m_runs.fieldByName(QStringLiteral("Standort")).asString() +
                          QStringLiteral("\nAbrechnung vom ") +
                          RunTime().toString(QStringLiteral("dd.MM.yyyy hh:mm:ss")));
    } else {
        m_header->setStyleSheet(QStringLiteral("color: maroon;"));
        m_header->setText(kRunLockedText);
    }
    // Must come after m_editable is decided, because the grid's edit mode depends on it.
    ApplyEditInList();
}

void TFRAME_VerordnungenRechnungsnummern_Liste::ApplyEditInList()
{
    const bool editing = m_editInList->isChecked() && m_editable;
    // Switches the one option and keeps the others. A ticked box alone is not enough: on an
    // external run the grid remains read-only.
    m_casesGrid->SetOptions(editing ? m_casesGrid->Options() | TDBGridOption::dgEditing
                                    : m_casesGrid->Options() & ~TDBGridOptions(TDBGridOption::dgEditing));
    m_casesGrid->SetReadOnly(!editing);
}

void TFRAME_VerordnungenRechnungsnummern_Liste::ReloadCases()
{
    // An empty ik means that no lock is held. Cases are loaded only under the lock, also when the
    // call comes from the "abgeschlossene Belege" box.
    if (m_runLock.ik().isEmpty() || !m_runs.active() || m_runs.isEmpty())
        return;
    OpenQuerySQL(&m_cases, BuildCasesSql(m_runLock.ik(), RunTime(), m_itemAnyRn->isChecked()));
    // Freshly loaded rows hold no unsaved numbers, so the save action is disabled.
    SetSaved(true);
    ShowRunTotal();
}

// Adds up the loaded rows only, so the total can change with the "abgeschlossene Belege" box. With
// no open cases it shows zero.
void TFRAME_VerordnungenRechnungsnummern_Liste::ShowRunTotal()
{
    qint64 cents = 0;
    if (m_cases.active()) {
        const Field& value = m_cases.fieldByName(QStringLiteral("QRWCent"));
        // Reads rows by index and does not move the current record. The sum stays in whole cents:
        // 1250 and 399 give 1649, that is 16.49 EUR.
        for (int row = 0; row < m_cases.recordCount(); ++row)
            cents += m_cases.rowValue(row, value).toLongLong();
    }
    m_sum->setText(QStringLiteral("Abrechnungssumme: ") + Money::fromCents(cents).format(QStringLiteral("#,##0.00")) +
                   QStringLiteral(" EUR"));
}

// Change m_saved through this method, so that the flag and the save action cannot drift apart. The
// toolbar must have been built.
void TFRAME_VerordnungenRechnungsnummern_Liste::SetSaved(bool saved)
{
    m_saved = saved;
    MenuAction(QStringLiteral("Action_ListItemSave"))->setEnabled(!saved);
}

bool TFRAME_VerordnungenRechnungsnummern_Liste::CanPrint()
{
    if (!TFRAME_DEFAULT_LIST_ZorvDevCtrl::CanPrint())
        return false;
    // The reports get the same datasets that the grids show, so they see the rows loaded at that
    // moment.
    AddReportDataSet(QStringLiteral("RechnungsnummernAbrechnung"), &m_runs);
    AddReportDataSet(QStringLiteral("RechnungsnummernBelege"), &m_cases);
    return true;
}

bool TFRAME_VerordnungenRechnungsnummern_Liste::CanCloseFrame()
{
    // Set to true as the very last step, so a Cancel or an error on the way keeps the frame open.
    // The base class is asked only after that.
    bool closing = false;
    RunAtScreenBoundary([this, &closing] {
        if (SaveChanges() == InvoiceSaveOutcome::Cancelled)
            return;
        UnlockRun();
        // Keeps the scroll handlers from asking again or loading cases while the datasets close.
        const ScopedValue<bool> refreshing(m_refreshing, true);
        m_cases.close();
        m_runs.close();
        closing = true;
    });
    return closing && TFRAME_DEFAULT_LIST_ZorvDevCtrl::CanCloseFrame();
}

void TFRAME_VerordnungenRechnungsnummern_Liste::ExtRefreshExecute()
{
    RefreshList();
}

void TFRAME_VerordnungenRechnungsnummern_Liste::ExtSaveExecute()
{
    (void)SaveChanges();
}

// Inverts the ticks instead of setting them all: 1, 0, 0 becomes 0, 1, 1. It acts only while the
// case grid has the focus.
void TFRAME_VerordnungenRechnungsnummern_Liste::ExtSelectAllExecute()
{
    if (!m_casesGrid->hasFocus() || !m_cases.active() || m_cases.isEmpty())
        return;
    const Bookmark here = m_cases.bookmark();
    // Set for the whole loop, in which each row is posted singly, and restored on leaving, also
    // after an error.
    const ScopedValue<bool> guard(m_inRnChange, true);
    for (m_cases.first(); !m_cases.eof(); m_cases.next()) {
        Field& sel = m_cases.fieldByName(QStringLiteral("SEL"));
        m_cases.edit();
        sel.setValue(sel.asInteger() == 1 ? 0 : 1);
        m_cases.post();
    }
    // The loop ends behind the last row; the bookmark brings the user back to the case they were
    // on.
    m_cases.gotoBookmark(here);
}

// Returning true consumes the key, so the grid does not act on it as well; whatever is not handled
// here goes on to the base class.
bool TFRAME_VerordnungenRechnungsnummern_Liste::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return TFRAME_DEFAULT_LIST_ZorvDevCtrl::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    // Return moves from the runs down to the cases, and Escape in the case grid leads back up.
    if (watched == ZorvDevDbGrid_Masterdata() && enter) {
        m_casesGrid->setFocus();
        return true;
    }
    // An open cell editor has the keys; here only the grid's own arrive.
    if (watched != m_casesGrid)
        return TFRAME_DEFAULT_LIST_ZorvDevCtrl::eventFilter(watched, event);
    // Return in the cell editor reaches the grid too; the editor's own commit stores the row.
    if (enter && m_casesGrid->indexWidget(m_casesGrid->currentIndex()))
        return true;
    if (enter) {
        const bool ctrl = key->modifiers().testFlag(Qt::ControlModifier);
        // Ctrl+Return opens the customer, passing true where the menu and the double click pass
        // false; plain Return edits the invoice number.
        RunAtScreenBoundary([this, ctrl] { ctrl ? CallCustomer(true) : EditInvoiceNumber(); });
        return true;
    }
    if (key->key() == Qt::Key_Delete && key->modifiers().testFlag(Qt::ControlModifier)) {
        // Rows are never deleted here: Ctrl+Del cancels the case.
        RunAtScreenBoundary([this] {
            // The list is reloaded only if the case was really cancelled; otherwise row and
            // position stay as they are.
            if (CancelCase())
                RefreshList();
        });
        return true;
    }
    if (key->key() == Qt::Key_Escape) {
        ZorvDevDbGrid_Masterdata()->setFocus();
        return true;
    }
    // On other columns the space bar is passed on unchanged. On the tick it uses the click
    // handler, with the same checks and posting.
    if (key->key() == Qt::Key_Space && IsCaseColumn(m_casesGrid->SelectedColumn(), "SEL")) {
        m_casesGrid->OnCellClick(m_casesGrid->SelectedColumn());
        return true;
    }
    return TFRAME_DEFAULT_LIST_ZorvDevCtrl::eventFilter(watched, event);
}

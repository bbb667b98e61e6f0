/*
 * Shows the customers of one location in a grid and reads them again whenever the search text or a
 * switch changes. The constructor builds the grid, filter panel and actions; AfterConstruction
 * then runs the first search. Each search closes the list, defines its fields, opens a newly built
 * statement and returns to the customer selected before. The check box for inactive customers and
 * the report data action shape both the statement's columns and the field definitions, so the two
 * must be kept in step. The menu state is refreshed after each search because it depends on
 * whether there are rows.
 */
#include "customers/list/customer_list.h"

#include <QAction>
#include <QBoxLayout>
#include <QCheckBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QToolButton>

#include "components/grid/db_grid.h"
#include "components/panels/panel_control.h"
#include "components/panels/tabs_control.h"
#include "customers/list/customer_list_sql.h"
#include "customers/reports/customer_reports.h"
#include "data/core/conversions.h"
#include "data/dataset/ado_components.h"
#include "data/domain/domain_records.h"
#include "data/session/global_lookup.h"
#include "shell/frames/page_content.h"
#include "shell/frames/screen_boundary.h"
#include "shell/lists/dyn_frame_sql.h"
#include "shell/lists/filter_tab_set.h"
#include "shell/session/session_context.h"

namespace {

const QString kKundenId = QStringLiteral("Kunden_ID");

// A lookup field into a list of the lookup module; without the module it stays empty.
FieldDef LookupField(const char* name, int size, Dataset* list, const char* key, const char* result)
{
    return LookupFieldDef(QLatin1String(name), size, list, QLatin1String(key), QLatin1String(key),
                          QLatin1String(result));
}

} // namespace

TFRAME_Kundenuebersicht::TFRAME_Kundenuebersicht(QObject* owner)
    : TFRAME_DEFAULT_LIST_ZorvDevCtrl(owner), m_kunden(new TZorvDevADODataSet(this))
{
    setObjectName(QStringLiteral("FRAME_Kundenuebersicht"));
    SetFrameTitle(QStringLiteral("Kundenübersicht"));
    m_kunden->setObjectName(QStringLiteral("ADOQuery_Kunden"));
    m_kunden->setLockType(LockType::ReadOnly);
    // The location is asked for at each calculation rather than captured once, so the handler uses
    // the session's value of that moment.
    m_kunden->OnCalcFields = [this](Dataset& d) { (void)FillLetterSalutation(&d, Standort()); };

    auto* hint = new QLabel(QStringLiteral("(Name, Anschrift oder Kontaktdaten - Telefonnummer, E-Mail)"),
                            Panel_Suchen_Buttons());
    hint->setObjectName(QStringLiteral("Label_Suchen_Hinweis"));
    auto* searchRow = static_cast<QBoxLayout*>(Panel_Suchen_Buttons()->layout());
    // Inserting at the button's index plus one puts the hint directly behind it: with the button
    // at index 2, the hint gets index 3.
    searchRow->insertWidget(searchRow->indexOf(SpeedButton_Suchen()) + 1, hint);
    Action_Search()->setToolTip(QStringLiteral("Kunden suchen"));

    // The grid's handlers use the check box, menu and load action that the next two calls create.
    // They may be connected first because they read those members only when an event arrives.
    SetUpGrid();
    SetUpFilterPanel();
    SetUpActions();
    KeepButtonRowAtBottom(ToolBar_Buttons(), ZorvDevPanelControl_Default());
    AddCustomerReport(*this, QStringLiteral("kundenliste.xml"));
}

TFRAME_Kundenuebersicht::~TFRAME_Kundenuebersicht()
{
    // The list and the grid are destroyed as children after this body has run. Detaching them
    // first means that neither order of destruction leaves the grid pointing at a deleted list.
    ZorvDevDbGrid_Masterdata()->SetDataSource(nullptr);
}

void TFRAME_Kundenuebersicht::SetUpGrid()
{
    TZorvDevDbGrid* grid = ZorvDevDbGrid_Masterdata();
    const struct {
        const char* field;
        const char* caption;
        int width;
    } columns[] = {{"Anrede", "Anrede", 40},
                   {"Kunde", "Kunde", 280},
                   {"PLZ", "PLZ", 60},
                   {"Ort", "Ort", 180},
                   {"Strasse", "Strasse", 240}};
    for (const auto& c : columns) {
        TZorvDevColumn* column = grid->Columns().Add(QLatin1String(c.field), QLatin1String(c.caption), c.width);
        column->SetReadOnly(true);
    }
    // The column has to exist before its sort state can be set, so this follows the loop. Each
    // search calls the sort handler again after opening the list.
    grid->Columns().FindByField(QStringLiteral("Kunde"))->SetSortState(TZorvDevSorting::ssAscending);
    // Adds row selection and removes editing while leaving the grid's other options as they were.
    grid->SetOptions((grid->Options() | TDBGridOption::dgRowSelect) & ~TDBGridOptions(TDBGridOption::dgEditing));
    TZorvDevDbGridExportOptions exports;
    exports.ExportFileFormats = TZorvDevDbGridExportFormat::efCSV | TZorvDevDbGridExportFormat::efHTML;
    grid->SetExportOptions(exports);
    grid->SetDataSource(m_kunden);
    grid->OnCellDblClick = [this](TZorvDevColumn*) { m_load->trigger(); };
    grid->installEventFilter(this);
    // Inactive customers, while shown, are drawn pale.
    grid->OnDrawColumnCell = [this, grid](QObject*, const QRect& rect, int dataCol, TZorvDevColumn* column,
                                          TGridDrawState state) {
        // The check box must be asked first. With both switches off, istAktiv is not read from the
        // database, and its empty value would count as 0 and draw active customers pale too.
        if (m_inaktive->isChecked() && grid->DrawingValue(QStringLiteral("istAktiv")).toInt() == 0) {
            TGridCanvas& canvas = grid->Canvas();
            canvas.FontColor = MixColors(canvas.FontColor, canvas.Brush);
        }
        grid->DefaultDrawColumnCell(rect, dataCol, column, state);
    };
    grid->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(grid, &QWidget::customContextMenuRequested, this,
            [this, grid](const QPoint& at) { m_gridMenu->popup(grid->viewport()->mapToGlobal(at)); });
}

void TFRAME_Kundenuebersicht::SetUpFilterPanel()
{
    auto* panel = new QWidget(GridPanel_Default());
    panel->setObjectName(QStringLiteral("Panel_FilterTabSet"));
    auto* row = new QHBoxLayout(panel);
    row->setContentsMargins(4, 0, 0, 0);
    row->setSpacing(6);
    m_inaktive = new QCheckBox(QStringLiteral("inaktive Kunden anzeigen"), panel);
    m_inaktive->setObjectName(QStringLiteral("CheckBox_InaktiveKunden"));
    m_tabs = new TFrame_FilterTabSet(this, Edit_Suchen(), Action_Search());
    m_tabs->setParent(panel);
    row->addWidget(m_inaktive);
    row->addWidget(m_tabs, 1);
    // The check box sits on the tab strip's ground.
    panel->setAutoFillBackground(true);
    // Palette and height are copied from the tab frame, so it has to be created before these
    // lines.
    panel->setPalette(m_tabs->FilterTabSet()->palette());
    panel->setFixedHeight(m_tabs->height());
    qobject_cast<QGridLayout*>(GridPanel_Default()->layout())->addWidget(panel, 3, 0);
    // The new state is not passed on: SwitchChanged reads both switches itself, which lets the
    // report data action share it.
    connect(m_inaktive, &QCheckBox::toggled, this, [this] { RunAtScreenBoundary([this] { SwitchChanged(); }); });
}

void TFRAME_Kundenuebersicht::SetUpActions()
{
    // Creates an action owned by the frame and connects it to a method of this class. A null
    // method leaves it unconnected: the report data action is wired to its toggled signal instead,
    // and the absence action stays disabled.
    auto make = [this](const char* name, const char* caption, void (TFRAME_Kundenuebersicht::*run)()) {
        auto* action = new QAction(QString::fromUtf8(caption), this);
        action->setObjectName(QLatin1String(name));
        if (run)
            connect(action, &QAction::triggered, this,
                    [this, run] { RunAtScreenBoundary([this, run] { (this->*run)(); }); });
        return action;
    };
    m_load = make("Action_LoadSelectedKN", "Kunden öffnen", &TFRAME_Kundenuebersicht::LoadSelectedKN);
    m_remarks =
        make("Action_OpenFormBemerkungen", "Bemerkungen zum Kunden", &TFRAME_Kundenuebersicht::OpenFormBemerkungen);
    m_reportData = make("Action_Reportdaten_laden", "Reportdaten laden", nullptr);
    m_reportData->setCheckable(true);
    // The toggled signal also fires when code changes the checked state, so the list follows that
    // as well as a click in the menu.
    connect(m_reportData, &QAction::toggled, this, [this] { RunAtScreenBoundary([this] { SwitchChanged(); }); });
    m_absence = make("Action_Abwesenheitsmeldung", "Abwesenheitsmeldung", nullptr);
    m_absence->setEnabled(false);
    m_checkIn = make("Action_CheckInKN", "Kunden Einchecken", &TFRAME_Kundenuebersicht::CheckInKN);
    m_export = make("Action_Kunde_Export", "Kundendaten exportieren", &TFRAME_Kundenuebersicht::KundeExport);
    m_delete = make("Action_Kunde_Loeschen", "Kunden löschen", &TFRAME_Kundenuebersicht::KundeLoeschen);

    m_gridMenu = new QMenu(this);
    m_gridMenu->setObjectName(QStringLiteral("PopupMenu_Grid"));
    m_gridMenu->addAction(m_remarks);
    m_gridMenu->addSeparator();
    m_gridMenu->addAction(m_reportData);
    m_gridMenu->addSeparator();
    m_gridMenu->addAction(m_absence);
    m_gridMenu->addAction(m_checkIn);
    connect(m_gridMenu, &QMenu::aboutToShow, this, &TFRAME_Kundenuebersicht::GridMenuOpening);

    m_dsgvoMenu = new QMenu(this);
    m_dsgvoMenu->setObjectName(QStringLiteral("PopupMenu_DSGVO"));
    m_dsgvoMenu->addAction(m_export);
    m_dsgvoMenu->addAction(m_delete);
    connect(m_dsgvoMenu, &QMenu::aboutToShow, this, &TFRAME_Kundenuebersicht::DsgvoMenuOpening);
    m_dsgvoButton = new QToolButton(ToolBar_Buttons());
    m_dsgvoButton->setObjectName(QStringLiteral("ToolButton_DSGVO"));
    m_dsgvoButton->setText(QStringLiteral("DSGVO"));
    m_dsgvoButton->setToolTip(QStringLiteral("Kundendaten löschen oder exportieren"));
    m_dsgvoButton->setPopupMode(QToolButton::InstantPopup);
    m_dsgvoButton->setMenu(m_dsgvoMenu);
    m_dsgvoButton->setAutoRaise(true);
    auto* toolBar = static_cast<QBoxLayout*>(ToolBar_Buttons()->layout());
    // Places the DSGVO button directly behind the button for the last record.
    toolBar->insertWidget(toolBar->indexOf(ToolButton_Last()) + 1, m_dsgvoButton);

    // The load action is in neither menu; it is triggered by a double click or Enter in the grid.
    // Adding the actions to the frame makes them available on the widget itself too.
    for (QAction* action : {m_load, m_remarks, m_reportData, m_absence, m_checkIn, m_export, m_delete})
        addAction(action);
    // The list is not open yet, so these calls disable the actions that need a row. Triggering a
    // disabled QAction does nothing, which also covers a double click or Enter on an empty list.
    GridMenuOpening();
    DsgvoMenuOpening();
}

// The tab and the field lists must be set before the search, because the statement takes its name
// condition from the tab and its columns from those lists.
void TFRAME_Kundenuebersicht::AfterConstruction()
{
    TFRAME_DEFAULT_LIST_ZorvDevCtrl::AfterConstruction();
    m_tabs->SetTabIndex(0);
    BuildFieldLists();
    RunAtScreenBoundary([this] { Action_SearchExecute(); });
}

void TFRAME_Kundenuebersicht::FrameShown()
{
    TFRAME_DEFAULT_LIST_ZorvDevCtrl::FrameShown();
    // Only the first showing returns to the first tab; later ones keep the tab the user has
    // chosen.
    if (m_shownOnce)
        return;
    m_shownOnce = true;
    m_tabs->SetTabIndex(0);
}

// Only prepares the columns for the next statement. The open list keeps its old rows and fields
// until a search follows.
void TFRAME_Kundenuebersicht::BuildFieldLists()
{
    ListSql()->SelectFields() = KundenListFields(m_inaktive->isChecked(), m_reportData->isChecked());
    SearchSql()->SelectFields() = KundenSearchFields();
}

// Declares the fields the next opening will fill, and must run between closing and opening the
// list. Data fields need a matching column in KundenListFields; calculated and lookup fields get
// their values without one.
void TFRAME_Kundenuebersicht::DefineListFields()
{
    const bool reportData = m_reportData->isChecked();
    TDM_GlobalLookup* lookup = TDM_GlobalLookup::instance();
    Dataset& d = *m_kunden;
    // Old definitions are dropped because a switch can turn a field from calculated into data or
    // back, and repeated searches would otherwise add the same names again.
    d.clearFields();
    d.addField(QStringLiteral("Anrede_ID"), FieldType::Integer);
    d.addField(LookupField("Anrede", 6, lookup ? &lookup->ADOQuery_Anreden() : nullptr, "Anrede_ID", "Anrede"));
    d.addField(QStringLiteral("AnredeBrief"), FieldType::String, 18, FieldKind::Calculated);
    d.addField(kKundenId, FieldType::String, 10);
    d.addField(QStringLiteral("Standort_ID"), FieldType::Integer, 0, FieldKind::Calculated);
    d.addField(QStringLiteral("Kunde"), FieldType::String, 100);
    d.addField(QStringLiteral("Strasse"), FieldType::String, 50);
    d.addField(QStringLiteral("Ort_ID"), FieldType::Integer);
    // Town and postcode both come from this one list by Ort_ID, which is why the statement selects
    // the id but neither text.
    Dataset* places = lookup ? &lookup->ADOQuery_Orte() : nullptr;
    d.addField(LookupField("Ort", 50, places, "Ort_ID", "Ort"));
    d.addField(LookupField("PLZ", 6, places, "Ort_ID", "PLZ"));
    d.addField(QStringLiteral("Nachname"), FieldType::String, 32, FieldKind::Calculated);
    d.addField(QStringLiteral("Vorname"), FieldType::String, 32, FieldKind::Calculated);
    // Read only while asked for; otherwise present and empty, so that reports find them.
    const FieldKind reportKind = reportData ? FieldKind::Data : FieldKind::Calculated;
    d.addField(QStringLiteral("Geburtsdatum"), FieldType::Date, 0, reportKind)
        .setDisplayFormat(QStringLiteral("dd.mm.yyyy"));
    d.addField(QStringLiteral("bearb_datum"), FieldType::DateTime, 0, reportKind);
    // This condition must equal the one in KundenListFields. With report data on and inactive
    // customers off, for example, the column is selected there and read as data here.
    d.addField(QStringLiteral("istAktiv"), FieldType::Integer, 0,
               m_inaktive->isChecked() || reportData ? FieldKind::Data : FieldKind::Calculated);
}

int TFRAME_Kundenuebersicht::Standort() const
{
    return Session().standort;
}

// Reads the switches and the tab at the moment of the call, so a caller that wants another tab has
// to select it first.
QString TFRAME_Kundenuebersicht::SqlKunden(const QString& searchText)
{
    return SqlKundenListe(*ListSql(), SearchSql()->SelectFields(), searchText, Standort(), m_inaktive->isChecked(),
                          m_tabs->NameCondition());
}

void TFRAME_Kundenuebersicht::Action_SearchExecute()
{
    const QString text = Edit_Suchen()->text();
    if (!text.isEmpty())
        m_tabs->SetTabIndex(m_tabs->FilterTabSet()->TabItems().size() - 1);
    // The id must be taken before close(), since HasRows needs an active list. An empty string
    // means that there is nothing to return to.
    const QString remembered = HasRows() ? SelectedKundenId() : QString();
    m_kunden->close();
    DefineListFields();
    m_kunden->setConnection(&Session().connection());
    OpenQuerySQL(m_kunden, SqlKunden(text));
    // Sorting comes before positioning, so that locate or first has the last word on the current
    // row.
    ZorvDevDbGrid_MasterdataGridSortChange();
    // The remembered customer may be missing from the new result, for instance under another
    // letter; the list then starts at its first row.
    if (remembered.isEmpty() || !m_kunden->locate(kKundenId, remembered))
        m_kunden->first();
    ShowRecordCount(m_kunden);
    // Keeps the actions right between menu openings too, which matters for the load action because
    // it is triggered without a menu.
    GridMenuOpening();
    DsgvoMenuOpening();
}

void TFRAME_Kundenuebersicht::SwitchChanged()
{
    // The columns must be rebuilt first; otherwise the search would define its fields for the new
    // switches but select the columns of the old ones.
    BuildFieldLists();
    Action_SearchExecute();
}

// This method and the next three differ only in the number handed to NavigateDataSet, 0 to 3 in
// the order first, prior, next, last.
void TFRAME_Kundenuebersicht::Action_MasterData_FirstExecute()
{
    NavigateDataSet(m_kunden, 0);
}

void TFRAME_Kundenuebersicht::Action_MasterData_PriorExecute()
{
    NavigateDataSet(m_kunden, 1);
}

void TFRAME_Kundenuebersicht::Action_MasterData_NextExecute()
{
    NavigateDataSet(m_kunden, 2);
}

void TFRAME_Kundenuebersicht::Action_MasterData_LastExecute()
{
    NavigateDataSet(m_kunden, 3);
}

void TFRAME_Kundenuebersicht::ExtRefreshExecute()
{
    TFRAME_DEFAULT_LIST_ZorvDevCtrl::ExtRefreshExecute();
    // A hidden list skips the query and keeps the rows it has.
    if (isVisible())
        Action_SearchExecute();
}

bool TFRAME_Kundenuebersicht::CanPrint()
{
    // The base class decides first; if it refuses, the list is not registered for the report.
    if (!TFRAME_DEFAULT_LIST_ZorvDevCtrl::CanPrint())
        return false;
    AddReportDataSet(QStringLiteral("Kundenliste"), m_kunden);
    return true;
}

bool TFRAME_Kundenuebersicht::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == ZorvDevDbGrid_Masterdata() && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Qt reports the main Enter key and the one on the keypad as different keys, so both are
        // checked. The key press ends here and does not reach the grid.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            m_load->trigger();
            return true;
        }
    }
    return TFRAME_DEFAULT_LIST_ZorvDevCtrl::eventFilter(watched, event);
}

bool TFRAME_Kundenuebersicht::HasRows() const
{
    // The order matters: a closed list is never asked whether it is empty.
    return m_kunden->active() && !m_kunden->isEmpty();
}

// Needs a current row, so callers check HasRows first.
QString TFRAME_Kundenuebersicht::SelectedKundenId() const
{
    return m_kunden->fieldByName(kKundenId).asString();
}

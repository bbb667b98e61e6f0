/*
 * Shows appointments in a scheduler and in a grid below it, both filled from one dataset, m_list.
 * Ticks in the calendar tree, the month calendar, the view buttons, the course-times box, the
 * location box and the search text lead to LoadTermine, which asks for the days the scheduler then
 * shows and rebuilds its items from the rows. Selection runs both ways between grid and scheduler,
 * with m_locating breaking the circle, while m_viewChanging keeps a view change or the first
 * filling of the locations from starting further loads. User actions mostly enter through
 * RunAtScreenBoundary. The constructor must have built the tree before a load can run, as loading
 * reads the chosen calendars from it.
 */
#include "staff/calendar/calendar_frame.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QLinearGradient>
#include <QLocale>
#include <QMenu>
#include <QPainter>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>

#include "components/calendar/month_calendar.h"
#include "components/calendar/month_calendar_colors.h"
#include "components/grid/db_grid.h"
#include "components/grid/grid_column.h"
#include "components/grid/list_grid.h"
#include "components/panels/drop_down_panel.h"
#include "components/panels/panel_control.h"
#include "components/scheduler/scheduler.h"
#include "components/scheduler/scheduler_dialogs.h"
#include "components/scheduler/scheduler_item.h"
#include "data/core/db_connection.h"
#include "data/core/db_error.h"
#include "data/core/dialogs.h"
#include "data/core/scope_guard.h"
#include "data/core/widget_helpers.h"
#include "data/domain/domain_sql.h"
#include "data/session/login_check.h"
#include "shell/frames/page_content.h"
#include "shell/frames/screen_boundary.h"
#include "shell/session/session_context.h"
#include "shell/window/main_window_services.h"
#include "staff/calendar/calendar_rights.h"
#include "staff/calendar/calendar_settings_dialog.h"
#include "staff/calendar/calendar_sql.h"
#include "staff/calendar/calendar_tree.h"
#include "staff/calendar/termin_fields.h"
#include "ui_calendar_frame.h"

namespace {

// Shared by setUpList and UpdateListCaption, which append the row counts to it.
const QString kListCaption = QStringLiteral("Termine-Übersicht");
const QString kNoCoursesInMonth = QStringLiteral("In der Monatsansicht erscheinen keine Kurstermine.");

// Reads the session afresh on each call, so ExtRefreshExecute can notice a user switch by
// comparing with the remembered id. Without a logged-in user the id is empty.
QString currentEmployee()
{
    const SessionContext context = Session();
    return context.user ? context.user->Mitarbeiter_ID : QString();
}

} // namespace

TFRAME_Kalender_MA::TFRAME_Kalender_MA(QObject* owner)
    : TFRAME_DEFAULT_FORM_ZorvDevCtrl(owner), m_ui(std::make_unique<Ui::TFRAME_Kalender_MA>())
{
    auto* content = new QWidget(ZorvDevPCPanel_Default());
    m_ui->setupUi(content);
    PutOnPage(ZorvDevPCPanel_Default(), content);
    SetFrameTitle(QStringLiteral("Terminverwaltung"));
    ToolButton_New()->setText(QStringLiteral("Neuer Termin"));
    for (QToolButton* button : {ToolButton_Save(), ToolButton_Cancel(), ToolButton_Delete()})
        button->hide();

    // The datasets are members of the frame, so making it their parent gives them a place in the
    // object tree but no second owner. UpdateMode::None matters for m_list because addItems posts
    // made-up ids and colours into its rows.
    m_list.setObjectName(QStringLiteral("ADOQueryTerminListe"));
    m_list.setParent(this);
    m_list.setUpdateMode(UpdateMode::None);
    m_termin.setObjectName(QStringLiteral("ADOQuery_Termin"));
    m_termin.setParent(this);
    m_termin.setUpdateMode(UpdateMode::None);
    AddTerminFields(m_termin, TerminDialogColumns());
    setUpScheduler();
    setUpList();
    setUpEditFlows();

    // The button ids are the scheduler's view modes themselves: idClicked hands the mode straight
    // to SetViewMode, and SetViewMode finds the button of a mode by the same number. idClicked
    // fires for clicks only, so checking a button from code does not come back here.
    m_viewButtons = new QButtonGroup(this);
    m_viewButtons->setObjectName(QStringLiteral("ButtonGroup_ViewMode"));
    m_viewButtons->addButton(m_ui->RadioButton_Tagesansicht, smDay);
    m_viewButtons->addButton(m_ui->RadioButton_Arbeitswoche, smWorkWeek);
    m_viewButtons->addButton(m_ui->RadioButton_GanzeWoche, smCompleteWeek);
    m_viewButtons->addButton(m_ui->RadioButton_Monatsansicht, smMonth);
    connect(m_viewButtons, &QButtonGroup::idClicked, this,
            [this](int id) { RunAtScreenBoundary([&] { SetViewMode(id); }); });

    // The starting date is set before OnChange is connected; otherwise calendarDateChanged would
    // load appointments while m_tree is still null.
    TZorvDevMonthCalendar* month = m_ui->ZorvDevMonthCalendar_MA;
    month->SetCalDate(Session().today());
    m_ui->ZorvDevScheduler_MA->SetSchedulerDate(month->CalDate());
    connect(month, &MonthCalendarBase::OnChange, this,
            [this] { RunAtScreenBoundary([this] { calendarDateChanged(); }); });

    connect(m_ui->CheckBox_Kurse, &QCheckBox::toggled, this,
            [this](bool on) { RunAtScreenBoundary([&] { SetShowCourseTimes(on); }); });
    // activated reports only a choice by the user, so the setCurrentIndex in LoadLocations does
    // not trigger it.
    connect(m_ui->ComboBox_Standorte, &QComboBox::activated, this,
            [this] { RunAtScreenBoundary([this] { locationChosen(); }); });
    // Wildcards of the filter cannot be typed; an apostrophe is quoted (O'Neill is found).
    m_ui->Edit_TermineSearch->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[^%*_]*")), m_ui->Edit_TermineSearch));
    connect(m_ui->Edit_TermineSearch, &QLineEdit::textChanged, this,
            [this] { RunAtScreenBoundary([this] { SearchTermine(); }); });

    // Without a main window the tree widget is null; CalendarTree is still created, so m_tree can
    // be used everywhere without a check, and setUpToolBar copes with the missing widget.
    m_tree =
        std::make_unique<CalendarTree>(MainWindow() ? MainWindow()->TreeView_Arbeitsplatz_Termine() : nullptr, nullptr);
    connect(m_tree.get(), &CalendarTree::CheckedChanged, this, [this] { LoadTermine(); });
    setUpToolBar();
    // The starting value for ExtRefreshExecute: the first refresh sees a change of employee only
    // if the user has really changed since construction.
    m_lastEmployeeId = currentEmployee();
}

// The toolbar sits on a page that can outlive the frame, and its actions capture this frame, so it
// has to go here. If the page was destroyed first, the QPointer is already null and the delete
// does nothing.
TFRAME_Kalender_MA::~TFRAME_Kalender_MA()
{
    // The tree and its page belong to the main window; the toolbar and the nodes are ours.
    delete m_toolBar;
    m_tree.reset();
}

TZorvDevScheduler* TFRAME_Kalender_MA::ZorvDevScheduler_MA() const
{
    return m_ui->ZorvDevScheduler_MA;
}

TZorvDevMonthCalendar* TFRAME_Kalender_MA::ZorvDevMonthCalendar_MA() const
{
    return m_ui->ZorvDevMonthCalendar_MA;
}

TZorvDevDbGrid* TFRAME_Kalender_MA::ZorvDevDbGrid_TerminListe() const
{
    return m_ui->ZorvDevDbGrid_TerminListe;
}

TZorvDevDropDownPanel* TFRAME_Kalender_MA::ZorvDevDropDownPanel_TerminListe() const
{
    return m_ui->ZorvDevDropDownPanel_TerminListe;
}

QLineEdit* TFRAME_Kalender_MA::Edit_TermineSearch() const
{
    return m_ui->Edit_TermineSearch;
}

QCheckBox* TFRAME_Kalender_MA::CheckBox_Kurse() const
{
    return m_ui->CheckBox_Kurse;
}

QComboBox* TFRAME_Kalender_MA::ComboBox_Standorte() const
{
    return m_ui->ComboBox_Standorte;
}

// Sets the fixed look of the scheduler and routes its events into the frame. The view starts as
// the complete week, so SetViewMode(smCompleteWeek) does nothing until another view has been
// chosen.
void TFRAME_Kalender_MA::setUpScheduler()
{
    TZorvDevScheduler* s = m_ui->ZorvDevScheduler_MA;
    s->SetSchedulerType(stCalendar);
    s->SetViewMode(smCompleteWeek);
    s->SetWorkHourStart(6);
    s->SetWorkHourEnd(18);
    s->SetTimeHourStep(80);
    s->SetShowQuarter(true);
    s->SetFillWeekend(true);
    s->SetSpecialDays(true);
    s->SetShowStashInfo(true);
    s->SetShowDaysBar(true);
    s->SetAutoArrangeTermine(true);
    s->SetHintVisible(true);
    s->SetShowTitle(false);
    s->SetShowPopupMenu(false);
    s->SetDaysBarClick(false);
    s->SetDisplayControl(ZorvDevPanelControl_Default());
    // A handler that fails refuses: nothing may look moved or deleted that is not.
    const auto mayMove = [this](TZorvDevSchedulerItem* item, bool& allow) {
        allow = false;
        RunAtScreenBoundary([&] { allow = MayMoveTermin(item); });
    };
    const auto moved = [this](TZorvDevSchedulerItem* item) { RunAtScreenBoundary([&] { SaveMovedItem(item); }); };
    s->OnTerminBeforeDrag = mayMove;
    s->OnTerminBeforeResize = mayMove;
    s->OnTerminAfterDrag = moved;
    s->OnTerminAfterResize = moved;
    s->OnBeforeDeleteTermin = [this](TZorvDevSchedulerItem* item, bool& allow) {
        allow = false;
        RunAtScreenBoundary([&] { allow = BeforeDeleteTermin(item); });
    };
    s->OnAfterDeleteTermin = [this](const QString& terminId) { AfterDeleteTermin(terminId); };
    // The result is dropped on purpose: an item without a list row simply leaves the list where it
    // is.
    s->OnSelectTerminID = [this](TZorvDevSchedulerItem* item) {
        RunAtScreenBoundary([&] { (void)LocateListRow(item); });
    };
}

// Binds the grid to m_list, draws its cells by hand and builds the context menu. The fields are
// added here once, so addItems can look them up by name after each load.
void TFRAME_Kalender_MA::setUpList()
{
    AddTerminFields(m_list, TerminListColumns());
    TZorvDevDbGrid* grid = m_ui->ZorvDevDbGrid_TerminListe;
    SetUpListGrid(grid, &m_list,
                  {{QStringLiteral("Farbe"), QStringLiteral(" "), 16},
                   {QStringLiteral("Datum"), QStringLiteral("Datum"), 70, Qt::AlignCenter},
                   {QStringLiteral("Zeit_Start"), QStringLiteral("Beginn"), 45, Qt::AlignCenter},
                   {QStringLiteral("Zeit_Ende"), QStringLiteral("Ende"), 45, Qt::AlignCenter},
                   {QStringLiteral("Titel"), QStringLiteral("Kalender"), 150},
                   {QStringLiteral("Mitarbeiter"), QStringLiteral("Mitarbeiter"), 150},
                   {QStringLiteral("Bezeichnung"), QStringLiteral("Bezeichnung"), 128}});
    // With default drawing off the handler is responsible for each cell: it paints the colour cell
    // itself and passes the other columns on to DefaultDrawColumnCell with the canvas colours it
    // has set.
    grid->SetDefaultDrawing(false);
    grid->OnDrawColumnCell = [grid](QObject*, const QRect& rect, int dataCol, TZorvDevColumn* column,
                                    TGridDrawState state) {
        TGridCanvas& canvas = grid->Canvas();
        if (state.testFlag(TGridDrawStateFlag::gdSelected)) {
            canvas.FontColor = Qt::white;
            // The number is hex FF9933, read in the order blue, green, red: blue 255, green 153,
            // red 51, a light blue. It is the plain selection colour while the focus is elsewhere.
            canvas.Brush = ColorFromBgr(16750899);
            if (grid->hasFocus()) {
                QLinearGradient fill(rect.topLeft(), rect.bottomLeft());
                fill.setColorAt(0, ColorFromBgr(16750899));
                fill.setColorAt(1, ColorFromBgr(0xFF8000));
                canvas.Painter->fillRect(rect, fill);
                // The gradient is already painted; a transparent brush keeps the later drawing
                // from covering it, and the alpha test below skips the fill for the same reason.
                canvas.Brush = Qt::transparent;
            }
        }
        if (column && column->FieldName() == QLatin1String("Farbe")) {
            if (canvas.Brush.alpha() > 0)
                canvas.Painter->fillRect(rect, canvas.Brush);
            // An 11 by 11 square, 2 pixels from the left and centred in height. For a cell with
            // top 20 and height 17 the centre is 28, so the square covers the rows 23 to 33.
            const QRect box(rect.left() + 2, rect.center().y() - 5, 11, 11);
            canvas.Painter->fillRect(box, ColorFromBgr(grid->DrawingValue(QStringLiteral("Farbe")).toUInt()));
            canvas.Painter->setPen(Qt::gray);
            // drawRect with a one-pixel pen reaches one pixel further right and down than the
            // rectangle; the -1 keeps the frame on the edge of the filled square.
            canvas.Painter->drawRect(box.adjusted(0, 0, -1, -1));
            // Leaving here keeps the colour's number from being written as text over the square.
            return;
        }
        grid->DefaultDrawColumnCell(rect, dataCol, column, state);
    };
    // Moving through the list selects the matching item in the scheduler; listScrolled filters out
    // the moves that loading causes.
    connect(&m_list, &Dataset::currentChanged, this, [this] { listScrolled(); });

    m_listMenu = new QMenu(this);
    m_listMenu->setObjectName(QStringLiteral("PopupMenu_TerminListe"));
    m_listMenu->addAction(QStringLiteral("&Neuer Termin..."));
    m_listMenu->addAction(QStringLiteral("Termin &bearbeiten..."));
    connect(m_listMenu->addAction(QStringLiteral("Termin &löschen")), &QAction::triggered, this,
            [this] { RunAtScreenBoundary([this] { DeleteListTermin(); }); });
    grid->setContextMenuPolicy(Qt::CustomContextMenu);
    // A scroll area reports this position in the coordinates of its viewport, so the mapping goes
    // through the viewport and not the grid, which would shift the menu by the header.
    connect(grid, &QWidget::customContextMenuRequested, this,
            [this, grid](const QPoint& pos) { m_listMenu->popup(grid->viewport()->mapToGlobal(pos)); });

    TZorvDevDropDownPanel* panel = m_ui->ZorvDevDropDownPanel_TerminListe;
    panel->SetCaption(kListCaption + QStringLiteral(" (0)"));
    panel->SetExpandHeight(200);
    panel->OnExpand = [this](QObject*) { m_ui->ZorvDevScheduler_MA->UpdateStashInfo(); };
    panel->OnCollapse = [this](QObject*) { m_ui->ZorvDevScheduler_MA->UpdateStashInfo(); };
}

// Puts the calendar buttons on the page of the main window's tree, below it if the page has a
// layout. Without a tree or a layout the toolbar stays hidden, and the destructor frees it in
// either case.
void TFRAME_Kalender_MA::setUpToolBar()
{
    QTreeWidget* tree = m_tree->Tree();
    m_toolBar = new QToolBar(tree ? tree->parentWidget() : nullptr);
    m_toolBar->setObjectName(QStringLiteral("ToolBar_Kalender"));
    m_toolBar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    m_settings = m_toolBar->addAction(QStringLiteral("Kalender-Einstellungen"), this,
                                      [this] { RunAtScreenBoundary([this] { openSettings(); }); });
    m_settings->setIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    QAction* all = m_toolBar->addAction(QStringLiteral("Alle Kalender wählen"), this, [this] {
        RunAtScreenBoundary([this] { (void)SetAllCalendarsChecked(true); });
    });
    all->setIcon(CalendarTreeIcon(kImageCalendarChecked));
    QAction* none = m_toolBar->addAction(QStringLiteral("Gewählte Kalender zurücksetzen"), this, [this] {
        RunAtScreenBoundary([this] { (void)SetAllCalendarsChecked(false); });
    });
    none->setIcon(CalendarTreeIcon(kImageCalendar));
    if (tree && tree->parentWidget() && tree->parentWidget()->layout())
        tree->parentWidget()->layout()->addWidget(m_toolBar);
    else
        m_toolBar->hide();
}

// The result of CheckTables is ignored: missing tables are named to the user, but the screen still
// opens. The location box starts disabled as long as course times are off.
void TFRAME_Kalender_MA::AfterConstruction()
{
    TFRAME_DEFAULT_FORM_ZorvDevCtrl::AfterConstruction();
    (void)CheckTables(true);
    m_ui->ZorvDevDropDownPanel_TerminListe->Collapse();
    LoadLocations();
    m_ui->Label_Standorte->setEnabled(m_showCourseTimes);
    m_ui->ComboBox_Standorte->setEnabled(m_showCourseTimes);
}

// One query fetches the tables that exist, and the difference is worked out here without regard to
// case, so a table stored as TERMINE matches Termine. showMessage decides only about the message,
// not the result; a failing query reaches the caller as an exception.
bool TFRAME_Kalender_MA::CheckTables(bool showMessage)
{
    const SqlRows found = Session().connection().select(SqlExistingTables(TerminTables()));
    QStringList missing;
    for (const QString& table : TerminTables()) {
        bool present = false;
        for (size_t i = 0; i < found.rows.size() && !present; ++i)
            present = found.value(i, QStringLiteral("TABLE_NAME")).toString().compare(table, Qt::CaseInsensitive) == 0;
        if (!present)
            missing << table;
    }
    if (!missing.isEmpty() && showMessage)
        ShowError(QStringLiteral("Folgende Tabellen wurden nicht gefunden:\n\n") + missing.join(u'\n'));
    return missing.isEmpty();
}

// Fills the box and preselects the session's location. A database error is reported and the screen
// goes on with whatever entry is current, possibly none.
void TFRAME_Kalender_MA::LoadLocations()
{
    QComboBox* combo = m_ui->ComboBox_Standorte;
    combo->clear();
    try {
        const SqlRows rows = Session().connection().select(SqlCourseLocations());
        const int current = Session().standort;
        // Stays -1 when the session's location is not among the rows; the box then shows no choice
        // and locationChosen sets the course location to -1 as well.
        int chosen = -1;
        for (size_t i = 0; i < rows.rows.size(); ++i) {
            // The entry stores only a pointer, so the combo box as parent keeps the object alive
            // for as long as the box exists.
            auto* data = new TStandortData(combo);
            data->StandortID = rows.value(i, QStringLiteral("Standort_ID")).toInt();
            data->Bezeichnung = rows.value(i, QStringLiteral("Bezeichnung")).toString();
            combo->addItem(data->Bezeichnung, QVariant::fromValue<QObject*>(data));
            if (data->StandortID == current)
                chosen = combo->count() - 1;
        }
        combo->setCurrentIndex(chosen);
    } catch (const DataError&) {
        ShowError(QStringLiteral("Standorte konnten nicht geladen werden!"));
    }
    // locationChosen is wanted here only for taking over the id. Without the flag it would go on
    // to its message about the month view, because course times are still off when the screen
    // opens.
    const ScopedValue quiet(m_viewChanging, true);
    locationChosen();
}

// The id is stored before any early exit, so a location picked in the month view counts for the
// next load of another view. The box is disabled while course times are off, so a user gets the
// message only in the month view.
void TFRAME_Kalender_MA::locationChosen()
{
    auto* data = qobject_cast<TStandortData*>(m_ui->ComboBox_Standorte->currentData().value<QObject*>());
    m_courseLocationId = data ? data->StandortID : -1;
    if (m_viewChanging)
        return;
    if (m_ui->ZorvDevScheduler_MA->ViewMode() != smMonth && m_showCourseTimes)
        LoadTermine();
    else
        ShowInfo(kNoCoursesInMonth);
}

// Works for the check box and for callers in code. Called with true while the box is off, it only
// checks the box; that emits toggled, which calls it again with true, and this second call does
// the work.
void TFRAME_Kalender_MA::SetShowCourseTimes(bool on)
{
    if (m_ui->CheckBox_Kurse->isChecked() != on) {
        m_ui->CheckBox_Kurse->setChecked(on);
        return;
    }
    if (m_showCourseTimes == on)
        return;
    m_showCourseTimes = on;
    m_ui->Label_Standorte->setEnabled(on);
    m_ui->ComboBox_Standorte->setEnabled(on);
    // The month view shows no course times, so nothing is reloaded there; the flag is kept and
    // takes effect when SetViewMode loads the next view.
    if (m_ui->ZorvDevScheduler_MA->ViewMode() != smMonth)
        LoadTermine();
}

// The order counts: the checked calendars are remembered before the tree is rebuilt and restored
// after it. Scrolling to the current time comes last, because LoadTermine puts back the old scroll
// position and would undo it.
void TFRAME_Kalender_MA::ExtRefreshExecute()
{
    m_tree->RememberCheckedCalendars();
    LoadCalendars();
    m_tree->RestoreCheckedCalendars();
    const QString employee = currentEmployee();
    // Appointments are reloaded explicitly only when the employee has changed; a plain refresh
    // renews just the calendars here.
    if (employee != m_lastEmployeeId) {
        m_lastEmployeeId = employee;
        LoadTermine();
    }
    // A dynamic property lets code that knows only the QObject ask for one more scroll to the
    // current time; it is reset once used.
    const QVariant pending = property("ScrollToNowPending");
    if (m_firstRefresh || pending.toBool()) {
        try {
            // Without the server clock the view stays where it is. The flags are cleared even so,
            // so a failure is not retried on each refresh.
            m_ui->ZorvDevScheduler_MA->ScrollToTime(Session().serverNow().time());
        } catch (const DataError&) {
        }
        m_firstRefresh = false;
        setProperty("ScrollToNowPending", false);
    }
}

// Takes the connection, the admin flag and the employee for the query into a fresh tree. A query
// that fails throws before Rebuild is called, so the old tree stays.
void TFRAME_Kalender_MA::LoadCalendars()
{
    const SessionContext context = Session();
    m_tree->Rebuild(context.connection().select(SqlCalendarsVisible(context.isAdmin(), currentEmployee())));
}

// Rebuilds the view from the current choices. The scroll time is taken before the items are
// cleared and restored at the end only if it has changed, so a reload does not move the user to
// another hour.
void TFRAME_Kalender_MA::LoadTermine()
{
    // Pending events are handled before any state is read, so a change they make is included in
    // this load. It also means that other handlers can run here, in the middle of the caller.
    ProcessMessages();
    TZorvDevScheduler* s = m_ui->ZorvDevScheduler_MA;
    const QTime scrollTime = s->GetScrollTime();
    s->ClearTermine();
    s->BeginUpdate(true);
    {
        // The guard ends the update even when loading throws, and the block closes before
        // ArrangeTermine so that the arranging happens after EndUpdate.
        const ScopeGuard draw([s] { s->EndUpdate(); });
        LoadTerminList(m_tree->ChosenCalendarIds(), m_tree->ChosenOwnerIds());
    }
    s->ArrangeTermine();
    if (s->GetScrollTime() != scrollTime)
        s->ScrollToTime(scrollTime);
}

// Asks for the rows of the visible days and turns them into list rows and scheduler items. It does
// not clear the scheduler; LoadTermine does that first. Empty SQL means there is nothing to ask
// for: the list stays closed and the caption shows (0).
void TFRAME_Kalender_MA::LoadTerminList(const QStringList& calendarIds, const QStringList& employeeIds)
{
    TZorvDevScheduler* s = m_ui->ZorvDevScheduler_MA;
    TerminListRequest request;
    request.first = s->GetFirstVisibleDate().date();
    request.last = s->GetLastVisibleDate().date();
    request.calendarIds = calendarIds;
    request.ownerIds = employeeIds;
    request.courseTimes = m_showCourseTimes;
    request.monthView = s->ViewMode() == smMonth;
    request.courseLocation = m_courseLocationId;
    m_list.close();
    // listScrolled ignores the list while controls are disabled; otherwise each step of addItems
    // through the rows would select an item in the scheduler. The guard enables them again on the
    // early return and on errors too.
    m_list.disableControls();
    const ScopeGuard controls([this] { m_list.enableControls(); });
    m_allRows = 0;
    const QString sql = SqlTerminList(request);
    if (sql.isEmpty()) {
        UpdateListCaption();
        return;
    }
    try {
        // The filter is lifted to count the loaded rows and then put back, so addItems makes items
        // only for matching ones. With 40 rows loaded and 3 matching, m_allRows is 40, recordCount
        // is 3 afterwards, and the caption ends in (3 von 40) gefiltert.
        const bool filtered = m_list.filtered();
        m_list.setFiltered(false);
        m_list.setIndexFieldNames({});
        m_list.setConnection(&Session().connection());
        m_list.setCommandText(sql);
        m_list.open();
        m_allRows = m_list.recordCount();
        m_list.setFiltered(filtered);
        UpdateListCaption();
        addItems();
        // Sorted only after addItems, so the items and the numbers of the course times follow the
        // order of the query, while the list is shown by day and start time.
        m_list.setIndexFieldNames(QStringLiteral("Datum;Zeit_Start"));
        m_list.first();
    } catch (const DataError&) {
        ShowError(QStringLiteral("Fehler beim Laden der Terminliste!"));
    }
}

// Makes a scheduler item from each row the filter lets through. The field references are fetched
// once and give the values of the row the dataset stands on; Termin_ID is held twice, for reading
// and for writing.
void TFRAME_Kalender_MA::addItems()
{
    TZorvDevScheduler* s = m_ui->ZorvDevScheduler_MA;
    const Field& terminId = m_list.fieldByName(QStringLiteral("Termin_ID"));
    const Field& kalenderId = m_list.fieldByName(QStringLiteral("Kalender_ID"));
    const Field& sourceId = m_list.fieldByName(QStringLiteral("Source_ID"));
    const Field& serienId = m_list.fieldByName(QStringLiteral("Serien_ID"));
    const Field& serienExId = m_list.fieldByName(QStringLiteral("SerienEx_ID"));
    const Field& seriePos = m_list.fieldByName(QStringLiteral("SeriePos"));
    const Field& serieTerminId = m_list.fieldByName(QStringLiteral("SerieTermin_ID"));
    const Field& datum = m_list.fieldByName(QStringLiteral("Datum"));
    const Field& start = m_list.fieldByName(QStringLiteral("Zeit_Start"));
    const Field& ende = m_list.fieldByName(QStringLiteral("Zeit_Ende"));
    const Field& remember = m_list.fieldByName(QStringLiteral("NextRemember"));
    const Field& bezeichnung = m_list.fieldByName(QStringLiteral("Bezeichnung"));
    const Field& beschreibung = m_list.fieldByName(QStringLiteral("Beschreibung"));
    Field& farbe = m_list.fieldByName(QStringLiteral("Farbe"));
    Field& terminField = m_list.fieldByName(QStringLiteral("Termin_ID"));
    int courseCounter = 0;
    for (m_list.first(); !m_list.eof(); m_list.next()) {
        const bool course = kalenderId.asString() == QLatin1String("KURSE");
        if (course) {
            // Course times have no id of their own: a number per load, in the cache only.
            m_list.edit();
            // The third course time of a load gets KT00000003. The number must be in the row
            // before the item is built, since LocateListRow later finds the row by this id. It
            // counts filtered rows, so a course time can have another number after the next load.
            terminField.setValue(
                QString(QStringLiteral("KT") + QString::number(++courseCounter).rightJustified(8, u'0')));
            farbe.setValue(m_tree->OwnerColor(m_list.fieldByName(QStringLiteral("Mitarbeiter_ID")).asString()));
            m_list.post();
        }
        auto data = std::make_unique<TZorvDevTerminData>();
        data->TerminID = terminId.asString();
        data->SourceID = sourceId.asString();
        data->SerienID = serienId.asString();
        data->SeriePos = seriePos.asInteger();
        data->SerieTerminID = serieTerminId.asString();
        data->Datum = datum.value().toDate();
        data->ZeitStart = start.value().toTime();
        data->ZeitEnde = ende.value().toTime();
        data->NextRemember = remember.asDateTime();
        data->Bezeichnung = bezeichnung.asString();
        data->Beschreibung = beschreibung.asString();
        // The scheduler takes over the data and may return no item; the row then remains in the
        // list without a counterpart.
        TZorvDevSchedulerItem* item = s->AddTermin(std::move(data), false);
        if (!item)
            continue;
        item->SetColorMode(tcCustom);
        if (sourceId.asString() == QLatin1String("ST"))
            item->SetIsSerieEx(!serienExId.asString().isEmpty());
        item->SetCustomColor(ColorFromBgr(farbe.value().toUInt()));
        // Course times have only the made-up id of this load, so their items are locked.
        item->SetLocked(course);
    }
}

QString TFRAME_Kalender_MA::ListCaption() const
{
    return m_ui->ZorvDevDropDownPanel_TerminListe->Caption();
}

// Shows the matching and the loaded number of rows. With a filter that matches none of 40 rows it
// ends in (0 von 40) gefiltert; with nothing loaded, in (0) gefiltert.
void TFRAME_Kalender_MA::UpdateListCaption()
{
    TZorvDevDropDownPanel* panel = m_ui->ZorvDevDropDownPanel_TerminListe;
    const bool filtered = m_list.filtered();
    QString caption = !m_list.active() || m_allRows == 0
                          ? kListCaption + QStringLiteral(" (0)")
                          : kListCaption + QStringLiteral(" (%1 von %2)").arg(m_list.recordCount()).arg(m_allRows);
    if (filtered)
        caption += QStringLiteral(" gefiltert");
    QPalette palette = panel->palette();
    // The normal colour comes from the frame's palette, because the panel's own may still hold the
    // dark red of an earlier filter.
    palette.setColor(QPalette::WindowText, filtered ? QColor(0x80, 0, 0) : this->palette().color(QPalette::WindowText));
    panel->setPalette(palette);
    panel->SetCaption(caption);
}

// Only sets or lifts the filter and then reloads, because the scheduler's items are built from the
// filtered rows and have to match the list. LoadTerminList carries the filter over to the new
// data.
void TFRAME_Kalender_MA::SearchTermine()
{
    TZorvDevScheduler* s = m_ui->ZorvDevScheduler_MA;
    const QTime scrollTime = s->GetScrollTime();
    // Restores the scroll time on leaving, after an error as well.
    const ScopeGuard back([&] { s->ScrollToTime(scrollTime); });
    const QString text = m_ui->Edit_TermineSearch->text().trimmed();
    try {
        if (text.isEmpty()) {
            m_list.setFiltered(false);
        } else {
            m_list.setFilterText(FilterLikeExpr(&m_list, QStringLiteral("Bezeichnung"), text));
            m_list.setFiltered(true);
        }
        LoadTermine();
    } catch (const DataError&) {
        ShowError(QStringLiteral("Die Suche konnte nicht ausgeführt werden!\nBitte überprüfen Sie Ihre Eingabe."));
    }
}

bool TFRAME_Kalender_MA::SetAllCalendarsChecked(bool on)
{
    return m_tree->SetAllCalendarsChecked(on);
}

// Goes from the scheduler to the list. When the selection itself came from listScrolled,
// m_locating is set and the call ends with false, which breaks the circle.
bool TFRAME_Kalender_MA::LocateListRow(const TZorvDevSchedulerItem* item)
{
    if (!item || !item->TerminData() || !m_list.active() || m_locating)
        return false;
    const ScopedValue guard(m_locating, true);
    const TZorvDevTerminData& data = *item->TerminData();
    // A position of 0 or less marks an appointment that its id alone identifies. Occurrences of a
    // series can share the id, so for position 3 the row must also match the series and the 3.
    if (data.SeriePos <= 0)
        return m_list.locate(QStringLiteral("Termin_ID"), data.TerminID);
    return m_list.locate(QStringLiteral("Termin_ID;Serien_ID;SeriePos"), {data.TerminID, data.SerienID, data.SeriePos});
}

// The way back from the list to the scheduler. It acts only on a resting, filled list: not while
// rows are loaded or edited, and not when LocateListRow moved the list.
void TFRAME_Kalender_MA::listScrolled()
{
    if (m_locating || !m_list.active() || m_list.isEmpty() || m_list.state() != DatasetState::Browse ||
        m_list.controlsDisabled())
        return;
    const ScopedValue guard(m_locating, true);
    m_ui->ZorvDevScheduler_MA->SelectTermin(m_list.fieldByName(QStringLiteral("Termin_ID")).asString(),
                                            m_list.fieldByName(QStringLiteral("SeriePos")).asInteger());
}

// Ignores numbers outside the view modes and the mode already shown. The new mode has to be set
// before LoadTermine, which takes the visible days from the scheduler.
void TFRAME_Kalender_MA::SetViewMode(int index)
{
    TZorvDevScheduler* s = m_ui->ZorvDevScheduler_MA;
    if (m_viewChanging || index < smDay || index > smMonth || index == s->ViewMode())
        return;
    // Stays set until the end, because LoadTermine handles pending events: a further click on a
    // view button arriving there is turned away instead of starting a load inside this one.
    const ScopedValue changing(m_viewChanging, true);
    auto mode = static_cast<TZorvDevSchedulerViewMode>(index);
    // A scheduler of type stPlaner gets the complete week instead of the month; the button checked
    // below is therefore that of the mode really set, not of the one asked for.
    if (s->SchedulerType() == stPlaner && mode == smMonth)
        mode = smCompleteWeek;
    // The flag is off only for the change itself; the new content comes from the one LoadTermine
    // below.
    s->SetUpdateChangeVM(false);
    s->SetViewMode(mode);
    s->SetUpdateChangeVM(true);
    if (QAbstractButton* button = m_viewButtons->button(mode))
        button->setChecked(true);
    LoadTermine();
    if (mode == smMonth && m_ui->CheckBox_Kurse->isChecked())
        ShowInfo(kNoCoursesInMonth);
}

// The new date goes to the scheduler first, since the request is built from its first and last
// visible day. The flag around it serves as in SetViewMode.
void TFRAME_Kalender_MA::calendarDateChanged()
{
    TZorvDevScheduler* s = m_ui->ZorvDevScheduler_MA;
    s->SetUpdateChangeVM(false);
    s->SetSchedulerDate(m_ui->ZorvDevMonthCalendar_MA->CalDate());
    s->SetUpdateChangeVM(true);
    LoadTermine();
}

// Cancelled settings change nothing. Otherwise the refresh renews the calendars but reloads
// appointments only for a new employee, so LoadTermine follows to bring changed settings into the
// view.
void TFRAME_Kalender_MA::openSettings()
{
    if (!RunCalendarSettings(this))
        return;
    ExtRefreshExecute();
    LoadTermine();
}

/*
 * Shows customer remarks as staff tasks and opens the record behind a row. LoadList is the hub: it
 * takes the filter from CurrentFilter, reopens the dataset with the SQL built from it, reapplies
 * the sort and returns to the row selected before; search, refresh and ShowBemerkungen all lead
 * there. The constructor wires grid, actions and menu but loads nothing. The main window may be
 * absent, so its choices have fallbacks.
 */
#include "staff/tasks/staff_tasks_frame.h"

#include <QAction>
#include <QCalendarWidget>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QSignalBlocker>
#include <QToolButton>

#include "components/grid/db_grid.h"
#include "components/grid/list_grid.h"
#include "components/panels/panel_control.h"
#include "data/core/conversions.h"
#include "data/core/db_connection.h"
#include "data/core/widget_helpers.h"
#include "data/session/login_check.h"
#include "shell/frames/page_content.h"
#include "shell/frames/screen_boundary.h"
#include "shell/lists/list_frame_support.h"
#include "shell/navigation/customer_remarks.h"
#include "shell/session/session_context.h"
#include "shell/window/main_window_services.h"
#include "ui_staff_tasks.h"

namespace {

// Identifies a task across a reload. The same text is split to save the values and handed to
// locate, and LoadList tests the values by position, with the date at 1 and the location at 3, so
// the order must stay.
const QString kKeyFields = QStringLiteral("Erfasser_ID;Erfass_Datum;Kunden_ID;Standort_ID");

} // namespace

void PrepareTaskControls(const QDate& today)
{
    MainWindowServices* window = MainWindow();
    QComboBox* period = window ? window->ComboBox_Aufgaben_MA_Zeitraum() : nullptr;
    // A list with as many entries as there are period texts counts as filled, so a second frame
    // leaves the user's choice alone. CurrentFilter uses the same test.
    if (!period || period->count() == TaskPeriodTexts().size())
        return;
    {
        // Clearing, filling and choosing can each signal a change; with the signals blocked, no
        // listener reacts to a half-filled list.
        const QSignalBlocker quiet(period);
        period->clear();
        period->addItems(TaskPeriodTexts());
        period->setCurrentIndex(kTaskPeriodToday);
        period->setEnabled(true);
    }
    if (QCalendarWidget* calendar = window->MonthCalendar_Aufgaben_MA()) {
        const QSignalBlocker quiet(calendar);
        calendar->setSelectedDate(today);
    }
}

TFRAME_MA_Aufgaben::TFRAME_MA_Aufgaben(QObject* owner)
    : TFRAME_DEFAULT_FORM_ZorvDevCtrl(owner), m_ui(std::make_unique<Ui::TFRAME_MA_Aufgaben>())
{
    auto* content = new QWidget(ZorvDevPCPanel_Default());
    m_ui->setupUi(content);
    PutOnPage(ZorvDevPCPanel_Default(), content);
    SetFrameTitle(QStringLiteral("Aufgabenverwaltung"));
    for (QToolButton* button : {ToolButton_New(), ToolButton_Save(), ToolButton_Cancel(), ToolButton_Delete()})
        button->hide();
    // Set before the signal is connected below, so this choice starts no search. The box's entries
    // must keep the order of TaskSearchField, because CurrentFilter casts the index back.
    m_ui->ComboBox_Suchfeld->setCurrentIndex(static_cast<int>(TaskSearchField::Bemerkung));

    m_aufgaben.setObjectName(QStringLiteral("ADOQuery_Aufgaben"));
    m_aufgaben.setParent(this);
    m_aufgaben.setLockType(LockType::ReadOnly);
    m_aufgaben.setReadOnly(true);
    TZorvDevDbGrid* grid = m_ui->ZorvDevDbGrid_Aufgaben;
    SetUpListGrid(grid, &m_aufgaben,
                  {{QStringLiteral("Datum"), QStringLiteral("Datum"), 80, Qt::AlignCenter},
                   {QStringLiteral("Anrede"), QStringLiteral("Anrede"), 60},
                   {QStringLiteral("Kunde"), QStringLiteral("Kunde"), 200},
                   {QStringLiteral("Bemerkung"), QStringLiteral("Bemerkung"), 420},
                   {QStringLiteral("Standort"), QStringLiteral("Standort"), 80}});
    grid->SetSortByTitleClick(true);
    connect(grid, &TZorvDevDbGrid::GridSortChanged, this,
            [grid] { RunAtScreenBoundary([grid] { ListFrames::ApplyGridSortToQuery(*grid); }); });
    SetListGridCellStyle(grid,
                         [](TZorvDevDbGrid& g, const TZorvDevColumn& column, TGridCanvas& canvas, TGridDrawState) {
                             // Rows with the lowest bit of Erledigt set get their text mixed with
                             // the background: 1 and 3 are drawn faded, 0 and 2 are not. A column
                             // on Erledigt itself keeps its colour.
                             if ((g.DrawingValue(QStringLiteral("Erledigt")).toInt() & 1) &&
                                 column.FieldName().compare(QLatin1String("erledigt"), Qt::CaseInsensitive) != 0)
                                 canvas.FontColor = MixColors(canvas.FontColor, canvas.Brush);
                         });

    m_remarks = ListFrames::AddFrameAction(*this, "Action_Bemerkungen_zum_Kunden",
                                           QStringLiteral("Bemerkungen zum Kunden"), [this] { ShowBemerkungen(); });
    m_customer = ListFrames::AddFrameAction(*this, "Action_Kundendaten_anzeigen",
                                            QStringLiteral("Kundendaten anzeigen"), [this] { ShowKundendaten(); });
    // Button, Enter key and a change of the search field all go through this one action, so each
    // reads the list anew.
    QAction* search =
        ListFrames::AddFrameAction(*this, "Action_Search", QStringLiteral("Suchen"), [this] { LoadList(); });
    search->setIcon(ListFrames::SearchIcon(*this));
    m_ui->SpeedButton_Suchen->setDefaultAction(search);
    connect(m_ui->Edit_Suchen, &QLineEdit::returnPressed, search, &QAction::trigger);
    connect(m_ui->ComboBox_Suchfeld, &QComboBox::currentIndexChanged, search, &QAction::trigger);
    m_menu = new QMenu(this);
    m_menu->setObjectName(QStringLiteral("PopupMenu_Grid"));
    m_menu->addActions({m_remarks, m_customer});
    connect(m_menu, &QMenu::aboutToShow, this, &TFRAME_MA_Aufgaben::updateActions);
    grid->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(grid, &QWidget::customContextMenuRequested, this,
            [this, grid](const QPoint& pos) { m_menu->popup(grid->viewport()->mapToGlobal(pos)); });
    // Ctrl with the double click leads to the customer data, without it to the remarks; both
    // targets check for a row themselves.
    grid->OnCellDblClick = [this](TZorvDevColumn*) {
        RunAtScreenBoundary([this] { IsCtrlDown() ? m_customer->trigger() : m_remarks->trigger(); });
    };
    // The dataset is still closed here, so both row actions start disabled.
    updateActions();
    PrepareTaskControls(Session().today());
}

// Defined here because unique_ptr needs the full Ui type to delete it, and the header only
// declares that class.
TFRAME_MA_Aufgaben::~TFRAME_MA_Aufgaben() = default;

QLineEdit* TFRAME_MA_Aufgaben::Edit_Suchen() const
{
    return m_ui->Edit_Suchen;
}

QComboBox* TFRAME_MA_Aufgaben::ComboBox_Suchfeld() const
{
    return m_ui->ComboBox_Suchfeld;
}

TZorvDevDbGrid* TFRAME_MA_Aufgaben::ZorvDevDbGrid_Aufgaben() const
{
    return m_ui->ZorvDevDbGrid_Aufgaben;
}

void TFRAME_MA_Aufgaben::FrameShown()
{
    TFRAME_DEFAULT_FORM_ZorvDevCtrl::FrameShown();
    if (MainWindowServices* window = MainWindow())
        window->ShowWorkplaceTasks();
}

StaffTaskFilter TFRAME_MA_Aufgaben::CurrentFilter() const
{
    const SessionContext context = Session();
    const MainWindowServices* window = MainWindow();
    const WorkplaceTaskChoices choices = window ? window->WorkplaceTasks() : WorkplaceTaskChoices{};
    // The period index means something only in a filled list; until then today is used. Options
    // that are not supplied fall back too: own tasks only, overdue ones included, done ones left
    // out, today as the day.
    const bool filled = choices.periods == TaskPeriodTexts().size();
    const QDate today = Session().today();

    StaffTaskFilter filter;
    if (context.user)
        filter.standorte = context.user->StandortListe;
    filter.withDone = choices.withDone.value_or(false);
    filter.search = m_ui->Edit_Suchen->text();
    filter.searchField = static_cast<TaskSearchField>(m_ui->ComboBox_Suchfeld->currentIndex());
    filter.range = TaskPeriodRange(filled ? choices.period : kTaskPeriodToday, today, choices.day.value_or(today),
                                   choices.overdue.value_or(true));
    filter.ownOnly = choices.ownOnly.value_or(true);
    filter.benutzerId = context.benutzerId;
    return filter;
}

void TFRAME_MA_Aufgaben::LoadList()
{
    // The selected row's key is saved first, because closing the dataset loses the position.
    QVariantList task;
    if (m_aufgaben.active() && !m_aufgaben.isEmpty()) {
        for (const QString& field : kKeyFields.split(u';'))
            task << m_aufgaben.fieldByName(field).value();
    }
    const SessionContext context = Session();
    m_aufgaben.close();
    m_aufgaben.setConnection(&context.connection());
    m_aufgaben.setCommandText(SqlStaffTasks(CurrentFilter()).join(QStringLiteral("\r\n")));
    m_aufgaben.open();
    ListFrames::ApplyGridSortToQuery(*m_ui->ZorvDevDbGrid_Aufgaben);
    // A key without a valid date or location is not searched for. The result of locate is ignored:
    // a task the new filter leaves out is simply not found.
    if (!task.isEmpty() && task[1].toDateTime().isValid() && task[3].toInt() > 0)
        (void)m_aufgaben.locate(kKeyFields, task);
    updateActions();
}

void TFRAME_MA_Aufgaben::updateActions()
{
    const bool rows = m_aufgaben.active() && !m_aufgaben.isEmpty();
    m_remarks->setEnabled(rows && CustomerRemarks());
    m_customer->setEnabled(rows);
}

void TFRAME_MA_Aufgaben::ShowBemerkungen()
{
    CustomerRemarksService* remarks = CustomerRemarks();
    if (!remarks || !m_aufgaben.active() || m_aufgaben.isEmpty())
        return;
    const auto value = [this](const char* field) { return m_aufgaben.fieldByName(QLatin1String(field)).value(); };
    (void)remarks->ShowKundenBemerkung(value("Kunden_ID").toString(), value("Standort_ID").toInt(),
                                       value("Erfasser_ID").toInt(), value("Erfass_Datum").toDateTime(), this);
    // Read again whatever the call returned, as the remark may have been changed there.
    LoadList();
}

void TFRAME_MA_Aufgaben::ShowKundendaten()
{
    // Customer and location go together, as in the task key; unlike after the remarks, the list is
    // not read again.
    if (!m_aufgaben.active() || m_aufgaben.isEmpty())
        return;
    (void)RequireMainWindow().ShowKundeWithVerordnung(m_aufgaben.fieldByName(QStringLiteral("Kunden_ID")).asString(),
                                                      m_aufgaben.fieldByName(QStringLiteral("Standort_ID")).asInteger(),
                                                      QString());
}

/*
 * Shows the attendance of one course series as a table of participants against course dates. The
 * controls in the search row supply query, period and series; RunStatistics reads them, fetches
 * the rows, has them pivoted and hands the result to the model behind the frozen-column table.
 * LoadSeriesList refills the series box and resets its choice, so a run has to follow it for the
 * table to match the controls. Handlers of user actions go through RunAtScreenBoundary, since
 * RunStatistics passes data errors on to its caller.
 */
#include "attendance/statistics/course_statistics_frame.h"

#include <QApplication>
#include <QBoxLayout>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QSplitter>
#include <QToolButton>

#include "attendance/statistics/course_statistics_pivot.h"
#include "attendance/statistics/course_statistics_sql.h"
#include "attendance/statistics/frozen_columns_view.h"
#include "components/calendar/date_box.h"
#include "components/grid/db_grid.h"
#include "data/core/db_connection.h"
#include "data/core/db_error.h"
#include "data/core/dialogs.h"
#include "data/core/scope_guard.h"
#include "data/core/widget_helpers.h"
#include "data/dataset/dataset.h"
#include "data/dataset/dataset_model.h"
#include "shell/frames/screen_boundary.h"
#include "shell/lists/list_frame_support.h"
#include "shell/session/session_context.h"
#include "shell/window/main_window_services.h"

namespace {

// Stands for "no course chosen": SerienId returns it when no row can be read, and RunStatistics
// then clears the table instead of querying.
const QString NoSeries = QStringLiteral("##########");

} // namespace

TFRAME_Kursstatistik::TFRAME_Kursstatistik(QObject* owner)
    : TFRAME_DEFAULT_LIST_ZorvDevCtrl(owner), m_model(new CourseStatisticsModel(this)),
      m_table(new FrozenColumnsView(this)), m_series(new Dataset(this))
{
    setObjectName(FrameName());
    m_series->setObjectName(QStringLiteral("ADOQuery_Serien"));
    m_series->setReadOnly(true);
    setUpControls();
}

TFRAME_Kursstatistik::~TFRAME_Kursstatistik() = default;

void TFRAME_Kursstatistik::setUpControls()
{
    // The statistics search nothing: the query, period and series take the search row.
    for (QWidget* unused : {static_cast<QWidget*>(Edit_Suchen()), static_cast<QWidget*>(SpeedButton_Suchen())})
        unused->hide();
    if (auto* label = Panel_Suchen_Buttons()->findChild<QLabel*>(QStringLiteral("Label_Suchen")))
        label->hide();
    auto* row = qobject_cast<QBoxLayout*>(Panel_Suchen_Buttons()->layout());

    m_query = new QComboBox(Panel_Suchen_Buttons());
    m_query->setObjectName(QStringLiteral("ComboBox_Abfrage"));
    m_query->setFixedWidth(300);
    // The order of the entries must match the enum Query, because SetQuery and RunStatistics use
    // the enum values as box indexes.
    m_query->addItem(QStringLiteral("--- Bitte Abfrage auswählen ---"));
    m_query->addItem(QStringLiteral("Kursanwesenheit von Teilnehmern im Zeitraum"));
    const auto picker = [this](const char* name) {
        auto* edit = new TDateBox(Panel_Suchen_Buttons());
        edit->setObjectName(QLatin1String(name));
        edit->setCalendarPopup(true);
        edit->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
        edit->setLocale(QLocale(QLocale::German, QLocale::Germany));
        // Typing a date and clicking one in the popup are separate signals, so both start a run.
        // Setting the date from code emits neither, which is why SetPeriod runs the statistics
        // itself.
        connect(edit, &QDateEdit::editingFinished, this, [this] { RunAtScreenBoundary([this] { RunStatistics(); }); });
        connect(edit->calendarWidget(), &QCalendarWidget::clicked, this,
                [this] { RunAtScreenBoundary([this] { RunStatistics(); }); });
        return edit;
    };
    m_from = picker("DateTimePicker_Von");
    m_to = picker("DateTimePicker_Bis");
    m_seriesBox = new QComboBox(Panel_Suchen_Buttons());
    m_seriesBox->setObjectName(QStringLiteral("ComboBox_Kurs"));
    m_seriesBox->setMinimumWidth(360);
    // The box shows the dataset's rows directly, so its index is also the dataset row; SerienId
    // and SetSeries rely on that.
    m_seriesBox->setModel(new DatasetModel(m_series, this));
    m_onlyCurrent = new QCheckBox(QStringLiteral("Nur aktuelle Kurse anzeigen"), Panel_Suchen_Buttons());
    m_onlyCurrent->setObjectName(QStringLiteral("CheckBox_NurAktuelle"));
    m_onlyCurrent->setChecked(true);
    int at = 0;
    // Inserts at a rising index from 0, which puts the controls in front of whatever the row
    // already holds, in the order of the calls below.
    const auto add = [row, &at](QWidget* widget) { row->insertWidget(at++, widget); };
    const auto label = [this, add](const QString& text, QWidget* buddy) {
        auto* l = new QLabel(text, Panel_Suchen_Buttons());
        l->setBuddy(buddy);
        add(l);
    };
    add(m_query);
    label(QStringLiteral("von"), m_from);
    add(m_from);
    label(QStringLiteral("–"), m_to);
    add(m_to);
    label(QStringLiteral(" Kurs: "), m_seriesBox);
    add(m_seriesBox);
    add(m_onlyCurrent);

    // QComboBox emits activated only for a choice by the user, so the index changes made in
    // LoadSeriesList, SetQuery and SetSeries do not start a run through these connections.
    connect(m_query, &QComboBox::activated, this, [this] {
        RunAtScreenBoundary([this] {
            LoadSeriesList();
            RunStatistics();
        });
    });
    // Unlike activated, toggled also fires when code changes the box; SetOnlyCurrent depends on
    // that for its reload and run.
    connect(m_onlyCurrent, &QCheckBox::toggled, this, [this] {
        if (m_syncing)
            return;
        RunAtScreenBoundary([this] {
            LoadSeriesList();
            RunStatistics();
        });
    });
    connect(m_seriesBox, &QComboBox::activated, this, [this] { RunAtScreenBoundary([this] { RunStatistics(); }); });

    // The table: two views of one model, Kunde and ATN stay when scrolling sideways.
    ZorvDevDbGrid_Masterdata()->hide();
    Splitter_Filterpanel()->insertWidget(0, m_table);
    m_table->setObjectName(QStringLiteral("TableView_Kursstatistik"));
    m_table->setModel(m_model);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->verticalHeader()->setDefaultSectionSize(20);
    m_table->SetFrozenColumns(CourseStatisticsModel::FixedColumns);
    // The number of date columns changes with each result, so widths and frozen columns are
    // applied again after every model reset: 150 for the customer, 72 for the others.
    connect(m_model, &QAbstractItemModel::modelReset, this, [this] {
        m_table->SetColumnWidth(0, 150);
        for (int column = 1; column < m_model->columnCount(); ++column)
            m_table->SetColumnWidth(column, 72);
        m_table->SetFrozenColumns(CourseStatisticsModel::FixedColumns);
    });
    connect(m_table, &QTableView::doubleClicked, this,
            [this](const QModelIndex& index) { RunAtScreenBoundary([this, index] { OpenCustomer(index.row()); }); });
    SetFrameTitle(QStringLiteral("Kursstatistik"));
}

// The period starts as the server's current day. A data error is shown here and not passed on, so
// the frame still opens, and the count text is set in either case. No statistics run yet.
void TFRAME_Kursstatistik::AfterConstruction()
{
    TFRAME_DEFAULT_LIST_ZorvDevCtrl::AfterConstruction();
    try {
        const QDate today = Session().serverDate();
        m_from->setDate(today);
        m_to->setDate(today);
        LoadSeriesList();
    } catch (const DataError& e) {
        ShowError(e.message());
    }
    showCount();
}

void TFRAME_Kursstatistik::SetQuery(Query query)
{
    m_query->setCurrentIndex(query);
    LoadSeriesList();
    RunStatistics();
}

// The work happens in the toggled handler, so passing the state the box already has neither
// reloads nor runs.
void TFRAME_Kursstatistik::SetOnlyCurrent(bool on)
{
    m_onlyCurrent->setChecked(on);
}

void TFRAME_Kursstatistik::SetPeriod(const QDate& from, const QDate& to)
{
    m_from->setDate(from);
    m_to->setDate(to);
    RunStatistics();
}

void TFRAME_Kursstatistik::SetSeries(const QString& serienId)
{
    // An unknown id leaves the current choice as it is, and the run below then uses that one.
    for (int row = 0; m_series->active() && row < m_series->recordCount(); ++row) {
        if (m_series->rowValue(row, m_series->fieldByName(QStringLiteral("Serien_ID"))).toString() == serienId)
            m_seriesBox->setCurrentIndex(row);
    }
    RunStatistics();
}

QString TFRAME_Kursstatistik::SerienId() const
{
    const int row = m_seriesBox->currentIndex();
    // The row is checked against the dataset because the box may have no selection, or the dataset
    // may be closed after a failed load.
    if (row < 0 || !m_series->active() || row >= m_series->recordCount())
        return NoSeries;
    return m_series->rowValue(row, m_series->fieldByName(QStringLiteral("Serien_ID"))).toString();
}

void TFRAME_Kursstatistik::LoadSeriesList()
{
    // Counts up while the list is rebuilt, so the toggled handler can tell such changes from the
    // user's.
    const ScopedCount syncing(m_syncing);
    m_series->close();
    m_series->setCommandText(
        SqlStatisticsSeries(Session().standort, m_onlyCurrent->isChecked(), Session().serverDate()));
    m_series->open();
    // The column is looked up after opening, when the fields of the new result are there to be
    // found by name.
    m_seriesBox->setModelColumn(m_series->fieldByName(QStringLiteral("Kurs")).index());
    m_seriesBox->setCurrentIndex(0);
}

void TFRAME_Kursstatistik::RunStatistics()
{
    // ProcessMessages below can let in further input while a run is under way; without this check
    // a second run could start inside the first and replace the model under it.
    if (m_running)
        return;
    ScopedValue running(m_running, true);
    const QString serienId = SerienId();
    if (m_query->currentIndex() != AttendanceInPeriod || serienId == NoSeries) {
        m_model->Clear();
        showCount();
        return;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The guard restores the cursor on every way out, including the rethrow below; override
    // cursors stack, so each set needs exactly one restore.
    const ScopeGuard cursor([] { QApplication::restoreOverrideCursor(); });
    try {
        const SqlRows rows = Session().connection().select(
            SqlCourseAttendanceInPeriod(Session().standort, serienId, m_from->date(), m_to->date()));
        ProcessMessages();
        std::vector<StatisticsRow> table;
        table.reserve(rows.rows.size());
        for (size_t row = 0; row < rows.rows.size(); ++row) {
            StatisticsRow r;
            r.datum = rows.value(row, QStringLiteral("Datum")).toDateTime();
            r.leistung = rows.value(row, QStringLiteral("Leistung"));
            r.kuzu = rows.value(row, QStringLiteral("Kuzu")).toInt();
            r.kundenId = rows.value(row, QStringLiteral("Kunden_ID")).toString();
            r.standort = rows.value(row, QStringLiteral("Standort_ID")).toInt();
            r.kunde = rows.value(row, QStringLiteral("Kunde")).toString();
            table.push_back(std::move(r));
        }
        m_model->SetPivot(BuildStatisticsPivot(table));
        ProcessMessages();
        // The reset in SetPivot drops the current cell, so the first one is chosen again to give
        // the navigation actions a starting point. The model has its count row even when the query
        // found nothing.
        if (m_model->rowCount() > 0)
            m_table->setCurrentIndex(m_model->index(0, 0));
    } catch (const DataError& e) {
        // The table is emptied before the error goes on, so the result of an earlier choice does
        // not stay beside the new one.
        m_model->Clear();
        showCount();
        throw;
    }
    showCount();
}

void TFRAME_Kursstatistik::showCount()
{
    // The count row is no participant: 13 model rows mean 12 participants. The empty model has no
    // count row either, so subtracting there would give -1.
    const int participants = m_model->IsEmpty() ? 0 : m_model->rowCount() - 1;
    StaticText_Anzahl_DS()->setText(
        QLatin1Char(' ') +
        (participants > 0 ? ListFrames::ResultCountText(participants) : QStringLiteral("Keine Datensätze verfügbar!")) +
        QLatin1Char(' '));
    PlaceRecordCount();
}

void TFRAME_Kursstatistik::OpenCustomer(int row)
{
    // Row 0 is the count row, which carries a placeholder id and no real customer; an invalid
    // index arrives as -1 and is refused too.
    if (row <= 0 || row >= m_model->rowCount())
        return;
    const QModelIndex index = m_model->index(row, 0);
    if (MainWindowServices* window = MainWindow())
        window->ShowKundeWithVerordnung(index.data(CourseStatisticsModel::KundenIdRole).toString(),
                                        index.data(CourseStatisticsModel::StandortRole).toInt(), QString());
}

void TFRAME_Kursstatistik::moveTo(int row)
{
    if (m_model->rowCount() == 0)
        return;
    // Clamping lets the callers pass rows beyond either end: Prior on row 0 asks for -1 and stays
    // on 0. With no current cell, row() is -1, so Next lands on row 0. The column is kept, or is 0
    // when there was none.
    row = std::clamp(row, 0, m_model->rowCount() - 1);
    const int column = std::max(m_table->currentIndex().column(), 0);
    m_table->setCurrentIndex(m_model->index(row, column));
}

void TFRAME_Kursstatistik::ExtRefreshExecute()
{
    // Repeats the query with the current choices; the series list is not read again.
    RunStatistics();
}

void TFRAME_Kursstatistik::Action_MasterData_FirstExecute()
{
    moveTo(0);
}

void TFRAME_Kursstatistik::Action_MasterData_PriorExecute()
{
    moveTo(m_table->currentIndex().row() - 1);
}

void TFRAME_Kursstatistik::Action_MasterData_NextExecute()
{
    moveTo(m_table->currentIndex().row() + 1);
}

void TFRAME_Kursstatistik::Action_MasterData_LastExecute()
{
    moveTo(m_model->rowCount() - 1);
}

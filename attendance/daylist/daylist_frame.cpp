/*
 * Runs the page that lists the visits of one day and keeps it current. ShowDay picks the day and
 * loads it in full; check-ins and the provider filter go through RequestRefresh, which either
 * calls LoadDayList or, during an edit, a search or a load, notes the wish for runPendingLater to
 * take up from the event loop. LoadDayList fills or extends m_rows and then has the customer
 * details read. The flags m_loading, m_suppressDetails and m_printing keep row moves made by code
 * from doing that. AfterConstruction must follow the constructor, as it sets the location the
 * queries need.
 */
#include "attendance/daylist/daylist_frame.h"

#include <QAction>
#include <QApplication>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QTimer>

#include "attendance/common/attendance_grid.h"
#include "attendance/daylist/daylist_checkout.h"
#include "attendance/daylist/daylist_course_panel.h"
#include "attendance/daylist/daylist_filters.h"
#include "attendance/daylist/daylist_rows.h"
#include "attendance/daylist/daylist_rules.h"
#include "attendance/daylist/daylist_sql.h"
#include "components/calendar/german_dates.h"
#include "components/grid/db_grid.h"
#include "components/panels/chevron_panel.h"
#include "components/panels/panel_control.h"
#include "components/panels/panel_image_list.h"
#include "components/snapline/snap_line.h"
#include "data/core/db_error.h"
#include "data/core/dialogs.h"
#include "data/core/scope_guard.h"
#include "data/dataset/dataset.h"
#include "reports/run/zorv_dev_report.h"
#include "shell/frames/builtin_reports.h"
#include "shell/frames/frame_manager.h"
#include "shell/frames/page_frame.h"
#include "shell/frames/screen_boundary.h"
#include "shell/session/session_context.h"
#include "shell/window/main_window_services.h"
#include "ui_daylist_frame.h"

// The built-in report lives in this static library's resources.
static void initDayListReports()
{
    // Without this call the linker may drop the resource of a static library. The macro must not
    // be used inside a namespace, which is why the function stands outside the unnamed one.
    Q_INIT_RESOURCE(daylist_reports);
}

namespace {

const QString Refused = QStringLiteral("Funktion vorübergehend deaktiviert!");

} // namespace

// m_rows, m_query, m_rooms and m_lockers point into m_list, so m_list has to be declared before
// them in the class; members are initialised in the order of their declaration.
TFRAME_TAGESLISTE::TFRAME_TAGESLISTE(QObject* owner)
    : TFRAME_DEFAULT(owner), m_ui(std::make_unique<Ui::Panel_Tagesliste>()), m_list(new DayListRows(this)),
      m_rows(&m_list->Rows()), m_query(&m_list->Query()), m_rooms(&m_list->Rooms()), m_lockers(&m_list->Lockers()),
      m_details(new Dataset(this)), m_remarks(new Dataset(this)), m_contacts(new Dataset(this)),
      m_services(new Dataset(this))
{
    setObjectName(FrameName());
    auto* content = new QWidget(this);
    m_ui->setupUi(content);
    SetUpPageFrame(*this, content, *m_ui->ZorvDevPanelControl_Tagesliste, {hbsClose});
    // The pages of the till and the revenue show their buttons but open no further.
    m_ui->ZorvDevPanelControl_Tagesliste->FooterOptions().SetVisible(true);
    m_ui->ZorvDevPanelControl_Tagesliste->OnPanelChanging = [](QObject*, int index, bool& allow) {
        if (index != 0) {
            allow = false;
            ShowInfo(Refused);
        }
    };
    setUpRows();
    setUpGrid();
    setUpControls();
    setUpDetails();
    m_coursePanel = new DayListCoursePanel(*this);
}

// Defined here, where Ui::Panel_Tagesliste is a complete type, since deleting it through the
// unique_ptr needs that.
TFRAME_TAGESLISTE::~TFRAME_TAGESLISTE() = default;

TZorvDevDbGrid* TFRAME_TAGESLISTE::ZorvDevDbGrid_Tagesliste() const
{
    return m_ui->ZorvDevDbGrid_Tagesliste;
}

TZorvDevDbGrid* TFRAME_TAGESLISTE::ZorvDevDbGrid_Leistungen() const
{
    return m_ui->ZorvDevDbGrid_Leistungen;
}

TZorvDevPanelControl* TFRAME_TAGESLISTE::ZorvDevPanelControl_Tagesliste() const
{
    return m_ui->ZorvDevPanelControl_Tagesliste;
}

TZorvDevChevronPanel* TFRAME_TAGESLISTE::ZorvDevChevronPanel_Details() const
{
    return m_ui->ZorvDevChevronPanel_Details;
}

QLineEdit* TFRAME_TAGESLISTE::Edit_Suchen() const
{
    return m_ui->Edit_Suchen;
}

QComboBox* TFRAME_TAGESLISTE::ComboBox_Dienstleister() const
{
    return m_filters->Providers();
}

QCheckBox* TFRAME_TAGESLISTE::CheckBox_Dienstleister() const
{
    return m_ui->CheckBox_Dienstleister;
}

// ---------------------------------------------------------------- datasets

void TFRAME_TAGESLISTE::setUpRows()
{
    Dataset& d = *m_rows;
    // m_editing spans the time from edit to post or cancel; RequestRefresh holds back refreshes
    // during it so that the row being edited is not replaced.
    d.AfterEdit = [this](Dataset&) { m_editing = true; };
    d.AfterPost = [this](Dataset&) { editEnded(); };
    d.AfterCancel = [this](Dataset&) { editEnded(); };
    d.AfterScroll = [this](Dataset&) { rowChanged(); };
    connect(m_rows, &Dataset::viewReset, this, &TFRAME_TAGESLISTE::updateActions);
    connect(m_rows, &Dataset::rowInserted, this, &TFRAME_TAGESLISTE::updateActions);
    connect(m_rows, &Dataset::rowRemoved, this, &TFRAME_TAGESLISTE::updateActions);
    m_checkOut = new DayListCheckOut(
        *m_rows, m_suppressDetails, [this] { return postRow(); }, this);
    connect(m_checkOut, &DayListCheckOut::starting, this, &TFRAME_TAGESLISTE::closeChooser);
}

void TFRAME_TAGESLISTE::setUpGrid()
{
    TZorvDevDbGrid* grid = m_ui->ZorvDevDbGrid_Tagesliste;
    SetUpAttendanceGrid(grid, m_rows,
                        {{{}, QStringLiteral("Nr."), 28},
                         {QStringLiteral("Beginn"), QStringLiteral("Beginn"), 46},
                         {QStringLiteral("DS_Display"), QStringLiteral("DS"), 26},
                         {QStringLiteral("Anrede"), QStringLiteral("Anrede"), 48},
                         {QStringLiteral("Kunde"), QStringLiteral("Kunde"), 200},
                         {QStringLiteral("BereichAnz"), QStringLiteral("Bereich"), 220},
                         {QStringLiteral("Umkleideraum"), QStringLiteral("Umkleideraum"), 120},
                         {QStringLiteral("Schrank_ID"), QStringLiteral("Schrank"), 64},
                         {QStringLiteral("Ausgecheckt"), QStringLiteral("AUS"), 34},
                         {QStringLiteral("Ende"), QStringLiteral("Ende"), 46}});
    grid->horizontalHeader()->setStretchLastSection(false);
    grid->SetTitleOptions(grid->TitleOptions() | TZorvDevDbGridTitleOption::dgTitleDescHints);
    grid->SetTopLeftMenuEnabled(true);
    grid->SetTopLeftMenuLabelExporting(QStringLiteral("Exportieren"));
    auto* images = new PanelImageList(QSize(16, 16), this);
    images->setObjectName(QStringLiteral("ImageList_Signatur"));
    images->Add(SignatureStateImage(0));
    images->Add(SignatureStateImage(1));
    if (TZorvDevColumn* ds = grid->Columns().FindByField(QStringLiteral("DS_Display"))) {
        ds->SetDrawStyle(TZorvColumnDrawStyle::cdsListImage);
        ds->SetImageList(images);
        ds->SetDescription(QStringLiteral("Digitale Signatur"));
    }
    if (TZorvDevColumn* kunde = grid->Columns().FindByField(QStringLiteral("Kunde")))
        kunde->SetAutoWidth(true);
    if (TZorvDevColumn* services = grid->Columns().FindByField(QStringLiteral("BereichAnz")))
        services->SetDescription(QStringLiteral("Leistungen die der Kunde in Anspruch genommen hat"));
    if (TZorvDevColumn* out = grid->Columns().FindByField(QStringLiteral("Ausgecheckt"))) {
        out->SetDrawStyle(TZorvColumnDrawStyle::cdsCheckBox);
        out->SetValueChecked(QStringLiteral("1"));
        out->SetValueUnchecked(QStringLiteral("0"));
    }
    // drawCell sets colour and font first and then calls the default drawing itself, so the grid
    // must not paint the cell on its own.
    grid->SetDefaultDrawing(false);
    grid->OnDrawColumnCell = [this](QObject*, const QRect& rect, int dataCol, TZorvDevColumn* column, TGridDrawState) {
        drawCell(rect, dataCol, column);
    };
    grid->OnCellClick = [this](TZorvDevColumn* column) { RunAtScreenBoundary([&] { cellClicked(column); }); };
    grid->OnCellDblClick = [this](TZorvDevColumn* column) { RunAtScreenBoundary([&] { cellDoubleClicked(column); }); };
    grid->OnIndicatorsDblClick = [this](QObject*) {
        RunAtScreenBoundary([this] { LoadSelectedKunde(QApplication::keyboardModifiers() & Qt::ControlModifier); });
    };
    grid->installEventFilter(this);

    m_chooser = new QComboBox(grid->viewport());
    m_chooser->setObjectName(QStringLiteral("ComboBox_Auswahl"));
    m_chooser->hide();
    m_chooser->installEventFilter(this);
    connect(m_chooser, &QComboBox::activated, this,
            [this](int index) { RunAtScreenBoundary([this, index] { chooserChosen(index); }); });
}

// The later rule wins: grey for a checked-out row is overwritten by red when a remainder is low. A
// lowest remainder of 6 changes nothing, 5 gives red, and -1 gives red with BereichAnz also in
// bold. Ausgecheckt and Ende keep their normal colour in both cases.
void TFRAME_TAGESLISTE::drawCell(const QRect& rect, int dataCol, TZorvDevColumn* column)
{
    TZorvDevDbGrid& grid = *m_ui->ZorvDevDbGrid_Tagesliste;
    TGridCanvas& canvas = grid.Canvas();
    const QString field = column ? column->FieldName() : QString();
    const bool checkedOut = grid.DrawingValue(QStringLiteral("Ausgecheckt")).toInt() == 1;
    const bool outColumns = field == QLatin1String("Ausgecheckt") || field == QLatin1String("Ende");
    // The customer last reported to NotifyCheckIn stands out in bold, in each row that carries the
    // same Kunden_ID.
    if (field == QLatin1String("Kunde") && !m_lastCheckedIn.isEmpty() &&
        grid.DrawingValue(QStringLiteral("Kunden_ID")).toString() == m_lastCheckedIn)
        canvas.Font.setBold(true);
    if (checkedOut && !outColumns)
        canvas.FontColor = QColor(128, 128, 128);
    if (!checkedOut && field == QLatin1String("Ende")) {
        // Not checked out yet: no time to show.
        canvas.Painter->fillRect(rect, canvas.Brush);
        return;
    }
    const int lowest = DayListLowestRemainder(grid.DrawingValue(QStringLiteral("Bereich")).toString());
    if (lowest <= 5 && !outColumns) {
        canvas.FontColor = Qt::red;
        if (lowest < 0 && field == QLatin1String("BereichAnz"))
            canvas.Font.setBold(true);
    }
    grid.DefaultDrawColumnCell(rect, dataCol, column, {});
}

void TFRAME_TAGESLISTE::setUpControls()
{
    QDateEdit* picker = m_ui->DateTimePicker_Tagesliste;
    picker->setLocale(QLocale(QLocale::German, QLocale::Germany));
    picker->setDisplayFormat(QStringLiteral("dddd dd.MM.yyyy"));
    picker->installEventFilter(this);
    // A click in the calendar loads at once, while typed dates wait for editingFinished. After a
    // click m_day already equals the date, so an editingFinished that follows does not load the
    // day twice.
    connect(picker->calendarWidget(), &QCalendarWidget::clicked, this, [this](const QDate& date) {
        if (date != m_day)
            RunAtScreenBoundary([this, date] { ShowDay(date); });
    });
    connect(picker, &QDateEdit::editingFinished, this, [this] {
        const QDate date = m_ui->DateTimePicker_Tagesliste->date();
        if (date != m_day && !m_loading)
            RunAtScreenBoundary([this, date] { ShowDay(date); });
    });
    connect(m_ui->Button_Tag_zurueck, &QPushButton::clicked, this,
            [this] { RunAtScreenBoundary([this] { StepDay(-1); }); });
    connect(m_ui->Button_Tag_vor, &QPushButton::clicked, this, [this] { RunAtScreenBoundary([this] { StepDay(1); }); });
    m_filters = new DayListFilters(*m_ui, *m_rows, this);
    // A full read is requested, as rows already shown may not belong to the newly chosen provider;
    // an incremental one would only add to them.
    connect(m_filters, &DayListFilters::providerChanged, this,
            [this] { RunAtScreenBoundary([this] { RequestRefresh(true); }); });
    connect(m_filters, &DayListFilters::searchCleared, this, &TFRAME_TAGESLISTE::runPendingLater);

    m_openCard = new QAction(QStringLiteral("Kundenformular öffnen"), this);
    m_openCard->setObjectName(QStringLiteral("Action_LoadSelectedKunde"));
    connect(m_openCard, &QAction::triggered, this, [this] {
        RunAtScreenBoundary([this] { LoadSelectedKunde(QApplication::keyboardModifiers() & Qt::ControlModifier); });
    });
    m_remarksAction = new QAction(QStringLiteral("Bemerkungen zum Kunden"), this);
    m_remarksAction->setObjectName(QStringLiteral("Action_Kunde_Bemerkungen"));
    connect(m_remarksAction, &QAction::triggered, this,
            [this] { RunAtScreenBoundary([this] { ShowKundenBemerkungen(); }); });
    m_followUp = new QAction(QStringLiteral("Folgekurs CheckIn"), this);
    m_followUp->setObjectName(QStringLiteral("Action_FolgekursCheckIn"));
    connect(m_followUp, &QAction::triggered, this, [this] { RunAtScreenBoundary([this] { FolgekursCheckIn(); }); });
    m_rowMenu = new QMenu(this);
    m_rowMenu->setObjectName(QStringLiteral("PopupMenu_Tagesliste"));
    m_rowMenu->addAction(m_openCard);
    m_rowMenu->addAction(m_remarksAction);
    m_rowMenu->addAction(m_followUp);
    TZorvDevDbGrid* grid = m_ui->ZorvDevDbGrid_Tagesliste;
    grid->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(grid, &QWidget::customContextMenuRequested, this,
            [this, grid](const QPoint& pos) { m_rowMenu->popup(grid->viewport()->mapToGlobal(pos)); });
    updateActions();
}

void TFRAME_TAGESLISTE::AfterConstruction()
{
    TFRAME_DEFAULT::AfterConstruction();
    // The filters and the list get the location before FillProviderList and LoadCourseProviderMap
    // run, whose queries depend on it.
    m_standort = Session().standort;
    m_filters->SetStandort(m_standort);
    m_list->SetStandort(m_standort);
    initDayListReports();
    AddBuiltInReportResource(*this, QStringLiteral(":/attendance/daylist/tagesliste.xml"));
    m_ui->ZorvDevPanelControl_Tagesliste->SetActiveIndex(0);
    m_ui->TabControl_Details->setCurrentIndex(0);
    try {
        m_list->OpenLookups();
        FillProviderList();
        LoadCourseProviderMap();
        // The course panel starts folded.
        m_coursePanel->ZorvDevSnapLineKurstermine()->Snap();
        // A day that was already loaded before this point is kept; otherwise the server's date
        // decides, not the clock of this computer.
        if (!m_loaded)
            ShowDay(Session().serverDate());
    } catch (const DataError& e) {
        ShowError(e.message());
    }
    m_ui->ZorvDevDbGrid_Tagesliste->setFocus();
}

// ---------------------------------------------------------------- titles and reports

QString TFRAME_TAGESLISTE::dayTitle() const
{
    QString title =
        GermanDayName(m_day.dayOfWeek()) + QStringLiteral(", den ") + m_day.toString(QStringLiteral("dd.MM.yyyy"));
    if (m_readOnly)
        title += QStringLiteral(" [ --- SCHREIBGESCHÜTZT --- ]");
    return title;
}

void TFRAME_TAGESLISTE::showTitles()
{
    const QString day = dayTitle();
    const std::pair<TZorvDevPCPanel*, const char*> pages[] = {{m_ui->ZorvDevPCPanel_Teilnehmer, "Teilnehmer - "},
                                                              {m_ui->ZorvDevPCPanel_Kasse, "Kasse - "},
                                                              {m_ui->ZorvDevPCPanel_Statistik, "Statistik - "}};
    for (const auto& [page, part] : pages)
        page->SetCaption(QStringLiteral("Tagesliste - ") + QString::fromUtf8(part) + day);
    SetFrameTitle(QStringLiteral("Tagesliste - ") + day);
}

void TFRAME_TAGESLISTE::SetFrameTitle(const QString& text)
{
    // The pages carry their own captions; the frame keeps its title for the reports.
    m_title = text;
    TFRAME_DEFAULT::SetFrameTitle(text);
}

QString TFRAME_TAGESLISTE::ReportAreaCaption() const
{
    return m_title;
}

bool TFRAME_TAGESLISTE::CanPrint()
{
    if (!TFRAME_DEFAULT::CanPrint())
        return false;
    // The report gets the very dataset of the grid, so a report stepping through it moves the
    // current row; m_printing keeps that from loading details.
    AddReportDataSet(QStringLiteral("Tagesliste"), m_rows);
    return true;
}

void TFRAME_TAGESLISTE::BeforeReport(ZorvDevReport& report)
{
    TFRAME_DEFAULT::BeforeReport(report);
    // Only while a report runs: a report list closed without a run must not keep the details off.
    m_printing = true;
}

bool TFRAME_TAGESLISTE::GetReportParams(ZorvDevReport& report)
{
    report.SetVariable(QStringLiteral("Titel"), m_title);
    return true;
}

void TFRAME_TAGESLISTE::ReportFinished()
{
    TFRAME_DEFAULT::ReportFinished();
    m_printing = false;
}

// ---------------------------------------------------------------- loading

QString TFRAME_TAGESLISTE::BuildDayListSql(bool full)
{
    // `incremental` follows the request alone, while `appending` also needs open rows. With the
    // list closed, a request with full = false is incremental but does not append, and LoadDayList
    // opens m_rows with the statement.
    DayListSqlParams params;
    params.standort = m_standort;
    params.day = m_day;
    params.signatures = Session().signaturesOn;
    params.incremental = !full;
    params.shownVisits = m_shownVisits;
    params.provider = m_filters->ChosenProvider();
    // Rows appended to those shown bring their customer's details and those of the customer whose
    // row ends the list now: the list then ends on one of them.
    params.appending = !full && m_rows->active();
    if (params.appending && !m_rows->isEmpty())
        params.detailsAlsoOf =
            m_rows->rowValue(m_rows->recordCount() - 1, m_rows->fieldByName(QStringLiteral("Kunden_ID"))).toString();
    // Cleared first, so that numbers of an earlier choice do not remain once the provider box is
    // unticked.
    m_courseNumbers.clear();
    if (params.provider)
        m_courseNumbers = m_filters->CourseNumbersOf(*params.provider);
    // The leading :: is needed, as the method hides the free function of the same name.
    return ::BuildDayListSql(params);
}

void TFRAME_TAGESLISTE::RequestRefresh(bool full)
{
    // Requests are dropped, not put off, while another page is active.
    if (m_ui->ZorvDevPanelControl_Tagesliste->ActiveIndex() != 0)
        return;
    // A refresh now would disturb the open edit, the filtered view or the running load. The wish
    // for a full one is sticky: after true, a later false from a check-in does not weaken it. For
    // an edit or a search, editEnded and searchCleared start the put-off refresh; during a load it
    // is queued here.
    if (m_editing || m_filters->SearchActive() || m_loading) {
        m_refreshPending = true;
        m_fullRefreshPending = m_fullRefreshPending || full;
        if (m_loading)
            runPendingLater();
        return;
    }
    full = full || m_fullRefreshPending;
    // Both flags are reset before the load, so requests that come in during it are noted afresh
    // and not lost.
    m_refreshPending = false;
    m_fullRefreshPending = false;
    LoadDayList(full);
}

// `full` replaces the list; otherwise new visits are appended to open rows, or fill the list if it
// is closed. Nothing happens while another load runs, so callers that must not lose a refresh go
// through RequestRefresh.
void TFRAME_TAGESLISTE::LoadDayList(bool full)
{
    if (m_loading)
        return;
    closeChooser();
    QStringList failures;
    {
        ScopedValue loading(m_loading, true);
        // Runs on both ways out, as the controls would otherwise stay disabled after an error. The
        // move to the last row is kept quiet, since LoadCustomerDetails is called once after the
        // block.
        const auto finish = [this] {
            m_loaded = true;
            m_rows->enableControls();
            if (m_rows->active() && !m_rows->isEmpty()) {
                ScopedCount quiet(m_suppressDetails);
                m_rows->last();
            }
        };
        try {
            m_query->close();
            if (full) {
                // m_shownVisits is forgotten before the statement is built, because
                // BuildDayListSql hands it on as the visits already shown. m_remarksOf is emptied
                // so that LoadRemarks does not keep what it read before.
                m_shownVisits.clear();
                m_remarksOf.clear();
                m_rows->close();
            }
            const QString sql = BuildDayListSql(full);
            m_rows->disableControls();
            // Read after the close above, so it agrees with the `appending` that BuildDayListSql
            // worked out: a full load never appends.
            const bool appending = m_rows->active();
            if (!appending) {
                m_rows->setCommandText(sql);
                m_rows->open();
            } else {
                m_query->setCommandText(sql);
                m_query->open();
                // A row that cannot be written lands in `failures` instead of ending the load; the
                // message follows below, once the load is over.
                m_list->AppendRows(failures);
            }
            {
                ScopedCount quiet(m_suppressDetails);
                m_shownVisits = m_list->ShownVisits();
            }
            m_ui->ZorvDevDbGrid_Tagesliste->SetReadOnly(true);
            if (TZorvDevColumn* ds =
                    m_ui->ZorvDevDbGrid_Tagesliste->Columns().FindByField(QStringLiteral("DS_Display")))
                ds->SetVisible(Session().signaturesOn);
            showTitles();
            // Appended rows bring what their visits add to the courses of the day, unless a
            // provider's list leaves out visits the courses count.
            if (!m_coursePanel->Expanded())
                m_coursePanel->Close();
            else if (!appending || m_filters->ChosenProvider() ||
                     !m_coursePanel->CountAttendances(m_list->AppendedAttendances(), m_checkInServerNow))
                LoadCourseDates();
        } catch (const DataError& e) {
            // The error is passed on with a prefix after finish has run; ScopedValue resets
            // m_loading as the block is left.
            m_query->close();
            finish();
            throw DataError(QStringLiteral("LD_TL Fehler:\r\n") + e.message());
        }
        finish();
    }
    // Stands outside the block because LoadCustomerDetails returns at once while m_loading is set,
    // and before m_query is closed because openDetails may take the details from it.
    LoadCustomerDetails();
    // The details the new rows brought are for this showing only; a later one reads them anew.
    m_query->close();
    updateActions();
    if (!failures.isEmpty()) {
        // A day-list row that could not be written is read again as it stands.
        ShowError(QStringLiteral("Die Tagesliste konnte nicht gespeichert werden:\n") + failures.join(u'\n'));
        // Ends after one more round: a full load does not append, so its `failures` stays empty.
        // That call also sees to a pending refresh, hence the return.
        LoadDayList(true);
        return;
    }
    if (m_refreshPending)
        runPendingLater();
}

void TFRAME_TAGESLISTE::ShowDay(const QDate& day)
{
    const QDate today = Session().serverDate();
    if (day > today) {
        ShowInfo(QStringLiteral("Ansicht Tagesliste nur bis zum heutigen Tag möglich!"));
        // Puts the picker back to the day shown; setDate does not emit clicked or editingFinished,
        // so no load follows.
        m_ui->DateTimePicker_Tagesliste->setDate(m_day.isValid() ? m_day : today);
        return;
    }
    // A disabled button loses the focus, so it is remembered and given back; otherwise stepping by
    // keyboard would stop after one day.
    QPushButton* focused = m_ui->Button_Tag_vor->hasFocus()       ? m_ui->Button_Tag_vor
                           : m_ui->Button_Tag_zurueck->hasFocus() ? m_ui->Button_Tag_zurueck
                                                                  : nullptr;
    m_ui->Button_Tag_vor->setEnabled(false);
    m_ui->Button_Tag_zurueck->setEnabled(false);
    const ScopeGuard enable([this, focused] {
        m_ui->Button_Tag_vor->setEnabled(true);
        m_ui->Button_Tag_zurueck->setEnabled(true);
        if (focused)
            focused->setFocus();
    });
    {
        const QSignalBlocker blocker(m_ui->DateTimePicker_Tagesliste);
        // The limit is set first: the picker would not show a date beyond its maximum, and the
        // server's date may have advanced since the last call.
        m_ui->DateTimePicker_Tagesliste->setMaximumDate(today);
        m_ui->DateTimePicker_Tagesliste->setDate(day);
    }
    m_day = day;
    m_readOnly = day != today;
    m_rows->close();
    LoadDayList(true);
}

void TFRAME_TAGESLISTE::StepDay(int step)
{
    // Before the first load m_day is invalid and there is nothing to step from. Stepping past
    // today is left to ShowDay, which refuses it.
    if (m_loading || !m_day.isValid())
        return;
    ShowDay(m_day.addDays(step));
}

void TFRAME_TAGESLISTE::NotifyCheckIn(const QString& kundenId, int standort, const QDateTime& serverNow)
{
    // An empty ID or a negative location leaves the last check-in as it was, but the list is still
    // refreshed. The customer noted here is the one drawCell shows in bold.
    if (!kundenId.isEmpty() && standort >= 0) {
        m_lastCheckedIn = kundenId;
        m_lastCheckInStandort = standort;
    }
    // A refresh put off until later asks the clock itself.
    const ScopedValue known(m_checkInServerNow, serverNow);
    // Runs while m_checkInServerNow is set; the course panel receives that time during
    // LoadDayList, and it is reset when this method returns.
    RequestRefresh(false);
}

void TFRAME_TAGESLISTE::ExtRefreshExecute()
{
    RequestRefresh(true);
}

// ---------------------------------------------------------------- refresh around edits and search

void TFRAME_TAGESLISTE::editEnded()
{
    // Rows appended by m_list are posted too and arrive here through AfterPost; they do not end an
    // edit of the user.
    if (m_list->Appending())
        return;
    m_editing = false;
    runPendingLater();
}

void TFRAME_TAGESLISTE::runPendingLater()
{
    // One queued timer is enough, however many requests come in before it fires.
    if (!m_refreshPending || m_pendingQueued)
        return;
    m_pendingQueued = true;
    // Waiting for the event loop lets the handler that called this, such as AfterPost, finish
    // before the rows are changed. The conditions are tested again then, as a new edit or search
    // may have begun. false is enough for a put-off full refresh, because RequestRefresh adds
    // m_fullRefreshPending.
    QTimer::singleShot(0, this, [this] {
        m_pendingQueued = false;
        if (m_refreshPending && !m_editing && !m_loading && !m_filters->SearchActive())
            RunAtScreenBoundary([this] { RequestRefresh(false); });
    });
}

void TFRAME_TAGESLISTE::rowChanged()
{
    if (m_loading || m_suppressDetails > 0 || m_printing)
        return;
    UpdateEditOptions(true);
    LoadCustomerDetails();
}

void TFRAME_TAGESLISTE::updateActions()
{
    const bool rows = m_rows->active() && !m_rows->isEmpty();
    for (QAction* action : {m_openCard, m_remarksAction, m_followUp})
        action->setEnabled(rows);
}

// ---------------------------------------------------------------- filters

void TFRAME_TAGESLISTE::FillProviderList()
{
    m_filters->FillProviderList();
}

void TFRAME_TAGESLISTE::LoadCourseProviderMap()
{
    m_filters->LoadCourseProviderMap();
}

void TFRAME_TAGESLISTE::LoadCourseDates()
{
    m_coursePanel->LoadCourseDates(m_checkInServerNow);
}

// ---------------------------------------------------------------- the frame of the location

TFRAME_TAGESLISTE* CurrentTagesliste()
{
    // Yields null without a main window, without a frame manager or when no such frame is found,
    // so callers must check. The frame is looked up by FrameName, the object name its constructor
    // sets.
    MainWindowServices* window = MainWindow();
    TZorvDevFrameManager* manager = window ? window->CurrentFrameManager() : nullptr;
    return manager ? qobject_cast<TFRAME_TAGESLISTE*>(manager->FindFrame(TFRAME_TAGESLISTE::FrameName())) : nullptr;
}

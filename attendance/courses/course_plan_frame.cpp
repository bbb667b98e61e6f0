/*
 * Shows the courses of one location for a day, a work week or a full week, both as appointments in
 * a scheduler and as rows in a grid, with the participants of the current course date below.
 * Location, place, leader, calendar and view mode all end in LoadPlan, which queries the dates and
 * rebuilds the scheduler from the same rows. The cursor of m_termine is the shared selection:
 * clicking an appointment moves it, and each move renews the participant heading and, if the panel
 * is open, the list. Two guards hold the event traffic together: m_syncing silences controls set
 * from code, and m_loadingPlan stops a load from starting inside another. Editing and assigning
 * run in modal dialogs, after which the plan is read again.
 */
#include "attendance/courses/course_plan_frame.h"

#include <QAction>
#include <QBoxLayout>
#include <QKeyEvent>
#include <QMenu>
#include <QStyle>
#include <QToolButton>

#include "attendance/courses/course_editor_dialog.h"
#include "attendance/courses/course_grid.h"
#include "attendance/courses/course_links.h"
#include "attendance/courses/course_plan_reports.h"
#include "attendance/courses/course_sql.h"
#include "attendance/courses/participant_assignment_dialog.h"
#include "components/calendar/german_dates.h"
#include "components/calendar/month_calendar.h"
#include "components/grid/db_grid.h"
#include "components/panels/chevron_panel.h"
#include "components/panels/panel_control.h"
#include "components/scheduler/scheduler.h"
#include "components/scheduler/scheduler_item.h"
#include "components/scheduler/scheduler_page.h"
#include "data/core/db_error.h"
#include "data/core/dialogs.h"
#include "data/core/scope_guard.h"
#include "data/dataset/dataset.h"
#include "data/dataset/dataset_model.h"
#include "data/domain/course_dates_sql.h"
#include "shell/frames/builtin_reports.h"
#include "shell/session/session_context.h"
#include "ui_course_plan_frame.h"

// Lets the base class copy first and gives up if that fails. The three course ids follow only if
// the target is course data too; a plain target still counts as success, just without them.
bool TZorvDevKursTerminData::Assign(TZorvDevTerminData* target) const
{
    if (!TZorvDevTerminData::Assign(target))
        return false;
    if (auto* course = dynamic_cast<TZorvDevKursTerminData*>(target)) {
        course->Standort_ID = Standort_ID;
        course->Kurs_ID = Kurs_ID;
        course->Kursleiter_ID = Kursleiter_ID;
    }
    return true;
}

namespace {

QString dayText(const QDate& date)
{
    return FormatGermanDate(date, QStringLiteral("dddd dd.mm.yyyy"));
}

// The participants' remaining units before the "|", the first attendance after it.
std::pair<QString, QString> splitVreEt(const QString& text)
{
    // Only the first bar splits: "12|abc" gives "12" and "abc". Text without a bar is returned
    // whole as the first part, with an empty second part.
    const qsizetype bar = text.indexOf(u'|');
    return bar < 0 ? std::pair{text, QString()} : std::pair{text.left(bar), text.mid(bar + 1)};
}

} // namespace

// The datasets are children of the frame, so Qt deletes them with it. The form must exist before
// the two set-up steps, and the datasets get their fields and handlers before models and grids are
// attached to them. Nothing is queried here; that waits for AfterConstruction.
TFRAME_KURSUEBERSICHT_ZORVDEVCtrl::TFRAME_KURSUEBERSICHT_ZORVDEVCtrl(QObject* owner)
    : TFRAME_DEFAULT_FORM_ZorvDevCtrl(owner), m_ui(std::make_unique<Ui::Panel_Kursplan>()),
      m_standorte(new Dataset(this)), m_kursorte(new Dataset(this)), m_kursleiter(new Dataset(this)),
      m_termine(new Dataset(this)), m_teilnehmer(new Dataset(this))
{
    setObjectName(FrameName());
    m_ui->setupUi(NewPageContent(ZorvDevPCPanel_Default()));
    setUpDatasets();
    setUpControls();
}

TFRAME_KURSUEBERSICHT_ZORVDEVCtrl::~TFRAME_KURSUEBERSICHT_ZORVDEVCtrl() = default;

// Prepares the five datasets without opening any. Locations and leaders have fixed queries;
// places, course dates and participants get their command text at each load, because it depends on
// the current selection.
void TFRAME_KURSUEBERSICHT_ZORVDEVCtrl::setUpDatasets()
{
    for (auto [dataset, name] :
         {std::pair{m_standorte, "ADOQuery_Standorte"}, std::pair{m_kursorte, "ADOQuery_Kursorte"},
          std::pair{m_kursleiter, "ADOQuery_Kursleiter"}, std::pair{m_termine, "ADOQuery_Kurstermine"},
          std::pair{m_teilnehmer, "ADOQuery_Teilnehmer"}}) {
        dataset->setObjectName(QLatin1String(name));
        dataset->setReadOnly(true);
    }
    m_standorte->setCommandText(SqlStandorte());
    m_kursleiter->setCommandText(SqlKursleiterFilter());

    m_termine->addField(QStringLiteral("Uhrzeit"), FieldType::DateTime, 0, FieldKind::Calculated)
        .setDisplayFormat(QStringLiteral("hh:nn"));
    m_termine->addField(QStringLiteral("AFP"), FieldType::Integer, 0, FieldKind::Calculated)
        .setDisplayFormat(QStringLiteral("00"));
    m_termine->addField(QStringLiteral("Tag"), FieldType::String, 2, FieldKind::Calculated);
    m_termine->addField(QStringLiteral("Kursort_Display"), FieldType::String, 100, FieldKind::Calculated);
    m_termine->addField(QStringLiteral("Kursleiter_Display"), FieldType::String, 102, FieldKind::Calculated);
    // Fills the calculated columns row by row from the query's own columns and the two lookup
    // datasets. Places and leaders must therefore be open before the course dates are, which
    // LoadPlan checks.
    m_termine->OnCalcFields = [this](Dataset& d) {
        const QDateTime beginn = d.fieldByName(QStringLiteral("Beginn")).asDateTime();
        d.fieldByName(QStringLiteral("Uhrzeit")).setValue(beginn);
        // With MaxTeilnehmer 12 and AnzTN 10 this gives 2, displayed as 02. A full course gives 0,
        // and one with more participants than places goes below zero.
        d.fieldByName(QStringLiteral("AFP"))
            .setValue(d.fieldByName(QStringLiteral("MaxTeilnehmer")).asInteger() -
                      d.fieldByName(QStringLiteral("AnzTN")).asInteger());
        d.fieldByName(QStringLiteral("Tag")).setValue(CourseWeekday(beginn.date()));
        // A place id of 0 means there is nothing to look up, so the column is left null.
        const int ort = d.fieldByName(QStringLiteral("Kursort_ID")).asInteger();
        d.fieldByName(QStringLiteral("Kursort_Display"))
            .setValue(ort == 0 ? QVariant()
                               : m_kursorte->lookup(QStringLiteral("Kursort_ID"), {ort}, QStringLiteral("Kursort")));
        // Trimming serves only the test for a blank id; the lookup gets the id exactly as it was
        // read.
        const QString leiter = d.fieldByName(QStringLiteral("Kursleiter_ID")).asString();
        d.fieldByName(QStringLiteral("Kursleiter_Display"))
            .setValue(leiter.trimmed().isEmpty() ? QVariant()
                                                 : m_kursleiter->lookup(QStringLiteral("Kursleiter_ID"), {leiter},
                                                                        QStringLiteral("Kursleiter")));
    };
    // Every cursor move ends here, whether it comes from the grid, from selectAppointment or from
    // the positioning in LoadPlan.
    m_termine->AfterScroll = [this](Dataset&) { dateMoved(); };

    m_teilnehmer->addField(QStringLiteral("VRE"), FieldType::Integer, 0, FieldKind::Calculated);
    m_teilnehmer->addField(QStringLiteral("Erstteilnahme"), FieldType::String, 20, FieldKind::Calculated);
    m_teilnehmer->OnCalcFields = [](Dataset& d) {
        const auto [vre, first] = splitVreEt(d.fieldByName(QStringLiteral("VRE_ET")).asString());
        // If the part before the bar is not a whole number, VRE becomes null and not 0. A 0 would
        // be painted red by the participant grid as a low remainder.
        bool number = false;
        const int units = vre.toInt(&number);
        d.fieldByName(QStringLiteral("VRE")).setValue(number ? QVariant(units) : QVariant());
        d.fieldByName(QStringLiteral("Erstteilnahme")).setValue(first);
    };
    m_teilnehmer->AfterScroll = [this](Dataset&) { showParticipant(); };
}

void TFRAME_KURSUEBERSICHT_ZORVDEVCtrl::setUpControls()
{
    setUpFilters();
    setUpScheduler();
    setUpCourseList();
    setUpParticipants();
    setUpActions();
}

void TFRAME_KURSUEBERSICHT_ZORVDEVCtrl::setUpFilters()
{
    m_ui->DBLookupComboBox_Standort->setModel(new DatasetModel(m_standorte, this));
    m_ui->DBLookupComboBox_Standort->setModelColumn(1);
    m_ui->DBLookupComboBox_Kursort->setModel(new DatasetModel(m_kursorte, this));
    m_ui->DBLookupComboBox_Kursleiter->setModel(new DatasetModel(m_kursleiter, this));
    // The list of places depends on the location, so it is renewed before the plan is loaded with
    // it. Changes made from code under m_syncing are ignored; the code that made them does the
    // loading.
    connect(m_ui->DBLookupComboBox_Standort, &QComboBox::currentIndexChanged, this, [this] {
        if (m_syncing)
            return;
        loadPlacesAndLeaders();
        LoadPlan();
    });
    for (QComboBox* box : {m_ui->DBLookupComboBox_Kursort, m_ui->DBLookupComboBox_Kursleiter}) {
        connect(box, &QComboBox::currentIndexChanged, this, [this] {
            if (!m_syncing)
                LoadPlan();
        });
    }
}

// Calendar, period and scheduler follow one another.
void TFRAME_KURSUEBERSICHT_ZORVDEVCtrl::setUpScheduler()
{
    // The start settings are made before the scheduler's handlers are assigned below, so none of
    // them can set off a load while the frame is still being built.
    TZorvDevScheduler* scheduler = m_ui->ZorvDevScheduler_Kursplan;
    scheduler->SetViewMode(smDay);
    scheduler->SetSchedulerType(stCalendar);
    scheduler->SetShowPopupMenu(false);
    scheduler->SetDaysBarClick(true);
    // The scheduler has to take over the new date as well, since the appointments loaded next are
    // shown for that date.
    connect(m_ui->ZorvDevMonthCalendar_Kursplan, &MonthCalendarBase::OnChange, this, [this] {
        if (m_syncing)
            return;
        m_ui->ZorvDevScheduler_Kursplan->SetSchedulerDate(m_ui->ZorvDevMonthCalendar_Kursplan->CalDate());
        LoadPlan();
    });
    const std::pair<QRadioButton*, TZorvDevSchedulerViewMode> periods[] = {{m_ui->RadioButton_Tagesansicht, smDay},
                                                                           {m_ui->RadioButton_Arbeitswoche, smWorkWeek},
                                                                           {m_ui->RadioButton_Woche, smCompleteWeek}};
    // toggled fires for the button being released as well as for the one being pressed, hence the
    // test of checked. There is no load here: the scheduler reports its new view mode and
    // followScheduler loads.
    for (const auto& [button, mode] : periods) {
        connect(button, &QRadioButton::toggled, this, [this, mode = mode](bool checked) {
            if (checked && !m_syncing)
                m_ui->ZorvDevScheduler_Kursplan->SetViewMode(mode);
        });
    }
    scheduler->OnChangeViewMode = [this](QObject*) { followScheduler(); };
    scheduler->OnChangeSchedulerType = [this](QObject*) { followScheduler(); };
    // Clears proceed and brings the calendar, the period buttons and the plan into line with the
    // scheduler through followScheduler instead.
    scheduler->DaysBarClickChange = [this](QObject*, bool& proceed) {
        proceed = false;
        followScheduler();
    };
    // A double click that hits no appointment passes null, which EditCourse takes as the wish for
    // a new course.
    scheduler->OnDataFromDblClick = [this](QObject*) { EditCourse(nullptr); };
    scheduler->OnTerminDblClick = [this](TZorvDevSchedulerItem* item) { EditCourse(item); };
    scheduler->OnSelectTerminID = [this](TZorvDevSchedulerItem* item) { selectAppointment(item); };
}

void TFRAME_KURSUEBERSICHT_ZORVDEVCtrl::setUpCourseList()
{
    // The headings need not match the field names: Bezeichnung appears as "Kursbezeichnung", and
    // place and leader use the calculated display fields because the course rows hold only their
    // ids.
    SetUpCourseGrid(m_ui->DBGrid_Kurstermine, m_termine,
                    {{QStringLiteral("Tag"), QStringLiteral("Tag"), 34},
                     {QStringLiteral("Uhrzeit"), QStringLiteral("Uhrzeit"), 54},
                     {QStringLiteral("Bezeichnung"), QStringLiteral("Kursbezeichnung"), 260},
                     {QStringLiteral("AFP"), QStringLiteral("AFP"), 40},
                     {QStringLiteral("Kursort_Display"), QStringLiteral("Kursort"), 140},
                     {QStringLiteral("Kursleiter_Display"), QStringLiteral("Kursleiter"), 160}});
    PaintNoPlacesLeft(m_ui->DBGrid_Kurstermine);
    m_ui->DBGrid_Kurstermine->OnCellsDblClick = [this](QObject*) { EditCurrentCourse(); };
}

void TFRAME_KURSUEBERSICHT_ZORVDEVCtrl::setUpParticipants()
{
    SetUpCourseGrid(m_ui->DBGrid_Teilnehmer, m_teilnehmer,
                    {{{}, QStringLiteral("Nr."), 34},
                     {QStringLiteral("Kunde"), QStringLiteral("Kunde"), 200},
                     {QStringLiteral("Bereich"), QStringLiteral("Bereich"), 80},
                     {QStringLiteral("VRE"), QStringLiteral("VRE"), 40},
                     {QStringLiteral("VO_gueltigBis"), QStringLiteral("Gültig bis"), 80},
                     {QStringLiteral("Bemerkungen"), QStringLiteral("Bemerkungen"), 200},
                     {QStringLiteral("BZ"), QStringLiteral("BZ"), 30}});
    // The column is drawn as a box: the value "1" shows it ticked, "0" unticked.
    if (TZorvDevColumn* bz = m_ui->DBGrid_Teilnehmer->Columns().FindByField(QStringLiteral("BZ"))) {
        bz->SetDrawStyle(TZorvColumnDrawStyle::cdsCheckBox);
        bz->SetValueChecked(QStringLiteral("1"));
        bz->SetValueUnchecked(QStringLiteral("0"));
    }
    // Paints VRE red from 5 downwards: 5 is red, 6 is not. The null test is needed because a null
    // value converts to 0 and would turn red too.
    SetCourseCellStyle(m_ui->DBGrid_Teilnehmer,
                       [](TZorvDevDbGrid& grid, const TZorvDevColumn& column, TGridCanvas& canvas) {
                           const QVariant vre = grid.DrawingValue(QStringLiteral("VRE"));
                           if (column.FieldName() == QLatin1String("VRE") && !vre.isNull() && vre.toInt() <= 5)
                               canvas.FontColor = Qt::red;
                       });
    // A double click on the remarks column opens the remarks, one on another column the customer.
    // Without a selected field it is the customer as well.
    m_ui->DBGrid_Teilnehmer->OnCellsDblClick = [this](QObject*) {
        const Field* field = m_ui->DBGrid_Teilnehmer->SelectedField();
        OpenParticipant(field && field->fieldName() == QLatin1String("Bemerkungen"));
    };
    // Lets eventFilter see the grid's key presses before the grid handles them.
    m_ui->DBGrid_Teilnehmer->installEventFilter(this);
    m_ui->ZorvDevChevronPanel_Teilnehmer->SetCaption(QStringLiteral("Kursteilnehmer"));
    // The plan keeps the room the participants leave it.
    m_ui->verticalLayout_Links->setStretch(0, 1);
    m_ui->ZorvDevChevronPanel_Teilnehmer->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    m_ui->ZorvDevChevronPanel_Teilnehmer->SetExpandHeight(230);
    // The participants are read when the panel opens. While it is closed, moving through the
    // course dates costs no participant query, see dateMoved.
    m_ui->ZorvDevChevronPanel_Teilnehmer->OnExpand = [this](QObject*) { LoadParticipants(); };
    m_ui->ZorvDevChevronPanel_Teilnehmer->SetExpanded(false);
}

// The toolbar and the scheduler's menu.
void TFRAME_KURSUEBERSICHT_ZORVDEVCtrl::setUpActions()
{
    // The actions are children of the frame, and the tool buttons take text, icon and enabled
    // state from them. LoadPlan later changes the icon of m_assign, and the button follows.
    m_newCourse = new QAction(QStringLiteral("Neuen Kurs anlegen "), this);
    m_newCourse->setObjectName(QStringLiteral("Action_NeuerKurs"));
    m_newCourse->setIcon(style()->standardIcon(QStyle::SP_FileDialogNewFolder));
    connect(m_newCourse, &QAction::triggered, this, [this] { EditCourse(nullptr); });
    m_assign = new QAction(QStringLiteral("Zuordnung der Kursteilnehmer "), this);
    m_assign->setObjectName(QStringLiteral("Action_Teilnehmerzuordnung"));
    connect(m_assign, &QAction::triggered, this, &TFRAME_KURSUEBERSICHT_ZORVDEVCtrl::AssignParticipants);
    ToolButton_New()->setDefaultAction(m_newCourse);
    ToolButton_New()->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    auto* assignButton = new QToolButton(ToolBar_Buttons());
    assignButton->setObjectName(QStringLiteral("ToolButton_Zuordnung"));
    assignButton->setDefaultAction(m_assign);
    assignButton->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    // Index 1 places the button second, directly after the first entry of the bar. If the bar has
    // another kind of layout, the button stays a child of the bar without being laid out.
    if (auto* bar = qobject_cast<QBoxLayout*>(ToolBar_Buttons()->layout()))
        bar->insertWidget(1, assignButton);
    // The plan takes the height; the tool bar only what its buttons need.
    ToolBar_Buttons()->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // The plan writes nothing: no save, cancel or delete.
    for (QWidget* unused : {static_cast<QWidget*>(ToolButton_Save()), static_cast<QWidget*>(ToolButton_Cancel()),
                            static_cast<QWidget*>(ToolButton_Delete())})
        unused->hide();
    // The separators are found by object name; a bar that lacks one of them is simply left as it
    // is.
    for (const char* name : {"ToolButton_Separator1", "ToolButton_Separator2"}) {
        if (auto* separator = ToolBar_Buttons()->findChild<QWidget*>(QLatin1String(name)))
            separator->hide();
    }
    m_planerStyle = new QAction(QStringLiteral("Planerstyle einstellen"), this);
    m_planerStyle->setObjectName(QStringLiteral("Action_Planerstyle"));
    connect(m_planerStyle, &QAction::triggered, this,
            [this] { m_ui->ZorvDevScheduler_Kursplan->SetSchedulerType(stPlaner); });
    m_calendarStyle = new QAction(QStringLiteral("Kalenderstyle einstellen"), this);
    m_calendarStyle->setObjectName(QStringLiteral("Action_Kalenderstyle"));
    connect(m_calendarStyle, &QAction::triggered, this,
            [this] { m_ui->ZorvDevScheduler_Kursplan->SetSchedulerType(stCalendar); });
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("PopupMenu_Planer"));
    menu->addAction(m_planerStyle);
    menu->addAction(m_calendarStyle);
    // The entries are enabled or disabled each time the menu opens, so they reflect the
    // scheduler's state at that moment and not the one at set-up.
    connect(menu, &QMenu::aboutToShow, this, [this] {
        const bool focusable =
            m_ui->ZorvDevScheduler_Kursplan->isEnabled() && m_ui->ZorvDevScheduler_Kursplan->isVisible();
        m_planerStyle->setEnabled(focusable);
        m_calendarStyle->setEnabled(focusable);
    });
    m_ui->ZorvDevScheduler_Kursplan->Page()->SetPopupMenu(menu);
}

TZorvDevScheduler* TFRAME_KURSUEBERSICHT_ZORVDEVCtrl::Scheduler() const
{
    return m_ui->ZorvDevScheduler_Kursplan;
}

// Does the first load, with the order fixed by what each step needs: the locations must be open
// before one can be selected, the places are queried for that location, and the plan needs all of
// them plus the date. A DataError is shown and ends the loading, but the frame itself remains.
void TFRAME_KURSUEBERSICHT_ZORVDEVCtrl::AfterConstruction()
{
    TFRAME_DEFAULT_FORM_ZorvDevCtrl::AfterConstruction();
    m_ui->TabControl_Kursplan->setCurrentIndex(0);
    try {
        for (const QString& resource : CoursePlanReportResources())
            AddBuiltInReportResource(*this, resource);
        {
            // Selecting the location and setting the calendar would each start a load of their
            // own. The count keeps them quiet until the block ends, and the single LoadPlan after
            // it covers everything. Being a count, it can be raised again by the methods called
            // here without being released too early.
            ScopedCount syncing(m_syncing);
            loadLocations();
            SetStandort(Session().loginStandort);
            loadPlacesAndLeaders();
            m_ui->ZorvDevMonthCalendar_Kursplan->SetCalDate(Session().serverDate());
            Scheduler()->SetSchedulerDate(Session().serverDate());
        }
        LoadPlan();
    } catch (const DataError& e) {
        ShowError(e.message());
    }
}

// Reopening can change the selected row of the location box; the count keeps that from being
// treated as a choice by the user.
void TFRAME_KURSUEBERSICHT_ZORVDEVCtrl::loadLocations()
{
    ScopedCount syncing(m_syncing);
    m_standorte->close();
    m_standorte->open();
}

// Reopens places and leaders and puts both boxes back on their first row, so an earlier choice of
// place or leader does not survive a change of location. The caller has to load the plan itself,
// as the boxes are silenced meanwhile.
void TFRAME_KURSUEBERSICHT_ZORVDEVCtrl::loadPlacesAndLeaders()
{
    ScopedCount syncing(m_syncing);
    m_kursorte->close();
    m_kursorte->setCommandText(SqlKursortFilter(Standort()));
    m_kursorte->open();
    m_ui->DBLookupComboBox_Kursort->setModelColumn(1);
    m_ui->DBLookupComboBox_Kursort->setCurrentIndex(0);
    const QString leader =
        m_kursleiter->active() ? m_ui->DBLookupComboBox_Kursleiter->currentData().toString() : QString();
    m_kursleiter->close();
    m_kursleiter->open();
    m_ui->DBLookupComboBox_Kursleiter->setModelColumn(1);
    m_ui->DBLookupComboBox_Kursleiter->setCurrentIndex(0);
}

// The row of the box is also the row in the dataset, so the id is read by index. Returns 0 if
// nothing is selected, the dataset is closed or the index lies beyond its rows.
int TFRAME_KURSUEBERSICHT_ZORVDEVCtrl::Standort() const
{
    const int row = m_ui->DBLookupComboBox_Standort->currentIndex();
    if (row < 0 || !m_standorte->active() || row >= m_standorte->recordCount())
        return 0;
    return m_standorte->rowValue(row, m_standorte->fieldByName(QStringLiteral("Standort_ID"))).toInt();
}

// Selects the row with this id; an unknown id leaves the selection as it was. Outside m_syncing a
// changed selection reloads places, leaders and plan through the box's handler.
void TFRAME_KURSUEBERSICHT_ZORVDEVCtrl::SetStandort(int standortId)
{
    if (!m_standorte->active())
        return;
    for (int row = 0; row < m_standorte->recordCount(); ++row) {
        if (m_standorte->rowValue(row, m_standorte->fieldByName(QStringLiteral("Standort_ID"))).toInt() == standortId)
            m_ui->DBLookupComboBox_Standort->setCurrentIndex(row);
    }
}

// Works on the places of the current location only, so the location has to be set first; changing
// it afterwards resets this choice.
void TFRAME_KURSUEBERSICHT_ZORVDEVCtrl::SetKursort(int kursortId)
{
    for (int row = 0; m_kursorte->active() && row < m_kursorte->recordCount(); ++row) {
        if (m_kursorte->rowValue(row, m_kursorte->fieldByName(QStringLiteral("Kursort_ID"))).toInt() == kursortId)
            m_ui->DBLookupComboBox_Kursort->setCurrentIndex(row);
    }
}

// Both sides are trimmed before comparing, so an id padded with blanks still matches one without
// them.
void TFRAME_KURSUEBERSICHT_ZORVDEVCtrl::SetKursleiter(const QString& mitarbeiterId)
{
    for (int row = 0; m_kursleiter->active() && row < m_kursleiter->recordCount(); ++row) {
        if (m_kursleiter->rowValue(row, m_kursleiter->fieldByName(QStringLiteral("Kursleiter_ID")))
                .toString()
                .trimmed() == mitarbeiterId.trimmed())
            m_ui->DBLookupComboBox_Kursleiter->setCurrentIndex(row);
    }
}

// Goes through the calendar, whose change handler passes the date to the scheduler and loads the
// plan, unless m_syncing is raised.
void TFRAME_KURSUEBERSICHT_ZORVDEVCtrl::SetDate(const QDate& date)
{
    m_ui->ZorvDevMonthCalendar_Kursplan->SetCalDate(date);
}

// Checks the matching radio button, whose handler passes the mode on to the scheduler. Under
// m_syncing only the button changes, which is what followScheduler relies on. Modes without a
// button of their own fall back to the day view.
void TFRAME_KURSUEBERSICHT_ZORVDEVCtrl::SetPeriod(TZorvDevSchedulerViewMode mode)
{
    switch (mode) {
    case smWorkWeek:
        m_ui->RadioButton_Arbeitswoche->setChecked(true);
        break;
    case smCompleteWeek:
        m_ui->RadioButton_Woche->setChecked(true);
        break;
    default:
        m_ui->RadioButton_Tagesansicht->setChecked(true);
        break;
    }
}

// Outside the day view the period starts on the Monday of the calendar date's week. Qt counts
// Monday as 1 and Sunday as 7, so a Wednesday goes back 1 - 3 = -2 days and a Sunday 1 - 7 = -6.
QDate TFRAME_KURSUEBERSICHT_ZORVDEVCtrl::PeriodStart() const
{
    const QDate date = m_ui->ZorvDevMonthCalendar_Kursplan->CalDate();
    return Scheduler()->ViewMode() == smDay ? date : date.addDays(1 - date.dayOfWeek());
}

// The last day of the period, itself included: Monday plus 4 is the Friday of a work week, Monday
// plus 6 the Sunday of a full week. In the day view start and end are the same date.
QDate TFRAME_KURSUEBERSICHT_ZORVDEVCtrl::PeriodEnd() const
{
    switch (Scheduler()->ViewMode()) {
    case smWorkWeek:
        return PeriodStart().addDays(4);
    case smCompleteWeek:
        return PeriodStart().addDays(6);
    default:
        return PeriodStart();
    }
}

// Takes date and view mode from the scheduler into the calendar and the radio buttons. Their
// handlers must stay silent here, or they would write back to the scheduler and load on their own;
// one load follows once both agree.
void TFRAME_KURSUEBERSICHT_ZORVDEVCtrl::followScheduler()
{
    {
        ScopedCount syncing(m_syncing);
        TZorvDevScheduler* scheduler = Scheduler();
        m_ui->ZorvDevMonthCalendar_Kursplan->SetCalDate(scheduler->SchedulerDate());
        SetPeriod(scheduler->ViewMode());
    }
    LoadPlan();
}

// Queries the course dates for the current filters and period, rebuilds the scheduler and returns
// to the course date that was current before. Returns true once the query has opened, even if it
// found no rows; false if a load is already running, a filter dataset is closed or the query
// failed.
bool TFRAME_KURSUEBERSICHT_ZORVDEVCtrl::LoadPlan()
{
    // Filter, calendar and scheduler events fire one another: one load at a time.
    if (m_loadingPlan)
        return false;
    // Reset on every way out, including the early return below, so a failed load cannot block
    // later ones.
    ScopedValue running(m_loadingPlan, true);
    bool opened = false;
    try {
        if (!m_standorte->active() || !m_kursorte->active() || !m_kursleiter->active()) {
            setTitle(false);
            return false;
        }
        // The three fields that identify the current course date have to be read before the
        // dataset is closed. Without a current row the list stays empty and nothing is sought
        // afterwards.
        QVariantList at;
        if (m_termine->active() && !m_termine->isEmpty()) {
            at = {m_termine->fieldByName(QStringLiteral("Kurs_ID")).value(),
                  m_termine->fieldByName(QStringLiteral("Serien_ID")).value(),
                  m_termine->fieldByName(QStringLiteral("SeriePos")).value()};
        }
        // A box without a selection has index -1, which is no valid row; the query then gets an
        // empty leader id, and likewise 0 as the place.
        const int row = m_ui->DBLookupComboBox_Kursleiter->currentIndex();
        const QString leiter =
            row < 0
                ? QString()
                : m_kursleiter->rowValue(row, m_kursleiter->fieldByName(QStringLiteral("Kursleiter_ID"))).toString();
        const int ortRow = m_ui->DBLookupComboBox_Kursort->currentIndex();
        const int ort =
            ortRow < 0 ? 0
                       : m_kursorte->rowValue(ortRow, m_kursorte->fieldByName(QStringLiteral("Kursort_ID"))).toInt();
        // The attached controls are held off while the dataset is closed, reopened and walked
        // through. The guard belongs to the try block, so they are enabled again before the title
        // and participants are updated, also after an error.
        m_termine->disableControls();
        ScopeGuard enable([this] { m_termine->enableControls(); });
        m_termine->close();
        m_termine->setCommandText(SqlCourseDates(Standort(), CoursePlanDates(ort, leiter), PeriodStart(), PeriodEnd()));
        m_termine->open();
        opened = true;
        fillScheduler();
        // The first row is the starting point; the remembered course date is sought from there and
        // may be gone under the new filter.
        m_termine->first();
        if (!at.isEmpty())
            m_termine->locate(QStringLiteral("Kurs_ID;Serien_ID;SeriePos"), at);
    } catch (const DataError& e) {
        // Appointments from the previous load must not stay visible under a period or filter they
        // do not belong to.
        Scheduler()->ClearTermine();
        ShowError(e.message());
    }
    setTitle(opened);
    // The icon tells whether there is a course date to assign participants to; AssignParticipants
    // returns at once without one.
    m_assign->setIcon(style()->standardIcon(
        m_termine->active() && !m_termine->isEmpty() ? QStyle::SP_DialogApplyButton : QStyle::SP_DialogCancelButton));
    // Called directly as well, so that heading and participants are also brought up to date when
    // the load failed or found nothing.
    dateMoved();
    return opened;
}

// Turns each row into an appointment. The rows are read by index, so the cursor, and with it the
// participant list, stays where it is.
void TFRAME_KURSUEBERSICHT_ZORVDEVCtrl::fillScheduler()
{
    TZorvDevScheduler* scheduler = Scheduler();
    scheduler->ClearTermine();
    const Dataset& d = *m_termine;
    const auto value = [&d](int row, const char* name) { return d.rowValue(row, d.fieldByName(QLatin1String(name))); };
    const int last = d.recordCount() - 1;
    for (int row = 0; row <= last; ++row) {
        auto data = std::make_unique<TZorvDevKursTerminData>();
        const QDateTime beginn = value(row, "Beginn").toDateTime();
        // All dates of a series share this id; only together with SeriePos does it name a single
        // one. EditCurrentCourse finds the appointment by this pair, and selectAppointment uses it
        // on the way back to the row.
        data->TerminID = value(row, "Serien_ID").toString();
        data->SourceID = QStringLiteral("KT");
        data->SeriePos = value(row, "SeriePos").toInt();
        // The day comes from Beginn alone; of Ende only the time of day is kept.
        data->Datum = beginn.date();
        data->ZeitStart = beginn.time();
        data->ZeitEnde = value(row, "Ende").toDateTime().time();
        data->NextRemember = QDateTime();
        data->Bezeichnung = value(row, "Bezeichnung").toString();
        data->Beschreibung = value(row, "Beschreibung").toString();
        data->Standort_ID = value(row, "Standort_ID").toInt();
        data->Kurs_ID = value(row, "Kurs_ID").toString();
        data->Kursleiter_ID = value(row, "Kursleiter_ID").toString();
        // The scheduler takes over the data here, so it must not be used afterwards. The second
        // argument is true for the last row only. If no item comes back, the row has no
        // appointment, but the course list still shows it.
        TZorvDevSchedulerItem* item = scheduler->AddTermin(std::move(data), row == last);
        if (!item)
            continue;
        // Nothing is changed in the plan itself.
        item->SetDragEnabled(false);
        item->SetResizeEnabled(false);
        item->SetPopupMenu(nullptr);
    }
    scheduler->ArrangeTermine();
}

// Without an opened query the title says that no courses are available. An opened query gets the
// dated title even if it has no rows: one date in the day view, first and last day of the period
// in the week views.
void TFRAME_KURSUEBERSICHT_ZORVDEVCtrl::setTitle(bool opened)
{
    if (!opened) {
        m_title = QStringLiteral("Keine Kurse verfügbar...");
    } else if (Scheduler()->ViewMode() == smDay) {
        m_title = QStringLiteral("Kurse - am ") + FormatGermanDate(PeriodStart(), QStringLiteral("dddd")) +
                  QStringLiteral(", den ") + FormatGermanDate(PeriodStart(), QStringLiteral("dd.mm.yyyy"));
    } else {
        m_title = QStringLiteral("Kurse - in der Woche vom ") + dayText(PeriodStart()) + QStringLiteral(" bis ") +
                  dayText(PeriodEnd());
    }
    SetFrameTitle(m_title);
}

// Moves the dataset to the row of the selected appointment, whose TerminID holds the Serien_ID.
// The move fires AfterScroll, which updates heading and participants. A null item or one with
// other data is ignored.
void TFRAME_KURSUEBERSICHT_ZORVDEVCtrl::selectAppointment(TZorvDevSchedulerItem* item)
{
    auto* data = item ? dynamic_cast<TZorvDevKursTerminData*>(item->TerminData()) : nullptr;
    if (!data || !m_termine->active())
        return;
    m_termine->locate(QStringLiteral("Standort_ID;Kurs_ID;Serien_ID;SeriePos"),
                      {data->Standort_ID, data->Kurs_ID, data->TerminID, data->SeriePos});
}

// Writes the heading with the date and start time, followed by the end as a time only, or clears
// it when there is no course date.
void TFRAME_KURSUEBERSICHT_ZORVDEVCtrl::dateMoved()
{
    if (m_termine->active() && !m_termine->isEmpty()) {
        const QDateTime beginn = m_termine->fieldByName(QStringLiteral("Beginn")).asDateTime();
        const QDateTime ende = m_termine->fieldByName(QStringLiteral("Ende")).asDateTime();
        m_ui->Label_TeilnehmerTitel->setText(QStringLiteral("Teilnehmer - am ") +
                                             beginn.toString(QStringLiteral("dd.MM.yyyy HH:mm")) +
                                             QStringLiteral(" - ") + ende.toString(QStringLiteral("HH:mm")) + u' ' +
                                             m_termine->fieldByName(QStringLiteral("Bezeichnung")).asString());
    } else {
        m_ui->Label_TeilnehmerTitel->clear();
    }
    if (m_ui->ZorvDevChevronPanel_Teilnehmer->Expanded())
        LoadParticipants();
}

// Reads the participants of the current course date, identified by location, series and day.
// Without a course date the query still runs, with 0, an empty series and the year 1900, so that
// the dataset is open for the grid and for printing.
void TFRAME_KURSUEBERSICHT_ZORVDEVCtrl::LoadParticipants()
{
    try {
        m_teilnehmer->close();
        const bool hasDate = m_termine->active() && !m_termine->isEmpty();
        m_teilnehmer->setCommandText(SqlTeilnehmerKursplan(
            hasDate ? m_termine->fieldByName(QStringLiteral("Standort_ID")).asInteger() : 0,
            hasDate ? m_termine->fieldByName(QStringLiteral("Serien_ID")).asString() : QString(),
            hasDate ? m_termine->fieldByName(QStringLiteral("Beginn")).asDateTime().date() : QDate(1900, 1, 1)));
        m_teilnehmer->open();
        m_teilnehmer->fieldByName(QStringLiteral("VO_gueltigBis")).setDisplayLabel(QStringLiteral("Gültig bis"));
    } catch (const DataError& e) {
        ShowError(e.message());
    }
    // Also runs after a failed query, so the two texts below the grid do not keep showing the
    // previous participant.
    showParticipant();
}

// Opening the panel reads the participants through its OnExpand handler.
void TFRAME_KURSUEBERSICHT_ZORVDEVCtrl::SetParticipantsExpanded(bool expanded)
{
    m_ui->ZorvDevChevronPanel_Teilnehmer->SetExpanded(expanded);
}

void TFRAME_KURSUEBERSICHT_ZORVDEVCtrl::showParticipant()
{
    const bool any = m_teilnehmer->active() && !m_teilnehmer->isEmpty();
    m_ui->DBText_Erstteilnahme->setText(any ? m_teilnehmer->fieldByName(QStringLiteral("Erstteilnahme")).asString()
                                            : QString());
    m_ui->DBText_Kontakt->setText(any ? m_teilnehmer->fieldByName(QStringLiteral("Kontakt")).asString() : QString());
}

// Opens the customer, or with remarks set the remarks, through the functions registered in
// CourseLinks. A function that is not registered makes the call do nothing.
void TFRAME_KURSUEBERSICHT_ZORVDEVCtrl::OpenParticipant(bool remarks)
{
    if (!m_teilnehmer->active() || m_teilnehmer->isEmpty())
        return;
    // Both ids are copied first, because reloading closes the dataset they come from and they are
    // needed again to find the customer.
    const QString kundenId = m_teilnehmer->fieldByName(QStringLiteral("Kunden_ID")).asString();
    const int standort = m_teilnehmer->fieldByName(QStringLiteral("Standort_ID")).asInteger();
    if (!remarks) {
        if (CourseLinks().ShowKunde)
            CourseLinks().ShowKunde(kundenId, standort);
        return;
    }
    if (!CourseLinks().ShowKundenBemerkungen)
        return;
    CourseLinks().ShowKundenBemerkungen(kundenId, standort);
    // The remarks may have changed: read them again and stay with the customer.
    LoadParticipants();
    m_teilnehmer->locate(QStringLiteral("Kunden_ID;Standort_ID"), {kundenId, standort});
}

// Both the course and the session must be at the login location. With login location 1, a course
// at 1 is still refused while the session is working at 2. The hint is shown here, so callers only
// have to return.
bool TFRAME_KURSUEBERSICHT_ZORVDEVCtrl::courseAtLoginLocation(int standort)
{
    // New ids are numbered at the location in use: it must be the login location as well.
    if (standort == Session().loginStandort && Session().standort == Session().loginStandort)
        return true;
    ShowHint(QStringLiteral("Die Neuanlage und Bearbeitung eines Kurses\r\nist nur am angemeldeten Standort möglich!"));
    return false;
}

// The dialog appears only if the course could be loaded. How it was closed is not reported;
// EditCourse reads the plan again in any case.
void TFRAME_KURSUEBERSICHT_ZORVDEVCtrl::openEditor(const QString& kursId, int standort, bool isNew)
{
    TFORM_DLG_KURSTERMIN_EDIT editor(this);
    if (editor.LoadKurs(kursId, QString::number(standort), isNew))
        RunModal(editor);
}

// Null creates a course at the location chosen in the filter, an appointment opens its own course.
// A refusal returns without a reload, while a cancelled editor or a DataError still leads to one.
void TFRAME_KURSUEBERSICHT_ZORVDEVCtrl::EditCourse(TZorvDevSchedulerItem* appointment)
{
    try {
        if (!appointment) {
            if (!courseAtLoginLocation(Standort()))
                return;
            openEditor(QString(), Standort(), true);
        } else {
            auto* data = dynamic_cast<TZorvDevKursTerminData*>(appointment->TerminData());
            if (!data || !courseAtLoginLocation(data->Standort_ID))
                return;
            openEditor(data->Kurs_ID, data->Standort_ID, false);
        }
    } catch (const DataError& e) {
        ShowError(e.message());
    }
    // This replaces the scheduler's appointments, so the item passed in must not be used after it.
    LoadPlan();
}

// Looks for the appointment of the current row and passes it on only if there is one. A null would
// make EditCourse create a new course instead of editing this one.
void TFRAME_KURSUEBERSICHT_ZORVDEVCtrl::EditCurrentCourse()
{
    if (!m_termine->active() || m_termine->isEmpty())
        return;
    if (TZorvDevSchedulerItem* item =
            Scheduler()->FindTermin(m_termine->fieldByName(QStringLiteral("Serien_ID")).asString(),
                                    m_termine->fieldByName(QStringLiteral("SeriePos")).asInteger()))
        EditCourse(item);
}

void TFRAME_KURSUEBERSICHT_ZORVDEVCtrl::AssignParticipants()
{
    if (!m_termine->active() || m_termine->isEmpty())
        return;
    // Only series with an interval above 1 can be assigned: 7 passes, while 1 and 0 get the
    // message.
    if (m_termine->fieldByName(QStringLiteral("SerieIntervall")).asInteger() <= 1) {
        ShowInfo(QStringLiteral("Teilnehmerzuweisung is bei täglich\n\rstattfindenen Kursen nicht möglich!"));
        return;
    }
    try {
        TFORM_DLG_KURS_TEILNEHMER_ZUWEISUNGEN dialog(this);
        // The dialog uses this frame's own place and leader datasets, which stay open while it
        // runs.
        dialog.SetLookups(m_kursorte, m_kursleiter);
        using Dlg = TFORM_DLG_KURS_TEILNEHMER_ZUWEISUNGEN;
        if (!dialog.LoadCourse(m_termine->fieldByName(QStringLiteral("Standort_ID")).asInteger(),
                               m_termine->fieldByName(QStringLiteral("Kurs_ID")).asString(),
                               m_termine->fieldByName(QStringLiteral("Serien_ID")).asString(),
                               Dlg::lcRestrictCourse | Dlg::lcLocateSeries | Dlg::lcReloadCategories))
            return;
        // The plan is read again only if something was saved, since the number of participants,
        // and with it AFP, may then have changed.
        if (RunModal(dialog) == QDialog::Accepted && dialog.Saved())
            LoadPlan();
    } catch (const DataError& e) {
        ShowError(e.message());
    }
}

bool TFRAME_KURSUEBERSICHT_ZORVDEVCtrl::CanPrint()
{
    if (!TFRAME_DEFAULT_FORM_ZorvDevCtrl::CanPrint())
        return false;
    // If the panel was never opened, the participants have not been read yet; the report would get
    // a closed dataset without this.
    if (!m_teilnehmer->active())
        LoadParticipants();
    AddReportDataSet(QStringLiteral("Kurstermine"), m_termine);
    AddReportDataSet(QStringLiteral("Teilnehmer"), m_teilnehmer);
    return true;
}

// A hidden frame ignores the refresh and keeps its present rows.
void TFRAME_KURSUEBERSICHT_ZORVDEVCtrl::ExtRefreshExecute()
{
    if (isVisible())
        LoadPlan();
}

// Makes Return and Enter in the participant grid do the same as a double click on the selected
// cell. Returning true keeps the key from the grid; all other events go on to the base class.
bool TFRAME_KURSUEBERSICHT_ZORVDEVCtrl::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_ui->DBGrid_Teilnehmer && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            const Field* field = m_ui->DBGrid_Teilnehmer->SelectedField();
            OpenParticipant(field && field->fieldName() == QLatin1String("Bemerkungen"));
            return true;
        }
    }
    return TFRAME_DEFAULT_FORM_ZorvDevCtrl::eventFilter(watched, event);
}

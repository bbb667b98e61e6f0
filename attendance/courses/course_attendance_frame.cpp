#include "attendance/courses/course_attendance_frame.h"

#include <QAction>
#include <QBoxLayout>
#include <QCalendarWidget>
#include <QComboBox>
#include <QDateEdit>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QStyle>
#include <QToolButton>

#include "attendance/courses/course_attendance_sql.h"
#include "attendance/courses/course_grid.h"
#include "attendance/courses/course_plan_reports.h"
#include "components/grid/db_grid.h"
#include "components/panels/panel_control.h"
#include "data/core/db_connection.h"
#include "data/core/db_error.h"
#include "data/core/dialogs.h"
#include "data/core/scope_guard.h"
#include "data/core/widget_helpers.h"
#include "data/dataset/dataset.h"
#include "data/dataset/dataset_helpers.h"
#include "data/dataset/dataset_model.h"
#include "data/session/global_lookup.h"
#include "reports/run/zorv_dev_report.h"
#include "shell/frames/builtin_reports.h"
#include "shell/frames/frame_manager.h"
#include "shell/frames/screen_boundary.h"
#include "shell/session/session_context.h"
#include "ui_course_attendance_frame.h"

namespace {

const QString NoCourse = QStringLiteral("##########");
const QString AllCourses = QStringLiteral("0000000000");
const QString Caption = QStringLiteral("Kursanwesenheit");

bool isPseudoCourse(const QString& kursId)
{
    return kursId == NoCourse || kursId == AllCourses;
}

} // namespace

TFRAME_Kursanwesenheit::TFRAME_Kursanwesenheit(QObject* owner)
    : TFRAME_DEFAULT_FORM_ZorvDevCtrl(owner), m_ui(std::make_unique<Ui::Panel_Kursanwesenheit>()),
      m_kurse(new Dataset(this)), m_termine(new Dataset(this)), m_rows(new Dataset(this))
{
    m_ui->setupUi(NewPageContent(ZorvDevPCPanel_Default()));
    m_ui->TabControl_Details->setCurrentIndex(0);
    m_ui->Splitter_Kursanwesenheit->setStretchFactor(1, 1);
    m_ui->Splitter_Kursanwesenheit->setSizes({400, 700});
    setUpRows();
    setUpGrids();
    setUpControls();
    setUpActions();
}

TFRAME_Kursanwesenheit::~TFRAME_Kursanwesenheit() = default;

TZorvDevDbGrid* TFRAME_Kursanwesenheit::ZorvDevDbGrid_Kurstermine() const
{
    return m_ui->ZorvDevDbGrid_Kurstermine;
}

TZorvDevDbGrid* TFRAME_Kursanwesenheit::ZorvDevDbGrid_Kursteilnehmer() const
{
    return m_ui->ZorvDevDbGrid_Kursteilnehmer;
}

QComboBox* TFRAME_Kursanwesenheit::DBLookupComboBox_Standort() const
{
    return m_ui->DBLookupComboBox_Standort;
}

QComboBox* TFRAME_Kursanwesenheit::DBLookupComboBox_Kurs() const
{
    return m_ui->DBLookupComboBox_Kurs;
}

QDateEdit* TFRAME_Kursanwesenheit::DateTimePicker_Kurs_KW() const
{
    return m_ui->DateTimePicker_Kurs_KW;
}

QLineEdit* TFRAME_Kursanwesenheit::Edit_Kursfilter() const
{
    return m_ui->Edit_Kursfilter;
}

QAction* TFRAME_Kursanwesenheit::Action(const QString& name) const
{
    return findChild<QAction*>(name);
}

// ---------------------------------------------------------------- set-up

void TFRAME_Kursanwesenheit::setUpRows()
{
    m_kurse->setObjectName(QStringLiteral("ADOQuery_Kurse_KW"));
    m_kurse->setReadOnly(true);
    m_termine->setObjectName(QStringLiteral("ADOQuery_Kurstermine_KW"));
    m_termine->setReadOnly(true);
    m_termine->addField(QStringLiteral("Tag"), FieldType::String, 2, FieldKind::Calculated);
    for (const char* name : {"Datum", "Uhrzeit"})
        m_termine->addField(QLatin1String(name), FieldType::DateTime, 0, FieldKind::Calculated);
    m_termine->fieldByName(QStringLiteral("Datum")).setDisplayFormat(QStringLiteral("dd.mm.yy"));
    m_termine->fieldByName(QStringLiteral("Uhrzeit")).setDisplayFormat(QStringLiteral("hh:nn"));
    m_termine->OnCalcFields = [](Dataset& d) {
        const QVariant beginn = d.fieldByName(QStringLiteral("Beginn")).value();
        d.fieldByName(QStringLiteral("Tag")).setValue(CourseWeekday(beginn.toDate()));
        for (const char* name : {"Datum", "Uhrzeit"})
            d.fieldByName(QLatin1String(name)).setValue(beginn);
    };
    m_termine->AfterScroll = [this](Dataset&) {
        if (!m_loading)
            RunAtScreenBoundary([this] { LoadParticipants(); });
    };

    Dataset& d = *m_rows;
    d.setObjectName(QStringLiteral("ClientDataSet_Kursanwesenheit"));
    d.addField(QStringLiteral("SEL"), FieldType::LargeInt);
    d.addField(QStringLiteral("Standort_ID"), FieldType::Integer);
    d.addField(QStringLiteral("Kunden_ID"), FieldType::String, 10);
    d.addField(QStringLiteral("RKV_ID"), FieldType::String, 10);
    d.addField(QStringLiteral("Verlauf_ID"), FieldType::String, 10);
    d.addField(QStringLiteral("Serien_ID"), FieldType::String, 10);
    d.addField(QStringLiteral("Kunde"), FieldType::String, 100);
    d.addField(QStringLiteral("Leistung"), FieldType::LargeInt);
    d.addField(QStringLiteral("Bemerkung"), FieldType::String, 255);
    d.addField(QStringLiteral("Phys"), FieldType::LargeInt);
    d.addField(QStringLiteral("VIDs"), FieldType::Memo);
    d.addField(QStringLiteral("AnzTN"), FieldType::LargeInt);
    d.addField(QStringLiteral("VM"), FieldType::LargeInt);
    d.addField(QStringLiteral("VOGueltigBis"), FieldType::Date).setDisplayFormat(QStringLiteral("dd.mm.yyyy"));
    d.addField(QStringLiteral("noCIO"), FieldType::Integer);
    d.addField(QStringLiteral("istAR"), FieldType::Integer);
    d.addField(QStringLiteral("BM"), FieldType::String, 255);
    d.addField(QStringLiteral("CalcSel"), FieldType::Integer, 0, FieldKind::Calculated);
    d.addField(QStringLiteral("AW"), FieldType::String, 2, FieldKind::Calculated);
    d.addField(QStringLiteral("VRE"), FieldType::LargeInt, 0, FieldKind::Calculated);
    d.OnCalcFields = [](Dataset& row) {
        const auto field = [&row](const char* name) -> Field& { return row.fieldByName(QLatin1String(name)); };
        field("CalcSel").setValue(field("SEL").asInteger());
        field("AW").setValue(AttendanceLetter(field("Leistung").asLargeInt(), field("VIDs").asString()));
        field("VRE").setValue(
            AttendanceRemaining(field("RKV_ID").asString(), field("VM").asLargeInt(), field("AnzTN").asLargeInt()));
    };
    // Only the statements bring rows.
    d.BeforeInsert = [this](Dataset&) {
        if (!m_loading)
            Abort();
    };
    d.BeforeDelete = [](Dataset&) { Abort(); };
    d.AfterPost = [this](Dataset&) {
        if (!m_loading)
            setLocked(true);
    };
    d.AfterEdit = [this](Dataset&) {
        if (!m_loading)
            setLocked(true);
    };
    connect(m_rows, &Dataset::stateChanged, this, &TFRAME_Kursanwesenheit::updateToolButtons);
}

void TFRAME_Kursanwesenheit::setUpGrids()
{
    SetUpCourseGrid(m_ui->ZorvDevDbGrid_Kurstermine, m_termine,
                    {{{}, QStringLiteral("Nr."), 30},
                     {QStringLiteral("Tag"), QStringLiteral("Tag"), 32},
                     {QStringLiteral("Datum"), QStringLiteral("Datum"), 64},
                     {QStringLiteral("Uhrzeit"), QStringLiteral("Uhrzeit"), 48},
                     {QStringLiteral("Bezeichnung"), QStringLiteral("Bezeichnung"), 200}});

    TZorvDevDbGrid* grid = m_ui->ZorvDevDbGrid_Kursteilnehmer;
    SetUpCourseGrid(grid, m_rows,
                    {{{}, QStringLiteral("Nr."), 30},
                     {QStringLiteral("SEL"), QStringLiteral("X"), 22},
                     {QStringLiteral("VOGueltigBis"), QStringLiteral("VO Gültig bis"), 80},
                     {QStringLiteral("Kunde"), QStringLiteral("Kunde"), 200},
                     {QStringLiteral("AW"), QStringLiteral("AW"), 32},
                     {QStringLiteral("VRE"), QStringLiteral("VRE"), 40},
                     {QStringLiteral("BM"), QStringLiteral("Bemerkung"), 200}});
    if (TZorvDevColumn* sel = grid->Columns().FindByField(QStringLiteral("SEL"))) {
        sel->SetDrawStyle(TZorvColumnDrawStyle::cdsCheckBox);
        sel->SetValueChecked(QStringLiteral("1"));
        sel->SetValueUnchecked(QStringLiteral("0"));
        sel->SetAlignment(Qt::AlignCenter);
    }
    for (const char* centred : {"AW", "VRE"}) {
        if (TZorvDevColumn* column = grid->Columns().FindByField(QLatin1String(centred)))
            column->SetAlignment(Qt::AlignCenter);
    }
    grid->SetDefaultDrawing(false);
    grid->OnDrawColumnCell = [this](QObject*, const QRect& rect, int dataCol, TZorvDevColumn* column, TGridDrawState) {
        drawParticipantCell(rect, dataCol, column);
    };
    grid->OnCellClick = [this](TZorvDevColumn* column) {
        if (column && column->FieldName() == QLatin1String("SEL"))
            RunAtScreenBoundary([this] { ToggleMark(); });
    };
    grid->OnCellsDblClick = [this](QObject*) { RunAtScreenBoundary([this] { OpenCustomer(IsCtrlDown()); }); };
    grid->installEventFilter(this);
}

void TFRAME_Kursanwesenheit::drawParticipantCell(const QRect& rect, int dataCol, TZorvDevColumn* column)
{
    TZorvDevDbGrid& grid = *m_ui->ZorvDevDbGrid_Kursteilnehmer;
    TGridCanvas& canvas = grid.Canvas();
    const QString field = column ? column->FieldName() : QString();
    if (field == QLatin1String("VOGueltigBis")) {
        const QDate until = grid.DrawingValue(field).toDate();
        if (until.isValid() && until < m_today) {
            canvas.Brush = Qt::red;
            canvas.FontColor = Qt::white;
        }
    } else if (field == QLatin1String("VRE")) {
        const QString rkvId = grid.DrawingValue(QStringLiteral("RKV_ID")).toString();
        const qint64 vre = grid.DrawingValue(QStringLiteral("VRE")).toLongLong();
        if (rkvId.startsWith(QLatin1String("FR"))) {
            // Functional training counts by week: only whether this week's quota is reached.
            canvas.Painter->fillRect(rect, canvas.Brush);
            canvas.Painter->setFont(canvas.Font);
            canvas.Painter->setPen(vre == -1 ? QColor(Qt::red) : canvas.FontColor);
            canvas.Painter->drawText(rect, Qt::AlignCenter, QStringLiteral("FKT"));
            return;
        }
        if (rkvId.startsWith(QLatin1String("RR")) && vre <= 5)
            canvas.FontColor = Qt::red;
    }
    grid.DefaultDrawColumnCell(rect, dataCol, column, {});
}

void TFRAME_Kursanwesenheit::setUpControls()
{
    QDateEdit* week = m_ui->DateTimePicker_Kurs_KW;
    week->setLocale(QLocale(QLocale::German, QLocale::Germany));
    connect(week, &QDateEdit::dateChanged, this, [this] {
        ShowWeekInDatePicker(m_ui->DateTimePicker_Kurs_KW);
        if (!m_syncing && !m_firstLoad)
            RunAtScreenBoundary([this] { LoadCourseList(); });
    });
    connect(m_ui->DBLookupComboBox_Standort, &QComboBox::activated, this,
            [this] { RunAtScreenBoundary([this] { LoadCourseList(); }); });
    m_ui->DBLookupComboBox_Kurs->setModel(new DatasetModel(m_kurse, this));
    connect(m_ui->DBLookupComboBox_Kurs, &QComboBox::activated, this, [this](int index) {
        if (index < 0 || !m_kurse->active() || index >= m_kurse->recordCount())
            return;
        const QString kursId = m_kurse->rowValue(index, m_kurse->fieldByName(QStringLiteral("Kurs_ID"))).toString();
        RunAtScreenBoundary([this, kursId] { ChooseCourse(kursId); });
    });
    connect(m_ui->Edit_Kursfilter, &QLineEdit::returnPressed, this,
            [this] { RunAtScreenBoundary([this] { ApplyCourseFilter(); }); });
    connect(m_ui->Edit_Kursfilter, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (text.isEmpty() && !m_syncing)
            RunAtScreenBoundary([this] { ApplyCourseFilter(); });
    });
}

void TFRAME_Kursanwesenheit::setUpActions()
{
    struct ActionDef {
        const char* name;
        const char* caption;
        std::function<void()> run;
    };
    const ActionDef defs[] = {
        {"Action_CheckIn_Anwesend", "A - Teilnehmer war anwesend", [this] { SetAttendance(2); }},
        {"Action_CheckIn_Krankheit", "K - entschuldigt wegen Krankheit", [this] { SetAttendance(1); }},
        {"Action_Checkin_Entschuldigt", "E - hat sich entschuldigt gemeldet", [this] { SetAttendance(128); }},
        {"Action_CheckIn_Unentschuldigt", "U - unentschuldigte Abwesenheit", [this] { SetAttendance(129); }},
        {"Action_CheckIn_Reset", "Status zurücksetzen", [this] { ResetAttendance(); }},
        {"Action_Checkin_BvIdToKurs", "Anwesenheit als Kursteilnahme zuordnen", [this] { SetAttendance(2); }},
        {"Action_Checkin_SaveData", "Speichern", [this] { Save(); }},
        {"Action_Checkin_CancelData", "Änderungen verwerfen", [this] { Discard(); }},
        {"Action_Load_Kunde", "Kunden öffnen", [this] { OpenCustomer(IsCtrlDown()); }},
        {"Action_Show_FORM_DLG_DIABETIKERKURS", "Diabetesgruppe - Messungen verwalten",
         [this] { ShowDiabetesValues(); }},
    };
    for (const ActionDef& def : defs) {
        auto* action = new QAction(QString::fromUtf8(def.caption), this);
        action->setObjectName(QLatin1String(def.name));
        connect(action, &QAction::triggered, this, [run = def.run] { RunAtScreenBoundary(run); });
    }
    Action(QStringLiteral("Action_Checkin_SaveData"))->setToolTip(QStringLiteral("Änderungen übernehmen"));

    m_stateMenu = new QMenu(this);
    m_stateMenu->setObjectName(QStringLiteral("PopupMenu_Anwesenheitsstatus"));
    QMenu* extended = m_stateMenu->addMenu(QStringLiteral("Erweiterte Bearbeitung"));
    extended->addAction(Action(QStringLiteral("Action_CheckIn_Reset")));
    extended->addAction(Action(QStringLiteral("Action_Checkin_BvIdToKurs")));
    for (const char* name : {"Action_CheckIn_Unentschuldigt", "Action_CheckIn_Krankheit", "Action_Checkin_Entschuldigt",
                             "Action_CheckIn_Anwesend"})
        m_stateMenu->addAction(Action(QLatin1String(name)));
    connect(m_stateMenu, &QMenu::aboutToShow, this, &TFRAME_Kursanwesenheit::updateStateActions);

    auto* stateButton = new QToolButton(ToolBar_Buttons());
    stateButton->setObjectName(QStringLiteral("ToolButton_Anwesenheitsstatus"));
    stateButton->setText(QStringLiteral("Anwesenheitsstatus bearbeiten"));
    stateButton->setIcon(style()->standardIcon(QStyle::SP_DialogApplyButton));
    stateButton->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    stateButton->setPopupMode(QToolButton::InstantPopup);
    stateButton->setMenu(m_stateMenu);
    if (auto* bar = qobject_cast<QBoxLayout*>(ToolBar_Buttons()->layout()))
        bar->insertWidget(1, stateButton);
    ToolButton_New()->hide();
    ToolButton_Delete()->hide();
    ToolButton_Save()->setDefaultAction(Action(QStringLiteral("Action_Checkin_SaveData")));
    ToolButton_Cancel()->setDefaultAction(Action(QStringLiteral("Action_Checkin_CancelData")));
    for (QToolButton* button : {ToolButton_Save(), ToolButton_Cancel()})
        button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    ToolBar_Buttons()->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    PopupMenu_Frame_Context()->addAction(Action(QStringLiteral("Action_Show_FORM_DLG_DIABETIKERKURS")));
    updateToolButtons();
}

void TFRAME_Kursanwesenheit::AfterConstruction()
{
    TFRAME_DEFAULT_FORM_ZorvDevCtrl::AfterConstruction();
    AddBuiltInReportResource(*this, CourseAttendanceReportResource());
    try {
        m_today = Session().serverDate();
        {
            ScopedCount syncing(m_syncing);
            m_ui->DateTimePicker_Kurs_KW->setDate(m_today);
            fillLocations();
        }
        LoadCourseList();
        SetStandort(Session().standort);
    } catch (const DataError& e) {
        ShowError(e.message());
    }
    updateTitle();
}

void TFRAME_Kursanwesenheit::fillLocations()
{
    QComboBox* box = m_ui->DBLookupComboBox_Standort;
    box->clear();
    TDM_GlobalLookup* lookup = TDM_GlobalLookup::instance();
    if (lookup && lookup->ADOQuery_BenutzerStandorte().active()) {
        const Dataset& places = lookup->ADOQuery_BenutzerStandorte();
        for (int row = 0; row < places.recordCount(); ++row) {
            box->addItem(places.rowValue(row, places.fieldByName(QStringLiteral("BezeichnungKurz"))).toString(),
                         places.rowValue(row, places.fieldByName(QStringLiteral("Standort_ID"))));
        }
    }
    const SessionContext session = Session();
    const int current = session.standort;
    if (current > 0 && box->findData(current) < 0) {
        // Without the user's list the location in use stands alone.
        box->addItem(session.standortName.isEmpty() ? QString::number(current) : session.standortName, current);
    }
}

void TFRAME_Kursanwesenheit::SetStandort(int standort)
{
    const int index = m_ui->DBLookupComboBox_Standort->findData(standort);
    if (index >= 0)
        m_ui->DBLookupComboBox_Standort->setCurrentIndex(index);
}

int TFRAME_Kursanwesenheit::Standort() const
{
    if (m_firstLoad)
        return Session().standort;
    return m_ui->DBLookupComboBox_Standort->currentData().toInt();
}

void TFRAME_Kursanwesenheit::SetWeek(const QDate& date)
{
    m_ui->DateTimePicker_Kurs_KW->setDate(date);
}

QDate TFRAME_Kursanwesenheit::Week() const
{
    const QDate date = m_ui->DateTimePicker_Kurs_KW->date();
    return date.addDays(1 - date.dayOfWeek());
}

void TFRAME_Kursanwesenheit::FrameShown()
{
    TFRAME_DEFAULT_FORM_ZorvDevCtrl::FrameShown();
    if (m_firstLoad) {
        ShowWeekInDatePicker(m_ui->DateTimePicker_Kurs_KW);
        m_firstLoad = false;
    }
}

bool TFRAME_Kursanwesenheit::CanCloseFrame()
{
    TFRAME_DEFAULT_FORM_ZorvDevCtrl::CanCloseFrame();
    return true;
}

// ---------------------------------------------------------------- courses and dates

void TFRAME_Kursanwesenheit::LoadCourseList()
{
    const QString previous = m_kursId;
    {
        ScopedValue loading(m_loading, true);
        m_rows->close();
        m_termine->close();
        m_kurse->close();
        m_kurse->setFilterFunction({});
        m_kurse->setFiltered(false);
        m_kurse->setCommandText(SqlAttendanceCourses(Standort(), m_ui->DateTimePicker_Kurs_KW->date()));
        m_kurse->open();
    }
    const bool courses = m_kurse->recordCount() > 2;
    m_ui->DBLookupComboBox_Kurs->setModelColumn(m_kurse->fieldByName(QStringLiteral("Bezeichnung")).index());
    m_ui->DBLookupComboBox_Kurs->setEnabled(courses && !m_locked);
    const bool keep = !m_firstLoad && courses &&
                      m_kurse->lookup(QStringLiteral("Kurs_ID"), {previous}, QStringLiteral("Kurs_ID")).isValid();
    ChooseCourse(keep ? previous : NoCourse);
}

void TFRAME_Kursanwesenheit::selectCourse(const QString& kursId)
{
    m_kursId = kursId;
    QComboBox* box = m_ui->DBLookupComboBox_Kurs;
    const QSignalBlocker blocker(box);
    box->setCurrentIndex(-1);
    for (int row = 0; m_kurse->active() && row < m_kurse->recordCount(); ++row) {
        if (m_kurse->rowValue(row, m_kurse->fieldByName(QStringLiteral("Kurs_ID"))).toString() == kursId) {
            box->setCurrentIndex(row);
            break;
        }
    }
    updateTitle();
}

void TFRAME_Kursanwesenheit::ApplyCourseFilter()
{
    if (!m_kurse->active() || m_locked)
        return;
    const QString text = m_ui->Edit_Kursfilter->text().trimmed();
    if (text.isEmpty()) {
        m_kurse->setFiltered(false);
    } else {
        m_kurse->setFilterFunction([text](const Dataset& d) {
            const QString kursId = d.fieldByName(QStringLiteral("Kurs_ID")).asString();
            return isPseudoCourse(kursId) ||
                   d.fieldByName(QStringLiteral("Bezeichnung")).asString().contains(text, Qt::CaseInsensitive);
        });
        m_kurse->setFiltered(true);
    }
    QString chosen = NoCourse;
    if (m_kurse->recordCount() > 2 && !text.isEmpty())
        chosen =
            m_kurse->rowValue(m_kurse->recordCount() - 1, m_kurse->fieldByName(QStringLiteral("Kurs_ID"))).toString();
    if (chosen == NoCourse) {
        m_rows->close();
        m_termine->close();
        selectCourse(NoCourse);
        return;
    }
    ChooseCourse(chosen);
}

void TFRAME_Kursanwesenheit::ChooseCourse(const QString& kursId)
{
    if (kursId == AllCourses) {
        m_termine->close();
        const ScopedCount syncing(m_syncing);
        m_ui->Edit_Kursfilter->clear();
        m_kurse->setFiltered(false);
    }
    selectCourse(kursId);
    LoadCourseDates();
}

void TFRAME_Kursanwesenheit::LoadCourseDates()
{
    {
        ScopedValue loading(m_loading, true);
        m_rows->close();
        m_termine->close();
        const int standort = Standort();
        if (m_kursId == NoCourse || standort == 0)
            return;
        m_termine->setCommandText(SqlAttendanceCourseDates(standort, m_kursId, m_ui->DateTimePicker_Kurs_KW->date()));
        m_termine->open();
        m_termine->first();
    }
    LoadParticipants();
}

void TFRAME_Kursanwesenheit::updateTitle()
{
    m_title = Caption;
    if (!isPseudoCourse(m_kursId) && m_kurse->active()) {
        const QVariant name = m_kurse->lookup(QStringLiteral("Kurs_ID"), {m_kursId}, QStringLiteral("Bezeichnung"));
        if (name.isValid())
            m_title += QStringLiteral(" - ") + name.toString();
    }
    SetFrameTitle(m_title);
    if (TZorvDevFrameManager* manager = FrameManager())
        manager->SetNavNodeCaption(this, m_title, {});
}

// ---------------------------------------------------------------- participants

void TFRAME_Kursanwesenheit::copyRows(const SqlRows& rows)
{
    for (size_t row = 0; row < rows.rows.size(); ++row) {
        m_rows->append();
        for (Field* field : m_rows->fields()) {
            if (!field->isDataField())
                continue;
            const int column = rows.columnIndex(field->fieldName());
            if (column >= 0)
                field->setValue(rows.rows[row].value(column));
        }
        m_rows->post();
    }
}

void TFRAME_Kursanwesenheit::LoadParticipants()
{
    ScopedValue loading(m_loading, true);
    m_rows->close();
    const int standort = Standort();
    const bool hasDate = m_termine->active() && !m_termine->isEmpty();
    const QString serienId = hasDate ? m_termine->fieldByName(QStringLiteral("Serien_ID")).asString() : QString();
    if (standort == 0 || m_kursId == NoCourse || serienId.isEmpty()) {
        setLocked(false);
        return;
    }
    const QDateTime beginn = m_termine->fieldByName(QStringLiteral("Beginn")).asDateTime();
    m_today = Session().serverDate();
    DbConnection& db = Session().connection();
    const SqlRows recorded = db.select(SqlRecordedParticipants(standort, serienId, beginn));
    QStringList customers;
    for (size_t row = 0; row < recorded.rows.size(); ++row)
        customers << recorded.value(row, QStringLiteral("Kunden_ID")).toString();
    customers.removeDuplicates();
    const SqlRows assigned = db.select(SqlAssignedParticipants(standort, serienId, beginn, customers));

    m_rows->disableControls();
    const ScopeGuard enable([this] { m_rows->enableControls(); });
    m_rows->setIndexFieldNames(QString());
    m_rows->createDataSet();
    copyRows(recorded);
    copyRows(assigned);
    // What was read counts as unchanged.
    m_rows->mergeChangeLog();
    m_rows->setIndexFieldNames(QStringLiteral("Kunde"));
    m_rows->first();
    setLocked(false);
}

void TFRAME_Kursanwesenheit::setLocked(bool locked)
{
    m_locked = locked;
    SetDataChanged(locked);
    const bool free = !locked;
    m_ui->DateTimePicker_Kurs_KW->setEnabled(free);
    m_ui->DBLookupComboBox_Standort->setEnabled(free);
    m_ui->DBLookupComboBox_Kurs->setEnabled(free && m_kurse->active() && m_kurse->recordCount() > 2);
    m_ui->ZorvDevDbGrid_Kurstermine->setEnabled(free);
    m_ui->Edit_Kursfilter->setEnabled(free);
    updateToolButtons();
}

void TFRAME_Kursanwesenheit::updateToolButtons()
{
    const bool pending =
        !m_loading && m_rows->active() && (m_rows->state() == DatasetState::Edit || m_rows->changeCount() > 0);
    const QIcon save = style()->standardIcon(QStyle::SP_DialogSaveButton);
    const QIcon cancel = style()->standardIcon(QStyle::SP_DialogCancelButton);
    // The buttons stay usable; their pictures tell whether there is something to save.
    const QSize size(16, 16);
    Action(QStringLiteral("Action_Checkin_SaveData"))
        ->setIcon(pending ? save : QIcon(save.pixmap(size, QIcon::Disabled)));
    Action(QStringLiteral("Action_Checkin_CancelData"))
        ->setIcon(pending ? cancel : QIcon(cancel.pixmap(size, QIcon::Disabled)));
}

// ---------------------------------------------------------------- frame hooks

bool TFRAME_Kursanwesenheit::CanPrint()
{
    if (!TFRAME_DEFAULT_FORM_ZorvDevCtrl::CanPrint())
        return false;
    AddReportDataSet(QStringLiteral("Kurstermine"), m_termine);
    AddReportDataSet(QStringLiteral("Teilnehmer"), m_rows);
    return true;
}

bool TFRAME_Kursanwesenheit::GetReportParams(ZorvDevReport& report)
{
    QString title = m_title;
    if (m_termine->active() && !m_termine->isEmpty()) {
        title =
            QStringLiteral("Kursanwesenheit - ") + m_termine->fieldByName(QStringLiteral("Bezeichnung")).asString() +
            QStringLiteral(" am ") +
            m_termine->fieldByName(QStringLiteral("Beginn")).asDateTime().toString(QStringLiteral("dd.MM.yyyy HH:mm"));
    }
    report.SetVariable(QStringLiteral("Titel"), title);
    return true;
}

void TFRAME_Kursanwesenheit::ExtRefreshExecute()
{
    if (m_locked || !isVisible() || !m_kurse->active() || !m_termine->active())
        return;
    LoadCourseDates();
}

void TFRAME_Kursanwesenheit::ExtSelectAllExecute()
{
    TZorvDevDbGrid* grid = m_ui->ZorvDevDbGrid_Kursteilnehmer;
    if (!grid->isVisible() || !grid->isEnabled() || !m_rows->active())
        return;
    ToggleAllFlags(m_rows, &m_rows->fieldByName(QStringLiteral("SEL")));
}

void TFRAME_Kursanwesenheit::ExtSaveExecute()
{
    Save();
}

bool TFRAME_Kursanwesenheit::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_ui->ZorvDevDbGrid_Kursteilnehmer && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
        if (key->key() == Qt::Key_Space && mods == Qt::NoModifier) {
            RunAtScreenBoundary([this] { ToggleMark(); });
            return true;
        }
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
            (mods == Qt::NoModifier || mods == Qt::ControlModifier)) {
            const bool ctrl = mods == Qt::ControlModifier;
            RunAtScreenBoundary([this, ctrl] { OpenCustomer(ctrl); });
            return true;
        }
    }
    return TFRAME_DEFAULT_FORM_ZorvDevCtrl::eventFilter(watched, event);
}

/*
 * Assigns customers to the dates of a course series: a category leads to its customers, a customer
 * to the open services, a course and a week to the dates and their participants. A choice on one
 * level reloads the levels below through scroll events and combo box signals, which m_loading
 * silences while the code itself fills the lists. Added, removed and edited participants stay
 * cached until Save applies them in one transaction. Until then m_pending keeps course, week and
 * date fixed, so held changes cannot end up under another date.
 */
#include "attendance/courses/participant_assignment_dialog.h"

#include <QPushButton>

#include "attendance/courses/course_grid.h"
#include "attendance/courses/course_sql.h"
#include "attendance/record/course_assignments.h"
#include "components/calendar/db_date_time_picker.h"
#include "components/calendar/german_dates.h"
#include "components/grid/db_grid.h"
#include "data/core/db_connection.h"
#include "data/core/db_error.h"
#include "data/core/dialogs.h"
#include "data/core/questions.h"
#include "data/core/scope_guard.h"
#include "data/core/sql_literals.h"
#include "data/core/widget_helpers.h"
#include "data/dataset/dataset.h"
#include "data/dataset/dataset_helpers.h"
#include "data/dataset/dataset_model.h"
#include "data/dataset/statement_builders.h"
#include "data/domain/course_dates_sql.h"
#include "data/domain/domain_sql.h"
#include "data/domain/prescription_kinds.h"
#include "data/domain/visit_week.h"
#include "shell/session/session_context.h"
#include "ui_participant_assignment_dialog.h"

namespace {

// "vom Montag 09.06.2025 bis Sonntag 15.06.2025".
QString weekText(const QDate& monday)
{
    // The end is simply six days later, so the argument has to be a Monday for the text to name a
    // whole week.
    return QStringLiteral("vom ") + FormatGermanDate(monday, QStringLiteral("dddd dd.mm.yyyy")) +
           QStringLiteral(" bis ") + FormatGermanDate(monday.addDays(6), QStringLiteral("dddd dd.mm.yyyy"));
}

} // namespace

TFORM_DLG_KURS_TEILNEHMER_ZUWEISUNGEN::TFORM_DLG_KURS_TEILNEHMER_ZUWEISUNGEN(QWidget* parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::TFORM_DLG_KURS_TEILNEHMER_ZUWEISUNGEN>()),
      m_kategorien(new Dataset(this)), m_kunden(new Dataset(this)), m_leistungen(new Dataset(this)),
      m_kurse(new Dataset(this)), m_termine(new Dataset(this)), m_teilnehmer(new Dataset(this)),
      m_ownKursorte(new Dataset(this)), m_ownKursleiter(new Dataset(this))
{
    m_ui->setupUi(this);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    // The names of place and leader are looked up through these two pointers, which start at the
    // dialog's own lists until SetLookups replaces them.
    m_kursorte = m_ownKursorte;
    m_kursleiter = m_ownKursleiter;
    for (auto [dataset, name] :
         {std::pair{m_kategorien, "ADOQuery_Kategorien"}, std::pair{m_kunden, "ADOQuery_Kunden"},
          std::pair{m_leistungen, "ADOQuery_Leistungen"}, std::pair{m_kurse, "ADOQuery_Kurse"},
          std::pair{m_termine, "ADOQuery_Kurstermine"}, std::pair{m_teilnehmer, "ClientDataSet_Teilnehmer"}}) {
        dataset->setObjectName(QLatin1String(name));
    }
    // The dates are left out because countPlaces writes into them, and the participants because
    // they are edited here.
    for (Dataset* readOnly : {m_kategorien, m_kunden, m_leistungen, m_kurse, m_ownKursorte, m_ownKursleiter})
        readOnly->setReadOnly(true);
    setUpCustomers();
    setUpDates();
    setUpParticipants();
    // Connected after the models are set, so that setting them starts no load.
    connectControls();
    updateControls();
}

// Categories, customers and their services on the left.
void TFORM_DLG_KURS_TEILNEHMER_ZUWEISUNGEN::setUpCustomers()
{
    m_kategorienModel = new DatasetModel(m_kategorien, this);
    m_ui->DBLookupComboBox_Kategorie->setModel(m_kategorienModel);
    SetUpCourseGrid(m_ui->DBGrid_Kunden, m_kunden, {{QStringLiteral("Kunde"), QStringLiteral("Kunde"), 240}});

    m_leistungen->addField(QStringLiteral("Leistung"), FieldType::String, 45, FieldKind::Calculated);
    m_leistungen->addField(QStringLiteral("VRE"), FieldType::Integer, 0, FieldKind::Calculated);
    m_leistungen->OnCalcFields = [](Dataset& d) {
        const int kind = d.fieldByName(QStringLiteral("Leistung_ID")).asInteger();
        // Contracts are shown by their model.
        const QString name = kind == 4 ? QString() : ServiceKindName(kind);
        // Kind 4, or a kind without a name, leaves name empty: the contract model is shown instead
        // and VRE stays null.
        d.fieldByName(QStringLiteral("Leistung"))
            .setValue(name.isEmpty() ? d.fieldByName(QStringLiteral("Vertragsmodell")).value() : QVariant(name));
        // Units left: Anzahl 12 with AnzTN 5 shows 7.
        d.fieldByName(QStringLiteral("VRE"))
            .setValue(name.isEmpty() ? QVariant()
                                     : QVariant(d.fieldByName(QStringLiteral("Anzahl")).asInteger() -
                                                d.fieldByName(QStringLiteral("AnzTN")).asInteger()));
    };
    SetUpCourseGrid(m_ui->DBGrid_Leistungen, m_leistungen,
                    {{QStringLiteral("Leistung"), QStringLiteral("Leistung"), 200},
                     {QStringLiteral("VRE"), QStringLiteral("VRE"), 40}});
}

// The courses and their dates of the chosen week.
void TFORM_DLG_KURS_TEILNEHMER_ZUWEISUNGEN::setUpDates()
{
    m_kurseModel = new DatasetModel(m_kurse, this);
    m_ui->DBLookupComboBox_Kurs->setModel(m_kurseModel);
    m_termine->addField(QStringLiteral("Tag"), FieldType::String, 2, FieldKind::Calculated);
    m_termine->addField(QStringLiteral("AFP"), FieldType::Integer, 0, FieldKind::Calculated);
    m_termine->addField(QStringLiteral("Kursort_Display"), FieldType::String, 100, FieldKind::Calculated);
    m_termine->addField(QStringLiteral("Kursleiter_Display"), FieldType::String, 102, FieldKind::Calculated);
    m_termine->addField(QStringLiteral("DisplayWoche"), FieldType::String, 80, FieldKind::Calculated);
    m_termine->OnCalcFields = [this](Dataset& d) {
        const QDateTime beginn = d.fieldByName(QStringLiteral("Beginn")).asDateTime();
        // Interval 1 is a daily series, which has no weekday of its own and shows "--".
        const bool daily = d.fieldByName(QStringLiteral("SerieIntervall")).asInteger() == 1;
        d.fieldByName(QStringLiteral("Tag")).setValue(daily ? QStringLiteral("--") : CourseWeekday(beginn.date()));
        const Field& tmp = d.fieldByName(QStringLiteral("TmpAFP"));
        // The places counted on screen win over the database's count. With MaxTeilnehmer 15 and
        // AnzTN 12 the cell shows 3; after one addition not yet saved countPlaces has put 2 into
        // TmpAFP, and 2 is shown. Clearing TmpAFP brings back the database's figure.
        d.fieldByName(QStringLiteral("AFP"))
            .setValue(!tmp.isNull() ? tmp.asInteger()
                                    : d.fieldByName(QStringLiteral("MaxTeilnehmer")).asInteger() -
                                          d.fieldByName(QStringLiteral("AnzTN")).asInteger());
        const int ort = d.fieldByName(QStringLiteral("Kursort_ID")).asInteger();
        // Without a place, or while the lookup list is closed, the cell stays empty instead of
        // searching a closed dataset.
        d.fieldByName(QStringLiteral("Kursort_Display"))
            .setValue(ort == 0 || !m_kursorte->active()
                          ? QVariant()
                          : m_kursorte->lookup(QStringLiteral("Kursort_ID"), {ort}, QStringLiteral("Kursort")));
        const QString leiter = d.fieldByName(QStringLiteral("Kursleiter_ID")).asString();
        d.fieldByName(QStringLiteral("Kursleiter_Display"))
            .setValue(
                leiter.trimmed().isEmpty() || !m_kursleiter->active()
                    ? QVariant()
                    : m_kursleiter->lookup(QStringLiteral("Kursleiter_ID"), {leiter}, QStringLiteral("Kursleiter")));
        d.fieldByName(QStringLiteral("DisplayWoche")).setValue(weekText(Week()));
    };
    // Silent during loadDates, which opens the list and moves to a series and then loads the
    // participants itself, once.
    m_termine->AfterScroll = [this](Dataset&) {
        if (!m_loading)
            loadParticipants();
    };
    SetUpCourseGrid(m_ui->DBGrid_Termine, m_termine,
                    {{{}, QStringLiteral("Nr."), 34},
                     {QStringLiteral("Tag"), QStringLiteral("Tag"), 34},
                     {QStringLiteral("Beginn"), QStringLiteral("Beginn"), 50},
                     {QStringLiteral("Ende"), QStringLiteral("Ende"), 50},
                     {QStringLiteral("AFP"), QStringLiteral("AFP"), 40},
                     {QStringLiteral("Kursort_Display"), QStringLiteral("Kursort"), 120},
                     {QStringLiteral("Kursleiter_Display"), QStringLiteral("Kursleiter"), 140}});
    PaintNoPlacesLeft(m_ui->DBGrid_Termine);
}

// The participants of the chosen date, kept until "Übernehmen".
void TFORM_DLG_KURS_TEILNEHMER_ZUWEISUNGEN::setUpParticipants()
{
    // Posts and deletes only go into the change log; the database sees them when Save calls
    // applyUpdates, which hands the rows to writeParticipant.
    m_teilnehmer->setUpdateMode(UpdateMode::Cached);
    m_teilnehmer->BeforeUpdateRecord = [this](Dataset& d, UpdateKind kind) { return writeParticipant(d, int(kind)); };
    m_teilnehmer->AfterScroll = [this](Dataset&) { showService(); };
    m_teilnehmer->AfterPost = [this](Dataset&) { showService(); };
    m_teilnehmer->BeforePost = [](Dataset& d) { RequireAssignmentPeriod(d); };
    // Beginning to edit a period already counts as a held change, so course, week and date are
    // locked before the row is posted. If nothing is changed in the end, Save finds an empty
    // change log and lifts the lock.
    connect(m_teilnehmer, &Dataset::stateChanged, this, [this] {
        if (IsEditing(*m_teilnehmer))
            setPending(true);
        updateControls();
    });
    SetUpCourseGrid(m_ui->DBGrid_Teilnehmer, m_teilnehmer,
                    {{{}, QStringLiteral("Nr."), 34},
                     {QStringLiteral("Kunde"), QStringLiteral("Kunde"), 240},
                     {QStringLiteral("VRE"), QStringLiteral("VRE"), 40}});
    WidenDatePickers(this);
    m_ui->DBDateTimePicker_Ab->SetDataSource(m_teilnehmer);
    m_ui->DBDateTimePicker_Ab->SetDataField(QStringLiteral("GueltigAb"));
    // The start of an assignment may not be emptied; no such limit is set for its end.
    m_ui->DBDateTimePicker_Ab->SetNullAllowed(false);
    m_ui->DBDateTimePicker_Bis->SetDataSource(m_teilnehmer);
    m_ui->DBDateTimePicker_Bis->SetDataField(QStringLiteral("GueltigBis"));
}

void TFORM_DLG_KURS_TEILNEHMER_ZUWEISUNGEN::connectControls()
{
    // Moving to another customer reloads the services, except while the customer list is being
    // filled or filtered by loadCustomers.
    m_kunden->AfterScroll = [this](Dataset&) {
        if (!m_loading)
            loadServices();
    };
    connect(m_ui->DBLookupComboBox_Kategorie, &QComboBox::currentIndexChanged, this, [this] {
        if (!m_loading)
            loadCustomers();
    });
    connect(m_ui->Edit_Suchen, &QLineEdit::returnPressed, this, [this] { SetSearchText(m_ui->Edit_Suchen->text()); });
    connect(m_ui->Button_Suchen, &QPushButton::clicked, this, [this] { SetSearchText(m_ui->Edit_Suchen->text()); });
    connect(m_ui->DBLookupComboBox_Kurs, &QComboBox::currentIndexChanged, this, [this] {
        if (!m_loading)
            loadDates({});
    });
    connect(m_ui->DateTimePicker_Woche, &QDateEdit::dateChanged, this, [this] {
        // Done even while loading, so that the picker's display follows a date set by the code.
        ShowWeekInDatePicker(m_ui->DateTimePicker_Woche);
        if (!m_loading)
            loadDates({});
    });
    connect(m_ui->Button_WocheZurueck, &QToolButton::clicked, this, [this] { StepWeek(-1); });
    connect(m_ui->Button_WocheVor, &QToolButton::clicked, this, [this] { StepWeek(1); });
    connect(m_ui->Button_Hinzufuegen, &QPushButton::clicked, this, [this] { (void)AddParticipant(); });
    connect(m_ui->Button_Entfernen, &QPushButton::clicked, this, [this] { (void)RemoveParticipant(); });
    connect(m_ui->Button_Uebernehmen, &QPushButton::clicked, this, [this] { (void)Save(); });
    connect(m_ui->Button_Verwerfen, &QPushButton::clicked, this, &TFORM_DLG_KURS_TEILNEHMER_ZUWEISUNGEN::Discard);
    connect(m_ui->Button_Schliessen, &QPushButton::clicked, this, &TFORM_DLG_KURS_TEILNEHMER_ZUWEISUNGEN::Close);
    // Leaves at once, without the question Close asks about held changes.
    connect(m_ui->Button_Abbrechen, &QPushButton::clicked, this, &QDialog::reject);
}

TFORM_DLG_KURS_TEILNEHMER_ZUWEISUNGEN::~TFORM_DLG_KURS_TEILNEHMER_ZUWEISUNGEN() = default;

// Null goes back to the dialog's own list. LoadCourse opens only the own lists, so a list passed
// in has to be opened by its caller, and it must stay alive as long as the dialog uses it. Call
// this before LoadCourse, so that the names are there when the dates are calculated.
void TFORM_DLG_KURS_TEILNEHMER_ZUWEISUNGEN::SetLookups(Dataset* kursorte, Dataset* kursleiter)
{
    m_kursorte = kursorte ? kursorte : m_ownKursorte;
    m_kursleiter = kursleiter ? kursleiter : m_ownKursleiter;
}

// Fills the lists in the order they depend on each other: lookups, courses, categories, week, then
// dates with participants. The flags skip or narrow single steps. False means that a read failed,
// with the message shown, or that one of the lists is not open.
bool TFORM_DLG_KURS_TEILNEHMER_ZUWEISUNGEN::LoadCourse(int standort, const QString& kursId, const QString& serienId,
                                                       int flags)
{
    try {
        {
            // Covers the block in which course and week are set, so their signals do not each load
            // the dates; that happens once, after the block.
            ScopedCount loading(m_loading);
            m_standort = standort;
            if (m_kursorte == m_ownKursorte) {
                m_ownKursorte->close();
                m_ownKursorte->setCommandText(SqlKursorte(standort));
                m_ownKursorte->open();
            }
            // The leaders do not depend on the location and are read once, while the places above
            // are read again for each call.
            if (m_kursleiter == m_ownKursleiter && !m_ownKursleiter->active()) {
                m_ownKursleiter->setCommandText(SqlKursleiter());
                m_ownKursleiter->open();
            }
            // Keeping the course list works only when there is an open one; otherwise it is loaded
            // in spite of the flag.
            if (!((flags & lcKeepCourseList) && m_kurse->active()))
                loadCourses((flags & lcRestrictCourse) ? kursId : QString());
            if (!kursId.isEmpty()) {
                // recNo counts from 1 and the combo box from 0, so record 3 becomes index 2. A
                // course that is not in the list falls back to the first row.
                const int row = m_kurse->locate(QStringLiteral("Kurs_ID"), kursId) ? m_kurse->recNo() - 1 : 0;
                m_ui->DBLookupComboBox_Kurs->setCurrentIndex(row);
            }
            // Ends here with categories, week, dates and participants as they were.
            if (flags & lcOnlyCourseList)
                return m_kurse->active();
            if ((flags & lcReloadCategories) || !m_kategorien->active())
                loadCategories();
            // Only the first call starts at the server's current week; after that the week chosen
            // by the user or by SetWeek is kept.
            if (!m_weekChosen) {
                m_ui->DateTimePicker_Woche->setDate(Session().serverDate());
                m_weekChosen = true;
            }
        }
        // Has no effect while changes are held, as loadDates then keeps the date shown.
        loadDates((flags & lcLocateSeries) ? serienId : QString());
    } catch (const DataError& e) {
        ShowError(e.message());
        return false;
    }
    return m_kategorien->active() && m_kurse->active() && m_termine->active() && m_teilnehmer->active();
}

void TFORM_DLG_KURS_TEILNEHMER_ZUWEISUNGEN::loadCategories()
{
    ScopedCount loading(m_loading);
    m_kategorien->close();
    m_kategorien->setCommandText(SqlKundenkategorien(m_standort));
    m_kategorien->open();
    m_ui->DBLookupComboBox_Kategorie->setModelColumn(1);
    m_ui->DBLookupComboBox_Kategorie->setCurrentIndex(0);
    // The index change above is silenced, so the lists that depended on the old category are
    // closed by hand.
    m_kunden->close();
    m_leistungen->close();
}

// The new index loads the customers through the combo box's signal. A kind that is not in the list
// leaves the choice as it is, and choosing the current one again sends no signal and loads
// nothing.
void TFORM_DLG_KURS_TEILNEHMER_ZUWEISUNGEN::SetCategory(int kind)
{
    if (m_kategorien->locate(QStringLiteral("RezeptArtID"), kind))
        m_ui->DBLookupComboBox_Kategorie->setCurrentIndex(m_kategorien->recNo() - 1);
}

void TFORM_DLG_KURS_TEILNEHMER_ZUWEISUNGEN::loadCustomers()
{
    const int row = m_ui->DBLookupComboBox_Kategorie->currentIndex();
    // No selection counts as kind 0, the first row, for which no customers are read.
    const int kind =
        row < 0 ? 0 : m_kategorien->rowValue(row, m_kategorien->fieldByName(QStringLiteral("RezeptArtID"))).toInt();
    {
        ScopedCount loading(m_loading);
        m_kunden->close();
        m_leistungen->close();
        if (kind == 0)
            return;
        m_kunden->setCommandText(SqlKundenDerKategorie(m_standort, kind));
        m_kunden->open();
        // Puts the search text already typed on the new list. As m_loading is raised,
        // SetSearchText leaves the services to the call after the block, and they are read once.
        SetSearchText(m_ui->Edit_Suchen->text());
    }
    loadServices();
}

void TFORM_DLG_KURS_TEILNEHMER_ZUWEISUNGEN::SetSearchText(const QString& text)
{
    // Keeps the field in step when the text comes from a caller and not from the field itself.
    if (m_ui->Edit_Suchen->text() != text)
        m_ui->Edit_Suchen->setText(text);
    // Without an open list the text just stays in the field; loadCustomers applies it once a
    // category is chosen.
    if (!m_kunden->active())
        return;
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty()) {
        m_kunden->setFiltered(false);
    } else {
        m_kunden->setFilterText(FilterLikeExpr(m_kunden, QStringLiteral("Kunde"), trimmed));
        m_kunden->setFiltered(true);
    }
    // The filter can change the current customer, so the services are read anew.
    if (!m_loading)
        loadServices();
}

void TFORM_DLG_KURS_TEILNEHMER_ZUWEISUNGEN::loadServices()
{
    // Closed first, so that no services of the previous customer remain when there is no current
    // one, for example when the search finds nobody.
    m_leistungen->close();
    const int row = m_ui->DBLookupComboBox_Kategorie->currentIndex();
    if (!m_kunden->active() || m_kunden->isEmpty() || row < 0) {
        updateControls();
        return;
    }
    // Taken from the row the combo box shows, not from the dataset's cursor, which need not stand
    // there.
    const int kind = m_kategorien->rowValue(row, m_kategorien->fieldByName(QStringLiteral("RezeptArtID"))).toInt();
    m_leistungen->setCommandText(
        SqlLeistungenDesKunden(m_standort, m_kunden->fieldByName(QStringLiteral("Kunden_ID")).asString(), kind));
    m_leistungen->open();
    updateControls();
}

void TFORM_DLG_KURS_TEILNEHMER_ZUWEISUNGEN::loadCourses(const QString& onlyKursId)
{
    ScopedCount loading(m_loading);
    m_kurse->close();
    m_kurse->setCommandText(SqlKurseMitSerien(m_standort, onlyKursId));
    m_kurse->open();
    m_ui->DBLookupComboBox_Kurs->setModelColumn(2);
}

// Goes by the combo box's row, since the cursor of m_kurse may stand elsewhere. Empty when nothing
// is chosen, the list is closed or the index lies past its end.
QString TFORM_DLG_KURS_TEILNEHMER_ZUWEISUNGEN::courseId() const
{
    const int row = m_ui->DBLookupComboBox_Kurs->currentIndex();
    if (row < 0 || !m_kurse->active() || row >= m_kurse->recordCount())
        return {};
    return m_kurse->rowValue(row, m_kurse->fieldByName(QStringLiteral("Kurs_ID"))).toString();
}

// Any day of the week will do, as Week goes back to its Monday. Marking the week as chosen keeps
// LoadCourse from replacing it with today. The dates are loaded by the picker's change signal.
void TFORM_DLG_KURS_TEILNEHMER_ZUWEISUNGEN::SetWeek(const QDate& date)
{
    m_weekChosen = true;
    m_ui->DateTimePicker_Woche->setDate(date);
}

// Moves by whole weeks, so -1 goes back seven days and the weekday stays. Held changes block it
// here as well as through the disabled buttons.
void TFORM_DLG_KURS_TEILNEHMER_ZUWEISUNGEN::StepWeek(int weeks)
{
    if (!m_pending)
        SetWeek(m_ui->DateTimePicker_Woche->date().addDays(7 * weeks));
}

QDate TFORM_DLG_KURS_TEILNEHMER_ZUWEISUNGEN::Week() const
{
    // Wednesday 11.06.2025 gives Monday 09.06.2025.
    return MondayOf(m_ui->DateTimePicker_Woche->date());
}

void TFORM_DLG_KURS_TEILNEHMER_ZUWEISUNGEN::loadDates(const QString& locateSerienId)
{
    // Held changes belong to the date shown: it stays until they are saved or discarded.
    if (m_pending)
        return;
    {
        ScopedCount loading(m_loading);
        const QDate monday = Week();
        m_termine->close();
        m_termine->setCommandText(SqlKurstermineDerWoche(m_standort, courseId(), monday));
        m_termine->open();
        // These fields come with the query, so their format is set after it has been opened.
        for (const char* time : {"Beginn", "Ende"})
            m_termine->fieldByName(QLatin1String(time)).setDisplayFormat(QStringLiteral("hh:nn"));
        if (!locateSerienId.isEmpty())
            m_termine->locate(QStringLiteral("Serien_ID"), locateSerienId);
        m_ui->Label_Woche->setText(weekText(monday));
    }
    // Needed here because the scroll event of the newly opened dates was silenced.
    loadParticipants();
}

void TFORM_DLG_KURS_TEILNEHMER_ZUWEISUNGEN::loadParticipants()
{
    // Reopening the list would lose the cached changes.
    if (m_pending)
        return;
    {
        ScopedCount loading(m_loading);
        m_teilnehmer->close();
        const bool hasDate = m_termine->active() && !m_termine->isEmpty();
        const QString serienId = hasDate ? m_termine->fieldByName(QStringLiteral("Serien_ID")).asString() : QString();
        const QDate day = hasDate ? m_termine->fieldByName(QStringLiteral("Beginn")).asDateTime().date() : QDate();
        // The query runs even without a date, with an empty series and a day in 1900, so that the
        // list is open and has its fields; LoadCourse counts a closed list as a failure.
        m_teilnehmer->setCommandText(
            SqlTeilnehmerZuweisung(m_standort, serienId, day.isValid() ? day : QDate(1900, 1, 1)));
        m_teilnehmer->open();
        m_teilnehmer->setIndexFieldNames(QStringLiteral("Kunde"));
        m_teilnehmer->fieldByName(QStringLiteral("GueltigAb")).setDisplayLabel(QStringLiteral("Teilnahme ab"));
    }
    showService();
    updateControls();
}

// Adds the current customer with the current service to the chosen date, in the cache only. False
// when a list is missing or empty, the customer is already there or the row could not be posted.
bool TFORM_DLG_KURS_TEILNEHMER_ZUWEISUNGEN::AddParticipant()
{
    if (!m_leistungen->active() || m_leistungen->isEmpty() || !m_teilnehmer->active() || !m_termine->active() ||
        m_termine->isEmpty())
        return false;
    // The customer needs no check of its own, since loadServices opens services only for a current
    // customer.
    const QVariant standort = m_kunden->fieldByName(QStringLiteral("StandortID")).value();
    const QVariant kundenId = m_kunden->fieldByName(QStringLiteral("Kunden_ID")).value();
    const QString name = m_kunden->fieldByName(QStringLiteral("Kunde")).asString();
    try {
        // Finishes an edit still open on another row before the list is searched and extended.
        m_teilnehmer->checkBrowseMode();
        // A customer takes part in a date once, whichever service brings them.
        if (!m_teilnehmer
                 ->lookup(QStringLiteral("Standort_ID;Kunden_ID"), {standort, kundenId}, QStringLiteral("Kunden_ID"))
                 .isNull()) {
            ShowInfo(name + QStringLiteral(" ist dieser Kursdurchführung bereits zugewiesen"));
            return false;
        }
        const QVariant vre = m_leistungen->fieldByName(QStringLiteral("VRE")).value();
        m_teilnehmer->append();
        m_teilnehmer->fieldByName(QStringLiteral("Standort_ID")).setValue(standort);
        m_teilnehmer->fieldByName(QStringLiteral("Kunden_ID")).setValue(kundenId);
        m_teilnehmer->fieldByName(QStringLiteral("RKV_ID"))
            .setValue(m_leistungen->fieldByName(QStringLiteral("Rezept_ID")).value());
        m_teilnehmer->fieldByName(QStringLiteral("Serien_ID"))
            .setValue(m_termine->fieldByName(QStringLiteral("Serien_ID")).value());
        // The assignment begins on the day of the chosen date, not today; an end is not set here.
        m_teilnehmer->fieldByName(QStringLiteral("GueltigAb"))
            .setValue(m_termine->fieldByName(QStringLiteral("Beginn")).asDateTime().date());
        m_teilnehmer->fieldByName(QStringLiteral("Kunde")).setValue(name);
        bool number = false;
        // A contract has no VRE, so the conversion fails and 0 is stored.
        const int units = vre.toString().toInt(&number);
        m_teilnehmer->fieldByName(QStringLiteral("VRE")).setValue(number ? units : 0);
        m_teilnehmer->post();
    } catch (const AbortOperation&) {
        return false;
    } catch (const DataError& e) {
        ShowError(e.message());
        return false;
    }
    setPending(true);
    // Comes after the post, because the count is taken from the rows in the list.
    countPlaces();
    return true;
}

// Takes the current participant out of the list; the database row goes when Save applies the
// change. Discard brings the participant back until then.
bool TFORM_DLG_KURS_TEILNEHMER_ZUWEISUNGEN::RemoveParticipant()
{
    if (!m_teilnehmer->active() || m_teilnehmer->isEmpty())
        return false;
    // The answer of ConfirmDelete is ignored, as without the right the removal ends here in any
    // case.
    if (!Session().may(Right::DeleteCourseAssignments)) {
        (void)ConfirmDelete(4, false);
        return false;
    }
    if (!AskYesNo(QStringLiteral("Soll der Teilnehmer aus dem Kurs entfernt werden?")))
        return false;
    try {
        m_teilnehmer->deleteRecord();
    } catch (const DataError& e) {
        ShowError(e.message());
        return false;
    }
    setPending(true);
    countPlaces();
    return true;
}

// Called for the changed rows while Save applies them. The right to delete is asked here as well
// as in RemoveParticipant, so it also holds for a delete that reaches the cache another way. An
// exception ends the save, which shows its message and leaves the changes held.
bool TFORM_DLG_KURS_TEILNEHMER_ZUWEISUNGEN::writeParticipant(Dataset& d, int kind)
{
    // Every period of the service in the series goes with a delete.
    if (UpdateKind(kind) == UpdateKind::Delete && !Session().may(Right::DeleteCourseAssignments))
        throw DataError(QStringLiteral("Sie haben nicht die nötigen Rechte um diese Kurszuordnung zu löschen!"));
    // No value, as opposed to a count of 0, passes the row over without setting m_saved.
    const std::optional<qint64> affected = WriteParticipantAssignment(d, UpdateKind(kind));
    if (!affected)
        return true;
    // One period: the row as it was read, its start among its key.
    if (UpdateKind(kind) == UpdateKind::Modify && *affected != 1) {
        throw DataError(QStringLiteral("Die Kurszuordnung wurde zwischenzeitlich von einem anderen Benutzer geändert "
                                       "oder gelöscht."));
    }
    m_saved = true;
    return true;
}

// True means nothing is left to save, which includes a closed list. False leaves the changes
// cached and the date locked, so the user can correct them and try again.
bool TFORM_DLG_KURS_TEILNEHMER_ZUWEISUNGEN::Save()
{
    if (!m_teilnehmer->active())
        return true;
    try {
        // Takes over text still in the controls, so that the check below sees it.
        m_teilnehmer->updateRecord();
        // The case of an edit that was begun and left without a change: m_pending is set but the
        // log is empty, and only the lock has to go.
        if (!IsEditing(*m_teilnehmer) && m_teilnehmer->changeCount() == 0) {
            m_teilnehmer->cancelUpdates();
            setPending(false);
            return true;
        }
        m_teilnehmer->checkBrowseMode();
        m_teilnehmer->applyUpdates(); // one transaction
    } catch (const AbortOperation&) {
        return false;
    } catch (const DataError& e) {
        ShowError(e.message());
        return false;
    }
    // Must come before loadDates, which does nothing while changes are held.
    setPending(false);
    // The counts of the dates are the database's again.
    const QVariantList at{m_termine->fieldByName(QStringLiteral("Serien_ID")).value(),
                          m_termine->fieldByName(QStringLiteral("SeriePos")).value()};
    // Reading the dates again also drops the places counted on screen. The position was noted
    // beforehand, because closing the list loses it.
    loadDates({});
    // The series alone would not be enough: a daily one has several dates in a week, and SeriePos
    // tells them apart. The reload above ended on another row, so the participants are read for
    // this one.
    if (m_termine->locate(QStringLiteral("Serien_ID;SeriePos"), at))
        loadParticipants();
    return true;
}

void TFORM_DLG_KURS_TEILNEHMER_ZUWEISUNGEN::Discard()
{
    if (!m_teilnehmer->active())
        return;
    // Drops the row being edited; the changes already posted to the cache are dropped by
    // cancelUpdates.
    m_teilnehmer->cancel();
    if (m_teilnehmer->changeCount() > 0)
        m_teilnehmer->cancelUpdates();
    // The dates are not read again here, so the counted places have to be taken out by hand.
    clearCountedPlaces();
    // Comes before the reload, which would otherwise return at once.
    setPending(false);
    loadParticipants();
}

void TFORM_DLG_KURS_TEILNEHMER_ZUWEISUNGEN::Close()
{
    if (m_pending) {
        if (AskYesNo(QStringLiteral("Änderungen speichern?"))) {
            // A save that fails keeps the dialog open with its changes. Answering no goes on to
            // accept and closes without saving.
            if (!Save() || m_pending)
                return;
        }
    }
    accept();
}

void TFORM_DLG_KURS_TEILNEHMER_ZUWEISUNGEN::countPlaces()
{
    // The places left including the changes not yet saved.
    if (!m_termine->active() || m_termine->isEmpty())
        return;
    m_termine->edit();
    // MaxTeilnehmer 15 with 13 rows in the list gives 2; with 16 rows it gives -1, so an overfull
    // date shows below zero. Rows added and removed in the cache are already part of the count.
    m_termine->fieldByName(QStringLiteral("TmpAFP"))
        .setValue(m_termine->fieldByName(QStringLiteral("MaxTeilnehmer")).asInteger() - m_teilnehmer->recordCount());
    m_termine->post();
}

void TFORM_DLG_KURS_TEILNEHMER_ZUWEISUNGEN::clearCountedPlaces()
{
    if (!m_termine->active())
        return;
    // Walking through the dates fires their scroll event, which would otherwise load participants
    // for the rows passed.
    ScopedCount loading(m_loading);
    const Bookmark at = m_termine->bookmark();
    m_termine->disableControls();
    ScopeGuard enable([this] { m_termine->enableControls(); });
    for (m_termine->first(); !m_termine->eof(); m_termine->next()) {
        if (m_termine->fieldByName(QStringLiteral("TmpAFP")).isNull())
            continue;
        m_termine->edit();
        // Null makes the calculated AFP fall back to the database's count.
        m_termine->fieldByName(QStringLiteral("TmpAFP")).clear();
        m_termine->post();
    }
    // Returns to the date the user was on, since the walk ends behind the last row.
    if (m_termine->bookmarkValid(at))
        m_termine->gotoBookmark(at);
}

// Goes through here rather than setting m_pending directly, so that the locked controls and the
// buttons follow at once.
void TFORM_DLG_KURS_TEILNEHMER_ZUWEISUNGEN::setPending(bool pending)
{
    m_pending = pending;
    updateControls();
}

void TFORM_DLG_KURS_TEILNEHMER_ZUWEISUNGEN::updateControls()
{
    // Wider than m_pending: a row in edit or a cached change also allows saving and discarding,
    // while the lock on course, week and date below goes by m_pending alone.
    const bool held =
        m_pending || IsEditing(*m_teilnehmer) || (m_teilnehmer->active() && m_teilnehmer->changeCount() > 0);
    for (QWidget* locked :
         {static_cast<QWidget*>(m_ui->DBGrid_Termine), static_cast<QWidget*>(m_ui->DBLookupComboBox_Kurs),
          static_cast<QWidget*>(m_ui->DateTimePicker_Woche), static_cast<QWidget*>(m_ui->Button_WocheZurueck),
          static_cast<QWidget*>(m_ui->Button_WocheVor)})
        locked->setEnabled(!m_pending);
    m_ui->Button_Uebernehmen->setEnabled(held);
    m_ui->Button_Verwerfen->setEnabled(held);
    // AddParticipant tests for a chosen date itself, so this button can be enabled while the week
    // has none.
    m_ui->Button_Hinzufuegen->setEnabled(m_leistungen->active() && !m_leistungen->isEmpty() && m_teilnehmer->active());
    m_ui->Button_Entfernen->setEnabled(m_teilnehmer->active() && !m_teilnehmer->isEmpty());
}

QString TFORM_DLG_KURS_TEILNEHMER_ZUWEISUNGEN::LeistungText() const
{
    return m_ui->Label_LeistungText->text();
}

// Shows which service brings the current participant, worked out from the form of its ID. It runs
// on each scroll and post; an empty list or an ID of another form clears the label.
void TFORM_DLG_KURS_TEILNEHMER_ZUWEISUNGEN::showService()
{
    QString text;
    if (m_teilnehmer->active() && !m_teilnehmer->isEmpty()) {
        const QString rkv = m_teilnehmer->fieldByName(QStringLiteral("RKV_ID")).asString();
        if (IsRehaKind(KindOfRezeptId(rkv))) {
            text = QStringLiteral("VO ") + ShortKindName(KindOfRezeptId(rkv));
        } else if (rkv.startsWith(QLatin1String("VG"))) {
            // The contract lives at the participant's location.
            text = Session()
                       .connection()
                       .scalar(
                           SqlVertragsmodell(rkv, m_teilnehmer->fieldByName(QStringLiteral("Standort_ID")).asInteger()))
                       .toString();
        }
    }
    m_ui->Label_LeistungText->setText(text);
}

/*
 * Edits one course row and its series rows through two datasets bound to the form's controls.
 * LoadKurs opens the lookups, then the course, then its series. The series dataset caches its
 * changes, and applyUpdates later hands each changed row to writeSeries. SaveKurs leads to
 * saveWithCourse or saveSeries, which post the open series row, validate, copy the course key into
 * new series, write inside a transaction and only then release the reserved ids. The signals of
 * both datasets run updateControls, so button states follow the data.
 */
#include "attendance/courses/course_editor_dialog.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>

#include "attendance/courses/course_grid.h"
#include "attendance/courses/course_sql.h"
#include "attendance/record/course_rows.h"
#include "components/calendar/db_date_time_picker.h"
#include "components/grid/db_grid.h"
#include "components/panels/chevron_panel.h"
#include "data/core/db_connection.h"
#include "data/core/db_error.h"
#include "data/core/dialogs.h"
#include "data/core/scope_guard.h"
#include "data/core/sql_literals.h"
#include "data/dataset/dataset.h"
#include "data/dataset/dataset_helpers.h"
#include "data/dataset/dataset_model.h"
#include "data/dataset/field_link.h"
#include "data/dataset/statement_builders.h"
#include "data/domain/domain_records.h"
#include "data/domain/domain_sql.h"
#include "data/session/helper_class.h"
#include "shell/session/session_context.h"
#include "shell/window/main_window_services.h"
#include "ui_course_editor_dialog.h"

namespace {

// The table names are also the keys for drawing and unlocking ids, so nextRecordId and
// unlockRecord have to be given the same one for the same id.
const QString kKurse = QStringLiteral("tab_kurse");
const QString kSerien = QStringLiteral("tab_kurs_serien");

// Seconds are dropped: 08:45:30 gives 8 * 60 + 45 = 525. An invalid time would give -61, because
// QTime answers -1 for both parts; seriesBeforePost therefore checks Beginn and Ende before it
// calls this.
int minutesOf(const QDateTime& moment)
{
    return moment.time().hour() * 60 + moment.time().minute();
}

// Counts from midnight of the server's date, not of the local clock's: 525 becomes 08:45 of that
// day. Only the time of day matters later, since minutesOf ignores the date.
QDateTime todayAt(int minutes)
{
    return QDateTime(Session().serverDate(), QTime(0, 0)).addSecs(qint64(minutes) * 60);
}

} // namespace

TFORM_DLG_KURSTERMIN_EDIT::TFORM_DLG_KURSTERMIN_EDIT(QWidget* parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::TFORM_DLG_KURSTERMIN_EDIT>()), m_kurs(new Dataset(this)),
      m_serien(new Dataset(this))
{
    m_ui->setupUi(this);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    m_kurs->setObjectName(QStringLiteral("ADOQuery_Kurs"));
    m_serien->setObjectName(QStringLiteral("ClientDataSet_Serien"));
    // The lookup datasets have to exist before AddLookupField and setUpControls below, which take
    // their pointers; until here these members are null.
    m_intervalle = lookup(QStringLiteral("ADOQuery_Intervalle"), SqlIntervalle());
    // No statement yet, because the list depends on the location, which is known only in LoadKurs.
    m_kursorte = lookup(QStringLiteral("ADOQuery_Kursorte"), {});
    m_kursleiter = lookup(QStringLiteral("ADOQuery_Kursleiter"), SqlKursleiter());
    m_aerzte = lookup(QStringLiteral("ADOQuery_Aerzte"), SqlKoronarAerzte());

    // Defaults of an appended course: active, 15 places, no certificate and no doctor. The key and
    // the location stay open until saveWithCourse sets them.
    m_kurs->OnNewRecord = [](Dataset& d) {
        d.fieldByName(QStringLiteral("istAktiv")).setValue(1);
        d.fieldByName(QStringLiteral("MaxTeilnehmer")).setValue(15);
        d.fieldByName(QStringLiteral("KoronarFlag")).setValue(0);
        d.fieldByName(QStringLiteral("zertKurs")).setValue(0);
        d.fieldByName(QStringLiteral("KursArzt_ID")).setValue(QString());
    };

    m_serien->addField(QStringLiteral("Tag"), FieldType::String, 2, FieldKind::Calculated);
    AddLookupField(*m_serien, QStringLiteral("Intervall"), 20, m_intervalle, QStringLiteral("SerieIntervall"),
                   QStringLiteral("ID"), QStringLiteral("Intervall"));
    AddLookupField(*m_serien, QStringLiteral("Kursort"), 100, m_kursorte, QStringLiteral("Kursort_ID"),
                   QStringLiteral("Kursort_ID"), QStringLiteral("Kursort"));
    AddLookupField(*m_serien, QStringLiteral("Kursleiter"), 102, m_kursleiter, QStringLiteral("Kursleiter_ID"),
                   QStringLiteral("Kursleiter_ID"), QStringLiteral("Kursleiter"));
    // The weekday comes from the first day of validity, so a weekly series starting on a Monday
    // shows "Mo". A daily series (interval 1) has no single weekday and shows "--", as does a row
    // that has no start yet.
    m_serien->OnCalcFields = [](Dataset& d) {
        const QDate first = d.fieldByName(QStringLiteral("GueltigAb")).asDate();
        const bool daily = d.fieldByName(QStringLiteral("SerieIntervall")).asInteger() == 1;
        d.fieldByName(QStringLiteral("Tag"))
            .setValue(daily || !first.isValid() ? QStringLiteral("--") : CourseWeekday(first));
    };
    // Posting a series row changes only the dataset; the database is written when applyUpdates
    // runs. That is what lets Abbrechen drop posted rows and lets a save write all series
    // together.
    m_serien->setUpdateMode(UpdateMode::Cached);
    m_serien->OnNewRecord = [this](Dataset& d) { newSeriesRow(d); };
    m_serien->BeforePost = [this](Dataset& d) { seriesBeforePost(d); };
    m_serien->BeforeUpdateRecord = [this](Dataset& d, UpdateKind kind) { return writeSeries(d, int(kind)); };

    setUpControls();
}

TFORM_DLG_KURSTERMIN_EDIT::~TFORM_DLG_KURSTERMIN_EDIT()
{
    // New series that were never written give their reserved ids back.
    try {
        // An exception leaving a destructor would end the program, so a failed release is dropped
        // here.
        releaseSeriesIds(true);
    } catch (const DataError&) {
    }
}

// The dataset belongs to the dialog and is left closed; LoadKurs opens it.
Dataset* TFORM_DLG_KURSTERMIN_EDIT::lookup(const QString& name, const QString& sql)
{
    auto* dataset = new Dataset(this);
    dataset->setObjectName(name);
    dataset->setReadOnly(true);
    dataset->setCommandText(sql);
    return dataset;
}

// Binds the editors to the two datasets and connects the signals. It runs once, at the end of the
// constructor, because it needs the form, both datasets and the lookups; the datasets are still
// closed at that point.
void TFORM_DLG_KURSTERMIN_EDIT::setUpControls()
{
    auto link = [this](QWidget* editor, Dataset* dataset, const char* field) {
        return new FieldLink(editor, dataset, QLatin1String(field), this);
    };
    auto picker = [](TZorvDevDbDateTimePicker* p, Dataset* dataset, const char* field, const char* format) {
        p->SetDataSource(dataset);
        p->SetDataField(QLatin1String(field));
        // A null format leaves the picker its own default; the two time pickers pass "HH:mm" and
        // so edit only the time.
        if (format)
            p->SetFormat(QLatin1String(format));
    };
    // key and shown are column numbers of the source: with 0 and 1 the box stores the first column
    // of the lookup statement and displays the second. Changing the column order of such a
    // statement changes what is stored.
    auto list = [this, &link](QComboBox* box, Dataset* dataset, const char* field, Dataset* source, int key,
                              int shown) {
        FieldLink* l = link(box, dataset, field);
        l->setListSource(new DatasetModel(source, this), key, shown);
    };
    link(m_ui->DBEdit_Bezeichnung, m_kurs, "Bezeichnung");
    link(m_ui->DBMemo_Beschreibung, m_kurs, "Beschreibung");
    picker(m_ui->DBDateTimePicker_GueltigAb, m_kurs, "GueltigAb", nullptr);
    picker(m_ui->DBDateTimePicker_GueltigBis, m_kurs, "GueltigBis", nullptr);
    for (auto [box, field] :
         {std::pair{m_ui->DBCheckBox_istAktiv, "istAktiv"}, std::pair{m_ui->DBCheckBox_zertKurs, "zertKurs"},
          std::pair{m_ui->DBCheckBox_KoronarFlag, "KoronarFlag"}})
        link(box, m_kurs, field)->setCheckValues(1, 0);
    link(m_ui->DBSpinEdit_MaxTeilnehmer, m_kurs, "MaxTeilnehmer");
    link(m_ui->DBEdit_zertAngNr, m_kurs, "zertAngNr");
    link(m_ui->DBEdit_zertAngebot, m_kurs, "zertAngebot");
    list(m_ui->DBLookupComboBox_Arzt, m_kurs, "KursArzt_ID", m_aerzte, 0, 1);

    picker(m_ui->DBDateTimePicker_SerieAb, m_serien, "GueltigAb", nullptr);
    picker(m_ui->DBDateTimePicker_SerieBis, m_serien, "GueltigBis", nullptr);
    picker(m_ui->DBDateTimePicker_Beginn, m_serien, "Beginn", "HH:mm");
    picker(m_ui->DBDateTimePicker_Ende, m_serien, "Ende", "HH:mm");
    list(m_ui->DBLookupComboBox_Intervall, m_serien, "SerieIntervall", m_intervalle, 0, 1);
    list(m_ui->DBLookupComboBox_Kursort, m_serien, "Kursort_ID", m_kursorte, 0, 1);
    list(m_ui->DBLookupComboBox_Kursleiter, m_serien, "Kursleiter_ID", m_kursleiter, 0, 1);

    // Tag, Intervall, Kursort and Kursleiter are the calculated and lookup fields added in the
    // constructor, not columns to be written.
    SetUpCourseGrid(m_ui->DBGrid_Serien, m_serien,
                    {{QStringLiteral("GueltigAb"), QStringLiteral("Vom"), 80},
                     {QStringLiteral("GueltigBis"), QStringLiteral("Bis"), 80},
                     {QStringLiteral("Tag"), QStringLiteral("Tag"), 34},
                     {QStringLiteral("Beginn"), QStringLiteral("Beginn"), 50},
                     {QStringLiteral("Ende"), QStringLiteral("Ende"), 50},
                     {QStringLiteral("Intervall"), QStringLiteral("Intervall"), 90},
                     {QStringLiteral("Kursort"), QStringLiteral("Kursort"), 120},
                     {QStringLiteral("Kursleiter"), QStringLiteral("Kursleiter"), 140}});

    WidenDatePickers(this);
    m_ui->ZorvDevChevronPanel_Details->SetCaption(QStringLiteral("Details - Kursintervall"));
    m_ui->ZorvDevChevronPanel_Details->SetExpanded(false);

    connect(m_kurs, &Dataset::stateChanged, this, &TFORM_DLG_KURSTERMIN_EDIT::updateControls);
    // Clearing the doctor raises fieldChanged again, this time for KursArzt_ID, so the condition
    // fails and the recursion ends there. m_loading keeps the rule from altering a row while
    // LoadKurs fills it.
    connect(m_kurs, &Dataset::fieldChanged, this, [this](Field* field) {
        // Without a doctor's presence the course keeps no doctor.
        if (!m_loading && field && field->fieldName() == QLatin1String("KoronarFlag") && IsEditing(*m_kurs) &&
            field->asInteger() != 1 && !m_kurs->fieldByName(QStringLiteral("KursArzt_ID")).isNull())
            m_kurs->fieldByName(QStringLiteral("KursArzt_ID")).clear();
        updateControls();
    });
    connect(m_kurs, &Dataset::currentChanged, this, &TFORM_DLG_KURSTERMIN_EDIT::updateControls);
    // Opens the details as soon as a series is edited, since its editors are there. The focus
    // moves to the start date only when the course itself is not being edited; otherwise it would
    // be pulled away from the course's fields.
    connect(m_serien, &Dataset::stateChanged, this, [this] {
        if (IsEditing(*m_serien) && !m_loading) {
            m_ui->ZorvDevChevronPanel_Details->SetExpanded(true);
            if (m_serien->state() == DatasetState::Insert && !IsEditing(*m_kurs))
                m_ui->DBDateTimePicker_SerieAb->setFocus();
        }
        updateControls();
    });
    connect(m_ui->Button_NeuerIntervall, &QPushButton::clicked, this, [this] { (void)NewSeries(); });
    connect(m_ui->Button_Uebernehmen, &QPushButton::clicked, this, [this] { (void)SaveKurs(false); });
    // m_done records that the user has decided, so a close event that follows neither asks nor
    // saves again. It is set only after a successful save; a failed one leaves the dialog open.
    connect(m_ui->Button_Schliessen, &QPushButton::clicked, this, [this] {
        if (SaveKurs(true)) {
            m_done = true;
            accept();
        }
    });
    // Nothing is written: the edited course row and the cached series are dropped with the dialog,
    // and the destructor gives the reserved series ids back.
    connect(m_ui->Button_Abbrechen, &QPushButton::clicked, this, [this] {
        m_done = true;
        reject();
    });
    // Enter moves on as Tab does.
    for (QWidget* child : findChildren<QWidget*>()) {
        // Buttons, the multi-line text and the grid are left out and keep their own handling of
        // Enter; in the text it has to start a new line.
        if (child->focusPolicy() != Qt::NoFocus && !qobject_cast<QPushButton*>(child) &&
            !qobject_cast<QPlainTextEdit*>(child) && !qobject_cast<TZorvDevDbGrid*>(child))
            child->installEventFilter(this);
    }
    updateControls();
}

// Can be called again for another course, since each dataset is closed before it is opened. An
// existing course that yields no row, or a DataError, shows a message and answers false.
bool TFORM_DLG_KURSTERMIN_EDIT::LoadKurs(const QString& kursId, const QString& standortId, bool isNew)
{
    // Stays set for the whole method and is restored on each return, so the signals raised by
    // opening and appending do not expand the details or clear the doctor.
    ScopedValue loading(m_loading, true);
    try {
        m_standort = standortId.toInt();
        // The lists first, so that the editors find their entries.
        for (Dataset* d : {m_intervalle, m_kursleiter}) {
            d->close();
            d->open();
        }
        m_kursorte->close();
        // A new course is saved at the login location (see saveWithCourse), so its places come
        // from there and not from the location passed in.
        m_kursorte->setCommandText(SqlKursorte(isNew ? Session().loginStandort : m_standort));
        m_kursorte->open();
        m_aerzte->close();
        m_aerzte->open();
        m_kurs->close();
        m_kurs->setCommandText(SqlKurs(kursId, m_standort, isNew));
        m_kurs->open();
        if (!isNew && m_kurs->isEmpty()) {
            ShowError(QStringLiteral("Der Kurs %1 wurde nicht gefunden.").arg(kursId));
            return false;
        }
        m_kurs->fieldByName(QStringLiteral("Bezeichnung")).setDisplayLabel(QStringLiteral("Kursbezeichnung"));
        m_kurs->fieldByName(QStringLiteral("GueltigAb")).setDisplayLabel(QStringLiteral("Kurs ist aktiv vom"));
        m_serien->close();
        m_serien->setCommandText(SqlKursSerien(kursId, m_standort, isNew));
        m_serien->open();
        const std::pair<const char*, const char*> labels[] = {{"GueltigAb", "Kursintervall gültig ab"},
                                                              {"Beginn", "Kursbeginn"},
                                                              {"Ende", "Kursende"},
                                                              {"SerieIntervall", "Kursintervall"}};
        for (const auto& [field, caption] : labels)
            m_serien->fieldByName(QLatin1String(field)).setDisplayLabel(QString::fromUtf8(caption));
        for (const char* time : {"Beginn", "Ende"})
            m_serien->fieldByName(QLatin1String(time)).setDisplayFormat(QStringLiteral("hh:nn"));
        // The course is appended first, because newSeriesRow reads the location from the course
        // row. Both rows stay in insert state, so a new course starts with one open series.
        if (isNew) {
            m_kurs->append();
            m_serien->append();
        }
    } catch (const DataError& e) {
        ShowError(e.message());
        return false;
    }
    updateControls();
    if (isNew)
        m_ui->DBEdit_Bezeichnung->setFocus();
    return true;
}

// Refuses while another series row is being edited, so at most one is open at a time, and while
// the list is closed.
bool TFORM_DLG_KURSTERMIN_EDIT::NewSeries()
{
    if (IsEditing(*m_serien) || !m_serien->active())
        return false;
    // Without a location only a course still being inserted may get series; saveWithCourse
    // supplies the location for that one.
    if (m_standort == 0 && m_kurs->state() != DatasetState::Insert)
        return false;
    try {
        m_serien->append();
    } catch (const DataError& e) {
        ShowError(e.message());
        return false;
    }
    return true;
}

// A new course has no location yet, which reads as 0 and is replaced by the login location.
// takeSeriesIntoCourse aligns it with the course before writing.
void TFORM_DLG_KURSTERMIN_EDIT::newSeriesRow(Dataset& d)
{
    const int standort = m_kurs->fieldByName(QStringLiteral("Standort_ID")).asInteger();
    d.fieldByName(QStringLiteral("Wochentage")).setValue(0);
    d.fieldByName(QStringLiteral("SerieIntervall")).setValue(2);
    d.fieldByName(QStringLiteral("Standort_ID")).setValue(standort ? standort : Session().loginStandort);
    // 480 minutes is 08:00 and 525 is 08:45, a proposal of 45 minutes.
    d.fieldByName(QStringLiteral("Beginn")).setValue(todayAt(8 * 60));
    d.fieldByName(QStringLiteral("Ende")).setValue(todayAt(8 * 60 + 45));
    for (const char* text : {"Bezeichnung", "Beschreibung", "Kursarzt_ID", "Kursleiter_ID"})
        d.fieldByName(QLatin1String(text)).setValue(QString());
}

// Runs before each post of a series row, including the posts made by takeSeriesIntoCourse. Abort
// raises AbortOperation, which stops the post; postSeries turns it into false.
void TFORM_DLG_KURSTERMIN_EDIT::seriesBeforePost(Dataset& d)
{
    if (!CheckRequiredFields(&d, {QStringLiteral("GueltigAb"), QStringLiteral("Beginn"), QStringLiteral("Ende"),
                                  QStringLiteral("SerieIntervall")}))
        Abort();
    // An id is drawn once per new row: later posts find the row in edit state or with its id
    // already filled. It is noted in m_reservedSeries so that it can be unlocked after writing or,
    // if the row is never written, in the destructor.
    if (d.state() == DatasetState::Insert && d.fieldByName(QStringLiteral("Serien_ID")).asString().isEmpty()) {
        const QString id = Session().nextRecordId(kSerien, QStringLiteral("TM"));
        m_reservedSeries << id;
        d.fieldByName(QStringLiteral("Serien_ID")).setValue(id);
        // For a course not saved yet this key may still be empty; takeSeriesIntoCourse fills it in
        // later.
        d.fieldByName(QStringLiteral("Kurs_ID")).setValue(m_kurs->fieldByName(QStringLiteral("Kurs_ID")).value());
    }
    // The stored times are minutes after midnight.
    for (const auto& [shown, stored] : {std::pair{"Beginn", "Zeit_Start"}, std::pair{"Ende", "Zeit_Ende"}}) {
        const int minutes = minutesOf(d.fieldByName(QLatin1String(shown)).asDateTime());
        Field& field = d.fieldByName(QLatin1String(stored));
        // Set only when different, so a row whose times did not change gets no new value here.
        // 08:00 to 08:45 is stored as 480 and 525.
        if (field.isNull() || field.asInteger() != minutes)
            field.setValue(minutes);
    }
}

// True also when no row is open. Only an aborted post answers false; a DataError passes on to
// SaveKurs, which shows it.
bool TFORM_DLG_KURSTERMIN_EDIT::postSeries()
{
    if (!IsEditing(*m_serien))
        return true;
    try {
        m_serien->post();
    } catch (const AbortOperation&) {
        return false;
    }
    return true;
}

// Gathers all date errors into one message instead of stopping at the first. An empty end means
// open and passes, and so does an end equal to the start. It has to run after postSeries, so that
// the row last edited is checked with its final values.
bool TFORM_DLG_KURSTERMIN_EDIT::validate()
{
    QStringList lines;
    const QDate ab = m_kurs->fieldByName(QStringLiteral("GueltigAb")).asDate();
    const QDate bis = m_kurs->fieldByName(QStringLiteral("GueltigBis")).asDate();
    if (bis.isValid() && bis < ab)
        lines << QStringLiteral("Das Kursende muss hinter dem Kursbeginn liegen");
    const Field& serieAb = m_serien->fieldByName(QStringLiteral("GueltigAb"));
    const Field& serieBis = m_serien->fieldByName(QStringLiteral("GueltigBis"));
    // Reads by row number and so leaves the current row where it is. The message counts from 1:
    // row 0 is "Intervall 1".
    for (int row = 0; row < m_serien->recordCount(); ++row) {
        const QDate end = m_serien->rowValue(row, serieBis).toDate();
        if (end.isValid() && end < m_serien->rowValue(row, serieAb).toDate())
            lines << QStringLiteral("Intervall %1 Gültig Bis muss größer Gültig von sein").arg(row + 1);
    }
    if (lines.isEmpty())
        return true;
    ShowError(QStringLiteral("Nachfolgende Angaben sind fehlerhaft!\n\n") + lines.join(u'\n'));
    return false;
}

// Gives each series not yet in the database the course's key and location. It must run after
// saveWithCourse has set both and before applyUpdates, or new series would be written without
// their course.
void TFORM_DLG_KURSTERMIN_EDIT::takeSeriesIntoCourse()
{
    // New series belong to the course, also when its id was drawn only now.
    const QVariant kursId = m_kurs->fieldByName(QStringLiteral("Kurs_ID")).value();
    const QVariant standort = m_kurs->fieldByName(QStringLiteral("Standort_ID")).value();
    const Bookmark at = m_serien->bookmark();
    m_serien->disableControls();
    // Switches the controls on again also when a post below throws.
    ScopeGuard enable([this] { m_serien->enableControls(); });
    for (m_serien->first(); !m_serien->eof(); m_serien->next()) {
        // Series already stored keep their key; only inserted rows can lack it.
        if (m_serien->updateStatus() != UpdateStatus::Inserted)
            continue;
        // Rows that already match are not edited again, which saves a further post with its
        // checks.
        if (FieldValuesEqual(m_serien->fieldByName(QStringLiteral("Kurs_ID")).value(), kursId) &&
            FieldValuesEqual(m_serien->fieldByName(QStringLiteral("Standort_ID")).value(), standort))
            continue;
        m_serien->edit();
        m_serien->fieldByName(QStringLiteral("Kurs_ID")).setValue(kursId);
        m_serien->fieldByName(QStringLiteral("Standort_ID")).setValue(standort);
        m_serien->post();
    }
    if (m_serien->bookmarkValid(at))
        m_serien->gotoBookmark(at);
}

void TFORM_DLG_KURSTERMIN_EDIT::writeCourse(bool isNew)
{
    WriteCourseRow(*m_kurs, isNew);
}

// Called by applyUpdates for each changed row, inside the transaction of the save. The id of an
// insert is noted before the write; if the write throws, releaseSeriesIds is not reached and the
// id stays reserved for the next attempt.
bool TFORM_DLG_KURSTERMIN_EDIT::writeSeries(Dataset& d, int kind)
{
    if (UpdateKind(kind) == UpdateKind::Insert)
        m_writtenSeries << d.fieldByName(QStringLiteral("Serien_ID")).asString();
    WriteSeriesRow(d, UpdateKind(kind));
    return true;
}

// With all, gives back every id still reserved, as the destructor needs; otherwise only the ids of
// rows just written. Rows posted but not written keep theirs.
void TFORM_DLG_KURSTERMIN_EDIT::releaseSeriesIds(bool all)
{
    // A copy is needed, because the loop removes entries from m_reservedSeries, which may be the
    // list chosen here.
    const QStringList ids = all ? m_reservedSeries : m_writtenSeries;
    for (const QString& id : ids) {
        Session().unlockRecord(kSerien, id);
        m_reservedSeries.removeAll(id);
    }
    m_writtenSeries.clear();
}

// Saves the series alone, for a course whose own row is unchanged. A false answer comes before
// anything is written.
bool TFORM_DLG_KURSTERMIN_EDIT::saveSeries()
{
    if (!postSeries() || !validate())
        return false;
    takeSeriesIntoCourse();
    // A failed earlier attempt may have left ids here whose rows were never committed; they must
    // not be released as written.
    m_writtenSeries.clear();
    {
        Transaction tx(Session().connection());
        m_serien->applyUpdates();
        tx.commit();
    }
    // Only after the commit, since an id given back earlier could be drawn again while its row is
    // not yet stored.
    releaseSeriesIds(false);
    return true;
}

// Saves a course row that is in edit or insert state together with its series. The course stays in
// that state until the commit has succeeded, so after a failure the user can correct it and save
// again.
bool TFORM_DLG_KURSTERMIN_EDIT::saveWithCourse()
{
    if (!CheckRequiredFields(m_kurs, {QStringLiteral("Bezeichnung"), QStringLiteral("GueltigAb")}))
        return false;
    if (m_serien->isEmpty()) {
        ShowError(QStringLiteral("Es muss mindestens ein Intervall erstellt werden!"));
        return false;
    }
    // An unchanged course row is left alone; its series are saved all the same.
    if (!IsRecordModified(m_kurs))
        return saveSeries();

    const bool isNew = m_kurs->state() == DatasetState::Insert;
    QString reserved;
    // Unlocks the course id on each way out, whether the save succeeded or not. After a failed
    // save the next attempt draws a new id, and takeSeriesIntoCourse moves the new series over to
    // it. The guard refers to reserved and so has to be declared after it.
    ScopeGuard release([&reserved] {
        if (!reserved.isEmpty())
            Session().unlockRecord(kKurse, reserved);
    });
    // The key is set before postSeries, so that an open new series takes it over in
    // seriesBeforePost.
    if (isNew) {
        reserved = Session().nextRecordId(kKurse, QStringLiteral("KL"));
        m_kurs->fieldByName(QStringLiteral("Kurs_ID")).setValue(reserved);
        m_kurs->fieldByName(QStringLiteral("Standort_ID")).setValue(Session().loginStandort);
    }
    // Repeats the rule of the fieldChanged handler, which acts only when KoronarFlag itself
    // changes and not while loading.
    if (m_kurs->fieldByName(QStringLiteral("KoronarFlag")).asInteger() != 1)
        m_kurs->fieldByName(QStringLiteral("KursArzt_ID")).clear();
    if (!postSeries() || !validate())
        return false;
    takeSeriesIntoCourse();
    m_writtenSeries.clear();
    {
        // The course and its series stand or fall together.
        Transaction tx(Session().connection());
        // The course goes first, as its series carry its key.
        writeCourse(isNew);
        m_serien->applyUpdates();
        tx.commit();
    }
    // The database already holds the row through writeCourse; post and mergeChangeLog only bring
    // the dataset into line, so the row no longer counts as changed.
    m_kurs->post();
    m_kurs->mergeChangeLog();
    m_standort = m_kurs->fieldByName(QStringLiteral("Standort_ID")).asInteger();
    releaseSeriesIds(false);
    return true;
}

// Answering No to the question returns true without writing, so the caller may close the dialog.
// False means that the save was refused or failed and the dialog should stay open.
bool TFORM_DLG_KURSTERMIN_EDIT::SaveKurs(bool ask)
{
    const bool courseEditing = IsEditing(*m_kurs);
    // A row still being typed is not in the change count yet, so both are looked at.
    const bool seriesPending = IsEditing(*m_serien) || m_serien->changeCount() > 0;
    if (ask && (courseEditing || seriesPending) && !AskYesNo(QStringLiteral("Änderungen Speichern?")))
        return true;
    bool saved = false;
    try {
        // A course that is not being edited needs no writing of its own, so its series go through
        // saveSeries.
        saved = courseEditing ? saveWithCourse() : saveSeries();
    } catch (const AbortOperation&) {
        saved = false;
    } catch (const DataError& e) {
        ShowError(e.message());
        saved = false;
    }
    updateControls();
    return saved;
}

// Also runs while the datasets are still closed, from the constructor, so active() is asked before
// the change count or a field is read.
void TFORM_DLG_KURSTERMIN_EDIT::updateControls()
{
    const bool courseEditing = IsEditing(*m_kurs);
    const bool seriesEditing = IsEditing(*m_serien);
    m_ui->Button_Uebernehmen->setEnabled(courseEditing || seriesEditing ||
                                         (m_serien->active() && m_serien->changeCount() > 0));
    m_ui->Button_NeuerIntervall->setEnabled(!seriesEditing);
    // A doctor can be chosen only while KoronarFlag is 1, matching the saves, which clear the
    // doctor otherwise.
    m_ui->DBLookupComboBox_Arzt->setEnabled(m_kurs->active() && !m_kurs->isEmpty() &&
                                            m_kurs->fieldByName(QStringLiteral("KoronarFlag")).asInteger() == 1);
}

void TFORM_DLG_KURSTERMIN_EDIT::closeEvent(QCloseEvent* event)
{
    // Closing the window saves after asking and stays open when the save fails.
    if (m_done || SaveKurs(true)) {
        m_done = true;
        QDialog::closeEvent(event);
        return;
    }
    event->ignore();
}

// Sees the key before the child does. Answering true consumes Enter, so it does not reach the
// dialog and press its default button. Enter with Ctrl is passed on unchanged.
bool TFORM_DLG_KURSTERMIN_EDIT::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
            !(key->modifiers() & Qt::ControlModifier)) {
            focusNextChild();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

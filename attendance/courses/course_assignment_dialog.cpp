/*
 * Assigns a customer's service to course series, and changes or deletes those assignments. LoadRKV
 * must run first, because the later queries use the location, customer and service ids it stores.
 * The dialog shows a week's course dates and the customer's assignments, and copies the latter
 * into a cached dataset that the editors work on. Edits reach the database when SaveAssignment
 * applies that cache, while a deletion goes there directly; both then reload the assignments.
 * While m_loading is set, the handlers that would load or follow rows do nothing.
 */
#include "attendance/courses/course_assignment_dialog.h"

#include <QKeyEvent>

#include "attendance/courses/course_grid.h"
#include "attendance/courses/course_sql.h"
#include "attendance/record/course_assignments.h"
#include "components/calendar/db_date_time_picker.h"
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
#include "data/dataset/field_link.h"
#include "data/dataset/statement_builders.h"
#include "data/domain/course_assignment_end.h"
#include "data/domain/course_dates_sql.h"
#include "data/domain/domain_sql.h"
#include "data/domain/visit_week.h"
#include "shell/session/session_context.h"
#include "ui_course_assignment_dialog.h"

namespace {

const QString kOverlap = QStringLiteral("Der Kunde ist bereits diesem Kurs\n\rim ausgewählten Zeitraum zugewiesen...");

} // namespace

// The datasets come first because the grids and editors bind to them. The first updateControls
// comes last, when everything it reads exists. The datasets have the dialog as parent, which
// deletes them.
TFORM_DLG_KURSZUWEISUNG::TFORM_DLG_KURSZUWEISUNG(QWidget* parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::TFORM_DLG_KURSZUWEISUNG>()), m_head(new Dataset(this)),
      m_dates(new Dataset(this)), m_assignments(new Dataset(this)), m_edit(new Dataset(this))
{
    m_ui->setupUi(this);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setUpDatasets();
    setUpGrids();
    setUpEditors();
    connectControls();
    updateControls();
}

void TFORM_DLG_KURSZUWEISUNG::setUpDatasets()
{
    m_head->setObjectName(QStringLiteral("ADOQuery_RKV"));
    m_head->setReadOnly(true);

    m_dates->setObjectName(QStringLiteral("ADOQuery_Kurstermine"));
    m_dates->setReadOnly(true);
    m_dates->addField(QStringLiteral("Uhrzeit"), FieldType::DateTime, 0, FieldKind::Calculated)
        .setDisplayFormat(QStringLiteral("hh:nn"));
    m_dates->addField(QStringLiteral("Tag"), FieldType::String, 2, FieldKind::Calculated);
    m_dates->addField(QStringLiteral("AFP"), FieldType::Integer, 0, FieldKind::Calculated);
    // With MaxTeilnehmer 12 and AnzTN 9, AFP becomes 3; it drops to zero or below once the course
    // is full. Uhrzeit holds the whole start, and its display format shows just the time.
    m_dates->OnCalcFields = [](Dataset& d) {
        const QDateTime beginn = d.fieldByName(QStringLiteral("Beginn")).asDateTime();
        d.fieldByName(QStringLiteral("Uhrzeit")).setValue(beginn);
        d.fieldByName(QStringLiteral("Tag")).setValue(CourseWeekday(beginn.date()));
        d.fieldByName(QStringLiteral("AFP"))
            .setValue(d.fieldByName(QStringLiteral("MaxTeilnehmer")).asInteger() -
                      d.fieldByName(QStringLiteral("AnzTN")).asInteger());
    };

    m_assignments->setObjectName(QStringLiteral("ADOQuery_Kurszuordnungen"));
    m_assignments->setReadOnly(true);
    m_assignments->addField(QStringLiteral("Uhrzeit"), FieldType::DateTime, 0, FieldKind::Calculated)
        .setDisplayFormat(QStringLiteral("hh:nn"));
    m_assignments->addField(QStringLiteral("Tag"), FieldType::String, 2, FieldKind::Calculated);
    m_assignments->addField(QStringLiteral("GueltigBis"), FieldType::Date, 0, FieldKind::Calculated);
    m_assignments->addField(QStringLiteral("TED"), FieldType::String, 2, FieldKind::Calculated);
    m_assignments->OnCalcFields = [](Dataset& d) { CalcKurszuweisungFields(d); };
    // Moving through the list moves the edit copy to the same assignment, so the editors show the
    // selected row.
    m_assignments->AfterScroll = [this](Dataset&) { followAssignment(); };

    // The edit copy: the assignments as rows the dialog writes itself.
    m_edit->setObjectName(QStringLiteral("ClientDataSet_Kurszuordnung"));
    m_edit->addField(QStringLiteral("Standort_ID"), FieldType::Integer);
    m_edit->addField(QStringLiteral("RKV_ID"), FieldType::String, 10);
    m_edit->addField(QStringLiteral("Serien_ID"), FieldType::String, 10);
    m_edit->addField(QStringLiteral("GueltigAb"), FieldType::Date).setDisplayLabel(QStringLiteral("Teilnahme ab"));
    m_edit->addField(QStringLiteral("GueltigBis"), FieldType::Date);
    m_edit->addField(QStringLiteral("Bezeichnung"), FieldType::String, 100);
    // Posted rows stay in memory until applyUpdates, which hands each change to writeEditRow.
    m_edit->setUpdateMode(UpdateMode::Cached);
    m_edit->BeforeUpdateRecord = [this](Dataset& d, UpdateKind kind) { return writeEditRow(d, int(kind)); };
    // This also runs for the rows fillEditCopy posts, so a stricter check here would hit stored
    // assignments while they load.
    m_edit->BeforePost = [](Dataset& d) { RequireAssignmentPeriod(d); };
    connect(m_edit, &Dataset::stateChanged, this, &TFORM_DLG_KURSZUWEISUNG::updateControls);
    // The end mark is recomputed on each field change, so it follows the date while the user is
    // still editing.
    connect(m_edit, &Dataset::fieldChanged, this, &TFORM_DLG_KURSZUWEISUNG::updateEndMark);
    connect(m_edit, &Dataset::currentChanged, this, &TFORM_DLG_KURSZUWEISUNG::updateEndMark);
    connect(m_dates, &Dataset::currentChanged, this, &TFORM_DLG_KURSZUWEISUNG::followChosenDate);
}

void TFORM_DLG_KURSZUWEISUNG::setUpGrids()
{
    SetUpCourseGrid(m_ui->DBGrid_Kurstermine, m_dates,
                    {{{}, QStringLiteral("Nr."), 34},
                     {QStringLiteral("Tag"), QStringLiteral("Tag"), 34},
                     {QStringLiteral("Uhrzeit"), QStringLiteral("Uhrzeit"), 54},
                     {QStringLiteral("Bezeichnung"), QStringLiteral("Kursbezeichnung"), 260},
                     {QStringLiteral("AFP"), QStringLiteral("AFP"), 40},
                     {QStringLiteral("GueltigAb"), QStringLiteral("Von"), 80},
                     {QStringLiteral("GueltigBis"), QStringLiteral("Bis"), 80}});
    PaintNoPlacesLeft(m_ui->DBGrid_Kurstermine);

    SetUpCourseGrid(m_ui->DBGrid_Kurszuordnungen, m_assignments,
                    {{{}, QStringLiteral("Nr."), 34},
                     {QStringLiteral("Tag"), QStringLiteral("Tag"), 34},
                     {QStringLiteral("Uhrzeit"), QStringLiteral("Uhrzeit"), 54},
                     {QStringLiteral("Bezeichnung"), QStringLiteral("Kursbezeichnung"), 260},
                     {QStringLiteral("GueltigAb"), QStringLiteral("Von"), 80},
                     {QStringLiteral("GueltigBis"), QStringLiteral("Bis"), 80},
                     {QStringLiteral("TED"), QStringLiteral("TED"), 40}});
    // The title hint is set only if the column is found. OR-ing the option in keeps the title
    // options already set.
    if (TZorvDevColumn* ted = m_ui->DBGrid_Kurszuordnungen->Columns().FindByField(QStringLiteral("TED"))) {
        ted->SetDescription(QStringLiteral("Ende der Teilnahme (VO = Verordnungsende, KI = Ende Kurszuweisung, KU = "
                                           "Ende Kurs, TN = tatsächliche Zuweisung)"));
        m_ui->DBGrid_Kurszuordnungen->SetTitleOptions(m_ui->DBGrid_Kurszuordnungen->TitleOptions() |
                                                      TZorvDevDbGridTitleOption::dgTitleDescHints);
    }
    // The rows of this dialog's own service stand out.
    SetCourseCellStyle(m_ui->DBGrid_Kurszuordnungen, [this](TZorvDevDbGrid& grid, const TZorvDevColumn& column,
                                                            TGridCanvas& canvas) {
        // The list covers all services of the customer, so each painted row is compared with
        // m_rkvId. The member is read at paint time, which lets this be set up before LoadRKV has
        // filled it.
        static const QStringList bold{QStringLiteral("Tag"), QStringLiteral("Uhrzeit"), QStringLiteral("Bezeichnung")};
        if (bold.contains(column.FieldName()) && grid.DrawingValue(QStringLiteral("RKV_ID")).toString() == m_rkvId)
            canvas.Font.setBold(true);
    });
    // The filter sees the grid's key presses before the grid does; eventFilter uses this for
    // Ctrl+Delete.
    m_ui->DBGrid_Kurszuordnungen->installEventFilter(this);
}

// The editors of the chosen assignment.
void TFORM_DLG_KURSZUWEISUNG::setUpEditors()
{
    new FieldLink(m_ui->DBText_Bezeichnung, m_edit, QStringLiteral("Bezeichnung"), this);
    m_ui->DBDateTimePicker_Ab->SetDataSource(m_edit);
    m_ui->DBDateTimePicker_Ab->SetDataField(QStringLiteral("GueltigAb"));
    // The start is one of the values that identify an assignment, so it can't be left empty. The
    // end may be, which means an open assignment.
    m_ui->DBDateTimePicker_Ab->SetNullAllowed(false);
    m_ui->DBDateTimePicker_Bis->SetDataSource(m_edit);
    m_ui->DBDateTimePicker_Bis->SetDataField(QStringLiteral("GueltigBis"));
    WidenDatePickers(this);
    m_ui->GroupBox_Details->hide();
}

void TFORM_DLG_KURSZUWEISUNG::connectControls()
{
    // LoadRKV sets the date itself and then loads the dates explicitly, so the flag avoids a
    // second query for the same week.
    connect(m_ui->DateTimePicker_KW, &QDateEdit::dateChanged, this, [this] {
        ShowWeekInDatePicker(m_ui->DateTimePicker_KW);
        if (!m_loading)
            loadDates();
    });
    connect(m_ui->Edit_Suchen, &QLineEdit::textChanged, this, &TFORM_DLG_KURSZUWEISUNG::SetSearchText);
    connect(m_ui->CheckBox_Vergangenheit, &QCheckBox::toggled, this, [this] {
        if (!m_loading)
            loadAssignments();
    });
    connect(m_ui->Button_Neu, &QPushButton::clicked, this, [this] { (void)NewAssignment(); });
    connect(m_ui->Button_Uebernehmen, &QPushButton::clicked, this, [this] { (void)SaveAssignment(); });
    // The dialog closes only after a successful save. If saving fails it stays open with the
    // input, so the user can correct it.
    connect(m_ui->Button_Schliessen, &QPushButton::clicked, this, [this] {
        if (SaveAssignment())
            accept();
    });
    // Rejecting skips applyUpdates, so changes still in the cache never reach the database.
    connect(m_ui->Button_Abbrechen, &QPushButton::clicked, this, &QDialog::reject);
}

// Defined here because unique_ptr needs the complete Ui class to delete it, and the generated
// header is included in this file.
TFORM_DLG_KURSZUWEISUNG::~TFORM_DLG_KURSZUWEISUNG() = default;

// Returns true only when the service was found and both lists are open. Database errors are shown
// here and reported as false, so the caller needs no handler for DataError.
bool TFORM_DLG_KURSZUWEISUNG::LoadRKV(const QString& rkvId, const QString& kundenId, const QString& standortId,
                                      const QString& rezeptArtId)
{
    // Setting the week below fires dateChanged, and the flag keeps that handler from loading
    // before the lists are filled in order.
    m_loading = true;
    try {
        m_standort = standortId.toInt();
        m_kundenId = kundenId;
        m_head->close();
        m_head->setCommandText(SqlLeistungskopf(rkvId, kundenId, m_standort, rezeptArtId.toInt()));
        m_head->open();
        if (m_head->isEmpty()) {
            ShowError(QStringLiteral("Die Leistung %1 des Kunden wurde nicht gefunden.").arg(rkvId));
            return false;
        }
        // The id comes from the record found, not from the argument. New assignments, the overlap
        // query and the bold rows all use this value.
        m_rkvId = m_head->fieldByName(QStringLiteral("Rezept_ID")).asString();
        setWindowTitle(QStringLiteral("Kurszuordnung(en) - ") +
                       m_head->fieldByName(QStringLiteral("Kunde")).asString());
        m_ui->DateTimePicker_KW->setDate(Session().serverDate());
        ShowWeekInDatePicker(m_ui->DateTimePicker_KW);
        loadDates();
        loadAssignments();
    } catch (const DataError& e) {
        ShowError(e.message());
        return false;
    }
    m_loading = false;
    return m_dates->active() && m_assignments->active();
}

// Any day of the week will do. The dates are reloaded through the picker's change signal, so
// setting the date it already shows does nothing.
void TFORM_DLG_KURSZUWEISUNG::SetWeek(const QDate& date)
{
    m_ui->DateTimePicker_KW->setDate(date);
}

// The picker may hold any day; a Wednesday the 14th gives Monday the 12th. loadDates adds six days
// to this, so its range ends on Sunday the 18th.
QDate TFORM_DLG_KURSZUWEISUNG::Week() const
{
    return MondayOf(m_ui->DateTimePicker_KW->date());
}

void TFORM_DLG_KURSZUWEISUNG::SetShowPast(bool on)
{
    m_ui->CheckBox_Vergangenheit->setChecked(on);
}

void TFORM_DLG_KURSZUWEISUNG::SetSearchText(const QString& text)
{
    // setText fires textChanged, which calls this method again. The comparison ends that
    // recursion, since the field then already holds the text.
    if (m_ui->Edit_Suchen->text() != text)
        m_ui->Edit_Suchen->setText(text);
    const QString trimmed = text.trimmed();
    // Text made up of blanks counts as no search and shows all dates of the week again.
    if (trimmed.isEmpty()) {
        m_dates->setFiltered(false);
        return;
    }
    m_dates->setFilterText(FilterLikeExpr(m_dates, QStringLiteral("Bezeichnung"), trimmed));
    m_dates->setFiltered(true);
}

void TFORM_DLG_KURSZUWEISUNG::loadDates()
{
    const QDate monday = Week();
    m_dates->close();
    m_dates->setCommandText(SqlCourseDates(m_standort, ServiceAssignmentDates(), monday, monday.addDays(6)));
    m_dates->open();
}

void TFORM_DLG_KURSZUWEISUNG::loadAssignments()
{
    // Reloading loses the current row, so its key is kept to find it again. The start date belongs
    // to the key because a service can have several periods in one series.
    const QVariantList at = m_assignments->active() && !m_assignments->isEmpty()
                                ? QVariantList{m_assignments->fieldByName(QStringLiteral("RKV_ID")).value(),
                                               m_assignments->fieldByName(QStringLiteral("Serien_ID")).value(),
                                               m_assignments->fieldByName(QStringLiteral("GueltigAb")).value()}
                                : QVariantList{};
    {
        // The guard restores the former value rather than false, so a call from LoadRKV leaves the
        // flag set. Until then, AfterScroll can't act on an edit copy that is only half filled.
        ScopedValue loading(m_loading, true);
        m_assignments->close();
        m_assignments->setCommandText(
            SqlKurszuordnungenDesKunden(m_kundenId, m_standort, m_ui->CheckBox_Vergangenheit->isChecked()));
        m_assignments->open();
        fillEditCopy();
        // After a deletion the remembered row may be gone; the result of locate is not needed.
        if (!at.isEmpty())
            m_assignments->locate(QStringLiteral("RKV_ID;Serien_ID;GueltigAb"), at);
    }
    followAssignment();
}

// Rebuilds the copy from the list and drops whatever was still unsaved in it, so call it only when
// no edit has to survive.
void TFORM_DLG_KURSZUWEISUNG::fillEditCopy()
{
    m_edit->close();
    m_edit->createDataSet();
    m_edit->disableControls();
    // The guard enables the controls again even when a post raises an error.
    ScopeGuard enable([this] { m_edit->enableControls(); });
    const Dataset& list = *m_assignments;
    // Rows are read by number, which leaves the list's own cursor where it is.
    for (int row = 0; row < list.recordCount(); ++row) {
        m_edit->append();
        for (const char* name : {"Standort_ID", "RKV_ID", "Serien_ID", "GueltigAb", "Bezeichnung"})
            m_edit->fieldByName(QLatin1String(name))
                .setValue(list.rowValue(row, list.fieldByName(QLatin1String(name))));
        // KuzuEnde is taken because the list's GueltigBis is a calculated field. Copying that one
        // would make a later save write the calculated end as the assignment's own.
        m_edit->fieldByName(QStringLiteral("GueltigBis"))
            .setValue(list.rowValue(row, list.fieldByName(QStringLiteral("KuzuEnde"))));
        m_edit->post();
    }
    // Makes the copied rows the unchanged baseline. Without this they would count as inserts: the
    // save button would be enabled at once, and applyUpdates would try to write every assignment
    // again.
    m_edit->mergeChangeLog();
}

void TFORM_DLG_KURSZUWEISUNG::followAssignment()
{
    // While a row is being edited the copy must stay on it, even if the list moves.
    if (m_loading || IsEditing(*m_edit) || !m_edit->active())
        return;
    if (!m_assignments->isEmpty()) {
        m_edit->locate(QStringLiteral("RKV_ID;Serien_ID;GueltigAb"),
                       {m_assignments->fieldByName(QStringLiteral("RKV_ID")).value(),
                        m_assignments->fieldByName(QStringLiteral("Serien_ID")).value(),
                        m_assignments->fieldByName(QStringLiteral("GueltigAb")).value()});
    }
    updateControls();
}

// Returns true when the series can't be taken on that day, after showing the reason, so callers
// just stop. The query may raise DataError, which takeChosenDate catches.
bool TFORM_DLG_KURSZUWEISUNG::CheckOverlap(const QDate& day, const QString& serienId)
{
    QStringList lines;
    // The listed assignments of every service of the customer, without moving the list.
    const Dataset& list = *m_assignments;
    const Field& serie = list.fieldByName(QStringLiteral("Serien_ID"));
    const Field& ab = list.fieldByName(QStringLiteral("GueltigAb"));
    const Field& bis = list.fieldByName(QStringLiteral("GueltigBis"));
    for (int row = 0; row < list.recordCount(); ++row) {
        if (list.rowValue(row, serie).toString() != serienId)
            continue;
        const QDate end = list.rowValue(row, bis).toDate();
        const QDate start = list.rowValue(row, ab).toDate();
        // For a day on the 12th, a row ending on the 30th is a hit, and so is an open row that
        // began on the 1st. A row that ended on the 11th is not. The end compared is the
        // calculated one.
        if ((end.isValid() && end >= day) || (!end.isValid() && start <= day)) {
            lines << kOverlap;
            break;
        }
    }
    // Periods of this service the list does not show (ended, or hidden as past).
    if (lines.isEmpty() &&
        Session().connection().scalar(SqlUeberschneidungen(m_standort, m_rkvId, serienId, day)).toInt() > 0) {
        // The second line names the check box by its current caption, so the hint stays right if
        // the caption changes.
        lines << kOverlap
              << QStringLiteral("Um die Zuweisung(en) zu sehen, aktiviern Sie\n\r\"") +
                     m_ui->CheckBox_Vergangenheit->text() + u'"';
    }
    if (lines.isEmpty())
        return false;
    ShowError(lines.join(u'\n'));
    return true;
}

// On success the edit copy is left in insert state with the start filled in. Nothing is written
// until SaveAssignment.
bool TFORM_DLG_KURSZUWEISUNG::NewAssignment()
{
    if (IsEditing(*m_edit))
        return false;
    if (!takeChosenDate())
        return false;
    m_ui->DBDateTimePicker_Ab->setFocus();
    return true;
}

// Fills the new assignment from the selected course date. NewAssignment uses it to begin one, and
// followChosenDate to redirect one already begun.
bool TFORM_DLG_KURSZUWEISUNG::takeChosenDate()
{
    if (!m_dates->active() || m_dates->isEmpty()) {
        ShowHint(QStringLiteral("Keine Kurse für Zuweisung verfügbar!"));
        return false;
    }
    // A single date belongs to no series: nobody can be assigned to it.
    if (m_dates->fieldByName(QStringLiteral("SerieIntervall")).asInteger() < 1) {
        ShowInfo(QStringLiteral("Einem Einzeltermin kann keine Kurszuordnung zugewiesen werden!"));
        return false;
    }
    const QDateTime beginn = m_dates->fieldByName(QStringLiteral("Beginn")).asDateTime();
    const QString serienId = m_dates->fieldByName(QStringLiteral("Serien_ID")).asString();
    try {
        // Checked before the append, so a refused date leaves no half-filled new row behind.
        if (CheckOverlap(beginn.date(), serienId))
            return false;
        m_ui->GroupBox_Details->show();
        // When the user picks another date during an insert, the same new row is filled again
        // instead of adding a second. GueltigBis is not touched, so an end already entered stays.
        if (m_edit->state() != DatasetState::Insert)
            m_edit->append();
        m_edit->fieldByName(QStringLiteral("GueltigAb")).setValue(beginn.date());
        m_edit->fieldByName(QStringLiteral("Standort_ID"))
            .setValue(m_dates->fieldByName(QStringLiteral("Standort_ID")).value());
        m_edit->fieldByName(QStringLiteral("RKV_ID")).setValue(m_rkvId);
        m_edit->fieldByName(QStringLiteral("Serien_ID")).setValue(serienId);
        m_edit->fieldByName(QStringLiteral("Bezeichnung"))
            .setValue(m_dates->fieldByName(QStringLiteral("Bezeichnung")).value());
    } catch (const DataError& e) {
        ShowError(e.message());
        return false;
    }
    return true;
}

void TFORM_DLG_KURSZUWEISUNG::followChosenDate()
{
    // A new assignment is for the date the user chose last: one that cannot take it is given up.
    if (m_loading || m_edit->state() != DatasetState::Insert || !m_dates->active() || m_dates->isEmpty())
        return;
    // Nothing to do if the new row already stands for this date. A start changed by hand counts as
    // different, so the next move in the date list replaces it with the date chosen there.
    if (m_dates->fieldByName(QStringLiteral("Serien_ID")).asString() ==
            m_edit->fieldByName(QStringLiteral("Serien_ID")).asString() &&
        m_dates->fieldByName(QStringLiteral("Beginn")).asDateTime().date() ==
            m_edit->fieldByName(QStringLiteral("GueltigAb")).asDate())
        return;
    // takeChosenDate has already told the user why, so the insert is dropped without another
    // message.
    if (!takeChosenDate())
        m_edit->cancel();
}

bool TFORM_DLG_KURSZUWEISUNG::writeEditRow(Dataset& edit, int kind)
{
    // A changed row is found by the values it was read with, its former start among them.
    const std::optional<qint64> affected = WriteServiceAssignment(edit, UpdateKind(kind));
    // A returned count must be exactly 1. With 0, no row matched the old values any more, so the
    // exception stops the save and SaveAssignment shows the message.
    if (affected && *affected != 1) {
        throw DataError(QStringLiteral("Die Kurszuordnung wurde zwischenzeitlich von einem anderen Benutzer geändert "
                                       "oder gelöscht."));
    }
    return true;
}

// Returns true also when there is nothing to save, which lets the close button work without
// changes.
bool TFORM_DLG_KURSZUWEISUNG::SaveAssignment()
{
    if (!IsEditing(*m_edit) && m_edit->changeCount() == 0)
        return true;
    // Posting checks the period and puts the row into the cache; applyUpdates then writes it. An
    // AbortOperation ends the save without a message from here, while a DataError is shown.
    try {
        if (IsEditing(*m_edit))
            m_edit->post();
        m_edit->applyUpdates();
    } catch (const AbortOperation&) {
        return false;
    } catch (const DataError& e) {
        ShowError(e.message());
        return false;
    }
    // Reloading brings in the calculated fields for the saved rows and starts the edit copy with
    // an empty change log.
    loadAssignments();
    return !IsEditing(*m_edit);
}

// Works on the selected list row and bypasses the cache. It is refused during an edit because the
// reload that follows would discard the input.
bool TFORM_DLG_KURSZUWEISUNG::DeleteAssignment()
{
    if (IsEditing(*m_edit) || !m_assignments->active() || m_assignments->isEmpty())
        return false;
    if (!Session().may(Right::DeleteCourseAssignments)) {
        (void)ConfirmDelete(4, false);
        return false;
    }
    if (!AskYesNo(QStringLiteral("Kurszuordnung löschen?")))
        return false;
    const Dataset& row = *m_assignments;
    try {
        // These four values identify the assignment; the start date tells apart several periods of
        // one service in the same series.
        DeleteServiceAssignment(row.fieldByName(QStringLiteral("Standort_ID")).asInteger(),
                                row.fieldByName(QStringLiteral("RKV_ID")).asString(),
                                row.fieldByName(QStringLiteral("Serien_ID")).asString(),
                                row.fieldByName(QStringLiteral("GueltigAb")).asDate());
        loadAssignments();
    } catch (const DataError& e) {
        ShowError(e.message());
        return false;
    }
    return true;
}

bool TFORM_DLG_KURSZUWEISUNG::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_ui->DBGrid_Kurszuordnungen && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Delete && (key->modifiers() & Qt::ControlModifier)) {
            (void)DeleteAssignment();
            // The key counts as handled even if the user declines or lacks the right, so the grid
            // never acts on Ctrl+Delete itself.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Runs on each state change of the edit copy. During an edit the list is locked, so neither a row
// change nor Ctrl+Delete can get in between.
void TFORM_DLG_KURSZUWEISUNG::updateControls()
{
    const bool isEditing = IsEditing(*m_edit);
    m_ui->DBGrid_Kurszuordnungen->setEnabled(!isEditing);
    m_ui->CheckBox_Vergangenheit->setEnabled(!isEditing);
    m_ui->Button_Neu->setEnabled(!isEditing);
    // Changes that were posted but could not be applied are still in the cache, so saving stays
    // possible after the edit state has ended.
    m_ui->Button_Uebernehmen->setEnabled(isEditing || m_edit->changeCount() > 0);
    m_ui->GroupBox_Details->setVisible(isEditing || (m_edit->active() && !m_edit->isEmpty()));
    updateEndMark();
}

bool TFORM_DLG_KURSZUWEISUNG::EndMarked() const
{
    return m_endMarked;
}

// Turns the end date red when the participation really ends before the date entered, for example
// because the service or the series ends first.
void TFORM_DLG_KURSZUWEISUNG::updateEndMark()
{
    bool marked = false;
    if (m_edit->active() && !m_edit->isEmpty() && m_assignments->active() && !m_assignments->isEmpty()) {
        const QDate own = m_edit->fieldByName(QStringLiteral("GueltigBis")).asDate();
        // The list and the edit copy have separate cursors, and a new row has no counterpart in
        // the list. The service and series ends may be used only when both stand on the same
        // assignment.
        const bool sameRow = m_assignments->fieldByName(QStringLiteral("RKV_ID")).asString() ==
                                 m_edit->fieldByName(QStringLiteral("RKV_ID")).asString() &&
                             m_assignments->fieldByName(QStringLiteral("Serien_ID")).asString() ==
                                 m_edit->fieldByName(QStringLiteral("Serien_ID")).asString() &&
                             m_edit->updateStatus() != UpdateStatus::Inserted;
        if (own.isValid() && sameRow) {
            const CourseAssignmentEnd end =
                KurszuweisungEnd(m_assignments->fieldByName(QStringLiteral("RKV_ID")).asString(),
                                 m_assignments->fieldByName(QStringLiteral("VOEnde")).asDate(),
                                 m_assignments->fieldByName(QStringLiteral("KSEnde")).asDate(), own,
                                 m_assignments->fieldByName(QStringLiteral("Kursende")).asDate());
            // With an own end on the 30th and a calculated end on the 15th the mark is set; if
            // both are the 30th it is not. An open own end never gets here.
            marked = end.gueltigBis < own;
        }
    }
    // Kept in a member so that EndMarked can answer without reading the style sheet. The empty
    // style restores the normal colour.
    m_endMarked = marked;
    m_ui->DBDateTimePicker_Bis->setStyleSheet(marked ? QStringLiteral("color: red;") : QString());
}

/*
 * Lets the user enter or change one appointment in a dataset that the caller owns. The constructor
 * binds the controls to that dataset, then fills the employee list, the calendar grid and the
 * record, in this order because LoadTermin selects among entries already listed. Most controls
 * write through their field links, while calendar, reminder and interval are carried over by code.
 * Save gathers these values, checks them and accepts the dialog; it does not post the record
 * itself. m_loading keeps the handlers from treating the filling of controls as input by the user.
 */
#include "staff/calendar/termin_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTableWidget>

#include <algorithm>

#include "components/calendar/db_date_time_picker.h"
#include "components/calendar/db_month_calendar.h"
#include "components/calendar/german_dates.h"
#include "components/calendar/month_calendar_colors.h"
#include "data/core/db_connection.h"
#include "data/core/db_error.h"
#include "data/core/dialogs.h"
#include "data/core/scope_guard.h"
#include "data/dataset/dataset.h"
#include "data/dataset/field_link.h"
#include "data/session/login_check.h"
#include "shell/frames/screen_boundary.h"
#include "shell/session/session_context.h"
#include "staff/calendar/calendar_sql.h"
#include "staff/calendar/termin_fields.h"
#include "staff/record/calendar_record.h"
#include "ui_termin_dialog.h"

namespace {

// Longest description in characters; descriptionChanged cuts whatever goes beyond it.
constexpr int kDescriptionMax = 255;
// The id of the "- Auswahl -" entry, chosen when the user is not in the list himself.
const QString kNoTerminEmployee = QStringLiteral("-1");

// Empty when nobody is logged in.
QString userEmployee(const SessionContext& context)
{
    return context.user ? context.user->Mitarbeiter_ID : QString();
}

// The moment an appointment starts. A wall-clock time that the spring clock change skips (02:15)
// is read as that many real minutes after midnight, the moment the clocks show 03:15.
QDateTime startMoment(const QDate& datum, const QTime& start)
{
    const QDateTime moment(datum, start);
    // The last line is reached only when date and time are valid by themselves but do not exist
    // together.
    if (moment.isValid() || !datum.isValid() || !start.isValid())
        return moment;
    // startOfDay plus elapsed seconds: 02:15 is 8100 seconds, counted in real time from the start
    // of that day.
    return datum.startOfDay().addSecs(start.msecsSinceStartOfDay() / 1000);
}

// The calendar's colour as a box inset 2 pixels with a black outline on white.
QIcon calendarColorBox(int farbe)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::white);
    QPainter painter(&pixmap);
    painter.fillRect(QRect(2, 2, 12, 12), ColorFromBgr(static_cast<quint32>(farbe)));
    painter.setPen(Qt::black);
    // drawRect covers one pixel more than its size, so 11 gives an outline on the edge of the
    // 12-pixel fill.
    painter.drawRect(QRect(2, 2, 11, 11));
    return QIcon(pixmap);
}

} // namespace

TFORM_DLG_Termin::TFORM_DLG_Termin(QWidget* parent, int dialogMode, const TZorvDevTerminData& data, Dataset& termin)
    : QDialog(parent), m_ui(std::make_unique<Ui::TFORM_DLG_Termin>()), m_termin(termin), m_mode(dialogMode)
{
    m_ui->setupUi(this);
    setWindowFlag(Qt::Tool);
    // The dataset may come with its fields already made; they are added only to an empty one, so
    // none is added twice.
    if (m_termin.fieldCount() == 0)
        AddTerminFields(m_termin, TerminDialogColumns());
    // The order is fixed by the stored value: SerieIntervall is the index plus one, so "täglich"
    // is 1 and "monatlich" is 5.
    m_ui->ComboBox_Intervall->addItems({QStringLiteral("täglich"), QStringLiteral("wöchentlich"),
                                        QStringLiteral("14-tägig"), QStringLiteral("28-tägig"),
                                        QStringLiteral("monatlich")});
    // Row n of the list stands for ReminderMinutes()[n]; LoadTermin and ApplyReminder translate by
    // position alone.
    for (int minutes : ReminderMinutes())
        m_ui->ListBox_Erinnerung->addItem(ReminderText(minutes));
    m_ui->ListBox_Erinnerung->setStyleSheet(
        QStringLiteral("QListWidget::item:selected { color: white; background: %1; }")
            .arg(ColorFromBgr(12419628).name()));
    // The reminder is stored and moved along, but nothing raises it: its controls stay hidden.
    m_ui->Label_Erinnerung->hide();
    m_ui->ListBox_Erinnerung->hide();

    m_links.push_back(new FieldLink(m_ui->Edit_Bezeichnung, &m_termin, QStringLiteral("Bezeichnung"), this));
    m_links.push_back(new FieldLink(m_ui->Memo_Beschreibung, &m_termin, QStringLiteral("Beschreibung"), this));
    const auto bind = [this](TZorvDevDbDateTimePicker* picker, const QString& field, const QString& format) {
        picker->SetDataSource(&m_termin);
        picker->SetDataField(field);
        picker->SetFormat(format);
    };
    bind(m_ui->DBDateTimePicker_Von, QStringLiteral("Zeit_Start"), QStringLiteral("HH:mm"));
    bind(m_ui->DBDateTimePicker_Bis, QStringLiteral("Zeit_Ende"), QStringLiteral("HH:mm"));
    bind(m_ui->DBDateTimePicker_GueltigBis, QStringLiteral("GueltigBis"), QStringLiteral("dd.MM.yyyy"));
    // A series may run without an end, which is kept as a null GueltigBis.
    m_ui->DBDateTimePicker_GueltigBis->SetNullAllowed(true);
    m_ui->DBMonthCalendar_Datum->SetDataSource(&m_termin);
    m_ui->DBMonthCalendar_Datum->SetDataField(QStringLiteral("Datum"));

    // Wraps a handler so that its work runs inside RunAtScreenBoundary.
    const auto boundary = [](auto work) { return [work] { RunAtScreenBoundary([&] { work(); }); }; };
    // activated is sent only for a choice made by the user. Code that sets the index has to call
    // LoadCalendars itself, as SelectEmployee does.
    connect(m_ui->ComboBox_Mitarbeiter, &QComboBox::activated, this, boundary([this] { LoadCalendars(); }));
    connect(m_ui->Memo_Beschreibung, &QPlainTextEdit::textChanged, this, [this] { descriptionChanged(); });
    connect(m_ui->CheckBox_Wiederholung, &QCheckBox::toggled, this,
            [this](bool on) { RunAtScreenBoundary([&] { repetitionToggled(on); }); });
    connect(m_ui->ComboBox_Intervall, &QComboBox::currentIndexChanged, this, [this](int index) {
        // Writing needs a record in edit or insert state, and an index of -1 means that no
        // interval is chosen.
        if (editing() && index >= 0)
            m_termin.fieldByName(QStringLiteral("SerieIntervall")).setValue(index + 1);
    });
    connect(m_ui->ListBox_Erinnerung, &QListWidget::currentRowChanged, this, [this] {
        // While loading, the row is derived from NextRemember; handling the change would write the
        // field back from the row.
        if (m_loading)
            return;
        RunAtScreenBoundary([this] {
            // Comes before ApplyReminder, which reads date and start time from the dataset and not
            // from the controls.
            m_termin.updateRecord();
            ApplyReminder();
        });
    });
    connect(m_ui->DBMonthCalendar_Datum, &MonthCalendarBase::OnChange, this, [this] { showChosenDate(); });
    connect(m_ui->Button_Speichern, &QPushButton::clicked, this, boundary([this] { (void)Save(); }));
    connect(m_ui->Button_Abbrechen, &QPushButton::clicked, this, &QDialog::reject);
    connect(new QShortcut(QKeySequence(QStringLiteral("Ctrl+S")), this), &QShortcut::activated, this,
            boundary([this] { (void)Save(); }));

    // The calendar's id is needed before the lists are read, because both queries take it to add
    // the owner and calendar of the edited appointment. If the lookup fails, the dialog goes on
    // after the message.
    if (m_mode == ModeEdit && !data.TerminID.isEmpty()) {
        try {
            m_editKalenderId = Session().connection().scalar(SqlTerminCalendar(data.TerminID)).toString();
        } catch (const DataError&) {
            ShowError(QStringLiteral("Termindialog: Fehler beim Laden der Termindaten!"));
        }
    }
    LoadEmployees();
    // m_loaded keeps whether the record could be read; the caption comes last because it looks at
    // the loaded fields.
    m_loaded = LoadTermin(data);
    updateCaption();
}

TFORM_DLG_Termin::~TFORM_DLG_Termin() = default;

const std::vector<int>& TFORM_DLG_Termin::ReminderMinutes()
{
    static const std::vector<int> minutes{0, 5, 10, 15, 20, 30, 45, 60, 120};
    return minutes;
}

QString TFORM_DLG_Termin::ReminderText(int minutes)
{
    switch (minutes) {
    case 0:
        return QStringLiteral("Keine");
    case 60:
        return QStringLiteral("1 Stunde");
    case 120:
        return QStringLiteral("2 Stunden");
    default:
        return QString::number(minutes) + QStringLiteral(" Minuten");
    }
}

// Guards the writes to fields: outside these two states no handler may set a value.
bool TFORM_DLG_Termin::editing() const
{
    return m_termin.state() == DatasetState::Edit || m_termin.state() == DatasetState::Insert;
}

void TFORM_DLG_Termin::LoadEmployees()
{
    const SessionContext context = Session();
    const QString user = userEmployee(context);
    QComboBox* combo = m_ui->ComboBox_Mitarbeiter;
    combo->clear();
    m_employees.clear();
    try {
        const SqlRows rows = context.connection().select(SqlTerminEmployees(context.isAdmin(), user, m_editKalenderId));
        for (size_t i = 0; i < rows.rows.size(); ++i) {
            m_employees.push_back({rows.value(i, QStringLiteral("Mitarbeiter_ID")).toString(),
                                   rows.value(i, QStringLiteral("Mitarbeiter")).toString()});
            // The id travels as item data, so the employee is found by id and not by name or
            // position.
            combo->addItem(m_employees.back().name, m_employees.back().id);
        }
        const int own = combo->findData(user);
        // If the list has neither the user nor the placeholder, findData gives -1 and nothing is
        // chosen.
        combo->setCurrentIndex(own >= 0 ? own : combo->findData(kNoTerminEmployee));
    } catch (const DataError&) {
        ShowError(QStringLiteral("Termindialog: Fehler beim Laden der Mitarbeiterliste!"));
    }
    // Runs after a failed query too, so the grid matches whatever the combo box now shows.
    LoadCalendars();
}

void TFORM_DLG_Termin::LoadCalendars()
{
    const SessionContext context = Session();
    QTableWidget* grid = m_ui->DBGrid_Kalender;
    // Grid and m_calendars are emptied together and filled in step: row i shows m_calendars[i].
    // SelectCalendar and SelectedCalendar depend on that, so the grid must not be sorted or
    // filtered by itself.
    grid->setRowCount(0);
    m_calendars.clear();
    const QString owner = m_ui->ComboBox_Mitarbeiter->currentData().toString();
    try {
        const SqlRows rows = context.connection().select(
            SqlTerminCalendars(context.isAdmin(), userEmployee(context), owner, m_editKalenderId));
        grid->setRowCount(static_cast<int>(rows.rows.size()));
        grid->setColumnWidth(0, 22);
        for (size_t i = 0; i < rows.rows.size(); ++i) {
            m_calendars.push_back({rows.value(i, QStringLiteral("Kalender_ID")).toString(),
                                   rows.value(i, QStringLiteral("Titel")).toString()});
            auto* box = new QTableWidgetItem;
            box->setIcon(calendarColorBox(rows.value(i, QStringLiteral("Farbe")).toInt()));
            grid->setItem(static_cast<int>(i), 0, box);
            grid->setItem(static_cast<int>(i), 1, new QTableWidgetItem(m_calendars.back().name));
        }
    } catch (const DataError&) {
        ShowError(QStringLiteral("Termindialog: Fehler beim Laden der Kalender!"));
    }
    // The first calendar is preselected; callers that want another one call SelectCalendar
    // afterwards.
    if (!m_calendars.empty())
        grid->selectRow(0);
}

// An id that is not in the list leaves the employee and the calendars as they are.
void TFORM_DLG_Termin::SelectEmployee(const QString& mitarbeiterId)
{
    const int index = m_ui->ComboBox_Mitarbeiter->findData(mitarbeiterId);
    if (index < 0)
        return;
    m_ui->ComboBox_Mitarbeiter->setCurrentIndex(index);
    LoadCalendars();
}

// An unknown id changes nothing, so the row chosen by LoadCalendars stays. chosenCalendarStays
// uses this to notice a deleted calendar.
void TFORM_DLG_Termin::SelectCalendar(const QString& kalenderId)
{
    for (size_t i = 0; i < m_calendars.size(); ++i) {
        if (m_calendars[i].id == kalenderId)
            m_ui->DBGrid_Kalender->selectRow(static_cast<int>(i));
    }
}

// Empty when no row is selected. The first selected cell is enough to find the row.
QString TFORM_DLG_Termin::SelectedCalendar() const
{
    const QList<QTableWidgetItem*> chosen = m_ui->DBGrid_Kalender->selectedItems();
    if (chosen.isEmpty())
        return {};
    const int row = chosen.front()->row();
    return row >= 0 && row < static_cast<int>(m_calendars.size()) ? m_calendars[static_cast<size_t>(row)].id
                                                                  : QString();
}

bool TFORM_DLG_Termin::LoadTermin(const TZorvDevTerminData& data)
{
    const ScopedValue loading(m_loading, true);
    // Every mode other than ModeEdit is filled like a new appointment.
    const bool isNew = m_mode != ModeEdit;
    try {
        // Closed first, so that the dataset can take the connection and the new statement before
        // it is opened again.
        m_termin.close();
        m_termin.setConnection(&Session().connection());
        // A new appointment passes an empty id, so the query gives the columns but no row, and
        // append then adds the record.
        m_termin.setCommandText(SqlTerminDialog(
            {isNew ? QString() : data.TerminID, data.SourceID, data.SerienID, data.SeriePos, data.SerieTerminID}));
        m_termin.open();
        const auto field = [this](const char* name) -> Field& { return m_termin.fieldByName(QLatin1String(name)); };
        bool series = false;
        if (isNew) {
            m_termin.append();
            field("Source_ID").setValue(QStringLiteral("KA"));
            field("Datum").setValue(data.Datum);
            field("Zeit_Start").setValue(data.ZeitStart);
            field("Zeit_Ende").setValue(data.ZeitEnde);
            field("Bezeichnung").setValue(QStringLiteral("Neuer Termin"));
            field("Beschreibung").setValue(QString());
            field("Prioritaet").setValue(0);
            field("SeriePos").setValue(0);
            field("GueltigAb").setValue(data.Datum);
            // Set directly, because an index that is already 0 sends no change signal that would
            // fill the field.
            field("SerieIntervall").setValue(1);
            m_ui->ComboBox_Intervall->setCurrentIndex(0);
        } else {
            // A missing row, for instance after a deletion elsewhere, is thrown so that it ends in
            // the same message and result as a failed query.
            if (m_termin.isEmpty())
                throw DataError(QStringLiteral("LoadTermin: no row"));
            m_termin.edit();
            // The owner comes first: selecting him reloads the grid in which the calendar is then
            // looked up.
            SelectEmployee(field("Mitarbeiter_ID").asString());
            SelectCalendar(field("Kalender_ID").asString());
            series = data.SourceID == QLatin1String("ST");
            if (series) {
                // Turns the stored interval back into an index: 3 selects index 2, "14-tägig".
                // qMax keeps a stored 0 from giving -1, which would leave the box without a
                // choice.
                m_ui->ComboBox_Intervall->setCurrentIndex(qMax(0, field("SerieIntervall").asInteger() - 1));
                // For a series the date and times are those of the occurrence handed in by the
                // caller; they replace what the row holds.
                field("Datum").setValue(data.Datum);
                field("Zeit_Start").setValue(data.ZeitStart);
                field("Zeit_Ende").setValue(data.ZeitEnde);
                m_segments = ReadSerieSegments(Session().connection(), data.SerienID);
                const QDate end = SerieEnd(m_segments);
                // A series without a valid end gets a null, shown as no end date.
                field("GueltigBis").setValue(end.isValid() ? QVariant(end) : QVariant());
            } else {
                // A single appointment gets starting values for a series as well, so that
                // switching on the repetition begins on its own date with the daily interval.
                field("GueltigAb").setValue(field("Datum").value());
                field("GueltigBis").setValue(QVariant());
                m_ui->ComboBox_Intervall->setCurrentIndex(0);
                field("SerieIntervall").setValue(1);
            }
        }
        m_isSerie = series;
        m_ui->CheckBox_Wiederholung->setChecked(series);
        // Called directly because setChecked sends no toggled when the box already has that state.
        followRepetition();
        // The reminder's lead between the full moments, as the scheduler measures it when moving.
        int row = 0;
        // Without a stored reminder row 0, "Keine", stays chosen.
        const QDateTime remember = field("NextRemember").asDateTime();
        if (remember.isValid()) {
            const QDateTime start = startMoment(field("Datum").value().toDate(), field("Zeit_Start").value().toTime());
            // Adding 30 seconds rounds to the nearest minute. Start 10:00 and reminder 09:45:20
            // are 880 seconds apart; 910 / 60 gives 15, which is row 3.
            const qint64 lead = (remember.secsTo(start) + 30) / 60;
            const auto& minutes = ReminderMinutes();
            const auto found = std::find(minutes.begin(), minutes.end(), static_cast<int>(lead));
            // A reminder after the start counts as none. A lead that is not in the list, such as
            // 25 minutes, selects no row, and ApplyReminder then leaves the stored moment alone.
            row = lead < 0 ? 0 : found == minutes.end() ? -1 : static_cast<int>(found - minutes.begin());
        }
        m_ui->ListBox_Erinnerung->setCurrentRow(row);
        showChosenDate();
        return true;
    } catch (const DataError&) {
        ShowError(QStringLiteral("Termindialog: Fehler beim Laden der Termindaten!"));
        return false;
    }
}

void TFORM_DLG_Termin::updateCaption()
{
    if (m_mode == ModeNew) {
        setWindowTitle(QStringLiteral("Neuer Termin..."));
        return;
    }
    if (m_mode != ModeEdit) {
        setWindowTitle(QStringLiteral("Termindialog"));
        return;
    }
    QString caption = QStringLiteral("Termin bearbeiten...");
    // The record may be absent after a failed load, so it is checked before its fields are read.
    if (m_termin.active() && !m_termin.isEmpty() &&
        !m_termin.fieldByName(QStringLiteral("Serien_ID")).asString().isEmpty())
        caption += m_termin.fieldByName(QStringLiteral("SeriePos")).asInteger() != 0
                       ? QStringLiteral(" (Dieser Termin ist Teil einer Serie)")
                       : QStringLiteral(" (Serientermin)");
    setWindowTitle(caption);
}

void TFORM_DLG_Termin::descriptionChanged()
{
    QPlainTextEdit* memo = m_ui->Memo_Beschreibung;
    const QString text = memo->toPlainText();
    if (text.size() > kDescriptionMax) {
        // Setting the text sends textChanged again at once: that inner call sees 255 characters
        // and does not cut a second time.
        memo->setPlainText(text.left(kDescriptionMax));
        memo->moveCursor(QTextCursor::End);
        return; // the change of the cut text updates the counter
    }
    QLabel* label = m_ui->Label_Zeichen;
    // The counter appears from 205 characters on, where it says that 50 are left.
    label->setVisible(text.size() > 204);
    label->setText(text.size() < kDescriptionMax ? QStringLiteral("Noch %1 Zeichen!").arg(kDescriptionMax - text.size())
                                                 : QStringLiteral("Maximale Textlänge erreicht!"));
}

// Asks before the repetition of a stored series is switched off. Nothing is deleted here: the
// answer only decides the state of the box, which Save copies to m_isSerie.
void TFORM_DLG_Termin::repetitionToggled(bool on)
{
    if (!on && !m_loading && m_termin.active() &&
        !m_termin.fieldByName(QStringLiteral("Serien_ID")).asString().isEmpty()) {
        const DlgButton answer =
            Dialogs().message(DlgType::Warning, {},
                              QStringLiteral("Sie bearbeiten einen Serientermin.\nDurch das Ausschalten der "
                                             "Wiederholung wird die gesamte Terminserie gelöscht!"),
                              DlgButton::Ok | DlgButton::Cancel);
        if (answer != DlgButton::Ok) {
            // Signals are blocked while the tick is put back, so the handler is not entered again.
            const QSignalBlocker quiet(m_ui->CheckBox_Wiederholung);
            m_ui->CheckBox_Wiederholung->setChecked(true);
        }
    }
    followRepetition();
}

// Only enables or disables; an end date typed before keeps its value. ValidateTermin therefore
// looks at GueltigBis only while the repetition is on.
void TFORM_DLG_Termin::followRepetition()
{
    const bool on = m_ui->CheckBox_Wiederholung->isChecked();
    for (QWidget* control :
         {static_cast<QWidget*>(m_ui->Label_Intervall), static_cast<QWidget*>(m_ui->ComboBox_Intervall),
          static_cast<QWidget*>(m_ui->Label_GueltigBis), static_cast<QWidget*>(m_ui->DBDateTimePicker_GueltigBis)})
        control->setEnabled(on);
}

void TFORM_DLG_Termin::showChosenDate()
{
    m_ui->Label_Datum->setText(
        FormatGermanDate(m_ui->DBMonthCalendar_Datum->CalDate(), QStringLiteral("dd. mmmm yyyy")));
}

// Writes NextRemember from the chosen row. It has to run again after any change of date or start
// time, as the stored value is a moment and not a lead; Save does so before checking.
void TFORM_DLG_Termin::ApplyReminder()
{
    const int row = m_ui->ListBox_Erinnerung->currentRow();
    // With no row chosen a reminder outside the list keeps its stored moment.
    if (row < 0 || row >= static_cast<int>(ReminderMinutes().size()) || !editing())
        return;
    const int minutes = ReminderMinutes()[static_cast<size_t>(row)];
    Field& remember = m_termin.fieldByName(QStringLiteral("NextRemember"));
    if (minutes < 1) {
        remember.setValue(QVariant());
        return;
    }
    // Between full moments: across midnight and clock changes the lead stays real minutes.
    const QDateTime start = startMoment(m_termin.fieldByName(QStringLiteral("Datum")).value().toDate(),
                                        m_termin.fieldByName(QStringLiteral("Zeit_Start")).value().toTime());
    // Start 00:10 with a lead of 15 minutes gives 23:55 on the day before.
    remember.setValue(start.addSecs(-60LL * minutes));
}

// Collects all problems and shows them in one message, so the user can correct them together. It
// reads the calendar from the dataset, so Save has to set Kalender_ID first.
bool TFORM_DLG_Termin::ValidateTermin()
{
    const auto field = [this](const char* name) -> Field& { return m_termin.fieldByName(QLatin1String(name)); };
    QStringList problems;
    const QTime start = field("Zeit_Start").value().toTime();
    const QTime ende = field("Zeit_Ende").value().toTime();
    // An end exactly five minutes after the start is accepted.
    if (!start.isValid() || !ende.isValid() || TerminMinutes(ende) < TerminMinutes(start) + 5)
        problems << QStringLiteral("Terminbeginn muss mindestens 5 Minuten vor dem Ende liegen!");
    if (field("Kalender_ID").asString().isEmpty())
        problems << QStringLiteral("Es wurde kein Kalender ausgewählt!");
    if (field("Bezeichnung").asString().trimmed().isEmpty())
        problems << QStringLiteral("Eine Bezeichnung ist erforderlich!");
    const QDate bis = field("GueltigBis").value().toDate();
    // A missing end date passes, and so does an end on the day of the appointment itself.
    if (m_ui->CheckBox_Wiederholung->isChecked() && bis.isValid() && bis < field("Datum").value().toDate())
        problems << QStringLiteral("Terminbeginn liegt hinter dem Serienende!");
    if (problems.isEmpty())
        return true;
    ShowPlain(problems.join(u'\n'));
    return false;
}

bool TFORM_DLG_Termin::chosenCalendarStays()
{
    // Another desk may have deleted the calendar since the list was read: the user chooses another
    // with the appointment still typed.
    const QString chosen = SelectedCalendar();
    // Nothing is reported here when no row is selected; the empty id then fails in ValidateTermin
    // with its own message.
    if (chosen.isEmpty())
        return true;
    const auto it =
        std::find_if(m_calendars.begin(), m_calendars.end(), [&chosen](const Choice& c) { return c.id == chosen; });
    // Copied before the reload, which empties m_calendars and with it the name needed for the
    // warning.
    const QString name = it != m_calendars.end() ? it->name : QString();
    LoadCalendars();
    SelectCalendar(chosen);
    // If the calendar is gone, SelectCalendar finds nothing and the selection is the first
    // remaining row or empty; either differs from the id chosen before.
    if (SelectedCalendar() == chosen)
        return true;
    ShowWarning(QStringLiteral("Der Kalender „%1“ wurde zwischenzeitlich an einem anderen Arbeitsplatz gelöscht.\n"
                               "Bitte wählen Sie einen anderen Kalender für den Termin.")
                    .arg(name));
    return false;
}

// Returns false with the dialog still open and the input kept, so the user can correct it and save
// again. The steps build on each other: the record is updated, then the reminder is computed from
// it, then the calendar is set and everything is checked.
bool TFORM_DLG_Termin::Save()
{
    // Without an open dataset there is no record to save.
    if (!m_termin.active())
        return false;
    if (editing())
        m_termin.updateRecord();
    ApplyReminder();
    if (editing()) {
        if (m_calendars.empty()) {
            ShowPlain(QStringLiteral("Es ist kein Kalender vorhanden!"));
            return false;
        }
        if (!chosenCalendarStays())
            return false;
        // The grid is not linked to the field, so its choice is carried over here.
        m_termin.fieldByName(QStringLiteral("Kalender_ID")).setValue(SelectedCalendar());
    }
    if (!ValidateTermin())
        return false;
    if (editing())
        m_termin.fieldByName(QStringLiteral("SerieIntervall")).setValue(m_ui->ComboBox_Intervall->currentIndex() + 1);
    // Set only once all checks have passed, so a refused attempt leaves the loaded value in place.
    m_isSerie = m_ui->CheckBox_Wiederholung->isChecked();
    accept();
    return true;
}

// This and the following methods hand out controls of the form; they belong to the dialog and must
// not be used after it is gone. Setting this box's index by code does not reload the calendars,
// SelectEmployee does.
QComboBox* TFORM_DLG_Termin::ComboBox_Mitarbeiter() const
{
    return m_ui->ComboBox_Mitarbeiter;
}
QTableWidget* TFORM_DLG_Termin::DBGrid_Kalender() const
{
    return m_ui->DBGrid_Kalender;
}
QLineEdit* TFORM_DLG_Termin::Edit_Bezeichnung() const
{
    return m_ui->Edit_Bezeichnung;
}
QPlainTextEdit* TFORM_DLG_Termin::Memo_Beschreibung() const
{
    return m_ui->Memo_Beschreibung;
}
// Hidden while the description has up to 204 characters.
QLabel* TFORM_DLG_Termin::Label_Zeichen() const
{
    return m_ui->Label_Zeichen;
}
QLabel* TFORM_DLG_Termin::Label_Datum() const
{
    return m_ui->Label_Datum;
}
TZorvDevDBMonthCalendar* TFORM_DLG_Termin::DBMonthCalendar_Datum() const
{
    return m_ui->DBMonthCalendar_Datum;
}
TZorvDevDbDateTimePicker* TFORM_DLG_Termin::DBDateTimePicker_Von() const
{
    return m_ui->DBDateTimePicker_Von;
}
TZorvDevDbDateTimePicker* TFORM_DLG_Termin::DBDateTimePicker_Bis() const
{
    return m_ui->DBDateTimePicker_Bis;
}
TZorvDevDbDateTimePicker* TFORM_DLG_Termin::DBDateTimePicker_GueltigBis() const
{
    return m_ui->DBDateTimePicker_GueltigBis;
}
// Hidden from the user, yet its current row still decides NextRemember.
QListWidget* TFORM_DLG_Termin::ListBox_Erinnerung() const
{
    return m_ui->ListBox_Erinnerung;
}
// Clearing the tick by code on a stored series brings up the same question as a click.
QCheckBox* TFORM_DLG_Termin::CheckBox_Wiederholung() const
{
    return m_ui->CheckBox_Wiederholung;
}
// A changed index is written to SerieIntervall at once while the record is being edited.
QComboBox* TFORM_DLG_Termin::ComboBox_Intervall() const
{
    return m_ui->ComboBox_Intervall;
}

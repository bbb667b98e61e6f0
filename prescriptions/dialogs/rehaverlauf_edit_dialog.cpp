/*
 * Lets the user add, change and delete past visits of one prescription by typing dates. Typed text
 * is first a pending entry (m_pending); KeepEntry() checks it and moves it into the dataset
 * m_list, and SaveChanges() sends the collected rows to WritePastVisits() and reads the list
 * again. m_mode tells whether the fields show the current row or a new entry. While code moves
 * through the list itself, m_loading must be set, or each move would run ShowCurrentRow().
 */
#include "prescriptions/dialogs/rehaverlauf_edit_dialog.h"

#include <QAction>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QToolButton>

#include "components/calendar/german_dates.h"
#include "components/grid/db_grid.h"
#include "components/grid/grid_designer.h"
#include "data/core/db_connection.h"
#include "data/core/db_error.h"
#include "data/core/dialogs.h"
#include "data/core/questions.h"
#include "data/core/scope_guard.h"
#include "data/core/sql_literals.h"
#include "data/core/typed_dates.h"
#include "data/dataset/dataset.h"
#include "data/session/login_check.h"
#include "prescriptions/dialogs/past_visit_dialog_parts.h"
#include "prescriptions/dialogs/past_visit_rules.h"
#include "prescriptions/dialogs/prescription_dialogs_sql.h"
#include "shell/frames/screen_boundary.h"
#include "shell/session/session_context.h"
#include "shell/window/main_window_services.h"
#include "ui_rehaverlauf_edit_dialog.h"

namespace {

// Marks the ids of rows typed in this dialog that are not stored yet; DeleteCurrent() tells the
// two kinds apart by it.
const QString kTemporaryPrefix = QStringLiteral("##");

bool IsAdministrator()
{
    return Session().isAdmin();
}

} // namespace

TFORM_DLG_REHAVERLAUF_EDIT::TFORM_DLG_REHAVERLAUF_EDIT(QWidget* parent)
    : PastVisitDialog(parent), m_ui(std::make_unique<Ui::TFORM_DLG_REHAVERLAUF_EDIT>())
{
    m_ui->setupUi(this);
    setObjectName(QStringLiteral("FORM_DLG_REHAVERLAUF_EDIT"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    m_list = new Dataset(this);
    m_list->setObjectName(QStringLiteral("ClientDataSet_Besuchsverlauf"));
    AddWeekdayFields(*m_list, QStringLiteral("DateOfDatum"));
    // Moves made by the dialog's own code are passed over; only a move by the user may keep the
    // pending entry and refill the fields.
    connect(m_list, &Dataset::currentChanged, this, [this] {
        if (!m_loading)
            RunAtScreenBoundary([this] { ShowCurrentRow(); });
    });
    SetupGrid();

    connect(m_ui->Button_Bearbeiten, &QToolButton::clicked, this,
            [this] { RunAtScreenBoundary([this] { SetEditMode(); }); });
    connect(m_ui->Button_Hinzufuegen, &QToolButton::clicked, this,
            [this] { RunAtScreenBoundary([this] { SetInsertMode(); }); });
    connect(m_ui->Button_Uebernehmen, &QPushButton::clicked, this,
            [this] { RunAtScreenBoundary([this] { SaveChanges(); }); });
    connect(m_ui->Button_Schliessen, &QPushButton::clicked, this,
            [this] { RunAtScreenBoundary([this] { CloseDialog(); }); });
    // clicked comes only from the user, so the setChecked() calls in Prepare() and
    // BeforeIssueToggled() raise no question.
    connect(m_ui->CheckBox_VorAusstellungsdatum, &QCheckBox::clicked, this,
            [this](bool checked) { BeforeIssueToggled(checked); });
    // textEdited is not sent for setText(), so filling the fields from a row does not start a
    // pending entry.
    for (QLineEdit* edit : {m_ui->DBEdit_Datum, m_ui->DBEdit_Bemerkung})
        connect(edit, &QLineEdit::textEdited, this, [this] { EntryEdited(); });
    CheckTypedDateOnLeaving(m_ui->DBEdit_Datum, TwoDigitYears::Allowed);

    // The dialog sees the keys before its controls.
    for (QWidget* child : findChildren<QWidget*>())
        child->installEventFilter(this);
}

TFORM_DLG_REHAVERLAUF_EDIT::~TFORM_DLG_REHAVERLAUF_EDIT()
{
    // Grid and list are both deleted later as children of the dialog; parting them first keeps one
    // from reaching for the other when it is already gone.
    m_ui->DBGrid_Besuchsverlauf->SetDataSource(nullptr);
}

QLineEdit* TFORM_DLG_REHAVERLAUF_EDIT::DBEdit_Datum() const
{
    return m_ui->DBEdit_Datum;
}

QLineEdit* TFORM_DLG_REHAVERLAUF_EDIT::DBEdit_Bemerkung() const
{
    return m_ui->DBEdit_Bemerkung;
}

TZorvDevDbGrid* TFORM_DLG_REHAVERLAUF_EDIT::DBGrid_Besuchsverlauf() const
{
    return m_ui->DBGrid_Besuchsverlauf;
}

QCheckBox* TFORM_DLG_REHAVERLAUF_EDIT::CheckBox_VorAusstellungsdatum() const
{
    return m_ui->CheckBox_VorAusstellungsdatum;
}

QPushButton* TFORM_DLG_REHAVERLAUF_EDIT::Button_Uebernehmen() const
{
    return m_ui->Button_Uebernehmen;
}

void TFORM_DLG_REHAVERLAUF_EDIT::SetupGrid()
{
    TZorvDevDbGrid* grid = m_ui->DBGrid_Besuchsverlauf;
    // The rule is asked at each drawing, so it follows the limits that Prepare() sets after the
    // grid has been built.
    SetUpPastVisitGrid(*grid, QStringLiteral("DateOfDatum"), [this](const QDate& day) { return RowEditable(day); });
    grid->BeginLoad();
    // Bound to no field: the row number comes from the draw style.
    TZorvDevColumn* number = grid->Columns().Add(QString(), QStringLiteral("Nr."), 40);
    number->SetDrawStyle(TZorvColumnDrawStyle::cdsIndex);
    number->SetIndexFormat(QStringLiteral("%d "));
    grid->Columns().Add(QStringLiteral("DateOfDatum"), QStringLiteral("Datum"), 80);
    grid->Columns().Add(QStringLiteral("Bemerkung"), QStringLiteral("Bemerkung"), 300);
    grid->Columns().Add(QStringLiteral("WT"), QStringLiteral("Tag"), 40);
    grid->Columns().Add(QStringLiteral("KW"), QStringLiteral("KW"), 40);
    grid->SetDataSource(m_list);
    grid->EndLoad();

    auto* remove = new QAction(QStringLiteral("Eintrag löschen"), grid);
    remove->setObjectName(QStringLiteral("Action_Eintrag_Loeschen"));
    remove->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Delete));
    // Ctrl+Del works only while the grid has the focus; in the text fields it keeps its usual
    // editing meaning.
    remove->setShortcutContext(Qt::WidgetShortcut);
    grid->addAction(remove);
    connect(remove, &QAction::triggered, this, [this] { RunAtScreenBoundary([this] { DeleteCurrent(); }); });
}

// ---------------------------------------------------------------- loading

void TFORM_DLG_REHAVERLAUF_EDIT::Prepare(const Limits& limits)
{
    // A copy, because the maximum may be replaced below. A DataError from here on goes to the
    // caller, which then does not show the dialog.
    m_limits = limits;
    if (limits.rezeptId.startsWith(QLatin1String("FR"))) {
        // Functional training: as many units as the approval period has whole weeks.
        const SqlRows rows =
            Session().connection().select(SqlFunctionalTrainingPeriod(limits.rezeptId, limits.standort));
        if (rows.rows.size() == 1) {
            const QDate from = rows.value(0, QStringLiteral("GueltigAb")).toDate();
            const QDate to = rows.value(0, QStringLiteral("GueltigBis")).toDate();
            // Broken weeks are dropped by the integer division: 1 January to 30 June 2024 is 181
            // days, so 25 weeks, and with 2 units a week the maximum is 50. If a date is missing,
            // the maximum handed in stays.
            if (from.isValid() && to.isValid())
                m_limits.maximum = rows.value(0, QStringLiteral("DurchfuehrungProWoche")).toInt() *
                                   static_cast<int>(from.daysTo(to) / 7);
        }
    }
    m_ui->CheckBox_KeineImVoraus->setChecked(limits.noneInAdvance);
    m_ui->CheckBox_EinEintragProTag->setChecked(limits.onePerDay);
    m_ui->CheckBox_AnzahlProWoche->setChecked(limits.watchPerWeek);
    // The exception for dates before the issue date is not part of the limits; it starts switched
    // off and has to be confirmed by the user.
    m_ui->CheckBox_VorAusstellungsdatum->setChecked(false);
    LoadVisits();
}

// Reads the stored visits and clears all traces of editing, so the list and m_deleted start
// together from the state of the database. Called on opening and after each save.
void TFORM_DLG_REHAVERLAUF_EDIT::LoadVisits()
{
    {
        ScopedValue<bool> loading(m_loading, true);
        m_list->close();
        m_list->setCommandText(JoinSqlLines(SqlRehaVisits(m_limits.rezeptId, m_limits.standort)));
        // The sort index is taken off for opening and set again once the rows are there. With it
        // on Datum, last() lands on the latest visit.
        m_list->setIndexFieldNames(QString());
        m_list->open();
        m_list->setIndexFieldNames(QStringLiteral("Datum"));
        m_list->fieldByName(QStringLiteral("DateOfDatum")).setDisplayFormat(QStringLiteral("dd.mm.yyyy"));
        m_list->last();
    }
    m_deleted.clear();
    m_changed = false;
    m_pending = Pending::None;
    m_pendingId.clear();
    // Insert mode survives a save: the user goes straight on with the next entry.
    if (m_mode == Mode::Insert)
        StartNewEntry();
    else
        ShowCurrentRow();
}

// ---------------------------------------------------------------- rows and controls

bool TFORM_DLG_REHAVERLAUF_EDIT::RowEditable(const QDate& day) const
{
    // The last billed day is locked as well: billed until 31 March, 1 April is the first day that
    // can be edited. Without a billed period every row is open.
    return !m_limits.billedUntil.isValid() || day > m_limits.billedUntil;
}

bool TFORM_DLG_REHAVERLAUF_EDIT::CurrentRowEditable() const
{
    return m_list->active() && !m_list->isEmpty() &&
           RowEditable(m_list->fieldByName(QStringLiteral("DateOfDatum")).asDate());
}

// Runs after the list has already moved, so a pending change belongs to the row just left. Such a
// change is settled first; only then are the fields filled from the new row.
void TFORM_DLG_REHAVERLAUF_EDIT::ShowCurrentRow()
{
    if (m_mode == Mode::Edit && m_pending == Pending::Existing) {
        // Moving away keeps the entry; a refused one stays open on its row.
        const QString target = m_list->fieldByName(QStringLiteral("Verlauf_ID")).asString();
        // Still on the same row: the text being typed must stay as it is.
        if (target != m_pendingId) {
            // KeepEntry() moves the list back to the edited row, which is why the target was noted
            // before. Afterwards the list goes on to the target, or stays on the edited row if the
            // entry was refused.
            const bool kept = KeepEntry(false);
            ScopedValue<bool> loading(m_loading, true);
            m_list->locate(QStringLiteral("Verlauf_ID"), kept ? target : m_pendingId);
            if (!kept)
                return;
        }
    }
    // With an entry pending the fields hold unsaved typing and must not be overwritten.
    if (m_mode == Mode::Edit && m_pending == Pending::None) {
        const bool row = m_list->active() && !m_list->isEmpty();
        m_ui->DBEdit_Datum->setText(row ? EntryTextOfDate(m_list->fieldByName(QStringLiteral("DateOfDatum")).asDate())
                                        : QString());
        m_ui->DBEdit_Bemerkung->setText(row ? m_list->fieldByName(QStringLiteral("Bemerkung")).asString() : QString());
    }
    UpdateControls();
}

void TFORM_DLG_REHAVERLAUF_EDIT::UpdateControls()
{
    const bool insert = m_mode == Mode::Insert;
    m_ui->Button_Bearbeiten->setChecked(!insert);
    m_ui->Button_Hinzufuegen->setChecked(insert);
    // A new entry has no row yet, so the grid is locked to keep the user from moving away from it.
    m_ui->DBGrid_Besuchsverlauf->setEnabled(!insert);
    const bool fields = insert ? m_pending == Pending::New : CurrentRowEditable();
    m_ui->DBEdit_Datum->setEnabled(fields);
    m_ui->DBEdit_Bemerkung->setEnabled(fields);
    // Follows m_changed, so it opens once KeepEntry() or DeleteCurrent() has altered the list, not
    // while text is being typed.
    m_ui->Button_Uebernehmen->setEnabled(m_changed);
    m_ui->Label_Teilnahmen->setText(QStringLiteral("Teilnahmen: %1").arg(m_list->active() ? m_list->recordCount() : 0));
}

void TFORM_DLG_REHAVERLAUF_EDIT::EntryEdited()
{
    // Only the first keystroke gets past this; after it, m_pendingId must keep naming the row
    // where the typing began.
    if (m_pending != Pending::None || m_mode != Mode::Edit || !CurrentRowEditable())
        return;
    m_pending = Pending::Existing;
    m_pendingId = m_list->fieldByName(QStringLiteral("Verlauf_ID")).asString();
}

QString TFORM_DLG_REHAVERLAUF_EDIT::NewTemporaryId() const
{
    // "##" and the workstation's tick count; a later one when two entries share a tick.
    QElapsedTimer clock;
    // The timer has to be started, or msecsSinceReference() has no defined value.
    clock.start();
    auto tick = static_cast<quint32>(clock.msecsSinceReference());
    QString id;
    do {
        // A tick of 255 gives "##000000FF". If the list already holds that id, the next tick is
        // tried until one is free.
        id = kTemporaryPrefix + QStringLiteral("%1").arg(tick++, 8, 16, QLatin1Char('0')).toUpper();
    } while (m_list->lookup(QStringLiteral("Verlauf_ID"), {id}, QStringLiteral("Verlauf_ID")).isValid());
    return id;
}

// ---------------------------------------------------------------- modes and entries

bool TFORM_DLG_REHAVERLAUF_EDIT::EndPending()
{
    // Changing the mode drops an unfinished new entry without asking; a change to an existing row
    // has to pass the checks in KeepEntry().
    if (m_pending == Pending::New) {
        m_pending = Pending::None;
        m_pendingId.clear();
        return true;
    }
    return KeepEntry(false);
}

bool TFORM_DLG_REHAVERLAUF_EDIT::SetEditMode()
{
    if (!EndPending()) {
        // The mode stays as it was, so the two mode buttons are set back to match it after the
        // click.
        UpdateControls();
        return false;
    }
    m_mode = Mode::Edit;
    ShowCurrentRow();
    return true;
}

bool TFORM_DLG_REHAVERLAUF_EDIT::SetInsertMode()
{
    // Pressing Insert again must not wipe what has been typed into the new entry.
    if (m_mode == Mode::Insert && m_pending == Pending::New)
        return true;
    if (!EndPending()) {
        UpdateControls();
        return false;
    }
    m_mode = Mode::Insert;
    {
        ScopedValue<bool> loading(m_loading, true);
        m_list->last();
    }
    StartNewEntry();
    // StartNewEntry() falls back to edit mode when the maximum is reached, so the mode tells
    // whether an entry was really opened.
    return m_mode == Mode::Insert;
}

void TFORM_DLG_REHAVERLAUF_EDIT::StartNewEntry()
{
    // Counts all listed rows, including those not saved yet: with a maximum of 50 and 50 rows no
    // further entry is opened.
    if (m_list->recordCount() >= m_limits.maximum) {
        // The mode is changed before the message appears, so the dialog behind it is already in a
        // consistent state.
        m_mode = Mode::Edit;
        ShowCurrentRow();
        ShowInfo(QStringLiteral("Die verordnete Anzahl Teilnahmen wurde erreicht"));
        return;
    }
    m_pending = Pending::New;
    m_pendingId.clear();
    m_ui->DBEdit_Datum->clear();
    m_ui->DBEdit_Bemerkung->clear();
    UpdateControls();
    m_ui->DBEdit_Datum->setFocus(Qt::OtherFocusReason);
}

bool TFORM_DLG_REHAVERLAUF_EDIT::EntryEmpty() const
{
    // Looks for a digit and not for an empty text, because a masked field can contain its
    // separators with nothing typed.
    static const QRegularExpression digit(QStringLiteral("\\d"));
    return !m_ui->DBEdit_Datum->text().contains(digit) && m_ui->DBEdit_Bemerkung->text().trimmed().isEmpty();
}

// Checks the pending entry and posts it to the list; the database is not touched. True means
// nothing is pending any more. On false the entry stays pending with its text, and the focus is in
// the date field. With `startNext` a new entry is opened right after, but only in insert mode.
bool TFORM_DLG_REHAVERLAUF_EDIT::KeepEntry(bool startNext)
{
    if (m_pending == Pending::None)
        return true;
    const bool isNew = m_pending == Pending::New;
    const QString datumText = m_ui->DBEdit_Datum->text();
    const QString bemerkung = m_ui->DBEdit_Bemerkung->text().trimmed();
    // A new visit is stored at midnight; an existing one keeps its time of day, since only the
    // date can be typed here.
    QTime time(0, 0);
    if (!isNew) {
        ScopedValue<bool> loading(m_loading, true);
        // The row is no longer in the list, so there is nothing left to change and the entry
        // counts as settled.
        if (!m_list->locate(QStringLiteral("Verlauf_ID"), m_pendingId)) {
            m_pending = Pending::None;
            return true;
        }
        time = m_list->fieldByName(QStringLiteral("Datum")).asDateTime().time();
    }
    const TypedDate read = ReadTypedDate(datumText, TwoDigitYears::Allowed);
    if (read.kind != TypedDate::Kind::Complete) {
        ShowError(read.kind == TypedDate::Kind::Empty ? QStringLiteral("Bitte ein Datum angeben")
                                                      : TypedDateMessage(datumText, read, TwoDigitYears::Allowed));
        m_ui->DBEdit_Datum->setFocus(Qt::OtherFocusReason);
        return false;
    }
    const QDate day = read.date;

    EntryDateCheck check;
    check.date = day;
    // Names the row being edited, so that its old date does not stand against the new one.
    check.verlaufId = isNew ? QString() : m_pendingId;
    check.billedUntil = m_limits.billedUntil;
    check.providedUntil = m_limits.providedUntil;
    check.issueDate = m_limits.issueDate;
    check.beforeIssueAllowed = m_ui->CheckBox_VorAusstellungsdatum->isChecked();
    check.onePerDay = m_ui->CheckBox_EinEintragProTag->isChecked();
    check.watchPerWeek = m_ui->CheckBox_AnzahlProWoche->isChecked();
    check.perWeek = m_limits.perWeek;
    check.noneInAdvance = m_ui->CheckBox_KeineImVoraus->isChecked();
    // Taken from the session's server date, so a wrong clock at the workstation does not shift the
    // limit.
    check.today = Session().serverDate();
    const Field& id = m_list->fieldByName(QStringLiteral("Verlauf_ID"));
    const Field& date = m_list->fieldByName(QStringLiteral("DateOfDatum"));
    // rowValue() reads by row number, so the current row, which edit() needs below, stays where it
    // is.
    for (int row = 0; row < m_list->recordCount(); ++row)
        check.rows.push_back({m_list->rowValue(row, id).toString(), m_list->rowValue(row, date).toDate()});
    const QString reason = CheckEntryDate(check);
    if (!reason.isEmpty()) {
        ShowError(QStringLiteral("Datum ungültig: ") + reason);
        m_ui->DBEdit_Datum->setFocus(Qt::OtherFocusReason);
        return false;
    }

    {
        ScopedValue<bool> loading(m_loading, true);
        if (isNew) {
            const QString id = NewTemporaryId();
            m_list->append();
            m_list->fieldByName(QStringLiteral("Verlauf_ID")).setValue(id);
            m_list->fieldByName(QStringLiteral("StandortID")).setValue(m_limits.standort);
            m_list->fieldByName(QStringLiteral("RKV_ID")).setValue(m_limits.rezeptId);
            // The same value PastVisitChange uses by default.
            m_list->fieldByName(QStringLiteral("Leistung")).setValue(2);
        } else {
            m_list->edit();
        }
        m_list->fieldByName(QStringLiteral("Datum")).setValue(QDateTime(day, time));
        // DateOfDatum comes from the query and does not follow Datum by itself. It has to be set
        // too, because grid, checks and the weekday fields all read it.
        m_list->fieldByName(QStringLiteral("DateOfDatum")).setValue(day);
        m_list->fieldByName(QStringLiteral("Bemerkung")).setValue(bemerkung.isEmpty() ? QVariant() : bemerkung);
        m_list->post();
    }
    // Must be cleared before ShowCurrentRow(), which would otherwise see an entry still pending
    // and leave the fields unfilled.
    m_pending = Pending::None;
    m_pendingId.clear();
    m_changed = true;
    if (m_mode == Mode::Insert && startNext)
        StartNewEntry();
    else
        ShowCurrentRow();
    return true;
}

void TFORM_DLG_REHAVERLAUF_EDIT::Escape()
{
    // Esc works in two steps: the first drops the pending entry and returns to edit mode, the next
    // one closes the dialog.
    if (m_pending == Pending::None) {
        CloseDialog();
        return;
    }
    m_pending = Pending::None;
    m_pendingId.clear();
    m_mode = Mode::Edit;
    ShowCurrentRow();
}

void TFORM_DLG_REHAVERLAUF_EDIT::DeleteCurrent()
{
    // Does nothing while an entry is pending; otherwise the row could vanish under a change that
    // is still being typed.
    if (m_mode != Mode::Edit || m_pending != Pending::None || !CurrentRowEditable())
        return;
    const QString id = m_list->fieldByName(QStringLiteral("Verlauf_ID")).asString();
    const bool stored = !id.startsWith(kTemporaryPrefix);
    // A stored visit goes only for an administrator; an entry typed here goes freely.
    if (stored && !IsAdministrator()) {
        (void)ConfirmDelete(0, false);
        return;
    }
    if (Dialogs().message(DlgType::Confirmation, {}, QStringLiteral("Eintrag löschen?"),
                          DlgButton::Yes | DlgButton::No) != DlgButton::Yes)
        return;
    // The row is copied before it is deleted, as its date is needed later for messages. An entry
    // never stored is not noted, because there is nothing to delete in the database.
    if (stored)
        m_deleted.push_back(CurrentRowChange(*m_list, PastVisitChange::Deleted, id));
    {
        ScopedValue<bool> loading(m_loading, true);
        m_list->deleteRecord();
    }
    m_changed = true;
    ShowCurrentRow();
}

void TFORM_DLG_REHAVERLAUF_EDIT::BeforeIssueToggled(bool checked)
{
    // Only switching the exception on needs an answer; anything but Ok takes the tick back.
    if (checked &&
        Dialogs().message(DlgType::Warning, {}, QStringLiteral("Einträge vor dem Ausstellungsdatum elauben?"),
                          DlgButton::Ok | DlgButton::Cancel) != DlgButton::Ok)
        m_ui->CheckBox_VorAusstellungsdatum->setChecked(false);
}

// ---------------------------------------------------------------- saving and closing

bool TFORM_DLG_REHAVERLAUF_EDIT::HasUnsavedChanges() const
{
    // A change begun on an existing row counts at once, while an opened but empty new entry does
    // not trigger the question on closing.
    return m_changed || m_pending == Pending::Existing || (m_pending == Pending::New && !EntryEmpty());
}

std::vector<PastVisitChange> TFORM_DLG_REHAVERLAUF_EDIT::CollectChanges()
{
    // Deleted rows are gone from the list, so they come from m_deleted; new and changed ones are
    // recognised by their update status. A row typed and deleted again in this dialog appears in
    // neither.
    std::vector<PastVisitChange> changes = m_deleted;
    ScopedValue<bool> loading(m_loading, true);
    const Bookmark here = m_list->bookmark();
    for (m_list->first(); !m_list->eof(); m_list->next()) {
        const UpdateStatus status = m_list->updateStatus();
        if (status != UpdateStatus::Inserted && status != UpdateStatus::Modified)
            continue;
        changes.push_back(CurrentRowChange(
            *m_list, status == UpdateStatus::Inserted ? PastVisitChange::New : PastVisitChange::Changed,
            m_list->fieldByName(QStringLiteral("Verlauf_ID")).asString()));
    }
    // The user's row is restored after the walk, provided the bookmark still points to one.
    if (m_list->bookmarkValid(here))
        m_list->gotoBookmark(here);
    return changes;
}

bool TFORM_DLG_REHAVERLAUF_EDIT::SaveChanges()
{
    // A new entry left empty is dropped; any other is kept with the checks.
    if (m_pending == Pending::New && EntryEmpty())
        m_pending = Pending::None;
    else if (!KeepEntry(false))
        return false;
    // Evaluated only after the pending entry is settled, so that the entry typed last is among the
    // collected changes. A refused entry has already returned false, which also keeps
    // CloseAsking() from closing.
    const PastVisitWriteResult result = WritePastVisits(m_limits.rezeptId, m_limits.standort, CollectChanges());
    for (const QString& error : result.errors)
        ShowError(error);
    // Never reset: one successful write is enough for the dialog to end as accepted, even if later
    // saves write nothing.
    if (result.written > 0)
        m_saved = true;
    LoadVisits();
    return true;
}

bool TFORM_DLG_REHAVERLAUF_EDIT::CloseDialog()
{
    // Answering Yes runs SaveChanges() first; Cancel or a refused entry leaves the dialog open.
    return CloseAsking(QStringLiteral("Änderungen übernehmen?"), DlgButton::Cancel, [this] { return SaveChanges(); });
}

bool TFORM_DLG_REHAVERLAUF_EDIT::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    // Enter on the number pad carries KeypadModifier and has to count as a plain key. Combinations
    // with Ctrl, Alt or Shift go on to the controls.
    const bool plain = key->modifiers() == Qt::NoModifier || key->modifiers() == Qt::KeypadModifier;
    if (!plain)
        return QDialog::eventFilter(watched, event);
    switch (key->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // A focused button answers Enter itself.
        if (qobject_cast<QPushButton*>(watched) || qobject_cast<QToolButton*>(watched))
            return false;
        // Enter keeps the entry and is swallowed, so it does not also press the dialog's default
        // button. In insert mode the next entry follows at once.
        RunAtScreenBoundary([this] { KeepEntry(true); });
        return true;
    case Qt::Key_Escape:
        // Caught here so that Escape() can drop a pending entry first; QDialog itself would go
        // straight to reject().
        RunAtScreenBoundary([this] { Escape(); });
        return true;
    case Qt::Key_Insert:
        RunAtScreenBoundary([this] { SetInsertMode(); });
        return true;
    default:
        return QDialog::eventFilter(watched, event);
    }
}

// ---------------------------------------------------------------- the entry point

bool ExecuteRehaverlaufEdit(const QString& rezeptId, int standort, int maximum, bool noneInAdvance, bool onePerDay,
                            const QDate& issueDate, bool watchPerWeek, int perWeek, const QDate& providedUntil,
                            const QDate& billedUntil, QWidget* parent)
{
    TFORM_DLG_REHAVERLAUF_EDIT dialog(parent);
    try {
        // Filled by position: the order has to match the members of Limits, where several
        // neighbours share a type and a swap would go unnoticed.
        dialog.Prepare({rezeptId, standort, maximum, noneInAdvance, onePerDay, issueDate, watchPerWeek, perWeek,
                        providedUntil, billedUntil});
    } catch (const DataError& e) {
        ShowError(e.message());
        return false;
    }
    RunModal(dialog);
    // Tells whether anything was written, however the dialog was closed, so the caller knows
    // whether its own data is out of date.
    return dialog.Saved();
}

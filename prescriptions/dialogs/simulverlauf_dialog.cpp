/*
 * Lets the user pick attendance days in a calendar, checks each against the prescription's rules
 * and collects them in a dataset until they are saved. LoadPrescription must come first: it sets
 * the limits that AddDay, Billed and UpdateStatus work with. Picked days carry SRC "0" and stored
 * visits "1"; deleted stored visits move to m_deleted. SaveList gathers new, changed and deleted
 * rows, writes them, reloads the list and puts back what failed. While m_loading is set, calendar
 * changes are ignored.
 */
#include "prescriptions/dialogs/simulverlauf_dialog.h"

#include <QAction>
#include <QCheckBox>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>
#include <QStatusBar>

#include <algorithm>

#include "components/calendar/month_calendar_collection.h"
#include "components/grid/db_grid.h"
#include "data/core/conversions.h"
#include "data/core/db_connection.h"
#include "data/core/dialogs.h"
#include "data/core/questions.h"
#include "data/core/scope_guard.h"
#include "data/core/sql_literals.h"
#include "data/dataset/dataset.h"
#include "data/domain/visit_records.h"
#include "prescriptions/dialogs/past_visit_dialog_parts.h"
#include "prescriptions/dialogs/past_visit_rules.h"
#include "prescriptions/dialogs/prescription_dialogs_sql.h"
#include "shell/frames/screen_boundary.h"
#include "shell/session/session_context.h"
#include "ui_simulverlauf_dialog.h"

namespace {

// Bounds PanelText and sets how many labels the constructor makes; UpdateStatus writes to index 4,
// so a smaller count would break it.
constexpr int kPanels = 5;

} // namespace

TFORM_DLG_SIMULVERLAUF::TFORM_DLG_SIMULVERLAUF(QWidget* parent)
    : PastVisitDialog(parent), m_ui(std::make_unique<Ui::TFORM_DLG_SIMULVERLAUF>())
{
    m_ui->setupUi(this);
    setObjectName(QStringLiteral("FORM_DLG_SIMULVERLAUF"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    // Taken once, so the rule on entries in advance uses the same day for as long as the dialog
    // lives.
    m_today = Session().today();

    for (int i = 0; i < kPanels; ++i) {
        auto* panel = new QLabel(m_ui->StatusBar_Rezept);
        panel->setObjectName(QStringLiteral("StatusPanel_%1").arg(i));
        // Panel 3 alone stretches and takes the spare width, which moves panel 4 to the right end.
        m_ui->StatusBar_Rezept->addWidget(panel, i == 3 ? 1 : 0);
        m_panels.push_back(panel);
    }

    TZorvDevMonthCalendarCollection* calendars = m_ui->ZorvDevMonthCalendarCollection_Teilnahmen;
    calendars->SetCalendarMode(TZorvDevMonthCalendarsMode::mccStandard);
    calendars->SetShowKW(true);
    calendars->SetShowNaviButtons(true);
    calendars->SetShowTodayLink(true);
    // LoadPrescription moves the calendars to another month with m_loading set; a change reported
    // meanwhile must not enter a day.
    connect(calendars, &TZorvDevMonthCalendarCollection::OnChange, this, [this](const QString& text) {
        if (!m_loading)
            RunAtScreenBoundary([this, text] { AddDay(text); });
    });

    // The list has to exist before SetupGrid, which connects the grid to it.
    m_list = new Dataset(this);
    m_list->setObjectName(QStringLiteral("ClientDataSet_Verlauf"));
    AddWeekdayFields(*m_list, QStringLiteral("DateofDatum"));
    connect(m_list, &Dataset::currentChanged, this, [this] { CurrentRowChanged(); });
    SetupGrid();

    connect(m_ui->Button_Uebernehmen, &QPushButton::clicked, this,
            [this] { RunAtScreenBoundary([this] { SaveList(); }); });
    connect(m_ui->Button_Schliessen, &QPushButton::clicked, this,
            [this] { RunAtScreenBoundary([this] { CloseDialog(); }); });
}

TFORM_DLG_SIMULVERLAUF::~TFORM_DLG_SIMULVERLAUF()
{
    // The dataset is a child of the dialog and is deleted only after this body, so the grid lets
    // go of it while both still exist.
    m_ui->DBGrid_Teilnahmen->SetDataSource(nullptr);
}

TZorvDevDbGrid* TFORM_DLG_SIMULVERLAUF::DBGrid_Teilnahmen() const
{
    return m_ui->DBGrid_Teilnahmen;
}

TZorvDevMonthCalendarCollection* TFORM_DLG_SIMULVERLAUF::Calendars() const
{
    return m_ui->ZorvDevMonthCalendarCollection_Teilnahmen;
}

QCheckBox* TFORM_DLG_SIMULVERLAUF::Option(int index) const
{
    // The order of this array is the meaning of the index: 0 is the weekly count, 4 is "none in
    // advance". Other values give nullptr.
    QCheckBox* const options[] = {m_ui->CheckBox_AnzahlProWoche, m_ui->CheckBox_VorAusstellungsdatum,
                                  m_ui->CheckBox_VorGenehmigungsdatum, m_ui->CheckBox_EineProTag,
                                  m_ui->CheckBox_KeineImVoraus};
    return index >= 0 && index < 5 ? options[index] : nullptr;
}

QString TFORM_DLG_SIMULVERLAUF::PanelText(int panel) const
{
    return panel >= 0 && panel < kPanels ? m_panels[static_cast<size_t>(panel)]->text() : QString();
}

void TFORM_DLG_SIMULVERLAUF::SetupGrid()
{
    TZorvDevDbGrid* grid = m_ui->DBGrid_Teilnahmen;
    SetUpPastVisitGrid(*grid, QStringLiteral("DateofDatum"), [this](const QDate& day) { return !Billed(day); });
    // Several rows can be chosen for deleting; the remark is typed in its cell.
    grid->SetOptions((grid->Options() & ~TDBGridOptions(TDBGridOption::dgRowSelect)) | TDBGridOption::dgMultiSelect |
                     TDBGridOption::dgEditing);
    // Only the starting state: CurrentRowChanged switches it for the current row. The date,
    // weekday and week columns are read-only by themselves, so the remark is what can be typed.
    grid->SetReadOnly(false);
    grid->BeginLoad();
    // This column has no field; it draws the row's index with at least two digits, such as 03.
    TZorvDevColumn* number = grid->Columns().Add(QString(), QStringLiteral("TN"), 34);
    number->SetDrawStyle(TZorvColumnDrawStyle::cdsIndex);
    number->SetIndexFormat(QStringLiteral("%2.2d"));
    grid->Columns().Add(QStringLiteral("DateofDatum"), QStringLiteral("Datum"), 80)->SetReadOnly(true);
    grid->Columns().Add(QStringLiteral("Bemerkung"), QStringLiteral("Bemerkung"), 360);
    grid->Columns().Add(QStringLiteral("WT"), QStringLiteral("WT"), 36)->SetReadOnly(true);
    grid->Columns().Add(QStringLiteral("KW"), QStringLiteral("KW"), 36)->SetReadOnly(true);
    grid->SetDataSource(m_list);
    grid->EndLoad();

    auto* remove = new QAction(QStringLiteral("Teilnahmen löschen"), grid);
    remove->setObjectName(QStringLiteral("Action_Teilnahmen_Loeschen"));
    remove->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Delete), QKeySequence(Qt::Key_Delete)});
    // The keys work only while the grid itself has the focus, so Delete pressed in a text field
    // elsewhere removes no rows.
    remove->setShortcutContext(Qt::WidgetShortcut);
    grid->addAction(remove);
    connect(remove, &QAction::triggered, this, [this] { RunAtScreenBoundary([this] { DeleteSelected(); }); });
}

// ---------------------------------------------------------------- loading

bool TFORM_DLG_SIMULVERLAUF::LoadPrescription(const QString& location, const QString& rezeptId)
{
    ScopedValue<bool> loading(m_loading, true);
    const SqlRows rows =
        Session().connection().select(JoinSqlLines(SqlPastVisitsPrescription(location.toInt(), rezeptId)));
    // Checked before any member is set: a prescription that is not found leaves the earlier state
    // untouched.
    if (rows.rows.size() != 1)
        return false;
    auto date = [&rows](const char* column) { return rows.value(0, QString::fromLatin1(column)).toDate(); };
    m_rezeptId = rezeptId;
    m_standort = location.toInt();
    m_rehasport = rezeptId.startsWith(QLatin1String("RR"));
    m_issueDate = date("Ausstellungsdatum");
    m_gueltigAb = date("gueltigAb");
    m_gueltigBis = date("gueltigBis");
    m_lastBilled = date("LetzteAR");
    // Stays invalid unless the row is marked as corrected, even if it has a Bereitgestellt date.
    m_correctedUntil = rows.value(0, QStringLiteral("korrigiert")).toInt() == 1 ? date("Bereitgestellt") : QDate();
    // The weekly number comes from a different column for each kind: the recommended one for "RR",
    // the approved one otherwise.
    m_perWeek = rows.value(0, m_rehasport ? QStringLiteral("EmpfAnzProWoche") : QStringLiteral("DurchfuehrungProWoche"))
                    .toInt();
    // Zero for other kinds, for which UpdateStatus shows no remaining count.
    m_approved = m_rehasport ? rows.value(0, QStringLiteral("Anzahl")).toInt() : 0;

    m_panels[0]->setText(QStringLiteral("ausgestellt: ") + DateToText(m_issueDate));
    m_panels[1]->setText(QStringLiteral("gültig: ") + DateToText(m_gueltigAb) + QStringLiteral(" - ") +
                         DateToText(m_gueltigBis));
    m_panels[2]->setText(m_lastBilled.isValid() ? QStringLiteral("LAR: ") + DateToText(m_lastBilled) : QString());
    // The calendars open at the date in TN_nach, or at today when there is none.
    const QDate first = date("TN_nach");
    Calendars()->SetFirstDate(first.isValid() ? first : m_today);
    LoadVisits();
    return true;
}

void TFORM_DLG_SIMULVERLAUF::LoadVisits()
{
    {
        ScopedValue<bool> loading(m_loading, true);
        // Reopening drops whatever was not saved, so SaveList copies its changes beforehand. The
        // order by Datum is set once the list is open, and last() then stands on the latest day.
        m_list->close();
        m_list->setCommandText(JoinSqlLines(SqlPastVisitsOfPrescription(m_standort, m_rezeptId)));
        m_list->setIndexFieldNames(QString());
        m_list->open();
        m_list->setIndexFieldNames(QStringLiteral("Datum"));
        m_list->fieldByName(QStringLiteral("DateofDatum")).setDisplayFormat(QStringLiteral("dd.mm.yyyy"));
        m_list->last();
    }
    // The reloaded list shows stored visits again, so old deletion notes would no longer fit it.
    m_deleted.clear();
    CurrentRowChanged();
    UpdateStatus();
}

// ---------------------------------------------------------------- the list

bool TFORM_DLG_SIMULVERLAUF::Billed(const QDate& day) const
{
    // The last billed day itself counts as billed: with 31.03. the 31st is locked and 01.04. is
    // free. Without a billed date nothing is locked.
    return m_lastBilled.isValid() && day <= m_lastBilled;
}

void TFORM_DLG_SIMULVERLAUF::CurrentRowChanged()
{
    // A billed row keeps its remark: no cell editing while it is current.
    const bool billed =
        m_list->active() && !m_list->isEmpty() && Billed(m_list->fieldByName(QStringLiteral("DateofDatum")).asDate());
    m_ui->DBGrid_Teilnahmen->SetReadOnly(billed);
}

void TFORM_DLG_SIMULVERLAUF::UpdateStatus()
{
    // Counts picked days that are not yet saved as well. With 50 approved, 12 rows give "38 / 50"
    // and 55 rows give "0 / 50".
    const int rows = m_list->active() ? m_list->recordCount() : 0;
    m_panels[4]->setText(m_rehasport
                             ? QStringLiteral("VRE: %1 / %2").arg(std::max(0, m_approved - rows)).arg(m_approved)
                             : QStringLiteral("FKT"));
}

bool TFORM_DLG_SIMULVERLAUF::AddDay(const QString& dateText)
{
    if (m_loading || !m_list->active())
        return false;
    // The calendar's text is tried in its full form first, then as a typed entry; text that is
    // neither adds nothing and shows no message.
    QDate day = QDate::fromString(dateText, QStringLiteral("dd.MM.yyyy"));
    if (!day.isValid())
        day = DateFromEntryText(dateText);
    if (!day.isValid())
        return false;
    // Ends a remark still being typed before the rows are read and a new one is appended.
    m_list->checkBrowseMode();

    AddDayCheck check;
    check.day = day;
    check.rehasport = m_rehasport;
    check.approved = m_approved;
    check.gueltigAb = m_gueltigAb;
    check.gueltigBis = m_gueltigBis;
    check.issueDate = m_issueDate;
    check.lastBilled = m_lastBilled;
    check.correctedUntil = m_correctedUntil;
    check.perWeek = m_perWeek;
    check.checkPerWeek = m_ui->CheckBox_AnzahlProWoche->isChecked();
    check.notBeforeIssue = m_ui->CheckBox_VorAusstellungsdatum->isChecked();
    check.notBeforeApproval = m_ui->CheckBox_VorGenehmigungsdatum->isChecked();
    check.onePerDay = m_ui->CheckBox_EineProTag->isChecked();
    check.notInAdvance = m_ui->CheckBox_KeineImVoraus->isChecked();
    check.today = m_today;
    const Field& datum = m_list->fieldByName(QStringLiteral("DateofDatum"));
    // Stored and freshly picked days both count, so the rules for one per day and for the weekly
    // number also see what is not yet saved.
    for (int row = 0; row < m_list->recordCount(); ++row)
        check.listed.push_back(m_list->rowValue(row, datum).toDate());

    // The leading :: calls the free function that judges the rules; without it the member of the
    // same name would be found.
    const AddDayResult result = ::AddDay(check);
    if (result.verdict == AddDayVerdict::Refuse) {
        ShowError(result.message);
        return false;
    }
    // The user may overrule this verdict; anything but Yes leaves the list unchanged.
    if (result.verdict == AddDayVerdict::AskTwice &&
        Dialogs().message(DlgType::Confirmation, {}, result.message, DlgButton::Yes | DlgButton::No) != DlgButton::Yes)
        return false;
    AppendPickedDay(day, QString());
    return true;
}

// Adds the day without checking any rule. AddDay checks beforehand, and SaveList uses this to put
// back days that had passed already.
void TFORM_DLG_SIMULVERLAUF::AppendPickedDay(const QDate& day, const QString& bemerkung)
{
    {
        ScopedValue<bool> loading(m_loading, true);
        m_list->append();
        // Marks the row as not stored: CollectChanges sends it as new, and DeleteSelected drops it
        // without a note in m_deleted.
        m_list->fieldByName(QStringLiteral("SRC")).setValue(QStringLiteral("0"));
        m_list->fieldByName(QStringLiteral("StandortID")).setValue(m_standort);
        m_list->fieldByName(QStringLiteral("RKV_ID")).setValue(m_rezeptId);
        // Both date fields are needed: Datum orders the list, DateofDatum is what the rules and
        // Billed read.
        m_list->fieldByName(QStringLiteral("Datum")).setValue(QDateTime(day, QTime(0, 0)));
        m_list->fieldByName(QStringLiteral("DateofDatum")).setValue(day);
        m_list->fieldByName(QStringLiteral("Leistung")).setValue(2);
        m_list->fieldByName(QStringLiteral("Bemerkung")).setValue(bemerkung.isEmpty() ? QVariant() : bemerkung);
        m_list->post();
    }
    CurrentRowChanged();
    UpdateStatus();
}

void TFORM_DLG_SIMULVERLAUF::DeleteSelected()
{
    if (!m_list->active() || m_list->isEmpty())
        return;
    m_list->checkBrowseMode();
    std::vector<int> rows;
    if (QItemSelectionModel* selection = m_ui->DBGrid_Teilnahmen->selectionModel()) {
        for (const QModelIndex& index : selection->selectedRows())
            rows.push_back(index.row());
    }
    // Without a marked row the deletion applies to the current one.
    if (rows.empty())
        rows.push_back(m_list->currentViewRow());
    std::sort(rows.begin(), rows.end());

    const Field& datum = m_list->fieldByName(QStringLiteral("DateofDatum"));
    const Field& src = m_list->fieldByName(QStringLiteral("SRC"));
    bool stored = false;
    // All rows are checked before the first is deleted, so a single billed day among them stops
    // the whole deletion.
    for (const int row : rows) {
        if (Billed(m_list->rowValue(row, datum).toDate())) {
            ShowError(QStringLiteral("Teilnahmen im abgerechneten Zeitraum können nicht gelöscht werden!"));
            return;
        }
        stored = stored || m_list->rowValue(row, src).toString() == QLatin1String("1");
    }
    // Picked days go freely; a stored visit only with the right to delete visits.
    const bool allowed = !stored || Session().may(Right::DeleteVisits);
    // The counted question is for several rows the user may delete; a single row, or a stored one
    // without the right, goes through ConfirmDelete.
    if (rows.size() == 1 || !allowed) {
        if (!ConfirmDelete(0, allowed))
            return;
    } else if (!AskYesNo(QStringLiteral("Die %1 markierten Teilnahmen löschen?").arg(rows.size()))) {
        return;
    }

    ScopedValue<bool> loading(m_loading, true);
    // From the last row backwards, so the earlier positions stay.
    for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
        // View rows count from 0 and record numbers from 1, so row 4 is record 5. The field src
        // then reads from that record.
        m_list->setRecNo(*it + 1);
        // Noted before deleteRecord, because the change is built from the current row. Picked days
        // need no note, as the database does not know them.
        if (src.asString() == QLatin1String("1"))
            m_deleted.push_back(CurrentRowChange(*m_list, PastVisitChange::Deleted,
                                                 m_list->fieldByName(QStringLiteral("Verlauf_ID")).asString()));
        m_list->deleteRecord();
    }
    // The marks are positions and would otherwise fall on the rows that moved up.
    if (QItemSelectionModel* selection = m_ui->DBGrid_Teilnahmen->selectionModel())
        selection->clearSelection();
    CurrentRowChanged();
    UpdateStatus();
}

// ---------------------------------------------------------------- saving and closing

bool TFORM_DLG_SIMULVERLAUF::HasUnsavedChanges() const
{
    // Failed deletions return to m_deleted after a save, so they still count as unsaved here.
    return !m_deleted.empty() || (m_list->active() && m_list->changeCount() > 0);
}

std::vector<PastVisitChange> TFORM_DLG_SIMULVERLAUF::CollectChanges()
{
    // Deletions come first in the result, ahead of the new and changed rows.
    std::vector<PastVisitChange> changes = m_deleted;
    ScopedValue<bool> loading(m_loading, true);
    const Field& src = m_list->fieldByName(QStringLiteral("SRC"));
    for (m_list->first(); !m_list->eof(); m_list->next()) {
        // A picked day is sent in any case, edited or not; a stored visit only when it was
        // modified. The loop leaves the list at its end, and SaveList reloads it afterwards.
        const bool picked = src.asString() == QLatin1String("0");
        if (!picked && m_list->updateStatus() != UpdateStatus::Modified)
            continue;
        // A picked day has no id yet: its position in the list stands in.
        changes.push_back(CurrentRowChange(*m_list, picked ? PastVisitChange::New : PastVisitChange::Changed,
                                           picked ? QStringLiteral("#%1").arg(m_list->recNo())
                                                  : m_list->fieldByName(QStringLiteral("Verlauf_ID")).asString()));
    }
    return changes;
}

// Works on a copy of the changes: write, show the errors, reload, then restore the failed entries.
// With three changes of which one fails, two come back from the database and one stays pending,
// and the result is false.
bool TFORM_DLG_SIMULVERLAUF::SaveList()
{
    if (!m_list->active())
        return true;
    m_list->checkBrowseMode();
    const std::vector<PastVisitChange> changes = CollectChanges();
    if (changes.empty())
        return true;
    const PastVisitWriteResult result = WritePastVisits(m_rezeptId, m_standort, changes);
    // Set even when other entries failed, since the stored data has changed already.
    if (result.written > 0)
        m_saved = true;
    for (const QString& error : result.errors)
        ShowError(error);

    LoadVisits();
    // What failed stays in the list as not yet saved.
    ScopedValue<bool> loading(m_loading, true);
    for (const PastVisitChange& change : changes) {
        // Matched by the id given in CollectChanges, for a picked day the "#" text. The copy still
        // holds it, although positions may differ after the reload.
        if (!result.failedIds.contains(change.verlaufId))
            continue;
        switch (change.kind) {
        case PastVisitChange::New:
            AppendPickedDay(change.datum.date(), change.bemerkung);
            break;
        case PastVisitChange::Changed:
            if (m_list->locate(QStringLiteral("Verlauf_ID"), change.verlaufId)) {
                m_list->edit();
                // Only the remark is put back, as it is the one column open for typing. Editing
                // the reloaded row marks it as modified, so the next save sends it again.
                m_list->fieldByName(QStringLiteral("Bemerkung")).setValue(change.bemerkung);
                m_list->post();
            }
            break;
        case PastVisitChange::Deleted:
            if (m_list->locate(QStringLiteral("Verlauf_ID"), change.verlaufId))
                m_list->deleteRecord();
            // LoadVisits emptied m_deleted, so the deletion is noted anew and the next save tries
            // it again, even if the row was not found in the list.
            m_deleted.push_back(change);
            break;
        }
    }
    UpdateStatus();
    return result.failedIds.isEmpty();
}

bool TFORM_DLG_SIMULVERLAUF::CloseDialog()
{
    // SaveList is handed in as the saving step; its false result tells the caller that entries are
    // still pending.
    return CloseAsking(QStringLiteral("Änderungen speichern?"), DlgButton::Abort, [this] { return SaveList(); });
}

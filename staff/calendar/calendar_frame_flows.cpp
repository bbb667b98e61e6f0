/*
 * Turns user gestures on appointments into checked database writes and brings the screen up to
 * date afterwards. Scheduler events, the New button, the list menu, double clicks and keys in the
 * list end in the same few flows; a list gesture first looks up the scheduler item of its row.
 * Deleting takes two calls that share m_deleteAnswer and m_pendingDelete, so the question has to
 * run before the write. Editing gathers the values from the m_termin dataset, saves them as one
 * record and reloads. A successful move changes just its own item or list row, without a full
 * load.
 */
#include <QEvent>
#include <QKeyEvent>
#include <QLocale>
#include <QMenu>
#include <QToolButton>

#include <algorithm>

#include "components/grid/db_grid.h"
#include "components/scheduler/scheduler.h"
#include "components/scheduler/scheduler_dialogs.h"
#include "components/scheduler/scheduler_item.h"
#include "data/core/db_connection.h"
#include "data/core/db_error.h"
#include "data/core/dialogs.h"
#include "data/core/scope_guard.h"
#include "shell/frames/screen_boundary.h"
#include "shell/session/session_context.h"
#include "staff/calendar/calendar_frame.h"
#include "staff/calendar/calendar_rights.h"
#include "staff/calendar/termin_dialog.h"
#include "ui_calendar_frame.h"

// The appointment flows of the frame: new and edit with the appointment dialog, move and stretch,
// and delete, each under the rights of the appointment's calendar and its lock.

namespace {

// Also shown for course rows, locked items and list rows without a scheduler item, not just for a
// missing grant.
const QString kNoEditRight = QStringLiteral("Keine Rechte zum Bearbeiten des Termins!");
const QString kNoDeleteRight = QStringLiteral("Keine Rechte zum Löschen des Termins!");
// The text says the view has been refreshed, so LoadTermine has to run before this is shown.
const QString kTerminGone = QStringLiteral("Der Termin wurde zwischenzeitlich an einem anderen Arbeitsplatz geändert "
                                           "oder gelöscht.\nIhre Änderung wurde nicht gespeichert, die Terminansicht "
                                           "ist aktualisiert.");

} // namespace

// Decides whether a drag may begin. A missing right is the one refusal with a message from here;
// an item that is null, locked or without an id is turned down silently, before any query runs.
bool TFRAME_Kalender_MA::MayMoveTermin(TZorvDevSchedulerItem* item)
{
    if (!item || !item->TerminData() || item->Locked() || item->TerminData()->TerminID.isEmpty())
        return false;
    const SessionContext context = Session();
    const QString terminId = item->TerminData()->TerminID;
    if (!HasTerminRight(context, TerminRight::Bearbeiten, terminId)) {
        ShowPlain(kNoEditRight);
        return false;
    }
    // Another desk's lock names its user; a lock of this user (an open dialog) refuses silently.
    return !TerminLocked(context, terminId);
}

// Writes the new times that the item's data already carries, then follows one of four results:
// reload when the appointment is gone, take over the new id of a series occurrence, patch the list
// row of a single appointment, or leave the list as it is.
void TFRAME_Kalender_MA::SaveMovedItem(TZorvDevSchedulerItem* item)
{
    if (!item || !item->TerminData())
        return;
    // A reference, not a copy: the id assigned further down has to reach the item itself.
    TZorvDevTerminData& data = *item->TerminData();
    const MovedTerminResult result = SaveMovedTermin(Session(), {data.TerminID,
                                                                 data.SourceID,
                                                                 {data.SerienID, data.SeriePos, data.SerieTerminID},
                                                                 data.Datum,
                                                                 data.ZeitStart,
                                                                 data.ZeitEnde,
                                                                 data.NextRemember});
    // The load builds the items anew, so neither item nor data may be touched after it.
    if (result.gone) {
        LoadTermine();
        ShowWarning(kTerminGone);
        return;
    }
    // The moved occurrence goes on under the id the save returned. The item takes it over so that
    // a later move, edit or delete addresses that record and not the former one.
    if (result.isSerieEx) {
        // The replacement is listed with its own values after the next load.
        data.TerminID = result.terminId;
        item->SetIsSerieEx(true);
        item->update();
        return;
    }
    // The edit below works on the list's current row, so it may run only once the row of this item
    // has been found.
    if (!result.singleUpdated || !LocateListRow(item))
        return;
    // The appointment itself is already saved here. A failure concerns the displayed list alone,
    // so it is reported and does not pass on as a failed move.
    try {
        m_list.edit();
        m_list.fieldByName(QStringLiteral("Datum")).setValue(data.Datum);
        m_list.fieldByName(QStringLiteral("Zeit_Start")).setValue(data.ZeitStart);
        m_list.fieldByName(QStringLiteral("Zeit_Ende")).setValue(data.ZeitEnde);
        m_list.post();
    } catch (const DataError&) {
        ShowPlain(QStringLiteral("Fehler beim Aktualisieren der Terminliste!"));
    }
}

// Checks the right, takes the lock and asks. True lets the deletion go on, and by then
// m_deleteAnswer and m_pendingDelete hold what AfterDeleteTermin needs, since that method receives
// just the id.
bool TFRAME_Kalender_MA::BeforeDeleteTermin(TZorvDevSchedulerItem* item)
{
    // 2 means cancelled in the series question. A plain appointment keeps this value even after a
    // yes, and AfterDeleteTermin then takes its last branch, the single deletion.
    m_deleteAnswer = 2;
    if (!item || !item->TerminData())
        return false;
    const TZorvDevTerminData& data = *item->TerminData();
    if (data.TerminID.isEmpty())
        return false;
    const SessionContext context = Session();
    if (!HasTerminRight(context, TerminRight::Loeschen, data.TerminID)) {
        ShowPlain(kNoDeleteRight);
        return false;
    }
    if (!LockTermin(context, data.TerminID))
        return false;
    // Created after the lock was obtained, so a refused lock is not released here. It frees the
    // lock on each return below, whatever the user answers.
    const ScopeGuard unlock([&] { UnlockTermin(context, data.TerminID); });
    // Copied by value, because the scheduler has removed the item when AfterDeleteTermin runs.
    m_pendingDelete = {data.TerminID, data.SourceID, {data.SerienID, data.SeriePos, data.SerieTerminID}, data.Datum};
    // Occurrences of source ST, and appointments whose id is found in the SerienEx table, get the
    // series question instead of the plain yes or no.
    if (data.SourceID == QLatin1String("ST") ||
        TerminExistsIn(context.connection(), TerminTable::SerienEx, data.TerminID)) {
        m_deleteAnswer = SerienTerminDialog(1);
        return m_deleteAnswer != 2;
    }
    QStringList lines{QStringLiteral("Folgender Termin wird entfernt:"), QString()};
    if (!data.Bezeichnung.trimmed().isEmpty())
        lines << QLatin1Char('"') + data.Bezeichnung + QLatin1Char('"');
    // The German locale is set explicitly so that the names of day and month fit the German text
    // on any system setting.
    lines << QLocale(QLocale::German).toString(data.Datum, QStringLiteral("dddd, dd. MMMM yyyy"))
          << QStringLiteral("Uhrzeit: ") + data.ZeitStart.toString(QStringLiteral("hh:mm")) + QStringLiteral(" - ") +
                 data.ZeitEnde.toString(QStringLiteral("hh:mm")) + QStringLiteral(" Uhr")
          << QString() << QStringLiteral("Sind Sie sicher, dass dieser Termin gelöscht werden soll?");
    return AskYesNo(lines.join(QLatin1Char('\n')));
}

// Carries out the deletion confirmed in BeforeDeleteTermin and then reloads. It relies on the
// answer and the pending record of that call, so it must not run without it.
void TFRAME_Kalender_MA::AfterDeleteTermin(const QString& terminId)
{
    const PendingDelete pending = m_pendingDelete;
    const bool written = RunAtScreenBoundary([&] {
        DbConnection& db = Session().connection();
        // For source ST, 6 removes the one occurrence and 7 cuts the series at the date of the
        // clicked occurrence. Everything else is a single deletion, such as source KA with the
        // answer still at 2.
        if (m_deleteAnswer == 6 && pending.sourceId == QLatin1String("ST"))
            (void)DeleteSerieOccurrence(db, terminId, pending);
        else if (m_deleteAnswer == 7 && pending.sourceId == QLatin1String("ST"))
            (void)CutSerie(db, pending.serie.serienId, pending.datum);
        else
            (void)DeleteSingleTermin(db, terminId);
    });
    // The boundary returns false when the write failed. The extra message is for the series cut
    // alone.
    if (!written && m_deleteAnswer == 7)
        ShowPlain(QStringLiteral("Fehler beim Ändern der Terminserie!"));
    // Also after a failed write: the scheduler has removed the item already.
    RunAtScreenBoundary([this] { LoadTermine(); });
}

// Deletes the appointment of the current list row by way of its scheduler item, so that the list
// and the scheduler share one delete flow with the same questions.
void TFRAME_Kalender_MA::DeleteListTermin()
{
    if (!m_list.active() || m_list.isEmpty())
        return;
    // Tested before the item lookup, so that course rows get the hint to the course administration
    // and not the general refusal.
    if (m_list.fieldByName(QStringLiteral("Kalender_ID")).asString() == QLatin1String("KURSE")) {
        ShowPlain(QStringLiteral("Das Löschen von Kursterminen ist nur über die Kursverwaltung möglich!"));
        return;
    }
    TZorvDevScheduler* s = m_ui->ZorvDevScheduler_MA;
    // The id alone does not settle which occurrence of a series is meant, so the position in the
    // series is part of the search.
    TZorvDevSchedulerItem* item = s->FindTermin(m_list.fieldByName(QStringLiteral("Termin_ID")).asString(),
                                                m_list.fieldByName(QStringLiteral("SeriePos")).asInteger());
    if (!item || item->Locked()) {
        ShowPlain(kNoDeleteRight);
        return;
    }
    // The scheduler runs the delete flow, which checks the right.
    s->DeleteTermin(item);
}

// Binds the gestures to the flows. Call it once, after the widgets and the list menu exist:
// connect adds to what is there, and a second call would run each connected flow twice per click.
void TFRAME_Kalender_MA::setUpEditFlows()
{
    TZorvDevScheduler* s = ZorvDevScheduler_MA();
    // Builds a handler for a new appointment. The flag is copied into the handler: a double click
    // starts from the span selected in the scheduler, the popup entry from the next five-minute
    // mark.
    const auto fresh = [this](bool fromSelection) {
        return [this, fromSelection](QObject*) { RunAtScreenBoundary([&] { EditTermin(nullptr, fromSelection); }); };
    };
    s->OnDataFromDblClick = fresh(true);
    s->OnPopupMenuTerminAdd = fresh(false);
    // Goes through editItem and not straight to EditTermin, because the right is checked there.
    const auto edit = [this](TZorvDevSchedulerItem* item) { RunAtScreenBoundary([&] { editItem(item); }); };
    s->OnTerminDblClick = edit;
    s->OnPopupMenuTerminEdit = edit;
    connect(ToolButton_New(), &QToolButton::clicked, this,
            [this] { RunAtScreenBoundary([this] { EditTermin(nullptr); }); });

    // The entries are addressed by position, so the menu must already hold at least three, with
    // new first and edit second. A change of their order has to be followed here.
    const QList<QAction*> entries = m_listMenu->actions();
    connect(entries.at(0), &QAction::triggered, this, [this] { RunAtScreenBoundary([this] { EditTermin(nullptr); }); });
    connect(entries.at(1), &QAction::triggered, this, [this] { RunAtScreenBoundary([this] { EditListTermin(); }); });
    // Evaluated at each opening, since the list may have been emptied or filled by a load in
    // between.
    connect(m_listMenu, &QMenu::aboutToShow, this, [this, entries] {
        const bool rows = m_list.active() && !m_list.isEmpty();
        entries.at(1)->setEnabled(rows);
        entries.at(2)->setEnabled(rows);
    });
    TZorvDevDbGrid* grid = ZorvDevDbGrid_TerminListe();
    grid->OnDblClick = [this](QObject*) { RunAtScreenBoundary([this] { EditListTermin(); }); };
    grid->OnCellsDblClick = grid->OnDblClick;
    // Without the filter the key handling in eventFilter would not see the grid's keys.
    grid->installEventFilter(this);
}

// Gives the list its keys: Return or Enter edits, Delete deletes. Returning true swallows the key,
// so the grid does not act on it as well; other events go on to the base class.
bool TFRAME_Kalender_MA::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == ZorvDevDbGrid_TerminListe() && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Keys of the number pad carry KeypadModifier, so both states count as a plain key.
        // Combinations such as Ctrl+Delete pass through.
        if (key->modifiers() == Qt::NoModifier || key->modifiers() == Qt::KeypadModifier) {
            if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
                RunAtScreenBoundary([this] { EditListTermin(); });
                return true;
            }
            if (key->key() == Qt::Key_Delete) {
                RunAtScreenBoundary([this] { DeleteListTermin(); });
                return true;
            }
        }
    }
    return TFRAME_DEFAULT_FORM_ZorvDevCtrl::eventFilter(watched, event);
}

TZorvDevTerminData TFRAME_Kalender_MA::InitNewTerminData() const
{
    TZorvDevTerminData data;
    // The server's clock is used, so a wrong clock at the desk does not shift the suggested time.
    const QDateTime now = Session().serverNow();
    data.SourceID = QStringLiteral("KA");
    data.Datum = now.date();
    // The next five minutes, never before now; the day's last start is 23:55.
    const int seconds = now.time().msecsSinceStartOfDay() / 1000;
    // 10:02 is 36120 seconds; plus 299 and divided by 300 gives 121, times 5 is 605 minutes, so
    // 10:05. An exact 10:05 stays 10:05. At 23:58 the result would be 1440 minutes, which is no
    // valid QTime, and the cap makes it 1435.
    const int minutes = std::min((seconds + 299) / 300 * 5, 23 * 60 + 55);
    data.ZeitStart = QTime(minutes / 60, minutes % 60);
    data.ZeitEnde = data.ZeitStart.addSecs(60 * 60);
    data.Bezeichnung = QStringLiteral("Neuer Termin");
    return data;
}

// The gate before editing an existing appointment. The null test matters because EditTermin takes
// a missing item for the wish to create a new one, and EditTermin does not check the right itself.
void TFRAME_Kalender_MA::editItem(TZorvDevSchedulerItem* item)
{
    if (!item || !item->TerminData())
        return;
    // Course times and appointments without an id belong to no calendar of this frame.
    if (item->Locked() || item->TerminData()->TerminID.isEmpty() ||
        !HasTerminRight(Session(), TerminRight::Bearbeiten, item->TerminData()->TerminID)) {
        ShowPlain(kNoEditRight);
        return;
    }
    EditTermin(item);
}

// Runs a new or an existing appointment from the dialog to the save. Without an item it creates,
// with one it edits under the lock; callers have checked the right before. Each return ahead of
// SaveTerminEdit leaves the database values as they were.
void TFRAME_Kalender_MA::EditTermin(TZorvDevSchedulerItem* item, bool fromSelection)
{
    const bool editMode = item && item->TerminData();
    // A copy of its own, because the reload at the end replaces the items while the cleanup still
    // needs the id.
    TZorvDevTerminData data;
    if (editMode)
        item->TerminData()->Assign(&data);
    else if (fromSelection)
        ZorvDevScheduler_MA()->GetSelectionTerminData(&data);
    else
        data = InitNewTerminData();
    const SessionContext context = Session();
    // The lock holder's name is in the lock message.
    if (editMode && !LockTermin(context, data.TerminID))
        return;
    // Runs on each way out from here, also when an exception passes. This method does not post
    // m_termin; the values go through SaveTerminEdit, so the open record is cancelled even after a
    // successful save. The guard is declared after data and context and thus ends before them.
    const ScopeGuard cleanup([&] {
        if (m_termin.state() == DatasetState::Edit || m_termin.state() == DatasetState::Insert)
            m_termin.cancel();
        if (editMode)
            UnlockTermin(context, data.TerminID);
    });
    TerminEdit edit;
    {
        // The inner block ends the dialog before the fields are read. What the dialog alone knows,
        // the series flag and the segments, has to be fetched inside it.
        TFORM_DLG_Termin dialog(this, editMode ? TFORM_DLG_Termin::ModeEdit : TFORM_DLG_Termin::ModeNew, data,
                                m_termin);
        // Another desk may have deleted it: the loading error has been shown, the view is stale.
        if (editMode && !dialog.Loaded()) {
            LoadTermine();
            return;
        }
        // An accepted dialog is not enough: without a record in edit or insert state there are no
        // entered values to read.
        if (RunModal(dialog) != QDialog::Accepted ||
            (m_termin.state() != DatasetState::Edit && m_termin.state() != DatasetState::Insert))
            return;
        edit.isSerie = dialog.IsSerie();
        edit.segments = dialog.Segments();
    }
    m_termin.updateRecord();
    const auto field = [this](const char* name) -> const Field& { return m_termin.fieldByName(QLatin1String(name)); };
    edit.isNew = !editMode;
    edit.terminId = editMode ? data.TerminID : QString();
    edit.sourceId = field("Source_ID").asString();
    // Taken from the opened item and not from the dataset, as these keys tell which occurrence the
    // user picked.
    edit.serie = {data.SerienID, data.SeriePos, data.SerieTerminID};
    edit.values.kalenderId = field("Kalender_ID").asString();
    edit.values.bezeichnung = field("Bezeichnung").asString();
    edit.values.beschreibung = field("Beschreibung").asString();
    edit.values.ort = field("Ort").asString();
    edit.values.datum = field("Datum").value().toDate();
    edit.values.start = field("Zeit_Start").value().toTime();
    edit.values.ende = field("Zeit_Ende").value().toTime();
    edit.values.nextRemember = field("NextRemember").asDateTime();
    edit.serieIntervall = field("SerieIntervall").asInteger();
    edit.gueltigBis = field("GueltigBis").value().toDate();
    // Only an existing occurrence of a series asks further. If it is still a series, the user
    // picks between this occurrence and the series; if the repetition was switched off, the loss
    // of the whole series has to be confirmed.
    if (editMode && edit.sourceId == QLatin1String("ST")) {
        if (edit.isSerie) {
            switch (SerienTerminDialog(0)) {
            case SerienAnswerThis:
                edit.choice = SerieChoice::ThisOccurrence;
                break;
            case SerienAnswerSeries:
                if (Dialogs().message(DlgType::Warning, {},
                                      QStringLiteral("Wenn Sie fortfahren, gehen alle Änderungen dieser Serie ab dem "
                                                     "gewählten Zeitpunkt verloren!\n\nSind Sie sicher, dass die "
                                                     "Serie geändert werden soll?"),
                                      DlgButton::Yes | DlgButton::No) != DlgButton::Yes)
                    return;
                edit.choice = SerieChoice::ChangeSeries;
                break;
            // Any other answer ends the flow before the save, and the guard gives back record and
            // lock.
            default:
                return;
            }
        } else if (Dialogs().message(DlgType::Warning, {},
                                     QStringLiteral("Die Wiederholung einer Terminserie wurde ausgeschaltet.\nAlle zu "
                                                    "dieser Serie gehörenden Termine gehen verloren!\n\nSind Sie "
                                                    "sicher, das die gesamte Serie gelöscht werden soll?"),
                                     DlgButton::Yes | DlgButton::No) != DlgButton::Yes) {
            return;
        }
    }
    const TerminEditResult saved = SaveTerminEdit(context, edit);
    m_lastSavedTerminId = saved.terminId;
    // Runs after a save and after a lost appointment alike. The item pointer must not be used from
    // here on.
    LoadTermine();
    if (saved.gone)
        ShowWarning(kTerminGone);
}

// Edits the appointment of the current list row through its scheduler item and then returns the
// list to that row.
void TFRAME_Kalender_MA::EditListTermin()
{
    if (!m_list.active() || m_list.isEmpty())
        return;
    if (m_list.fieldByName(QStringLiteral("Kalender_ID")).asString() == QLatin1String("KURSE")) {
        ShowPlain(kNoEditRight);
        return;
    }
    // The keys are read before editing, because the reload moves the list away from this row.
    const QString terminId = m_list.fieldByName(QStringLiteral("Termin_ID")).asString();
    const QString serienId = m_list.fieldByName(QStringLiteral("Serien_ID")).asString();
    const int seriePos = m_list.fieldByName(QStringLiteral("SeriePos")).asInteger();
    TZorvDevSchedulerItem* item = ZorvDevScheduler_MA()->FindTermin(terminId, seriePos);
    if (!item) {
        ShowPlain(kNoEditRight);
        return;
    }
    editItem(item);
    // The flow has loaded every item anew: stand on the row the item had.
    if (!m_list.active())
        return;
    // A position of 0 or less is an appointment outside a series and its id suffices; position 3
    // needs id, series and position together. A row that no longer exists is simply not found,
    // which is accepted.
    if (seriePos <= 0)
        (void)m_list.locate(QStringLiteral("Termin_ID"), terminId);
    else
        (void)m_list.locate(QStringLiteral("Termin_ID;Serien_ID;SeriePos"), {terminId, serienId, seriePos});
}

// What the front desk does with a row of the day list: check-out (through DayListCheckOut), room
// and locker, deletion and the dialogs of the row's customer.
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QTimer>

#include "attendance/common/attendance_links.h"
#include "attendance/daylist/daylist_checkout.h"
#include "attendance/daylist/daylist_frame.h"
#include "attendance/daylist/daylist_rules.h"
#include "attendance/daylist/daylist_sql.h"
#include "attendance/followup/followup_checkin_dialog.h"
#include "attendance/history/visit_history_dialog.h"
#include "attendance/remarks/remarks_dialog.h"
#include "components/grid/db_grid.h"
#include "data/core/db_connection.h"
#include "data/core/db_error.h"
#include "data/core/dialogs.h"
#include "data/core/questions.h"
#include "data/core/scope_guard.h"
#include "data/dataset/dataset.h"
#include "data/dataset/dataset_helpers.h"
#include "data/domain/domain_records.h"
#include "data/domain/domain_sql.h"
#include "data/domain/visit_records.h"
#include "data/domain/visit_writers.h"
#include "shell/frames/screen_boundary.h"
#include "shell/session/session_context.h"
#include "shell/window/main_window_services.h"
#include "ui_daylist_frame.h"

namespace {

// The room column shows a name, while the value written belongs to Umkleide_ID; EditCell
// translates between the two. The locker column is shown and written under the same field name.
const QString RoomColumn = QStringLiteral("Umkleideraum");
const QString LockerColumn = QStringLiteral("Schrank_ID");

bool isChoiceColumn(const TZorvDevColumn* column)
{
    return column && (column->FieldName() == RoomColumn || column->FieldName() == LockerColumn);
}

} // namespace

QString TFRAME_TAGESLISTE::current(const char* fieldName) const
{
    // A closed or empty list gives an empty string instead of a field access, so a caller that
    // needs a real id has to check for a row itself.
    if (!m_rows->active() || m_rows->isEmpty())
        return {};
    return m_rows->fieldByName(QLatin1String(fieldName)).asString();
}

// ---------------------------------------------------------------- writing a row

bool TFRAME_TAGESLISTE::postRow()
{
    try {
        m_rows->post();
        return true;
    } catch (const AbortOperation&) {
        // A failed post can leave the row in edit state. Cancelling drops the rejected values and
        // brings the dataset back to Browse, which closeChooser and the focus handling require
        // before they end an edit. An abort ends here without a message.
        if (m_rows->state() != DatasetState::Browse)
            m_rows->cancel();
        return false;
    } catch (const DataError& e) {
        if (m_rows->state() != DatasetState::Browse)
            m_rows->cancel();
        // The list is read again, so it shows what the database holds.
        ShowError(QStringLiteral("Die Tagesliste konnte nicht gespeichert werden:\n") + e.message());
        // The reload follows at once, so a refresh that was still waiting is no longer needed.
        m_refreshPending = false;
        LoadDayList(true);
        return false;
    }
}

void TFRAME_TAGESLISTE::ToggleCheckOut()
{
    m_checkOut->Toggle();
}

void TFRAME_TAGESLISTE::SetCheckOutTime(const QDateTime& time)
{
    m_checkOut->SetTime(time);
}

int TFRAME_TAGESLISTE::CheckOutCustomer(const QString& kundenId, const QDateTime& time)
{
    return m_checkOut->CheckOutCustomer(kundenId, time);
}

// ---------------------------------------------------------------- room and locker

bool TFRAME_TAGESLISTE::UpdateEditOptions(bool rowChange)
{
    // Done before the conditions are checked, so a chooser does not stay open over a cell that is
    // no longer the selected one, even when the answer is false.
    closeChooser();
    TZorvDevDbGrid* grid = m_ui->ZorvDevDbGrid_Tagesliste;
    // The order matters: the row's field is read only after the list is known to be open and not
    // empty. A row already checked out keeps its room and locker, and a row change in progress
    // refuses the edit in every case.
    const bool allowed = !m_readOnly && m_loaded && m_rows->active() && !m_rows->isEmpty() &&
                         isChoiceColumn(grid->SelectedColumn()) &&
                         m_rows->fieldByName(QStringLiteral("Ausgecheckt")).asInteger() == 0 && !rowChange;
    if (!allowed)
        return false;
    try {
        SchraenkeFiltern();
    } catch (const DataError& e) {
        throw DataError(QStringLiteral("SetSel_TL Fehler:\r\n") + e.message());
    }
    return true;
}

// Prepares the choices for the current row: the room list is filtered by the customer's Anrede_ID,
// and the free lockers of the row's room become the pick list of the locker column. EditCell reads
// both, so this has to run for the row before its chooser is filled.
QStringList TFRAME_TAGESLISTE::SchraenkeFiltern()
{
    m_rooms->setFilterText(ChangingRoomFilter(m_rows->fieldByName(QStringLiteral("Anrede_ID")).asInteger()));
    m_rooms->setFiltered(true);

    // The query delivers the lockers in use as one comma-separated value. Skipping empty parts
    // turns an empty answer into an empty list rather than a list with one blank entry.
    const QStringList inUse =
        Session().connection().scalar(SqlLockersInUse(m_standort, m_day)).toString().split(u',', Qt::SkipEmptyParts);
    const QString room = m_rows->fieldByName(QStringLiteral("Umkleide_ID")).asString();
    QStringList free;
    const Field& lockerId = m_lockers->fieldByName(QStringLiteral("Schrank_ID"));
    const Field& lockerRoom = m_lockers->fieldByName(QStringLiteral("Umkleide_ID"));
    for (int row = 0; row < m_lockers->recordCount(); ++row) {
        const QString locker = m_lockers->rowValue(row, lockerId).toString();
        // With room 3 holding lockers 12, 14 and 15, and "14,20" in use, 12 and 15 remain. A row
        // without a room matches only lockers whose own room is empty.
        if (m_lockers->rowValue(row, lockerRoom).toString() == room && !inUse.contains(locker))
            free << locker;
    }
    if (TZorvDevColumn* column = m_ui->ZorvDevDbGrid_Tagesliste->Columns().FindByField(LockerColumn))
        column->SetPickList(free);
    return free;
}

QComboBox* TFRAME_TAGESLISTE::CellChooser() const
{
    return !m_chooser->isHidden() ? m_chooser : nullptr;
}

bool TFRAME_TAGESLISTE::EditCell(bool popup)
{
    // Besides giving permission, this call closes an open chooser and refreshes the room filter
    // and the locker pick list used below.
    if (!UpdateEditOptions(false))
        return false;
    TZorvDevDbGrid* grid = m_ui->ZorvDevDbGrid_Tagesliste;
    TZorvDevColumn* column = grid->SelectedColumn();
    m_chooserField = column->FieldName() == RoomColumn ? QStringLiteral("Umkleide_ID") : LockerColumn;
    const QString value = m_rows->fieldByName(m_chooserField).asString();
    {
        // Clearing, filling and preselecting the box change its current index; blocked signals
        // keep this from looking like a choice by the user.
        const QSignalBlocker blocker(m_chooser);
        m_chooser->clear();
        // The empty entry takes the room or locker back.
        m_chooser->addItem(QString(), QString());
        if (column->FieldName() == RoomColumn) {
            const Field& id = m_rooms->fieldByName(QStringLiteral("Umkleide_ID"));
            const Field& name = m_rooms->fieldByName(QStringLiteral("Bezeichnung"));
            for (int row = 0; row < m_rooms->recordCount(); ++row)
                m_chooser->addItem(m_rooms->rowValue(row, name).toString(), m_rooms->rowValue(row, id));
        } else {
            for (const QString& locker : column->PickList())
                m_chooser->addItem(locker, locker);
        }
        // An empty field selects the empty first entry. A value that is not among the entries
        // gives -1, which leaves the box without a selection; the Return key then closes it
        // without writing.
        m_chooser->setCurrentIndex(m_chooser->findData(value));
    }
    m_chooser->setGeometry(grid->visualRect(grid->currentIndex()));
    m_editing = true;
    m_chooser->show();
    m_chooser->setFocus();
    if (popup)
        m_chooser->showPopup();
    return true;
}

void TFRAME_TAGESLISTE::closeChooser()
{
    // The early return makes repeated calls harmless, so callers need not check whether a chooser
    // is open.
    if (!m_chooser || m_chooser->isHidden())
        return;
    m_chooser->hidePopup();
    // Hidden before the grid takes the focus, so the delayed check after the chooser's focus loss
    // finds it closed and does nothing.
    m_chooser->hide();
    m_ui->ZorvDevDbGrid_Tagesliste->setFocus();
    // With the row still in edit state the edit is not over, so its end is not announced yet.
    if (m_rows->state() == DatasetState::Browse)
        editEnded();
}

void TFRAME_TAGESLISTE::chooserChosen(int index)
{
    // Field and value are copied before closing, because closing can end the edit and let a
    // waiting refresh run.
    const QString field = m_chooserField;
    const QString value = m_chooser->itemData(index).toString();
    closeChooser();
    ApplyCellValue(field, value);
}

void TFRAME_TAGESLISTE::ApplyCellValue(const QString& fieldName, const QString& value)
{
    if (!m_rows->active() || m_rows->isEmpty())
        return;
    // A row already in edit state is not reopened; its other unsaved values are then posted
    // together with this one.
    if (m_rows->state() == DatasetState::Browse)
        m_rows->edit();
    m_rows->fieldByName(fieldName).setValue(value);
    // Only a real change is written.
    if (IsRecordModified(m_rows))
        postRow();
}

// ---------------------------------------------------------------- mouse and keys

void TFRAME_TAGESLISTE::cellClicked(TZorvDevColumn* column)
{
    if (!column || !m_rows->active() || m_rows->isEmpty())
        return;
    const QString field = column->FieldName();
    if (field == QLatin1String("Ausgecheckt"))
        ToggleCheckOut();
    else if (field == QLatin1String("DS_Display"))
        ShowSignature();
    else if (isChoiceColumn(column))
        EditCell(true);
}

void TFRAME_TAGESLISTE::cellDoubleClicked(TZorvDevColumn* column)
{
    if (!column)
        return;
    const QString field = column->FieldName();
    // The click handler already serves these columns, so a double click there must not open the
    // customer as well.
    if (isChoiceColumn(column) || field == QLatin1String("Ausgecheckt") || field == QLatin1String("DS_Display"))
        return;
    LoadSelectedKunde(QApplication::keyboardModifiers() & Qt::ControlModifier);
}

bool TFRAME_TAGESLISTE::gridKey(QKeyEvent* key)
{
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    // Enter on the number pad carries the keypad modifier. Without masking it, the exact
    // comparisons below would miss that key, with Ctrl as well as without.
    const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
    TZorvDevColumn* column = m_ui->ZorvDevDbGrid_Tagesliste->SelectedColumn();
    if (enter && mods == Qt::ControlModifier) {
        LoadSelectedKunde(true);
        return true;
    }
    if (key->key() == Qt::Key_Delete && mods == Qt::ControlModifier) {
        DeleteRow();
        return true;
    }
    // Of the remaining combinations only Alt+Down goes on, as the usual key to open a list; others
    // are left to the grid.
    if (mods != Qt::NoModifier && !(key->key() == Qt::Key_Down && mods == Qt::AltModifier))
        return false;
    // When the cell may not be edited, EditCell returns false and the key goes on to the grid as
    // if it had not been handled here.
    if ((enter || key->key() == Qt::Key_F2 || (key->key() == Qt::Key_Down && mods == Qt::AltModifier)) &&
        isChoiceColumn(column))
        return EditCell(true);
    if (key->key() == Qt::Key_Space && column && column->FieldName() == QLatin1String("Ausgecheckt")) {
        ToggleCheckOut();
        return true;
    }
    return false;
}

bool TFRAME_TAGESLISTE::eventFilter(QObject* watched, QEvent* event)
{
    TZorvDevDbGrid* grid = m_ui->ZorvDevDbGrid_Tagesliste;
    if (watched == grid && event->type() == QEvent::KeyPress) {
        // Set only when gridKey returns normally. If its action is broken off by an exception that
        // ends at the boundary, the key counts as not handled.
        bool handled = false;
        RunAtScreenBoundary([&] { handled = gridKey(static_cast<QKeyEvent*>(event)); });
        if (handled)
            return true;
    } else if (watched == grid && event->type() == QEvent::FocusOut) {
        // Leaving the grid ends an edit; a refresh that waited for it runs now.
        if (m_chooser->isHidden() && m_rows->state() == DatasetState::Browse)
            editEnded();
    } else if (watched == m_chooser && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Escape) {
            closeChooser();
            return true;
        }
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            // The index is taken now and passed by value. It is -1 when nothing is selected, and
            // then the chooser just closes, leaving the row as it was.
            const int index = m_chooser->currentIndex();
            RunAtScreenBoundary([this, index] {
                if (index >= 0)
                    chooserChosen(index);
                else
                    closeChooser();
            });
            return true;
        }
    } else if (watched == m_chooser && event->type() == QEvent::FocusOut) {
        // Opening the drop-down list also takes the focus from the box, which must not count as
        // leaving it.
        if (!m_chooser->view()->isVisible())
            QTimer::singleShot(0, this, [this] {
                // Tested again once the event loop has run, since by then the focus may have come
                // back, the list may have opened or the chooser may already be closed.
                if (!m_chooser->isHidden() && !m_chooser->hasFocus() && !m_chooser->view()->isVisible())
                    closeChooser();
            });
    } else if (watched == m_ui->DateTimePicker_Tagesliste && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            // Takes over text that is typed but not yet committed; otherwise date() could still
            // return the earlier day.
            m_ui->DateTimePicker_Tagesliste->interpretText();
            const QDate date = m_ui->DateTimePicker_Tagesliste->date();
            // Return on the day already shown loads nothing, yet the key is consumed all the same.
            if (date != m_day)
                RunAtScreenBoundary([this, date] { ShowDay(date); });
            return true;
        }
    }
    // The focus events handled above also arrive here, because those branches only react and do
    // not consume the event.
    return TFRAME_DEFAULT::eventFilter(watched, event);
}

// ---------------------------------------------------------------- deletion and dialogs

void TFRAME_TAGESLISTE::DeleteRow()
{
    if (m_readOnly || !m_rows->active() || m_rows->isEmpty())
        return;
    // Closed before the question, so no chooser stands over a row that may be about to disappear.
    closeChooser();
    if (!ConfirmDelete(0, Session().may(Right::DeleteVisits)))
        return;
    const QString vids = current("VIDs");
    (void)DeleteVisits(vids, m_standort, dvVerlaufIdList);
    // Requested whatever DeleteVisits reports, as its result is not evaluated.
    RequestRefresh(true);
}

void TFRAME_TAGESLISTE::LoadSelectedKunde(bool withCtrl)
{
    // The flag stops a second call while the first is still busy, for instance when a message box
    // is open. The scoped guard resets it on every way out, including the early returns below.
    if (m_openingCard || !m_rows->active() || m_rows->isEmpty())
        return;
    ScopedValue guard(m_openingCard, true);
    MainWindowServices* window = MainWindow();
    if (!window)
        return;
    const QString kundenId = current("Kunden_ID");
    if (!withCtrl) {
        window->ShowKunde(kundenId);
        return;
    }
    // One row can stand for several visits, so VIDs may lead to several services. Only a single
    // result can be opened directly: "17" goes on to the check below, "17,23" ends with the
    // message, and an empty answer ends silently.
    const QStringList ids = Session()
                                .connection()
                                .scalar(SqlRowServiceIds(m_standort, current("VIDs")))
                                .toString()
                                .split(u',', Qt::SkipEmptyParts);
    if (ids.isEmpty())
        return;
    if (ids.size() > 1) {
        ShowInfo(QStringLiteral("Es stehen mehrere Leistungen zur Auswahl, direktes Öffnen daher nicht möglich!"));
        return;
    }
    // If the service is not open, the customer is not shown either; there is no fallback to the
    // plain customer view.
    if (IsServiceOpen(ids.first(), m_standort, true))
        window->ShowKundeWithVerordnung(kundenId, m_standort, ids.first());
}

void TFRAME_TAGESLISTE::ShowKundenBemerkungen()
{
    if (!m_rows->active() || m_rows->isEmpty())
        return;
    ::ShowKundenBemerkungen(current("Kunden_ID"), m_standort, this);
    // The remarks are loaded again after the dialog, as they may have been changed in it.
    LoadRemarks(true);
}

void TFRAME_TAGESLISTE::FolgekursCheckIn()
{
    if (!m_rows->active() || m_rows->isEmpty())
        return;
    TForm_DLG_FolgekursCheckIn dialog(this);
    // There are three outcomes: a failed load shows nothing from here, an empty result gives the
    // message, and only rows lead to the dialog.
    if (dialog.LoadFolgekurse(m_standort, m_rows->fieldByName(QStringLiteral("Beginn")).asTime(), m_day)) {
        if (dialog.ClientDataSet_FolgeKurs().isEmpty())
            ShowInfo(QStringLiteral("Keine Daten für den Folgekurs CheckIn verfügbar!"));
        else
            RunModal(dialog);
    }
    // Requested even when the dialog was not shown, but only in Browse state, so that values still
    // being edited in the row are not disturbed.
    if (m_rows->state() == DatasetState::Browse)
        RequestRefresh(true);
}

void TFRAME_TAGESLISTE::ShowBesuchshistorie()
{
    if (!m_rows->active() || m_rows->isEmpty())
        return;
    TForm_Besuchshistorie dialog(this, current("Kunden_ID"), m_standort);
    RunModal(dialog);
}

void TFRAME_TAGESLISTE::ShowSignature()
{
    // Without the signature setting of the session a click on the cell has no effect.
    if (!Session().signaturesOn || !m_rows->active() || m_rows->isEmpty())
        return;
    const QString ds = current("DS");
    // The viewer comes with the signature screens; until they are there the cell shows the state only.
    if (ds.isEmpty() || ds == QLatin1String("-1") || !AttendanceLinks().ShowVisitSignature)
        return;
    AttendanceLinks().ShowVisitSignature(ds, m_standort, current("Kunde"));
}

/*
 * Lets the user browse, write, change and delete the remarks of one customer at one location. Two
 * datasets run the same query: m_list feeds the grid and is read-only, m_edit holds the record
 * behind the input controls and is moved to the grid's row by key. Scroll handlers link the two
 * and refuse to leave a row with unsaved input; m_loading switches them off while code moves the
 * list itself. A save posts m_edit, reloads both datasets and looks the remark up again.
 * LoadBemerkungen must run first, as it sets the customer and location the rest depends on.
 */
#include "attendance/remarks/remarks_dialog.h"

#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTextCursor>

#include "attendance/common/attendance_grid.h"
#include "attendance/remarks/remarks_sql.h"
#include "components/calendar/db_date_time_picker.h"
#include "components/grid/db_grid.h"
#include "data/core/conversions.h"
#include "data/core/db_connection.h"
#include "data/core/db_error.h"
#include "data/core/dialogs.h"
#include "data/core/questions.h"
#include "data/core/scope_guard.h"
#include "data/dataset/check_box_links.h"
#include "data/dataset/dataset.h"
#include "data/dataset/dataset_helpers.h"
#include "data/dataset/dataset_model.h"
#include "data/dataset/field_link.h"
#include "data/domain/domain_records.h"
#include "data/domain/domain_sql.h"
#include "shell/frames/screen_boundary.h"
#include "shell/session/session_context.h"
#include "ui_remarks_dialog.h"

namespace {
const QString Table = QStringLiteral("tab_kunden_bemerkungen");
// keyOf must return its values in this order, since both are handed to locate together.
const QString KeyFields = QStringLiteral("Kunden_ID;Standort_ID;Erfasser_ID;Erfass_Datum");
// Erledigt holds two flags: 1 and 3 mean done, 0 and 2 mean not done, so the lowest bit is the one
// to test.
constexpr int DoneBit = 1;

QVariantList keyOf(const Dataset& d)
{
    return {d.fieldByName(QStringLiteral("Kunden_ID")).value(), d.fieldByName(QStringLiteral("Standort_ID")).value(),
            d.fieldByName(QStringLiteral("Erfasser_ID")).value(),
            d.fieldByName(QStringLiteral("Erfass_Datum")).value()};
}

// A new remark nobody wrote anything into holds nothing worth keeping.
bool newRemarkIsBlank(const Dataset& d)
{
    // Erledigt must be 0 as a whole, so ticking the internal task box alone already counts as
    // content. The choice between user and group does not.
    return d.fieldByName(QStringLiteral("Bemerkung")).asString().trimmed().isEmpty() &&
           d.fieldByName(QStringLiteral("Notizen")).asString().trimmed().isEmpty() &&
           d.fieldByName(QStringLiteral("Faellig")).isNull() &&
           d.fieldByName(QStringLiteral("Erledigt")).asInteger() == 0 &&
           d.fieldByName(QStringLiteral("Zustaendig_ID")).isNull();
}
} // namespace

TForm_Kunde_Bemerkungen::TForm_Kunde_Bemerkungen(QWidget* parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::TForm_Kunde_Bemerkungen>()), m_list(new Dataset(this)),
      m_edit(new Dataset(this)), m_parties(new Dataset(this))
{
    m_ui->setupUi(this);
    setObjectName(QStringLiteral("Form_Kunde_Bemerkungen"));
    setUpDatasets();
    setUpControls();
    // Hidden before adjustSize, so the dialog's size is worked out without the editing panel.
    m_ui->Panel_Bemerkung->hide();
    adjustSize();
}

TForm_Kunde_Bemerkungen::~TForm_Kunde_Bemerkungen() = default;

TZorvDevDbGrid* TForm_Kunde_Bemerkungen::ZorvDevDbGrid_Bemerkungen() const
{
    return m_ui->ZorvDevDbGrid_Bemerkungen;
}

void TForm_Kunde_Bemerkungen::setUpDatasets()
{
    m_list->setObjectName(QStringLiteral("ClientDataSet_Bemerkungen"));
    m_list->setReadOnly(true);
    m_edit->setObjectName(QStringLiteral("ClientDataSet_Bemerkung"));
    // A post writes to the database at once, which is why SaveBemerkung can catch the database
    // error right there.
    m_edit->setUpdateMode(UpdateMode::Immediate);
    m_edit->setUpdateTable(Table, KeyFields,
                           {QStringLiteral("Kunden_ID"), QStringLiteral("Standort_ID"), QStringLiteral("Erfasser_ID"),
                            QStringLiteral("Erfass_Datum"), QStringLiteral("Bemerkung"), QStringLiteral("Notizen"),
                            QStringLiteral("Faellig"), QStringLiteral("Erledigt"),
                            QStringLiteral("Zustaendig_istGruppe"), QStringLiteral("Zustaendig_ID")});
    m_parties->setObjectName(QStringLiteral("ClientDataSet_UserOrGroup"));
    m_parties->setReadOnly(true);

    // Abort stops the move, so the grid stays on the row being edited. An edit without changes has
    // been cancelled by hasUnsavedChanges and does not hold the user back.
    m_list->BeforeScroll = [this](Dataset&) {
        if (m_loading == 0 && hasUnsavedChanges()) {
            refuseUnsaved();
            Abort();
        }
    };
    m_list->AfterScroll = [this](Dataset&) {
        if (m_loading == 0)
            followList();
    };
    // Erfass_Datum, the last part of the key, is still missing here; BeforePost fills it in.
    m_edit->OnNewRecord = [this](Dataset& d) {
        d.fieldByName(QStringLiteral("Kunden_ID")).setValue(m_kundenId);
        d.fieldByName(QStringLiteral("Standort_ID")).setValue(m_standort);
        d.fieldByName(QStringLiteral("Erfasser_ID")).setValue(Session().benutzerId);
        d.fieldByName(QStringLiteral("Bemerkung")).setValue(QString());
        d.fieldByName(QStringLiteral("Erledigt")).setValue(0);
        d.fieldByName(QStringLiteral("Zustaendig_istGruppe")).setValue(0);
        d.fieldByName(QStringLiteral("Faellig")).clear();
    };
    m_edit->BeforePost = [](Dataset& d) {
        if (!CheckRequiredFields(&d, {QStringLiteral("Bemerkung")}))
            Abort();
        Field& faellig = d.fieldByName(QStringLiteral("Faellig"));
        // A date the picker left invalid is stored as NULL, meaning no due date.
        if (!faellig.asDate().isValid())
            faellig.clear();
        if (d.state() == DatasetState::Insert) {
            // The time of writing is part of the key: whole seconds as the column keeps them.
            const QDateTime now = Session().serverNow();
            // 14:05:37.482 becomes 14:05:37. With the fraction kept, the key remembered after
            // saving would differ from the one read back, and the remark would not be found again.
            d.fieldByName(QStringLiteral("Erfass_Datum"))
                .setValue(QDateTime(now.date(), QTime(now.time().hour(), now.time().minute(), now.time().second())));
        }
    };
    // The value a box writes depends on the bit of the other box, so both are bound anew after
    // each change of Erledigt.
    connect(m_edit, &Dataset::fieldChanged, this, [this](Field* field) {
        if (field && field->fieldName() == QLatin1String("Erledigt"))
            bindStatusBoxes();
    });
}

void TForm_Kunde_Bemerkungen::setUpControls()
{
    TZorvDevDbGrid* grid = m_ui->ZorvDevDbGrid_Bemerkungen;
    SetUpAttendanceGrid(grid, m_list,
                        {{QStringLiteral("Faellig"), QStringLiteral("Fällig am:"), 76},
                         {QStringLiteral("Bemerkung"), QStringLiteral("Bemerkung"), 380},
                         {QStringLiteral("Erledigt"), QStringLiteral("E"), 25}});
    if (TZorvDevColumn* due = grid->Columns().FindByField(QStringLiteral("Faellig")))
        due->SetAlignment(Qt::AlignRight | Qt::AlignVCenter);
    if (TZorvDevColumn* remark = grid->Columns().FindByField(QStringLiteral("Bemerkung")))
        remark->SetAutoWidth(true);
    if (TZorvDevColumn* done = grid->Columns().FindByField(QStringLiteral("Erledigt"))) {
        done->SetDrawStyle(TZorvColumnDrawStyle::cdsCheckBox);
        done->SetValueChecked(QStringLiteral("1;3"));
        done->SetValueUnchecked(QStringLiteral("0;2"));
    }
    // A done remark fades into the background.
    SetAttendanceCellStyle(grid, [](TZorvDevDbGrid& g, const TZorvDevColumn&, TGridCanvas& canvas) {
        if (g.DrawingValue(QStringLiteral("Erledigt")).toInt() & DoneBit)
            canvas.FontColor = MixColors(canvas.FontColor, canvas.Brush);
    });
    grid->installEventFilter(this);

    new FieldLink(m_ui->DBMemo_Bemerkung, m_edit, QStringLiteral("Bemerkung"));
    new FieldLink(m_ui->DBEdit_Notizen, m_edit, QStringLiteral("Notizen"));
    m_doneLink = new FieldLink(m_ui->DBCheckBox_Erledigt, m_edit, QStringLiteral("Erledigt"));
    m_internalLink = new FieldLink(m_ui->DBCheckBox_InterneAufgabe, m_edit, QStringLiteral("Erledigt"));
    m_responsibleLink = new FieldLink(m_ui->DBLookupComboBox_UserOrGroup, m_edit, QStringLiteral("Zustaendig_ID"));
    m_responsibleLink->setListSource(new DatasetModel(m_parties, this), 0, 1);
    m_ui->ZorvDevDbDateTimePicker_Faellig->SetDataSource(m_edit);
    m_ui->ZorvDevDbDateTimePicker_Faellig->SetDataField(QStringLiteral("Faellig"));
    m_ui->ZorvDevDbDateTimePicker_Faellig->SetFormat(QStringLiteral("dd.MM.yyyy"));
    m_ui->ZorvDevDbDateTimePicker_Faellig->SetNullAllowed(true);
    m_ui->Label_Rest->hide();

    connect(m_ui->DBMemo_Bemerkung, &QPlainTextEdit::textChanged, this, &TForm_Kunde_Bemerkungen::memoChanged);
    // setChecked does not emit clicked, so showing another remark is not mistaken for the user
    // choosing between user and group.
    connect(m_ui->RadioButton_Benutzer, &QRadioButton::clicked, this,
            [this] { RunAtScreenBoundary([this] { responsibleChosen(false); }); });
    connect(m_ui->RadioButton_Gruppe, &QRadioButton::clicked, this,
            [this] { RunAtScreenBoundary([this] { responsibleChosen(true); }); });
    connect(m_ui->Button_Neu, &QPushButton::clicked, this, [this] { RunAtScreenBoundary([this] { NewBemerkung(); }); });
    connect(m_ui->Button_Speichern, &QPushButton::clicked, this,
            [this] { RunAtScreenBoundary([this] { (void)SaveBemerkung(); }); });
    connect(m_ui->Button_Schliessen, &QPushButton::clicked, this,
            [this] { RunAtScreenBoundary([this] { CloseDialog(); }); });
    connect(m_ui->Button_Abbrechen, &QPushButton::clicked, this, &TForm_Kunde_Bemerkungen::reject);
    connect(m_edit, &Dataset::stateChanged, this, [this] { m_ui->Button_Speichern->setEnabled(editing()); });
    m_ui->Button_Speichern->setEnabled(false);
}

void TForm_Kunde_Bemerkungen::LoadBemerkungen(const QString& kundenId, int standort)
{
    m_kundenId = kundenId;
    // Location 0 stands for the location of the session.
    m_standort = standort != 0 ? standort : Session().standort;
    const SqlRows name = Session().connection().select(SqlRemarksCustomerName(m_kundenId, m_standort));
    m_kunde = name.isEmpty() ? QString() : name.value(0, QStringLiteral("Kunde")).toString();
    reload();
}

void TForm_Kunde_Bemerkungen::reload()
{
    {
        // Opening the datasets moves their cursors; the counter keeps the scroll handlers quiet
        // until both are open, and followList then runs once.
        ScopedCount loading(m_loading);
        m_edit->close();
        m_list->close();
        const QString sql = SqlRemarks(m_kundenId, m_standort);
        m_list->setCommandText(sql);
        m_edit->setCommandText(sql);
        m_list->open();
        m_edit->open();
    }
    setWindowTitle(QStringLiteral("Bemerkungen zum Kunden - ") + m_kunde);
    m_ui->Panel_Bemerkung->setVisible(!m_list->isEmpty());
    followList();
}

bool TForm_Kunde_Bemerkungen::SelectBemerkung(int erfasserId, const QDateTime& erfassDatum)
{
    // The scroll handlers are active here, so moving the list also brings the input controls to
    // the remark found.
    return m_list->active() && m_list->locate(QStringLiteral("Erfasser_ID;Erfass_Datum"), {erfasserId, erfassDatum});
}

bool TForm_Kunde_Bemerkungen::editing() const
{
    return m_edit->state() == DatasetState::Edit || m_edit->state() == DatasetState::Insert;
}

bool TForm_Kunde_Bemerkungen::hasUnsavedChanges()
{
    if (!editing())
        return false;
    // Text still sitting in a control reaches the field first; without this the last input would
    // be missed.
    m_edit->updateRecord();
    if (m_edit->state() == DatasetState::Insert) {
        if (!newRemarkIsBlank(*m_edit))
            return true;
        // Asking has an effect: a blank new remark is thrown away here, and callers can go on as
        // if it had never been started.
        m_edit->cancel();
        return false;
    }
    // Cancels an edit that changed nothing.
    return IsRecordModified(m_edit);
}

void TForm_Kunde_Bemerkungen::refuseUnsaved()
{
    ShowHint(QStringLiteral("Sie müssen die Änderungen erst Speichern!"));
}

void TForm_Kunde_Bemerkungen::followList()
{
    // Cancels without asking, so a caller must have dealt with unsaved input before.
    if (editing())
        m_edit->cancel();
    if (m_edit->active() && !m_list->isEmpty())
        m_edit->locate(KeyFields, keyOf(*m_list));
    showRemark();
}

void TForm_Kunde_Bemerkungen::showRemark()
{
    // Without a remark the user list is the default and the status boxes are bound to 0.
    const bool hasRemark = m_edit->active() && !m_edit->isEmpty();
    const bool groups = hasRemark && m_edit->fieldByName(QStringLiteral("Zustaendig_istGruppe")).asInteger() == 1;
    {
        const QSignalBlocker user(m_ui->RadioButton_Benutzer);
        const QSignalBlocker group(m_ui->RadioButton_Gruppe);
        m_ui->RadioButton_Benutzer->setChecked(!groups);
        m_ui->RadioButton_Gruppe->setChecked(groups);
    }
    loadParties(groups);
    bindStatusBoxes();
    memoChanged();
}

void TForm_Kunde_Bemerkungen::bindStatusBoxes()
{
    // With Erledigt at 3, clearing the done box must give 2 and clearing the other must give 1;
    // that is why the boxes need the current value.
    const int value =
        m_edit->active() && !m_edit->isEmpty() ? m_edit->fieldByName(QStringLiteral("Erledigt")).asInteger() : 0;
    // Each box switches its own bit of Erledigt and keeps the other.
    BindBitCheckBoxes(this, value, DoneBit,
                      {QStringLiteral("DBCheckBox_Erledigt"), QStringLiteral("DBCheckBox_InterneAufgabe")});
    m_doneLink->refresh();
    m_internalLink->refresh();
}

void TForm_Kunde_Bemerkungen::loadParties(bool groups)
{
    if (m_standort == 0 && m_kundenId.isEmpty())
        return;
    {
        // A new list moves the box by itself; that is no choice of the user.
        const QSignalBlocker blocker(m_ui->DBLookupComboBox_UserOrGroup);
        m_parties->close();
        m_parties->setCommandText(SqlResponsibleParties(groups, m_standort));
        m_parties->open();
    }
    // The list under the box was replaced, so Zustaendig_ID has to be looked up in it again.
    m_responsibleLink->refresh();
}

void TForm_Kunde_Bemerkungen::responsibleChosen(bool groups)
{
    // With no remark to change, showRemark sets the radio buttons back.
    if (!m_edit->active() || m_edit->isEmpty()) {
        showRemark();
        return;
    }
    // A remark being typed or edited stays in its state; only a merely shown one has to be
    // switched to editing.
    if (m_edit->state() == DatasetState::Browse)
        m_edit->edit();
    m_edit->fieldByName(QStringLiteral("Zustaendig_istGruppe")).setValue(groups ? 1 : 0);
    // The ID belonged to the other list; among the new entries the same number could be someone
    // else, so it cannot be kept.
    m_edit->fieldByName(QStringLiteral("Zustaendig_ID")).clear();
    loadParties(groups);
}

void TForm_Kunde_Bemerkungen::memoChanged()
{
    QPlainTextEdit* memo = m_ui->DBMemo_Bemerkung;
    const QString text = memo->toPlainText();
    if (text.size() > MaxRemarkLength) {
        // The column keeps 255 characters: what goes beyond them is not taken.
        const QSignalBlocker blocker(memo);
        // With the signals blocked, setting the text does not call this method again. The cursor
        // would otherwise jump to the start, hence the move to the end.
        memo->setPlainText(text.left(MaxRemarkLength));
        memo->moveCursor(QTextCursor::End);
    }
    // Counts the memo's content after trimming; text may still hold the longer input.
    const QString rest = RemarkRestText(static_cast<int>(memo->toPlainText().size()));
    m_ui->Label_Rest->setText(rest);
    m_ui->Label_Rest->setVisible(!rest.isEmpty());
}

void TForm_Kunde_Bemerkungen::NewBemerkung()
{
    if (hasUnsavedChanges()) {
        refuseUnsaved();
        return;
    }
    if (!m_edit->active())
        m_edit->open();
    // The append comes after the check has ended an edit without changes, and it fires
    // OnNewRecord.
    m_edit->append();
    m_ui->Panel_Bemerkung->show();
    showRemark();
    m_ui->DBMemo_Bemerkung->setFocus();
}

bool TForm_Kunde_Bemerkungen::SaveBemerkung()
{
    if (!editing())
        return false;
    m_edit->updateRecord();
    try {
        m_edit->post();
    } catch (const AbortOperation&) {
        return false; // the check has said what is missing
    } catch (const DbError& e) {
        // The edit stays as typed; the user may try again.
        ShowError(QStringLiteral("Die Bemerkung konnte nicht gespeichert werden.\n") + e.message());
        return false;
    }
    // Taken before reload closes m_edit, and after the post, because a new remark gets its
    // Erfass_Datum only in BeforePost.
    const QVariantList saved = keyOf(*m_edit);
    reload();
    // Keeps the locate from firing the scroll handlers; followList is called directly instead. If
    // the remark is not found, the row chosen by reload stays and the save still counts as done.
    ScopedCount loading(m_loading);
    if (m_list->locate(KeyFields, saved))
        followList();
    return true;
}

void TForm_Kunde_Bemerkungen::DeleteBemerkung()
{
    if (!m_list->active() || m_list->isEmpty())
        return;
    if (!ConfirmDelete(3, Session().may(Right::DeleteRemarks)))
        return;
    const Dataset& d = *m_list;
    const qint64 deleted = ExecSql(SqlDeleteRemark(d.fieldByName(QStringLiteral("Kunden_ID")).asString(),
                                                   d.fieldByName(QStringLiteral("Standort_ID")).asInteger(),
                                                   d.fieldByName(QStringLiteral("Erfasser_ID")).asInteger(),
                                                   d.fieldByName(QStringLiteral("Erfass_Datum")).asDateTime()));
    if (deleted > 0)
        reload();
}

void TForm_Kunde_Bemerkungen::CloseDialog()
{
    if (hasUnsavedChanges()) {
        switch (Dialogs().message(DlgType::Confirmation, windowTitle(), QStringLiteral("Änderungen Speichern?"),
                                  DlgButton::Yes | DlgButton::No | DlgButton::Abort)) {
        case DlgButton::Yes:
            // A failed save keeps the dialog open with the input in place.
            if (!SaveBemerkung())
                return;
            break;
        case DlgButton::No:
            m_edit->cancel();
            break;
        // Abort, or any other answer, returns to the dialog and keeps the edit.
        default:
            return;
        }
    }
    accept();
}

void TForm_Kunde_Bemerkungen::reject()
{
    // QDialog also comes here for Escape and the window's close button, so these drop unsaved
    // input without a question.
    if (editing())
        m_edit->cancel();
    QDialog::reject();
}

bool TForm_Kunde_Bemerkungen::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_ui->ZorvDevDbGrid_Bemerkungen && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Delete && key->modifiers() == Qt::ControlModifier) {
            RunAtScreenBoundary([this] { DeleteBemerkung(); });
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

bool ShowKundenBemerkungenEx(const QString& kundenId, int standort, int mode, bool& openRemarks, QWidget* parent,
                             bool newRemark, const RemarkSelection* select)
{
    // Set first, so a failure on the way leaves it at false and not at the caller's old value.
    openRemarks = false;
    try {
        const int location = standort != 0 ? standort : Session().standort;
        TForm_Kunde_Bemerkungen dialog(parent);
        dialog.LoadBemerkungen(kundenId, location);
        if (select)
            (void)dialog.SelectBemerkung(select->erfasserId, select->erfassDatum);
        // Comes after the selection, because moving the list ends a new remark that is still
        // blank.
        if (newRemark)
            dialog.NewBemerkung();
        RunModal(dialog);
        if (mode == 1 || mode == 2) {
            // Counted after the dialog has closed, so remarks added, finished or deleted in it are
            // included. For other modes openRemarks stays false.
            const QVariant count = Session().connection().scalar(SqlCountOpenRemarks(kundenId, location, mode));
            openRemarks = count.toInt() > 0;
        }
        return true;
    } catch (const AbortOperation&) {
        return false;
    } catch (const std::exception&) {
        return false;
    }
}

bool ShowKundenBemerkungen(const QString& kundenId, int standort, QWidget* parent)
{
    bool openRemarks = false;
    // Mode 0 skips the count, so the flag is not needed and is dropped.
    return ShowKundenBemerkungenEx(kundenId, standort, 0, openRemarks, parent);
}

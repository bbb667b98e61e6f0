// The attendance list of a prescription frame ("Rezeptverlauf"): loading and drawing the list,
// the visit panel and the rules and writes of a single visit.
#include <QAction>
#include <QBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QToolButton>

#include "components/calendar/db_date_time_picker.h"
#include "components/calendar/german_dates.h"
#include "components/grid/db_grid.h"
#include "components/grid/grid_designer.h"
#include "components/panels/chevron_panel.h"
#include "components/panels/panel_image_list.h"
#include "data/core/db_error.h"
#include "data/core/dialogs.h"
#include "data/core/questions.h"
#include "data/core/scope_guard.h"
#include "data/core/widget_helpers.h"
#include "data/dataset/dataset_helpers.h"
#include "data/dataset/field_link.h"
#include "data/domain/batchrun_movanta.h"
#include "data/domain/prescription_kinds.h"
#include "data/domain/prescription_visit_rules.h"
#include "data/domain/visit_writers.h"
#include "data/session/global_db_values.h"
#include "prescriptions/common/frame_parts.h"
#include "prescriptions/editor/rezept_frame_default.h"
#include "prescriptions/editor/rezept_frame_sql.h"
#include "prescriptions/record/prescription_store.h"
#include "shell/frames/screen_boundary.h"
#include "shell/session/session_context.h"
#include "shell/signatures/signature_viewer.h"
#include "shell/window/main_window_services.h"
#include "ui_rezept_frame_default.h"

namespace {

// Treats a field the form does not have as 0, so the unit counts can be read for every kind.
int IntOf(const Field* field)
{
    return field ? field->asInteger() : 0;
}

} // namespace

// Wires the list, the visit panel and the buttons. It is meant to run once per frame: a second
// call would add the connections again, and one click would then start its action twice.
void TFRAME_Rezept_DEFAULT::SetupVisitControls()
{
    TZorvDevDbGrid* grid = m_ui->DBGrid_Rezeptverlauf;
    grid->SetDesigner(ZorvDevDbGridDesigner_Global());
    grid->SetReadOnly(true);
    grid->SetOptions(grid->Options() | TDBGridOption::dgRowSelect | TDBGridOption::dgAlwaysShowSelection);
    // With default drawing off, the handler below has to paint every cell, which it does by ending
    // in DefaultDrawColumnCell.
    grid->SetDefaultDrawing(false);
    grid->OnDrawColumnCell = [grid](QObject*, const QRect& rect, int dataCol, TZorvDevColumn* column,
                                    TGridDrawState state) {
        TGridCanvas& canvas = grid->Canvas();
        // DrawingValue reads the row being painted, which need not be the current row of m_list.
        const QString source = grid->DrawingValue(QStringLiteral("Source")).toString();
        const QDate day = grid->DrawingValue(QStringLiteral("Datum")).toDateTime().date();
        // Pseudo rows are dark blue even if their date is a Sunday; the red applies to visits
        // only.
        if (source == QLatin1String("VD"))
            canvas.FontColor = QColor(0, 0, 128);
        else if (day.isValid() && day.dayOfWeek() == Qt::Sunday)
            canvas.FontColor = Qt::red;
        // Comes after the colour choice so that a locked visit on a Sunday is a pale red rather
        // than plain grey.
        if (source == QLatin1String("RR")) {
            canvas.FontColor = Lightened(canvas.FontColor);
            canvas.Brush = Lightened(canvas.Brush);
        }
        grid->DefaultDrawColumnCell(rect, dataCol, column, state);
    };
    grid->OnCellDblClick = [this](TZorvDevColumn* column) { ListCellDoubleClicked(column); };
    auto* remove = new QAction(QStringLiteral("Eintrag löschen"), grid);
    remove->setObjectName(QStringLiteral("Action_Verlauf_Loeschen"));
    remove->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Delete));
    // The shortcut works only while the grid itself has the focus. In the remark field Ctrl+Del
    // keeps its meaning as a text editing key.
    remove->setShortcutContext(Qt::WidgetShortcut);
    grid->addAction(remove);
    connect(remove, &QAction::triggered, this, &TFRAME_Rezept_DEFAULT::DeleteVisit);

    m_ui->ChevronPanel_Besuch->SetCaption(QStringLiteral(" ---- Infopanel Besuchsverlaufeintrag  ----"));
    // The list takes the height; the visit panel keeps its own.
    if (auto* layout = qobject_cast<QBoxLayout*>(m_ui->TabSheet_Rezeptverlauf->layout()))
        layout->setStretchFactor(grid, 1);
    m_ui->ChevronPanel_Besuch->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    m_ui->ChevronPanel_Besuch->SetExpandHeight(128);
    m_ui->ChevronPanel_Besuch->SetExpanded(true);
    // Both pickers edit the same field, Datum; one shows its date and the other its time.
    for (TZorvDevDbDateTimePicker* picker : {m_ui->DateTimePicker_Datum, m_ui->DateTimePicker_Uhrzeit}) {
        picker->SetDataSource(m_visitEdit);
        picker->SetDataField(QStringLiteral("Datum"));
    }
    m_ui->DateTimePicker_Datum->SetFormat(QStringLiteral("dd.MM.yyyy"));
    m_ui->DateTimePicker_Uhrzeit->SetFormat(QStringLiteral("HH:mm"));
    new FieldLink(m_ui->DBMemo_Bemerkung, m_visitEdit, QStringLiteral("Bemerkung"), m_ui->DBMemo_Bemerkung);
    m_ui->DBMemo_Bemerkung->installEventFilter(this);

    connect(m_ui->ToolButton_Teilnahme_Neu, &QToolButton::clicked, this, [this] { AddVisit(); });
    connect(m_ui->ToolButton_Schnellerfassung, &QToolButton::clicked, this,
            [this] { RunAtScreenBoundary([this] { QuickEntry(); }); });
    connect(m_ui->ToolButton_Tastaturerfassung, &QToolButton::clicked, this,
            [this] { RunAtScreenBoundary([this] { KeyboardEntry(); }); });
    UpdateVisitControls();
}

// ---------------------------------------------------------------- the list

void TFRAME_Rezept_DEFAULT::LoadRezeptverlauf(const QString& standort, const QString& rezeptId)
{
    // Reads the list anew, numbers and marks its rows, copies them to the edit dataset, rebuilds
    // the grid and restores the selection. Other methods call it after each change to the visits.
    if (standort.isEmpty() || rezeptId.isEmpty() || !IsPrescriptionKind(m_rezeptArtId))
        return;
    // This drops a visit edit still open, so callers have to post or cancel it beforehand.
    m_visitEdit->close();
    m_list->close();

    // Read once for both the statement and the grid, so the signature column is shown only if the
    // query delivered it.
    const bool signatures = Session().signaturesOn;
    const QString sql = SqlRezeptverlauf(m_rezeptArtId, rezeptId, standort.toInt(), signatures);

    {
        // While the flag is set, the row-change, state, check and write handlers of this class
        // return at once. Without it, filling the datasets would run the visit rules and write the
        // rows back to the database.
        ScopedValue<bool> filling(m_fillingList, true);
        // FillListRows edits the rows just read; afterwards the list is made read-only again.
        m_list->setReadOnly(false);
        m_list->setCommandText(sql);
        m_list->disableControls();
        try {
            m_list->open();
            FillListRows();
            LoadCorrectionDate();
        } catch (const DataError& e) {
            // After a failed read the grid and the edit dataset are not filled, and m_listLoaded
            // is not set by this call.
            m_list->enableControls();
            ShowError(e.message());
            return;
        }
        m_list->setReadOnly(true);
        m_list->enableControls();
        // Has to follow FillListRows, because the copy takes over the numbers and the "RR" marks
        // written there.
        CopyVisitsToEdit();
        m_listLoaded = true;
    }

    TZorvDevDbGrid* grid = m_ui->DBGrid_Rezeptverlauf;
    grid->BeginLoad();
    // The columns are built anew on each load, since the signature column depends on the session
    // and on the frame.
    grid->Columns().Clear();
    grid->Columns().Add(QStringLiteral("LFN"), QStringLiteral("Nr."), 40);
    grid->Columns().Add(QStringLiteral("Datum"), QStringLiteral("Datum"), 80);
    if (signatures && ShowsSignatureColumn()) {
        TZorvDevColumn* ds = grid->Columns().Add(QStringLiteral("DS_Display"), QStringLiteral("DS"), 30);
        ds->SetDrawStyle(TZorvColumnDrawStyle::cdsListImage);
        // These are the two non-empty values DS_Display can have: "-" for unsigned and "1" for
        // signed.
        ds->SetPickList({QStringLiteral("-"), QStringLiteral("1")});
        ds->SetImageList(SignatureStateImages());
        ds->SetDescription(QStringLiteral("Digitale Signatur"));
    }
    grid->Columns().Add(QStringLiteral("Bemerkung"), QStringLiteral("Bemerkung"), 600);
    grid->Columns().Add(QStringLiteral("WT"), QStringLiteral("Tag"), 40);
    grid->Columns().Add(QStringLiteral("KW"), QStringLiteral("KW"), 40);
    grid->SetDataSource(m_list);
    grid->EndLoad();

    // Counts everything but the pseudo rows, locked visits included: two "VD", three "RR" and four
    // "RD" rows give 7.
    int visits = 0;
    const Field& source = m_list->fieldByName(QStringLiteral("Source"));
    for (int row = 0; row < m_list->recordCount(); ++row)
        visits += m_list->rowValue(row, source).toString() != QLatin1String("VD") ? 1 : 0;
    m_ui->Label_Teilnahmen->setText(QString::asprintf("Teilnahmen: %3d", visits));

    // Back to the visit that was edited, else to the last row.
    const bool back = !m_editVerlaufId.isEmpty() && m_list->locate(QStringLiteral("Verlauf_ID"), m_editVerlaufId);
    // A new visit had no Verlauf_ID when it was posted, so it is found again by its date and time.
    // If an id was remembered but is no longer in the list, the date is not tried and the last row
    // is taken.
    if (!back && !(m_newVisitDatum.isValid() && m_editVerlaufId.isEmpty() &&
                   m_list->locate(QStringLiteral("Datum"), m_newVisitDatum)))
        m_list->last();
    m_editVerlaufId.clear();
    // Moves the edit dataset to the selected row; row changes were ignored while the list was
    // being filled.
    ListCurrentChanged();
}

// Works on the open, writable list with m_fillingList set. The visits arrive sorted by date, so
// the running number follows their order in time.
void TFRAME_Rezept_DEFAULT::FillListRows()
{
    Field& datum = m_list->fieldByName(QStringLiteral("Datum"));
    datum.setDisplayFormat(QStringLiteral("dd.mm.yyyy"));
    Field& source = m_list->fieldByName(QStringLiteral("Source"));
    Field& lfn = m_list->fieldByName(QStringLiteral("LFN"));
    Field& wt = m_list->fieldByName(QStringLiteral("WT"));
    Field& kw = m_list->fieldByName(QStringLiteral("KW"));
    const QDate billedUntil = BilledUntil();
    int number = 0;
    for (m_list->first(); !m_list->eof(); m_list->next()) {
        if (source.asString() == QLatin1String("VD"))
            continue;
        const QDate day = datum.asDateTime().date();
        m_list->edit();
        // Only visits are counted, so the first one is 1 although two pseudo rows stand before it.
        lfn.setValue(QString::asprintf("%d ", ++number));
        wt.setValue(GermanShortDayName(day.dayOfWeek()));
        // Two digits with a leading zero: week 5 becomes "05".
        kw.setValue(QString::asprintf("%2.2d", day.weekNumber()));
        // "RR" marks a visit as locked: UpdateVisitControls and DeleteVisit accept only "RD". The
        // limit itself is included, so with a limit on the 10th a visit on the 10th is locked and
        // one on the 11th is not.
        if (billedUntil.isValid() && day <= billedUntil)
            source.setValue(QStringLiteral("RR"));
        m_list->post();
    }
    m_list->mergeChangeLog();
}

// Gives the visit panel its own writable copy of the rows, so that the displayed list can stay
// read-only.
void TFRAME_Rezept_DEFAULT::CopyVisitsToEdit()
{
    // Keeps the appends and posts below from being checked and stored as new visits. The previous
    // value returns at the end, so an outer fill stays marked as one.
    ScopedValue<bool> filling(m_fillingList, true);
    m_visitEdit->disableControls();
    ScopeGuard enable([this] { m_visitEdit->enableControls(); });
    m_visitEdit->close();
    m_visitEdit->createDataSet();
    const Field* display = m_list->findField(QStringLiteral("DS_Display"));
    for (int row = 0; row < m_list->recordCount(); ++row) {
        m_visitEdit->append();
        for (Field* target : m_visitEdit->fields()) {
            const Field* from =
                target->fieldName() == QLatin1String("DS_Display") ? display : m_list->findField(target->fieldName());
            // A field the list lacks, such as DS_Display without signatures, simply stays unset in
            // the copy.
            if (from)
                target->setValue(m_list->rowValue(row, *from));
        }
        m_visitEdit->post();
    }
    m_visitEdit->mergeChangeLog();
}

void TFRAME_Rezept_DEFAULT::LoadCorrectionDate()
{
    // Cleared first, so the date of a previously shown prescription cannot be used for one that
    // has none.
    m_correctionDate = QDate();
    if (!IsRehaKind(m_rezeptArtId) || !Korrigiert())
        return;
    m_correctionDate = LastReadyForBillingDate(m_rezeptId, m_standort);
}

// Gives the last day whose visits are locked, or an invalid date if there is no such limit. It
// serves the marking in the list, the check before posting and the keyboard entry.
QDate TFRAME_Rezept_DEFAULT::BilledUntil() const
{
    if (!RezeptOpen())
        return {};
    if (IsRehaKind(m_rezeptArtId)) {
        const Field* arBis = RezeptField(QStringLiteral("AR_Bis"));
        return arBis ? arBis->asDate() : QDate();
    }
    // Physiotherapy: nothing before the issue date.
    const Field* issued = RezeptField(QStringLiteral("Ausstellungsdatum"));
    // A prescription issued on the 10th gives the 9th, so a visit on the day of issue itself is
    // still open.
    return issued && !issued->isNull() ? issued->asDate().addDays(-1) : QDate();
}

// Keeps the edit dataset on the visit selected in the list. It does nothing during an edit, where
// moving the cursor would leave the record being typed.
void TFRAME_Rezept_DEFAULT::ListCurrentChanged()
{
    if (m_fillingList || IsEditing(*m_visitEdit) || !m_list->active() || !m_visitEdit->active())
        return;
    const QString id = m_list->fieldByName(QStringLiteral("Verlauf_ID")).asString();
    if (!id.isEmpty())
        m_visitEdit->locate(QStringLiteral("Verlauf_ID"), id);
    UpdateVisitControls();
}

// Derives the state of all visit controls from the current row of m_visitEdit, so it has to run
// after every change of row or state.
void TFRAME_Rezept_DEFAULT::UpdateVisitControls()
{
    const bool editing = IsEditing(*m_visitEdit);
    QString source;
    QString signedState;
    if (m_visitEdit->active() && !m_visitEdit->isEmpty()) {
        source = m_visitEdit->fieldByName(QStringLiteral("Source")).asString();
        signedState = m_visitEdit->fieldByName(QStringLiteral("DS_Display")).asString();
    }
    // Any open edit is allowed, which covers a new visit whatever its Source. Otherwise only "RD"
    // rows can be changed, not pseudo rows or locked visits.
    const bool editable = editing || source == QLatin1String("RD");
    // A signature fixes only the date and time; remark and Leistung stay open.
    const bool signedVisit = Session().signaturesOn && signedState == QLatin1String("1");
    m_ui->DateTimePicker_Datum->setEnabled(editable && !signedVisit);
    m_ui->DateTimePicker_Uhrzeit->setEnabled(editable && !signedVisit);
    m_ui->DBMemo_Bemerkung->setEnabled(editable);
    m_ui->Panel_Leistung->setEnabled(editable);
    // The list and the entry buttons are off during an edit, so nobody can change rows or start a
    // reload that would discard it.
    m_ui->DBGrid_Rezeptverlauf->setEnabled(!editing);
    m_ui->ToolButton_Teilnahme_Neu->setEnabled(!editing);
    m_ui->ToolButton_Schnellerfassung->setEnabled(!editing);
    m_ui->ToolButton_Tastaturerfassung->setEnabled(!editing);
}

void TFRAME_Rezept_DEFAULT::VisitStateChanged()
{
    if (m_fillingList)
        return;
    UpdateVisitControls();
    // Entering the edit state already reports changed data, before anything has been posted.
    if (IsEditing(*m_visitEdit))
        NotifyDataChanged();
}

// ---------------------------------------------------------------- a single visit

bool TFRAME_Rezept_DEFAULT::AddVisit()
{
    // Opens a new visit in the panel and returns true only if the edit has really begun. Nothing
    // is stored until PostVisitEdit.
    if (!RezeptOpen())
        return false;
    if (!m_listLoaded)
        LoadRezeptverlauf(QString::number(m_standort), m_rezeptId);
    // The dataset is still closed if the load above failed, and a second new visit cannot be
    // started inside an open edit.
    if (!m_visitEdit->active() || IsEditing(*m_visitEdit))
        return false;
    try {
        // CheckVisitBeforeInsert may refuse the visit with Abort. It has shown its warning by
        // then, so the catch below stays silent.
        m_visitEdit->append();
    } catch (const AbortOperation&) {
        return false;
    }
    ShowPage(Page_Rezeptverlauf());
    m_ui->ChevronPanel_Besuch->SetExpanded(true);
    m_ui->DBMemo_Bemerkung->setFocus(Qt::OtherFocusReason);
    return true;
}

// Refuses a new visit once the approved units are used up. Rehabilitation kinds take Anzahl; the
// others take the larger of VM1 and VM2, so 6 and 10 allow for 10.
void TFRAME_Rezept_DEFAULT::CheckVisitBeforeInsert(Dataset&)
{
    if (m_fillingList)
        return;
    int approved = 0;
    if (IsRehaKind(m_rezeptArtId))
        approved = IntOf(RezeptField(QStringLiteral("Anzahl")));
    else
        approved = std::max(IntOf(RezeptField(QStringLiteral("VM1"))), IntOf(RezeptField(QStringLiteral("VM2"))));
    // The record count handed over includes the two pseudo rows and not just the visits.
    if (ApprovedUnitsReached(m_rezeptArtId, m_list->recordCount(), approved)) {
        ShowWarning(kVisitUnitsReachedText);
        Abort();
    }
}

// Collects everything CheckVisitPost needs, so that the rule itself has no need of the frame or
// its datasets.
VisitPostCheck TFRAME_Rezept_DEFAULT::VisitCheckFor(const Dataset& visit)
{
    VisitPostCheck check;
    check.rezeptArtId = m_rezeptArtId;
    check.verlaufId = visit.fieldByName(QStringLiteral("Verlauf_ID")).asString();
    check.datum = visit.fieldByName(QStringLiteral("Datum")).asDateTime();
    // The date comes from the session's server and not from the clock of the workstation.
    check.today = Session().serverDate();
    // The remaining units are worked out for this kind only; for the others the field keeps its
    // default.
    if (m_rezeptArtId == raFunktionstraining)
        check.remainingUnits = TBatchrunMovanta::CreateForRezept(check.today, m_standort, m_rezeptId)->RemainingUnits();
    const Field* issued = RezeptField(QStringLiteral("Ausstellungsdatum"));
    check.ausstellungsdatum = issued ? issued->asDate() : QDate();
    check.billedUntil = BilledUntil();
    check.correctionDate = m_correctionDate;
    switch (m_rezeptArtId) {
    case raRehasport:
        check.unitsPerWeek = IntOf(RezeptField(QStringLiteral("EmpfAnzProWoche")));
        break;
    case raFunktionstraining:
        check.unitsPerWeek = IntOf(RezeptField(QStringLiteral("DurchfuehrungProWoche")));
        break;
    default:
        check.unitsPerWeek =
            std::max(IntOf(RezeptField(QStringLiteral("DPW1"))), IntOf(RezeptField(QStringLiteral("DPW2"))));
        break;
    }
    check.ignoreUnitsPerWeek = GlobalDbValues().IgnoreAnzahlProWoche();
    // The rows come from m_list and so show the state at the last load, pseudo rows included. The
    // values being typed are passed separately through check.datum and check.verlaufId.
    const Field& id = m_list->fieldByName(QStringLiteral("Verlauf_ID"));
    const Field& datum = m_list->fieldByName(QStringLiteral("Datum"));
    const Field& source = m_list->fieldByName(QStringLiteral("Source"));
    for (int row = 0; row < m_list->recordCount(); ++row)
        check.visits.push_back({m_list->rowValue(row, id).toString(), m_list->rowValue(row, datum).toDateTime(),
                                m_list->rowValue(row, source).toString()});
    return check;
}

// Aborting here stops the post and leaves the edit open, so the user can correct the date or
// cancel.
void TFRAME_Rezept_DEFAULT::CheckVisitBeforePost(Dataset& visits)
{
    if (m_fillingList)
        return;
    const VisitPostResult result = CheckVisitPost(VisitCheckFor(visits));
    if (result.verdict == VisitPostVerdict::Refuse) {
        ShowError(result.message);
        RevealAndFocus(m_ui->DateTimePicker_Datum, this);
        Abort();
    }
    // A date in the future is only questioned: OK lets the post go on, any other answer stops it.
    if (result.verdict == VisitPostVerdict::AskFuture &&
        Dialogs().message(DlgType::Warning, {}, result.message, DlgButton::Ok | DlgButton::Cancel) != DlgButton::Ok)
        Abort();
}

// Writes a posted visit to the database, as an insert or an update depending on the kind of
// change.
bool TFRAME_Rezept_DEFAULT::WriteVisit(Dataset& visits, UpdateKind kind)
{
    // Deletions need no write here, since DeleteVisit removes the visit from the database itself.
    if (m_fillingList || kind == UpdateKind::Delete)
        return true;
    const Field& location = visits.fieldByName(QStringLiteral("StandortID"));
    // A null location falls back to the value the row had before the change.
    const int standort = location.isNull() ? location.oldValue().toInt() : location.asInteger();
    const int leistung = visits.fieldByName(QStringLiteral("Leistung")).asInteger();
    const QDateTime datum = visits.fieldByName(QStringLiteral("Datum")).asDateTime();
    const QString bemerkung = visits.fieldByName(QStringLiteral("Bemerkung")).asString().trimmed();
    bool written = false;
    if (kind == UpdateKind::Insert)
        written = DbInsertVisit(visits.fieldByName(QStringLiteral("RKV_ID")).asString(), standort, leistung, datum,
                                QString(), bemerkung);
    else
        written = DbUpdateVisit(visits.fieldByName(QStringLiteral("Verlauf_ID")).asString(), standort, leistung,
                                bemerkung, datum);
    // Turns a failed write into an exception, so that PostVisitEdit shows the message and does not
    // go on to reload the list.
    if (!written)
        throw DataError(QStringLiteral("Der Besuch konnte nicht gespeichert werden."));
    return true;
}

bool TFRAME_Rezept_DEFAULT::PostVisitEdit()
{
    if (!m_visitEdit->active() || !IsEditing(*m_visitEdit))
        return true;
    QString rkvId;
    try {
        // A remark too long for its column is refused here already.
        m_visitEdit->updateRecord();
        // Checked after updateRecord, which first brings the typed values from the controls into
        // the record.
        if (m_visitEdit->fieldByName(QStringLiteral("Leistung")).asInteger() == 0) {
            ShowPage(Page_Rezeptverlauf());
            ShowError(QStringLiteral("Es wurde keine Leistung ausgewählt, Besuch kann nicht gespeichert werden!"));
            return false;
        }
        rkvId = m_visitEdit->fieldByName(QStringLiteral("RKV_ID")).asString();
        // Remembered before the post for LoadRezeptverlauf to select the same visit again. For a
        // new visit the id is empty and the date below takes its place.
        m_editVerlaufId = m_visitEdit->fieldByName(QStringLiteral("Verlauf_ID")).asString();
        m_newVisitDatum = m_visitEdit->fieldByName(QStringLiteral("Datum")).asDateTime();
        m_visitEdit->post();
    } catch (const AbortOperation&) {
        // The check has already told the user why, or the user has declined the question, so no
        // second message appears.
        return false;
    } catch (const DataError& e) {
        // The edit stays open with what was typed.
        ShowError(e.message());
        return false;
    }
    // The reload comes last, after the units have been brought up to date with the stored visit.
    RecountFunktionstraining(rkvId);
    LoadRezeptverlauf(QString::number(m_standort), m_rezeptId);
    return true;
}

void TFRAME_Rezept_DEFAULT::CancelVisitEdit()
{
    if (!m_visitEdit->active() || !IsEditing(*m_visitEdit))
        return;
    m_visitEdit->cancel();
    // Cancelling a new visit can leave the edit dataset on another row, so it is lined up with the
    // list again.
    ListCurrentChanged();
}

// Deletes the selected visit directly in the database and then reads the list anew, instead of
// removing the row from the datasets.
void TFRAME_Rezept_DEFAULT::DeleteVisit()
{
    if (!m_list->active() || m_list->isEmpty() || IsEditing(*m_visitEdit))
        return;
    // Pseudo rows and visits locked as "RR" both end here.
    if (m_list->fieldByName(QStringLiteral("Source")).asString() != QLatin1String("RD")) {
        ShowInfo(QStringLiteral("Eintrag kann nicht gelöscht werden"));
        return;
    }
    if (!ConfirmDelete(0, Session().may(Right::DeleteVisits)))
        return;
    // The keys are read before the reload, which closes m_list.
    const QString verlaufId = m_list->fieldByName(QStringLiteral("Verlauf_ID")).asString();
    const QString rkvId = m_list->fieldByName(QStringLiteral("RKV_ID")).asString();
    const int standort = m_list->fieldByName(QStringLiteral("StandortID")).asInteger();
    try {
        (void)DeleteVisits(verlaufId, standort, dvVerlaufId);
    } catch (const DataError& e) {
        ShowError(e.message());
    }
    // Runs after a failed deletion as well, so the list shows what is really stored.
    RecountFunktionstraining(rkvId);
    LoadRezeptverlauf(QString::number(m_standort), m_rezeptId);
}

// Does nothing for an id of any other kind, so callers may pass every prescription. A failure
// gives only a debug message, since the visit itself has been stored or deleted by then.
void TFRAME_Rezept_DEFAULT::RecountFunktionstraining(const QString& rkvId)
{
    if (KindOfRezeptId(rkvId) != raFunktionstraining)
        return;
    bool done = false;
    try {
        done = TBatchrunMovanta::CreateForRezept(Session().serverDate(), m_standort, rkvId)->Execute();
    } catch (const DataError&) {
        done = false;
    }
    if (!done)
        DebugMessage(QStringLiteral("Fehler beim Aktualisieren der Fkt-VO (Verlauf)!"));
}

// ---------------------------------------------------------------- signatures

void TFRAME_Rezept_DEFAULT::ListCellDoubleClicked(TZorvDevColumn* column)
{
    if (column && column->FieldName() == QLatin1String("DS_Display"))
        OpenVisitSignature();
}

void TFRAME_Rezept_DEFAULT::OpenVisitSignature()
{
    // Shows the signature of a signed visit or starts capturing one for an unsigned visit,
    // depending on DS_Display.
    if (!Session().signaturesOn || !m_list->active() || m_list->isEmpty())
        return;
    const Field* display = m_list->findField(QStringLiteral("DS_Display"));
    const QString state = display ? display->asString() : QString();
    if (state == QLatin1String("1")) {
        TFORM_DLG_DIGITALE_SIGNATUR_VIEWER viewer(this);
        // For a signed visit DS holds the visit's id, which the viewer is loaded with. The dialog
        // opens only if that succeeds.
        if (ShowVisitSignature(viewer, m_list->fieldByName(QStringLiteral("DS")).asString(),
                               m_list->fieldByName(QStringLiteral("StandortID")).asInteger(), KundenText()))
            RunModal(viewer);
    } else if (state == QLatin1String("-")) {
        CaptureVisitSignature();
    }
    // A pseudo row has no visit to sign.
}

void TFRAME_Rezept_DEFAULT::CaptureVisitSignature()
{
    MainWindowServices* window = MainWindow();
    if (!window || !m_list->active() || m_list->isEmpty())
        return;
    const QString rkvId = m_list->fieldByName(QStringLiteral("RKV_ID")).asString();
    // Pseudo rows carry an empty RKV_ID, so they cannot be signed.
    if (rkvId.isEmpty())
        return;
    window->ShowFormSignature(rkvId, m_list->fieldByName(QStringLiteral("StandortID")).asInteger(), KundenText(),
                              m_list->fieldByName(QStringLiteral("Datum")).asDateTime());
    // The reload fetches the signature state again; DS_Display is computed by the query and is not
    // updated in place.
    LoadRezeptverlauf(QString::number(m_standort), m_rezeptId);
}

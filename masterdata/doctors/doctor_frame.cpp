/*
 * Shows one doctor's record together with a read-only list of the doctor's practice sites.
 * LoadArzt opens the record, binds the edits and loads the sites; from then on the dataset's
 * events raise the changed flag, which enables saving and cancelling. SaveArzt checks, numbers and
 * posts the record, while CancelArzt drops the changes. Sites are edited in a separate dialog and
 * read again afterwards. m_isNew links these steps: it decides whether a number is drawn, which
 * title is shown and whether sites can be added.
 */
#include "masterdata/doctors/doctor_frame.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QToolButton>

#include "components/grid/db_grid.h"
#include "components/panels/panel_control.h"
#include "data/core/db_connection.h"
#include "data/core/dialogs.h"
#include "data/core/scope_guard.h"
#include "data/core/widget_helpers.h"
#include "data/dataset/dataset_helpers.h"
#include "data/dataset/field_link.h"
#include "data/domain/domain_records.h"
#include "data/session/helper_class.h"
#include "masterdata/common/place_box.h"
#include "masterdata/common/record_query.h"
#include "masterdata/doctors/bts_dialog.h"
#include "masterdata/doctors/doctor_rules.h"
#include "masterdata/doctors/doctors_sql.h"
#include "masterdata/reports/masterdata_reports.h"
#include "shell/frames/frame_manager.h"
#include "shell/frames/page_content.h"
#include "shell/frames/screen_boundary.h"
#include "shell/session/session_context.h"
#include "shell/window/main_window_services.h"
#include "ui_doctor_frame.h"

namespace {
const QString DoctorTable = QStringLiteral("tab_aerzte");
const QString ArztId = QStringLiteral("Arzt_ID");
const QString Lanr = QStringLiteral("VertragsArztNr");
} // namespace

TFRAME_AerzteStammdaten_ZorvDevCtrl::TFRAME_AerzteStammdaten_ZorvDevCtrl(QObject* owner)
    : TFRAME_DEFAULT_FORM_ZorvDevCtrl(owner), m_ui(std::make_unique<Ui::TFRAME_AerzteStammdaten_ZorvDevCtrl>())
{
    auto* content = new QWidget(ZorvDevPCPanel_Default());
    m_ui->setupUi(content);
    PutOnPage(ZorvDevPCPanel_Default(), content);

    // The place's postcode and name come along for the reports; only the doctor's columns are written.
    SetUpRecordQuery(m_arzt, this, QStringLiteral("ADOQuery_Arzt"), DoctorTable, ArztId,
                     {ArztId, QStringLiteral("Name_1"), QStringLiteral("Name_2"), QStringLiteral("Bezeichnung"), Lanr,
                      QStringLiteral("Strasse"), QStringLiteral("Ort_ID"), QStringLiteral("Koronarsport"),
                      QStringLiteral("istArchiv")});
    // The 0 matches the unchecked value given to the check box in LoadArzt, so a new doctor starts
    // with a definite value.
    m_arzt.OnNewRecord = [](Dataset& d) { d.fieldByName(QStringLiteral("Koronarsport")).setValue(0); };
    // These handlers use actions that are created further down. That works because the dataset is
    // not opened before LoadArzt.
    m_arzt.AfterEdit = [this](Dataset&) { setChanged(true); };
    m_arzt.AfterInsert = [this](Dataset&) { setChanged(true); };
    m_arzt.AfterScroll = [this](Dataset&) { updateTitle(); };
    m_bts.setObjectName(QStringLiteral("ADOQuery_BTS"));
    m_bts.setParent(this);
    m_bts.setReadOnly(true);

    for (QLineEdit* name : {m_ui->DBEdit_Name_1, m_ui->DBEdit_Name_2})
        InstallUpperFirstKey(name);
    m_places = new PlaceBox(m_ui->DBLookupComboBox_Ort, &m_arzt);
    // PlaceBox writes only the place id. Postcode and name are copied here so that the record, and
    // a report printed from it, agree with the new place. The copy relies on the place list still
    // standing on the chosen row.
    connect(m_places, &PlaceBox::PlaceChosen, this, [this] {
        for (const QString& name : {QStringLiteral("PLZ"), QStringLiteral("Ort")})
            m_arzt.fieldByName(name).setValue(m_places->Places().fieldByName(name).value());
    });
    connect(m_ui->Edit_PLZ, &QLineEdit::textEdited, this,
            [this] { RunAtScreenBoundary([this] { Edit_PLZChange(); }); });

    TZorvDevDbGrid* grid = m_ui->DBGrid_BTS;
    grid->Columns().Add(QStringLiteral("BSNR"), QStringLiteral("BSNR"), 90);
    grid->Columns().Add(QStringLiteral("Anschrift"), QStringLiteral("Anschrift"), 360);
    // Whole rows are selected and cells cannot be edited; a double click or Enter opens the dialog
    // instead.
    grid->SetOptions((grid->Options() | TDBGridOption::dgRowSelect) & ~TDBGridOptions(TDBGridOption::dgEditing));
    grid->SetDataSource(&m_bts);
    grid->OnCellDblClick = [this](TZorvDevColumn*) { RunAtScreenBoundary([this] { EditBetriebsstaette(false); }); };
    grid->OnIndicatorsDblClick = [this](QObject*) { RunAtScreenBoundary([this] { EditBetriebsstaette(false); }); };
    grid->installEventFilter(this);

    m_save = new QAction(QStringLiteral("Speichern"), this);
    m_save->setObjectName(QStringLiteral("Action_Save"));
    m_save->setToolTip(QStringLiteral("Speichern"));
    connect(m_save, &QAction::triggered, this, [this] { RunAtScreenBoundary([this] { SaveArzt(); }); });
    ToolButton_Save()->setDefaultAction(m_save);
    m_cancel = new QAction(QStringLiteral("Abbrechen"), this);
    m_cancel->setObjectName(QStringLiteral("Action_Cancel"));
    m_cancel->setToolTip(QStringLiteral("Änderungen verwerfen (Cancel)"));
    connect(m_cancel, &QAction::triggered, this, [this] { RunAtScreenBoundary([this] { CancelArzt(); }); });
    ToolButton_Cancel()->setDefaultAction(m_cancel);
    m_newSite = new QAction(QStringLiteral("Neue Betriebsstätte"), this);
    m_newSite->setObjectName(QStringLiteral("Action_NeueBetriebsstaette"));
    connect(m_newSite, &QAction::triggered, this,
            [this] { RunAtScreenBoundary([this] { EditBetriebsstaette(true); }); });
    PopupMenu_ToolButton_Neu()->addAction(m_newSite);
    ToolButton_New()->setText(QStringLiteral("Neu"));
    // The button has no action of its own: a click drops the menu that holds the new-site action.
    connect(ToolButton_New(), &QToolButton::clicked, ToolButton_New(), &QToolButton::showMenu);
    ToolButton_Delete()->hide();
    // Must follow the creation of the three actions, because setChanged uses all of them.
    setChanged(false);
    AddMasterdataReport(*this, QStringLiteral("arztdatenblatt.xml"));
}

TFRAME_AerzteStammdaten_ZorvDevCtrl::~TFRAME_AerzteStammdaten_ZorvDevCtrl() = default;

QString TFRAME_AerzteStammdaten_ZorvDevCtrl::ArztID() const
{
    return m_arzt.active() && !m_arzt.isEmpty() ? m_arzt.fieldByName(ArztId).asString() : QString();
}

bool TFRAME_AerzteStammdaten_ZorvDevCtrl::LoadArzt(const QString& arztId)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    ScopeGuard cursor([] { QApplication::restoreOverrideCursor(); });
    // Both "" and "0" ask for a new doctor. The flag is set first because the query, the title and
    // the state of the new-site action depend on it.
    m_isNew = arztId.isEmpty() || arztId == QLatin1String("0");
    // Done only while the query is closed, so a repeated call neither reloads the record over
    // pending input nor binds the edits a second time.
    if (!m_arzt.active()) {
        m_arzt.setSQL(SqlDoctor(arztId, m_isNew));
        m_arzt.open();
        m_arzt.fieldByName(QStringLiteral("Name_1")).setDisplayLabel(QStringLiteral("Titel / Name"));
        m_arzt.fieldByName(Lanr).setDisplayLabel(QStringLiteral("Vertragsarztnummer"));
        new FieldLink(m_ui->DBEdit_Name_1, &m_arzt, QStringLiteral("Name_1"), this);
        new FieldLink(m_ui->DBEdit_Name_2, &m_arzt, QStringLiteral("Name_2"), this);
        new FieldLink(m_ui->DBMemo_Bezeichnung, &m_arzt, QStringLiteral("Bezeichnung"), this);
        new FieldLink(m_ui->DBEdit_VertragsArztNr, &m_arzt, Lanr, this);
        new FieldLink(m_ui->DBEdit_Strasse, &m_arzt, QStringLiteral("Strasse"), this);
        (new FieldLink(m_ui->DBCheckBox_Koronarsport, &m_arzt, QStringLiteral("Koronarsport"), this))
            ->setCheckValues(1, 0);
        // The postcode edit has no field link and is filled by hand from the place found. With no
        // place found it is left as it is.
        if (!m_arzt.isEmpty()) {
            m_places->LoadPlace(m_arzt.fieldByName(QStringLiteral("Ort_ID")).value());
            if (m_places->Count() == 1)
                m_ui->Edit_PLZ->setText(m_places->Places().fieldByName(QStringLiteral("PLZ")).asString());
        }
    }
    if (!m_bts.active())
        loadSites();
    // The check for an empty record keeps a second call from appending another row. The append
    // also runs AfterInsert, so a new doctor counts as changed before anything is typed.
    if (m_isNew && m_arzt.isEmpty()) {
        m_arzt.append();
        m_ui->DBEdit_Name_1->setFocus();
    }
    updateTitle();
    // An id that is not in the table gives false, since a row is appended only for a new doctor.
    return !m_arzt.isEmpty();
}

// Reads the list again from the start, which loses the current row; passing a site id puts the
// selection back on that site. With an empty id no search is made.
void TFRAME_AerzteStammdaten_ZorvDevCtrl::loadSites(const QString& selectBetriebsstaetteId)
{
    m_bts.close();
    m_bts.setSQL(SqlPracticeSitesOfDoctor(ArztID()));
    m_bts.open();
    if (!selectBetriebsstaetteId.isEmpty())
        m_bts.locate(QStringLiteral("Betriebsstaette_ID"), selectBetriebsstaetteId);
}

void TFRAME_AerzteStammdaten_ZorvDevCtrl::updateTitle()
{
    QString title;
    // A new doctor has no name or number to show yet, so DoctorTitle gets empty texts and ignores
    // them.
    if (m_isNew || m_arzt.isEmpty())
        title = DoctorTitle(true, {}, {}, {});
    else
        title = DoctorTitle(false, m_arzt.fieldByName(QStringLiteral("Name_1")).asString(),
                            m_arzt.fieldByName(QStringLiteral("Name_2")).asString(), ArztID());
    SetFrameTitle(title);
    // The frame may have no manager; then only its own title is set.
    if (TZorvDevFrameManager* manager = FrameManager())
        manager->SetNavNodeCaption(this, title, {});
}

// Keeps the flag and the buttons together. The new-site action follows m_isNew rather than
// `changed`, so code that alters m_isNew has to call this afterwards, as SaveArzt does.
void TFRAME_AerzteStammdaten_ZorvDevCtrl::setChanged(bool changed)
{
    SetDataChanged(changed);
    m_save->setEnabled(changed);
    m_cancel->setEnabled(changed);
    m_newSite->setEnabled(!m_isNew);
}

void TFRAME_AerzteStammdaten_ZorvDevCtrl::Edit_PLZChange()
{
    m_places->LoadTypedPostcodeStart(m_ui->Edit_PLZ->text());
}

// Works from the cheapest exit to the costliest step: nothing pending, the warning, the required
// fields, an unmodified record, then number and post. False means that the user chose to go back
// or a required field is missing; the changes then stay pending. An exception from post leaves the
// flag set too.
bool TFRAME_AerzteStammdaten_ZorvDevCtrl::SaveArzt()
{
    if (!DataChanged())
        return true;
    m_arzt.updateRecord();
    const QString lanr = m_arzt.fieldByName(Lanr).asString();
    // An empty number skips the warning and is caught by the required fields below. The doctor's
    // own id goes into the query for doctors with the same number. The warning can be overridden:
    // an 8-character number is still saved after Ignore.
    if (!lanr.isEmpty()) {
        const SqlRows others = Session().connection().select(SqlDoctorsWithLanr(lanr, ArztID()));
        QStringList names;
        for (const QVariantList& row : others.rows)
            names << row.value(0).toString();
        const QString warning = LanrWarning(lanr, names);
        if (!warning.isEmpty() && Dialogs().message(DlgType::Warning, QString(), warning,
                                                    DlgButton::Abort | DlgButton::Ignore) != DlgButton::Ignore)
            return false;
    }
    if (!CheckRequiredFields(&m_arzt, {QStringLiteral("Name_1"), Lanr}))
        return false;
    // The record was put into edit state but holds no difference, so the flag is cleared without a
    // post.
    if (!IsRecordModified(&m_arzt)) {
        setChanged(false);
        return true;
    }
    QString reserved;
    // The number is drawn after all checks, so a save that the user breaks off does not use one
    // up.
    if (m_isNew) {
        const SessionContext session = Session();
        reserved = session.nextRecordId(DoctorTable, QStringLiteral("MD"));
        m_arzt.fieldByName(ArztId).setValue(reserved);
    }
    // The new number stays reserved until the doctor is stored (or storing failed), so another
    // workstation cannot draw it meanwhile.
    ScopeGuard release([&reserved] { Session().unlockRecord(DoctorTable, reserved, -1); });
    m_arzt.post();
    // Runs after the post, so a failed save leaves the frame a new one. m_isNew must be false
    // before setChanged and updateTitle below, which then enable the new-site action and show the
    // doctor's name and number.
    if (m_isNew) {
        RenameNewFrame(reserved, true);
        m_isNew = false;
    }
    setChanged(false);
    updateTitle();
    return true;
}

void TFRAME_AerzteStammdaten_ZorvDevCtrl::CancelArzt()
{
    if (!DataChanged())
        return;
    // Read before the cancel, which ends the insert state.
    const bool inserting = m_arzt.state() == DatasetState::Insert;
    if (IsEditing(m_arzt))
        m_arzt.cancel();
    setChanged(false);
    // Without its inserted row a new doctor's frame has nothing left to show. The flag is already
    // cleared here, so CanCloseFrame has no changes to ask about.
    if (inserting) {
        CloseFrame();
        return;
    }
    // Cancelling restores the record but not the place list or the postcode edit, which are not
    // part of it. If the user had typed 101, the list would still offer the places found for 101;
    // this brings back the record's own place and postcode.
    m_places->LoadPlace(m_arzt.fieldByName(QStringLiteral("Ort_ID")).value());
    m_ui->Edit_PLZ->setText(m_places->Count() == 1 ? m_places->Places().fieldByName(QStringLiteral("PLZ")).asString()
                                                   : QString());
}

void TFRAME_AerzteStammdaten_ZorvDevCtrl::EditBetriebsstaette(bool newSite)
{
    // A site row stores the doctor's id, so a doctor who has not been saved cannot have one yet.
    if (m_isNew || ArztID().isEmpty())
        return;
    if (!newSite && (!m_bts.active() || m_bts.isEmpty()))
        return;
    TFORM_DLG_BTS_EDIT dialog(this);
    const QString siteId = newSite ? QString() : m_bts.fieldByName(QStringLiteral("Betriebsstaette_ID")).asString();
    if (!dialog.LoadBTS(nullptr, ArztID(), newSite, siteId))
        return;
    // The dialog writes through its own dataset, so the list here has to be read again to show the
    // result. The edited or new site is then selected.
    if (RunModal(dialog) == QDialog::Accepted)
        loadSites(dialog.BetriebsstaetteID());
}

void TFRAME_AerzteStammdaten_ZorvDevCtrl::ExtSaveExecute()
{
    SaveArzt();
}

// The datasets are handed over only once the base class agrees to print. They are the screen's
// own, so the report works on the doctor and sites loaded here.
bool TFRAME_AerzteStammdaten_ZorvDevCtrl::CanPrint()
{
    if (!TFRAME_DEFAULT_FORM_ZorvDevCtrl::CanPrint())
        return false;
    AddReportDataSet(QStringLiteral("Arztdaten"), &m_arzt);
    AddReportDataSet(QStringLiteral("Betriebsstaetten"), &m_bts);
    return true;
}

bool TFRAME_AerzteStammdaten_ZorvDevCtrl::CanCloseFrame()
{
    // The changed flag alone is not enough to ask, because appending a new doctor already sets it;
    // HasUnsavedInput must agree.
    if (!DataChanged() || !HasUnsavedInput(&m_arzt))
        return TFRAME_DEFAULT_FORM_ZorvDevCtrl::CanCloseFrame();
    // Brings this frame to the front, so the user sees which doctor the question is about.
    FrameManagerShowMe()->trigger();
    switch (Session().ids().AskSaveChanges(0, QStringLiteral("Arztdaten Speichern?"), QStringLiteral("Arztdaten"))) {
    case 1: {
        // Starts as false, so the frame stays open whenever SaveArzt does not run to its end.
        bool saved = false;
        RunAtScreenBoundary([this, &saved] { saved = SaveArzt(); });
        return saved;
    }
    // Discards the input: the edit is cancelled and the flag cleared before the frame may close.
    // Any answer other than 1 or 2 keeps it open.
    case 2:
        if (IsEditing(m_arzt))
            m_arzt.cancel();
        setChanged(false);
        return true;
    default:
        return false;
    }
}

bool TFRAME_AerzteStammdaten_ZorvDevCtrl::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_ui->DBGrid_BTS && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Covers the main and the keypad Enter key. Returning true keeps the key from the grid.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            RunAtScreenBoundary([this] { EditBetriebsstaette(false); });
            return true;
        }
    }
    return TFRAME_DEFAULT_FORM_ZorvDevCtrl::eventFilter(watched, event);
}

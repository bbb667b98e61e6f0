/*
 * Edits one tab_mitarbeiter record in a frame and lists that person's contacts below it. Most of
 * the work hangs on the events of m_mitarbeiter: BeforeEdit locks the record, BeforePost checks it
 * and reserves an id for a new person, AfterPost renames the frame and reads the record again. The
 * lock and the reserved id are remembered in m_lockedId and m_reservedId until releaseClaims gives
 * them back, after a post, after a cancel or in the destructor. The place box and the postcode
 * edit follow the record's Ort_ID.
 */
#include "masterdata/staff/staff_form.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

#include "components/calendar/db_date_time_picker.h"
#include "components/grid/db_grid.h"
#include "data/core/conversions.h"
#include "data/core/db_error.h"
#include "data/core/dialogs.h"
#include "data/core/widget_helpers.h"
#include "data/dataset/dataset_helpers.h"
#include "data/dataset/dataset_model.h"
#include "data/dataset/field_link.h"
#include "data/session/helper_class.h"
#include "data/session/record_locks.h"
#include "masterdata/common/place_box.h"
#include "masterdata/common/record_query.h"
#include "masterdata/staff/staff_sql.h"
#include "shell/frames/page_content.h"
#include "shell/frames/screen_boundary.h"
#include "shell/session/session_context.h"
#include "shell/window/main_window_services.h"
#include "ui_staff_form.h"

namespace {
// Locking, unlocking and drawing ids all use this name, so a claim is released under the name it
// was made with.
const QString StaffTable = QStringLiteral("tab_mitarbeiter");
const QString StaffKeyField = QStringLiteral("Mitarbeiter_ID");

// A pick list of a reference table, opened once for the frame.
void OpenLookup(Dataset& lookup, QComboBox* box, const QString& sql)
{
    lookup.setReadOnly(true);
    lookup.setCommandText(sql);
    lookup.open();
    auto* model = new DatasetModel(&lookup, box);
    box->setModel(model);
}
} // namespace

TFRAME_DEFAULT_MITARBEITER_FORM::TFRAME_DEFAULT_MITARBEITER_FORM(QObject* owner)
    : TFRAME_DEFAULT_FORM(owner), m_ui(std::make_unique<Ui::TFRAME_DEFAULT_MITARBEITER_FORM>())
{
    auto* content = new QWidget(FormClient());
    m_ui->setupUi(content);
    PutOnPage(FormClient(), content);

    SetUpRecordQuery(m_mitarbeiter, this, QStringLiteral("ADOQuery_Mitarbeiter"), StaffTable, StaffKeyField);
    // The handlers are set before the frame loads its record, so they take part from the first row
    // on.
    m_mitarbeiter.AfterScroll = [this](Dataset&) { ADOQuery_MitarbeiterAfterScroll(); };
    m_mitarbeiter.BeforeEdit = [this](Dataset&) { ADOQuery_MitarbeiterBeforeEdit(); };
    m_mitarbeiter.BeforePost = [this](Dataset&) { ADOQuery_MitarbeiterBeforePost(); };
    m_mitarbeiter.AfterPost = [this](Dataset&) { ADOQuery_MitarbeiterAfterPost(); };
    m_mitarbeiter.OnNewRecord = [this](Dataset&) { ADOQuery_MitarbeiterNewRecord(); };
    // Without this a cancelled edit would keep the record locked until the frame is destroyed.
    m_mitarbeiter.AfterCancel = [this](Dataset&) { releaseClaims(); };
    ChildDataSets().append(&m_mitarbeiter);

    m_kontakte.setObjectName(QStringLiteral("ADOQuery_Kontakte"));
    m_kontakte.setParent(this);
    m_kontakte.setReadOnly(true);

    // The pick lists stand before the record is bound, so that filling them is no edit.
    m_anreden.setObjectName(QStringLiteral("ADOQuery_Anreden"));
    // Gives the box its model, which the setListSource calls below read back; they have to come
    // after it.
    OpenLookup(m_anreden, m_ui->DBLookupComboBox_Anrede, SqlSalutations());
    m_titel.setObjectName(QStringLiteral("ADOQuery_Titel"));
    OpenLookup(m_titel, m_ui->DBLookupComboBox_Titel, SqlTitles());
    (new FieldLink(m_ui->DBLookupComboBox_Anrede, &m_mitarbeiter, QStringLiteral("Anrede_ID"), this))
        ->setListSource(m_ui->DBLookupComboBox_Anrede->model(), 0, 1);
    (new FieldLink(m_ui->DBLookupComboBox_Titel, &m_mitarbeiter, QStringLiteral("Titel_ID"), this))
        ->setListSource(m_ui->DBLookupComboBox_Titel->model(), 0, 1);
    // Pairs each plain edit with its column; a further text field needs only another line here.
    const struct {
        QLineEdit* edit;
        const char* field;
    } edits[] = {
        {m_ui->DBEdit_Name_1, "Name_1"},
        {m_ui->DBEdit_Name_2, "Name_2"},
        {m_ui->DBEdit_Namenszusatz, "Namenszusatz"},
        {m_ui->DBEdit_Strasse, "Strasse"},
        {m_ui->DBEdit_Position, "Position"},
        {m_ui->DBEdit_Geburtsort, "Geburtsort"},
    };
    for (const auto& e : edits)
        new FieldLink(e.edit, &m_mitarbeiter, QLatin1String(e.field), this);
    (new FieldLink(m_ui->DBCheckBox_Kursleiter, &m_mitarbeiter, QStringLiteral("KursleiterFlag"), this))
        ->setCheckValues(1, 0);
    m_ui->DBEdit_Geburtsdatum->SetFormat(QStringLiteral("dd.MM.yyyy"));
    m_ui->DBEdit_Geburtsdatum->SetConfirmDelete(false);
    m_ui->DBEdit_Geburtsdatum->SetDataField(QStringLiteral("Geburtsdatum"));
    m_ui->DBEdit_Geburtsdatum->SetDataSource(&m_mitarbeiter);
    for (QLineEdit* name : {m_ui->DBEdit_Name_1, m_ui->DBEdit_Name_2})
        InstallUpperFirstKey(name);

    m_places = new PlaceBox(m_ui->DBLookupComboBox_Ort, &m_mitarbeiter);
    // textEdited reports only the user's typing, so the setText in ADOQuery_MitarbeiterAfterScroll
    // starts no search.
    connect(m_ui->Edit_PLZ, &QLineEdit::textEdited, this, [this] { RunAtScreenBoundary([this] { Edit_PLZKeyUp(); }); });

    TZorvDevDbGrid* grid = m_ui->DBGrid_Kontakte;
    grid->Columns().Add(QStringLiteral("Kontaktart"), QStringLiteral("Art"), 110)->SetAlignment(Qt::AlignCenter);
    grid->Columns().Add(QStringLiteral("Kontakt"), QStringLiteral("Kontakt"), 200);
    grid->Columns().Add(QStringLiteral("Bemerkungen"), QStringLiteral("Bemerkungen"), 220);
    // Contacts are only shown here: rows can be selected but not edited.
    grid->SetOptions((grid->Options() | TDBGridOption::dgRowSelect) & ~TDBGridOptions(TDBGridOption::dgEditing));
    grid->SetDataSource(&m_kontakte);
    // Qualifications, documents, other data and history are not kept yet.
    for (int page = 1; page < m_ui->PageControl_Detaildaten->count(); ++page)
        m_ui->PageControl_Detaildaten->setTabEnabled(page, false);
    connect(m_ui->PageControl_Detaildaten, &QTabWidget::currentChanged, this,
            [this] { RunAtScreenBoundary([this] { PageControl_DetaildatenChange(); }); });

    auto* photo = new QAction(QStringLiteral("Passbilddatei laden"), this);
    photo->setObjectName(QStringLiteral("Action_Passbild_laden"));
    connect(photo, &QAction::triggered, this, [this] { Action_Passbild_ladenExecute(); });
    connect(m_ui->Button_Passbild_laden, &QPushButton::clicked, photo, &QAction::trigger);
    SetFrameTitle(QStringLiteral("Mitarbeiter"));
}

TFRAME_DEFAULT_MITARBEITER_FORM::~TFRAME_DEFAULT_MITARBEITER_FORM()
{
    // Covers a frame destroyed in the middle of an edit, whose lock and reserved id would
    // otherwise remain.
    releaseClaims();
}

QString TFRAME_DEFAULT_MITARBEITER_FORM::memberId() const
{
    // Empty when the query is closed or has no row, so callers need no check of their own.
    return m_mitarbeiter.active() && !m_mitarbeiter.isEmpty() ? m_mitarbeiter.fieldByName(StaffKeyField).asString()
                                                              : QString();
}

void TFRAME_DEFAULT_MITARBEITER_FORM::InitFrameExecute()
{
    TFRAME_DEFAULT_FORM::InitFrameExecute();
    m_ui->PageControl_Detaildaten->setCurrentWidget(m_ui->TabSheet_Kontaktdaten);
    // Called directly because currentChanged is not emitted when the contacts page is already the
    // current one; the contacts would then not be loaded.
    PageControl_DetaildatenChange();
}

void TFRAME_DEFAULT_MITARBEITER_FORM::ADOQuery_MitarbeiterAfterScroll()
{
    SetFrameTitle(QStringLiteral("Mitarbeiter - ") + m_mitarbeiter.fieldByName(QStringLiteral("Name_2")).asString() +
                  u' ' + m_mitarbeiter.fieldByName(QStringLiteral("Name_1")).asString());
    // The postcode is shown only when exactly one place was loaded; with none or several the edit
    // is left blank.
    m_places->LoadPlace(m_mitarbeiter.fieldByName(QStringLiteral("Ort_ID")).value());
    m_ui->Edit_PLZ->setText(m_places->Count() == 1 ? m_places->Places().fieldByName(QStringLiteral("PLZ")).asString()
                                                   : QString());
}

void TFRAME_DEFAULT_MITARBEITER_FORM::ADOQuery_MitarbeiterNewRecord()
{
    // 0 stands for no place, the same value Edit_PLZKeyUp sets while a place is being searched.
    m_mitarbeiter.fieldByName(QStringLiteral("Ort_ID")).setValue(0);
    // Matches the unchecked value given to DBCheckBox_Kursleiter.
    m_mitarbeiter.fieldByName(QStringLiteral("KursleiterFlag")).setValue(0);
}

void TFRAME_DEFAULT_MITARBEITER_FORM::ADOQuery_MitarbeiterBeforeEdit()
{
    const SessionContext session = Session();
    const QString id = memberId();
    // If the lock is refused, Abort stops the edit before it starts.
    if (!session.lockRecord(StaffTable, id))
        Abort();
    // Set only once the lock is held, so releaseClaims never releases a record that another user
    // has locked.
    m_lockedId = id;
}

void TFRAME_DEFAULT_MITARBEITER_FORM::ADOQuery_MitarbeiterBeforePost()
{
    // A record without changes is not written.
    if (!IsRecordModified(&m_mitarbeiter))
        Abort();
    // Holds for new and changed records alike; Abort keeps the post from going through until both
    // names are filled in.
    if (IsBlank(m_mitarbeiter.fieldByName(QStringLiteral("Name_1")).asString()) ||
        IsBlank(m_mitarbeiter.fieldByName(QStringLiteral("Name_2")).asString())) {
        ShowHint(QStringLiteral("Bitte Vor- und Nachname angeben!"));
        Abort();
    }
    // Everything below is for new persons; an existing record keeps its id and its Arbeitsort_ID.
    if (m_mitarbeiter.state() != DatasetState::Insert)
        return;
    Field& ort = m_mitarbeiter.fieldByName(QStringLiteral("Ort_ID"));
    // The place may have been emptied since ADOQuery_MitarbeiterNewRecord set it, so null is
    // turned back into 0.
    if (ort.isNull())
        ort.setValue(0);
    // An id reserved by an earlier attempt is used again, so a failed post followed by another
    // does not draw a second one.
    if (m_reservedId.isEmpty()) {
        const SessionContext session = Session();
        m_reservedId = session.nextRecordId(StaffTable, QStringLiteral("MA"), 1);
    }
    m_mitarbeiter.fieldByName(StaffKeyField).setValue(m_reservedId);
    m_mitarbeiter.fieldByName(QStringLiteral("Arbeitsort_ID")).setValue(SharedLocationId);
}

void TFRAME_DEFAULT_MITARBEITER_FORM::ADOQuery_MitarbeiterAfterPost()
{
    // Copied first because releaseClaims clears m_reservedId. A value here also tells that the
    // post was an insert, as only BeforePost of a new record reserves an id.
    const QString newId = m_reservedId;
    releaseClaims();
    if (!newId.isEmpty()) {
        RenameNewFrame(newId, true);
        // From now on the frame reads the stored member, not the empty result it was opened on.
        m_mitarbeiter.setLoading(true);
        // The statement is changed before the refresh below, which would otherwise read the old
        // one again.
        m_mitarbeiter.setSQL(SqlStaffMember(newId));
        m_mitarbeiter.setLoading(false);
    }
    // Runs after changes as well as inserts, so that the frame shows the row as it is stored.
    m_mitarbeiter.refresh();
}

void TFRAME_DEFAULT_MITARBEITER_FORM::releaseClaims()
{
    // Also called with empty ids, for instance when a frame is destroyed without any edit.
    // Clearing the ids afterwards keeps a second call from releasing a record that someone else
    // has locked in the meantime.
    Session().unlockRecord(StaffTable, m_lockedId, -1);
    m_lockedId.clear();
    Session().unlockRecord(StaffTable, m_reservedId, -1);
    m_reservedId.clear();
}

void TFRAME_DEFAULT_MITARBEITER_FORM::Edit_PLZKeyUp()
{
    const QString text = m_ui->Edit_PLZ->text();
    // An emptied postcode leaves the record's place and the loaded list as they are.
    if (text.isEmpty())
        return;
    // The old place is taken out of the record before the search, as it no longer fits the typed
    // postcode. If that is not possible, the box and the postcode are set back from the record.
    if (!m_places->SetRecordPlace(0)) {
        ADOQuery_MitarbeiterAfterScroll();
        return;
    }
    m_places->LoadPostcodePattern(text);
}

void TFRAME_DEFAULT_MITARBEITER_FORM::PageControl_DetaildatenChange()
{
    // Contacts are loaded only when their page is showing; changing to it later loads them through
    // the same method.
    if (m_ui->PageControl_Detaildaten->currentWidget() != m_ui->TabSheet_Kontaktdaten || IsEditing(m_kontakte))
        return;
    m_kontakte.close();
    // For a new person memberId is empty until the record has been saved.
    m_kontakte.setSQL(SqlStaffContacts(memberId()));
    m_kontakte.open();
}

void TFRAME_DEFAULT_MITARBEITER_FORM::Action_Passbild_ladenExecute()
{
    ShowInfo(QStringLiteral("Noch nicht verfügbar!"));
}

void TFRAME_DEFAULT_MITARBEITER_FORM::ExtSaveExecute()
{
    Action_SaveAllDataSetsExecute();
}

void TFRAME_DEFAULT_MITARBEITER_FORM::ExtRefreshExecute()
{
    // A record being edited keeps what was typed.
    if (m_mitarbeiter.active() && !IsEditing(m_mitarbeiter) && !m_mitarbeiter.isEmpty())
        ReopenQuery(&m_mitarbeiter, StaffKeyField);
    // Runs even while the person is being edited, since the contacts come from a query of their
    // own.
    PageControl_DetaildatenChange();
}

bool TFRAME_DEFAULT_MITARBEITER_FORM::CanPrint()
{
    if (!TFRAME_DEFAULT_FORM::CanPrint())
        return false;
    // An edit that was opened but changed nothing does not prevent printing; unsaved changes do,
    // because the report reads this same dataset.
    if (IsEditing(m_mitarbeiter) && IsRecordModified(&m_mitarbeiter)) {
        ShowInfo(QStringLiteral("Daten müssen vor dem Drucken gespeichert werden"));
        return false;
    }
    // Reports reach the data under these two names, so renaming them affects the report
    // definitions.
    AddReportDataSet(QStringLiteral("Mitarbeiter"), &m_mitarbeiter);
    AddReportDataSet(QStringLiteral("Kontakte"), &m_kontakte);
    return true;
}

bool TFRAME_DEFAULT_MITARBEITER_FORM::CanCloseFrame()
{
    // Without unsaved input the base form decides.
    if (!HasUnsavedInput(&m_mitarbeiter))
        return TFRAME_DEFAULT_FORM::CanCloseFrame();
    FrameManagerShowMe()->trigger();
    // Answer 1 saves, 2 discards, and any other keeps the frame open.
    switch (Session().ids().AskSaveChanges(1)) {
    case 1: {
        // Stays false if saving ends in an exception. Success is read from the dataset's state,
        // because a post stopped in BeforePost, for example by a missing name, leaves the record
        // in editing and the frame must stay open.
        bool saved = false;
        RunAtScreenBoundary([this, &saved] {
            Action_SaveAllDataSetsExecute();
            saved = !IsEditing(m_mitarbeiter);
        });
        return saved;
    }
    case 2:
        // Cancelling also triggers AfterCancel, which releases the lock and the reserved id.
        m_mitarbeiter.cancel();
        return true;
    default:
        return false;
    }
}

/*
 * Edits one user of the administration: a user row, ticks for locations and two bit masks of
 * special rights shown as tick lists. LoadUser opens the row, or appends one, and fills the
 * location and rights grids from it. Edits reach m_user through field links, rights ticks through
 * ToggleRight, while location ticks wait in m_standorte. SaveUser posts the row, whose BeforePost
 * and AfterPost handlers check it and fetch a new id, and then writes the locations under that id.
 * Dataset signals keep buttons and visibility in step, and Undo and CanCloseFrame rest on the same
 * pending state.
 */
#include "shell/admin/user_card_frame.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>

#include "components/calendar/db_date_time_picker.h"
#include "components/grid/db_grid.h"
#include "components/panels/panel_control.h"
#include "data/core/db_connection.h"
#include "data/core/db_error.h"
#include "data/core/dialogs.h"
#include "data/core/scope_guard.h"
#include "data/dataset/ado_components.h"
#include "data/dataset/dataset_helpers.h"
#include "data/dataset/dataset_model.h"
#include "data/dataset/field_link.h"
#include "data/session/helper_class.h"
#include "data/session/login_check.h"
#include "data/session/password_hash.h"
#include "shell/admin/admin_page.h"
#include "shell/admin/password_dialog.h"
#include "shell/admin/user_card_sql.h"
#include "shell/frames/frame_manager.h"
#include "shell/frames/screen_boundary.h"
#include "shell/record/user_record.h"
#include "shell/session/session_context.h"
#include "ui_user_card_frame.h"

namespace {
// The Mitarbeiter_ID of a user without a staff record; the staff list shows a fixed text for it
// and UserBeforePost falls back to it.
const QString kNoStaffId = QStringLiteral("0");

bool isEditing(const Dataset* dataset)
{
    return dataset && (dataset->state() == DatasetState::Edit || dataset->state() == DatasetState::Insert);
}

// Gives 0 when there is no open dataset or no row, so the display methods can run while no user is
// loaded.
int intValue(const Dataset* dataset, const char* field)
{
    if (!dataset || !dataset->active() || dataset->isEmpty())
        return 0;
    return IntFieldValue(dataset->findField(QLatin1String(field)));
}

// Builds an in-memory table with a tick and a label per row. It has no link to the database:
// FillRightsGrid fills it from a mask of the user row and ToggleRight carries changes back.
std::unique_ptr<Dataset> rightsDataSet(const char* name)
{
    auto rights = std::make_unique<Dataset>();
    rights->setObjectName(QLatin1String(name));
    rights->addField(QStringLiteral("SEL"), FieldType::Integer);
    rights->addField(QStringLiteral("Bezeichnung"), FieldType::String, 32);
    rights->createDataSet();
    return rights;
}
} // namespace

// The order of the steps matters: the edits are linked to m_user, so the datasets come first, and
// the signals connected near the end call UpdateButtons, which needs the two tool buttons to
// exist. No user is loaded here; that is left to LoadUser.
TFRAME_DEFAULT_ADMIN_USER_ZorvDevCtrl::TFRAME_DEFAULT_ADMIN_USER_ZorvDevCtrl(QObject* owner)
    : TFRAME_DEFAULT_ADMIN_ZorvDevCtrl(owner), m_ui(std::make_unique<Ui::TFRAME_DEFAULT_ADMIN_USER_ZorvDevCtrl>()),
      m_loeschrechte(rightsDataSet("ClientDataSetLoeschrechte")),
      m_aenderrechte(rightsDataSet("ClientDataSetAenderrechte"))
{
    auto* content = new QWidget(ZorvDevPCPanel_Default());
    m_ui->setupUi(content);
    SetUpAdminPage(*this, content);
    setUpDatasets();
    linkUserEdits();
    setUpGrids();
    setUpToolBar();
    connectDatasets();
    UpdateButtons();
}

void TFRAME_DEFAULT_ADMIN_USER_ZorvDevCtrl::setUpDatasets()
{
    m_user = new TZorvDevADODataSet(this);
    m_user->setObjectName(QStringLiteral("ADOQuery_Benutzer"));
    m_user->setUpdateTable(kUserTable, kUserKey);
    m_user->setLockType(LockType::Optimistic);
    m_standorte = new TZorvDevADODataSet(this);
    m_standorte->setObjectName(QStringLiteral("ADOQuery_StandorteBenutzer"));
    m_standorte->setLockType(LockType::Optimistic); // no table: the ticks stay here until saving
    m_groups = new TZorvDevADODataSet(this);
    m_groups->setObjectName(QStringLiteral("ADOQuery_Benutzergruppen"));
    m_groups->setLockType(LockType::ReadOnly);
    m_staff = new TZorvDevADODataSet(this);
    m_staff->setObjectName(QStringLiteral("ADOQuery_MA"));
    m_staff->setLockType(LockType::ReadOnly);
    // Exists in this dataset alone and is computed per row by the handler below, as the staff
    // combo box needs one text column to show.
    m_staff->addField(QStringLiteral("Name"), FieldType::String, 110, FieldKind::Calculated);
    // Name_2 "X" and Name_1 "Y" give "X, Y"; the row with the id "0" gets the fixed text for no
    // staff member instead.
    m_staff->OnCalcFields = [](Dataset& staff) {
        const QString id = staff.fieldByName(QStringLiteral("Mitarbeiter_ID")).asString();
        staff.fieldByName(QStringLiteral("Name"))
            .setValue(id == kNoStaffId ? QStringLiteral("-- keinem Mitarbeiter zugeordnet --")
                                       : staff.fieldByName(QStringLiteral("Name_2")).asString() + QStringLiteral(", ") +
                                             staff.fieldByName(QStringLiteral("Name_1")).asString());
    };
}

// The edits of the user row.
void TFRAME_DEFAULT_ADMIN_USER_ZorvDevCtrl::linkUserEdits()
{
    // Creates the link between an editor and a field of m_user and returns it, so that the caller
    // can add check values or a list source.
    const auto link = [this](QWidget* editor, const char* field) {
        auto* fieldLink = new FieldLink(editor, m_user, QLatin1String(field), this);
        m_links << fieldLink;
        return fieldLink;
    };
    link(m_ui->DBEdit_Vorname, "Vorname");
    link(m_ui->DBEdit_Nachname, "Nachname");
    link(m_ui->DBEdit_Bemerkung, "Bemerkung");
    link(m_ui->DBEdit_Benutzername, "Benutzername");
    // The boxes store the integers 1 and 0, which UpdateVisibility and UserBeforePost compare
    // against.
    for (auto [box, field] :
         {std::pair{m_ui->DBCheckBox_IstAdmin, "IstAdmin"}, std::pair{m_ui->DBCheckBox_Gesperrt, "gesperrt"},
          std::pair{m_ui->DBCheckBoxSupervisor, "Supervisor"}})
        link(box, field)->setCheckValues(1, 0);
    for (TZorvDevDbDateTimePicker* picker : {m_ui->DBDateTimePicker_GueltigVon, m_ui->DBDateTimePicker_GueltigBis})
        picker->setMinimumWidth(100);
    m_ui->DBDateTimePicker_GueltigVon->SetDataSource(m_user);
    m_ui->DBDateTimePicker_GueltigVon->SetDataField(QStringLiteral("gueltig_von"));
    m_ui->DBDateTimePicker_GueltigBis->SetDataSource(m_user);
    m_ui->DBDateTimePicker_GueltigBis->SetDataField(QStringLiteral("gueltig_bis"));
    m_groupsModel = new DatasetModel(m_groups, this);
    m_groupsModel->setColumns({QStringLiteral("Benutzergruppe_ID"), QStringLiteral("Bezeichnung")});
    // The numbers 0 and 1 are positions in the column list set just above, the id and its text.
    // Reordering those columns means changing these numbers too; the staff box below works the
    // same way.
    link(m_ui->DBLookupComboBox_Benutzergruppen, "Benutzergruppen_ID")->setListSource(m_groupsModel, 0, 1);
    m_staffModel = new DatasetModel(m_staff, this);
    m_staffModel->setColumns({QStringLiteral("Mitarbeiter_ID"), QStringLiteral("Name")});
    link(m_ui->DBLookupComboBox_MA, "Mitarbeiter_ID")->setListSource(m_staffModel, 0, 1);
}

void TFRAME_DEFAULT_ADMIN_USER_ZorvDevCtrl::setUpGrids()
{
    // Locations: a tick per location, kept here until the user is saved.
    TZorvDevDbGrid* locations = m_ui->ZorvDevDbGridStandortBenutzer;
    // This grid is edited directly, with the label column locked below, so a tick goes straight
    // into m_standorte. The rights grids are read-only instead and change through ToggleRight.
    locations->SetReadOnly(false);
    TZorvDevColumn* tick = locations->Columns().Add(QStringLiteral("SEL"), QStringLiteral(" "), 24);
    tick->SetDrawStyle(TZorvColumnDrawStyle::cdsCheckBox);
    tick->SetValueChecked(QStringLiteral("1"));
    tick->SetValueUnchecked(QStringLiteral("0"));
    locations->Columns().Add(QStringLiteral("Bezeichnung"), QStringLiteral("Standort"), 200)->SetReadOnly(true);
    locations->SetDataSource(m_standorte);

    SetUpRightsGrid(m_ui->ZorvDevDbGridLoeschrechte, m_loeschrechte.get(), QStringLiteral("Loeschrechte"));
    SetUpRightsGrid(m_ui->ZorvDevDbGridAenderrechte, m_aenderrechte.get(), QStringLiteral("Aenderrechte"));
    // Item 1 is the label column, which SetUpRightsGrid adds without a caption after the tick
    // column; the captions can therefore be set only after both calls above.
    m_ui->ZorvDevDbGridLoeschrechte->Columns().Items(1)->SetTitleCaption(QStringLiteral("Löschrechte"));
    m_ui->ZorvDevDbGridAenderrechte->Columns().Items(1)->SetTitleCaption(QStringLiteral("Änderungsrechte"));
}

// Save and undo in front of the tool bar, and the password button.
void TFRAME_DEFAULT_ADMIN_USER_ZorvDevCtrl::setUpToolBar()
{
    // The layout has to be a QHBoxLayout, since the buttons are placed by position with
    // insertWidget below.
    auto* toolBar = qobject_cast<QHBoxLayout*>(ToolBar_Buttons()->layout());
    m_saveButton = new QToolButton(ToolBar_Buttons());
    m_saveButton->setObjectName(QStringLiteral("ToolButtonSave"));
    m_saveButton->setToolTip(QStringLiteral("Speichern (Strg+S)"));
    m_saveButton->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));
    m_saveButton->setAutoRaise(true);
    m_undoButton = new QToolButton(ToolBar_Buttons());
    m_undoButton->setObjectName(QStringLiteral("ToolButton_Undo"));
    m_undoButton->setToolTip(QStringLiteral("Änderungen verwerfen"));
    m_undoButton->setIcon(style()->standardIcon(QStyle::SP_DialogDiscardButton));
    m_undoButton->setAutoRaise(true);
    toolBar->insertWidget(0, m_saveButton);
    toolBar->insertWidget(1, m_undoButton);
    connect(m_saveButton, &QToolButton::clicked, this, [this] { RunAtScreenBoundary([this] { SaveUser(); }); });
    connect(m_undoButton, &QToolButton::clicked, this, [this] { RunAtScreenBoundary([this] { Undo(); }); });
    connect(m_ui->Button_Passwort, &QPushButton::clicked, this,
            [this] { RunAtScreenBoundary([this] { SetPassword(); }); });
}

// Hooks the card up to its datasets. The three handlers run inside append and post of the user
// row; the signals refresh the display. A changed field also refreshes visibility, because
// gesperrt, Supervisor and IstAdmin decide what is shown.
void TFRAME_DEFAULT_ADMIN_USER_ZorvDevCtrl::connectDatasets()
{
    m_user->OnNewRecord = [this](Dataset& user) { UserNewRecord(user); };
    m_user->BeforePost = [this](Dataset& user) { UserBeforePost(user); };
    m_user->AfterPost = [this](Dataset& user) { UserAfterPost(user); };
    connect(m_user, &Dataset::fieldChanged, this, [this] {
        UpdateVisibility();
        UpdateButtons();
    });
    connect(m_user, &Dataset::currentChanged, this, &TFRAME_DEFAULT_ADMIN_USER_ZorvDevCtrl::UpdateVisibility);
    connect(m_user, &Dataset::stateChanged, this, &TFRAME_DEFAULT_ADMIN_USER_ZorvDevCtrl::UpdateButtons);
    connect(m_standorte, &Dataset::stateChanged, this, &TFRAME_DEFAULT_ADMIN_USER_ZorvDevCtrl::UpdateButtons);
    connect(m_standorte, &Dataset::fieldChanged, this, &TFRAME_DEFAULT_ADMIN_USER_ZorvDevCtrl::UpdateButtons);
}

// Cuts the signals before the members are destroyed. The datasets are owned through the frame and
// outlive m_ui, so a state change during teardown would otherwise reach UpdateVisibility or
// UpdateButtons with their widgets gone.
TFRAME_DEFAULT_ADMIN_USER_ZorvDevCtrl::~TFRAME_DEFAULT_ADMIN_USER_ZorvDevCtrl()
{
    // The grids and links go before the datasets they show.
    m_user->disconnect(this);
    m_standorte->disconnect(this);
}

// Reads the two choice lists once the base class has done its part. The user row itself follows
// with LoadUser.
void TFRAME_DEFAULT_ADMIN_USER_ZorvDevCtrl::AfterConstruction()
{
    TFRAME_DEFAULT_ADMIN_ZorvDevCtrl::AfterConstruction();
    LoadGroups();
    LoadStaff();
}

void TFRAME_DEFAULT_ADMIN_USER_ZorvDevCtrl::ShowNoRightsMessage()
{
    ShowError(QStringLiteral("Sie verfügen nicht über die erforderlichen Rechte\n\rum die Benutzerverwaltung "
                             "einsehen zu können!"));
}

// The position of a label is its bit number in the Loeschrechte mask: "Besuche löschen" is bit 0
// (value 1), "Kurszuordnungen löschen" bit 4 (value 16). Reordering or removing entries would
// change the meaning of masks already stored; a new right belongs at the end.
const QStringList& TFRAME_DEFAULT_ADMIN_USER_ZorvDevCtrl::LoeschrechteLabels()
{
    static const QStringList labels{QStringLiteral("Besuche löschen"), QStringLiteral("Kontakte löschen"),
                                    QStringLiteral("Verträge löschen"), QStringLiteral("Bemerkungen löschen"),
                                    QStringLiteral("Kurszuordnungen löschen")};
    return labels;
}

// Positions are bit numbers here too, for the Aenderrechte mask. The reset of billing runs is bit
// 2 (value 4), and its place has to agree with kBillingResetBit, which UpdateVisibility uses to
// pick the rows it hides.
const QStringList& TFRAME_DEFAULT_ADMIN_USER_ZorvDevCtrl::AenderrechteLabels()
{
    static const QStringList labels{QStringLiteral("Forderungsmanagment Kostenträger"),
                                    QStringLiteral("Abrechnungsmanagment"),
                                    QStringLiteral("Abrechnungsläufe zurücksetzen")};
    return labels;
}

int TFRAME_DEFAULT_ADMIN_USER_ZorvDevCtrl::CurrentStandortID() const
{
    return Session().standort;
}

int TFRAME_DEFAULT_ADMIN_USER_ZorvDevCtrl::BenutzerID() const
{
    return intValue(m_user, "Benutzer_ID");
}

// ---------------------------------------------------------------- loading

void TFRAME_DEFAULT_ADMIN_USER_ZorvDevCtrl::LoadGroups()
{
    // The group list depends on the location of the session, not on the user shown in the card.
    const int standort = CurrentStandortID();
    m_groups->close();
    m_groups->SQL().assign(SqlUserGroups(standort));
    m_groups->open();
    m_groups->setIndexFieldNames(QStringLiteral("Bezeichnung"));
}

void TFRAME_DEFAULT_ADMIN_USER_ZorvDevCtrl::LoadStaff()
{
    m_staff->close();
    m_staff->SQL().assign(SqlStaffChoices());
    m_staff->open();
    // Sorts by the two stored name parts that make up the calculated Name, so the list follows the
    // text it shows.
    m_staff->setIndexFieldNames(QStringLiteral("Name_2;Name_1"));
}

// Opens the row for the id. When none is found, append starts a new one, which runs UserNewRecord
// for the defaults and leaves m_user in the Insert state that SaveUser, Undo and ShowTitle test
// for. The rights grids are filled after that, as they read their masks from the current row.
void TFRAME_DEFAULT_ADMIN_USER_ZorvDevCtrl::LoadUser(const QString& benutzerId)
{
    m_user->close();
    m_user->SQL().assign(SqlUserRow(benutzerId));
    m_user->open();
    if (m_user->isEmpty())
        m_user->append();
    // A new row has no id yet; it is passed on as -1, whereas BenutzerID would turn the NULL into
    // 0.
    LoadUserStandorte(m_user->fieldByName(QStringLiteral("Benutzer_ID")).isNull() ? -1 : BenutzerID());
    FillRightsGrid();
    UpdateVisibility();
    ShowTitle();
    UpdateButtons();
}

// Reads the locations afresh, which replaces the ticks held in the card. Ticks still to be kept
// have to be written first, the order SaveUser follows for a new user.
void TFRAME_DEFAULT_ADMIN_USER_ZorvDevCtrl::LoadUserStandorte(int benutzerId)
{
    m_standorte->close();
    m_standorte->SQL().assign(SqlUserLocations(benutzerId));
    m_standorte->open();
    UpdateButtons();
}

// ---------------------------------------------------------------- rights masks

void TFRAME_DEFAULT_ADMIN_USER_ZorvDevCtrl::SetUpRightsGrid(TZorvDevDbGrid* grid, Dataset* rights,
                                                            const QString& maskField)
{
    // Read-only, so that the grid cannot change a tick by itself: a tick has to pass through
    // ToggleRight, or the mask in the user row would no longer match what is shown.
    grid->SetReadOnly(true);
    TZorvDevColumn* tick = grid->Columns().Add(QStringLiteral("SEL"), QStringLiteral(" "), 24);
    tick->SetDrawStyle(TZorvColumnDrawStyle::cdsCheckBox);
    tick->SetValueChecked(QStringLiteral("1"));
    tick->SetValueUnchecked(QStringLiteral("0"));
    grid->Columns().Add(QStringLiteral("Bezeichnung"), QString(), 220);
    grid->SetDataSource(rights);
    // A click or the space bar flips the tick of the row and sets the mask.
    grid->OnCellClick = [this, rights, maskField](TZorvDevColumn*) {
        RunAtScreenBoundary([this, rights, maskField] { ToggleRight(rights, maskField); });
    };
    grid->installEventFilter(this);
    // Read back by eventFilter, which serves both rights grids and learns from this property which
    // mask belongs to the grid.
    grid->setProperty("maskField", maskField);
}

// Flips the tick of the current row and carries the tick column over into the mask field of the
// user row. With a mask of 5 (bits 0 and 2), ticking row 1 adds the value 2 and gives 7. Without a
// user row there is no mask to change, so nothing happens.
void TFRAME_DEFAULT_ADMIN_USER_ZorvDevCtrl::ToggleRight(Dataset* rights, const QString& maskField)
{
    if (!m_user->active() || m_user->isEmpty() || !rights->active() || rights->isEmpty())
        return;
    Field& sel = rights->fieldByName(QStringLiteral("SEL"));
    rights->edit();
    sel.setValue(sel.asInteger() == 0 ? 1 : 0);
    // Posted before the mask is built, so that the dataset already holds the new tick when
    // GridChecksToMask works on the column.
    rights->post();
    if (!GridChecksToMask(&sel, &m_user->fieldByName(maskField)))
        throw DataError(QStringLiteral("Benutzerverwaltung: Sonderrechte konnten nicht übernommen werden."));
    UpdateButtons();
}

// Turns both masks of the user row into rows, the reverse of ToggleRight. A mask of 5 is binary
// 101: rows 0 and 2 are ticked, the others not. Bits beyond the label list get no row.
void TFRAME_DEFAULT_ADMIN_USER_ZorvDevCtrl::FillRightsGrid()
{
    const auto fill = [this](Dataset* rights, const QStringList& labels, const char* maskField) {
        // Going through quint32 keeps the sign out of the wider type: a stored -1 becomes
        // 4294967295, so bit 31 counts as a plain bit.
        const qint64 mask = static_cast<quint32>(intValue(m_user, maskField));
        rights->disableControls();
        // Turns the controls back on even when rebuilding the rows throws.
        const ScopeGuard enable([rights] { rights->enableControls(); });
        rights->close();
        rights->createDataSet();
        for (int bit = 0; bit < labels.size(); ++bit) {
            rights->append();
            rights->fieldByName(QStringLiteral("SEL")).setValue((mask >> bit) & 1 ? 1 : 0);
            rights->fieldByName(QStringLiteral("Bezeichnung")).setValue(labels.at(bit));
            rights->post();
        }
        rights->first();
    };
    fill(m_loeschrechte.get(), LoeschrechteLabels(), "Loeschrechte");
    fill(m_aenderrechte.get(), AenderrechteLabels(), "Aenderrechte");
    // Rows are hidden by their index, so the hiding is applied again after the rows have been
    // recreated.
    UpdateVisibility();
}

// ---------------------------------------------------------------- the user row

void TFRAME_DEFAULT_ADMIN_USER_ZorvDevCtrl::UserNewRecord(Dataset& user)
{
    // Defaults of a new row. The start date comes from the server rather than from the clock of
    // the workstation. Passwort gets no default, so a new user cannot be posted until SetPassword
    // has filled it.
    user.fieldByName(QStringLiteral("gueltig_von")).setValue(Session().serverDate());
    // Explicit zeros instead of NULL; a Benutzergruppen_ID of 0 stands for no group, which
    // UserBeforePost warns about.
    for (const char* field : {"gesperrt", "Supervisor", "IstAdmin", "Benutzergruppen_ID"})
        user.fieldByName(QLatin1String(field)).setValue(0);
}

// Runs inside post, before anything is written: first it tidies and stamps the row, then it checks
// it. A failed check shows its message and calls Abort, which ends the post; SaveUser catches
// AbortOperation and leaves the row open for correction.
void TFRAME_DEFAULT_ADMIN_USER_ZorvDevCtrl::UserBeforePost(Dataset& user)
{
    const auto field = [&user](const char* name) -> Field& { return user.fieldByName(QLatin1String(name)); };
    Field& staff = field("Mitarbeiter_ID");
    // Only an id of exactly 10 characters is kept, and only while the staff list has rows. NULL or
    // a five-character id becomes "0"; "0" itself, one character long, is simply set again.
    if (staff.isNull() || m_staff->isEmpty() || staff.asString().size() != 10)
        staff.setValue(kNoStaffId);
    const SessionContext session = Session();
    // Stamps who changed the row and when, in server time. This comes before the checks, so a
    // refused row already carries the stamp until it is posted again or cancelled.
    field("Bearb_Datum").setValue(session.serverNow());
    field("Bearb_ID").setValue(session.benutzerId);
    // Blanks around the login name could never be typed at the login.
    const QString login = field("Benutzername").asString();
    // Done ahead of the checks, so that the search for a duplicate name sees the text that will be
    // stored. The field is left alone when there is nothing to trim.
    if (login != login.trimmed())
        field("Benutzername").setValue(login.trimmed());

    QStringList missing;
    const struct {
        const char* field;
        const char* label;
    } required[] = {{"Vorname", "Vorname"},
                    {"Nachname", "Nachname"},
                    {"Benutzername", "Benutzername"},
                    {"Passwort", "Passwort"},
                    {"gueltig_von", "Zeitraum ab"}};
    // Collects the gaps first, so that one message names them together: no first name and no
    // password give "Vorname, Passwort". A field holding blanks counts as missing.
    for (const auto& r : required) {
        const Field& f = field(r.field);
        if (f.isNull() || f.asString().trimmed().isEmpty())
            missing << QLatin1String(r.label);
    }
    if (!missing.isEmpty()) {
        ShowPlain(QStringLiteral("Bitte ergänzen Sie folgende Angaben:\n\r") + missing.join(QStringLiteral(", ")));
        Abort();
    }

    // An existing user passes its own id, so that keeping the name does not count as a duplicate;
    // a new row has no id to leave out.
    const std::optional<int> self =
        user.state() != DatasetState::Insert ? std::optional<int>(field("Benutzer_ID").asInteger()) : std::nullopt;
    if (UserNameTaken(*user.connection(), field("Benutzername").asString(), self)) {
        ShowError(QStringLiteral("Ein Benutzer mit diesem Benutzernamen existiert bereits!"));
        m_ui->DBEdit_Benutzername->setFocus();
        Abort();
    }

    // A notice, not a refusal: a user without administrator flag and group is still posted.
    if (field("IstAdmin").asInteger() != 1 && field("Benutzergruppen_ID").asInteger() == 0)
        ShowPlain(QStringLiteral("Der Benutzer muss einer Gruppe zugewiesen sein um sich anzumelden!"));
    m_insertedId = 0;
    // Remembered here because the row has left the Insert state by the time UserAfterPost runs.
    m_postingNew = user.state() == DatasetState::Insert;
}

// Finishes the post. For a new row the id comes from the connection, is kept in m_insertedId for
// SaveUser, and is read before ClearUserValidUntil uses the same connection.
void TFRAME_DEFAULT_ADMIN_USER_ZorvDevCtrl::UserAfterPost(Dataset& user)
{
    DbConnection& db = *user.connection();
    int id = BenutzerID();
    if (m_postingNew) {
        m_insertedId = db.lastInsertId().toInt();
        id = m_insertedId;
    }
    // An empty end date is cleared by a separate statement, which needs the id worked out above.
    if (user.fieldByName(QStringLiteral("gueltig_bis")).isNull())
        ClearUserValidUntil(db, id);
    UpdateButtons();
    ShowTitle();
}

// Puts the hash of the new password into the user row and stops there; it is stored when the card
// is saved and dropped by Undo. A cancelled or refused dialog leaves the row untouched.
void TFRAME_DEFAULT_ADMIN_USER_ZorvDevCtrl::SetPassword()
{
    if (!m_user->active() || m_user->isEmpty())
        return;
    const std::optional<QString> password = TFORM_DLG_Passwort::AskNewPassword(this);
    if (!password)
        return;
    m_user->edit();
    m_user->fieldByName(QStringLiteral("Passwort")).setValue(HashPassword(*password));
    UpdateButtons();
}

// ---------------------------------------------------------------- saving and undoing

bool TFRAME_DEFAULT_ADMIN_USER_ZorvDevCtrl::HasChanges() const
{
    // An open edit of the user row counts here even if its values are unchanged. CanCloseFrame
    // uses HasUnsavedInput for the row instead, so an untouched new user can be closed without a
    // question.
    return isEditing(m_user) || StandorteChanged();
}

bool TFRAME_DEFAULT_ADMIN_USER_ZorvDevCtrl::StandorteChanged() const
{
    // A tick is pending in one of two places: in the row still being edited, or in the cached
    // changes once that row has been left.
    return m_standorte->active() && (isEditing(m_standorte) || m_standorte->changeCount() > 0);
}

// Saves in two steps, the user row first and then the locations, because the locations need the
// user's id, which a new user gets from the post.
bool TFRAME_DEFAULT_ADMIN_USER_ZorvDevCtrl::SaveUser()
{
    if (!m_user->active())
        return true;
    // Read before the post, which takes the row out of the Insert state.
    const bool wasNew = m_user->state() == DatasetState::Insert;
    // Cleared so that a value found after the post comes from this call and not from an earlier
    // save.
    m_insertedId = 0;
    try {
        if (isEditing(m_user) && IsRecordModified(m_user))
            m_user->post();
    } catch (const AbortOperation&) {
        // Refused with its message; the input stays in the card.
        return false;
    }
    if (isEditing(m_user))
        return false;
    const int id = m_insertedId ? m_insertedId : BenutzerID();
    // Without an id the locations cannot be assigned to anyone, so the result just tells whether
    // something is still pending.
    if (id <= 0)
        return !HasChanges();
    if (m_insertedId) {
        // Has to come before LoadUser, which reads the locations again and would drop the ticks
        // made for the new user.
        WriteStandorte(id);
        // The new user is read back with the id the server gave it.
        LoadUser(QString::number(id));
        const QString name = QStringLiteral("FRAME_User_") + QString::number(id);
        // A card opened for a new user takes the name of the stored one, for id 42
        // "FRAME_User_42", so that FindFrame finds it under that id. If a frame of that name
        // already exists, this card keeps its old name.
        if (TZorvDevFrameManager* manager = FrameManager(); wasNew && manager && !manager->FindFrame(name)) {
            setObjectName(name);
            manager->SetNavNodeCaption(this, QStringLiteral("Benutzerdaten ") + QString::number(id), {});
        }
    } else if (WriteStandorte(id)) {
        // Reading the locations back clears the pending ticks, on which the result below depends.
        // This is skipped when WriteStandorte had nothing to write.
        LoadUserStandorte(id);
    }
    UpdateButtons();
    ShowTitle();
    return !HasChanges();
}

// Writes the locations when at least one tick changed and returns whether it did. The list holds
// the complete set of ticked locations, not the differences: with 3 ticked before and 7 added, 3
// and 7 are passed on. With the last tick removed, the list is empty and is still written.
bool TFRAME_DEFAULT_ADMIN_USER_ZorvDevCtrl::WriteStandorte(int benutzerId)
{
    if (!m_standorte->active())
        return false;
    // A tick whose row was left waits among the cached changes; every one of them is written.
    m_standorte->checkBrowseMode();
    if (m_standorte->changeCount() == 0)
        return false;
    QList<int> standorte;
    const Bookmark position = m_standorte->bookmark();
    m_standorte->disableControls();
    {
        // Puts the cursor back and turns the controls on at the end of this block, before the
        // database is written, and also when the loop throws.
        const ScopeGuard restore([this, position] {
            if (m_standorte->bookmarkValid(position))
                m_standorte->gotoBookmark(position);
            m_standorte->enableControls();
        });
        for (m_standorte->first(); !m_standorte->eof(); m_standorte->next()) {
            if (m_standorte->fieldByName(QStringLiteral("SEL")).asInteger() == 1)
                standorte << m_standorte->fieldByName(QStringLiteral("Standort_ID")).asInteger();
        }
    }
    WriteUserLocations(*m_standorte->connection(), benutzerId, standorte);
    return true;
}

// Takes back the row, the rights grids built from its masks, and the location ticks.
void TFRAME_DEFAULT_ADMIN_USER_ZorvDevCtrl::Undo()
{
    if (m_user->active()) {
        // Read before cancel, which ends the Insert state and would hide that the user was new.
        const bool wasNew = m_user->state() == DatasetState::Insert || m_user->isEmpty();
        m_user->cancel();
        // A new user that was taken back starts again empty.
        if (wasNew || m_user->isEmpty())
            m_user->append();
        // The masks are back at their earlier values, so the tick lists have to be rebuilt from
        // them.
        FillRightsGrid();
    }
    if (m_standorte->active())
        m_standorte->cancelUpdates();
    UpdateVisibility();
    ShowTitle();
    UpdateButtons();
}

bool TFRAME_DEFAULT_ADMIN_USER_ZorvDevCtrl::CanCloseFrame()
{
    // A new user nothing was entered for has nothing to lose.
    if (!HasUnsavedInput(m_user) && !StandorteChanged())
        return true;
    FrameManagerShowMe()->trigger();
    // Answer 1 saves and lets the frame close if that worked, 2 discards the changes and closes,
    // and anything else keeps the card open.
    switch (Session().ids().AskSaveChanges(0, QStringLiteral("Die Benutzerdaten wurden geändert.\nSollen die "
                                                             "Änderungen gespeichert werden?"))) {
    case 1: {
        // Stays false unless SaveUser returns true, so a refused or failed save keeps the frame
        // and its input.
        bool saved = false;
        RunAtScreenBoundary([this, &saved] { saved = SaveUser(); });
        return saved;
    }
    case 2:
        Undo();
        return true;
    default:
        return false;
    }
}

// ---------------------------------------------------------------- what the card shows

void TFRAME_DEFAULT_ADMIN_USER_ZorvDevCtrl::ShowTitle()
{
    if (!m_user->active() || m_user->isEmpty())
        return;
    // A new user gets a fixed title, since its names may still be empty; a stored one reads
    // "Benutzer Nachname, Vorname (Benutzername)".
    if (m_user->state() == DatasetState::Insert) {
        SetFrameTitle(QStringLiteral("Neuen Benutzer anlegen"));
        return;
    }
    const auto text = [this](const char* field) { return m_user->fieldByName(QLatin1String(field)).asString(); };
    SetFrameTitle(QStringLiteral("Benutzer ") + text("Nachname") + QStringLiteral(", ") + text("Vorname") +
                  QStringLiteral(" (") + text("Benutzername") + QLatin1Char(')'));
}

// Called from the constructor, from dataset signals and after loading, saving and undoing, so both
// buttons follow HasChanges.
void TFRAME_DEFAULT_ADMIN_USER_ZorvDevCtrl::UpdateButtons()
{
    const bool changes = HasChanges();
    m_saveButton->setEnabled(changes);
    m_undoButton->setEnabled(changes);
}

// Derives the look of the card from three flags of the user row. Without a row they read as 0: not
// blocked, locations shown, rights shown.
void TFRAME_DEFAULT_ADMIN_USER_ZorvDevCtrl::UpdateVisibility()
{
    const bool blocked = intValue(m_user, "gesperrt") == 1;
    QPalette palette = m_ui->DBCheckBox_Gesperrt->palette();
    palette.setColor(QPalette::WindowText, blocked ? QColor(Qt::red) : QColor(Qt::black));
    m_ui->DBCheckBox_Gesperrt->setPalette(palette);
    // The value 1 in Supervisor hides the locations; their ticks stay in m_standorte and are still
    // saved.
    m_ui->PanelStandorte->setVisible(intValue(m_user, "Supervisor") != 1);
    // Administrators hold every other special right; resetting billing runs they hold only with its bit.
    const bool admin = intValue(m_user, "IstAdmin") != 0;
    m_ui->ZorvDevDbGridLoeschrechte->setVisible(!admin);
    // Hides the rows below the billing reset bit for administrators and shows them again once the
    // flag is removed, as the loop runs in both cases.
    for (int bit = 0; bit < kBillingResetBit; ++bit)
        m_ui->ZorvDevDbGridAenderrechte->setRowHidden(bit, admin);
}

// Gives the space bar the effect of a click in the rights grids, for which SetUpRightsGrid
// installs this filter. The key press is consumed there, so the grid does not handle it as well;
// other events go on to the base class.
bool TFRAME_DEFAULT_ADMIN_USER_ZorvDevCtrl::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Space) {
        for (auto [grid, rights] : {std::pair{m_ui->ZorvDevDbGridLoeschrechte, m_loeschrechte.get()},
                                    std::pair{m_ui->ZorvDevDbGridAenderrechte, m_aenderrechte.get()}}) {
            if (watched == grid) {
                RunAtScreenBoundary(
                    [this, grid, rights] { ToggleRight(rights, grid->property("maskField").toString()); });
                return true;
            }
        }
    }
    return TFRAME_DEFAULT_ADMIN_ZorvDevCtrl::eventFilter(watched, event);
}

// This getter and those below are defined here because the header merely declares the Ui class,
// whose members are known in this file.
QPushButton* TFRAME_DEFAULT_ADMIN_USER_ZorvDevCtrl::Button_Passwort() const
{
    return m_ui->Button_Passwort;
}
QLineEdit* TFRAME_DEFAULT_ADMIN_USER_ZorvDevCtrl::DBEdit_Benutzername() const
{
    return m_ui->DBEdit_Benutzername;
}
QCheckBox* TFRAME_DEFAULT_ADMIN_USER_ZorvDevCtrl::DBCheckBox_Gesperrt() const
{
    return m_ui->DBCheckBox_Gesperrt;
}
QWidget* TFRAME_DEFAULT_ADMIN_USER_ZorvDevCtrl::PanelStandorte() const
{
    return m_ui->PanelStandorte;
}
QGroupBox* TFRAME_DEFAULT_ADMIN_USER_ZorvDevCtrl::GroupBoxLoeschrechte() const
{
    return m_ui->GroupBoxLoeschrechte;
}
TZorvDevDbGrid* TFRAME_DEFAULT_ADMIN_USER_ZorvDevCtrl::ZorvDevDbGridStandortBenutzer() const
{
    return m_ui->ZorvDevDbGridStandortBenutzer;
}
TZorvDevDbGrid* TFRAME_DEFAULT_ADMIN_USER_ZorvDevCtrl::ZorvDevDbGridLoeschrechte() const
{
    return m_ui->ZorvDevDbGridLoeschrechte;
}
TZorvDevDbGrid* TFRAME_DEFAULT_ADMIN_USER_ZorvDevCtrl::ZorvDevDbGridAenderrechte() const
{
    return m_ui->ZorvDevDbGridAenderrechte;
}

/*
 * Lists the billing notes that apply to one prescription and lets the user enter, change and
 * delete them. m_liste holds the read-only list, while m_info is an in-memory dataset to which the
 * input fields are bound; a move in the list makes LoadDetail copy that note into it. Changes stay
 * in m_info until SaveInfo writes them to the database and reads the list again. The state of
 * m_info decides which controls are enabled. The constructor reads no notes, so LoadList has to be
 * called to fill the dialog.
 */
#include "prescriptions/billing/additional_info_dialog.h"

#include <QAction>
#include <QCheckBox>
#include <QPlainTextEdit>
#include <QPushButton>

#include "components/calendar/db_date_time_picker.h"
#include "components/grid/db_grid.h"
#include "components/grid/grid_designer.h"
#include "data/core/db_connection.h"
#include "data/core/db_error.h"
#include "data/core/dialogs.h"
#include "data/core/scope_guard.h"
#include "data/dataset/ado_components.h"
#include "data/dataset/field_link.h"
#include "data/session/helper_class.h"
#include "prescriptions/billing/prescription_billing_sql.h"
#include "prescriptions/record/billing_notes.h"
#include "shell/frames/screen_boundary.h"
#include "shell/session/session_context.h"
#include "shell/window/main_window_services.h"
#include "ui_additional_info_dialog.h"

namespace {

const QString kTable = QStringLiteral("tab_rezepte_ar_zusatzinfos");

} // namespace

TForm_DLG_AR_Zusatzinfos::TForm_DLG_AR_Zusatzinfos(QWidget* owner, const QString& kundenId, int standort,
                                                   const QString& rezeptId)
    : QDialog(owner), m_ui(std::make_unique<Ui::TForm_DLG_AR_Zusatzinfos>()), m_kundenId(kundenId),
      m_standort(standort), m_rezeptId(rezeptId)
{
    m_ui->setupUi(this);

    m_liste = new TZorvDevADODataSet(this);
    m_liste->setObjectName(QStringLiteral("ADOQuery_Zusatzinfos"));
    m_liste->setLockType(LockType::ReadOnly);
    // No fields are declared for m_liste, so the date formats are set once an open has supplied
    // them.
    m_liste->AfterOpen = [](Dataset& liste) {
        for (const char* name : {"GueltigAb", "GueltigBis"})
            liste.fieldByName(QLatin1String(name)).setDisplayFormat(QStringLiteral("dd.mm.yyyy"));
    };
    // LoadDetail empties m_info, so it must not run during an edit. m_loading holds it back while
    // LoadList reopens the query, because LoadList calls it once itself at the end.
    connect(m_liste, &Dataset::currentChanged, this, [this] {
        if (!m_loading && !Editing())
            RunAtScreenBoundary([this] { LoadDetail(); });
    });

    // LoadDetail looks up the columns of SqlBillingNote by name, so each column of that statement
    // needs a field here.
    m_info = new Dataset(this);
    m_info->setObjectName(QStringLiteral("ClientDataSet_Zusatzinfo"));
    m_info->addField(QStringLiteral("Info_ID"), FieldType::String, 10);
    m_info->addField(QStringLiteral("Standort_ID"), FieldType::Integer);
    m_info->addField(QStringLiteral("Zusatzinfo"), FieldType::Memo);
    m_info->addField(QStringLiteral("GueltigAb"), FieldType::Date);
    m_info->addField(QStringLiteral("GueltigBis"), FieldType::Date);
    m_info->addField(QStringLiteral("RK_ID"), FieldType::String, 10);
    m_info->addField(QStringLiteral("GlobaleInfo"), FieldType::Integer);
    m_info->createDataSet();
    connect(m_info, &Dataset::stateChanged, this, &TForm_DLG_AR_Zusatzinfos::UpdateButtons);

    TZorvDevDbGrid* grid = m_ui->DBGrid_Zusatzinfos;
    grid->SetDesigner(ZorvDevDbGridDesigner_Global());
    grid->Columns().Add(QStringLiteral("Zusatzinfo"), QStringLiteral("Zusatzinfo"), 440);
    grid->Columns().Add(QStringLiteral("GueltigAb"), QStringLiteral("Aufdruck Ab"), 100);
    grid->Columns().Add(QStringLiteral("GueltigBis"), QStringLiteral("Aufdruck Bis"), 100);
    grid->SetOptions((grid->Options() | TDBGridOption::dgRowSelect) & ~TDBGridOptions(TDBGridOption::dgEditing));
    grid->SetReadOnly(true);
    grid->SetDataSource(m_liste);
    auto* remove = new QAction(QStringLiteral("Eintrag löschen"), grid);
    remove->setObjectName(QStringLiteral("Action_Zusatzinfo_Loeschen"));
    remove->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Delete));
    // The shortcut works while the grid has the focus, so Ctrl+Del in the memo still edits text.
    remove->setShortcutContext(Qt::WidgetShortcut);
    grid->addAction(remove);
    connect(remove, &QAction::triggered, this, [this] { RunAtScreenBoundary([this] { DeleteInfo(); }); });

    new FieldLink(m_ui->DBMemo_Zusatzinfo, m_info, QStringLiteral("Zusatzinfo"), this);
    auto* global = new FieldLink(m_ui->DBCheckBox_GlobaleInfo, m_info, QStringLiteral("GlobaleInfo"), this);
    global->setCheckValues(1, 0);
    for (auto [picker, field] : {std::pair{m_ui->DBDateTimePicker_GueltigAb, "GueltigAb"},
                                 std::pair{m_ui->DBDateTimePicker_GueltigBis, "GueltigBis"}}) {
        picker->SetFormat(QStringLiteral("dd.MM.yyyy"));
        picker->SetNullDefault(TDateTimeNullDefault::ndf_Null);
        picker->SetDataSource(m_info);
        picker->SetDataField(QLatin1String(field));
    }

    connect(m_ui->CheckBox_Aktuelle, &QCheckBox::clicked, this,
            [this] { RunAtScreenBoundary([this] { LoadList(); }); });
    // The signal is clicked, not toggled: LoadDetail and NewInfo set this box from code, and with
    // toggled that would start an edit.
    connect(m_ui->CheckBox_Kunde, &QCheckBox::clicked, this,
            [this](bool checked) { RunAtScreenBoundary([this, checked] { KundeClicked(checked); }); });
    connect(m_ui->DBCheckBox_GlobaleInfo, &QCheckBox::clicked, this, &TForm_DLG_AR_Zusatzinfos::GlobalClicked);
    connect(m_ui->Button_Neu, &QPushButton::clicked, this, [this] { RunAtScreenBoundary([this] { NewInfo(); }); });
    connect(m_ui->Button_Uebernehmen, &QPushButton::clicked, this,
            [this] { RunAtScreenBoundary([this] { (void)SaveInfo(); }); });
    connect(m_ui->Button_Schliessen, &QPushButton::clicked, this,
            [this] { RunAtScreenBoundary([this] { CloseClicked(); }); });
    connect(m_ui->Button_Abbrechen, &QPushButton::clicked, this,
            [this] { RunAtScreenBoundary([this] { CancelClicked(); }); });
    UpdateButtons();
}

TForm_DLG_AR_Zusatzinfos::~TForm_DLG_AR_Zusatzinfos()
{
    // The grid and m_liste are both deleted as children of the dialog after this body, so the grid
    // is detached first and the order of deletion does not matter.
    m_ui->DBGrid_Zusatzinfos->SetDataSource(nullptr);
}

bool TForm_DLG_AR_Zusatzinfos::Editing() const
{
    return m_info->state() == DatasetState::Edit || m_info->state() == DatasetState::Insert;
}

// Runs on each state change of m_info. The list and the current-notes box are locked during an
// edit because both lead to LoadDetail, which would drop the input.
void TForm_DLG_AR_Zusatzinfos::UpdateButtons()
{
    const bool editing = Editing();
    m_ui->Button_Uebernehmen->setEnabled(editing);
    m_ui->Button_Neu->setEnabled(!editing);
    m_ui->DBGrid_Zusatzinfos->setEnabled(!editing);
    m_ui->CheckBox_Aktuelle->setEnabled(!editing);
}

void TForm_DLG_AR_Zusatzinfos::LoadList()
{
    std::optional<QDate> currentOn;
    if (m_ui->CheckBox_Aktuelle->isChecked())
        currentOn = Session().serverDate();
    const QStringList sql = SqlBillingNotes(m_rezeptId, m_kundenId, m_standort, currentOn);
    {
        // The block ends before LoadDetail, so the flag is back to its old value by then, and also
        // when the open throws.
        const ScopedValue<bool> loading(m_loading, true);
        m_liste->close();
        m_liste->setSQL(sql);
        m_liste->open();
    }
    LoadDetail();
}

// Reads the note of the current list row afresh by its two-part key, Info_ID and Standort_ID. With
// an empty list, or a note deleted in the meantime, m_info stays empty and the customer box
// cleared.
void TForm_DLG_AR_Zusatzinfos::LoadDetail()
{
    m_info->close();
    m_info->createDataSet();
    m_ui->CheckBox_Kunde->setChecked(false);
    if (!m_liste->active() || m_liste->isEmpty())
        return;
    const SqlRows note =
        Session().connection().select(SqlBillingNote(m_liste->fieldByName(QStringLiteral("Info_ID")).asString(),
                                                     m_liste->fieldByName(QStringLiteral("Standort_ID")).asInteger()));
    if (note.isEmpty())
        return;
    m_info->append();
    for (int i = 0; i < note.columns.size(); ++i)
        m_info->fieldByName(note.columns.at(i)).setValue(note.rows.front().at(i));
    // The post ends the Insert state begun by the append; without it the note just loaded would
    // count as being edited.
    m_info->post();
    m_info->mergeChangeLog();
    // The customer box has no field of its own and is derived from RK_ID: an id starting with "KN"
    // ticks it, while a prescription id or the null of a global note leaves it clear.
    m_ui->CheckBox_Kunde->setChecked(m_info->fieldByName(QStringLiteral("RK_ID")).asString().startsWith(u"KN"));
}

void TForm_DLG_AR_Zusatzinfos::NewInfo()
{
    if (Editing()) {
        ShowInfo(QStringLiteral("Daten müssen erst gespeichert werden!"));
        return;
    }
    // The start date comes from the server's clock, not the workstation's.
    const QDateTime now = Session().serverNow();
    m_ui->CheckBox_Kunde->setChecked(false);
    // The defaults make a note for this prescription, printed from today. Info_ID stays empty
    // until SaveInfo reserves one.
    m_info->append();
    m_info->fieldByName(QStringLiteral("Standort_ID")).setValue(m_standort);
    m_info->fieldByName(QStringLiteral("RK_ID")).setValue(m_rezeptId);
    m_info->fieldByName(QStringLiteral("GlobaleInfo")).setValue(0);
    m_info->fieldByName(QStringLiteral("GueltigAb")).setValue(now.date());
    m_ui->DBMemo_Zusatzinfo->setFocus(Qt::OtherFocusReason);
}

void TForm_DLG_AR_Zusatzinfos::StartEdit()
{
    if (!Editing())
        m_info->edit();
}

void TForm_DLG_AR_Zusatzinfos::KundeClicked(bool checked)
{
    // A first note being entered also passes through here with an empty dataset, hence the check
    // of Editing().
    if (m_info->isEmpty() && !Editing()) {
        m_ui->CheckBox_Kunde->setChecked(false); // no note to give a scope
        return;
    }
    // The box is not bound to m_info, so the edit must be started by hand before the fields are
    // set. The scopes exclude each other: GlobaleInfo goes to 0 either way, and clearing the box
    // returns the note to this prescription.
    StartEdit();
    m_info->fieldByName(QStringLiteral("RK_ID")).setValue(checked ? m_kundenId : m_rezeptId);
    m_info->fieldByName(QStringLiteral("GlobaleInfo")).setValue(0);
}

// setChecked does not emit clicked, so KundeClicked does not run and reset GlobaleInfo. RK_ID
// keeps its old value here; SaveInfo sorts that out.
void TForm_DLG_AR_Zusatzinfos::GlobalClicked(bool checked)
{
    // Only the box: its own reaction would take the note back from the location.
    if (checked)
        m_ui->CheckBox_Kunde->setChecked(false);
}

bool TForm_DLG_AR_Zusatzinfos::SaveInfo()
{
    if (!Editing())
        return true;
    // Brings in what is still in the input controls, such as text in a memo that has the focus. It
    // must come before the fields are read.
    m_info->updateRecord();
    // Taken now because the post below ends the Insert state.
    const bool isNew = m_info->state() == DatasetState::Insert;
    auto field = [this](const char* name) -> Field& { return m_info->fieldByName(QLatin1String(name)); };
    QString reserved;
    // A new note's id is reserved for the write only, whatever becomes of it.
    ScopeGuard release([&reserved] { Session().unlockRecord(kTable, reserved, -1); });
    try {
        if (isNew) {
            const SessionContext session = Session();
            reserved = session.nextRecordId(kTable, QStringLiteral("ZI"));
        }
        const QString infoId = isNew ? reserved : field("Info_ID").asString();
        const int standort = field("Standort_ID").asInteger();
        const bool global = field("GlobaleInfo").asInteger() == 1;
        // The boxes decide the scope, not the field alone. Example: a customer note is made
        // global, which clears the customer box, and then global is unticked; RK_ID still holds
        // the customer's id, but with both boxes clear the note goes to m_rezeptId.
        QString rkId = field("RK_ID").asString();
        if (global)
            rkId.clear();
        else if (!m_ui->CheckBox_Kunde->isChecked())
            rkId = m_rezeptId;
        BillingNote written;
        written.infoId = infoId;
        written.standort = standort;
        written.zusatzinfo = field("Zusatzinfo").asString();
        written.gueltigAb = field("GueltigAb").asDate();
        written.gueltigBis = field("GueltigBis").asDate();
        written.rkId = rkId;
        written.global = global;
        // The database is written before m_info is posted, so a DataError here leaves the edit
        // open with its input.
        WriteBillingNote(written, isNew);
        field("Info_ID").setValue(infoId);
        field("RK_ID").setValue(rkId.isEmpty() ? QVariant() : QVariant(rkId));
        // Must come before LoadList, whose LoadDetail closes m_info.
        m_info->post();
        m_info->mergeChangeLog();
        LoadList();
        // Returns to the written note, and the row change loads its detail. If the current-notes
        // box filters the note out, for example after its end date was set to yesterday, nothing
        // is found and the row shown by LoadList stays.
        m_liste->locate(QStringLiteral("Info_ID;Standort_ID"), {infoId, standort});
        return true;
    } catch (const DataError& e) {
        ShowError(e.message());
        return false;
    }
}

void TForm_DLG_AR_Zusatzinfos::DeleteInfo()
{
    if (Editing() || m_info->isEmpty())
        return;
    if (!AskYesNo(QStringLiteral("Aktuellen Eintrag löschen?")))
        return;
    // The key comes from the note shown in the fields. There is no catch here, so errors go up to
    // the caller.
    DeleteBillingNote(m_info->fieldByName(QStringLiteral("Info_ID")).asString(),
                      m_info->fieldByName(QStringLiteral("Standort_ID")).asInteger());
    LoadList();
}

// Cancelling alone would not restore the customer box, as it is bound to no field. LoadDetail sets
// it again and, after an abandoned new note, shows the current list row.
void TForm_DLG_AR_Zusatzinfos::Discard()
{
    if (Editing())
        m_info->cancel();
    LoadDetail();
}

void TForm_DLG_AR_Zusatzinfos::CloseClicked()
{
    if (Editing()) {
        const DlgButton answer = Dialogs().message(DlgType::Confirmation, {}, QStringLiteral("Änderungen speichern?"),
                                                   DlgButton::Yes | DlgButton::No | DlgButton::Abort);
        if (answer == DlgButton::Yes) {
            // After a failed save the dialog stays open, so the input is not lost.
            if (!SaveInfo())
                return;
        } else if (answer == DlgButton::No) {
            Discard();
        } else {
            return;
        }
    }
    accept();
}

void TForm_DLG_AR_Zusatzinfos::CancelClicked()
{
    Discard();
    // Called with its class name because the dialog's own reject() leads back here and would
    // recurse without end.
    QDialog::reject();
}

// Qt calls this for Escape and the window's close button, so both discard an edit without the
// question that CloseClicked asks.
void TForm_DLG_AR_Zusatzinfos::reject()
{
    RunAtScreenBoundary([this] { CancelClicked(); });
}

// The widgets returned from here on belong to the dialog, so the pointers are valid only as long
// as it lives.
TZorvDevDbGrid* TForm_DLG_AR_Zusatzinfos::DBGrid_Zusatzinfos() const
{
    return m_ui->DBGrid_Zusatzinfos;
}
QCheckBox* TForm_DLG_AR_Zusatzinfos::CheckBox_Aktuelle() const
{
    return m_ui->CheckBox_Aktuelle;
}
QCheckBox* TForm_DLG_AR_Zusatzinfos::CheckBox_Kunde() const
{
    return m_ui->CheckBox_Kunde;
}
QCheckBox* TForm_DLG_AR_Zusatzinfos::DBCheckBox_GlobaleInfo() const
{
    return m_ui->DBCheckBox_GlobaleInfo;
}
QPlainTextEdit* TForm_DLG_AR_Zusatzinfos::DBMemo_Zusatzinfo() const
{
    return m_ui->DBMemo_Zusatzinfo;
}
TZorvDevDbDateTimePicker* TForm_DLG_AR_Zusatzinfos::DBDateTimePicker_GueltigAb() const
{
    return m_ui->DBDateTimePicker_GueltigAb;
}
TZorvDevDbDateTimePicker* TForm_DLG_AR_Zusatzinfos::DBDateTimePicker_GueltigBis() const
{
    return m_ui->DBDateTimePicker_GueltigBis;
}
QPushButton* TForm_DLG_AR_Zusatzinfos::Button_Neu() const
{
    return m_ui->Button_Neu;
}
QPushButton* TForm_DLG_AR_Zusatzinfos::Button_Uebernehmen() const
{
    return m_ui->Button_Uebernehmen;
}

/*
 * Loads one location into a form, saves or discards the edits and lists the users who may work
 * there. LoadStandort opens m_standort, or appends a row to it for a new location, and the field
 * links connect that row with the form. Saving posts the dataset, which first runs
 * ADOQuery_StandortBeforePost to check the names and, for a new row, assign the number. The user
 * list needs that number, so for a new location it is loaded after the first successful save.
 * State changes of the dataset switch the save and undo buttons.
 */
#include "masterdata/locations/location_frame.h"

#include <QBoxLayout>
#include <QLabel>
#include <QToolButton>

#include "components/grid/db_grid.h"
#include "components/panels/panel_control.h"
#include "data/core/conversions.h"
#include "data/core/db_error.h"
#include "data/core/dialogs.h"
#include "data/dataset/field_link.h"
#include "data/session/helper_class.h"
#include "data/session/main_data_module.h"
#include "masterdata/common/record_query.h"
#include "masterdata/locations/location_rules.h"
#include "masterdata/locations/locations_sql.h"
#include "shell/frames/page_content.h"
#include "shell/frames/screen_boundary.h"
#include "shell/session/session_context.h"
#include "shell/window/main_window_services.h"
#include "ui_location_frame.h"

namespace {
// Inserts a text-only button into the bar's layout, counted from 0. The bar must already have a
// QBoxLayout, because the cast relies on it. The bar is the button's parent and deletes it.
QToolButton* AddToolButton(QWidget* toolBar, int position, const QString& name, const QString& text,
                           const QString& hint)
{
    auto* button = new QToolButton(toolBar);
    button->setObjectName(name);
    button->setText(text);
    button->setToolTip(hint);
    button->setAutoRaise(true);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    static_cast<QBoxLayout*>(toolBar->layout())->insertWidget(position, button);
    return button;
}
} // namespace

TFRAME_Standort_ZorvDevCtrl::TFRAME_Standort_ZorvDevCtrl(QObject* owner)
    : TFRAME_DEFAULT_ADMIN_ZorvDevCtrl(owner), m_ui(std::make_unique<Ui::TFRAME_Standort_ZorvDevCtrl>())
{
    auto* content = new QWidget(ZorvDevPCPanel_Default());
    m_ui->setupUi(content);
    PutOnPage(ZorvDevPCPanel_Default(), content);

    SetUpRecordQuery(m_standort, this, QStringLiteral("ADOQuery_Standort"), QStringLiteral("tab_standorte"),
                     QStringLiteral("Standort_ID"));
    // Runs inside post(), so the name check applies to each way of posting the row, not just to
    // the save button.
    m_standort.BeforePost = [this](Dataset&) { ADOQuery_StandortBeforePost(); };
    // The buttons follow the dataset's own state, so the handlers for loading, saving and undoing
    // need not switch them one by one.
    connect(&m_standort, &Dataset::stateChanged, this, &TFRAME_Standort_ZorvDevCtrl::updateButtons);
    new FieldLink(m_ui->DBText_Standort_ID, &m_standort, QStringLiteral("Standort_ID"), this);
    new FieldLink(m_ui->DBEdit_BezeichnungKurz, &m_standort, QStringLiteral("BezeichnungKurz"), this);
    new FieldLink(m_ui->DBEdit_Bezeichnung, &m_standort, QStringLiteral("Bezeichnung"), this);
    new FieldLink(m_ui->DBEdit_BezeichnungLang, &m_standort, QStringLiteral("BezeichnungLang"), this);

    m_user.setObjectName(QStringLiteral("ADOQuery_User"));
    m_user.setParent(this);
    m_user.setReadOnly(true);
    TZorvDevDbGrid* grid = m_ui->ZorvDevDbGridUser;
    grid->Columns().Add(QStringLiteral("Benutzername"), QStringLiteral("Benutzername"), 120);
    grid->Columns().Add(QStringLiteral("Vorname"), QStringLiteral("Vorname"), 120);
    grid->Columns().Add(QStringLiteral("Nachname"), QStringLiteral("Nachname"), 140);
    grid->Columns().Add(QStringLiteral("gueltig_von"), QStringLiteral("gültig von"), 90);
    grid->Columns().Add(QStringLiteral("gueltig_bis"), QStringLiteral("gültig bis"), 90);
    grid->SetOptions((grid->Options() | TDBGridOption::dgRowSelect) & ~TDBGridOptions(TDBGridOption::dgEditing));
    // With default drawing off, the handler below has to paint each cell itself; that is why it
    // ends in DefaultDrawColumnCell after adjusting the font colour.
    grid->SetDefaultDrawing(false);
    // Users who cannot log in are drawn lighter.
    grid->OnDrawColumnCell = [this, grid](QObject*, const QRect& rect, int dataCol, TZorvDevColumn* column,
                                          TGridDrawState state) {
        // The values tested here belong to the row being painted. gesperrt has no grid column, so
        // SqlLocationUsers must keep selecting it.
        TGridCanvas& canvas = grid->Canvas();
        if (IsUserInactive(grid->DrawingValue(QStringLiteral("gesperrt")).toInt() == 1,
                           grid->DrawingValue(QStringLiteral("gueltig_von")).toDate(),
                           grid->DrawingValue(QStringLiteral("gueltig_bis")).toDate(), m_today))
            canvas.FontColor = LightenColor(canvas.FontColor, canvas.Brush.red());
        grid->DefaultDrawColumnCell(rect, dataCol, column, state);
    };
    grid->SetDataSource(&m_user);

    // The address is not edited here; the button for a new one has nothing to do yet.
    m_newButton = AddToolButton(ToolBar_Buttons(), 0, QStringLiteral("ToolButton_Neu"), QStringLiteral("neu"),
                                QStringLiteral("Neu"));
    m_newButton->setEnabled(false);
    m_saveButton = AddToolButton(ToolBar_Buttons(), 1, QStringLiteral("ToolButtonSave"), QStringLiteral("Speichern"),
                                 QStringLiteral("Speichern"));
    m_undoButton = AddToolButton(ToolBar_Buttons(), 2, QStringLiteral("ToolButtonUndo"), QStringLiteral("Rückgängig"),
                                 QStringLiteral("Änderungen verwerfen"));
    connect(m_saveButton, &QToolButton::clicked, this,
            [this] { RunAtScreenBoundary([this] { ToolButtonSaveClick(); }); });
    connect(m_undoButton, &QToolButton::clicked, this,
            [this] { RunAtScreenBoundary([this] { ToolButtonUndoClick(); }); });
    KeepButtonRowAtBottom(ToolBar_Buttons(), ZorvDevPanelControl_Default());
    // Sets the buttons' first state, since the dataset has not signalled a change yet.
    updateButtons();
}

TFRAME_Standort_ZorvDevCtrl::~TFRAME_Standort_ZorvDevCtrl() = default;

void TFRAME_Standort_ZorvDevCtrl::LoadStandort(int standortId)
{
    try {
        m_standort.close();
        // For -1 SqlLocation asks for number 0, which is meant to find no row; the open but empty
        // result still gives append() its columns.
        m_standort.setSQL(SqlLocation(standortId));
        m_standort.open();
        if (standortId == -1)
            m_standort.append();
        // A new location has no number yet, so its users wait until ToolButtonSaveClick has stored
        // it.
        if (standortId > 0)
            loadUsers();
    } catch (const DataError& e) {
        ShowError(QStringLiteral("Der Standort konnte nicht geladen werden:\n") + e.message());
    }
    // Also runs after a failed load, so the title and buttons match what the dataset holds then.
    updateTitle();
    updateButtons();
}

void TFRAME_Standort_ZorvDevCtrl::loadUsers()
{
    // Set before the query opens, because drawing the rows compares their dates with it. Taking
    // the server's date keeps the workstation's clock from deciding who looks inactive.
    m_today = Session().serverDate();
    m_user.close();
    // The number is read from the row, not passed in, so this also works right after a first save,
    // when BeforePost has just assigned it.
    m_user.setSQL(SqlLocationUsers(m_standort.fieldByName(QStringLiteral("Standort_ID")).asInteger()));
    m_user.open();
}

void TFRAME_Standort_ZorvDevCtrl::ADOQuery_StandortBeforePost()
{
    // Takes over input still pending in the linked fields, so the check sees what is on the form.
    m_standort.updateRecord();
    const QStringList missing =
        MissingLocationNames(m_standort.fieldByName(QStringLiteral("Bezeichnung")).asString(),
                             m_standort.fieldByName(QStringLiteral("BezeichnungKurz")).asString(),
                             m_standort.fieldByName(QStringLiteral("BezeichnungLang")).asString());
    if (!missing.isEmpty()) {
        ShowWarning(QStringLiteral("Bitte ergänzen Sie folgende Angaben:\n") + missing.join(u'\n'));
        // Ends the running post with an exception; ToolButtonSaveClick turns it into a plain
        // false.
        Abort();
    }
    // A stored location keeps its number; only an insert gets a new one.
    if (m_standort.state() != DatasetState::Insert)
        return;
    // The number is fetched after the name check and right before the row is written, so a refused
    // save runs no query.
    std::unique_ptr<Dataset> query = TDM::instance()->CreateForwardQuery();
    query->setCommandText(SqlNextLocationId());
    query->open();
    m_standort.fieldByName(QStringLiteral("Standort_ID"))
        .setValue(query->fieldByName(QStringLiteral("Neu")).asInteger());
}

bool TFRAME_Standort_ZorvDevCtrl::ToolButtonSaveClick()
{
    // Nothing being edited counts as saved.
    if (!IsEditing(m_standort))
        return true;
    // Remembered before post(), because a successful post leaves the insert state and the later
    // test could no longer tell a new location.
    const bool inserting = m_standort.state() == DatasetState::Insert;
    try {
        m_standort.post();
    } catch (const AbortOperation&) {
        // The warning about the missing names has already been shown, so no second message
        // follows.
        return false;
    } catch (const DataError& e) {
        ShowError(QStringLiteral("Der Standort konnte nicht gespeichert werden:\n") + e.message());
        return false;
    }
    if (inserting)
        loadUsers();
    updateTitle();
    return true;
}

void TFRAME_Standort_ZorvDevCtrl::ToolButtonUndoClick()
{
    // A new location that was never stored stays until it is saved or the frame closes.
    if (m_standort.state() == DatasetState::Edit)
        m_standort.cancel();
}

void TFRAME_Standort_ZorvDevCtrl::ExtSaveExecute()
{
    ToolButtonSaveClick();
}

bool TFRAME_Standort_ZorvDevCtrl::CanPrint()
{
    if (!TFRAME_DEFAULT_ADMIN_ZorvDevCtrl::CanPrint())
        return false;
    // The report is handed the live dataset, so printing during an edit could show values that
    // were never stored.
    if (IsEditing(m_standort)) {
        ShowInfo(QStringLiteral("Daten müssen vor dem Drucken gespeichert werden"));
        return false;
    }
    AddReportDataSet(QStringLiteral("Standort"), &m_standort);
    AddReportDataSet(QStringLiteral("Benutzer"), &m_user);
    return true;
}

bool TFRAME_Standort_ZorvDevCtrl::CanCloseFrame()
{
    // Without unsaved input the base class decides. With it, the user's answer decides and the
    // base class is not asked.
    if (!HasUnsavedInput(&m_standort))
        return TFRAME_DEFAULT_ADMIN_ZorvDevCtrl::CanCloseFrame();
    FrameManagerShowMe()->trigger();
    // Answer 1 closes the frame only if the save succeeds: with a missing name ToolButtonSaveClick
    // returns false and the frame stays open. Answer 2 drops the input, and other answers keep the
    // frame.
    switch (Session().ids().AskSaveChanges(1)) {
    case 1:
        return ToolButtonSaveClick();
    case 2:
        // Cancels directly and not through ToolButtonUndoClick, which leaves a new location's row
        // alone.
        m_standort.cancel();
        return true;
    default:
        return false;
    }
}

void TFRAME_Standort_ZorvDevCtrl::updateButtons()
{
    const bool editing = IsEditing(m_standort);
    m_saveButton->setEnabled(editing);
    m_undoButton->setEnabled(editing);
}

void TFRAME_Standort_ZorvDevCtrl::updateTitle()
{
    // The order matters: the field is read only once the dataset is known to be open and filled.
    // An appended row has a null number until BeforePost sets it, so it is titled as new until its
    // first save.
    if (!m_standort.active() || m_standort.isEmpty() || m_standort.fieldByName(QStringLiteral("Standort_ID")).isNull())
        SetFrameTitle(QStringLiteral("Neuer Standort"));
    else
        SetFrameTitle(QStringLiteral("Standort - ") + m_standort.fieldByName(QStringLiteral("Bezeichnung")).asString());
}

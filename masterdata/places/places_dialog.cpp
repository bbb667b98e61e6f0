/*
 * Lists the rows of tab_orte in a grid and edits one of them at a time through a second, in-memory
 * dataset. Selecting a row copies it into that buffer, typing switches the dialog to edit mode,
 * and saving writes the buffer with WritePlace, reloads the list and selects the row again.
 * m_following marks the dialog's own writes to the buffer, so that they do not count as typing.
 */
#include "masterdata/places/places_dialog.h"

#include <QKeyEvent>
#include <QPushButton>

#include "components/grid/db_grid.h"
#include "data/core/conversions.h"
#include "data/core/db_connection.h"
#include "data/core/dialogs.h"
#include "data/core/scope_guard.h"
#include "data/dataset/field_link.h"
#include "masterdata/places/places_sql.h"
#include "masterdata/record/place_record.h"
#include "shell/frames/screen_boundary.h"
#include "shell/session/session_context.h"
#include "ui_places_dialog.h"

namespace {
// List and buffer use the same field names, so a row is copied field by field under one name.
const QString PlaceOrtId = QStringLiteral("Ort_ID");
const QString Plz = QStringLiteral("PLZ");
const QString Ort = QStringLiteral("Ort");
} // namespace

TForm_DLG_Orteverwaltung::TForm_DLG_Orteverwaltung(QWidget* owner)
    : QDialog(owner), m_ui(std::make_unique<Ui::TForm_DLG_Orteverwaltung>())
{
    m_ui->setupUi(this);
    setObjectName(QStringLiteral("Form_DLG_Orteverwaltung"));

    m_orte.setObjectName(QStringLiteral("ADOQuery_Orte"));
    m_orte.setReadOnly(true);
    m_orte.AfterScroll = [this](Dataset&) { ADOQuery_OrteAfterScroll(); };

    m_ort.setObjectName(QStringLiteral("ClientDataSet_Ort"));
    m_ort.addField(PlaceOrtId, FieldType::Integer);
    m_ort.addField(Plz, FieldType::String, 10);
    m_ort.addField(Ort, FieldType::String, 50);
    m_ort.createDataSet();
    m_ort.AfterEdit = [this](Dataset&) { ClientDataSet_OrtAfterEdit(); };
    new FieldLink(m_ui->DBEdit_PLZ, &m_ort, Plz, this);
    new FieldLink(m_ui->DBEdit_Ort, &m_ort, Ort, this);
    // Typing into a new place is an edit as well.
    for (QLineEdit* edit : {m_ui->DBEdit_PLZ, m_ui->DBEdit_Ort})
        connect(edit, &QLineEdit::textEdited, this, [this] { ClientDataSet_OrtAfterEdit(); });

    TZorvDevDbGrid* grid = m_ui->DBGrid_Orte;
    grid->Columns().Add(Plz, QStringLiteral("PLZ"), 80);
    grid->Columns().Add(Ort, QStringLiteral("Ort"), 300);
    grid->SetOptions(grid->Options() | TDBGridOption::dgRowSelect);
    // Rows can only be selected here; changes go through the two edits and the buffer.
    grid->SetOptions(grid->Options() & ~TDBGridOptions(TDBGridOption::dgEditing));
    grid->SetDataSource(&m_orte);

    // Turns a member handler into a slot that runs inside RunAtScreenBoundary. Cancel needs none,
    // as it only rejects the dialog.
    auto boundary = [this](void (TForm_DLG_Orteverwaltung::*handler)()) {
        return [this, handler] { RunAtScreenBoundary([this, handler] { (this->*handler)(); }); };
    };
    connect(m_ui->Button_New, &QPushButton::clicked, this, boundary(&TForm_DLG_Orteverwaltung::Button_NewClick));
    connect(m_ui->Button_Save, &QPushButton::clicked, this, boundary(&TForm_DLG_Orteverwaltung::Button_SaveClick));
    connect(m_ui->Button_Close, &QPushButton::clicked, this, boundary(&TForm_DLG_Orteverwaltung::Button_CloseClick));
    connect(m_ui->Button_Cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_ui->SpeedButton_Filter_Ort, &QPushButton::clicked, this,
            boundary(&TForm_DLG_Orteverwaltung::SpeedButton_Filter_OrtClick));
    connect(m_ui->Edit_Filter_Ort, &QLineEdit::returnPressed, this,
            boundary(&TForm_DLG_Orteverwaltung::SpeedButton_Filter_OrtClick));
}

// Defined here because std::unique_ptr needs the complete Ui class to delete it.
TForm_DLG_Orteverwaltung::~TForm_DLG_Orteverwaltung() = default;

bool TForm_DLG_Orteverwaltung::RefreshOrte()
{
    m_orte.close();
    m_orte.setCommandText(SqlPlaceList(m_ui->Edit_Filter_Ort->text().trimmed()));
    m_orte.open();
    // An empty list leaves a blank place to type; otherwise the buffer follows the first row.
    if (m_orte.isEmpty())
        startEmptyBuffer();
    return m_orte.active();
}

void TForm_DLG_Orteverwaltung::startEmptyBuffer()
{
    // Keeps the buffer events raised in this function from switching on edit mode.
    const ScopedValue following(m_following, true);
    m_ort.cancel();
    // The buffer never holds more than one record, so the old one goes before the blank one is
    // appended.
    while (!m_ort.isEmpty())
        m_ort.deleteRecord();
    m_ort.append();
}

void TForm_DLG_Orteverwaltung::ADOQuery_OrteAfterScroll()
{
    const ScopedValue following(m_following, true);
    // Drops a record that was not posted. What remains is either one row to overwrite or an empty
    // buffer to append to.
    m_ort.cancel();
    if (m_ort.isEmpty())
        m_ort.append();
    else
        m_ort.edit();
    m_ort.fieldByName(PlaceOrtId).setValue(m_orte.fieldByName(PlaceOrtId).value());
    m_ort.fieldByName(Plz).setValue(m_orte.fieldByName(Plz).value());
    m_ort.fieldByName(Ort).setValue(m_orte.fieldByName(Ort).value());
    // Posting ends the edit state, so SaveOrt finds nothing pending after a mere selection.
    m_ort.post();
}

void TForm_DLG_Orteverwaltung::ClientDataSet_OrtAfterEdit()
{
    if (!m_following)
        setEditMode(true);
}

// While a place is edited the grid, the search and "New" are locked, because another row becoming
// current would overwrite the buffer. Saving is possible only in this mode.
void TForm_DLG_Orteverwaltung::setEditMode(bool on)
{
    m_editing = on;
    m_ui->DBGrid_Orte->setEnabled(!on);
    m_ui->Edit_Filter_Ort->setEnabled(!on);
    m_ui->SpeedButton_Filter_Ort->setEnabled(!on);
    m_ui->Button_Save->setEnabled(on);
    m_ui->Button_New->setEnabled(!on);
}

void TForm_DLG_Orteverwaltung::Button_NewClick()
{
    startEmptyBuffer();
    // Needed explicitly, since startEmptyBuffer suppresses the edit event.
    setEditMode(true);
    m_ui->DBEdit_PLZ->setFocus();
}

bool TForm_DLG_Orteverwaltung::SaveOrt()
{
    // Nothing pending counts as success, which lets Button_CloseClick accept the dialog.
    if (m_ort.state() != DatasetState::Edit && m_ort.state() != DatasetState::Insert)
        return true;
    // Comes before the reads, so that text still in the edits reaches the fields being checked.
    m_ort.updateRecord();
    const QString plz = m_ort.fieldByName(Plz).asString();
    const QString ort = m_ort.fieldByName(Ort).asString();
    // Both checks run before the message, so a blank record is told about both in one go. On
    // failure the buffer stays in its edit state for correction.
    QStringList missing;
    if (IsBlank(plz))
        missing << QStringLiteral("Postleitzahl fehlt");
    if (IsBlank(ort))
        missing << QStringLiteral("Ort fehlt");
    if (!missing.isEmpty()) {
        ShowError(missing.join(u'\n'));
        return false;
    }
    const int id = WritePlace(Session().connection(), m_ort.fieldByName(PlaceOrtId).asInteger(), plz, ort);
    m_written = true;
    const ScopedValue following(m_following, true);
    // A new place has no number until WritePlace returns one, and Button_SaveClick finds the row
    // again by it.
    m_ort.fieldByName(PlaceOrtId).setValue(id);
    m_ort.post();
    return true;
}

void TForm_DLG_Orteverwaltung::Button_SaveClick()
{
    if (!SaveOrt())
        return;
    // Taken before the reload, because RefreshOrte moves the list and the scroll event then
    // overwrites the buffer.
    const QVariant id = m_ort.fieldByName(PlaceOrtId).value();
    RefreshOrte();
    // The saved place may no longer match the search text: with "Bonn" searched, a place renamed
    // to "Köln" drops out of the list, and the first row is taken instead.
    if (!m_orte.locate(PlaceOrtId, id))
        m_orte.first();
    setEditMode(false);
    m_ui->DBGrid_Orte->setFocus();
}

void TForm_DLG_Orteverwaltung::Button_CloseClick()
{
    // Closing saves a pending edit first; if that fails, the dialog stays open.
    if (SaveOrt())
        accept();
}

void TForm_DLG_Orteverwaltung::SpeedButton_Filter_OrtClick()
{
    // The search is locked while a place is edited: it would drop the edit.
    if (!m_editing)
        RefreshOrte();
}

void TForm_DLG_Orteverwaltung::keyPressEvent(QKeyEvent* event)
{
    // Enter searches in the search edit and never closes the dialog.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        return;
    // Other keys keep their usual effect, such as Escape rejecting the dialog.
    QDialog::keyPressEvent(event);
}

bool ShowOrteverwaltung(QWidget* owner)
{
    TForm_DLG_Orteverwaltung dialog(owner);
    if (!dialog.RefreshOrte())
        return false;
    RunModal(dialog);
    // Independent of how the dialog was closed: a save followed by Cancel still answers true.
    return dialog.Written();
}

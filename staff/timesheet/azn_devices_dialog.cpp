/*
 * Browses and edits the devices of the current location: a read-only grid with search and
 * navigator buttons beside two text boxes for the current row. Grid, boxes and buttons share one
 * dataset held by the data module, whose currentChanged signal refills the boxes. Neu or
 * Bearbeiten opens a row and locks the list; typing then writes straight into the row's fields
 * until Speichern or Abbrechen ends the edit and unlocks the list. Accepting and rejecting both
 * pass through done, which drops an open edit and resets the search filter.
 */
#include "staff/timesheet/azn_devices_dialog.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>

#include "components/grid/db_grid.h"
#include "data/core/dialogs.h"
#include "data/core/scope_guard.h"
#include "data/dataset/dataset.h"
#include "data/dataset/dataset_helpers.h"
#include "data/session/helper_class.h"
#include "shell/frames/screen_boundary.h"
#include "shell/session/session_context.h"
#include "staff/timesheet/dm_azn.h"
#include "ui_azn_devices_dialog.h"

namespace {
const QString kGeraeteTabelle = QStringLiteral("tab_azn_geraete");
constexpr int kGeraeteTextLaenge = 50;

} // namespace

TFORM_AZN_GERAETE::TFORM_AZN_GERAETE(TDM_AZN& dm, QWidget* parent)
    : AznStammDialog(parent), m_ui(std::make_unique<Ui::TFORM_AZN_GERAETE>()), m_dm(dm)
{
    m_ui->setupUi(this);
    // The base class hands these four buttons out through its accessors, which return null until
    // they are assigned here.
    m_schliessen = m_ui->Button_Schliessen;
    m_bearbeiten = m_ui->Button_Bearbeiten;
    m_speichern = m_ui->Button_Speichern;
    m_abbrechen = m_ui->Button_Abbrechen;
    TZorvDevDbGrid* grid = m_ui->ZorvDevDbGrid_Geraete;
    // Selects whole rows and takes in-grid editing away, so a row changes only through the text
    // boxes and their save checks.
    grid->SetOptions((grid->Options() | TDBGridOption::dgRowSelect) & ~TDBGridOptions(TDBGridOption::dgEditing));
    grid->SetReadOnly(true);
    grid->Columns().Add(QStringLiteral("Geraete_Bezeichnung"), QStringLiteral("Bezeichnung"), 220);
    grid->Columns().Add(QStringLiteral("Geraete_SerienNr"), QStringLiteral("Seriennummer"), 160);
    grid->horizontalHeader()->setStretchLastSection(true);
    Dataset& geraete = m_dm.Geraete();
    grid->SetDataSource(&geraete);
    AznNavigator(m_ui->Button_Erster, m_ui->Button_Voriger, m_ui->Button_Naechster, m_ui->Button_Letzter, geraete);

    connect(&geraete, &Dataset::currentChanged, this, &TFORM_AZN_GERAETE::anzeigen);
    connect(m_ui->Edit_Suchen, &QLineEdit::textEdited, this,
            [this](const QString& text) { RunAtScreenBoundary([this, text] { suchen(text); }); });
    connect(m_ui->DBEdit_Bezeichnung, &QLineEdit::textEdited, this,
            [this] { eingabe(m_ui->DBEdit_Bezeichnung, "Geraete_Bezeichnung", "Bezeichnung"); });
    connect(m_ui->DBEdit_SerienNr, &QLineEdit::textEdited, this,
            [this] { eingabe(m_ui->DBEdit_SerienNr, "Geraete_SerienNr", "Seriennummer"); });
    connect(grid, &QAbstractItemView::doubleClicked, this, [this] {
        if (!m_dm.Geraete().isEmpty())
            RunAtScreenBoundary([this] { Bearbeiten(); });
    });
    connect(m_ui->Button_Neu, &QPushButton::clicked, this, [this] { RunAtScreenBoundary([this] { Neu(); }); });
    connect(m_bearbeiten, &QPushButton::clicked, this, [this] { RunAtScreenBoundary([this] { Bearbeiten(); }); });
    connect(m_speichern, &QPushButton::clicked, this, [this] { RunAtScreenBoundary([this] { (void)Speichern(); }); });
    connect(m_abbrechen, &QPushButton::clicked, this, [this] { RunAtScreenBoundary([this] { Abbrechen(); }); });
    connect(m_schliessen, &QPushButton::clicked, this, &QDialog::accept);

    RunAtScreenBoundary([this] { Laden(); });
    // Comes after the load because the Bearbeiten button depends on whether the list has rows.
    zustand(false);
}

TFORM_AZN_GERAETE::~TFORM_AZN_GERAETE() = default;

TZorvDevDbGrid* TFORM_AZN_GERAETE::ZorvDevDbGrid_Geraete() const
{
    return m_ui->ZorvDevDbGrid_Geraete;
}

QWidget* TFORM_AZN_GERAETE::Panel_Liste() const
{
    return m_ui->Panel_Liste;
}

QLineEdit* TFORM_AZN_GERAETE::Edit_Suchen() const
{
    return m_ui->Edit_Suchen;
}

QLineEdit* TFORM_AZN_GERAETE::DBEdit_Bezeichnung() const
{
    return m_ui->DBEdit_Bezeichnung;
}

QLineEdit* TFORM_AZN_GERAETE::DBEdit_SerienNr() const
{
    return m_ui->DBEdit_SerienNr;
}

QPushButton* TFORM_AZN_GERAETE::Button_Neu() const
{
    return m_ui->Button_Neu;
}

// Reads the list again and applies the text still standing in the search box, so F5 does not lose
// a search. The boxes are refilled last, from whatever row is then current.
void TFORM_AZN_GERAETE::Laden()
{
    // A second call arriving while a load is still running is dropped; the flag holds for the
    // whole scope below.
    if (m_laedt)
        return;
    const ScopedValue laedt(m_laedt, true);
    m_dm.Geraete().refresh();
    suchen(m_ui->Edit_Suchen->text());
    anzeigen();
}

void TFORM_AZN_GERAETE::showEvent(QShowEvent* event)
{
    AznStammDialog::showEvent(event);
    // Judged again here, since the list may have gained or lost rows between construction and
    // showing.
    m_bearbeiten->setEnabled(!m_dm.Geraete().isEmpty() && !m_bearbeitung);
    m_ui->ZorvDevDbGrid_Geraete->setFocus();
}

// Switches between browsing and editing. The list panel and the close button are locked during an
// edit, so the row being edited stays current until it is saved or cancelled.
void TFORM_AZN_GERAETE::zustand(bool bearbeitung)
{
    m_bearbeitung = bearbeitung;
    m_ui->Panel_Liste->setEnabled(!bearbeitung);
    m_schliessen->setEnabled(!bearbeitung);
    m_ui->DBEdit_Bezeichnung->setEnabled(bearbeitung);
    m_ui->DBEdit_SerienNr->setEnabled(bearbeitung);
    for (QPushButton* button : {m_speichern, m_abbrechen}) {
        button->setVisible(bearbeitung);
        button->setEnabled(bearbeitung);
    }
    m_ui->Button_Neu->setEnabled(!bearbeitung);
    m_bearbeiten->setEnabled(!bearbeitung && !m_dm.Geraete().isEmpty());
}

void TFORM_AZN_GERAETE::anzeigen()
{
    const Dataset& geraete = m_dm.Geraete();
    const bool zeile = geraete.active() && !geraete.isEmpty();
    for (const auto& [edit, field] :
         {std::pair{m_ui->DBEdit_Bezeichnung, "Geraete_Bezeichnung"}, {m_ui->DBEdit_SerienNr, "Geraete_SerienNr"}}) {
        const QString text = zeile ? geraete.fieldByName(QLatin1String(field)).asString() : QString();
        // Setting an equal text would still move the cursor to the end. setText does not emit
        // textEdited, so filling a box never writes back through eingabe.
        if (edit->text() != text)
            edit->setText(text);
    }
}

// Searches serial number and description, and passes the current location as the value for
// Bezug_ID.
void TFORM_AZN_GERAETE::suchen(const QString& text)
{
    m_dm.SuchFilterSetzen(m_dm.Geraete(), text, QStringLiteral("Geraete_SerienNr"),
                          QStringLiteral("Geraete_Bezeichnung"), QStringLiteral("Bezug_ID"),
                          QString::number(m_dm.Standort()), 1, false, false);
}

// Limits the box to 50 characters first and reads its text afterwards, so the field receives what
// the box holds after the limit was applied.
void TFORM_AZN_GERAETE::eingabe(QLineEdit* edit, const char* field, const char* name)
{
    TDM_AZN::TextlaengeBegrenzen(edit, kGeraeteTextLaenge, QString::fromUtf8(name));
    Dataset& geraete = m_dm.Geraete();
    if (IsEditing(geraete))
        geraete.fieldByName(QLatin1String(field)).setValue(edit->text());
}

void TFORM_AZN_GERAETE::Neu()
{
    Dataset& geraete = m_dm.Geraete();
    // Taken before append moves the current row; Abbrechen uses it to return there. It stays empty
    // when the list had no rows.
    m_vorherId = geraete.isEmpty() ? QString() : geraete.fieldByName(QStringLiteral("Geraete_ID")).asString();
    zustand(true);
    geraete.append();
    anzeigen();
    m_ui->DBEdit_Bezeichnung->setFocus();
}

void TFORM_AZN_GERAETE::Bearbeiten()
{
    Dataset& geraete = m_dm.Geraete();
    if (geraete.isEmpty())
        return;
    zustand(true);
    geraete.edit();
    m_ui->DBEdit_Bezeichnung->setFocus();
}

bool TFORM_AZN_GERAETE::Speichern()
{
    Dataset& geraete = m_dm.Geraete();
    if (geraete.state() == DatasetState::Edit) {
        // An unchanged row is cancelled instead of posted. The dataset then no longer counts as
        // editing, so the block below is skipped and the method still returns true.
        if (AznUnveraendert(geraete, {"Geraete_SerienNr", "Geraete_Bezeichnung", "Bezug_ID"}))
            geraete.cancel();
    }
    if (IsEditing(geraete)) {
        QString fehlt;
        // Trimmed, so a description of blanks only counts as missing. Both fields are checked
        // before the warning, which therefore names both when both are empty.
        if (geraete.fieldByName(QStringLiteral("Geraete_Bezeichnung")).asString().trimmed().isEmpty())
            fehlt += QStringLiteral(" Bezeichnung\n\r");
        if (geraete.fieldByName(QStringLiteral("Geraete_SerienNr")).asString().trimmed().isEmpty())
            fehlt += QStringLiteral(" Seriennummer\n\r");
        if (!fehlt.isEmpty()) {
            ShowWarning(QStringLiteral("Die Angaben sind unvollständig!\n\rBitte überprüfen:\n\r\n\r") + fehlt);
            // The row stays open and the dialog stays in edit mode, so the entry can be completed.
            return false;
        }
        // Only a new device gets the current location; an edited one keeps its own.
        if (geraete.state() == DatasetState::Insert)
            geraete.fieldByName(QStringLiteral("Bezug_ID")).setValue(QString::number(m_dm.Standort()));
        AznMitReservierterId(geraete, kGeraeteTabelle, QStringLiteral("GE"), "Geraete_ID",
                             [&geraete] { geraete.post(); });
    }
    // Reached only when the post did not throw; otherwise the boxes stay open with the typed
    // values.
    zustand(false);
    return true;
}

void TFORM_AZN_GERAETE::Abbrechen()
{
    Dataset& geraete = m_dm.Geraete();
    // Read before the cancel, which ends the Insert state.
    const bool neu = geraete.state() == DatasetState::Insert;
    zustand(false);
    if (IsEditing(geraete))
        geraete.cancel();
    if (neu && !m_vorherId.isEmpty())
        geraete.locate(QStringLiteral("Geraete_ID"), m_vorherId);
    // Repeated because the cancel can leave the list empty, which decides whether Bearbeiten is
    // enabled.
    zustand(false);
    anzeigen();
}

void TFORM_AZN_GERAETE::done(int result)
{
    Dataset& geraete = m_dm.Geraete();
    // The dataset outlives the dialog, so an open edit or search left in it would reach its other
    // users, such as the device picker of the entry editor.
    if (IsEditing(geraete))
        geraete.cancel();
    m_dm.SuchFilterSetzen(geraete, {}, {}, {}, {}, {}, 1, false, false);
    AznStammDialog::done(result);
}

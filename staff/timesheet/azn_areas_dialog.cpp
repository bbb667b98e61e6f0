/*
 * Runs the dialog that edits areas and services and links services and courses to the current
 * area. The datasets of the TDM_AZN passed in hold the rows; the widgets show copies, filled by
 * listenFuellen, HakenSetzen and anzeigen, and input goes back to a dataset only while that
 * dataset is editing. A tick is written at once by haken, whereas typed fields wait to be saved or
 * cancelled. zustand lets one panel at a time be edited and locks the rest. It depends on which
 * rows exist, so it has to run after Laden. Changes are collected in m_aenderungen for the caller.
 */
#include "staff/timesheet/azn_areas_dialog.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>

#include <array>
#include <tuple>

#include "components/grid/db_grid.h"
#include "data/core/dialogs.h"
#include "data/core/scope_guard.h"
#include "data/dataset/dataset.h"
#include "data/dataset/dataset_helpers.h"
#include "shell/frames/screen_boundary.h"
#include "shell/session/session_context.h"
#include "staff/record/timesheet_links_record.h"
#include "staff/timesheet/dm_azn.h"
#include "ui_azn_areas_dialog.h"

namespace {
// The longest names and short codes the tables hold.
constexpr int kNameLaenge = 50;
constexpr int kMatchcodeLaenge = 5;

// How many links of the area the list holds for the id (courses: at the location).
int aznVerknuepfungen(const Dataset& links, const QString& bereichId, const char* idField, const QString& id,
                      int standort = -1)
{
    // A closed list counts as no links, so callers need no check of their own.
    if (!links.active())
        return 0;
    const Field& bereich = links.fieldByName(QStringLiteral("Bereich_ID"));
    const Field& ziel = links.fieldByName(QLatin1String(idField));
    // Without a location the column is neither looked up nor compared. If a course is linked to
    // the area at locations 1 and 2, a count for location 1 gives 1, a count without location
    // gives 2.
    const Field* ort = standort >= 0 ? &links.fieldByName(QStringLiteral("Standort_ID")) : nullptr;
    int count = 0;
    for (int row = 0; row < links.recordCount(); ++row) {
        if (links.rowValue(row, bereich).toString() == bereichId && links.rowValue(row, ziel).toString() == id &&
            (!ort || links.rowValue(row, *ort).toInt() == standort))
            ++count;
    }
    return count;
}

// The id of the current row as text; empty when the list is closed or has no rows, which callers
// take as "nothing current".
QString aznId(const Dataset& list, const char* field)
{
    return list.active() && !list.isEmpty() ? list.fieldByName(QLatin1String(field)).asString() : QString();
}
} // namespace

TFORM_AZN_BEREICHLEISTUNGPROJEKT::TFORM_AZN_BEREICHLEISTUNGPROJEKT(TDM_AZN& dm, QWidget* parent)
    : AznStammDialog(parent), m_ui(std::make_unique<Ui::TFORM_AZN_BEREICHLEISTUNGPROJEKT>()), m_dm(dm)
{
    m_ui->setupUi(this);
    // The inherited pointer has to be set before zustand runs, because zustand enables and
    // disables the button through it.
    m_schliessen = m_ui->Button_Schliessen;
    setUpBereiche();
    setUpLeistungen();
    setUpKurse();

    // A move to another area changes both the name field and the ticks. While Laden refreshes the
    // datasets these moves are skipped, as Laden fills everything itself afterwards.
    connect(&m_dm.Bereiche(), &Dataset::currentChanged, this, [this] {
        if (m_laedt)
            return;
        anzeigen();
        HakenSetzen();
    });
    connect(m_schliessen, &QPushButton::clicked, this, &QDialog::accept);
    RunAtScreenBoundary([this] { Laden(); });
    // Comes after loading, since the buttons for new services and for editing depend on whether
    // rows exist.
    zustand(nullptr);
}

TFORM_AZN_BEREICHLEISTUNGPROJEKT::~TFORM_AZN_BEREICHLEISTUNGPROJEKT() = default;

TZorvDevDbGrid* TFORM_AZN_BEREICHLEISTUNGPROJEKT::ZorvDevDbGrid_Bereiche() const
{
    return m_ui->ZorvDevDbGrid_Bereiche;
}

QWidget* TFORM_AZN_BEREICHLEISTUNGPROJEKT::Panel_Bereiche() const
{
    return m_ui->Panel_Bereiche;
}

QWidget* TFORM_AZN_BEREICHLEISTUNGPROJEKT::Panel_Leistungen() const
{
    return m_ui->Panel_Leistungen;
}

QWidget* TFORM_AZN_BEREICHLEISTUNGPROJEKT::Panel_Kurse() const
{
    return m_ui->Panel_Kurse;
}

QListWidget* TFORM_AZN_BEREICHLEISTUNGPROJEKT::CheckListBox_Leistungen() const
{
    return m_ui->CheckListBox_Leistungen;
}

QListWidget* TFORM_AZN_BEREICHLEISTUNGPROJEKT::CheckListBox_Kurse() const
{
    return m_ui->CheckListBox_Kurse;
}

QLineEdit* TFORM_AZN_BEREICHLEISTUNGPROJEKT::DBEdit_Bereich() const
{
    return m_ui->DBEdit_Bereich;
}

QLineEdit* TFORM_AZN_BEREICHLEISTUNGPROJEKT::DBEdit_Leistung() const
{
    return m_ui->DBEdit_Leistung;
}

QLineEdit* TFORM_AZN_BEREICHLEISTUNGPROJEKT::DBEdit_LeistungMatchcode() const
{
    return m_ui->DBEdit_LeistungMatchcode;
}

QCheckBox* TFORM_AZN_BEREICHLEISTUNGPROJEKT::DBCheckBox_Standardleistung() const
{
    return m_ui->DBCheckBox_Standardleistung;
}

QCheckBox* TFORM_AZN_BEREICHLEISTUNGPROJEKT::DBCheckBox_Abzurechnen() const
{
    return m_ui->DBCheckBox_Abzurechnen;
}

QCheckBox* TFORM_AZN_BEREICHLEISTUNGPROJEKT::DBCheckBox_AnzTN() const
{
    return m_ui->DBCheckBox_AnzTN;
}

QLineEdit* TFORM_AZN_BEREICHLEISTUNGPROJEKT::DBEdit_Kurs() const
{
    return m_ui->DBEdit_Kurs;
}

QDateEdit* TFORM_AZN_BEREICHLEISTUNGPROJEKT::DateTimePicker_KursStart() const
{
    return m_ui->DateTimePicker_KursStart;
}

QCheckBox* TFORM_AZN_BEREICHLEISTUNGPROJEKT::CheckBox_KursArchiv() const
{
    return m_ui->CheckBox_KursArchiv;
}

QPushButton* TFORM_AZN_BEREICHLEISTUNGPROJEKT::Button_BereichNeu() const
{
    return m_ui->Button_BereichNeu;
}

QPushButton* TFORM_AZN_BEREICHLEISTUNGPROJEKT::Button_BereichBearbeiten() const
{
    return m_ui->Button_BereichBearbeiten;
}

QPushButton* TFORM_AZN_BEREICHLEISTUNGPROJEKT::Button_BereichSpeichern() const
{
    return m_ui->Button_BereichSpeichern;
}

QPushButton* TFORM_AZN_BEREICHLEISTUNGPROJEKT::Button_LeistungNeu() const
{
    return m_ui->Button_LeistungNeu;
}

QPushButton* TFORM_AZN_BEREICHLEISTUNGPROJEKT::Button_LeistungBearbeiten() const
{
    return m_ui->Button_LeistungBearbeiten;
}

QPushButton* TFORM_AZN_BEREICHLEISTUNGPROJEKT::Button_LeistungSpeichern() const
{
    return m_ui->Button_LeistungSpeichern;
}

void TFORM_AZN_BEREICHLEISTUNGPROJEKT::setUpBereiche()
{
    TZorvDevDbGrid* grid = m_ui->ZorvDevDbGrid_Bereiche;
    // Areas are edited in the name field below the grid, so the grid selects whole rows and takes
    // no input.
    grid->SetOptions((grid->Options() | TDBGridOption::dgRowSelect) & ~TDBGridOptions(TDBGridOption::dgEditing));
    grid->SetReadOnly(true);
    grid->Columns().Add(QStringLiteral("Bereich_Bezeichnung"), QStringLiteral("Bezeichnung"), 200);
    grid->horizontalHeader()->setStretchLastSection(true);
    grid->SetDataSource(&m_dm.Bereiche());
    AznNavigator(m_ui->Button_Erster, m_ui->Button_Voriger, m_ui->Button_Naechster, m_ui->Button_Letzter,
                 m_dm.Bereiche());
    knoepfe({m_ui->Button_BereichNeu, m_ui->Button_BereichBearbeiten, m_ui->Button_BereichSpeichern,
             m_ui->Button_BereichAbbrechen},
            {&TFORM_AZN_BEREICHLEISTUNGPROJEKT::BereichNeu, &TFORM_AZN_BEREICHLEISTUNGPROJEKT::BereichBearbeiten,
             &TFORM_AZN_BEREICHLEISTUNGPROJEKT::BereichSpeichern, &TFORM_AZN_BEREICHLEISTUNGPROJEKT::BereichAbbrechen});

    // textEdited fires for typing only, not for setText, so anzeigen can fill the field without
    // writing back to the dataset. The length limit runs first, so the dataset takes the text as
    // the limit left it.
    connect(m_ui->DBEdit_Bereich, &QLineEdit::textEdited, this, [this] {
        TDM_AZN::TextlaengeBegrenzen(m_ui->DBEdit_Bereich, kNameLaenge, QStringLiteral("Bereichbezeichnung"));
        if (IsEditing(m_dm.Bereiche()))
            m_dm.Bereiche().fieldByName(QStringLiteral("Bereich_Bezeichnung")).setValue(m_ui->DBEdit_Bereich->text());
    });
    // zustand disables the grid during an edit, so a double click starts one only while all panels
    // browse.
    connect(grid, &QAbstractItemView::doubleClicked, this, [this] {
        if (!m_dm.Bereiche().isEmpty())
            RunAtScreenBoundary([this] { BereichBearbeiten(); });
    });
}

void TFORM_AZN_BEREICHLEISTUNGPROJEKT::setUpLeistungen()
{
    knoepfe({m_ui->Button_LeistungNeu, m_ui->Button_LeistungBearbeiten, m_ui->Button_LeistungSpeichern,
             m_ui->Button_LeistungAbbrechen},
            {&TFORM_AZN_BEREICHLEISTUNGPROJEKT::LeistungNeu, &TFORM_AZN_BEREICHLEISTUNGPROJEKT::LeistungBearbeiten,
             &TFORM_AZN_BEREICHLEISTUNGPROJEKT::LeistungSpeichern,
             &TFORM_AZN_BEREICHLEISTUNGPROJEKT::LeistungAbbrechen});

    connect(m_ui->DBEdit_Leistung, &QLineEdit::textEdited, this, [this] {
        TDM_AZN::TextlaengeBegrenzen(m_ui->DBEdit_Leistung, kNameLaenge, QStringLiteral("Leistungsbezeichnung"));
        leistungFeld("Leistungs_Bezeichnung", m_ui->DBEdit_Leistung->text());
    });
    connect(m_ui->DBEdit_LeistungMatchcode, &QLineEdit::textEdited, this, [this] {
        TDM_AZN::TextlaengeBegrenzen(m_ui->DBEdit_LeistungMatchcode, kMatchcodeLaenge, QStringLiteral("Matchcode"));
        leistungFeld("MatchCode", m_ui->DBEdit_LeistungMatchcode->text());
    });
    // These pairs of box and column have to match those in anzeigen, which reads the same columns
    // back into the boxes.
    const std::pair<QCheckBox*, const char*> flags[] = {{m_ui->DBCheckBox_Standardleistung, "StandardLeistung"},
                                                        {m_ui->DBCheckBox_Abzurechnen, "Abzurechnen"},
                                                        {m_ui->DBCheckBox_AnzTN, "AnzTN_Default1"}};
    for (const auto& [box, field] : flags) {
        // A lambda cannot portably capture a structured binding in C++17, hence the plain copy.
        // The pointer stays valid because it refers to a string literal.
        const char* name = field;
        // clicked, unlike toggled, is not emitted by setChecked, so showing another service does
        // not write to its row.
        connect(box, &QCheckBox::clicked, this, [this, name](bool on) { leistungFeld(name, on ? 1 : 0); });
    }
    // itemChanged is also emitted when code sets a tick. listenFuellen and HakenSetzen block the
    // widget's signals for that reason; without it, each redraw of the ticks would write links.
    connect(m_ui->CheckListBox_Leistungen, &QListWidget::itemChanged, this,
            [this](QListWidgetItem* item) { RunAtScreenBoundary([this, item] { haken(item); }); });
    connect(m_ui->CheckListBox_Leistungen, &QListWidget::currentItemChanged, this,
            [this](QListWidgetItem* item) { leistungWaehlen(item); });
    connect(m_ui->CheckListBox_Leistungen, &QListWidget::itemDoubleClicked, this, [this] {
        if (!m_dm.Leistungen().isEmpty())
            RunAtScreenBoundary([this] { LeistungBearbeiten(); });
    });
}

void TFORM_AZN_BEREICHLEISTUNGPROJEKT::setUpKurse()
{
    // The courses are kept by the course list; here they are shown and linked only.
    connect(m_ui->CheckListBox_Kurse, &QListWidget::itemChanged, this,
            [this](QListWidgetItem* item) { RunAtScreenBoundary([this, item] { haken(item); }); });
    connect(m_ui->CheckListBox_Kurse, &QListWidget::currentItemChanged, this,
            [this](QListWidgetItem* item) { kursWaehlen(item); });
}

// Buttons and actions are paired by position: new, edit, save, cancel.
void TFORM_AZN_BEREICHLEISTUNGPROJEKT::knoepfe(const std::array<QPushButton*, 4>& buttons, const Handlungen& handlungen)
{
    // The save action returns bool and the others nothing; the generic parameter takes both kinds,
    // and the result is dropped because the action itself has already set the panel's state.
    const auto run = [this](auto handlung) { RunAtScreenBoundary([this, handlung] { (void)(this->*handlung)(); }); };
    connect(buttons[0], &QPushButton::clicked, this, [run, h = handlungen.neu] { run(h); });
    connect(buttons[1], &QPushButton::clicked, this, [run, h = handlungen.bearbeiten] { run(h); });
    connect(buttons[2], &QPushButton::clicked, this, [run, h = handlungen.speichern] { run(h); });
    connect(buttons[3], &QPushButton::clicked, this, [run, h = handlungen.abbrechen] { run(h); });
}

// Shared start of an edit for areas and services; an empty list leaves the state unchanged.
void TFORM_AZN_BEREICHLEISTUNGPROJEKT::bearbeiten(Dataset& list, QWidget* panel, QLineEdit* name)
{
    if (list.isEmpty())
        return;
    // Has to come before setFocus: the field's panel is disabled while browsing, and a disabled
    // widget does not take the focus.
    zustand(panel);
    list.edit();
    name->setFocus();
}

void TFORM_AZN_BEREICHLEISTUNGPROJEKT::abbrechen(Dataset& list, const char* key, const QString& vorher)
{
    // Read before cancel, which ends the insert state; afterwards a new row could not be told from
    // an edited one.
    const bool neu = list.state() == DatasetState::Insert;
    if (IsEditing(list))
        list.cancel();
    // After a cancelled edit the row is still current, so only a cancelled insert has to go back.
    // vorher is empty when no row was current before.
    if (neu && !vorher.isEmpty())
        list.locate(QLatin1String(key), vorher);
    zustand(nullptr);
    // The fields still hold the discarded input and are filled again from the dataset.
    anzeigen();
}

// ---------------------------------------------------------------- lists and ticks

void TFORM_AZN_BEREICHLEISTUNGPROJEKT::Laden()
{
    if (m_laedt)
        return;
    {
        // Holds for this block only; the refreshes move the current row, and the handler of the
        // area list must not redraw from half-loaded data.
        const ScopedValue laedt(m_laedt, true);
        // Remembered before the refresh so that the user stays on the same area; if it no longer
        // exists, locate finds nothing to return to.
        const QString bereich = aznId(m_dm.Bereiche(), "Bereich_ID");
        for (Dataset* list : {&m_dm.Bereiche(), &m_dm.Leistungen(), &m_dm.Kurse()})
            list->refresh();
        if (!bereich.isEmpty())
            m_dm.Bereiche().locate(QStringLiteral("Bereich_ID"), bereich);
        m_dm.VerknuepfungenLaden();
    }
    // Runs after the links are loaded, because filling the lists ends with setting the ticks from
    // them.
    listenFuellen();
    anzeigen();
}

void TFORM_AZN_BEREICHLEISTUNGPROJEKT::listenFuellen()
{
    const std::tuple<QListWidget*, Dataset*, const char*, const char*> lists[] = {
        {m_ui->CheckListBox_Leistungen, &m_dm.Leistungen(), "Leistungs_ID", "Leistungs_Bezeichnung"},
        {m_ui->CheckListBox_Kurse, &m_dm.Kurse(), "Projekt_ID", "Projekt_Bezeichnung"}};
    for (const auto& [widget, list, idField, nameField] : lists) {
        // Clearing and filling would otherwise reach haken and the selection handlers for each
        // item.
        const QSignalBlocker still(widget);
        widget->clear();
        if (!list->active())
            continue;
        const Field& id = list->fieldByName(QLatin1String(idField));
        const Field& name = list->fieldByName(QLatin1String(nameField));
        for (int row = 0; row < list->recordCount(); ++row) {
            // Passing the widget as parent appends the item and gives the widget ownership, so
            // clear deletes it.
            auto* item = new QListWidgetItem(list->rowValue(row, name).toString(), widget);
            // The id travels with the item; ticks and selection find their dataset row by it, not
            // by position.
            item->setData(Qt::UserRole, list->rowValue(row, id));
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            // A list item shows a check box only once it has a check state, so it is set even
            // though HakenSetzen decides the real value next.
            item->setCheckState(Qt::Unchecked);
        }
    }
    HakenSetzen();
}

void TFORM_AZN_BEREICHLEISTUNGPROJEKT::HakenSetzen()
{
    const QString bereich = aznId(m_dm.Bereiche(), "Bereich_ID");
    // Service links are counted without a location (-1), course links only at the one in use.
    const std::tuple<QListWidget*, const Dataset*, const char*, int> lists[] = {
        {m_ui->CheckListBox_Leistungen, &m_dm.BereichLeistungen(), "Leistungs_ID", -1},
        {m_ui->CheckListBox_Kurse, &m_dm.BereichProjekte(), "Projekt_ID", m_dm.Standort()}};
    for (const auto& [widget, links, idField, standort] : lists) {
        const QSignalBlocker still(widget);
        for (int i = 0; i < widget->count(); ++i) {
            QListWidgetItem* item = widget->item(i);
            // Exactly one link gives a tick. Without a current area all boxes are cleared.
            const bool ticked =
                !bereich.isEmpty() &&
                aznVerknuepfungen(*links, bereich, idField, item->data(Qt::UserRole).toString(), standort) == 1;
            item->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
        }
    }
}

// Handles a tick clicked in either list: compares it with the loaded links, writes the difference,
// then draws the ticks again from what was loaded.
void TFORM_AZN_BEREICHLEISTUNGPROJEKT::haken(QListWidgetItem* item)
{
    // The panel decides both what is locked during the write and which kind of link is written.
    QWidget* panel = item->listWidget() == m_ui->CheckListBox_Kurse ? m_ui->Panel_Kurse : m_ui->Panel_Leistungen;
    panel->setEnabled(false);
    // The ticks show what is stored, also after a write that failed.
    const ScopeGuard danach([this, panel] {
        panel->setEnabled(true);
        HakenSetzen();
    });
    // Without an area there is nothing to link to; the guard then takes the clicked tick away
    // again.
    const QString bereich = aznId(m_dm.Bereiche(), "Bereich_ID");
    if (bereich.isEmpty())
        return;
    const QString id = item->data(Qt::UserRole).toString();
    const bool ticked = item->checkState() == Qt::Checked;
    DbConnection& db = Session().connection();
    if (panel == m_ui->Panel_Leistungen) {
        const int links = aznVerknuepfungen(m_dm.BereichLeistungen(), bereich, "Leistungs_ID", id);
        // Writes only when the box and the loaded links differ: ticked with 0 links adds one,
        // unticked with 1 link removes it.
        if ((ticked && links == 0) || (!ticked && links == 1))
            AznBereichLeistungSetzen(db, bereich, id, ticked);
    } else {
        // Another location's link of a course with the same id is none of this location.
        const int links = aznVerknuepfungen(m_dm.BereichProjekte(), bereich, "Projekt_ID", id, m_dm.Standort());
        // Unticking always calls the write, ticking only when this location has no link yet.
        if (!ticked || links == 0)
            AznBereichProjektSetzen(db, bereich, id, m_dm.Standort(), ticked);
    }
    m_aenderungen.links = true;
    // The guard runs after this line and draws from the loaded links, so they have to be read
    // again first. A write that throws skips both lines, and the ticks fall back to the links
    // loaded before.
    m_dm.VerknuepfungenLaden();
}

void TFORM_AZN_BEREICHLEISTUNGPROJEKT::leistungWaehlen(QListWidgetItem* item)
{
    // During an edit the dataset must stay on its open row, so the selection moves it only while
    // browsing. The item is null when the list loses its current row.
    if (item && !m_bearbeitet)
        m_dm.Leistungen().locate(QStringLiteral("Leistungs_ID"), item->data(Qt::UserRole));
    anzeigen();
}

void TFORM_AZN_BEREICHLEISTUNGPROJEKT::kursWaehlen(QListWidgetItem* item)
{
    // Courses are never put into editing here, so the move needs no check of m_bearbeitet.
    if (item)
        m_dm.Kurse().locate(QStringLiteral("Projekt_ID"), item->data(Qt::UserRole));
    anzeigen();
}

// Copies the current area, service and course into their fields. Closed or empty lists give empty
// texts and cleared boxes.
void TFORM_AZN_BEREICHLEISTUNGPROJEKT::anzeigen()
{
    const auto setText = [](QLineEdit* edit, const Dataset& list, const char* field) {
        const QString text =
            list.active() && !list.isEmpty() ? list.fieldByName(QLatin1String(field)).asString() : QString();
        // setText moves the cursor to the end, so an unchanged text is left alone.
        if (edit->text() != text)
            edit->setText(text);
    };
    const Dataset& leistungen = m_dm.Leistungen();
    const Dataset& kurse = m_dm.Kurse();
    setText(m_ui->DBEdit_Bereich, m_dm.Bereiche(), "Bereich_Bezeichnung");
    setText(m_ui->DBEdit_Leistung, leistungen, "Leistungs_Bezeichnung");
    setText(m_ui->DBEdit_LeistungMatchcode, leistungen, "MatchCode");
    const bool leistung = leistungen.active() && !leistungen.isEmpty();
    const std::pair<QCheckBox*, const char*> flags[] = {{m_ui->DBCheckBox_Standardleistung, "StandardLeistung"},
                                                        {m_ui->DBCheckBox_Abzurechnen, "Abzurechnen"},
                                                        {m_ui->DBCheckBox_AnzTN, "AnzTN_Default1"}};
    // The row check comes first, so no field is read without a row; only the value 1 ticks a box.
    for (const auto& [box, field] : flags)
        box->setChecked(leistung && leistungen.fieldByName(QLatin1String(field)).asInteger() == 1);
    setText(m_ui->DBEdit_Kurs, kurse, "Projekt_Bezeichnung");
    setText(m_ui->DBEdit_KursMatchcode, kurse, "Matchcode");
    const bool kurs = kurse.active() && !kurse.isEmpty();
    m_ui->DateTimePicker_KursStart->setDate(
        kurs ? kurse.fieldByName(QStringLiteral("Projekt_StartDatum")).value().toDate() : QDate());
    // The box is the reverse of the column: istAktiv 0 ticks it, and no course leaves it clear.
    m_ui->CheckBox_KursArchiv->setChecked(kurs && kurse.fieldByName(QStringLiteral("istAktiv")).asInteger() == 0);
}

// ---------------------------------------------------------------- states

void TFORM_AZN_BEREICHLEISTUNGPROJEKT::showEvent(QShowEvent* event)
{
    // The state is worked out again on each show, keeping the panel that is being edited.
    AznStammDialog::showEvent(event);
    zustand(m_bearbeitet);
}

// The one place that switches between browsing and editing. While services are edited, for
// example, their fields, save and cancel are on, their list, new and edit are off, and the area
// panel, the course panel and the close button are locked.
void TFORM_AZN_BEREICHLEISTUNGPROJEKT::zustand(QWidget* bearbeitet)
{
    m_bearbeitet = bearbeitet;
    const bool browsing = !bearbeitet;
    const bool bereiche = !m_dm.Bereiche().isEmpty();
    const struct {
        QWidget* panel;
        QWidget* liste;
        QWidget* felder;
        QPushButton* neu;
        QPushButton* bearbeiten;
        QPushButton* speichern;
        QPushButton* abbrechen;
        // A new area can be started at any time while browsing, a new service only when at least
        // one area exists.
        bool neuErlaubt;
        bool zeilen;
    } panels[] = {{m_ui->Panel_Bereiche, m_ui->ZorvDevDbGrid_Bereiche, m_ui->Panel_BereichFelder,
                   m_ui->Button_BereichNeu, m_ui->Button_BereichBearbeiten, m_ui->Button_BereichSpeichern,
                   m_ui->Button_BereichAbbrechen, true, bereiche},
                  {m_ui->Panel_Leistungen, m_ui->CheckListBox_Leistungen, m_ui->Panel_LeistungFelder,
                   m_ui->Button_LeistungNeu, m_ui->Button_LeistungBearbeiten, m_ui->Button_LeistungSpeichern,
                   m_ui->Button_LeistungAbbrechen, bereiche, !m_dm.Leistungen().isEmpty()}};
    for (const auto& p : panels) {
        const bool eigenes = p.panel == bearbeitet;
        p.panel->setEnabled(browsing || eigenes);
        // The list is locked even in the panel being edited, so the user cannot move off the open
        // row.
        p.liste->setEnabled(browsing);
        p.felder->setEnabled(eigenes);
        p.neu->setEnabled(browsing && p.neuErlaubt);
        p.bearbeiten->setEnabled(browsing && p.zeilen);
        for (QPushButton* button : {p.speichern, p.abbrechen}) {
            button->setVisible(eigenes);
            button->setEnabled(eigenes);
        }
    }
    m_ui->Panel_Kurse->setEnabled(browsing);
    m_schliessen->setEnabled(browsing);
}

// ---------------------------------------------------------------- areas

void TFORM_AZN_BEREICHLEISTUNGPROJEKT::BereichNeu()
{
    Dataset& bereiche = m_dm.Bereiche();
    // Taken before append makes the new row current; BereichAbbrechen returns to it.
    m_vorherBereich = aznId(bereiche, "Bereich_ID");
    zustand(m_ui->Panel_Bereiche);
    bereiche.append();
    bereiche.fieldByName(QStringLiteral("Matchcode")).setValue(QString());
    // Replaces the name of the previous area in the field with the value of the new row.
    anzeigen();
    m_ui->DBEdit_Bereich->setFocus();
}

void TFORM_AZN_BEREICHLEISTUNGPROJEKT::BereichBearbeiten()
{
    bearbeiten(m_dm.Bereiche(), m_ui->Panel_Bereiche, m_ui->DBEdit_Bereich);
}

bool TFORM_AZN_BEREICHLEISTUNGPROJEKT::BereichSpeichern()
{
    Dataset& bereiche = m_dm.Bereiche();
    Field& name = bereiche.fieldByName(QStringLiteral("Bereich_Bezeichnung"));
    const QString text = m_ui->DBEdit_Bereich->text().trimmed();
    // Compared with oldValue because typing has already changed the current value. An edit from
    // "Technik" to " Technik " is the same after trimming, so it is cancelled and nothing is
    // stored.
    if (bereiche.state() == DatasetState::Edit && text == name.oldValue().toString())
        bereiche.cancel();
    if (IsEditing(bereiche)) {
        // Returns before zustand, so the panel stays in editing and the user can add the name.
        // Blanks alone count as missing.
        if (text.isEmpty()) {
            ShowWarning(QStringLiteral("Keine Bezeichnung für den Bereich angegeben!"));
            return false;
        }
        // Typing put the untrimmed text in the field; the trimmed one replaces it before it is
        // stored.
        name.setValue(text);
        if (bereiche.state() == DatasetState::Insert) {
            // The last argument is the step that stores the row, handed over so that it runs with
            // the reserved id. If it throws, the lines below are skipped and the panel stays in
            // editing.
            AznMitReservierterId(bereiche, QStringLiteral("tab_azn_bereiche"), QStringLiteral("BE"), "Bereich_ID",
                                 [&] { AznBereichAnlegen(Session().connection(), bereiche); });
            // HakenSetzen reads only the loaded links, so these are read again before the ticks
            // are drawn.
            m_dm.VerknuepfungenLaden();
            HakenSetzen();
        } else {
            bereiche.post();
        }
        m_aenderungen.bereiche = true;
    }
    // Also reached when an unchanged edit was cancelled above; both cases end in browsing and
    // return true.
    zustand(nullptr);
    return true;
}

void TFORM_AZN_BEREICHLEISTUNGPROJEKT::BereichAbbrechen()
{
    abbrechen(m_dm.Bereiche(), "Bereich_ID", m_vorherBereich);
}

// ---------------------------------------------------------------- services

void TFORM_AZN_BEREICHLEISTUNGPROJEKT::leistungFeld(const char* field, const QVariant& value)
{
    Dataset& leistungen = m_dm.Leistungen();
    // Input outside an edit or insert is ignored, so the handlers of the fields can call this
    // without a check.
    if (IsEditing(leistungen))
        leistungen.fieldByName(QLatin1String(field)).setValue(value);
}

void TFORM_AZN_BEREICHLEISTUNGPROJEKT::LeistungNeu()
{
    Dataset& leistungen = m_dm.Leistungen();
    // Kept for LeistungAbbrechen, as append moves away from this row.
    m_vorherLeistung = aznId(leistungen, "Leistungs_ID");
    zustand(m_ui->Panel_Leistungen);
    leistungen.append();
    // A box the user never clicks writes nothing, so the columns start at 0.
    for (const char* field : {"StandardLeistung", "Abzurechnen", "AnzTN_Default1"})
        leistungen.fieldByName(QLatin1String(field)).setValue(0);
    leistungen.fieldByName(QStringLiteral("MatchCode")).setValue(QString());
    anzeigen();
    m_ui->DBEdit_Leistung->setFocus();
}

void TFORM_AZN_BEREICHLEISTUNGPROJEKT::LeistungBearbeiten()
{
    bearbeiten(m_dm.Leistungen(), m_ui->Panel_Leistungen, m_ui->DBEdit_Leistung);
}

bool TFORM_AZN_BEREICHLEISTUNGPROJEKT::LeistungSpeichern()
{
    Dataset& leistungen = m_dm.Leistungen();
    Field& name = leistungen.fieldByName(QStringLiteral("Leistungs_Bezeichnung"));
    const QString text = m_ui->DBEdit_Leistung->text().trimmed();
    bool nameGeaendert = false;
    // Only an edited row has old values to compare. It is cancelled when the trimmed name and the
    // four other columns are all unchanged, and the block below is then skipped.
    if (leistungen.state() == DatasetState::Edit) {
        nameGeaendert = text != name.oldValue().toString();
        if (!nameGeaendert &&
            AznUnveraendert(leistungen, {"MatchCode", "StandardLeistung", "Abzurechnen", "AnzTN_Default1"}))
            leistungen.cancel();
    }
    if (IsEditing(leistungen)) {
        // The early return keeps both the dataset and the panel in editing.
        if (text.isEmpty()) {
            ShowWarning(QStringLiteral("Keine Bezeichnung für die Leistung angegeben!"));
            return false;
        }
        name.setValue(text);
        if (leistungen.state() == DatasetState::Insert) {
            AznMitReservierterId(leistungen, QStringLiteral("tab_azn_leistungen"), QStringLiteral("LE"), "Leistungs_ID",
                                 [&leistungen] { leistungen.post(); });
        } else {
            leistungen.post();
            m_dm.VerknuepfungenLaden();
        }
        // The list is sorted by name: read it again and stand on the saved service.
        const QString gespeichert = aznId(leistungen, "Leistungs_ID");
        leistungen.refresh();
        leistungen.locate(QStringLiteral("Leistungs_ID"), gespeichert);
        // Browsing is back before a row is selected below, so that leistungWaehlen may move the
        // dataset again.
        zustand(nullptr);
        listenFuellen();
        // Filling the list dropped its selection; the saved service is found by id, as a new name
        // can move it to another row.
        for (int i = 0; i < m_ui->CheckListBox_Leistungen->count(); ++i) {
            if (m_ui->CheckListBox_Leistungen->item(i)->data(Qt::UserRole).toString() == gespeichert)
                m_ui->CheckListBox_Leistungen->setCurrentRow(i);
        }
        // Once set, the flag stays: renaming one service and then changing only the short code of
        // another still reports a changed name. New services do not set it.
        m_aenderungen.leistungsNamen = m_aenderungen.leistungsNamen || nameGeaendert;
    }
    // Needed for the cancelled edit, which skipped the block above; anzeigen then puts the stored
    // values back in the fields.
    zustand(nullptr);
    anzeigen();
    return true;
}

void TFORM_AZN_BEREICHLEISTUNGPROJEKT::LeistungAbbrechen()
{
    abbrechen(m_dm.Leistungen(), "Leistungs_ID", m_vorherLeistung);
}

void TFORM_AZN_BEREICHLEISTUNGPROJEKT::done(int result)
{
    // QDialog's accept and reject both end in done, so closing by any of them drops an open edit.
    // The datasets belong to m_dm, not to this dialog, and would otherwise be left in editing.
    for (Dataset* list : {&m_dm.Bereiche(), &m_dm.Leistungen()}) {
        if (IsEditing(*list))
            list->cancel();
    }
    AznStammDialog::done(result);
}

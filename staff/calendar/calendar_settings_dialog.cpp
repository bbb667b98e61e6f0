/*
 * Provides the dialog that maintains an employee's calendars with their grants, and a smaller one
 * that picks a calendar. In the first, the chosen owner loads the calendars and the chosen
 * calendar loads its grants. While m_editing is set, changes live in m_edit and m_grants, whereas
 * m_calendars and m_shownGrants keep what was loaded. Saving hands over both states, so that a
 * change made at another desk in the meantime can be noticed, and then loads anew. Deleting a
 * calendar with appointments may run the second dialog to find their new calendar.
 */
#include "staff/calendar/calendar_settings_dialog.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QColorDialog>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>

#include <utility>

#include "components/calendar/month_calendar_colors.h"
#include "data/core/db_connection.h"
#include "data/core/db_error.h"
#include "data/core/dialogs.h"
#include "data/core/scope_guard.h"
#include "data/session/login_check.h"
#include "shell/frames/screen_boundary.h"
#include "shell/session/session_context.h"
#include "staff/calendar/calendar_sql.h"
#include "ui_calendar_open_dialog.h"
#include "ui_calendar_settings_dialog.h"

namespace {

// Id of the entry that stands for no employee. As an owner it has no calendars to show, and a
// grant row that still carries it is left out when saving.
const QString kNoEmployee = QStringLiteral("#");
// Shown after reloadAt, since the text says the display is already up to date.
const QString kCalendarChanged = QStringLiteral("Der Kalender wurde zwischenzeitlich an einem anderen Arbeitsplatz "
                                                "geändert oder gelöscht.\nIhre Änderungen wurden nicht gespeichert, "
                                                "die Anzeige ist aktualisiert.");
constexpr int kMaxDescription = 255;

// Draws a framed colour square for the lists. With size 16 the fill covers pixels 1 to 14;
// drawRect paints one pixel more than the given width, so its rectangle is 13 wide to end on the
// same edge.
QIcon swatchIcon(int farbe, int size = 16)
{
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.fillRect(QRect(1, 1, size - 2, size - 2), ColorFromBgr(quint32(farbe)));
    p.setPen(Qt::black);
    p.drawRect(QRect(1, 1, size - 3, size - 3));
    return QIcon(pixmap);
}

// Empty when the session has no user, so callers can compare ids without testing the user first.
QString myEmployee()
{
    const SessionContext context = Session();
    return context.user ? context.user->Mitarbeiter_ID : QString();
}

// Keeps the calendar id in the UserRole of the entry, where Accept reads it. The first row is
// selected at once, so a filled list has a current entry.
void fillCalendarList(QListWidget* list, const SqlRows& rows)
{
    list->clear();
    for (size_t i = 0; i < rows.rows.size(); ++i) {
        auto* item = new QListWidgetItem(swatchIcon(rows.value(i, QStringLiteral("Farbe")).toInt()),
                                         rows.value(i, QStringLiteral("Titel")).toString(), list);
        item->setData(Qt::UserRole, rows.value(i, QStringLiteral("Kalender_ID")));
    }
    if (list->count() > 0)
        list->setCurrentRow(0);
}

// The question of a calendar with appointments: delete them or move them elsewhere.
enum class CalendarDeleteChoice { Cancel, Delete, Move };

// Asks what happens to the appointments of a calendar about to be deleted. The widgets belong to
// the local box, which lives until the return, so the radio button can still be read after the box
// has closed.
CalendarDeleteChoice AskCalendarDeleteOption()
{
    QDialog box;
    box.setWindowTitle(QStringLiteral("Kalender löschen"));
    box.resize(340, 200);
    auto* text = new QLabel(
        QStringLiteral("Der gewählte Kalender enthält Termine!\nBitte wählen Sie eine entsprechende Option:"), &box);
    text->setGeometry(8, 8, 320, 40);
    auto* deleteAll = new QRadioButton(QStringLiteral("Alle enthaltenen Termine löschen"), &box);
    deleteAll->setObjectName(QStringLiteral("RadioButton_Loeschen"));
    deleteAll->setGeometry(8, 50, box.width() - 22, 35);
    deleteAll->setChecked(true);
    auto* move = new QRadioButton(QStringLiteral("Termine in einen anderen Kalender verschieben"), &box);
    move->setObjectName(QStringLiteral("RadioButton_Verschieben"));
    move->setGeometry(8, 85, box.width() - 22, 35);
    auto* ok = new QPushButton(QStringLiteral("OK"), &box);
    ok->setObjectName(QStringLiteral("Button_OK"));
    ok->setGeometry(box.width() / 2 - 88, 150, 80, 27);
    ok->setDefault(true);
    // Ends with the number of DlgButton::Ok and not with QDialog::Accepted, because the answer is
    // compared with DlgButton values below.
    QObject::connect(ok, &QPushButton::clicked, &box, [&box] { box.done(int(DlgButton::Ok)); });
    auto* cancel = new QPushButton(QStringLiteral("Abbrechen"), &box);
    cancel->setObjectName(QStringLiteral("Button_Abbrechen"));
    cancel->setGeometry(box.width() / 2 + 8, 150, 80, 27);
    QObject::connect(cancel, &QPushButton::clicked, &box, &QDialog::reject);
    const DlgButton answer = Dialogs().question(
        box,
        QStringLiteral("Der gewählte Kalender enthält Termine!\nBitte wählen Sie eine entsprechende Option:\n\n\n\n\n"),
        DlgButton::Ok | DlgButton::Cancel, {});
    // Everything but OK counts as cancel, so no appointments go without an explicit confirmation.
    if (answer != DlgButton::Ok)
        return CalendarDeleteChoice::Cancel;
    return move->isChecked() ? CalendarDeleteChoice::Move : CalendarDeleteChoice::Delete;
}

} // namespace

// The palette offered in the dialog, in display order; its first entry is also the colour of a new
// calendar. The vector is built at the first call and lives until the program ends, so the
// reference stays valid.
const std::vector<int>& CalendarColors()
{
    static const std::vector<int> colors{0x009BAA20, 0x0000A967, 0x000FABB0, 0x005C8CAE, 0x007170A8, 0x00946B91,
                                         0x00A3846D, 0x0016990D, 0x00CC6632, 0x000E50DF, 0x000288ED, 0x0000A8D7,
                                         0x00D88B64, 0x0043BE8C, 0x0040BFDE, 0x0083A4ED, 0x00A37FEB};
    return colors;
}

// Prepares the colour list and the grants grid, connects the signals and loads last, when the
// widgets are ready to be filled. The load is not wrapped in a screen boundary, so an error of the
// employee query passes to whoever creates the dialog.
TFORM_KALENDER_EDIT::TFORM_KALENDER_EDIT(QWidget* parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::TFORM_KALENDER_EDIT>())
{
    m_ui->setupUi(this);
    for (int farbe : CalendarColors()) {
        auto* item = new QListWidgetItem(swatchIcon(farbe, 20), QString(), m_ui->ListBox_Farben);
        item->setData(Qt::UserRole, farbe);
        // Eight hex digits with leading zeros: a value of 255 reads $000000FF.
        item->setToolTip(QStringLiteral("$%1").arg(farbe, 8, 16, QLatin1Char('0')).toUpper());
    }
    QTableWidget* grid = m_ui->Grid_Berechtigungen;
    // Column 0 holds the employee, and columns 1 to 4 the bits 0 to 3 of the rights, so a column
    // is its bit plus one. The two headings L are Lesen and Loeschen.
    grid->setColumnCount(5);
    grid->setHorizontalHeaderLabels({QStringLiteral("Berechtigte Mitarbeiter"), QStringLiteral("L"),
                                     QStringLiteral("B"), QStringLiteral("E"), QStringLiteral("L")});
    grid->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    for (int c = 1; c < 5; ++c)
        grid->setColumnWidth(c, 26);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->verticalHeader()->hide();

    // Wraps a piece of work for a signal, so that its errors end at the screen boundary and not in
    // Qt's event loop. The result takes no arguments; Qt then drops those of the signal.
    const auto boundary = [](auto work) { return [work] { RunAtScreenBoundary([&] { work(); }); }; };
    connect(m_ui->ComboBox_Mitarbeiter, &QComboBox::currentIndexChanged, this, boundary([this] { LoadCalendars(); }));
    // Silent while the list is being filled, when rows and records do not match yet, and while
    // editing, when loading the grants would throw away changed ones.
    connect(m_ui->ListBox_Kalender, &QListWidget::currentRowChanged, this, [this] {
        if (!m_showing && !m_editing)
            RunAtScreenBoundary([this] {
                showCurrent();
                LoadGrants();
            });
    });
    connect(m_ui->ListBox_Farben, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        RunAtScreenBoundary([&] { ChooseColor(item->data(Qt::UserRole).toInt()); });
    });
    connect(m_ui->Button_AndereFarbe, &QPushButton::clicked, this, boundary([this] { ChooseOtherColor(); }));
    connect(m_ui->Memo_Beschreibung, &QPlainTextEdit::textChanged, this, [this] { updateCounter(); });
    connect(m_ui->Button_Neu, &QPushButton::clicked, this, boundary([this] { NewCalendar(); }));
    connect(m_ui->Button_Bearbeiten, &QPushButton::clicked, this, boundary([this] { EditCalendar(); }));
    connect(m_ui->Button_Loeschen, &QPushButton::clicked, this, boundary([this] { DeleteCalendar(); }));
    connect(m_ui->Button_Speichern, &QPushButton::clicked, this, boundary([this] { (void)SaveCalendar(); }));
    connect(m_ui->Button_Abbrechen, &QPushButton::clicked, this, boundary([this] { CancelEdit(); }));
    connect(m_ui->Button_Schliessen, &QPushButton::clicked, this, [this] { close(); });
    connect(m_ui->Button_Hinzufuegen, &QPushButton::clicked, this, boundary([this] { AddGrant(); }));
    connect(m_ui->Button_Entfernen, &QPushButton::clicked, this,
            boundary([this] { RemoveGrant(m_ui->Grid_Berechtigungen->currentRow()); }));
    // Column 0 belongs to the combo box. A click on column 3 toggles bit 2.
    connect(grid, &QTableWidget::cellClicked, this, [this](int row, int column) {
        if (column >= 1)
            RunAtScreenBoundary([&] { ToggleGrantBit(row, column - 1); });
    });
    LoadEmployees();
}

TFORM_KALENDER_EDIT::~TFORM_KALENDER_EDIT() = default;

QComboBox* TFORM_KALENDER_EDIT::ComboBox_Mitarbeiter() const
{
    return m_ui->ComboBox_Mitarbeiter;
}

QListWidget* TFORM_KALENDER_EDIT::ListBox_Kalender() const
{
    return m_ui->ListBox_Kalender;
}

QLineEdit* TFORM_KALENDER_EDIT::Edit_Titel() const
{
    return m_ui->Edit_Titel;
}

QTabWidget* TFORM_KALENDER_EDIT::PageControl_Kalender() const
{
    return m_ui->PageControl_Kalender;
}

// Fills the two employee lists and then the calendars. An administrator may pick any owner, other
// users just themselves; the list of possible grantees is the reverse for them.
void TFORM_KALENDER_EDIT::LoadEmployees()
{
    const SessionContext context = Session();
    const bool admin = context.isAdmin();
    const QString me = myEmployee();
    const SqlRows rows = context.connection().select(SqlCalendarEmployees());
    m_owners.clear();
    m_grantees.clear();
    for (size_t i = 0; i < rows.rows.size(); ++i) {
        const Employee employee{rows.value(i, QStringLiteral("Mitarbeiter_ID")).toString(),
                                rows.value(i, QStringLiteral("Mitarbeiter")).toString()};
        if (admin || employee.id == me)
            m_owners.push_back(employee);
        // A user who is no administrator cannot grant himself rights.
        if (admin || employee.id != me)
            m_grantees.push_back(employee);
    }
    // Filling the box would otherwise fire its change signal and load calendars in between; the
    // call at the end loads them once.
    const QSignalBlocker quiet(m_ui->ComboBox_Mitarbeiter);
    m_ui->ComboBox_Mitarbeiter->clear();
    int chosen = -1;
    for (const Employee& owner : m_owners) {
        m_ui->ComboBox_Mitarbeiter->addItem(owner.name, owner.id);
        // The user's own entry wins wherever it stands. With the placeholder at row 0 and the user
        // at row 4, chosen goes from -1 to 0 and then to 4. If neither exists it stays -1, and no
        // owner is selected.
        if (owner.id == me || (chosen < 0 && owner.id == kNoEmployee))
            chosen = m_ui->ComboBox_Mitarbeiter->count() - 1;
    }
    m_ui->ComboBox_Mitarbeiter->setCurrentIndex(chosen);
    LoadCalendars();
}

QString TFORM_KALENDER_EDIT::selectedOwner() const
{
    return m_ui->ComboBox_Mitarbeiter->currentData().toString();
}

// The list rows and m_calendars are filled in the same order, so a row is also an index. Returns
// -1 without a valid selection; callers have to test that before indexing.
int TFORM_KALENDER_EDIT::currentIndex() const
{
    const int row = m_ui->ListBox_Kalender->currentRow();
    return row >= 0 && row < int(m_calendars.size()) ? row : -1;
}

// Loads the calendars of the selected owner, selects the first and shows it with its grants.
// Without a real owner the list stays empty and the fields are cleared. It also ends the edit
// mode.
void TFORM_KALENDER_EDIT::LoadCalendars()
{
    const QString owner = selectedOwner();
    m_calendars.clear();
    {
        // Keeps the row handler quiet until list and records are complete. The calls after the
        // block do the handler's work once.
        const ScopedValue showing(m_showing, true);
        m_ui->ListBox_Kalender->clear();
        if (!owner.isEmpty() && owner != kNoEmployee) {
            const SqlRows rows = Session().connection().select(SqlOwnerCalendars(owner));
            for (size_t i = 0; i < rows.rows.size(); ++i) {
                m_calendars.push_back({rows.value(i, QStringLiteral("Kalender_ID")).toString(),
                                       rows.value(i, QStringLiteral("Mitarbeiter_ID")).toString(),
                                       rows.value(i, QStringLiteral("Titel")).toString(),
                                       rows.value(i, QStringLiteral("Farbe")).toInt(),
                                       rows.value(i, QStringLiteral("Beschreibung")).toString()});
                new QListWidgetItem(swatchIcon(m_calendars.back().farbe), m_calendars.back().titel,
                                    m_ui->ListBox_Kalender);
            }
            if (!m_calendars.empty())
                m_ui->ListBox_Kalender->setCurrentRow(0);
        }
    }
    // Has to come before showCurrent, which takes over the stored record only outside the edit
    // mode.
    SetEditMode(false);
    showCurrent();
    LoadGrants();
}

// Reads the grants of the current calendar and drops unsaved changes to them. Everything is
// cleared first, so a failed query leaves an empty grid and not the grants of another calendar.
void TFORM_KALENDER_EDIT::LoadGrants()
{
    m_grants.clear();
    m_shownGrants.clear();
    m_grantsChanged = false;
    const int index = currentIndex();
    if (index >= 0 && !m_calendars[size_t(index)].kalenderId.isEmpty()) {
        // Caught here so that the calendar itself stays on display when just its grants cannot be
        // read.
        try {
            const SqlRows rows =
                Session().connection().select(SqlCalendarGrants(m_calendars[size_t(index)].kalenderId));
            for (size_t i = 0; i < rows.rows.size(); ++i)
                m_grants.push_back({rows.value(i, QStringLiteral("Berechtigter_Mitarbeiter")).toString(),
                                    rows.value(i, QStringLiteral("Berechtigungen")).toInt()});
        } catch (const DataError&) {
            ShowError(QStringLiteral("Fehler beim Laden der Berechtigungen!"));
        }
    }
    // The state as loaded. Later changes go to m_grants alone, and saveRecord passes both lists
    // on.
    m_shownGrants = m_grants;
    showGrants();
}

// Falls back to the id for someone outside the grantee list, for example the user's own id when he
// is no administrator.
QString TFORM_KALENDER_EDIT::employeeName(const QString& id) const
{
    for (const Employee& employee : m_grantees) {
        if (employee.id == id)
            return employee.name;
    }
    return id;
}

// Puts the record into the fields. Outside the edit mode m_edit is refreshed from the selected
// calendar, or emptied without one; while editing it holds the unsaved input and is left alone.
void TFORM_KALENDER_EDIT::showCurrent()
{
    const int index = currentIndex();
    if (!m_editing)
        m_edit = index >= 0 ? m_calendars[size_t(index)] : CalendarRecord{};
    m_ui->Edit_Titel->setText(m_edit.titel);
    {
        // Blocked because the text signal leads to updateCounter, which is called directly right
        // after.
        const QSignalBlocker quiet(m_ui->Memo_Beschreibung);
        m_ui->Memo_Beschreibung->setPlainText(m_edit.beschreibung);
    }
    updateCounter();
    // A new calendar has a colour even when the list is empty, hence the test for editing. -1
    // means no colour.
    showSwatch(index >= 0 || m_editing ? m_edit.farbe : -1);
    updateButtons();
}

// A negative value switches the fill off. 0 cannot serve for that, since it is the valid colour
// black.
void TFORM_KALENDER_EDIT::showSwatch(int farbe)
{
    m_ui->Shape_Farbe->setAutoFillBackground(farbe >= 0);
    QPalette palette = m_ui->Shape_Farbe->palette();
    palette.setColor(QPalette::Window, farbe >= 0 ? ColorFromBgr(quint32(farbe)) : palette.color(QPalette::Base));
    m_ui->Shape_Farbe->setPalette(palette);
}

// Rebuilds the whole grid from m_grants, which is the one source of its contents. The combo boxes
// remember their row number, so each insertion or removal in m_grants has to be followed by this
// call.
void TFORM_KALENDER_EDIT::showGrants()
{
    QTableWidget* grid = m_ui->Grid_Berechtigungen;
    grid->setRowCount(int(m_grants.size()));
    for (int row = 0; row < int(m_grants.size()); ++row) {
        const GrantRow& grant = m_grants[size_t(row)];
        auto* combo = new QComboBox(grid);
        for (const Employee& employee : m_grantees)
            combo->addItem(employee.name, employee.id);
        // For a grantee outside the list findData returns -1, and the box then shows no name.
        combo->setCurrentIndex(combo->findData(grant.grantee));
        combo->setEnabled(m_editing);
        // The activated signal comes from a choice by the user alone, so setting the index above
        // does not count as a change.
        connect(combo, &QComboBox::activated, this, [this, row, combo] {
            RunAtScreenBoundary([&] { SetGrantEmployee(row, combo->currentData().toString()); });
        });
        grid->setCellWidget(row, 0, combo);
        for (int bit = 0; bit < 4; ++bit) {
            auto* cell = new QTableWidgetItem;
            // Without the flag for user checks, a click does not flip the box by itself. It goes
            // through ToggleGrantBit, which changes m_grants and redraws.
            cell->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
            // Rights of 5 tick columns 1 and 3.
            cell->setCheckState((grant.rights & (1 << bit)) ? Qt::Checked : Qt::Unchecked);
            grid->setItem(row, bit + 1, cell);
        }
    }
    updateButtons();
}

// Derives what can be operated from the edit mode, the owner and the calendar list. Owner and
// calendar list are locked while editing, so currentIndex keeps pointing at the record being
// edited.
void TFORM_KALENDER_EDIT::updateButtons()
{
    const bool ownerChosen = !selectedOwner().isEmpty() && selectedOwner() != kNoEmployee;
    const bool hasCalendars = !m_calendars.empty();
    m_ui->Button_Neu->setEnabled(!m_editing && ownerChosen);
    m_ui->Button_Bearbeiten->setEnabled(!m_editing && hasCalendars);
    m_ui->Button_Loeschen->setEnabled(!m_editing && hasCalendars);
    m_ui->Button_Speichern->setEnabled(m_editing);
    m_ui->Button_Abbrechen->setEnabled(m_editing);
    m_ui->Edit_Titel->setReadOnly(!m_editing);
    m_ui->Memo_Beschreibung->setReadOnly(!m_editing);
    m_ui->ListBox_Farben->setEnabled(m_editing);
    m_ui->Button_AndereFarbe->setEnabled(m_editing);
    m_ui->ComboBox_Mitarbeiter->setEnabled(!m_editing);
    m_ui->ListBox_Kalender->setEnabled(!m_editing);
    // A grant needs a saved calendar to refer to; a new one has no id yet.
    m_ui->Button_Hinzufuegen->setEnabled(m_editing && !m_edit.kalenderId.isEmpty());
    m_ui->Button_Entfernen->setEnabled(m_editing);
}

// Cuts the description to its limit, copies it into the edited record and shows the characters
// left. The title is handled differently: it is read from its field when saving or closing.
void TFORM_KALENDER_EDIT::updateCounter()
{
    QPlainTextEdit* memo = m_ui->Memo_Beschreibung;
    QString text = memo->toPlainText();
    if (text.size() > kMaxDescription) {
        text.truncate(kMaxDescription);
        // Replacing the text would otherwise call this method again from within itself.
        const QSignalBlocker quiet(memo);
        memo->setPlainText(text);
        memo->moveCursor(QTextCursor::End);
    }
    if (m_editing)
        m_edit.beschreibung = text;
    QLabel* counter = m_ui->Label_Zeichen;
    // Up to 204 characters the counter stays hidden; at 205 it appears with 50 left, and at 255
    // the text for the limit replaces the number.
    counter->setVisible(text.size() > 204);
    counter->setText(text.size() >= kMaxDescription
                         ? QStringLiteral("Maximale Textlänge erreicht!")
                         : QStringLiteral("Noch %1 Zeichen!").arg(kMaxDescription - text.size()));
}

// Switches between showing, editing and creating. Editing expects m_edit to be filled by the
// caller, while creating fills it here with an empty id, the selected owner and the first colour
// of the palette.
void TFORM_KALENDER_EDIT::SetEditMode(bool editing, bool isNew)
{
    m_editing = editing;
    m_new = editing && isNew;
    if (m_new) {
        m_edit = {QString(), selectedOwner(), QString(), CalendarColors().front(), QString()};
        // The grid still holds the grants of the calendar shown before; they must not go over to
        // the new one.
        m_grants.clear();
        m_shownGrants.clear();
        m_grantsChanged = false;
        m_ui->PageControl_Kalender->setCurrentIndex(0);
        showCurrent();
        showGrants();
        m_ui->Edit_Titel->setFocus();
    } else if (editing) {
        m_ui->Edit_Titel->setFocus();
    } else {
        m_ui->ListBox_Farben->clearSelection();
    }
    updateButtons();
    // The combo boxes got their state when the grid was built, so a change of mode without a
    // rebuild has to set it again.
    for (int row = 0; row < m_ui->Grid_Berechtigungen->rowCount(); ++row) {
        if (QWidget* combo = m_ui->Grid_Berechtigungen->cellWidget(row, 0))
            combo->setEnabled(m_editing);
    }
}

// The new record takes its owner from the selection, so a real employee must be chosen first.
void TFORM_KALENDER_EDIT::NewCalendar()
{
    if (selectedOwner().isEmpty() || selectedOwner() == kNoEmployee) {
        ShowWarning(QStringLiteral("Bitte wählen Sie einen Mitarbeiter!"));
        return;
    }
    SetEditMode(true, true);
}

void TFORM_KALENDER_EDIT::EditCalendar()
{
    if (currentIndex() < 0)
        return;
    // Editing works on a copy. The stored record stays unchanged for the comparison in
    // calendarModified and for cancelling.
    m_edit = m_calendars[size_t(currentIndex())];
    SetEditMode(true);
}

// Changes the working copy and the swatch; the colour reaches the database with the save.
void TFORM_KALENDER_EDIT::ChooseColor(int farbe)
{
    if (!m_editing)
        return;
    m_edit.farbe = farbe;
    showSwatch(farbe);
}

void TFORM_KALENDER_EDIT::ChooseOtherColor()
{
    if (!m_editing)
        return;
    QColorDialog dialog(ColorFromBgr(quint32(m_edit.farbe)), this);
    dialog.setWindowTitle(QStringLiteral("Farbe"));
    if (RunModal(dialog) == QDialog::Accepted)
        ChooseColor(int(ColorToBgr(dialog.selectedColor())));
}

// Compares the working copy with the loaded record; a new calendar counts as changed even when
// nothing was entered. The title must have been copied from its field before, and grants are not
// covered, so callers test m_grantsChanged as well.
bool TFORM_KALENDER_EDIT::calendarModified() const
{
    if (!m_editing)
        return false;
    if (m_new)
        return true;
    const int index = currentIndex();
    if (index < 0)
        return false;
    const CalendarRecord& stored = m_calendars[size_t(index)];
    return stored.titel != m_edit.titel || stored.farbe != m_edit.farbe || stored.beschreibung != m_edit.beschreibung ||
           stored.mitarbeiterId != m_edit.mitarbeiterId;
}

// Checks the input and writes record and grants together. True also when there was nothing to
// write. The edit mode is left to the callers, except after a conflict with another desk, where
// the reload ends it.
bool TFORM_KALENDER_EDIT::saveRecord()
{
    m_edit.mitarbeiterId = selectedOwner();
    m_edit.titel = m_ui->Edit_Titel->text();
    QStringList problems;
    if (m_edit.titel.trimmed().isEmpty())
        problems << QStringLiteral("Eine Bezeichnung ist erforderlich!");
    else {
        // An unchanged title finds itself among the loaded calendars, so a hit counts only if the
        // title differs from the stored one. The search covers the calendars of the selected
        // owner.
        const QString stored = m_new || currentIndex() < 0 ? QString() : m_calendars[size_t(currentIndex())].titel;
        // Case counts: "team" may stand beside "Team".
        bool taken = false;
        for (const CalendarRecord& other : m_calendars)
            taken = taken || other.titel.compare(m_edit.titel, Qt::CaseSensitive) == 0;
        if (m_edit.titel != stored && taken)
            problems << QStringLiteral("Die Bezeichnung existiert bereits!");
    }
    if (!problems.isEmpty()) {
        ShowWarning(problems.join(u'\n'));
        return false;
    }
    const bool rowChanged = calendarModified();
    if (rowChanged || m_grantsChanged) {
        // Drops rows for which no employee has been picked yet, so a freshly added row does not
        // reach the database.
        const auto chosen = [](const std::vector<GrantRow>& rows) {
            std::vector<CalendarGrant> grants;
            for (const GrantRow& grant : rows) {
                if (grant.grantee != kNoEmployee)
                    grants.push_back({grant.grantee, grant.rights});
            }
            return grants;
        };
        // For a new calendar the shown part stays at its defaults.
        CalendarChange change;
        if (!m_new && currentIndex() >= 0)
            change.shown = m_calendars[size_t(currentIndex())];
        change.calendar = m_edit;
        change.shownGrants = chosen(m_shownGrants);
        change.grants = chosen(m_grants);
        // The leading colons pick the free function; without them the name would mean this
        // dialog's own method.
        const QString saved = ::SaveCalendar(Session(), change);
        if (saved.isEmpty()) {
            // Another desk changed what this dialog showed: nothing was written.
            reloadAt(change.shown.kalenderId);
            ShowWarning(kCalendarChanged);
            return false;
        }
        m_edit.kalenderId = saved;
        // Grants saved alone do not count here. The flag becomes the result of the dialog, which
        // thus reports changes to the calendars themselves.
        m_changed = m_changed || rowChanged;
    }
    return true;
}

// The flags go first, so that LoadCalendars shows stored records and not leftover input. If no
// calendar has the id, the first row stays selected.
void TFORM_KALENDER_EDIT::reloadAt(const QString& kalenderId)
{
    m_editing = false;
    m_new = false;
    LoadCalendars();
    for (int i = 0; i < int(m_calendars.size()); ++i) {
        if (m_calendars[size_t(i)].kalenderId == kalenderId)
            m_ui->ListBox_Kalender->setCurrentRow(i);
    }
}

// Refused input keeps the edit mode and what was typed; a conflict with another desk has already
// been reloaded in saveRecord.
bool TFORM_KALENDER_EDIT::SaveCalendar()
{
    if (!m_editing || !saveRecord())
        return false;
    reloadAt(m_edit.kalenderId);
    m_ui->ListBox_Kalender->setFocus();
    return true;
}

// Drops the input. With the mode off, showCurrent fetches the stored record again and LoadGrants
// reads the grants anew, which also resets their change flag. After a cancelled new calendar the
// one selected before returns.
void TFORM_KALENDER_EDIT::CancelEdit()
{
    m_editing = false;
    m_new = false;
    SetEditMode(false);
    showCurrent();
    LoadGrants();
}

// Deletes the selected calendar. The number of its appointments decides the question: none asks a
// plain yes or no, otherwise the user chooses between deleting them and moving them to another
// calendar.
void TFORM_KALENDER_EDIT::DeleteCalendar()
{
    const int index = currentIndex();
    if (index < 0 || m_editing)
        return;
    // Copied, because the reload further down clears the records the id comes from.
    const QString id = m_calendars[size_t(index)].kalenderId;
    DbConnection& db = Session().connection();
    const int termine = db.scalar(SqlCalendarTermineCount(id)).toInt();
    CalendarDeleteMode mode = CalendarDeleteMode::Plain;
    QString target;
    if (termine > 0) {
        const CalendarDeleteChoice choice = AskCalendarDeleteOption();
        if (choice == CalendarDeleteChoice::Cancel)
            return;
        mode =
            choice == CalendarDeleteChoice::Move ? CalendarDeleteMode::MoveTermine : CalendarDeleteMode::DeleteTermine;
        if (mode == CalendarDeleteMode::MoveTermine) {
            TFORM_KALENDER_OPEN chooser(this);
            // Set before the dialog is shown, since its first show runs the queries with these
            // filters. The calendar about to go must not be offered as its own target.
            chooser.ExcludeKalenderID = id;
            chooser.OnlyCreateGrants = true;
            if (RunModal(chooser) != QDialog::Accepted || chooser.SelectedKalenderID.isEmpty())
                return;
            target = chooser.SelectedKalenderID;
        }
    } else if (!AskYesNo(QStringLiteral("Soll der gewählte Kalender gelöscht werden?"))) {
        return;
    }
    // After an error the display and the changed flag stay as they were.
    try {
        if (!::DeleteCalendar(db, id, mode, target)) {
            // Another desk deleted the calendar or the target, or saved an appointment into a
            // calendar asked for without any: nothing was written.
            reloadAt(id);
            ShowWarning(kCalendarChanged);
            return;
        }
    } catch (const DataError&) {
        ShowError(QStringLiteral("Fehler beim Kalender löschen!"));
        return;
    }
    m_changed = true;
    LoadCalendars();
}

// Adds a row without an employee and with rights 1, which is Lesen. It exists in memory until the
// save, and its other bits cannot be set before an employee is chosen.
void TFORM_KALENDER_EDIT::AddGrant()
{
    if (!m_editing || m_edit.kalenderId.isEmpty())
        return;
    m_grants.push_back({kNoEmployee, 1});
    m_grantsChanged = true;
    showGrants();
    // Makes the new row current, so that the remove button acts on it.
    m_ui->Grid_Berechtigungen->setCurrentCell(int(m_grants.size()) - 1, 0);
}

// Assigns an employee to a grant row. No choice at all, or someone who already has a row, is
// refused with a message, so an employee appears once at most.
void TFORM_KALENDER_EDIT::SetGrantEmployee(int row, const QString& mitarbeiterId)
{
    if (!m_editing || row < 0 || row >= int(m_grants.size()))
        return;
    GrantRow& grant = m_grants[size_t(row)];
    // Read before anything changes: it decides whether a refused row is removed or keeps its
    // grantee. The reference above must not be used after the erase.
    const bool added = grant.grantee == kNoEmployee;
    QString problem;
    if (mitarbeiterId.isEmpty() || mitarbeiterId == kNoEmployee) {
        problem = QStringLiteral("Kein Mitarbeiter gewählt!");
    } else {
        for (int other = 0; other < int(m_grants.size()); ++other) {
            if (other != row && m_grants[size_t(other)].grantee == mitarbeiterId)
                problem = QStringLiteral("Mitarbeiter \"%1\" ist bereits vorhanden!").arg(employeeName(mitarbeiterId));
        }
    }
    if (!problem.isEmpty()) {
        ShowWarning(problem);
        // A new row goes, a changed one keeps its grantee.
        if (added)
            m_grants.erase(m_grants.begin() + row);
        // Rebuilding also sets the combo box back to the stored grantee after a refused choice.
        showGrants();
        return;
    }
    grant.grantee = mitarbeiterId;
    m_grantsChanged = true;
    showGrants();
}

void TFORM_KALENDER_EDIT::ToggleGrantBit(int row, int bit)
{
    if (!m_editing || row < 0 || row >= int(m_grants.size()) || bit < 0 || bit > 3 ||
        m_grants[size_t(row)].grantee == kNoEmployee)
        return;
    // Flips the one bit: rights 1 with bit 1 become 3, and a second click makes them 1 again. The
    // bits are independent, so setting one does not bring in another.
    m_grants[size_t(row)].rights ^= 1 << bit;
    m_grantsChanged = true;
    showGrants();
}

void TFORM_KALENDER_EDIT::RemoveGrant(int row)
{
    // Without a selected row the grid reports -1, which ends here.
    if (!m_editing || row < 0 || row >= int(m_grants.size()))
        return;
    if (!AskYesNo(QStringLiteral("Mitarbeiter \"%1\" entfernen?").arg(employeeName(m_grants[size_t(row)].grantee))))
        return;
    m_grants.erase(m_grants.begin() + row);
    m_grantsChanged = true;
    showGrants();
}

// Asks about unsaved input and tells whether the dialog may close. Cancel or a save that did not
// succeed keeps it open; No drops the changes.
bool TFORM_KALENDER_EDIT::CanClose()
{
    if (m_editing) {
        // calendarModified looks at the working copy, so the typed title has to be in it first.
        m_edit.titel = m_ui->Edit_Titel->text();
        if (calendarModified() || m_grantsChanged) {
            const DlgButton answer = Dialogs().message(DlgType::Confirmation, QString(),
                                                       QStringLiteral("Sollen die Änderungen gespeichert werden?"),
                                                       DlgButton::Yes | DlgButton::No | DlgButton::Cancel);
            if (answer == DlgButton::Cancel)
                return false;
            if (answer == DlgButton::Yes && !saveRecord())
                return false;
        }
        m_editing = false;
    }
    setResult(m_changed ? QDialog::Accepted : QDialog::Rejected);
    return true;
}

void TFORM_KALENDER_EDIT::closeEvent(QCloseEvent* event)
{
    // Starts as false so that an error stopped at the boundary leaves the dialog open with its
    // input.
    bool closing = false;
    RunAtScreenBoundary([&] { closing = CanClose(); });
    if (!closing) {
        event->ignore();
        return;
    }
    // The base class is not called here: QDialog's handler would call reject, which in this dialog
    // leads back to close.
    event->accept();
    done(m_changed ? QDialog::Accepted : QDialog::Rejected);
}

// Without this override Escape would end the dialog past the question in CanClose.
void TFORM_KALENDER_EDIT::reject()
{
    // Escape closes as the close button does.
    close();
}

// Loads nothing yet. The caller sets ExcludeKalenderID and OnlyCreateGrants after construction,
// and the queries need both.
TFORM_KALENDER_OPEN::TFORM_KALENDER_OPEN(QWidget* parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::TFORM_KALENDER_OPEN>())
{
    m_ui->setupUi(this);
    connect(m_ui->ComboBox_Mitarbeiter, &QComboBox::currentIndexChanged, this,
            [this] { RunAtScreenBoundary([this] { LoadCalendars(); }); });
    connect(m_ui->Button_OK, &QPushButton::clicked, this, [this] { RunAtScreenBoundary([this] { Accept(); }); });
    connect(m_ui->Button_Abbrechen, &QPushButton::clicked, this, &QDialog::reject);
}

TFORM_KALENDER_OPEN::~TFORM_KALENDER_OPEN() = default;

QComboBox* TFORM_KALENDER_OPEN::ComboBox_Mitarbeiter() const
{
    return m_ui->ComboBox_Mitarbeiter;
}

QListWidget* TFORM_KALENDER_OPEN::ListBox_Kalender() const
{
    return m_ui->ListBox_Kalender;
}

void TFORM_KALENDER_OPEN::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The exchange returns the former value, so just the first show loads and a later one keeps
    // the selection.
    if (!std::exchange(m_loaded, true))
        RunAtScreenBoundary([this] { LoadOwners(); });
}

void TFORM_KALENDER_OPEN::LoadOwners()
{
    // Set here as well, so that a direct call before the first show is not followed by a second
    // load.
    m_loaded = true;
    const SessionContext context = Session();
    const QString me = myEmployee();
    const SqlRows rows = context.connection().select(SqlChoosableOwners(context.isAdmin(), me, OnlyCreateGrants));
    QComboBox* combo = m_ui->ComboBox_Mitarbeiter;
    {
        const QSignalBlocker quiet(combo);
        combo->clear();
        for (size_t i = 0; i < rows.rows.size(); ++i)
            combo->addItem(rows.value(i, QStringLiteral("Mitarbeiter")).toString(),
                           rows.value(i, QStringLiteral("Mitarbeiter_ID")));
        // Starts with the user's own entry, or with the first one if findData gives -1.
        combo->setCurrentIndex(std::max(0, combo->findData(me)));
    }
    LoadCalendars();
}

// Lists the calendars the user may choose from this owner. OK is enabled only when there is at
// least one.
void TFORM_KALENDER_OPEN::LoadCalendars()
{
    const SessionContext context = Session();
    const QString owner = m_ui->ComboBox_Mitarbeiter->currentData().toString();
    QListWidget* list = m_ui->ListBox_Kalender;
    if (owner.isEmpty())
        list->clear();
    else
        fillCalendarList(list, context.connection().select(SqlChoosableCalendars(context.isAdmin(), myEmployee(), owner,
                                                                                 OnlyCreateGrants, ExcludeKalenderID)));
    m_ui->Button_OK->setEnabled(list->count() > 0);
}

// Stores the id before closing, so the caller can read it as soon as the dialog returns. Without a
// selection the dialog stays open.
void TFORM_KALENDER_OPEN::Accept()
{
    QListWidgetItem* item = m_ui->ListBox_Kalender->currentItem();
    if (!item) {
        ShowWarning(QStringLiteral("Bitte wählen Sie einen Kalender!"));
        return;
    }
    SelectedKalenderID = item->data(Qt::UserRole).toString();
    accept();
}

// True if a calendar was created, changed or deleted, also when the dialog was closed later
// without a further change. Changes to grants alone give false.
bool RunCalendarSettings(QWidget* parent)
{
    TFORM_KALENDER_EDIT dialog(parent);
    return RunModal(dialog) == QDialog::Accepted;
}

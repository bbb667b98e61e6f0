/*
 * Lets a user mark insurers in a pool and assign them to one billing category, or take them out
 * again. EditAssignments locks the category, loads both lists and runs the dialog while the lock
 * is held. Assigning and unassigning change just m_assigned, which caches its changes until
 * ButtonUpdateClick applies them and reloads. Marks are kept in the SEL field of m_pool.
 * updateButtons derives the state of the buttons from both datasets, and reject asks about changes
 * not yet written.
 */
#include "masterdata/catalogues/categories/assignment_dialog.h"

#include <QApplication>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

#include "data/core/dialogs.h"
#include "data/core/scope_guard.h"
#include "data/session/helper_class.h"
#include "data/session/record_locks.h"
#include "masterdata/catalogues/categories/categories_sql.h"
#include "masterdata/catalogues/categories/pool_grid.h"
#include "masterdata/common/record_query.h"
#include "shell/frames/screen_boundary.h"
#include "shell/lists/list_frame_support.h"
#include "shell/session/session_context.h"
#include "shell/window/main_window_services.h"
#include "ui_assignment_dialog.h"

namespace {
const QString LockTable = QStringLiteral("tab_hmk_krankenkasse_kategorie");
const QString Mark = QStringLiteral("SEL");
const QString Number = QStringLiteral("KassenNr");
} // namespace

TFORM_DLG_KRANKENKASSEN_KATEGORIE::TFORM_DLG_KRANKENKASSEN_KATEGORIE(QWidget* owner)
    : QDialog(owner), m_ui(std::make_unique<Ui::TFORM_DLG_KRANKENKASSEN_KATEGORIE>())
{
    m_ui->setupUi(this);
    setObjectName(QStringLiteral("FORM_DLG_KRANKENKASSEN_KATEGORIE"));
    // Marks live in the dialog only; assignments collect until "Übernehmen".
    m_pool.setObjectName(QStringLiteral("ClientDataSet_Pool"));
    m_pool.setParent(this);
    m_assigned.setObjectName(QStringLiteral("ClientDataSet_Assigned"));
    m_assigned.setParent(this);
    // A row is identified by insurer number and category together.
    m_assigned.setUpdateTable(LockTable, QStringLiteral("KassenNr;AK_ID"));
    m_assigned.setUpdateMode(UpdateMode::Cached);
    // The assigned rows get their insurer name from the pool through the number, so the pool has
    // to be open for names to show.
    FieldDef name;
    name.name = QStringLiteral("Bezeichnung");
    name.size = 100;
    name.kind = FieldKind::Lookup;
    name.lookupDataset = &m_pool;
    name.keyFields = Number;
    name.lookupKeyFields = Number;
    name.lookupResultField = QStringLiteral("KK_Name");
    m_assigned.addField(name);

    auto* pool = m_ui->ZorvDevDbGrid_Pool;
    TZorvDevColumn* mark = pool->Columns().Add(Mark, QString(), 26);
    mark->SetDrawStyle(TZorvColumnDrawStyle::cdsCheckBox);
    mark->SetValueChecked(QStringLiteral("1"));
    mark->SetValueUnchecked(QStringLiteral("0"));
    // A click on this title clears the marks, so the column does not sort.
    mark->SetSortState(TZorvDevSorting::ssNoSorting);
    pool->Columns().Add(Number, QStringLiteral("Nr."), 80);
    pool->Columns().Add(QStringLiteral("KK_Name"), QStringLiteral("Bezeichnung"), 240);
    pool->SetSortByTitleClick(true);
    pool->SetSortExclusive(true);
    pool->SetDataSource(&m_pool);
    pool->OnMarkTitleClick = [this] { RunAtScreenBoundary([this] { clearMarks(); }); };
    // The buttons follow every mark at once.
    connect(&m_pool, &Dataset::fieldChanged, this, [this] { updateButtons(); });
    connect(pool, &TZorvDevDbGrid::GridSortChanged, this,
            [this] { RunAtScreenBoundary([this] { ListFrames::ApplyGridSortToQuery(*m_ui->ZorvDevDbGrid_Pool); }); });

    TZorvDevDbGrid* assigned = m_ui->ZorvDevDbGrid_Assigned;
    assigned->Columns().Add(Number, QStringLiteral("Nr."), 80);
    assigned->Columns().Add(QStringLiteral("Bezeichnung"), QStringLiteral("Bezeichnung"), 240);
    // Rows are selected whole and cannot be typed into; assignments change through the buttons.
    assigned->SetOptions((assigned->Options() | TDBGridOption::dgRowSelect) &
                         ~TDBGridOptions(TDBGridOption::dgEditing));
    assigned->SetDataSource(&m_assigned);

    // Connects a button to a method of the dialog, with each click run inside the screen boundary.
    const auto on = [this](QAbstractButton* button, void (TFORM_DLG_KRANKENKASSEN_KATEGORIE::*handler)()) {
        connect(button, &QAbstractButton::clicked, this,
                [this, handler] { RunAtScreenBoundary([this, handler] { (this->*handler)(); }); });
    };
    on(m_ui->ButtonAssignRecent, &TFORM_DLG_KRANKENKASSEN_KATEGORIE::ButtonAssignRecentClick);
    on(m_ui->ButtonAssignSelection, &TFORM_DLG_KRANKENKASSEN_KATEGORIE::ButtonAssignSelectionClick);
    on(m_ui->ButtonUnassignRecent, &TFORM_DLG_KRANKENKASSEN_KATEGORIE::ButtonUnassignRecentClick);
    on(m_ui->ButtonUpdate, &TFORM_DLG_KRANKENKASSEN_KATEGORIE::ButtonUpdateClick);
    on(m_ui->SpeedButton_SearchPool, &TFORM_DLG_KRANKENKASSEN_KATEGORIE::SearchPool);
    connect(m_ui->Edit_SearchPool, &QLineEdit::returnPressed, this,
            [this] { RunAtScreenBoundary([this] { SearchPool(); }); });
    // reject is virtual, so this button asks the same question about pending changes as the Escape
    // key does.
    connect(m_ui->ButtonClose, &QPushButton::clicked, this, &QDialog::reject);
}

TFORM_DLG_KRANKENKASSEN_KATEGORIE::~TFORM_DLG_KRANKENKASSEN_KATEGORIE() = default;

int TFORM_DLG_KRANKENKASSEN_KATEGORIE::EditAssignments(const QString& akId, const QString& name)
{
    const SessionContext session = Session();
    // One lock for all locations: the assignments of a category are shared.
    if (!session.lockRecord(LockTable, akId, SharedLocationId))
        return QDialog::Rejected;
    // Declared before loading, so the lock is released after a failed load as well as when the
    // dialog closes.
    ScopeGuard release([&] { Session().unlockRecord(LockTable, akId, SharedLocationId); });
    if (!LoadAssignments(akId, name))
        return QDialog::Rejected;
    return exec();
}

bool TFORM_DLG_KRANKENKASSEN_KATEGORIE::LoadAssignments(const QString& akId, const QString& name)
{
    m_akId = akId;
    m_name = name;
    QLabel* caption = m_ui->Label_Katalog;
    caption->setToolTip(name);
    // The label may not have its final width before the dialog is shown, so at least 400 pixels
    // are assumed: 100 becomes 400, 520 stays. The tooltip holds the full name.
    caption->setText(QFontMetrics(caption->font()).elidedText(name, Qt::ElideRight, std::max(caption->width(), 400)));
    // The pool is opened first because the name field of the assigned rows looks into it.
    m_pool.close();
    m_pool.setCommandText(SqlInsurerPool());
    m_pool.open();
    m_assigned.close();
    m_assigned.setCommandText(SqlCategoryAssignments(akId));
    m_assigned.open();
    updateButtons();
    return m_pool.active() && m_assigned.active();
}

bool TFORM_DLG_KRANKENKASSEN_KATEGORIE::HasPendingChanges() const
{
    return m_assigned.active() && m_assigned.changeCount() > 0;
}

// Searches the local rows, so an insurer assigned but not yet written counts too; a null result
// means not found.
bool TFORM_DLG_KRANKENKASSEN_KATEGORIE::isAssigned(const QString& kassenNr) const
{
    return !IsNullValue(m_assigned.lookup(Number, {kassenNr}, Number));
}

// Assigns the pool's current insurer. Its mark is cleared even if it was assigned before, and a
// second try adds no second row.
void TFORM_DLG_KRANKENKASSEN_KATEGORIE::assignCurrent()
{
    if (m_pool.fieldByName(Mark).asInteger() != 0) {
        m_pool.edit();
        m_pool.fieldByName(Mark).setValue(0);
        m_pool.post();
    }
    const QString kassenNr = m_pool.fieldByName(Number).asString();
    if (isAssigned(kassenNr))
        return;
    m_assigned.append();
    m_assigned.fieldByName(Number).setValue(kassenNr);
    m_assigned.fieldByName(QStringLiteral("AK_ID")).setValue(m_akId);
    m_assigned.post();
}

void TFORM_DLG_KRANKENKASSEN_KATEGORIE::ButtonAssignRecentClick()
{
    if (m_pool.isEmpty())
        return;
    // Ends an edit still open on the row, such as a mark just ticked, before the row is used.
    m_pool.checkBrowseMode();
    assignCurrent();
    updateButtons();
    m_ui->ZorvDevDbGrid_Pool->setFocus();
}

void TFORM_DLG_KRANKENKASSEN_KATEGORIE::ButtonAssignSelectionClick()
{
    m_pool.checkBrowseMode();
    // The loop moves the current record, so its position is kept and restored; the guard turns the
    // controls on again even if a row raises an error.
    const Bookmark keep = m_pool.bookmark();
    m_pool.disableControls();
    {
        ScopeGuard show([this] { m_pool.enableControls(); });
        for (m_pool.first(); !m_pool.eof(); m_pool.next()) {
            if (m_pool.fieldByName(Mark).asInteger() != 0)
                assignCurrent();
        }
        if (m_pool.bookmarkValid(keep))
            m_pool.gotoBookmark(keep);
    }
    updateButtons();
    m_ui->ZorvDevDbGrid_Pool->setFocus();
}

void TFORM_DLG_KRANKENKASSEN_KATEGORIE::ButtonUnassignRecentClick()
{
    if (m_assigned.isEmpty())
        return;
    // Read before deleting, since afterwards another row is current.
    const QString kassenNr = m_assigned.fieldByName(Number).asString();
    m_assigned.deleteRecord();
    // Moves the pool to the insurer just removed, so that it can be assigned again directly.
    m_pool.locate(Number, kassenNr);
    updateButtons();
    m_ui->ZorvDevDbGrid_Assigned->setFocus();
}

void TFORM_DLG_KRANKENKASSEN_KATEGORIE::ButtonUpdateClick()
{
    m_assigned.checkBrowseMode();
    // If this raises an error the reload is skipped, which would otherwise replace the user's
    // local changes with the stored rows.
    m_assigned.applyUpdates();
    LoadAssignments(m_akId, m_name);
}

void TFORM_DLG_KRANKENKASSEN_KATEGORIE::clearMarks()
{
    m_pool.checkBrowseMode();
    const Bookmark keep = m_pool.bookmark();
    m_pool.disableControls();
    {
        ScopeGuard show([this] { m_pool.enableControls(); });
        for (m_pool.first(); !m_pool.eof(); m_pool.next()) {
            // Rows without a mark are skipped, which saves an edit and a post for each.
            if (m_pool.fieldByName(Mark).asInteger() == 0)
                continue;
            m_pool.edit();
            m_pool.fieldByName(Mark).setValue(0);
            m_pool.post();
        }
        if (m_pool.bookmarkValid(keep))
            m_pool.gotoBookmark(keep);
    }
    updateButtons();
}

void TFORM_DLG_KRANKENKASSEN_KATEGORIE::SearchPool()
{
    const QString text = m_ui->Edit_SearchPool->text();
    const LocateOptions start{true, true};
    // The number is tried only when no name matches. An empty text or no match at all goes to the
    // first row with a beep.
    if (text.isEmpty() ||
        (!m_pool.locate(QStringLiteral("KK_Name"), text, start) && !m_pool.locate(Number, text, start))) {
        m_pool.first();
        QApplication::beep();
    }
    m_ui->ZorvDevDbGrid_Pool->setFocus();
}

void TFORM_DLG_KRANKENKASSEN_KATEGORIE::updateButtons()
{
    bool marked = false;
    if (m_pool.active()) {
        const Field& mark = m_pool.fieldByName(Mark);
        // Reads the rows by index and stops at the first mark. The current record must not move,
        // because this also runs on each field change, in the middle of an edit or a loop.
        for (int row = 0; row < m_pool.recordCount() && !marked; ++row)
            marked = m_pool.rowValue(row, mark).toInt() != 0;
    }
    m_ui->ButtonAssignRecent->setEnabled(m_pool.active() && !m_pool.isEmpty());
    m_ui->ButtonAssignSelection->setEnabled(marked);
    m_ui->ButtonUnassignRecent->setEnabled(m_assigned.active() && !m_assigned.isEmpty());
    m_ui->ButtonUpdate->setEnabled(HasPendingChanges());
}

// Yes writes the changes, No discards them, and any other answer keeps the dialog open.
void TFORM_DLG_KRANKENKASSEN_KATEGORIE::reject()
{
    if (HasPendingChanges()) {
        bool stay = false;
        RunAtScreenBoundary([this, &stay] {
            switch (Dialogs().message(DlgType::Confirmation, QString(),
                                      QStringLiteral("Geänderte Zuordnungen speichern?"),
                                      DlgButton::Yes | DlgButton::No | DlgButton::Cancel)) {
            case DlgButton::Yes:
                ButtonUpdateClick();
                break;
            case DlgButton::No:
                m_assigned.cancelUpdates();
                break;
            default:
                stay = true;
            }
        });
        // Checked again because a write that failed after Yes can leave changes pending; the
        // dialog then stays open instead of losing them.
        if (stay || HasPendingChanges())
            return;
    }
    // Also reached after a successful write, so the dialog's result does not tell whether anything
    // was saved.
    QDialog::reject();
}

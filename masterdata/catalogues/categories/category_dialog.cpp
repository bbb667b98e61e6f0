/*
 * Edits one billing category, new or stored, in a dialog bound to the m_category dataset.
 * LoadCategory must come first; it opens the possible predecessors and then the row itself. The
 * first change to a stored row takes a record lock, held in m_lockedId until saving, cancelling or
 * destruction. SaveCategory checks the input, reserves an id for a new row, posts it and may copy
 * the predecessor's insurers. m_parents serves both the combo box and the lookups of a
 * predecessor's name and start date.
 */
#include "masterdata/catalogues/categories/category_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "components/calendar/db_date_time_picker.h"
#include "data/core/db_connection.h"
#include "data/core/dialogs.h"
#include "data/core/scope_guard.h"
#include "data/dataset/dataset_model.h"
#include "data/dataset/field_link.h"
#include "data/domain/remedies_catalogue.h"
#include "data/session/helper_class.h"
#include "data/session/record_locks.h"
#include "masterdata/catalogues/categories/categories_sql.h"
#include "masterdata/catalogues/categories/category_rules.h"
#include "masterdata/common/record_query.h"
#include "shell/frames/screen_boundary.h"
#include "shell/session/session_context.h"
#include "shell/window/main_window_services.h"
#include "ui_category_dialog.h"

namespace {
const QString CategoryTable = QStringLiteral("tab_hmk_abrechnungskategorie");
const QString CategoryKeyField = QStringLiteral("AK_ID");
} // namespace

TForm_Heilmittelkatalog_Edit_Katalog_Kategorie::TForm_Heilmittelkatalog_Edit_Katalog_Kategorie(QWidget* owner)
    : QDialog(owner), m_ui(std::make_unique<Ui::TForm_Heilmittelkatalog_Edit_Katalog_Kategorie>())
{
    m_ui->setupUi(this);
    setObjectName(QStringLiteral("Form_Heilmittelkatalog_Edit_Katalog_Kategorie"));
    SetUpRecordQuery(m_category, this, QStringLiteral("ADOQuery_Kategorie"), CategoryTable, CategoryKeyField);
    // A new category starts without a predecessor, so the checkbox shows a definite 0 and not an
    // unset value.
    m_category.OnNewRecord = [](Dataset& row) { row.fieldByName(QStringLiteral("HasParent")).setValue(0); };
    m_category.BeforeEdit = [this](Dataset& row) {
        // A stored category is written under its lock; all locations look for it at one place.
        const QString id = row.fieldByName(CategoryKeyField).asString();
        // A row without an id is new and has nothing to lock yet. A lock this dialog already holds
        // is not requested a second time.
        if (id.isEmpty() || id == m_lockedId)
            return;
        const SessionContext session = Session();
        if (!session.lockRecord(CategoryTable, id, SharedLocationId))
            Abort();
        // Remembered so that releaseLock can name the record and further edits skip the locking.
        m_lockedId = id;
    };
    m_parents.setObjectName(QStringLiteral("ADOQuery_Vorgaenger"));
    m_parents.setParent(this);
    m_parents.setReadOnly(true);
    m_parentModel = new DatasetModel(&m_parents, this);
    m_parentModel->setColumns({QStringLiteral("AK_ID"), QStringLiteral("Bezeichnung")});
    m_ui->DBLookupComboBox_Parent->setModel(m_parentModel);
    // The list shows column 1, the name, while the link below stores column 0, the AK_ID, in
    // Parent_AK_ID.
    m_ui->DBLookupComboBox_Parent->setModelColumn(1);

    new FieldLink(m_ui->DBEdit_Bezeichnung, &m_category, QStringLiteral("Bezeichnung"), this);
    new FieldLink(m_ui->DBEdit_TK, &m_category, QStringLiteral("TK"), this);
    (new FieldLink(m_ui->DBCheckBox_HasParent, &m_category, QStringLiteral("HasParent"), this))->setCheckValues(1, 0);
    (new FieldLink(m_ui->DBLookupComboBox_Parent, &m_category, QStringLiteral("Parent_AK_ID"), this))
        ->setListSource(m_parentModel, 0, 1);
    m_ui->DBDateTimePicker_GueltigAb->SetFormat(QStringLiteral("dd.MM.yyyy"));
    m_ui->DBDateTimePicker_GueltigAb->SetNullAllowed(true);
    m_ui->DBDateTimePicker_GueltigAb->SetConfirmDelete(false);
    m_ui->DBDateTimePicker_GueltigAb->SetDataField(QStringLiteral("GueltigAb"));
    m_ui->DBDateTimePicker_GueltigAb->SetDataSource(&m_category);
    // Refreshes the label under the combo box when the predecessor changes; changes to other
    // fields are ignored.
    connect(&m_category, &Dataset::fieldChanged, this, [this](Field* field) {
        if (field && field->fieldName() == QLatin1String("Parent_AK_ID"))
            showParentText();
    });
    connect(m_ui->BitBtn_Save, &QPushButton::clicked, this, [this] {
        RunAtScreenBoundary([this] {
            if (SaveCategory())
                accept();
        });
    });
    // reject is virtual, so this reaches the override below, which discards the edit and frees the
    // lock.
    connect(m_ui->BitBtn_Cancel, &QPushButton::clicked, this, &QDialog::reject);
}

TForm_Heilmittelkatalog_Edit_Katalog_Kategorie::~TForm_Heilmittelkatalog_Edit_Katalog_Kategorie()
{
    releaseLock();
}

// Clearing the id makes BeforeEdit take the lock again if the row is edited after a release.
void TForm_Heilmittelkatalog_Edit_Katalog_Kategorie::releaseLock()
{
    Session().unlockRecord(CategoryTable, m_lockedId, SharedLocationId);
    m_lockedId.clear();
}

QString TForm_Heilmittelkatalog_Edit_Katalog_Kategorie::CategoryID() const
{
    return m_category.active() && !m_category.isEmpty() ? m_category.fieldByName(CategoryKeyField).asString()
                                                        : QString();
}

// The predecessors are opened before the row because showParentText looks them up. For a new
// category append runs OnNewRecord, so HasParent is already set when the controls are shown.
bool TForm_Heilmittelkatalog_Edit_Katalog_Kategorie::LoadCategory(const QString& akId)
{
    m_parents.close();
    m_parents.setCommandText(SqlParentCategories(akId));
    m_parents.open();
    m_category.close();
    m_category.setSQL(SqlCategory(akId));
    m_category.open();
    if (akId.isEmpty())
        m_category.append();
    showParentText();
    m_ui->DBEdit_Bezeichnung->setFocus();
    return m_category.active();
}

// Describes the chosen predecessor, for example "Katalog A (gültig ab 01.01.2020)", or just its
// name when it has no valid start date. The label is blank when no predecessor is set or found.
// The lookup moves the cursor of m_parents.
void TForm_Heilmittelkatalog_Edit_Katalog_Kategorie::showParentText()
{
    QString text;
    if (m_category.active() && !m_category.isEmpty()) {
        const QString parent = m_category.fieldByName(QStringLiteral("Parent_AK_ID")).asString();
        if (!parent.isEmpty() && m_parents.locate(CategoryKeyField, parent)) {
            const QDate from = m_parents.fieldByName(QStringLiteral("GueltigAb")).asDate();
            text = m_parents.fieldByName(QStringLiteral("Bezeichnung")).asString() +
                   (from.isValid() ? QStringLiteral(" (gültig ab ") + from.toString(QStringLiteral("dd.MM.yyyy")) + u')'
                                   : QString());
        }
    }
    m_ui->Label_ParentKatalogText->setText(text);
}

bool TForm_Heilmittelkatalog_Edit_Katalog_Kategorie::SaveCategory()
{
    if (!m_category.active() || m_category.isEmpty())
        return false;
    // Brings input still held by the controls into the fields, which are what the checks below
    // read.
    m_category.updateRecord();
    CategoryEntry entry;
    entry.bezeichnung = m_category.fieldByName(QStringLiteral("Bezeichnung")).asString();
    entry.tk = m_category.fieldByName(QStringLiteral("TK")).asString();
    entry.gueltigAb = m_category.fieldByName(QStringLiteral("GueltigAb")).asDate();
    entry.hasParent = m_category.fieldByName(QStringLiteral("HasParent")).asInteger() == 1;
    entry.parentId = m_category.fieldByName(QStringLiteral("Parent_AK_ID")).asString();
    // If the predecessor is not found, its date stays invalid and CategoryParentProblem refuses
    // the entry when HasParent is set.
    if (!entry.parentId.isEmpty() && m_parents.locate(CategoryKeyField, entry.parentId))
        entry.parentGueltigAb = m_parents.fieldByName(QStringLiteral("GueltigAb")).asDate();

    const QStringList problems = CategoryFieldProblems(entry);
    if (!problems.isEmpty()) {
        ShowError(QStringLiteral("Ergänzen bzw. berichtigen Sie folgende Angaben:\n\n") + problems.join(u'\n'));
        return false;
    }
    const QString parentProblem = CategoryParentProblem(entry);
    if (!parentProblem.isEmpty()) {
        ShowError(QStringLiteral("Katalog kann nicht erzeugt werden!\n\n") + parentProblem);
        return false;
    }
    const SessionContext session = Session();
    // Read before posting, because the row leaves the insert state once it is stored and the
    // insurer question below still needs to know.
    const bool isNew = m_category.state() == DatasetState::Insert;
    QString reserved;
    if (isNew) {
        // Reserved after both checks have passed, so refused input takes no id. The key must be in
        // the row before it is posted.
        reserved = session.nextRecordId(CategoryTable, QStringLiteral("AK"), 1);
        m_category.fieldByName(CategoryKeyField).setValue(reserved);
    }
    // The new id is given back once the row is stored, or when storing failed.
    ScopeGuard release([&] {
        if (reserved.isEmpty())
            return;
        Session().unlockRecord(CategoryTable, reserved, -1);
        if (m_category.state() == DatasetState::Insert)
            m_category.fieldByName(CategoryKeyField).clear();
    });
    // An unchanged stored category is not in an edit state; nothing is written and saving still
    // succeeds.
    if (IsEditing(m_category))
        m_category.post();
    // Reached once posting has succeeded. If it throws, the lock stays held for another attempt,
    // or until the dialog is cancelled or destroyed.
    releaseLock();
    if (isNew && entry.hasParent &&
        Dialogs().message(
            DlgType::Confirmation, QString(),
            QStringLiteral("Sollen die Kassenzuordnungen aus der bisherigen\n\rKatalog-Kategorie-Zuordnung "
                           "übernommen werden?\n\r"),
            DlgButton::Yes | DlgButton::No) == DlgButton::Yes) {
        // The category is already stored at this point, so a failed copy is reported but does not
        // turn the save into a failure.
        try {
            (void)CopyHmkInsurerAssignments(Session().connection(), entry.parentId, reserved);
        } catch (const DataError&) {
            ShowError(QStringLiteral("Fehler beim Übernehmen der Kassenzuordnungen!"));
        }
    }
    return true;
}

// Esc and the window's close button end up here as well as the cancel button. The pending edit is
// dropped before the lock is released, so no other user gets the record while this dialog still
// has it in edit.
void TForm_Heilmittelkatalog_Edit_Katalog_Kategorie::reject()
{
    if (m_category.active())
        m_category.cancel();
    releaseLock();
    QDialog::reject();
}

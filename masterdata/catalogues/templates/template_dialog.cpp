/*
 * Edits one catalogue template in a dataset that caches its changes until they are saved.
 * LoadLeistung settles unsaved changes before it opens a template or appends a new one.
 * SaveLeistung posts the input, checks it, reserves an id for a new template and applies the
 * changes, which reach the database through writeTemplate. New, OK and a further load all rely on
 * SaveLeistung or HasChanges to keep typed input from being lost unasked.
 */
#include "masterdata/catalogues/templates/template_dialog.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>

#include "data/core/db_connection.h"
#include "data/core/dialogs.h"
#include "data/core/scope_guard.h"
#include "data/dataset/field_link.h"
#include "data/domain/remedies_catalogue.h"
#include "data/session/helper_class.h"
#include "masterdata/common/record_query.h"
#include "masterdata/record/template_record.h"
#include "masterdata/record/templates_sql.h"
#include "shell/frames/screen_boundary.h"
#include "shell/session/session_context.h"
#include "shell/window/main_window_services.h"
#include "ui_template_dialog.h"

namespace {
// The same table name is used to reserve an id and to unlock it, so both calls have to keep using
// this constant.
const QString TemplateTable = QStringLiteral("tab_hmk_vorlage");
const QString TemplateKeyField = QStringLiteral("HML_ID");
} // namespace

TForm_Heilmittelkatalog_Edit_Leistung::TForm_Heilmittelkatalog_Edit_Leistung(QWidget* owner)
    : QDialog(owner), m_ui(std::make_unique<Ui::TForm_Heilmittelkatalog_Edit_Leistung>())
{
    m_ui->setupUi(this);
    setObjectName(QStringLiteral("Form_Heilmittelkatalog_Edit_Leistung"));
    m_edit.setObjectName(QStringLiteral("ClientDataSet_HML_Edit"));
    m_edit.setParent(this);
    // Changes collect until "Speichern"; the dialog writes them with its own statements.
    m_edit.setUpdateMode(UpdateMode::Cached);
    m_edit.BeforeUpdateRecord = [this](Dataset& row, UpdateKind kind) { return writeTemplate(row, kind); };
    // Every group starts at 0, so a new template shows its boxes unticked and has to be assigned
    // to a group before it can be saved.
    m_edit.OnNewRecord = [](Dataset& row) {
        for (int group = 1; group <= kHmkGroupCount; ++group)
            row.fieldByName(TemplateGroupField(group)).setValue(0);
    };

    // Position numbers are digits.
    m_ui->DBEdit_Positionsnummer->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), m_ui->DBEdit_Positionsnummer));
    new FieldLink(m_ui->DBEdit_Positionsnummer, &m_edit, QStringLiteral("Positionsnummer"), this);
    new FieldLink(m_ui->DBMemo_Leistungsbezeichnung, &m_edit, QStringLiteral("Leistungsbezeichnung"), this);
    for (int group = 1; group <= kHmkGroupCount; ++group) {
        // The boxes are found by object name, DBCheckBox_K1 for group 1 and so on, so the form
        // needs one for each group up to kHmkGroupCount. Ticked is stored as 1, unticked as 0,
        // which is what checkTemplate tests for.
        auto* box = findChild<QCheckBox*>(QStringLiteral("DBCheckBox_K%1").arg(group));
        box->setText(HmkGroupCaption(group));
        (new FieldLink(box, &m_edit, TemplateGroupField(group), this))->setCheckValues(1, 0);
    }
    connect(m_ui->BitBtn_Save, &QPushButton::clicked, this,
            [this] { RunAtScreenBoundary([this] { BitBtn_SaveClick(); }); });
    connect(m_ui->BitBtn_New, &QPushButton::clicked, this,
            [this] { RunAtScreenBoundary([this] { BitBtn_NewClick(); }); });
    connect(m_ui->BitBtn_Close, &QPushButton::clicked, this,
            [this] { RunAtScreenBoundary([this] { BitBtn_CloseClick(); }); });
}

TForm_Heilmittelkatalog_Edit_Leistung::~TForm_Heilmittelkatalog_Edit_Leistung() = default;

bool TForm_Heilmittelkatalog_Edit_Leistung::HasChanges() const
{
    // A row in edit state counts as a change even when nothing was typed, so a freshly started
    // template is asked about too.
    return m_edit.active() && (IsEditing(m_edit) || m_edit.changeCount() > 0);
}

bool TForm_Heilmittelkatalog_Edit_Leistung::LoadLeistung(const QString& hmlId, int mode)
{
    // Takes over text still in the input fields before the test for changes.
    m_edit.updateRecord();
    if (HasChanges()) {
        switch (Dialogs().message(DlgType::Confirmation, QString(), QStringLiteral("Änderungen Speichern?"),
                                  DlgButton::Yes | DlgButton::No | DlgButton::Abort)) {
        case DlgButton::Yes:
            if (!SaveLeistung())
                return false;
            break;
        case DlgButton::No:
            // Two steps are needed: cancel drops the row being edited, cancelUpdates drops changes
            // already posted to the cache.
            m_edit.cancel();
            m_edit.cancelUpdates();
            break;
        // Abort or any other answer keeps the present template and its changes.
        default:
            return false;
        }
    }
    m_edit.close();
    m_edit.setCommandText(SqlTemplate(hmlId, mode != 0));
    m_edit.open();
    if (mode == 1) {
        m_edit.append();
        m_ui->DBEdit_Positionsnummer->setFocus();
    }
    return true;
}

bool TForm_Heilmittelkatalog_Edit_Leistung::checkTemplate()
{
    const QString number = m_edit.fieldByName(QStringLiteral("Positionsnummer")).asString();
    const QString id = m_edit.fieldByName(TemplateKeyField).asString();
    // The template's own id goes into the check with the number; for a new template it is still
    // empty.
    if (TemplateNumberTaken(Session().connection(), number, id)) {
        ShowError(QStringLiteral("Die Positionsnummer ") + number + QStringLiteral(" ") +
                  QStringLiteral("ist schon vorhanden!"));
        m_ui->DBEdit_Positionsnummer->setFocus();
        return false;
    }
    // Collects the ticked group numbers, so ticks at 1 and 2 give the list 1, 2. No resulting bits
    // means no provider group, and the template is refused.
    QList<int> groups;
    for (int group = 1; group <= kHmkGroupCount; ++group) {
        if (m_edit.fieldByName(TemplateGroupField(group)).asInteger() == 1)
            groups << group;
    }
    if (HmkGroupBits(groups) == 0) {
        ShowError(QStringLiteral("Leistungserbringer muss zugeordnet werden!"));
        return false;
    }
    return true;
}

bool TForm_Heilmittelkatalog_Edit_Leistung::SaveLeistung()
{
    if (!m_edit.active())
        return true;
    // Posting moves the row into the cache only. It must come before changeCount, which would
    // otherwise miss the open edit.
    if (IsEditing(m_edit))
        m_edit.post();
    if (m_edit.changeCount() == 0)
        return true;
    // Checked before an id is reserved, so a refused template takes none. Its change stays in the
    // cache for another try.
    if (!checkTemplate())
        return false;
    Field& key = m_edit.fieldByName(TemplateKeyField);
    QString reserved;
    // Only a new template has an empty key. The key is set in the cached row before applyUpdates,
    // so the insert carries it.
    if (key.asString().isEmpty()) {
        const SessionContext session = Session();
        reserved = session.nextRecordId(TemplateTable, QStringLiteral("HM"), 1);
        m_edit.edit();
        key.setValue(reserved);
        m_edit.post();
    }
    // The new id is given back also when writing failed; the row then waits without it.
    ScopeGuard release([&] {
        if (reserved.isEmpty())
            return;
        Session().unlockRecord(TemplateTable, reserved, -1);
        if (m_edit.changeCount() > 0) {
            m_edit.edit();
            m_edit.fieldByName(TemplateKeyField).clear();
            m_edit.post();
        }
    });
    m_edit.applyUpdates();
    return true;
}

bool TForm_Heilmittelkatalog_Edit_Leistung::writeTemplate(Dataset& row, UpdateKind kind)
{
    WriteTemplateRow(Session().connection(), row, kind);
    return true;
}

void TForm_Heilmittelkatalog_Edit_Leistung::BitBtn_CloseClick()
{
    if (SaveLeistung())
        accept();
}

void ShowHmkLeistungDialog(QWidget* owner, const QString& hmlId)
{
    TForm_Heilmittelkatalog_Edit_Leistung dialog(owner);
    // The dialog is new and holds no changes, so neither call can stop at the question about
    // saving.
    if (hmlId == QLatin1String("0"))
        dialog.NewLeistung();
    else
        dialog.LoadLeistung(hmlId, 0);
    RunModal(dialog);
}

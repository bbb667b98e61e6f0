/*
 * Gives form screens a content area with a bottom toolbar, saves their child datasets together and
 * opens a single record by its key. Saving posts what is pending and then refreshes the manager's
 * frames; opening checks the names before it builds the SQL.
 */
#include "shell/frames/frame_form.h"

#include <QAction>
#include <QRegularExpression>
#include <QToolBar>
#include <QVBoxLayout>

#include "data/core/db_error.h"
#include "data/dataset/ado_components.h"
#include "data/dataset/dataset.h"
#include "shell/frames/frames_sql.h"
#include "shell/frames/screen_boundary.h"
#include "ui_frame_form.h"

namespace {
// Accepts letters, digits and underscores with no leading digit: "Kunden_ID" passes, while
// "dbo.Kunden", "1a" and an empty name raise DataError.
void requireIdentifier(const QString& name)
{
    static const QRegularExpression pattern(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    if (!pattern.match(name).hasMatch())
        throw DataError(QStringLiteral("\"%1\" ist kein gültiger Tabellen- oder Spaltenname.").arg(name));
}
} // namespace

TFRAME_DEFAULT_FORM::TFRAME_DEFAULT_FORM(QObject* owner)
    : TFRAME_DEFAULT(owner), m_ui(std::make_unique<Ui::TFRAME_DEFAULT_FORM>())
{
    auto* content = new QWidget(this);
    m_ui->setupUi(content);
    auto* layout = new QVBoxLayout(ClientArea());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(content);
    connect(m_ui->Action_SaveAllDataSets, &QAction::triggered, this,
            [this] { RunAtScreenBoundary([this] { Action_SaveAllDataSetsExecute(); }); });
}

TFRAME_DEFAULT_FORM::~TFRAME_DEFAULT_FORM() = default;

QAction* TFRAME_DEFAULT_FORM::Action_SaveAllDataSets() const
{
    return m_ui->Action_SaveAllDataSets;
}

QToolBar* TFRAME_DEFAULT_FORM::ToolBar_Bottom() const
{
    return m_ui->ToolBar_Bottom;
}

QWidget* TFRAME_DEFAULT_FORM::FormClient() const
{
    return m_ui->Panel_FormClient;
}

void TFRAME_DEFAULT_FORM::Action_SaveAllDataSetsExecute()
{
    bool posted = false;
    for (const QPointer<Dataset>& dataset : m_childDataSets) {
        // The list does not own its datasets; an entry whose dataset was destroyed has become
        // null.
        if (!dataset)
            continue;
        const DatasetState state = dataset->state();
        if (state == DatasetState::Edit || state == DatasetState::Insert) {
            // If a post raises, the loop ends there: later datasets keep their pending changes and
            // no frame is refreshed.
            dataset->post();
            posted = true;
        }
    }
    // One refresh follows the whole loop, and none when nothing was pending.
    if (posted)
        RefreshAllFrames();
}

bool TFRAME_DEFAULT_FORM::OpenRecordByKey(Dataset* dataset, const QString& table, bool onlyCurrent, const QString& key,
                                          const QString& keyColumn)
{
    // An open dataset is refused untouched, so the caller must close it first.
    if (!dataset || dataset->active())
        return false;
    requireIdentifier(table);
    requireIdentifier(keyColumn);
    const QStringList lines = SqlRecordByKey(table, keyColumn, key, onlyCurrent);
    if (auto* adoDataSet = qobject_cast<TZorvDevADODataSet*>(dataset))
        adoDataSet->setSQL(lines);
    else
        dataset->setCommandText(lines.join(QStringLiteral("\r\n")));
    dataset->open();
    // False can also mean no record or several; the dataset is then still open, unlike after the
    // refusal above.
    return dataset->recordCount() == 1;
}

/*
 * Offers a list of follow-up courses with a tick on each row and turns the ticked rows into
 * visits. LoadFolgekurse fills m_rows from SqlFollowUpCourses, where SEL arrives as 1. A click in
 * the SEL column and the Space key both end in ToggleSelected, which flips SEL on the current row.
 * The check-in button runs CheckIn, which reads the same rows, hands the ticked ones to
 * DbInsertVisit and closes the dialog. Load before showing, since the dialog does not query by
 * itself.
 */
#include "attendance/followup/followup_checkin_dialog.h"

#include <QKeyEvent>
#include <QPushButton>

#include "attendance/common/attendance_grid.h"
#include "attendance/followup/followup_sql.h"
#include "components/grid/db_grid.h"
#include "data/core/db_error.h"
#include "data/core/dialogs.h"
#include "data/dataset/dataset.h"
#include "data/domain/visit_writers.h"
#include "shell/frames/screen_boundary.h"
#include "ui_followup_checkin_dialog.h"

namespace {
constexpr int CourseUnit = 2;
} // namespace

TForm_DLG_FolgekursCheckIn::TForm_DLG_FolgekursCheckIn(QWidget* owner)
    : QDialog(owner), m_ui(std::make_unique<Ui::TForm_DLG_FolgekursCheckIn>()), m_rows(new Dataset(this))
{
    m_ui->setupUi(this);
    setObjectName(QStringLiteral("Form_DLG_FolgekursCheckIn"));
    m_rows->setObjectName(QStringLiteral("ClientDataSet_FolgeKurs"));

    TZorvDevDbGrid* grid = m_ui->ZorvDevDbGrid_FolgeKurs;
    SetUpAttendanceGrid(grid, m_rows,
                        {{QStringLiteral("SEL"), QStringLiteral("X"), 21}, {QStringLiteral("Kunde"), QString(), 385}});
    // The checked and unchecked texts must match the 1 and 0 that the statement and ToggleSelected
    // put into SEL.
    if (TZorvDevColumn* sel = grid->Columns().FindByField(QStringLiteral("SEL"))) {
        sel->SetDrawStyle(TZorvColumnDrawStyle::cdsCheckBox);
        sel->SetValueChecked(QStringLiteral("1"));
        sel->SetValueUnchecked(QStringLiteral("0"));
        sel->SetAlignment(Qt::AlignCenter);
        sel->Title().Alignment = Qt::AlignCenter;
    }
    if (TZorvDevColumn* kunde = grid->Columns().FindByField(QStringLiteral("Kunde")))
        kunde->SetAutoWidth(true);
    grid->OnCellClick = [this](TZorvDevColumn* column) {
        if (column && column->FieldName() == QLatin1String("SEL"))
            ToggleSelected();
    };
    // Key presses reach the grid, not the dialog, so eventFilter has to be installed on the grid
    // to see Space first.
    grid->installEventFilter(this);
    connect(m_ui->Button_CheckIn, &QPushButton::clicked, this, [this] { RunAtScreenBoundary([this] { CheckIn(); }); });
    connect(m_ui->Button_Abort, &QPushButton::clicked, this, &QDialog::reject);
}

TForm_DLG_FolgekursCheckIn::~TForm_DLG_FolgekursCheckIn() = default;

TZorvDevDbGrid* TForm_DLG_FolgekursCheckIn::ZorvDevDbGrid_FolgeKurs() const
{
    return m_ui->ZorvDevDbGrid_FolgeKurs;
}

// Closes the old result before the statement is replaced, so the dialog can be loaded again for
// another time or day.
bool TForm_DLG_FolgekursCheckIn::LoadFolgekurse(int standort, const QTime& after, const QDate& day)
{
    try {
        m_rows->close();
        m_rows->setCommandText(SqlFollowUpCourses(standort, after, day));
        m_rows->open();
        m_rows->first();
        return true;
    } catch (const DataError& e) {
        ShowError(e.message());
        return false;
    }
}

void TForm_DLG_FolgekursCheckIn::ToggleSelected()
{
    // Without an open, non-empty result there is no current row to edit.
    if (!m_rows->active() || m_rows->isEmpty())
        return;
    Field& sel = m_rows->fieldByName(QStringLiteral("SEL"));
    m_rows->edit();
    // A value other than 1 becomes 1, so SEL holds just 0 or 1 after a toggle.
    sel.setValue(sel.asInteger() == 1 ? 0 : 1);
    m_rows->post();
}

// Each row is written on its own: one that fails does not stop or undo the others.
void TForm_DLG_FolgekursCheckIn::CheckIn()
{
    QStringList missing;
    if (m_rows->active()) {
        m_rows->disableControls();
        for (int row = 0; row < m_rows->recordCount(); ++row) {
            const auto value = [&](const char* name) {
                return m_rows->rowValue(row, m_rows->fieldByName(QLatin1String(name)));
            };
            if (value("SEL").toInt() != 1)
                continue;
            // A false result and a DataError count alike as not written; catching inside the loop
            // lets the following rows still be tried.
            bool written = false;
            try {
                written = DbInsertVisit(value("RKV_ID").toString(), value("Standort_ID").toInt(), CourseUnit,
                                        value("Kursbeginn").toDateTime(), value("Serien_ID").toString(), QString());
            } catch (const DataError&) {
                written = false;
            }
            if (!written)
                missing << value("Kunde").toString();
        }
        m_rows->enableControls();
    }
    if (!missing.isEmpty()) {
        ShowError(QStringLiteral("Folgende Teilnehmer konnten nicht im Folgekurs eingecheckt werden:\n") +
                  missing.join(u'\n'));
    }
    // Closes as accepted even if some or all rows failed; the message before it is the user's
    // record of who is missing.
    accept();
}

bool TForm_DLG_FolgekursCheckIn::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_ui->ZorvDevDbGrid_FolgeKurs && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Space && key->modifiers() == Qt::NoModifier) {
            ToggleSelected();
            // Returning true consumes the key, so the grid does not also act on Space.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

/*
 * Shows change history rows in a read-only grid and the text of the current row's changes in a
 * memo. The grid, the four navigation buttons and the memo share one dataset of the data module,
 * so its current row ties them together: when it moves, currentChanged refills the memo. The
 * dataset should be open before the dialog is built, because the date format is set only once, in
 * the constructor.
 */
#include "staff/timesheet/azn_history_dialog.h"

#include <QHeaderView>
#include <QPlainTextEdit>
#include <QPushButton>

#include "components/grid/db_grid.h"
#include "components/grid/grid_column.h"
#include "data/dataset/dataset.h"
#include "staff/timesheet/azn_dialog.h"
#include "staff/timesheet/dm_azn.h"
#include "ui_azn_history_dialog.h"

TFORM_AZN_VERLAUF::TFORM_AZN_VERLAUF(TDM_AZN& dm, QWidget* parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::TFORM_AZN_VERLAUF>()), m_dm(dm)
{
    m_ui->setupUi(this);
    Dataset& verlauf = m_dm.Verlauf();
    if (verlauf.active()) {
        // In this format mm is the month and nn the minutes; without the field the format is
        // skipped.
        if (Field* datum = verlauf.findField(QStringLiteral("Bearb_Datum")))
            datum->setDisplayFormat(QStringLiteral("dd.mm.yyyy hh:nn"));
    }
    TZorvDevDbGrid* grid = m_ui->ZorvDevDbGrid_Verlauf;
    grid->SetOptions((grid->Options() | TDBGridOption::dgRowSelect) & ~TDBGridOptions(TDBGridOption::dgEditing));
    grid->SetReadOnly(true);
    grid->Columns().Add(QStringLiteral("Bearb_Datum"), QStringLiteral("Datum"), 120);
    grid->Columns().Add(QStringLiteral("Bearbeiter"), QStringLiteral("Bearbeiter"), 160);
    grid->horizontalHeader()->setStretchLastSection(true);
    grid->SetDataSource(&verlauf);
    AznNavigator(m_ui->Button_Erster, m_ui->Button_Voriger, m_ui->Button_Naechster, m_ui->Button_Letzter, verlauf);
    connect(m_ui->Button_Schliessen, &QPushButton::clicked, this, &QDialog::accept);
    connect(&verlauf, &Dataset::currentChanged, this, &TFORM_AZN_VERLAUF::showChanges);
    // The row already current on opening sends no signal to the new connection, so the memo is
    // filled once directly.
    showChanges();
}

TFORM_AZN_VERLAUF::~TFORM_AZN_VERLAUF() = default;

TZorvDevDbGrid* TFORM_AZN_VERLAUF::Grid() const
{
    return m_ui->ZorvDevDbGrid_Verlauf;
}

QPlainTextEdit* TFORM_AZN_VERLAUF::Memo_Veraenderungen() const
{
    return m_ui->DBMemo_Veraenderungen;
}

void TFORM_AZN_VERLAUF::showChanges()
{
    const Dataset& verlauf = m_dm.Verlauf();
    // A closed or empty dataset clears the memo, so the text of an earlier row does not stay.
    m_ui->DBMemo_Veraenderungen->setPlainText(verlauf.active() && !verlauf.isEmpty()
                                                  ? verlauf.fieldByName(QStringLiteral("Veraenderungen")).asString()
                                                  : QString());
}

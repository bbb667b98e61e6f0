#include "staff/timesheet/azn_history_dialog.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "components/grid/db_grid.h"
#include "components/grid/grid_column.h"
#include "data/dataset/dataset.h"
#include "staff/timesheet/azn_dialog.h"
#include "staff/timesheet/dm_azn.h"

TFORM_AZN_VERLAUF::TFORM_AZN_VERLAUF(TDM_AZN& dm, QWidget* parent)
    : QDialog(parent), m_dm(dm), m_grid(new TZorvDevDbGrid(this)), m_memo(new QPlainTextEdit(this))
{
    setObjectName(QStringLiteral("FORM_AZN_VERLAUF"));
    setWindowTitle(QStringLiteral("Bearbeitungsverlauf"));
    resize(520, 400);
    Dataset& verlauf = m_dm.Verlauf();
    if (verlauf.active()) {
        if (Field* datum = verlauf.findField(QStringLiteral("Bearb_Datum")))
            datum->setDisplayFormat(QStringLiteral("dd.mm.yyyy hh:nn"));
    }
    m_grid->setObjectName(QStringLiteral("ZorvDevDbGrid_Verlauf"));
    m_grid->SetOptions((m_grid->Options() | TDBGridOption::dgRowSelect) & ~TDBGridOptions(TDBGridOption::dgEditing));
    m_grid->SetReadOnly(true);
    m_grid->Columns().Add(QStringLiteral("Bearb_Datum"), QStringLiteral("Datum"), 120);
    m_grid->Columns().Add(QStringLiteral("Bearbeiter"), QStringLiteral("Bearbeiter"), 160);
    m_grid->horizontalHeader()->setStretchLastSection(true);
    m_grid->SetDataSource(&verlauf);
    m_memo->setObjectName(QStringLiteral("DBMemo_Veraenderungen"));
    m_memo->setReadOnly(true);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_grid, 2);
    layout->addWidget(new QLabel(QStringLiteral("Veränderungen:"), this));
    layout->addWidget(m_memo, 1);
    auto* buttons = new QHBoxLayout;
    AznNavigator(this, buttons, verlauf);
    buttons->addStretch();
    auto* close = new QPushButton(QStringLiteral("&Schließen"), this);
    close->setObjectName(QStringLiteral("Button_Schliessen"));
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    buttons->addWidget(close);
    layout->addLayout(buttons);
    connect(&verlauf, &Dataset::currentChanged, this, &TFORM_AZN_VERLAUF::showChanges);
    showChanges();
}

TFORM_AZN_VERLAUF::~TFORM_AZN_VERLAUF() = default;

void TFORM_AZN_VERLAUF::showChanges()
{
    const Dataset& verlauf = m_dm.Verlauf();
    m_memo->setPlainText(verlauf.active() && !verlauf.isEmpty()
                             ? verlauf.fieldByName(QStringLiteral("Veraenderungen")).asString()
                             : QString());
}

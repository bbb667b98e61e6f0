/*
 * Lets the user pick a remedy position from a list that narrows while typing. The caller
 * constructs the dialog, fills it with LoadPositions, runs it modally and reads SelectedPosition
 * after acceptance. Grid, designation text and result share one dataset, so its current row is the
 * choice.
 */
#include "prescriptions/physio/hml_find_dialog.h"

#include <QLineEdit>
#include <QPushButton>

#include "components/grid/db_grid.h"
#include "components/grid/grid_designer.h"
#include "data/core/scope_guard.h"
#include "data/dataset/dataset.h"
#include "data/dataset/field_link.h"
#include "prescriptions/editor/rezept_frame_sql.h"
#include "ui_hml_find_dialog.h"

TForm_DLG_HML_FIND::TForm_DLG_HML_FIND(QWidget* parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::TForm_DLG_HML_FIND>()), m_positions(new Dataset(this))
{
    m_ui->setupUi(this);
    setObjectName(QStringLiteral("Form_DLG_HML_FIND"));
    m_positions->setObjectName(QStringLiteral("ADOQuery_HML"));

    TZorvDevDbGrid* grid = m_ui->DBGrid_HML;
    grid->BeginLoad();
    grid->SetDesigner(ZorvDevDbGridDesigner_Global());
    grid->SetOptions(grid->Options() | TDBGridOption::dgRowSelect);
    grid->Columns().Clear();
    grid->Columns().Add(QStringLiteral("Positionsnummer"), QStringLiteral("Pos.-Nr."), 70);
    grid->Columns().Add(QStringLiteral("Bezeichnung_bei_KK"),
                        QStringLiteral("Bezeichnung laut HMK des Leistungsträgers"), 420);
    grid->SetReadOnly(true);
    grid->SetExtDblClicks(true);
    grid->EndLoad();
    // A double click on a row or on its indicator chooses it.
    grid->OnCellDblClick = [this](TZorvDevColumn*) { accept(); };
    grid->OnIndicatorsDblClick = [this](QObject*) { accept(); };

    connect(m_ui->Edit_HML_Suche, &QLineEdit::textChanged, this, &TForm_DLG_HML_FIND::SearchTextChanged);
    connect(m_ui->Button_Uebernehmen, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_ui->Button_Abbrechen, &QPushButton::clicked, this, &QDialog::reject);
    m_ui->Edit_HML_Suche->setFocus(Qt::OtherFocusReason);
}

TForm_DLG_HML_FIND::~TForm_DLG_HML_FIND()
{
    // The dataset is a child of the dialog created before the grid, so Qt may delete it first; the
    // grid must not point to it by then.
    m_ui->DBGrid_HML->SetDataSource(nullptr);
}

QLineEdit* TForm_DLG_HML_FIND::Edit_HML_Suche() const
{
    return m_ui->Edit_HML_Suche;
}

TZorvDevDbGrid* TForm_DLG_HML_FIND::DBGrid_HML() const
{
    return m_ui->DBGrid_HML;
}

void TForm_DLG_HML_FIND::LoadPositions(const QString& akId)
{
    // The grid is detached while the dataset is closed and reopened with the new command.
    m_ui->DBGrid_HML->SetDataSource(nullptr);
    m_positions->close();
    m_positions->setCommandText(SqlRemedyPositions(akId));
    m_positions->open();
    m_ui->DBGrid_HML->SetDataSource(m_positions);
    // A repeated load reuses the existing link instead of adding a second one to the same label.
    if (!m_ui->DBText_Bezeichnung->findChild<FieldLink*>())
        new FieldLink(m_ui->DBText_Bezeichnung, m_positions, QStringLiteral("Bezeichnung_bei_KK"),
                      m_ui->DBText_Bezeichnung);
    // Applies a text already typed to the newly read rows.
    SearchTextChanged(m_ui->Edit_HML_Suche->text());
}

void TForm_DLG_HML_FIND::SearchTextChanged(const QString& text)
{
    // Ignores typing before the first load, and calls that arrive while a filter is being set.
    if (m_filtering || !m_positions->active())
        return;
    ScopedValue<bool> filtering(m_filtering, true);
    // Tested before trimming: a text of blanks alone still sets a filter, but its empty part is
    // contained in every designation.
    if (text.isEmpty()) {
        m_positions->setFiltered(false);
        return;
    }
    // Quotes and percent signs are part of the text, not of a pattern.
    const QString part = text.trimmed();
    m_positions->setFilterFunction([part](const Dataset& rows) {
        return rows.fieldByName(QStringLiteral("Bezeichnung_bei_KK")).asString().contains(part, Qt::CaseInsensitive);
    });
    m_positions->setFiltered(true);
    // Moves to the first remaining row, so accepting straight after typing takes the top match.
    m_positions->first();
}

int TForm_DLG_HML_FIND::SelectedPosition() const
{
    // A search without matches leaves the dataset empty, and the caller then gets 0.
    if (!m_positions->active() || m_positions->isEmpty())
        return 0;
    return m_positions->fieldByName(QStringLiteral("Positionsnummer")).asInteger();
}

/*
 * Shows the raised errors in a grid and lets the user tick away those that do not block billing.
 * AddError collects them first; Execute then builds the rows, and each tick cell carries a pointer
 * to its error. A click writes the tick back into that error and recounts, so the OK button
 * follows the model and not the grid.
 */
#include "billing/check/errors_dialog.h"

#include "components/gridcollection/grid_collection.h"
#include "data/core/dialogs.h"
#include "ui_errors_dialog.h"

TForm_Errors::TForm_Errors(QWidget* parent) : QDialog(parent), m_ui(std::make_unique<Ui::TForm_Errors>())
{
    m_ui->setupUi(this);
    TZorvDevGridCollection* grids = m_ui->ZorvDevGridCollection;
    grids->SetRowHeight(18);
    grids->SetMargin(0);
    grids->SetSpace(0);
    grids->SetMouseHover(true);
    grids->OnCellClick = [this](QObject*, TGridCell* cell) { ZorvDevGridCollectionCellClick(cell); };
    grids->OnLockedCheckboxClick = [this](QObject*, TGridCell*, bool& allow) {
        ZorvDevGridCollectionLockedCheckboxClick(allow);
    };
    // The list can be neither closed nor left collapsed.
    grids->OnGridCloseQuery = [](QObject*, bool& mayClose) { mayClose = false; };
    grids->OnGridCollapsed = [grids](QObject*) { grids->ExpandAll(); };
    connect(m_ui->Button_OK, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_ui->Button_Abort, &QPushButton::clicked, this, &QDialog::reject);
}

// Defined here because the header only declares the Ui class, and the unique_ptr needs the
// complete type to delete it.
TForm_Errors::~TForm_Errors() = default;

TZorvDevGridCollection* TForm_Errors::ZorvDevGridCollection() const
{
    return m_ui->ZorvDevGridCollection;
}

QPushButton* TForm_Errors::Button_OK() const
{
    return m_ui->Button_OK;
}

QPushButton* TForm_Errors::Button_Abort() const
{
    return m_ui->Button_Abort;
}

bool TForm_Errors::Execute()
{
    // Counted before FillGrid marks the notices as ignored, so a list holding nothing but notices
    // is still shown once. A second call would return at once.
    if (CountOpenErrors() == 0)
        return true;
    FillGrid();
    UpdateOkButton();
    return RunModal(*this) == QDialog::Accepted;
}

void TForm_Errors::FillGrid()
{
    // A second fill would double the rows. Errors added after the first one get no row, so they
    // must all be added before the dialog is executed.
    if (m_filled)
        return;
    m_filled = true;
    TGridControl* grid = nullptr;
    for (int c = 0; c < m_errors.CategoryCount(); ++c) {
        TCheckArErrorCategory& category = m_errors.Category(c);
        if (category.CountErrors() == 0)
            continue;
        // Created at the first category that has something open, so the grid never stands there
        // empty.
        if (!grid) {
            grid = m_ui->ZorvDevGridCollection->AddGrid(m_gridCaption);
            grid->AddColumn(QStringLiteral("Fehlerart"), 150);
            grid->AddColumn(QStringLiteral("X"), 24, QStringLiteral("Klicken um diese Meldung zu ignorieren"),
                            gcaCenter, false);
            grid->AddColumn(QStringLiteral("Warnung oder Fehler"), 10, QStringLiteral("Fehlerbeschreibung"), gcaCenter,
                            true);
            grid->SetTitleTextColor(Qt::red);
            grid->SetGridHeaderColor(QColor(255, 251, 240)); // cream
        }
        for (int e = 0; e < category.ErrorCount(); ++e) {
            TCheckArError& error = category.Error(e);
            TGridRow* row = grid->AddRowEx(false);
            // Only the first row of a category carries its caption; the rows below stay blank and
            // read as one block.
            row->AddCell(gckText, e == 0 ? category.Caption() : QString());
            TGridCell* tick = row->AddCell(gckCheckBox, QStringLiteral("X"));
            // The cell does not own the error. The pointer holds because m_errors keeps each error
            // in its own allocation for as long as the form lives.
            tick->SetData(&error);
            switch (error.Severity()) {
            case 1:
                tick->SetChecked(gcsChecked);
                // The mark must go along with the tick: the tick alone would leave the notice open
                // and the OK button disabled.
                error.SetIgnored(true);
                break;
            case 3:
                tick->SetChecked(gcsLocked);
                break;
            default:
                tick->SetChecked(gcsUnchecked);
                break;
            }
            row->AddCell(gckText, error.Text());
        }
    }
    m_ui->ZorvDevGridCollection->ArrangeGrids();
}

void TForm_Errors::UpdateOkButton()
{
    m_ui->Button_OK->setEnabled(CountOpenErrors() == 0);
}

void TForm_Errors::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    m_ui->ZorvDevGridCollection->ArrangeGrids();
}

void TForm_Errors::ZorvDevGridCollectionCellClick(TGridCell* cell)
{
    // Clicks on text cells arrive here as well, and only a tick cell carries an error to cast to.
    if (!cell || cell->Kind() != gckCheckBox || !cell->Data())
        return;
    static_cast<TCheckArError*>(cell->Data())->SetIgnored(cell->State() == gcsChecked);
    UpdateOkButton();
}

void TForm_Errors::ZorvDevGridCollectionLockedCheckboxClick(bool& allow)
{
    // Refusing the change keeps the error unignored, so OK stays disabled as long as it is in the
    // list.
    allow = false;
    Dialogs().message(DlgType::Warning, {},
                      QStringLiteral("Diese Warnung können sie nicht ignorieren da die Abrechnung sonst vom "
                                     "Kostenträger abgelehnt wird!"),
                      DlgButton::Abort);
}

/*
 * Shows the worth of the selected cases and asks whether the run goes on. The constructor sets up
 * the form with an empty model, and LoadDetails then fills the grid and the sum from the same
 * rows, so call it before showing the dialog. The dialog's result is the answer.
 */
#include "billing/run/details/billing_details_dialog.h"

#include <QHeaderView>
#include <QKeyEvent>

#include "billing/run/details/billing_details.h"
#include "ui_billing_details_dialog.h"

TForm_DLG_VO_Abrechnungsdetails::TForm_DLG_VO_Abrechnungsdetails(QWidget* parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::TForm_DLG_VO_Abrechnungsdetails>()),
      m_model(new BillingDetailsModel(this))
{
    // The widgets exist only after setupUi, so everything below has to follow it.
    m_ui->setupUi(this);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    m_ui->ZorvDevDbGrid_VO_ARDetails->setModel(m_model);
    m_ui->ZorvDevDbGrid_VO_ARDetails->verticalHeader()->hide();
    m_ui->ZorvDevDbGrid_VO_ARDetails->horizontalHeader()->setStretchLastSection(true);
    connect(m_ui->BitBtn_OK, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_ui->BitBtn_Abort, &QPushButton::clicked, this, &QDialog::reject);
}

// Defined here because deleting m_ui needs the complete Ui class, which the header only declares.
TForm_DLG_VO_Abrechnungsdetails::~TForm_DLG_VO_Abrechnungsdetails() = default;

bool TForm_DLG_VO_Abrechnungsdetails::LoadDetails(DbConnection& db, const std::vector<std::pair<QString, int>>& cases)
{
    // Without cases the grid and the sum stay as they were.
    if (cases.empty())
        return false;
    m_model->setRows(LoadBillingDetails(db, cases));
    m_ui->Label_SumGRW->setText(SumGRW(m_model->rows()).format(QStringLiteral(",0.00 EUR")));
    // The widths follow the contents, so the rows have to be in the model first.
    m_ui->ZorvDevDbGrid_VO_ARDetails->resizeColumnsToContents();
    return true;
}

void TForm_DLG_VO_Abrechnungsdetails::keyPressEvent(QKeyEvent* event)
{
    // Esc answers OK, as the default button does.
    if (event->key() == Qt::Key_Escape) {
        // QDialog would reject on Esc, so the key must not reach the base class.
        accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

QTableView* TForm_DLG_VO_Abrechnungsdetails::ZorvDevDbGrid_VO_ARDetails() const
{
    return m_ui->ZorvDevDbGrid_VO_ARDetails;
}
QLabel* TForm_DLG_VO_Abrechnungsdetails::Label_SumGRW() const
{
    return m_ui->Label_SumGRW;
}
QPushButton* TForm_DLG_VO_Abrechnungsdetails::BitBtn_OK() const
{
    return m_ui->BitBtn_OK;
}
QPushButton* TForm_DLG_VO_Abrechnungsdetails::BitBtn_Abort() const
{
    return m_ui->BitBtn_Abort;
}

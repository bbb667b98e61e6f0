/*
 * Collects one search text, for the activities or for the remarks, and starts the module's search
 * with it. The dialog holds no result: both texts go to the module, whose action does the rest,
 * and closing it by the other button leaves the module's texts as they were.
 */
#include "staff/timesheet/azn_extra_filter_dialog.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "staff/timesheet/dm_azn.h"
#include "ui_azn_extra_filter_dialog.h"

TFORM_AZN_ZUSATZFILTER::TFORM_AZN_ZUSATZFILTER(TDM_AZN& dm, QWidget* parent)
    : AznDialog(parent), m_ui(std::make_unique<Ui::TFORM_AZN_ZUSATZFILTER>()), m_dm(dm)
{
    m_ui->setupUi(this);
    // Typing starts in the activities, not on the close button above them.
    m_ui->Edit_Taetigkeit->setFocus();
    for (QLineEdit* edit : {m_ui->Edit_Taetigkeit, m_ui->Edit_Bemerkung})
        connect(edit, &QLineEdit::textChanged, this, &TFORM_AZN_ZUSATZFILTER::abgleichen);
    connect(m_ui->Button_Schliessen, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_ui->Button_SucheStarten, &QPushButton::clicked, this, [this] {
        // The module must hold the new texts by the time its action runs.
        m_dm.SetZusatzTexte(m_ui->Edit_Taetigkeit->text(), m_ui->Edit_Bemerkung->text());
        m_dm.Action_Suche()->trigger();
        accept();
    });
}

// Defaulted here, where the Ui class is complete, as unique_ptr needs that to delete the form.
TFORM_AZN_ZUSATZFILTER::~TFORM_AZN_ZUSATZFILTER() = default;

QLineEdit* TFORM_AZN_ZUSATZFILTER::Edit_Taetigkeit() const
{
    return m_ui->Edit_Taetigkeit;
}

QLineEdit* TFORM_AZN_ZUSATZFILTER::Edit_Bemerkung() const
{
    return m_ui->Edit_Bemerkung;
}

QPushButton* TFORM_AZN_ZUSATZFILTER::Button_SucheStarten() const
{
    return m_ui->Button_SucheStarten;
}

void TFORM_AZN_ZUSATZFILTER::abgleichen()
{
    // One of the two texts at a time.
    const bool taetigkeit = !m_ui->Edit_Taetigkeit->text().isEmpty();
    const bool bemerkung = !m_ui->Edit_Bemerkung->text().isEmpty();
    // A filled field locks the other one: text in the activities disables the remarks until it is
    // cleared. With both empty, both are open.
    m_ui->Edit_Bemerkung->setEnabled(!taetigkeit);
    m_ui->Label_Bemerkung->setEnabled(!taetigkeit);
    m_ui->Edit_Taetigkeit->setEnabled(!bemerkung);
    m_ui->Label_Taetigkeit->setEnabled(!bemerkung);
}

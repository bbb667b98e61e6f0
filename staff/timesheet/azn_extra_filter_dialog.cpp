#include "staff/timesheet/azn_extra_filter_dialog.h"

#include <QAction>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "staff/timesheet/dm_azn.h"

TFORM_AZN_ZUSATZFILTER::TFORM_AZN_ZUSATZFILTER(TDM_AZN& dm, QWidget* parent)
    : AznDialog(parent), m_dm(dm), m_taetigkeitLabel(new QLabel(QStringLiteral("Tätigkeiten:"), this)),
      m_taetigkeit(new QLineEdit(this)), m_bemerkungLabel(new QLabel(QStringLiteral("Bemerkungen:"), this)),
      m_bemerkung(new QLineEdit(this)), m_starten(new QPushButton(QStringLiteral("Suche starten"), this))
{
    setObjectName(QStringLiteral("FORM_AZN_ZUSATZFILTER"));
    setWindowTitle(QStringLiteral("Zusatzfilter"));
    m_taetigkeit->setObjectName(QStringLiteral("Edit_Taetigkeit"));
    m_bemerkung->setObjectName(QStringLiteral("Edit_Bemerkung"));
    m_starten->setObjectName(QStringLiteral("Button_SucheStarten"));
    m_starten->setAutoDefault(false);

    auto* layout = new QVBoxLayout(this);
    auto* toolbar = new QHBoxLayout;
    auto* schliessen = new QPushButton(QStringLiteral("Schließen"), this);
    schliessen->setObjectName(QStringLiteral("Button_Schliessen"));
    schliessen->setAutoDefault(false);
    toolbar->addWidget(schliessen);
    toolbar->addStretch();
    layout->addLayout(toolbar);
    auto* suchen = new QGroupBox(QStringLiteral("Suchen in:"), this);
    auto* grid = new QGridLayout(suchen);
    grid->addWidget(m_taetigkeitLabel, 0, 0);
    grid->addWidget(m_taetigkeit, 0, 1);
    grid->addWidget(m_bemerkungLabel, 1, 0);
    grid->addWidget(m_bemerkung, 1, 1);
    grid->addWidget(m_starten, 2, 1, Qt::AlignRight);
    layout->addWidget(suchen);
    resize(380, 160);

    for (QLineEdit* edit : {m_taetigkeit, m_bemerkung})
        connect(edit, &QLineEdit::textChanged, this, &TFORM_AZN_ZUSATZFILTER::abgleichen);
    connect(schliessen, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_starten, &QPushButton::clicked, this, [this] {
        m_dm.SetZusatzTexte(m_taetigkeit->text(), m_bemerkung->text());
        m_dm.Action_Suche()->trigger();
        accept();
    });
}

TFORM_AZN_ZUSATZFILTER::~TFORM_AZN_ZUSATZFILTER() = default;

void TFORM_AZN_ZUSATZFILTER::abgleichen()
{
    // One of the two texts at a time.
    const bool taetigkeit = !m_taetigkeit->text().isEmpty();
    const bool bemerkung = !m_bemerkung->text().isEmpty();
    m_bemerkung->setEnabled(!taetigkeit);
    m_bemerkungLabel->setEnabled(!taetigkeit);
    m_taetigkeit->setEnabled(!bemerkung);
    m_taetigkeitLabel->setEnabled(!bemerkung);
}

/*
 * Lays out a one-row header with an enlarged bold person label on the left and the address label
 * beside it. SetKunde fills both labels, and the frame keeps no other customer state.
 */
#include "customers/card/customer_kompakt.h"

#include <QHBoxLayout>
#include <QLabel>

TFRAME_Kunde_Kompakt::TFRAME_Kunde_Kompakt(QWidget* parent)
    : QFrame(parent), m_person(new QLabel(this)), m_anschrift(new QLabel(this))
{
    setFrameShape(QFrame::StyledPanel);
    m_person->setObjectName(QStringLiteral("Label_Person"));
    m_anschrift->setObjectName(QStringLiteral("Label_Anschrift"));
    QFont bold = m_person->font();
    bold.setBold(true);
    // Scales the label's own font size, so 10 points become 12.
    bold.setPointSizeF(bold.pointSizeF() * 1.2);
    m_person->setFont(bold);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(6, 3, 6, 3);
    layout->addWidget(m_person);
    layout->addSpacing(24);
    layout->addWidget(m_anschrift);
    layout->addStretch(1);
}

void TFRAME_Kunde_Kompakt::SetKunde(const QString& person, const QString& anschrift)
{
    m_person->setText(person);
    // The address lines are separated by "\n\r"; a label wants one line break.
    QString lines = anschrift;
    // replace changes the string in place, hence the copy of the const argument.
    m_anschrift->setText(lines.replace(QStringLiteral("\n\r"), QStringLiteral("\n")));
}

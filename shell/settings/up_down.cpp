/*
 * Pairs two arrow buttons with a line edit that is owned elsewhere. A click goes through step,
 * which takes the number from the edit, and SetPosition, which limits it and writes it back.
 */
#include "shell/settings/up_down.h"

#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

TUpDown::TUpDown(QWidget* parent) : QWidget(parent), m_up(new QToolButton(this)), m_down(new QToolButton(this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (QToolButton* button : {m_up, m_down}) {
        button->setFixedSize(16, 11);
        // Holding a button down repeats clicked, and with it step.
        button->setAutoRepeat(true);
        // The edit keeps the focus; the keyboard changes the number there.
        button->setFocusPolicy(Qt::NoFocus);
        layout->addWidget(button);
    }
    m_up->setArrowType(Qt::UpArrow);
    m_down->setArrowType(Qt::DownArrow);
    connect(m_up, &QToolButton::clicked, this, [this] { step(1); });
    connect(m_down, &QToolButton::clicked, this, [this] { step(-1); });
}

void TUpDown::SetAssociate(QLineEdit* edit)
{
    m_edit = edit;
}

void TUpDown::SetRange(int min, int max)
{
    m_min = min;
    // A maximum below the minimum is raised to it: SetRange(5, 3) allows only 5.
    m_max = std::max(min, max);
    m_position = std::clamp(m_position, m_min, m_max);
}

void TUpDown::SetPosition(int position)
{
    m_position = std::clamp(position, m_min, m_max);
    // Equal text is left alone, since setText would move the cursor and drop the selection.
    if (m_edit && m_edit->text() != QString::number(m_position))
        m_edit->setText(QString::number(m_position));
}

void TUpDown::step(int delta)
{
    // The edit may have been typed into since the last click.
    bool ok = false;
    const int shown = m_edit ? m_edit->text().trimmed().toInt(&ok) : m_position;
    // With 12 typed and position 5, a click up gives 13. Empty or non-numeric text falls back to
    // the position and gives 6.
    SetPosition((ok ? shown : m_position) + delta);
}

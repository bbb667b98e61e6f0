/*
 * Maps the control's three alignment values onto Qt's alignment flags, with the text kept
 * vertically centred.
 */
#include "components/softedit/soft_edit.h"

TZorvSoftEdit::TZorvSoftEdit(QWidget* parent) : QLineEdit(parent)
{
    QLineEdit::setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
}

void TZorvSoftEdit::SetAlignment(TAlignment alignment)
{
    // The constructor has already applied the initial left alignment, so this holds from the first
    // call.
    if (alignment == m_alignment)
        return;
    m_alignment = alignment;
    Qt::Alignment horizontal = Qt::AlignLeft;
    if (alignment == taRightJustify)
        horizontal = Qt::AlignRight;
    else if (alignment == taCenter)
        horizontal = Qt::AlignHCenter;
    QLineEdit::setAlignment(horizontal | Qt::AlignVCenter);
}

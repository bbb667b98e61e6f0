/*
 * Sets up the grey scroll area and its initially empty content widget, which the stacking code
 * sizes itself.
 */
#include "components/common/stack_area.h"

#include <QScrollBar>

StackArea::StackArea(QWidget* parent) : QScrollArea(parent)
{
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setLineWidth(1);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Otherwise the scroll area would override the content size that ArrangeStack sets.
    setWidgetResizable(false);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(199, 200, 201));
    setPalette(pal);
    viewport()->setBackgroundRole(QPalette::Window);
    viewport()->setAutoFillBackground(true);
    m_content = new QWidget;
    m_content->setAutoFillBackground(true);
    m_content->resize(0, 0);
    setWidget(m_content);
}

int StackArea::ClientWidth() const
{
    // Uses the bar's size hint, which holds even before the bar is laid out.
    return width() - 2 * frameWidth() - verticalScrollBar()->sizeHint().width();
}

/*
 * Tests whether a panel can take the focus and finds its first usable child.
 */
#include "components/panels/panel_focus.h"

#include <QWidget>

bool PanelCanFocus(const QWidget* panel)
{
    return panel->isVisible() && panel->isEnabled() && panel->focusPolicy() != Qt::NoFocus;
}

void FocusFirstChildOf(QWidget* panel)
{
    // The focus chain is a ring; the walk stops at the first widget outside the panel.
    for (QWidget* w = panel->nextInFocusChain(); w && w != panel && panel->isAncestorOf(w); w = w->nextInFocusChain()) {
        if (w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus)) {
            w->setFocus(Qt::TabFocusReason);
            return;
        }
    }
}

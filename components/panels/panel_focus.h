#pragma once

class QWidget;

// Focus chores shared by the collapsible panels.

// The panel itself may take the focus: shown, enabled and focusable.
bool PanelCanFocus(const QWidget* panel);
// Gives the focus to the first control inside the panel that takes it by Tab.
void FocusFirstChildOf(QWidget* panel);

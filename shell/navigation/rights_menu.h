#pragma once

class QAction;
class QWidget;

// Gives every popup menu of a form or frame, at the top, the entry that opens the object-rights
// editor for that form or frame. The entry takes caption, enabled and visible state from
// `source` ("Dialog Rechteverwaltung laden"). A form or frame without a menu gets one as its
// context menu. Menus of forms or frames nested inside it are left to them; a menu that has the
// entry keeps one.
void AddRightsMenuItems(QWidget* formOrFrame, QAction* source);

// Shows the object-rights editor for the owner; when it was saved, the owner's
// "Action_RefreshAfterRights" runs (when it has one).
void ShowObjectRightsDialog(QWidget* owner);

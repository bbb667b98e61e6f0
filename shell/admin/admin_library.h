#pragma once

class QAction;
class SessionHost;
class QWidget;

// The administration of users and the opening of a further location. The program registers the
// frames and the user cards the record openers reach once at start-up; the main window hands over
// its "Standort öffnen" action.
void RegisterAdministrationFrames();
// Connects and shows the action; it opens the location dialog of the window's current user.
void ConnectOpenStandortAction(QAction* action, SessionHost& window, QWidget* dialogParent);

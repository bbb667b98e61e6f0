#pragma once

#include <QImage>
#include <QMainWindow>
#include <QString>

#include "shell/window/main_window_services.h"
#include "shell/window/session_host.h"

class QAction;
class QMenu;
class QTreeWidget;
class TFRAME_DEFAULT;
class TZorvDevSecureObjects;

// The main window as its own parts see it (navigation, record openers, favourites, info panels,
// card readers, the signature pad): its services and session, and the actions, trees and status
// panels of the window. The main window implements it; the parts never include the window itself.
class MainWindowHost : public QMainWindow, public MainWindowServices, public SessionHost {
    Q_OBJECT
public:
    using QMainWindow::QMainWindow;

    // The window's action of that object name; nullptr when there is none.
    virtual QAction* action(const char* name) const = 0;
    // The frames of the current location's manager: the current one, or nullptr.
    virtual TFRAME_DEFAULT* CurrentFrame() const = 0;
    virtual TZorvDevSecureObjects* SecObjList() const = 0;
    // The round main button's menu.
    virtual QMenu* MVMenu() const = 0;
    virtual QTreeWidget* TreeView_Navigation() const = 0;
    virtual QTreeWidget* TreeView_Administration() const = 0;
    // Widens the side bar (up to half the window) until every node of the navigation and
    // administration trees shows whole; a side bar the user made wider stays.
    virtual void FitSideBarToTrees() = 0;
    // Status bar panels: 0 progress texts, 1 member-card reader, 2 insurance-card reader, 3 signatures.
    virtual void ShowStatusPanel(int panel, const QString& text) = 0;
    // A progress text in panel 0, with a short pause so that it can be read.
    virtual void ShowStatusProgress(const QString& text) = 0;
    virtual QImage SignaturePadBackground() const = 0;
    // An insurance number handed over by an error notice: the customers holding it are listed.
    virtual void InsuranceNoMessage(const QString& sender, const QString& insuranceNo) = 0;
    virtual void ShowStaffCalendar() = 0;

Q_SIGNALS:
    // The window was shown after the login (favourites, navigation, news plug in here).
    void formShown();
    // Another user took over (navigation and favourites are rebuilt for the new user).
    void userSwitched();
};

#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>

#include "shell/navigation/navigation_table.h"

class MainWindowHost;
class QAction;
class QMenu;
class QTreeWidget;
class QTreeWidgetItem;
class TFRAME_DEFAULT;
class TZorvBenutzerClass;
class TZorvDevSecureObjects;

// How a user reaches a screen: the main window's navigation actions, the navigation and
// administration trees built from what the user's group may see, and the frames the actions open
// in the current location's frame manager.
//
// An action is offered (visible) when the library that serves it is part of the program, and
// enabled when, in addition, the user's rights allow it: an entry the rights keep out of the tree
// disables its action as well, so neither a key nor a favourite opens what the tree hides. Actions
// without an entry are registered with the window's rights object themselves.
class TNavigation : public QObject {
    Q_OBJECT
public:
    explicit TNavigation(MainWindowHost& window);
    ~TNavigation() override;

    // Empties both trees, adds the group nodes, registers and applies the entries and removes the
    // groups that stayed empty.
    void BuildNavigationTree();
    // Registers the entries offered to the current user and applies the group's rights; true when
    // the rights object holds anything.
    bool RegisterNavigationRights();
    // "Dialog Rechteverwaltung laden" and "Menüpunkt Rechteverwaltung" for the current user.
    void UpdateRightsActions();
    // Opens the frame of a table row; the frame name may differ from the row's (numbered windows).
    bool OpenFrame(const FrameOpener& opener, const QString& frameName);
    // Course attendance: "FRAME_Kursanwesenheit_1", or with `further` (Ctrl held) the next number.
    void ShowKursAnwesenheit(bool further);
    int KursAnwesenheitCounter() const { return m_kursAnwesenheitCounter; }
    // F3: the customer overview, with the focus in its search edit.
    void ShowKundenuebersichtAndFocus();
    void ShowMeldungsliste();
    void NewDokumentKunde();
    void ShowOrteverwaltung();

    // The frame the overview of that name was opened as last (it may belong to another location).
    TFRAME_DEFAULT* GlobalFrameReference(const QString& frameName) const;
    QTreeWidgetItem* GroupNode(NavGroup group) const { return m_groups.value(group); }
    // Whether the library that serves the action is part of the program.
    bool ActionAvailable(const QString& actionName) const;

protected:
    // Enter in a tree runs the selected entry.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void createActions();
    QAction* makeAction(const char* name, const QString& caption, const char* shortcut = nullptr);
    void setUpTree(QTreeWidget* tree);
    void runOpener(const char* actionName);
    void afterOpen(const FrameOpener& opener, TFRAME_DEFAULT* frame, bool isNew);
    void registerCommandActions();
    // Whether the entry is registered for the user at all (their group's rights decide after that);
    // geld: the user holds the money right.
    bool offered(const NavigationEntry& entry, const TZorvBenutzerClass& user, bool geld) const;
    // Entry actions follow their entry; no action of a library that is not there is offered.
    void applyAvailability();
    static void pruneEmptyGroups(QTreeWidget* tree);

    MainWindowHost& m_window;
    TZorvDevSecureObjects* m_secObjList;
    // The trees' popup menu, one of the main window's own menus.
    QMenu* m_treeMenu = nullptr;
    QHash<NavGroup, QTreeWidgetItem*> m_groups;
    QHash<QString, QPointer<TFRAME_DEFAULT>> m_references;
    int m_kursAnwesenheitCounter = 1;
    bool m_commandActionsRegistered = false;
};

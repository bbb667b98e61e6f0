#pragma once

#include <span>

// The navigation of the main window as data: the group nodes of both trees, the entries under
// rights control (named by their three-letter rights code) and the screens the actions open.

enum class NavGroup {
    Kunden,
    Kursverwaltung,
    Dokumente,
    Aerzte,
    Krankenkassen,
    Verwaltung,
    Controlling,
    Mitarbeiter,
    Heilmittelkatalog,
    Verordnungen,
    Vertraege,
    Benutzer,
    Standorte,
    Etiketten,
};

enum class NavTree { Navigation, Administration };

struct NavigationRoot {
    NavGroup group;
    const char* caption;
    NavTree tree;
    // Sub-groups hang below "Verwaltung".
    bool belowVerwaltung;
};

// Who is offered an entry (the group's rights decide after that).
enum class NavOffer {
    GroupRights,
    // Users holding the right to change the billing management.
    Abrechnungsmanagement,
    Administrators,
};

struct NavigationEntry {
    const char* code;
    const char* caption;
    const char* action;
    NavGroup parent;
    NavOffer offer;
};

// What an opener does once its frame is open.
enum class AfterOpen {
    Nothing,
    // Opens its list query (named in `dataset`).
    OpenQuery,
    // The course plan's scheduler scrolls to the server's hour when the frame is new.
    ScrollSchedulerWhenNew,
    // Runs the frame's "Action_Search" while `dataset` is closed.
    SearchWhenClosed,
    // InitFrame, then the focus into the search edit "Edit_Suchen".
    InitFrameAndFocusSearch,
    // SelfLoadingListFrame::OpenList(0) while `dataset` is closed.
    OpenListWhenClosed,
    // SelfLoadingListFrame::RefreshList while `dataset` is closed.
    RefreshListWhenClosed,
    // ExtRefresh.
    Refresh,
    // ExtRefresh while `dataset` is closed.
    RefreshWhenClosed,
};

struct FrameOpener {
    const char* action;
    const char* caption;
    const char* frameName;
    const char* frameClass;
    // nullptr: the frame opens without a node under "Aktive Vorgänge".
    const char* nodeCaption;
    AfterOpen after;
    const char* dataset;
    // Other screens find the frame of the location where it was opened last.
    bool keepReference;
};

std::span<const NavigationRoot> NavigationRoots();
std::span<const NavigationEntry> NavigationEntries();
std::span<const FrameOpener> FrameOpeners();
// nullptr for an action that opens no frame of the table.
const FrameOpener* FindFrameOpener(const char* action);

// The course attendance opens numbered windows; the day list sits first in the tree.
inline constexpr const char* kKursAnwesenheitAction = "Action_Show_Frame_KursAnwesenheit";
inline constexpr const char* kTageslisteAction = "Action_ShowHideTagesListe";

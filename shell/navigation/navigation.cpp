/*
 * Creates the navigation commands, builds the navigation and administration trees for the
 * logged-in user, and opens the frames behind them. The constructor makes the actions first; when
 * the window is shown or the user switches, BuildNavigationTree draws the groups, registers the
 * entries the user is offered, applies the group's rights and prunes empty groups. What can be
 * used depends on two things kept apart: whether the needed library or service is there
 * (ActionAvailable), and what the user may do (offered and the secure-object list). A triggered
 * opener action runs through runOpener, OpenFrame and afterOpen, which does the frame's first
 * loading. The actions are shared by name with the main window, so menus, trees and shortcuts all
 * meet the same enabled and visible flags.
 */
#include "shell/navigation/navigation.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QStyle>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QWidget>

#include <cstring>
#include <vector>

#include "components/panels/panel_image_list.h"
#include "components/scheduler/scheduler.h"
#include "data/core/db_connection.h"
#include "data/core/db_error.h"
#include "data/core/dialogs.h"
#include "data/core/widget_helpers.h"
#include "data/dataset/dataset.h"
#include "data/session/global_lookup.h"
#include "data/session/helper_class.h"
#include "data/session/login_check.h"
#include "data/session/secure_objects.h"
#include "data/session/standorte.h"
#include "shell/frames/frame_default.h"
#include "shell/frames/frame_gate.h"
#include "shell/frames/frame_manager.h"
#include "shell/frames/frame_registry.h"
#include "shell/frames/nav_node.h"
#include "shell/frames/screen_boundary.h"
#include "shell/navigation/business_services.h"
#include "shell/navigation/frame_interfaces.h"
#include "shell/session/session_context.h"
#include "shell/window/main_window_host.h"

namespace {
// These are indexes into the list that navigationTreeImages fills: closed folder 0, open folder 1,
// file 2. Changing the order there means changing them here.
constexpr int kGroupImage = 0;
constexpr int kGroupSelectedImage = 1;
constexpr int kEntryImage = 2;

const QString kMeldungslisteName = QStringLiteral("FRAME_AuswahlCheckIN");

// Actions that open a record frame: offered when that frame's library is there.
struct RecordAction {
    const char* action;
    const char* frameClass;
};
constexpr RecordAction kRecordActions[] = {
    {"Action_New_Kunde", "TFRAME_Kundenstammdaten_ZorvDevCtrl"},
    {"Action_NewDokumentKunde", "TFRAME_Kundenstammdaten_ZorvDevCtrl"},
    {"Action_New_Arzt", "TFRAME_AerzteStammdaten_ZorvDevCtrl"},
    {"Action_New_Mitarbeiter", "TFRAME_DEFAULT_MITARBEITER_FORM"},
    {"Action_New_User", "TFRAME_DEFAULT_ADMIN_USER_ZorvDevCtrl"},
    {"Action_ShowMAKalender", "TFRAME_Kalender_MA"},
};

// Reached by keys, favourites and other screens; under rights control as actions of their own.
constexpr const char* kCommandActions[] = {
    "Action_ShowHideTagesListe",
    "Action_ShowHideMeldungsliste",
    "Action_Orteverwaltung",
    "Action_ShowFrameControlling",
    "Action_Show_FRAME_AZN",
    "Action_ShowMAKalender",
    "Action_Show_FRAME_HMK_Leistungsuebersicht",
    "Action_Show_Form_HMK_New",
    "Action_Show_Frame_HMK_KKLeistungen_Uebersicht",
    "Action_NewDokumentKunde",
};

// Screens without a node of their own that go with an entry's right. The controlling shows every
// contract customer's bank data: it is for those who may bill contracts, and so holds the money
// right as "Rechnungen" does.
struct FollowingAction {
    const char* action;
    const char* follows;
};
constexpr FollowingAction kFollowingActions[] = {
    {"Action_ShowFrameControlling", "Action_Load_Vertraege_Rechnungen"},
};

// The screens of the money right: those of its entries and those that follow them.
QStringList moneyFrameClasses()
{
    // Goes from screen codes to actions and from actions to frame classes. The entries' actions
    // must be collected before the following ones, because a following action joins only when the
    // action it follows is already in the list.
    QStringList actions;
    for (const NavigationEntry& entry : NavigationEntries()) {
        if (MoneyScreenCodes().contains(QLatin1String(entry.code)))
            actions << QLatin1String(entry.action);
    }
    for (const FollowingAction& following : kFollowingActions) {
        if (actions.contains(QLatin1String(following.follows)))
            actions << QLatin1String(following.action);
    }
    QStringList classes;
    for (const FrameOpener& opener : FrameOpeners()) {
        if (actions.contains(QLatin1String(opener.action)))
            classes << QLatin1String(opener.frameClass);
    }
    return classes;
}

// A dataset that the frame doesn't have counts as closed, so the "WhenClosed" steps of afterOpen
// then run at every opening.
bool isClosed(const TFRAME_DEFAULT* frame, const char* datasetName)
{
    const auto* dataset = frame->findChild<Dataset*>(QLatin1String(datasetName));
    return !dataset || !dataset->active();
}

// Accepts nullptr, so callers can pass a frame that may not have opened.
void focusSearchEdit(const TFRAME_DEFAULT* frame)
{
    auto* edit = frame ? frame->findChild<QLineEdit*>(QStringLiteral("Edit_Suchen")) : nullptr;
    if (edit && edit->isEnabled() && edit->isVisible())
        edit->setFocus();
}

PanelImageList* navigationTreeImages(QTreeWidget* tree)
{
    QStyle* s = tree->style();
    auto* images = new PanelImageList(QSize(16, 16), tree);
    for (QStyle::StandardPixmap p : {QStyle::SP_DirClosedIcon, QStyle::SP_DirOpenIcon, QStyle::SP_FileIcon})
        images->Add(s->standardIcon(p).pixmap(16, 16));
    return images;
}
} // namespace

// The order matters: createActions comes before applyAvailability, which looks the actions up by
// name and uses them at once. Action_AddFavNodeAction is not made here, so the window has to bring
// it along.
TNavigation::TNavigation(MainWindowHost& window) : QObject(&window), m_window(window), m_secObjList(window.SecObjList())
{
    setObjectName(QStringLiteral("Navigation"));
    // The money right is asked live where its screens load and save, not only when the tree is built.
    SetGuardedFrames(moneyFrameClasses(), [] { return Session().may(Right::UseMoneyScreens); });
    createActions();
    m_treeMenu = new QMenu(&m_window);
    m_treeMenu->setObjectName(QStringLiteral("PopupMenu_TreeView_NavUserAdmin"));
    m_treeMenu->addAction(m_window.action("Action_AddFavNodeAction"));
    setUpTree(m_window.TreeView_Navigation());
    setUpTree(m_window.TreeView_Administration());
    // This class adds the entries' nodes only in RegisterNavigationRights. An entry without a node
    // is left disabled here, so the tree's commands stay off until the first build.
    applyAvailability();
    connect(&m_window, &MainWindowHost::formShown, this, [this] {
        BuildNavigationTree();
        UpdateRightsActions();
    });
    connect(&m_window, &MainWindowHost::userSwitched, this, [this] {
        BuildNavigationTree();
        UpdateRightsActions();
    });
}

TNavigation::~TNavigation()
{
    // The guard is set through a free function and not on this object, so it would outlast the
    // navigation if it were not withdrawn here.
    SetGuardedFrames({}, {});
}

// Returns the window's action of that name or makes one. An existing action keeps its own caption
// and shortcut, and the arguments are ignored; callers then connect their handler in addition to
// whatever is already connected.
QAction* TNavigation::makeAction(const char* name, const QString& caption, const char* shortcut)
{
    QAction* action = m_window.action(name);
    if (!action) {
        action = new QAction(caption, &m_window);
        action->setObjectName(QLatin1String(name));
        if (shortcut)
            action->setShortcut(QKeySequence(QLatin1String(shortcut)));
        // Shortcuts work without a visible menu.
        m_window.addAction(action);
    }
    return action;
}

void TNavigation::createActions()
{
    for (const FrameOpener& opener : FrameOpeners()) {
        QAction* action = makeAction(opener.action, QString::fromUtf8(opener.caption));
        // The lambda keeps this pointer, not a copy of the text, so the names in the opener table
        // must live as long as the connection.
        const char* name = opener.action;
        connect(action, &QAction::triggered, this, [this, name] { runOpener(name); });
    }
    // The handler is copied into the connection and runs inside RunAtScreenBoundary, so the
    // commands below need no boundary of their own.
    const auto command = [this](const char* name, const char* caption, auto handler, const char* shortcut = nullptr) {
        QAction* action = makeAction(name, QString::fromUtf8(caption), shortcut);
        connect(action, &QAction::triggered, this, [handler] { RunAtScreenBoundary(handler); });
    };
    command("Action_New_Kunde", "Neuen Kunden erfassen", [this] { m_window.ShowKunde(QStringLiteral("0")); });
    command("Action_New_Arzt", "Neuen Arzt erfassen", [this] { m_window.ShowArzt(QStringLiteral("0")); });
    command("Action_New_Mitarbeiter", "Neuen Mitarbeiter erfassen",
            [this] { m_window.ShowMitarbeiter(QStringLiteral("0")); });
    command("Action_New_User", "Neuen Benutzer erfassen", [this] { m_window.ShowUser(QStringLiteral("0")); });
    command("Action_Show_Form_HMK_New", "HMK - Neue Leistung erfassen",
            [this] { m_window.ShowHMKLeistung(QStringLiteral("0")); });
    command("Action_ShowMAKalender", "Kalender", [this] { m_window.ShowStaffCalendar(); });
    command("Action_Show_FRAME_AZN", "Arbeitszeitnachweis", [this] {
        // The service is looked up at each click, not when the action is made, because it can be
        // installed or removed later.
        if (StaffServices* staff = InstalledStaffServices())
            staff->ShowArbeitszeitnachweis(&m_window);
    });
    command("Action_ShowHideMeldungsliste", "Checkin Meldungsliste anzeigen", [this] { ShowMeldungsliste(); });
    command(
        "Action_NewDokumentKunde", "Dokument zum Kunden hinzufügen", [this] { NewDokumentKunde(); }, "Ctrl+Alt+D");
    command(
        "Action_Orteverwaltung", "Orteverwaltung", [this] { ShowOrteverwaltung(); }, "Ctrl+O");
    // Rebuilds the whole tree instead of only applying the rights again: pruning has deleted the
    // empty groups, and a group that gains an entry can come back only through a new build.
    command("Action_RefreshAfterRights", "Aktualisierung Objektrechte", [this] { BuildNavigationTree(); });
    // Listed for favourites and rights of older installations; they have no screen.
    for (const auto& [name, caption] : {std::pair{"Action_Show_FRAME_RezeptKorrekturListe", "Rezeptkorrekturliste"},
                                        std::pair{"Action_Show_FRAME_KORONAR_SESSIONS", "KSS-Sessions anzeigen"}}) {
        QAction* action = makeAction(name, QString::fromUtf8(caption));
        action->setEnabled(false);
        action->setVisible(false);
    }

    // The remedies catalogue is reached from the main menu; without its library the menu stays hidden.
    if (QMenu* main = m_window.MVMenu()) {
        auto* hmk = new QMenu(QStringLiteral("&Heilmittelkatalog"), main);
        hmk->setObjectName(QStringLiteral("MVMenu_Heilmittelkatalog"));
        for (const char* name : {"Action_Show_FRAME_HMK_Leistungsuebersicht", "Action_Show_Form_HMK_New",
                                 "Action_Show_Frame_HMK_KKLeistungen_Uebersicht"})
            hmk->addAction(m_window.action(name));
        // Each insertion goes directly before Action_ShowFormSettings, so the order of the calls
        // is the order in the menu: catalogue, working-time records, controlling, settings.
        main->insertMenu(m_window.action("Action_ShowFormSettings"), hmk);
        // The working-time records have no tree node: the main menu is their way in.
        main->insertAction(m_window.action("Action_ShowFormSettings"), m_window.action("Action_Show_FRAME_AZN"));
        // The controlling queries have no tree node either; they stand beside the catalogue.
        main->insertAction(m_window.action("Action_ShowFormSettings"), m_window.action("Action_ShowFrameControlling"));
    }

    // Action_Load_DLG_Rechte is shown only while this action is checked, so each toggle has to
    // work out the visibility again.
    connect(m_window.action("Action_ShowItem_Rechte"), &QAction::toggled, this, &TNavigation::UpdateRightsActions);
}

void TNavigation::setUpTree(QTreeWidget* tree)
{
    navigationTreeImages(tree);
    tree->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(tree, &QTreeWidget::itemDoubleClicked, this, [](QTreeWidgetItem* item) {
        if (QAction* action = TreeNodeAction(item))
            RunAtScreenBoundary([action] { action->trigger(); });
    });
    connect(tree, &QTreeWidget::customContextMenuRequested, this, [this, tree](const QPoint& pos) {
        // The item under the pointer becomes current before the menu opens. Beside the items
        // itemAt gives nullptr; the current item then stays and the menu still opens.
        if (QTreeWidgetItem* item = tree->itemAt(pos))
            tree->setCurrentItem(item);
        // The position comes in viewport coordinates, as with every scroll area in Qt, so it is
        // mapped through the viewport and not through the tree.
        m_treeMenu->popup(tree->viewport()->mapToGlobal(pos));
    });
    tree->installEventFilter(this);
}

bool TNavigation::eventFilter(QObject* watched, QEvent* event)
{
    auto* tree = qobject_cast<QTreeWidget*>(watched);
    if (tree && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            RunAtScreenBoundary([tree] { ExecuteTreeNodeAction(tree, kTreeNodeSelected); });
            // Consumes the key so that the tree does not handle it a second time.
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

// Tells whether the library or service behind an action is there, and says nothing of the user's
// rights. The openers are asked first, then the record frames, then the installed services.
// Action_New_Arzt, for example, is not a service command: if no opener has its name, it is
// available once TFRAME_AerzteStammdaten_ZorvDevCtrl is registered.
bool TNavigation::ActionAvailable(const QString& actionName) const
{
    const QByteArray name = actionName.toLatin1();
    const FrameRegistry& registry = FrameRegistry::instance();
    if (const FrameOpener* opener = FindFrameOpener(name.constData()))
        return registry.contains(QLatin1String(opener->frameClass));
    for (const RecordAction& record : kRecordActions) {
        // QByteArray compares the text here, not the addresses of the two strings.
        if (name == record.action)
            return registry.contains(QLatin1String(record.frameClass));
    }
    if (name == "Action_Show_FRAME_AZN")
        return InstalledStaffServices() != nullptr;
    if (name == "Action_Show_Form_HMK_New" || name == "Action_Orteverwaltung")
        return InstalledMasterdataDialogs() != nullptr;
    if (name == "Action_ShowHideMeldungsliste")
        return m_window.CheckIn() != nullptr;
    // The refresh needs no library. Any other name that gets this far is unavailable, so a new
    // command must be given its own test above or it stays hidden.
    return name == "Action_RefreshAfterRights";
}

void TNavigation::registerCommandActions()
{
    // The trees are built again for each user, but the commands are registered and switched on
    // just once; later builds leave their state to Apply and applyAvailability.
    if (m_commandActionsRegistered)
        return;
    m_commandActionsRegistered = true;
    // Offered by design; the group's rights may take them away, and so does a missing library.
    for (const char* name : kCommandActions) {
        QAction* action = m_window.action(name);
        action->setVisible(true);
        action->setEnabled(true);
        m_secObjList->AddAction(action);
    }
}

// Brings the flags of the actions in line with libraries, rights and nodes. It has to run after
// the rights are applied, because it reads the nodes' visibility and takes back commands whose
// library is missing.
void TNavigation::applyAvailability()
{
    for (const NavigationEntry& entry : NavigationEntries()) {
        auto* node =
            m_secObjList->findChild<TZorvDevNodeObject*>(QLatin1String(entry.code), Qt::FindDirectChildrenOnly);
        const bool available = ActionAvailable(QLatin1String(entry.action));
        QAction* action = m_window.action(entry.action);
        action->setVisible(available);
        // A library alone is not enough: if the frame is registered but the user was not offered
        // the entry, there is no node, and the action ends up visible but disabled.
        action->setEnabled(available && node && node->Visible());
        if (node && node->TreeNode())
            SetTreeNodeImages(node->TreeNode(), kEntryImage, kEntryImage);
    }
    for (const char* name : kCommandActions) {
        // This loop only takes away. An available command keeps whatever state the rights gave it.
        if (ActionAvailable(QLatin1String(name)))
            continue;
        QAction* action = m_window.action(name);
        action->setVisible(false);
        action->setEnabled(false);
    }
    // Must come after the loop over the entries, which sets the enabled flag read here. If
    // Action_Load_Vertraege_Rechnungen ended up disabled, Action_ShowFrameControlling is hidden
    // and disabled too.
    for (const FollowingAction& following : kFollowingActions) {
        if (m_window.action(following.follows)->isEnabled())
            continue;
        QAction* action = m_window.action(following.action);
        action->setVisible(false);
        action->setEnabled(false);
    }
}

void TNavigation::BuildNavigationTree()
{
    QTreeWidget* navigation = m_window.TreeView_Navigation();
    QTreeWidget* administration = m_window.TreeView_Administration();
    // The entries point at the group nodes: they go first.
    m_secObjList->RemoveNodes();
    // The map holds bare pointers to tree items, which the two clear() calls below delete.
    m_groups.clear();
    navigation->clear();
    administration->clear();

    for (const NavigationRoot& root : NavigationRoots()) {
        QTreeWidgetItem* node = nullptr;
        const QString caption = QString::fromUtf8(root.caption);
        // NavigationRoots() must list Verwaltung before the roots below it; otherwise the lookup
        // gives nullptr and the new item belongs to no tree.
        if (root.belowVerwaltung)
            node = new QTreeWidgetItem(m_groups.value(NavGroup::Verwaltung), QStringList{caption});
        else
            node = new QTreeWidgetItem(root.tree == NavTree::Navigation ? navigation : administration,
                                       QStringList{caption});
        SetTreeNodeImages(node, kGroupImage, kGroupSelectedImage);
        m_groups.insert(root.group, node);
    }

    // The commands are registered before the rights are applied, so that the first Apply covers
    // them as well. The entries in turn need the groups made above and must be placed before
    // pruning deletes the empty ones.
    registerCommandActions();
    RegisterNavigationRights();
    // A group whose entries all stayed hidden goes, and so does a group whose sub-groups went.
    pruneEmptyGroups(navigation);
    pruneEmptyGroups(administration);
    navigation->expandAll();
    administration->expandAll();
    m_window.FitSideBarToTrees();
}

// Registers the entries offered to the current user and applies the rights of the user's group to
// them. The answer is true only if Apply ran through and reported success; applyAvailability runs
// in either case, so the actions match the nodes even after a failure.
bool TNavigation::RegisterNavigationRights()
{
    // Entries of a user logged in before must not remain.
    m_secObjList->RemoveNodes();
    const TZorvBenutzerClass& user = m_window.Benutzer();
    const bool geld = HoldsMoneyRight(user, DbConnection::mainOrThrow());
    for (const NavigationEntry& entry : NavigationEntries()) {
        // An entry that is not offered gets no node at all, and applyAvailability then disables
        // its action.
        if (!offered(entry, user, geld))
            continue;
        m_secObjList->AddNode(QLatin1String(entry.code), QString::fromUtf8(entry.caption),
                              m_window.action(entry.action), GroupNode(entry.parent));
    }
    bool applied = false;
    RunAtScreenBoundary(
        [&] { applied = m_secObjList->Apply(DbConnection::mainOrThrow(), user.Benutzergruppen_ID, user.IstAdmin); });
    applyAvailability();
    return applied;
}

// Decides whether an entry gets a node; each test can only refuse. An administrator without the
// money right is still refused the money screens, because that test comes first and does not look
// at IstAdmin.
bool TNavigation::offered(const NavigationEntry& entry, const TZorvBenutzerClass& user, bool geld) const
{
    // A group that leaves only some of the money screens open has no money right, and opens none:
    // each of them shows what the right covers.
    if (!geld && MoneyScreenCodes().contains(QLatin1String(entry.code)))
        return false;
    if (entry.offer == NavOffer::Administrators && !user.IstAdmin)
        return false;
    if (entry.offer == NavOffer::Abrechnungsmanagement && !user.AendAbrechnungsmanagement)
        return false;
    return ActionAvailable(QLatin1String(entry.action));
}

void TNavigation::pruneEmptyGroups(QTreeWidget* tree)
{
    // The items are collected first because deleting one during the walk would pull it from under
    // the iterator.
    std::vector<QTreeWidgetItem*> nodes;
    for (QTreeWidgetItemIterator it(tree); *it; ++it)
        nodes.push_back(*it);
    // Children come after their parent: walking backwards empties a parent before it is looked at.
    for (auto it = nodes.rbegin(); it != nodes.rend(); ++it) {
        QTreeWidgetItem* node = *it;
        // Deleting an item also takes it out of its parent. With a group that holds only an empty
        // sub-group, the sub-group goes first, the group's child count falls from 1 to 0, and the
        // group goes next. Items with an action stay even without children.
        if (!TreeNodeAction(node) && node->childCount() == 0)
            delete node;
    }
}

// Both actions need an administrator and an installed rights editor. It runs when the window is
// shown, when the user switches and when Action_ShowItem_Rechte is toggled.
void TNavigation::UpdateRightsActions()
{
    const bool allowed = m_window.Benutzer().IstAdmin && InstalledObjectRightsEditor();
    QAction* showItem = m_window.action("Action_ShowItem_Rechte");
    QAction* load = m_window.action("Action_Load_DLG_Rechte");
    showItem->setEnabled(allowed);
    showItem->setVisible(allowed);
    load->setEnabled(allowed);
    load->setVisible(allowed && showItem->isChecked());
}

// ---- frames

void TNavigation::runOpener(const char* actionName)
{
    // Course attendance can be open several times, so its frame name is worked out on each call
    // instead of being taken from the opener table.
    if (std::strcmp(actionName, kKursAnwesenheitAction) == 0) {
        const bool further = IsCtrlDown();
        RunAtScreenBoundary([this, further] { ShowKursAnwesenheit(further); });
        return;
    }
    // The result is used without a null check, so callers may pass only names from FrameOpeners(),
    // as createActions does.
    const FrameOpener* opener = FindFrameOpener(actionName);
    RunAtScreenBoundary([this, opener] { OpenFrame(*opener, QLatin1String(opener->frameName)); });
}

// Opens the opener's frame under the given name in the current frame manager, then lets afterOpen
// load it. With a node caption the frame also gets a node in the tree of active frames. False
// means there is no manager or the frame did not open; afterOpen is then skipped.
bool TNavigation::OpenFrame(const FrameOpener& opener, const QString& frameName)
{
    TZorvDevFrameManager* manager = m_window.CurrentFrameManager();
    if (!manager)
        return false;
    // Has to be asked before the frame is opened, since afterwards the name would be found in
    // either case.
    const bool isNew = manager->FindFrame(frameName) == nullptr;
    const QString frameClass = QLatin1String(opener.frameClass);
    TFRAME_DEFAULT* frame = nullptr;
    bool opened = false;
    if (opener.nodeCaption) {
        // The day list keeps the first place under "Aktive Vorgänge".
        const bool first = std::strcmp(opener.action, kTageslisteAction) == 0;
        opened = manager->ShowFrame(frame, frameName, frameClass, QString::fromUtf8(opener.nodeCaption),
                                    first ? QList<int>{5, 4} : QList<int>{3, 2}, m_window.TreeView_AktiveVorgaenge(),
                                    m_window.ActiveFramesRoot(), first ? 0 : -1, nullptr, true);
    } else {
        opened = manager->OpenFrame(frame, frameName, frameClass, nullptr, true);
    }
    if (!opened || !frame) {
        if (std::strcmp(opener.action, "Action_Load_Kundenuebersicht") == 0)
            QApplication::beep();
        return false;
    }
    // Kept under the frame's name for GlobalFrameReference; opening the same name again replaces
    // the entry.
    if (opener.keepReference)
        m_references.insert(frameName, frame);
    afterOpen(opener, frame, isNew);
    return true;
}

void TNavigation::afterOpen(const FrameOpener& opener, TFRAME_DEFAULT* frame, bool isNew)
{
    // The "WhenClosed" cases load only while the opener's dataset is inactive, so coming back to a
    // loaded list leaves its rows as they are. Refresh loads on every opening.
    switch (opener.after) {
    case AfterOpen::Nothing:
        break;
    case AfterOpen::OpenQuery:
        if (auto* dataset = frame->findChild<Dataset*>(QLatin1String(opener.dataset)); dataset && !dataset->active())
            dataset->open();
        break;
    case AfterOpen::ScrollSchedulerWhenNew:
        // Only a new frame is scrolled, so a reopened plan keeps its position. The hour comes from
        // the server's time: at 14:35 the plan scrolls to 14.
        if (auto* scheduler = frame->findChild<TZorvDevScheduler*>(QStringLiteral("ZorvDevScheduler_Kursplan"));
            scheduler && isNew)
            scheduler->ScrollToHour(m_window.ZorvHelper().ServerNow().time().hour());
        break;
    case AfterOpen::SearchWhenClosed:
        if (auto* search = frame->findChild<QAction*>(QStringLiteral("Action_Search"));
            search && isClosed(frame, opener.dataset))
            search->trigger();
        break;
    case AfterOpen::InitFrameAndFocusSearch:
        frame->InitFrame()->trigger();
        focusSearchEdit(frame);
        break;
    case AfterOpen::OpenListWhenClosed:
        // The kind 0 asks for billings of every kind.
        if (auto* list = qobject_cast<SelfLoadingListFrame*>(frame); list && isClosed(frame, opener.dataset))
            list->OpenList(0);
        break;
    case AfterOpen::RefreshListWhenClosed:
        if (auto* list = qobject_cast<SelfLoadingListFrame*>(frame); list && isClosed(frame, opener.dataset))
            list->RefreshList();
        break;
    case AfterOpen::Refresh:
        frame->ExtRefresh()->trigger();
        break;
    case AfterOpen::RefreshWhenClosed:
        if (isClosed(frame, opener.dataset))
            frame->ExtRefresh()->trigger();
        break;
    }
}

void TNavigation::ShowKursAnwesenheit(bool further)
{
    // Without Ctrl always the first window; with Ctrl a further, independent one.
    if (further)
        ++m_kursAnwesenheitCounter;
    // If the counter stands at 1, Ctrl raises it to 2 and opens FRAME_Kursanwesenheit_2, and the
    // next Ctrl opens FRAME_Kursanwesenheit_3. A call without Ctrl goes back to
    // FRAME_Kursanwesenheit_1 and leaves the counter alone.
    const int number = further ? m_kursAnwesenheitCounter : 1;
    OpenFrame(*FindFrameOpener(kKursAnwesenheitAction), QStringLiteral("FRAME_Kursanwesenheit_%1").arg(number));
}

void TNavigation::ShowKundenuebersichtAndFocus()
{
    // The trigger runs its handler before it returns, so the reference can be read on the next
    // line. A disabled action does nothing; if no frame was kept from before, the focus stays
    // where it is.
    m_window.action("Action_Load_Kundenuebersicht")->trigger();
    focusSearchEdit(GlobalFrameReference(QStringLiteral("FRAME_Kundenuebersicht")));
}

// Gives nullptr for a name that was not kept, which includes frames whose opener does not set
// keepReference.
TFRAME_DEFAULT* TNavigation::GlobalFrameReference(const QString& frameName) const
{
    return m_references.value(frameName);
}

// Only brings an existing list to the front and does not create one. Without a check-in engine it
// returns silently; at another location than the login one, or with no list frame there, the user
// gets a message.
void TNavigation::ShowMeldungsliste()
{
    if (!m_window.CheckIn())
        return;
    if (!m_window.ZorvDevStandorte().IsLoginStandortCurrent()) {
        ShowHint(QStringLiteral("Anzeige der CheckIn-Meldungsliste nur am Anmeldestandort möglich!"));
        return;
    }
    TZorvDevFrameManager* manager = m_window.CurrentFrameManager();
    TFRAME_DEFAULT* frame = manager ? manager->FindFrame(kMeldungslisteName) : nullptr;
    if (!frame) {
        ShowInfo(QStringLiteral("Es sind keine Daten in der \"Checkin Meldungsliste\" vorhanden!"));
        return;
    }
    // The frame's own class name is passed on, so the request matches the frame that was just
    // found.
    manager->OpenFrame(frame, kMeldungslisteName, frame->ClassName(), nullptr, true);
}

void TNavigation::NewDokumentKunde()
{
    TFRAME_DEFAULT* frame = m_window.CurrentFrame();
    // The command can be triggered by its shortcut from any screen; unless a customer card is in
    // front, it does nothing. The card's own action then does the work.
    if (!frame || frame->ClassName() != kCustomerCardClass)
        return;
    if (auto* add = frame->findChild<QAction*>(QStringLiteral("Action_Dokument_Add")))
        add->trigger();
}

void TNavigation::ShowOrteverwaltung()
{
    MasterdataDialogs* dialogs = InstalledMasterdataDialogs();
    // EditOrte answers true only when places were written, so a cancelled dialog does not cost a
    // reload.
    if (!dialogs || !dialogs->EditOrte(&m_window))
        return;
    TDM_GlobalLookup* lookup = TDM_GlobalLookup::instance();
    // The places are already saved at this point; the message concerns only the lookup list held
    // in memory. Without a lookup instance there is nothing to reload and no message.
    if (lookup && !lookup->ReloadOrte())
        ShowError(QStringLiteral("Die Orte konnten nicht neu geladen werden."));
}

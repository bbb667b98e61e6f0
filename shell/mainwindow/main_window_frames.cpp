// The main window's frames: the active-operations tree, the location switch and its tabs, the
// commands on the current frame, closing and the user switch, and the workplace page.
#include <QAction>
#include <QButtonGroup>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QPair>
#include <QPointer>
#include <QSet>
#include <QStyle>
#include <QTabBar>
#include <QTreeWidget>

#include <memory>
#include <utility>
#include <vector>

#include "components/panels/olb_control.h"
#include "components/panels/panel_control.h"
#include "components/panels/panel_image_list.h"
#include "data/core/dialogs.h"
#include "data/core/scope_guard.h"
#include "data/core/widget_helpers.h"
#include "data/session/global_lookup.h"
#include "data/session/helper_class.h"
#include "data/session/standorte.h"
#include "shell/frames/frame_admin.h"
#include "shell/frames/frame_default.h"
#include "shell/frames/frame_manager.h"
#include "shell/frames/frame_registry.h"
#include "shell/frames/nav_node.h"
#include "shell/frames/screen_boundary.h"
#include "shell/login/user_switch_dialog.h"
#include "shell/mainwindow/main_window.h"
#include "shell/mainwindow/progress_window.h"
#include "shell/navigation/navigation.h"
#include "shell/navigation/navigation_table.h"
#include "ui_main_window.h"

namespace {
// Object name under which saveDesktop and restoreDesktop look for a location's kept view. Both
// search only the location's direct children, so a desktop placed deeper would not be found.
const QString kDesktopName = QStringLiteral("MovantaDesktop");
const QString kInfoPanelName = QStringLiteral("Form_InfoPanel");
// Index into m_tabImages. setUpNavigation fills the list from 0 up to this number, so raising it
// also lengthens the list and the index stays valid.
constexpr int kSelectedTabImage = 2;

// Gives nullptr for a missing location, for one without a manager and for a manager of another
// type, so callers need a single check.
TZorvDevFrameManager* managerOf(const TZorvDevStandort* standort)
{
    return standort ? qobject_cast<TZorvDevFrameManager*>(standort->FrameManager()) : nullptr;
}

// The location's info panel: its child "Form_InfoPanel", shown and hidden through its property
// "visible" (the panel is a window of its own, kept by the location).
QObject* infoPanelOf(const TZorvDevStandort* standort)
{
    return standort ? standort->findChild<QObject*>(kInfoPanelName, Qt::FindDirectChildrenOnly) : nullptr;
}

// Tree pictures by index: 0/1 the root, 2/3 a frame (selected/normal), 4/5 the day list.
PanelImageList* activeFrameImages(QWidget* owner)
{
    QStyle* s = owner->style();
    auto* images = new PanelImageList(QSize(16, 16), owner);
    for (QStyle::StandardPixmap p :
         {QStyle::SP_DirClosedIcon, QStyle::SP_DirOpenIcon, QStyle::SP_FileDialogContentsView, QStyle::SP_FileIcon,
          QStyle::SP_FileDialogInfoView, QStyle::SP_FileDialogListView})
        images->Add(s->standardIcon(p).pixmap(16, 16));
    return images;
}
} // namespace

// The factory is set on the class, not on one location, and serves the locations whose managers
// are made after this call. It holds a bare `this`, so it must not run once the window is gone.
void TFORM_HF::installFrameManagerFactory()
{
    TZorvDevStandort::setFrameManagerFactory([this](TZorvDevStandort& standort) {
        auto manager = std::make_unique<TZorvDevFrameManager>();
        manager->SetDefaultParent(m_ui->Panel_Bereich);
        manager->SetDefaultAlign(FrameAlign::Client);
        // A frame of a location in the background that comes forward (to ask something) brings
        // its location along.
        QPointer<TZorvDevStandort> location(&standort);
        // The location is held weakly because the hook lives in the manager and may be called when
        // the location is gone. A frame of the current location needs no switch, and while a
        // location is loading no second opening is started from here.
        manager->BeforeBringToFront = [this, location](TZorvDevFrameManager&) {
            if (location && m_standorte->Current() != location && !m_standorte->Loading())
                m_standorte->OpenStandort(location->StandortID(), location->StandortName(), true);
        };
        connect(manager.get(), &TZorvDevFrameManager::CurrentFrameChanged, this, &TFORM_HF::updatePrintAction);
        return manager;
    });
}

void TFORM_HF::setUpNavigation()
{
    m_ui->ZorvDevPCPanel_Navigation->SetCaption(QStringLiteral("Navigation"));
    m_ui->ZorvDevPCPanel_Arbeitsplatz->SetCaption(QStringLiteral("Arbeitsplatz - Username"));
    m_ui->ZorvDevPCPanel_Administration->SetCaption(QStringLiteral("Administration"));
    // Owned by the window: the container watches its image list and must not outlive it.
    auto* pageImages = new PanelImageList(QSize(16, 16), this);
    for (QStyle::StandardPixmap p : {QStyle::SP_DirIcon, QStyle::SP_DesktopIcon, QStyle::SP_ComputerIcon})
        pageImages->Add(style()->standardIcon(p).pixmap(16, 16));
    m_ui->ZorvDevPanelControl_TreeViews->SetImages(pageImages);
    m_ui->ZorvDevPCPanel_Navigation->SetImageIndex(0);
    m_ui->ZorvDevPCPanel_Arbeitsplatz->SetImageIndex(1);
    m_ui->ZorvDevPCPanel_Administration->SetImageIndex(2);
    m_ui->ZorvDevPCPanel_Navigation->SetHint2(QStringLiteral("Navigation"));
    m_ui->ZorvDevPCPanel_Arbeitsplatz->SetHint2(QStringLiteral("Arbeitsplatz"));
    m_ui->ZorvDevPCPanel_Administration->SetHint2(QStringLiteral("Administration"));
    m_ui->ZorvDevPanelControl_TreeViews->SetActiveIndex(0);
    m_ui->ZorvDevOlbPanel_AktiveVorgaenge->SetCaption(QStringLiteral("--- Aktive Vorgänge ---"));
    m_ui->ZorvDevOLBControl_AktiveVorgaenge->SetPanelIndex(0);

    m_treeImages = activeFrameImages(m_ui->TreeView_AktiveVorgaenge);
    m_treeImages->setParent(m_ui->TreeView_AktiveVorgaenge);
    QTreeWidget* tree = m_ui->TreeView_AktiveVorgaenge;
    // A click on the node that is already current sends only itemClicked, and a move by keyboard
    // sends only currentItemChanged, so both are needed. A click on another node sends both, so a
    // node's action has to bear being triggered twice in a row.
    connect(tree, &QTreeWidget::itemClicked, this, &TFORM_HF::runTreeNodeAction);
    connect(tree, &QTreeWidget::currentItemChanged, this, &TFORM_HF::runTreeNodeAction);
    // The root stays open.
    connect(tree, &QTreeWidget::itemCollapsed, this, [this](QTreeWidgetItem* item) {
        if (item == m_activeRoot)
            m_ui->TreeView_AktiveVorgaenge->expandItem(item);
    });
    // An invalid parent means that a top-level row came in, which is the root itself; then the
    // expander in front of it is switched off. For rows below the root only the count matters.
    connect(tree->model(), &QAbstractItemModel::rowsInserted, this, [this](const QModelIndex& parent) {
        if (!parent.isValid())
            m_ui->TreeView_AktiveVorgaenge->setRootIsDecorated(false);
        CountActiveFrames();
    });
    // A node that goes (its frame was freed) leaves the count right as well.
    connect(tree->model(), &QAbstractItemModel::rowsRemoved, this, &TFORM_HF::CountActiveFrames);

    // Must follow the rowsInserted connection above, since inserting the root is what turns its
    // expander off. The signal arrives while the item is still being constructed, when
    // m_activeRoot is still nullptr; CountActiveFrames returns early then, and ensureActiveRoot
    // sets the first caption itself.
    ensureActiveRoot();

    m_tabImages = new PanelImageList(QSize(16, 16), m_ui->TabSet_Standorte);
    for (int i = 0; i <= kSelectedTabImage; ++i)
        m_tabImages->Add(style()->standardIcon(QStyle::SP_DirHomeIcon).pixmap(16, 16));
    connect(m_ui->TabSet_Standorte, &QTabBar::currentChanged, this, &TFORM_HF::tabChanged);
}

// Clicks and selection changes in the tree of active operations, and clicks in the appointment
// tree, end here. A node for which TreeNodeAction finds no action does nothing.
void TFORM_HF::runTreeNodeAction(QTreeWidgetItem* node)
{
    if (QAction* nodeAction = TreeNodeAction(node))
        RunAtScreenBoundary([nodeAction] { nodeAction->trigger(); });
}

// There is one root for the whole window, shared by the locations: a switch exchanges its children
// and keeps the root. Calling this again is harmless, as an existing root is left alone.
void TFORM_HF::ensureActiveRoot()
{
    if (m_activeRoot)
        return;
    m_activeRoot = new QTreeWidgetItem(m_ui->TreeView_AktiveVorgaenge);
    m_activeRoot->setText(0, QStringLiteral("Aktive Vorgänge (0)"));
    SetTreeNodeImages(m_activeRoot, 0, 1);
}

// Counts the direct children of the root only, so a node below a frame's node would not add to it.
// Three frame nodes give "Aktive Vorgänge (3)" and an open root; none gives "(0)" and asks for a
// closed one.
void TFORM_HF::CountActiveFrames()
{
    if (!m_activeRoot)
        return;
    const int count = m_activeRoot->childCount();
    m_activeRoot->setExpanded(count > 0);
    m_activeRoot->setText(0, QStringLiteral("Aktive Vorgänge (") + QString::number(count) + u')');
}

// ---- the current frame

TZorvDevFrameManager* TFORM_HF::CurrentFrameManager() const
{
    return managerOf(m_standorte ? m_standorte->Current() : nullptr);
}

TFRAME_DEFAULT* TFORM_HF::CurrentFrame() const
{
    TZorvDevFrameManager* manager = CurrentFrameManager();
    return manager ? manager->CurrentFrame() : nullptr;
}

// Finds the action by its object name anywhere below the current frame, so the names passed by the
// CurrentFrame... methods must match those the frames give their actions. Without a frame, or
// without such an action, the command is silently dropped.
void TFORM_HF::runFrameAction(const char* actionName)
{
    TFRAME_DEFAULT* frame = CurrentFrame();
    if (!frame)
        return;
    if (auto* frameAction = frame->findChild<QAction*>(QLatin1String(actionName)))
        frameAction->trigger();
}

void TFORM_HF::CurrentFrameRefresh()
{
    runFrameAction("ExtRefresh");
}

void TFORM_HF::CurrentFrameSave()
{
    runFrameAction("ExtSave");
}

void TFORM_HF::CurrentFrameSelectAll()
{
    runFrameAction("ExtSelectAll");
}

void TFORM_HF::CurrentFrameInitNewData()
{
    runFrameAction("ExtInitNewData");
}

void TFORM_HF::activeFrameTick()
{
    TZorvDevFrameManager* manager = CurrentFrameManager();
    // Without a manager the timer is stopped and does not resume by itself. A manager without a
    // current frame only skips this tick, and the timer runs on.
    if (!manager) {
        m_timerActiveFrame.stop();
        return;
    }
    if (TFRAME_DEFAULT* frame = manager->CurrentFrame())
        RunAtScreenBoundary([frame] { frame->ActiveFrameTick(500); });
}

// ---- locations

void TFORM_HF::ZorvDevStandorteLoadStandort(TZorvDevStandort* standort)
{
    if (!standort)
        return;
    // The factory set the same two values when it made the manager; they are set again at each
    // load, so frames opened from now on fill this window's work area even if the defaults were
    // changed in between.
    if (TZorvDevFrameManager* manager = managerOf(standort)) {
        manager->SetDefaultAlign(FrameAlign::Client);
        manager->SetDefaultParent(m_ui->Panel_Bereich);
    }
    QTabBar* tabs = m_ui->TabSet_Standorte;
    int tab = -1;
    for (int i = 0; i < tabs->count(); ++i) {
        if (tabs->tabData(i).toInt() == standort->StandortID())
            tab = i;
    }
    if (tab < 0) {
        // The first tab put into an empty bar becomes current at once. Unblocked, that would call
        // tabChanged before the tab carries its location ID.
        const QSignalBlocker blocker(tabs);
        tab = tabs->addTab(u' ' + standort->StandortName() + u' ');
        tabs->setTabData(tab, standort->StandortID());
    }
    ProcessMessages();
    pause(10);
    // The events handled just above may have made another location current. That one then has its
    // own load, and this call must not put its view over it; the tab added above stays.
    if (standort != m_standorte->Current())
        return;

    // nullptr at the first load, and also when the location shown last has been destroyed, since
    // m_shownStandort is a weak pointer.
    TZorvDevStandort* previous = m_shownStandort;
    // With a single location there is no other view to put away, so the saving, the restoring and
    // the progress display are left out.
    if (m_standorte->Standorte().size() > 1)
        switchLocation(previous, standort);
    m_shownStandort = standort;
    {
        // Selecting the tab follows the switch here. Unblocked, tabChanged would take it for the
        // user's choice and open the location once more.
        const QSignalBlocker blocker(tabs);
        tabs->setCurrentIndex(tab);
    }
    // Reads the bar's current index, so it has to come after setCurrentIndex; with the signals
    // blocked nothing else updates the pictures.
    updateTabImages();
    UpdateMainCaption();
    if (isVisible()) {
        raise();
        activateWindow();
    }
    ProcessMessages();
    // The flag belongs to the location on display: the value left by the previous one, or set
    // through SetDigitalSignaturesOn, is replaced at each load that gets this far.
    m_dsigActive = LoadSignatureSettings();
    updatePrintAction();
}

// Swaps the views in a fixed order: the window is disabled, the view of `left` is put away, that
// of `shown` is brought back, and Finish ends the switch. Both views use the same tree, so saving
// has to empty it before restoring fills it.
void TFORM_HF::switchLocation(TZorvDevStandort* left, TZorvDevStandort* shown)
{
    if (isVisible())
        raise();
    setEnabled(false);
    // Ends the switch in its destructor, so the window is enabled again even when saving or
    // restoring throws.
    struct Finish {
        TFORM_HF* window;
        TZorvDevStandort* shown;
        ~Finish()
        {
            ShowProgress(0, 100, 99, QStringLiteral("Standortwechsel durchgeführt"));
            window->pause(50);
            ShowProgress(0, 100, 100, QString());
            // Runs before the window is enabled, so clicks that piled up during the switch meet a
            // disabled window and do not act on the new view.
            ProcessMessages();
            window->setEnabled(true);
            if (TZorvDevFrameManager* manager = managerOf(shown))
                manager->BringFrameToFront(manager->CurrentFrame());
        }
    } finish{this, shown};

    // Five short steps: value 1 with one dot up to value 5 with five dots, 10 ms apart, so about
    // 50 ms in all, or none with the pauses switched off.
    for (int dots = 1; dots <= 5; ++dots) {
        ShowProgress(0, 100, dots, QStringLiteral("Initialisierung läuft") + QString(dots, u'.'));
        pause(10);
    }
    // From here the progress value goes 15, 35, 75, 85, 99, 100. For a location without a saved
    // desktop restoreDesktop returns at once, and it jumps from 15 to 99.
    ShowProgress(0, 100, 15, QStringLiteral("Speicherung der aktuellen Ansicht"));
    ProcessMessages();
    pause(10);
    if (left)
        saveDesktop(left);
    restoreDesktop(shown);
}

void TFORM_HF::saveDesktop(TZorvDevStandort* standort)
{
    auto* desktop = standort->findChild<TZorvDevMovantaDesktop*>(kDesktopName, Qt::FindDirectChildrenOnly);
    // Made the first time the location is left. It is a child of the location and is destroyed
    // with it.
    if (!desktop)
        desktop = new TZorvDevMovantaDesktop(standort);
    TZorvDevFrameManager* manager = managerOf(standort);
    if (manager && manager->CurrentFrame() && m_activeRoot) {
        for (int i = 0; i < m_activeRoot->childCount(); ++i) {
            QAction* showMe = TreeNodeAction(m_activeRoot->child(i));
            // The action of a frame's node is a child of its TZorvDevNavNode, which is how the
            // node leads back to the object that can rebuild it. Nodes without one are not kept
            // and disappear with the rest below.
            auto* navNode = showMe ? qobject_cast<TZorvDevNavNode*>(showMe->parent()) : nullptr;
            if (!navNode)
                continue;
            // Has to happen while the tree item still exists; the items are deleted a few lines
            // further on.
            navNode->SaveTreeNode();
            desktop->AddNavNode(navNode);
        }
        manager->HideOtherFrames(true);
        // takeChildren only detaches the items and hands them to the caller, so they must be
        // deleted here. The navigation nodes kept in the desktop are separate objects and stay.
        qDeleteAll(m_activeRoot->takeChildren());
        CountActiveFrames();
    }
    if (QObject* infoPanel = infoPanelOf(standort)) {
        // The state is read before the panel is hidden; the other way round it would be remembered
        // as hidden each time and restoreDesktop would never show it again.
        desktop->SetInfoPanelVisible(infoPanel->property("visible").toBool());
        infoPanel->setProperty("visible", false);
    }
}

void TFORM_HF::restoreDesktop(TZorvDevStandort* standort)
{
    auto* desktop = standort->findChild<TZorvDevMovantaDesktop*>(kDesktopName, Qt::FindDirectChildrenOnly);
    // A location that was never left has no desktop yet, so there is nothing to bring back.
    if (!desktop)
        return;
    ShowProgress(0, 100, 35, QStringLiteral("Laden der aktiven Vorgänge"));
    pause(50);
    ensureActiveRoot();
    for (TZorvDevNavNode* navNode : desktop->NavNodes())
        navNode->RestoreTreeNode(m_activeRoot, m_ui->TreeView_AktiveVorgaenge);
    // The list is used up by one restore. If it were kept, the next saveDesktop would add the
    // nodes to those already there.
    desktop->ClearNavNodes();
    CountActiveFrames();
    if (QObject* infoPanel = infoPanelOf(standort))
        infoPanel->setProperty("visible", desktop->GetInfoPanelVisible());
    ShowProgress(0, 100, 75, QStringLiteral("Laden der Benutzer bezogenen Menüpunkte"));
    pause(50);
    ShowProgress(0, 100, 85, QStringLiteral("Laden und Anwenden administrativer Einstellungen"));
    pause(50);
}

void TFORM_HF::tabChanged(int index)
{
    // The bar reports -1 when it has no current tab left. While a location is loading, tab changes
    // do not come from a choice that should open another one.
    if (m_standorte->Loading() || index < 0)
        return;
    const int standortId = m_ui->TabSet_Standorte->tabData(index).toInt();
    for (TZorvDevStandort* standort : m_standorte->Standorte()) {
        if (standort->StandortID() == standortId) {
            RunAtScreenBoundary([this, standort] {
                m_standorte->OpenStandort(standort->StandortID(), standort->StandortName(), true);
            });
            return;
        }
    }
}

void TFORM_HF::updateTabImages()
{
    QTabBar* tabs = m_ui->TabSet_Standorte;
    for (int i = 0; i < tabs->count(); ++i)
        tabs->setTabIcon(i, i == tabs->currentIndex() ? QIcon(m_tabImages->Image(kSelectedTabImage)) : QIcon());
}

// ---- closing

bool TFORM_HF::CanCloseAllFrames()
{
    if (EventWork::Running())
        return false;
    // The frames may have questions to ask, so a window that is hidden after the login was
    // confirmed is shown first.
    if (m_showMainForm && !isVisible())
        showMainWindow();
    // The current location first: its frames are on the screen.
    std::vector<TZorvDevStandort*> order;
    if (TZorvDevStandort* current = m_standorte->Current())
        order.push_back(current);
    for (TZorvDevStandort* standort : m_standorte->Standorte()) {
        if (standort != m_standorte->Current())
            order.push_back(standort);
    }
    for (TZorvDevStandort* standort : order) {
        TZorvDevFrameManager* manager = managerOf(standort);
        if (!manager)
            continue;
        // A question may let events run that close another frame.
        const QList<TFRAME_DEFAULT*> open = manager->Frames();
        // A copy with weak pointers: the manager's own list may change during a question, and a
        // frame freed meanwhile reads as nullptr and is skipped. Frames A, B, C are asked as C, B,
        // A. Nothing is closed here, so a refusal leaves them all open.
        const QList<QPointer<TFRAME_DEFAULT>> frames(open.begin(), open.end());
        for (qsizetype i = frames.size() - 1; i >= 0; --i) {
            if (frames.at(i) && !frames.at(i)->CanCloseFrame())
                return false;
        }
    }
    return true;
}

// ---- user switch

bool TFORM_HF::CloseFramesBeforeSwitch(const TZorvBenutzerClass& next)
{
    if (EventWork::Running())
        return false;
    // Emptied before any of the exits below, so a refused switch or a new login of the same user
    // leaves nothing for ReopenAfterSwitch.
    m_reopenAfterSwitch.clear();
    // The same user keeps what they opened.
    if (next.Benutzer_ID == m_user.Benutzer_ID)
        return true;
    // Every screen was built, and would save, under the rights of the user leaving: each asks about
    // its unsaved changes while that user is still at work, then all close.
    if (!CanCloseAllFrames())
        return false;
    // Has to come before the closing, as FindFrame is what tells which screens are open. Frames
    // without an entry in FrameOpeners, and those of the other locations, are closed without being
    // noted.
    if (TZorvDevFrameManager* current = CurrentFrameManager()) {
        for (const FrameOpener& opener : FrameOpeners()) {
            if (current->FindFrame(QLatin1String(opener.frameName)))
                m_reopenAfterSwitch << QLatin1String(opener.action);
        }
    }
    // Collected in full before the first one is closed, because closing changes the managers' own
    // lists. The frames are held weakly, since closing one may free another that is still waiting
    // here.
    QList<QPair<TZorvDevFrameManager*, QPointer<TFRAME_DEFAULT>>> frames;
    for (TZorvDevStandort* standort : m_standorte->Standorte()) {
        if (TZorvDevFrameManager* manager = managerOf(standort)) {
            for (TFRAME_DEFAULT* frame : manager->Frames())
                frames.append({manager, frame});
        }
    }
    for (const auto& [manager, frame] : frames) {
        if (frame)
            manager->CloseFrame(frame);
    }
    CountActiveFrames();
    return true;
}

void TFORM_HF::ReopenAfterSwitch()
{
    // The screens of the navigation come back built anew under the rights of the user at work;
    // those hidden from them stay closed.
    const QStringList actions = std::exchange(m_reopenAfterSwitch, {});
    for (const QString& name : actions) {
        QAction* opener = action(name.toLatin1().constData());
        if (opener && opener->isVisible() && opener->isEnabled())
            opener->trigger();
    }
}

bool TFORM_HF::SwitchUser()
{
    ProcessMessages();
    TFORM_USERSWITCH dialog(this, this);
    dialog.setWindowIcon(m_ui->Action_Switch_User->icon());
    // Called from within the dialog while m_user is still the user leaving;
    // CloseFramesBeforeSwitch relies on that when it compares the two IDs.
    dialog.BeforeSwitch = [this](const TZorvBenutzerClass& next) { return CloseFramesBeforeSwitch(next); };
    dialog.LoadUserList();
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // From here on m_user is the user who took over. A cancelled dialog has returned above and
    // leaves the flag as it was.
    m_rightsAvailable = m_user.IstAdmin;
    // Matters when the same user logged in again, as their frames stayed open; after a change to
    // another user they have been closed.
    CurrentFrameRefresh();
    if (TDM_GlobalLookup* lookup = TDM_GlobalLookup::instance())
        RunAtScreenBoundary([this, lookup] { lookup->LoadUserStandorte(m_user.Benutzer_ID); });
    // Sent before the screens are reopened: directly connected listeners have finished when
    // ReopenAfterSwitch tests which actions are visible and enabled.
    Q_EMIT userSwitched();
    ReopenAfterSwitch();
    return true;
}

// ---- workplace page

void TFORM_HF::setUpWorkplace()
{
    m_ui->ZorvDevPCPanel_Arbeitsplatz_Aufgaben->SetCaption(QStringLiteral("Aufgaben"));
    m_ui->ZorvDevPCPanel_Arbeitsplatz_Termine->SetCaption(QStringLiteral("Termine"));
    // The IDs equal the page indices, because SelectWorkplacePage passes the ID straight to
    // SetActiveIndex.
    m_ui->ButtonGroup_Arbeitsplatz->setId(m_ui->Button_Aufgaben, 0);
    m_ui->ButtonGroup_Arbeitsplatz->setId(m_ui->Button_Termine, 1);
    m_ui->Button_Aufgaben->setChecked(true);
    // The starting page is set before the OnPanelChange handlers are assigned below, so building
    // the window does not open a task frame through them.
    m_ui->ZorvDevPanelControl_Arbeitsplatz->SetActiveIndex(0);
    m_ui->ZorvDevPanelControl_Arbeitsplatz->FooterOptions().SetVisible(false);
    m_ui->MonthCalendar_Aufgaben_MA->setFirstDayOfWeek(Qt::Monday);

    connect(m_ui->ButtonGroup_Arbeitsplatz, &QButtonGroup::idClicked, this, &TFORM_HF::SelectWorkplacePage);
    auto workplacePageShown = [this] {
        if (m_showingWorkplace)
            return;
        if (m_ui->ZorvDevPanelControl_Arbeitsplatz->ActiveIndex() == 1)
            ShowStaffCalendar();
        else
            ShowStaffTasks();
    };
    m_ui->ZorvDevPanelControl_Arbeitsplatz->OnPanelChange = [workplacePageShown](QObject*) { workplacePageShown(); };
    // The workplace page can come into view in two ways, by changing its inner page or by turning
    // the side bar to it. Both end in the same function, which picks tasks or calendar by the
    // inner page.
    m_ui->ZorvDevPanelControl_TreeViews->OnPanelChange = [this, workplacePageShown](QObject*) {
        if (m_ui->ZorvDevPanelControl_TreeViews->ActivePanel() == m_ui->ZorvDevPCPanel_Arbeitsplatz)
            workplacePageShown();
    };
    connect(m_ui->MonthCalendar_Aufgaben_MA, &QCalendarWidget::selectionChanged, this, &TFORM_HF::ShowStaffTasks);
    // selectionChanged is silent when the day already selected is clicked; this connection makes
    // such a click reload the list. A click on another day sends both signals, and ShowStaffTasks
    // runs twice.
    connect(m_ui->MonthCalendar_Aufgaben_MA, &QCalendarWidget::clicked, this, &TFORM_HF::ShowStaffTasks);
    connect(m_ui->ComboBox_Aufgaben_MA_Zeitraum, &QComboBox::currentIndexChanged, this, &TFORM_HF::ShowStaffTasks);
    for (QCheckBox* box :
         {m_ui->CheckBox_ueberfaellige, m_ui->CheckBox_nur_eigene_Aufgaben, m_ui->CheckBox_Erledigte_Abrufen})
        connect(box, &QCheckBox::toggled, this, &TFORM_HF::ShowStaffTasks);
    connect(m_ui->TreeView_Arbeitsplatz_Termine, &QTreeWidget::itemClicked, this, &TFORM_HF::runTreeNodeAction);
}

void TFORM_HF::SelectWorkplacePage(int button)
{
    TZorvDevPanelControl* pages = m_ui->ZorvDevPanelControl_Arbeitsplatz;
    if (pages->ActiveIndex() == button) {
        // The page shown already is refreshed.
        if (pages->OnPanelChange)
            pages->OnPanelChange(pages);
        return;
    }
    pages->SetActiveIndex(button);
}

void TFORM_HF::ShowWorkplaceTasks()
{
    // While this is set, the page changes below do not open a frame through workplacePageShown.
    // The old value comes back on leaving the method, by whichever way.
    const ScopedValue quiet(m_showingWorkplace, true);
    TZorvDevPanelControl* side = m_ui->ZorvDevPanelControl_TreeViews;
    for (int i = 0; i < side->PanelCount(); ++i) {
        if (side->GetPanel(i) == m_ui->ZorvDevPCPanel_Arbeitsplatz && side->ActiveIndex() != i)
            side->SetActiveIndex(i);
    }
    // Checking a button from code does not send idClicked, so SelectWorkplacePage is not called
    // and the page itself is changed separately below.
    m_ui->Button_Aufgaben->setChecked(true);
    if (m_ui->ZorvDevPanelControl_Arbeitsplatz->ActiveIndex() != 0)
        m_ui->ZorvDevPanelControl_Arbeitsplatz->SetActiveIndex(0);
}

void TFORM_HF::ShowStaffTasks()
{
    const QString frameClass = QStringLiteral("TFRAME_MA_Aufgaben");
    TZorvDevFrameManager* manager = CurrentFrameManager();
    // Does nothing without a current location or when no frame class is registered under this
    // name.
    if (!manager || !FrameRegistry::instance().contains(frameClass))
        return;
    RunAtScreenBoundary([&] {
        TFRAME_DEFAULT* opened = nullptr;
        // OpenFrame hands the frame back through `opened`; when it reports failure the pointer is
        // not used.
        if (!manager->OpenFrame(opened, QStringLiteral("FRAME_MA_Aufgaben"), frameClass, nullptr, true))
            return;
        const QPointer<TFRAME_DEFAULT> frame(opened);
        ProcessMessages();
        // The events may have closed and freed it.
        if (frame)
            frame->ExtRefresh()->trigger();
    });
}

void TFORM_HF::ShowStaffCalendar()
{
    const QString frameClass = QStringLiteral("TFRAME_Kalender_MA");
    const QString name = QStringLiteral("FRAME_Termine_MA");
    TZorvDevFrameManager* manager = CurrentFrameManager();
    if (!manager || !FrameRegistry::instance().contains(frameClass))
        return;
    RunAtScreenBoundary([&] {
        TFRAME_DEFAULT* existing = manager->FindFrame(name);
        // Has to be read before OpenFrame, which may show the frame. A calendar not open yet gives
        // false, a hidden one true, a visible one false. isHidden looks at the frame's own state,
        // so a frame that is merely inside a hidden window does not count as hidden.
        const bool reshown = existing && existing->isHidden();
        TFRAME_DEFAULT* opened = existing;
        if (!manager->OpenFrame(opened, name, frameClass, nullptr, true))
            return;
        const QPointer<TFRAME_DEFAULT> frame(opened);
        ProcessMessages();
        if (!frame)
            return;
        // The calendar scrolls to the present when it comes back from the background.
        frame->setProperty("ScrollToNowPending", reshown);
        // Triggered after the property is set, so the refresh already finds the value that belongs
        // to this opening.
        frame->ExtRefresh()->trigger();
    });
}

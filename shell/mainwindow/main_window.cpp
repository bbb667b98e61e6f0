/*
 * Runs the main window from start to end and serves the login with the user, the locations and the
 * helper. The constructor builds everything but leaves the window disabled; enableMainWindow
 * releases it after the login, and only then does showMainWindow show it. The first real show
 * event runs FormShow, which prepares the workstation and emits formShown. Keys arrive through a
 * filter on the whole application, and closing by the window or by the menu passes FormCloseQuery,
 * unless the login dialog is still open. The destructor detaches the global hooks before the parts
 * they use go away.
 */
#include "shell/mainwindow/main_window.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QStatusBar>
#include <QStyle>
#include <QSystemTrayIcon>
#include <QTabBar>
#include <QToolBar>
#include <QTreeWidget>
#include <QUrl>

#include <algorithm>

#include "components/panels/olb_control.h"
#include "components/panels/panel_control.h"
#include "components/panels/panel_fonts.h"
#include "components/panels/panel_image_list.h"
#include "components/panels/vcl_optimizer.h"
#include "components/sound/zorv_dev_jingle.h"
#include "data/core/child_process.h"
#include "data/core/db_error.h"
#include "data/core/dialogs.h"
#include "data/core/widget_helpers.h"
#include "data/session/helper_class.h"
#include "data/session/main_data_module.h"
#include "data/session/secure_objects.h"
#include "data/session/signature_setting.h"
#include "data/session/standorte.h"
#include "shell/admin/admin_library.h"
#include "shell/devices/check_in_engine.h"
#include "shell/frames/frame_default.h"
#include "shell/frames/frame_manager.h"
#include "shell/frames/screen_boundary.h"
#include "shell/mainwindow/contract_maintenance.h"
#include "shell/mainwindow/main_button.h"
#include "shell/mainwindow/progress_window.h"
#include "shell/navigation/navigation.h"
#include "shell/record/config_record.h"
#include "shell/settings/workstation_settings.h"
#include "shell/window/toolbar_pictures.h"
#include "ui_main_window.h"

namespace {
// Widths, texts and panel numbers share one order: the signature panel is index 3, the one that
// starts as "NDS - Aus". Inserting a panel means moving all of them together.
constexpr int kStatusPanelCount = 5;
constexpr int kStatusPanelWidths[kStatusPanelCount] = {450, 70, 70, 70, 50};
constexpr int kSignaturePanel = 3;
} // namespace

// The location object exists before FormCreate runs, because FormCreate hangs its load handler on
// it.
TFORM_HF::TFORM_HF(QWidget* parent)
    : MainWindowHost(parent), m_ui(std::make_unique<Ui::TFORM_HF>()), m_standorte(new TZorvDevStandorte(this)),
      m_timerActiveFrame(this), m_timerCheckPolling(this), m_timerDSignature(this)
{
    m_ui->setupUi(this);
    FormCreate();
}

TFORM_HF::~TFORM_HF()
{
    // Goes first: the filter reads the window's controls and would otherwise still be called for
    // events sent while they are being taken apart.
    qApp->removeEventFilter(this);
    // Only this window's own registration is cleared; if another window or service has been
    // installed since, that one stays.
    if (MainWindow() == this)
        SetMainWindow(nullptr);
    if (&GetLoginServices() == this)
        SetLoginServices(nullptr);
    // The frames of every location go before the window's controls they may still touch.
    TZorvDevStandort::setFrameManagerFactory(nullptr);
    // Deleted by hand although the window is its parent: the base class would delete it only after
    // the members of this class are gone.
    delete m_standorte;
    m_standorte = nullptr;
    tearDownDevices();
    // The controls die after this part of the window: their last signals must not reach it.
    m_ui->TreeView_AktiveVorgaenge->model()->disconnect(this);
    // A change of visibility calls TidyToolBars, which reads the controls, so the actions are cut
    // off from the window before both are destroyed.
    for (QAction* entry : findChildren<QAction*>(QString(), Qt::FindDirectChildrenOnly))
        entry->disconnect(this);
    m_activeRoot = nullptr;
}

void TFORM_HF::FormCreate()
{
    setFont(FormFont());
    // Hints of the whole application: shown after 500 ms for 6 s.
    setToolTipDuration(6000);

    // Here the timers only get their names and intervals; setting an interval does not start a
    // timer.
    m_timerActiveFrame.setObjectName(QStringLiteral("Timer_ActiveFrame"));
    m_timerActiveFrame.setInterval(500);
    connect(&m_timerActiveFrame, &QTimer::timeout, this, &TFORM_HF::activeFrameTick);
    m_timerCheckPolling.setObjectName(QStringLiteral("Timer_CheckPolling"));
    m_timerCheckPolling.setInterval(1000);
    m_timerDSignature.setObjectName(QStringLiteral("Timer_DSignature"));
    m_timerDSignature.setInterval(500);

    m_user.DefaultStandortID = 1;
    setProperty(OwnerClassNameProperty, ClassName());
    m_secObjList = TZorvDevSecureObjects::Create(this);

    setUpActions();
    setUpNavigation();
    setUpWorkplace();
    setUpStatusBar();
    setUpTray();
    buildMVMenu();
    setUpNavigationAndDevices();
    setUpTools();
    installFrameManagerFactory();
    // Set before any location is opened through the login, so that loading one ends up in this
    // window's own handler.
    m_standorte->OnLoadStandort = [this](TZorvDevStandorte*, TZorvDevStandort* standort, bool&) {
        ZorvDevStandorteLoadStandort(standort);
    };

    // These three labels are hidden stores for the pictures of the button states. SetMVButtonImage
    // copies one of them to the visible label, so they have to be filled before its first call
    // below.
    for (QLabel* image : {m_ui->Image_MVButton_Inaktive, m_ui->Image_MVButton_Hover, m_ui->Image_MVButton_Aktive})
        image->hide();
    m_ui->Image_BGSigPad->hide();
    m_ui->Image_MVButton_Inaktive->setPixmap(MVButtonPixmap(MVButtonNormal));
    m_ui->Image_MVButton_Hover->setPixmap(MVButtonPixmap(MVButtonHover));
    m_ui->Image_MVButton_Aktive->setPixmap(MVButtonPixmap(MVButtonActive));
    m_ui->Image_MVButton->installEventFilter(this);
    SetMVButtonImage(MVButtonNormal);

    // Key preview: the window sees every key before the focused control.
    qApp->installEventFilter(this);
    m_ui->Splitter_SideBar->setStretchFactor(1, 1);
    m_ui->Splitter_SideBar->setSizes({230, 1000});
    m_ui->Splitter_NaviFavoriten->setSizes({420, 220});
    // The window takes no input until enableMainWindow is called after the login.
    setEnabled(false);
}

void TFORM_HF::setUpActions()
{
    // Every action answers its shortcut, also when it sits in no visible menu.
    addActions(findChildren<QAction*>(QString(), Qt::FindDirectChildrenOnly));
    QStyle* s = style();
    m_ui->Action_NavigatePriorFrame->setIcon(s->standardIcon(QStyle::SP_ArrowBack));
    m_ui->Action_NavigateNextFrame->setIcon(s->standardIcon(QStyle::SP_ArrowForward));
    m_ui->Action_Refresh_View->setIcon(s->standardIcon(QStyle::SP_BrowserReload));
    m_ui->Action_Print_Preview->setIcon(ToolbarIcon(ToolbarPicture::Print));
    m_ui->Action_ShowHideTagesListe->setIcon(ToolbarIcon(ToolbarPicture::DayList));
    m_ui->Action_ShowHideMeldungsliste->setIcon(ToolbarIcon(ToolbarPicture::MessageList));
    m_ui->Action_LoadQRCodeScan->setIcon(ToolbarIcon(ToolbarPicture::PairingCode));
    m_ui->Action_AddFavNodeAction->setIcon(ToolbarIcon(ToolbarPicture::Favourites));
    m_ui->Action_MovantaNews->setIcon(ToolbarIcon(ToolbarPicture::News));
    m_ui->Action_Onlinehilfe->setIcon(s->standardIcon(QStyle::SP_DialogHelpButton));
    m_ui->Action_Switch_User->setIcon(s->standardIcon(QStyle::SP_DialogApplyButton));
    m_ui->Action_Programmende->setIcon(s->standardIcon(QStyle::SP_DialogCloseButton));
    m_ui->Action_Standort_Open->setIcon(s->standardIcon(QStyle::SP_DirOpenIcon));

    // The frame manager is looked up at each click, as it changes with the location; without one
    // the click does nothing. NavigateFrame takes 0 for back and 1 for forward.
    connect(m_ui->Action_NavigatePriorFrame, &QAction::triggered, this, [this] {
        if (TZorvDevFrameManager* manager = CurrentFrameManager())
            RunAtScreenBoundary([manager] { manager->NavigateFrame(0); });
    });
    connect(m_ui->Action_NavigateNextFrame, &QAction::triggered, this, [this] {
        if (TZorvDevFrameManager* manager = CurrentFrameManager())
            RunAtScreenBoundary([manager] { manager->NavigateFrame(1); });
    });
    connect(m_ui->Action_Refresh_View, &QAction::triggered, this, &TFORM_HF::CurrentFrameRefresh);
    connect(m_ui->Action_Print_Preview, &QAction::triggered, this, &TFORM_HF::PrintActiveFrame);
    connect(m_ui->Action_Onlinehilfe, &QAction::triggered, this, &TFORM_HF::showOnlineHelp);
    connect(m_ui->Action_TeamViewer_Start, &QAction::triggered, this, &TFORM_HF::startSupportProgram);
    connect(m_ui->Action_Programmende, &QAction::triggered, this, &TFORM_HF::Action_ProgrammendeExecute);
    connect(m_ui->Action_Switch_User, &QAction::triggered, this,
            [this] { RunAtScreenBoundary([this] { SwitchUser(); }); });
    connect(m_ui->Action_ZorvDevOptimizerEnable, &QAction::toggled, this,
            [](bool on) { ZorvDevVCLOptimizer().SetActive(on); });
    ConnectOpenStandortAction(m_ui->Action_Standort_Open, *this, this);
    // Actions come and go as the parts of the program are there; the bars follow.
    for (QAction* entry : findChildren<QAction*>(QString(), Qt::FindDirectChildrenOnly))
        connect(entry, &QAction::visibleChanged, this, &TFORM_HF::TidyToolBars);
    // The connections above report only later changes, so the starting state is worked out once by
    // hand, with the tool bars last because they depend on which actions are visible.
    updateDeploymentActions();
    updatePrintAction();
    TidyToolBars();
}

// Every separator is hidden first, and the latest one is remembered while a visible group lies
// before it; the next visible action brings it back. For A, separator, hidden B, separator, C only
// the second separator shows. One at the end stays hidden, since nothing visible follows to claim
// it.
void TFORM_HF::TidyToolBars()
{
    for (QToolBar* bar : {m_ui->ActionToolBar_HFMenue_Standard, m_ui->ActionToolBar_HFMenue_Right}) {
        // A separator shows only between two visible groups; the right bar's first one parts it
        // from the standard bar.
        QAction* pending = nullptr;
        bool groupBefore = bar == m_ui->ActionToolBar_HFMenue_Right;
        for (QAction* entry : bar->actions()) {
            if (entry->isSeparator()) {
                entry->setVisible(false);
                if (groupBefore)
                    pending = entry;
                continue;
            }
            if (!entry->isVisible())
                continue;
            if (pending)
                pending->setVisible(true);
            pending = nullptr;
            groupBefore = true;
        }
    }
}

// Called when the actions are set up and again by InitWorkstation, so that each action matches
// what the workstation offers by then.
void TFORM_HF::updateDeploymentActions()
{
    m_ui->Action_Onlinehilfe->setEnabled(OnlineHelpUrl().isValid());
    m_ui->Action_TeamViewer_Start->setEnabled(!SupportProgramPath().isEmpty());
    UpdatePairingAction();
}

// The frame is fetched inside the boundary call, so it is the one current when the work runs.
// CanPrint is asked here because the action is enabled for any frame, including one that can't
// print.
void TFORM_HF::PrintActiveFrame()
{
    RunAtScreenBoundary([this] {
        TFRAME_DEFAULT* frame = CurrentFrame();
        if (frame && frame->CanPrint())
            frame->ShowPrintDialog();
    });
}

void TFORM_HF::updatePrintAction()
{
    m_ui->Action_Print_Preview->setEnabled(CurrentFrame() != nullptr);
}

// The texts are starting values with everything off. LoadSignatureSettings later rewrites its
// panel by index, which relies on the panels being added in this order.
void TFORM_HF::setUpStatusBar()
{
    const QString texts[kStatusPanelCount] = {QString(), QStringLiteral("CIK - Aus"), QStringLiteral("KVK - Aus"),
                                              QStringLiteral("NDS - Aus"), QString()};
    for (int i = 0; i < kStatusPanelCount; ++i) {
        auto* panel = new QLabel(texts[i], m_ui->StatusBar);
        panel->setObjectName(QStringLiteral("StatusBar_Panel%1").arg(i));
        panel->setFixedWidth(kStatusPanelWidths[i]);
        panel->setFrameShape(QFrame::StyledPanel);
        panel->setFrameShadow(QFrame::Sunken);
        if (i >= 1 && i <= 3)
            panel->setAlignment(Qt::AlignCenter);
        m_ui->StatusBar->addWidget(panel);
    }
}

// The menu is built even where the desktop has no tray; only the icon is left out then. A click on
// the icon is ignored until the login has released the main window.
void TFORM_HF::setUpTray()
{
    m_trayMenu = new QMenu(this);
    m_trayMenu->setObjectName(QStringLiteral("PopupMenu_TrayIcon"));
    m_trayMenu->addAction(m_ui->Action_Programm_CheckUpdate);
    m_trayMenu->addSeparator();
    m_trayMenu->addAction(m_ui->Action_Programmende);
    // Desktops without a tray get no icon.
    if (!QSystemTrayIcon::isSystemTrayAvailable())
        return;
    m_trayIcon = new QSystemTrayIcon(MVButtonPixmap(MVButtonNormal), this);
    m_trayIcon->setObjectName(QStringLiteral("TrayIcon"));
    m_trayIcon->setToolTip(QStringLiteral("MOVANTA"));
    m_trayIcon->setContextMenu(m_trayMenu);
    connect(m_trayIcon, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        if (reason == QSystemTrayIcon::Trigger && m_showMainForm)
            BringToFront();
    });
    m_trayIcon->show();
}

void TFORM_HF::buildMVMenu()
{
    m_mvMenu = new QMenu(this);
    m_mvMenu->setObjectName(QStringLiteral("MVMenu"));
    QMenu* standort = m_mvMenu->addMenu(QStringLiteral("&Standort"));
    standort->addAction(m_ui->Action_Standort_Open);
    m_mvMenu->addSeparator();
    QMenu* hilfe = m_mvMenu->addMenu(QStringLiteral("&Hilfe"));
    hilfe->addAction(m_ui->Action_Onlinehilfe);
    hilfe->addSeparator();
    hilfe->addAction(m_ui->Action_Programm_CheckUpdate);
    QMenu* ansicht = m_mvMenu->addMenu(QStringLiteral("&Ansicht"));
    ansicht->addAction(m_ui->Action_ShowItem_Rechte);
    m_mvMenu->addAction(m_ui->Action_ShowFormSettings);
    m_mvMenu->addAction(m_ui->Action_Switch_User);
    m_mvMenu->addSeparator();
    m_mvMenu->addAction(m_ui->Action_Programmende);
    // A sub-menu whose entries are all hidden is not offered.
    connect(m_mvMenu, &QMenu::aboutToShow, this, [this] {
        // Worked out at each opening, because actions change their visibility while the program
        // runs. Separators don't count, so a sub-menu holding nothing else disappears, and so does
        // an empty one.
        for (QAction* entry : m_mvMenu->actions()) {
            if (QMenu* sub = entry->menu()) {
                const QList<QAction*> items = sub->actions();
                entry->setVisible(std::any_of(items.begin(), items.end(),
                                              [](QAction* a) { return a->isVisible() && !a->isSeparator(); }));
            }
        }
    });
}

// Finds only actions that are direct children of the window; for an unknown name the result is
// nullptr, which the caller has to expect.
QAction* TFORM_HF::action(const char* name) const
{
    return findChild<QAction*>(QLatin1String(name), Qt::FindDirectChildrenOnly);
}

QTabBar* TFORM_HF::TabSet_Standorte() const
{
    return m_ui->TabSet_Standorte;
}
QWidget* TFORM_HF::Panel_Bereich() const
{
    return m_ui->Panel_Bereich;
}
QTreeWidget* TFORM_HF::TreeView_AktiveVorgaenge() const
{
    return m_ui->TreeView_AktiveVorgaenge;
}
QTreeWidget* TFORM_HF::TreeView_Arbeitsplatz_Termine() const
{
    return m_ui->TreeView_Arbeitsplatz_Termine;
}
QCalendarWidget* TFORM_HF::MonthCalendar_Aufgaben_MA() const
{
    return m_ui->MonthCalendar_Aufgaben_MA;
}
QComboBox* TFORM_HF::ComboBox_Aufgaben_MA_Zeitraum() const
{
    return m_ui->ComboBox_Aufgaben_MA_Zeitraum;
}
QCheckBox* TFORM_HF::CheckBox_ueberfaellige() const
{
    return m_ui->CheckBox_ueberfaellige;
}
QCheckBox* TFORM_HF::CheckBox_nur_eigene_Aufgaben() const
{
    return m_ui->CheckBox_nur_eigene_Aufgaben;
}
QCheckBox* TFORM_HF::CheckBox_Erledigte_Abrufen() const
{
    return m_ui->CheckBox_Erledigte_Abrufen;
}

// ---- for the login

TZorvHelperClass& TFORM_HF::helper()
{
    // Created on first use, because the data module may not exist yet when the window is built. If
    // it is missing, the exception leaves m_helper empty and a later call tries again.
    if (!m_helper) {
        TDM* dm = TDM::instance();
        if (!dm)
            throw DataError(QStringLiteral("Keine Datenbankverbindung vorhanden."));
        m_helper = std::make_unique<TZorvHelperClass>(dm, this);
        m_helper->setObjectName(QStringLiteral("ZorvHelper"));
        // Ids and locks follow the location in use.
        m_helper->setStandorte(*m_standorte);
    }
    return *m_helper;
}

// Without installed maintenance this returns false, as do the two methods below, so the caller
// does not take a check that never ran for a finished one.
bool TFORM_HF::CheckVertraegeEndetMitVO(const ContractProgress& progress)
{
    ContractMaintenance* checks = InstalledContractMaintenance();
    return checks && checks->CheckVertraegeEndetMitVO(progress);
}

bool TFORM_HF::CheckVertraegeLaufzeit(const ContractProgress& progress)
{
    ContractMaintenance* checks = InstalledContractMaintenance();
    return checks && checks->CheckVertraegeLaufzeit(progress);
}

bool TFORM_HF::runFunctionalTrainingRecount(const QDate& date)
{
    ContractMaintenance* checks = InstalledContractMaintenance();
    return checks && checks->runFunctionalTrainingRecount(date);
}

// The flag matters as much as the enabling: showMainWindow, the first show event and the tray icon
// all wait for it, so this has to be called before showMainWindow.
void TFORM_HF::enableMainWindow()
{
    setEnabled(true);
    m_showMainForm = true;
}

// Accepts the id only from a sender named BitBtn_Login; a call from any other object, or with
// nullptr, is ignored without notice. Renaming that button breaks the hand-over.
void TFORM_HF::SetLoginUserID(QObject* sender, int benutzerId)
{
    if (sender && sender->objectName() == QLatin1String("BitBtn_Login"))
        m_loginUserId = benutzerId;
}

// The old setting is cleared first, so without an open connection, without a location or after a
// DataError the result is off and nothing of the previous location remains. Whether the setting
// exists decides, not what it contains.
bool TFORM_HF::LoadSignatureSettings()
{
    bool on = false;
    m_dsigSetting.clear();
    DbConnection* db = DbConnection::main();
    const int standortId = m_standorte->CurrentStandortID();
    if (db && db->isOpen() && standortId > 0) {
        try {
            const std::optional<QString> setting = LoadLocationSignatureSetting(*db, standortId);
            on = setting.has_value();
            if (on)
                m_dsigSetting = *setting;
        } catch (const DataError&) {
            on = false;
        }
    }
    ShowStatusText(m_ui->StatusBar, kSignaturePanel, on ? QStringLiteral("NDS - Aktiv") : QStringLiteral("NDS - Aus"),
                   0);
    return on;
}

// Both texts are built from the user and location of the moment, so this has to be called again
// after either changes.
void TFORM_HF::UpdateMainCaption()
{
    m_ui->ZorvDevPCPanel_Arbeitsplatz->SetCaption(QStringLiteral("Arbeitsplatz - ") + m_user.Benutzername);
    setWindowTitle(MainCaptionText(m_user, *m_standorte));
}

void TFORM_HF::showMainWindow()
{
    if (!m_showMainForm)
        return;
    showMaximized();
}

// ---- showing

void TFORM_HF::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // Spontaneous events come from the window system, for example on restoring a minimised window.
    // A show before the login is over returns before m_shownOnce is set, so it does not use up the
    // single run of FormShow.
    if (event->spontaneous() || m_shownOnce || !m_showMainForm)
        return;
    m_shownOnce = true;
    FormShow();
}

// Pending events are handled first so that the window can paint before the slower work begins. The
// signal comes last: whoever waits for formShown finds devices, settings and caption ready.
void TFORM_HF::FormShow()
{
    ProcessMessages();
    InitWorkstation(true);
    ensureActiveRoot();
    UpdateMainCaption();
    ProcessMessages();
    Q_EMIT formShown();
}

void TFORM_HF::InitWorkstation(bool startReaders)
{
    // Made only once, so the method can run again without a second player. It has to exist before
    // the check-in settings are loaded, as they are handed this object.
    if (!m_jingle) {
        m_jingle = new TZorvDevJingle(this);
        m_jingle->setObjectName(QStringLiteral("ZorvDevJingle"));
    }
    startDevices(startReaders);
    RunAtScreenBoundary([this] {
        TDM* dm = TDM::instance();
        const int standortId = m_standorte->CurrentStandortID();
        if (dm && standortId > 0) {
            // The row is ensured before the settings are read, so that a location without one gets
            // it first. Without a data module or a location both steps are skipped.
            EnsureLocationConfigRow(dm->connection(), standortId);
            LoadCheckInSettings(dm, standortId, m_checkInSettings, m_jingle);
        }
    });
    m_questCloseApp = ReadBooleanSetting(kQuestCloseApp, m_questCloseApp);
    updateDeploymentActions();
}

void TFORM_HF::BringToFront()
{
    if (!isVisible()) {
        // Still at the login: its dialog comes up instead.
        if (QWidget* modal = QApplication::activeModalWidget()) {
            modal->raise();
            modal->activateWindow();
        }
        return;
    }
    // A minimised window comes back maximised, the same state in which showMainWindow first shows
    // it.
    if (isMinimized())
        showMaximized();
    raise();
    activateWindow();
}

// ---- keys and the main button

bool TFORM_HF::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_ui->Image_MVButton) {
        if (event->type() == QEvent::MouseMove) {
            const QPoint pos = static_cast<QMouseEvent*>(event)->position().toPoint();
            SetMVButtonImage(IsInMVButton(pos.x(), pos.y()) ? MVButtonHover : MVButtonNormal);
        } else if (event->type() == QEvent::Leave) {
            SetMVButtonImage(MVButtonNormal);
        } else if (event->type() == QEvent::MouseButtonPress) {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            const QPoint pos = mouse->position().toPoint();
            // A press in a corner of the square picture, outside the circle, is not taken. The
            // menu call returns only when the menu has closed, so the active picture stays for as
            // long as the menu is open.
            if (mouse->button() == Qt::LeftButton && IsInMVButton(pos.x(), pos.y())) {
                SetMVButtonImage(MVButtonActive);
                ShowMVMenu();
                SetMVButtonImage(MVButtonNormal);
                return true;
            }
        }
    }
    // Being installed on the application, the filter sees the keys of other windows too; the tests
    // for the active window and for the control's own window leave dialogs alone. With no control
    // focused, only the key sent to the window itself counts.
    if (event->type() == QEvent::KeyPress && isActiveWindow()) {
        // A key passes every parent of the focused control on its way; take it once, first.
        auto* widget = qobject_cast<QWidget*>(watched);
        QWidget* focused = QApplication::focusWidget();
        if (widget && widget->window() == this && (widget == focused || (!focused && widget == this)))
            return handleFormKey(static_cast<QKeyEvent*>(event));
    }
    return QMainWindow::eventFilter(watched, event);
}

// True takes the key away from the focused control, false lets it go on. F10, F3 and F4 are taken,
// while Ctrl+A, Ctrl+N and Ctrl+S act on the frame and still reach the control. Ctrl is tested as
// one bit, so Ctrl+Shift+S saves as well.
bool TFORM_HF::handleFormKey(QKeyEvent* key)
{
    const Qt::KeyboardModifiers mods = key->modifiers();
    switch (key->key()) {
    case Qt::Key_F10:
        ShowMVMenu();
        return true;
    case Qt::Key_F3:
        m_navigation->ShowKundenuebersichtAndFocus();
        return true;
    case Qt::Key_F4:
        // Alt+F4 closes the window.
        if (mods & Qt::AltModifier)
            break;
        // Any F4 without Alt lands here; with Alt the break above leads to the final false, and
        // the window system can close the window.
        RefreshInfoPanel(true);
        return true;
    case Qt::Key_A:
        if (mods & Qt::ControlModifier)
            CurrentFrameSelectAll();
        break;
    case Qt::Key_N:
        if (mods & Qt::ControlModifier)
            CurrentFrameInitNewData();
        break;
    case Qt::Key_S:
        if (mods & Qt::ControlModifier)
            CurrentFrameSave();
        break;
    default:
        break;
    }
    // The focused control gets the key as well.
    return false;
}

// Any value other than active or hover falls back to the normal picture.
void TFORM_HF::SetMVButtonImage(int state)
{
    const QLabel* source = state == MVButtonActive  ? m_ui->Image_MVButton_Aktive
                           : state == MVButtonHover ? m_ui->Image_MVButton_Hover
                                                    : m_ui->Image_MVButton_Inaktive;
    m_ui->Image_MVButton->setPixmap(source->pixmap());
}

void TFORM_HF::ShowMVMenu()
{
    // size() is the area without the window frame, frameGeometry() includes it; the position needs
    // both to find the borders. exec runs its own event loop and returns when the menu closes.
    m_mvMenu->exec(MVMenuPosition(frameGeometry(), size()));
}

// ---- closing

void TFORM_HF::closeEvent(QCloseEvent* event)
{
    // An approval given earlier skips the questions. It is stored before quit, because in Qt 6
    // quit can send the window another close event, which would otherwise ask the user a second
    // time.
    if (m_closeApproved || FormCloseQuery()) {
        m_closeApproved = true;
        event->accept();
        QApplication::quit();
    } else {
        event->ignore();
    }
}

// The order matters: running work refuses without a question, then the user confirms if that
// setting is on, and only after a Yes are the frames asked. Any answer other than Yes keeps the
// program open.
bool TFORM_HF::FormCloseQuery()
{
    // Work that lets events run still uses its frame; the program ends after it.
    if (EventWork::Running())
        return false;
    if (m_questCloseApp && Dialogs().message(DlgType::Confirmation, QString(), QStringLiteral("Programm beenden?"),
                                             DlgButton::Yes | DlgButton::No) != DlgButton::Yes)
        return false;
    return CanCloseAllFrames();
}

void TFORM_HF::Action_ProgrammendeExecute()
{
    // While the login dialog is open there are no frames to ask, so it is rejected and the program
    // ends without a confirmation.
    if (m_loginDialog) {
        m_loginDialog->reject();
        QApplication::quit();
        return;
    }
    if (!FormCloseQuery())
        return;
    // Set before close, so that closeEvent accepts without repeating the questions just answered.
    m_closeApproved = true;
    close();
    QApplication::quit();
}

// ---- small actions

void TFORM_HF::showOnlineHelp()
{
    // Tested again although the action is disabled without a valid address, since the setting is
    // read anew at this moment.
    const QUrl url = OnlineHelpUrl();
    if (url.isValid())
        (void)OpenUrlWithStandardChannelsOnly(url);
}

void TFORM_HF::startSupportProgram()
{
    const QString program = SupportProgramPath();
    // An empty path stops the test before anything is started, so a missing program and a failed
    // start show the same message.
    if (program.isEmpty() || !OpenUrlWithStandardChannelsOnly(QUrl::fromLocalFile(program)))
        ShowError(QStringLiteral("Das Supportmodul konnte nicht gestartet werden!"));
}

// With m_switchPauses off this returns at once, so callers need no test of their own.
void TFORM_HF::pause(int milliseconds) const
{
    if (m_switchPauses)
        PauseMs(milliseconds);
}

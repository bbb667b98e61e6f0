#pragma once

// TFORM_HF ("Hauptformular", main form): the main window.

#include <QDialog>
#include <QMainWindow>
#include <QPointer>
#include <QStringList>
#include <QTimer>

#include <memory>

#include "data/session/login_check.h"
#include "data/session/login_services.h"
#include "shell/settings/config_rows.h"
#include "shell/window/main_window_host.h"

class CheckInEngine;
class PanelImageList;
class QAction;
class QImage;
class QLabel;
class QMenu;
class QSystemTrayIcon;
class QTabBar;
class QTreeWidgetItem;
class TCardReaders;
class TFavouritesMenu;
class TFRAME_DEFAULT;
class TInfoPanels;
class TNavigation;
class TRecordOpeners;
class TSignatureHost;
class TZorvDevPCPanel;
class TZorvDevPanelControl;
class TZorvDevSecureObjects;
class TZorvDevStandort;
class TZorvDevUpdater;

namespace Ui {
class TFORM_HF;
}

// The main window "FORM_HF": menu band with the round main button, location tabs and toolbars,
// the navigation column (trees, workplace, "Aktive Vorgänge") and the work area that hosts the
// frames of every opened location. It owns the current user, the opened locations with their
// frame managers and the tune player, and serves the login and the business screens.
class TFORM_HF : public MainWindowHost, public LoginServices {
    Q_OBJECT
public:
    explicit TFORM_HF(QWidget* parent = nullptr);
    ~TFORM_HF() override;

    static QString StaticClassName() { return QStringLiteral("TFORM_HF"); }
    QString ClassName() const { return StaticClassName(); }

    // ---- for the login
    TZorvBenutzerClass& currentUser() override { return m_user; }
    TZorvDevStandorte& standorte() override { return *m_standorte; }
    TZorvHelperClass& helper() override;
    bool CheckVertraegeEndetMitVO(const ContractProgress& progress) override;
    bool CheckVertraegeLaufzeit(const ContractProgress& progress) override;
    bool runFunctionalTrainingRecount(const QDate& date) override;
    void enableMainWindow() override;
    void SetLoginUserID(QObject* sender, int benutzerId) override;
    void setRightsAdministrationAvailable(bool available) override { m_rightsAvailable = available; }
    bool LoadSignatureSettings() override;
    void UpdateMainCaption() override;
    void showMainWindow() override;

    // ---- for the screens
    int GetBenutzerID() const override { return m_loginUserId; }
    TZorvBenutzerClass& Benutzer() override { return m_user; }
    TZorvDevStandorte& ZorvDevStandorte() override { return *m_standorte; }
    TZorvDevFrameManager* CurrentFrameManager() const override;
    TZorvHelperClass& ZorvHelper() override { return helper(); }
    QTimer& Timer_ActiveFrame() override { return m_timerActiveFrame; }
    void CountActiveFrames() override;
    QWidget* Panel_Bereich() const override;
    QTreeWidget* TreeView_AktiveVorgaenge() const override;
    QTreeWidgetItem* ActiveFramesRoot() const override { return m_activeRoot; }
    void CurrentFrameRefresh() override;
    void CurrentFrameSave() override;
    void CurrentFrameSelectAll() override;
    void CurrentFrameInitNewData() override;
    QTreeWidget* TreeView_Arbeitsplatz_Termine() const override;
    QCalendarWidget* MonthCalendar_Aufgaben_MA() const override;
    QComboBox* ComboBox_Aufgaben_MA_Zeitraum() const override;
    QCheckBox* CheckBox_ueberfaellige() const override;
    QCheckBox* CheckBox_nur_eigene_Aufgaben() const override;
    void ShowWorkplaceTasks() override;
    QCheckBox* CheckBox_Erledigte_Abrufen() const override;
    TZorvDevJingle* Jingle() const override { return m_jingle; }
    const TCheckInSettings& CheckInSettings() const override { return m_checkInSettings; }
    bool DigitalSignaturesOn() const override { return m_dsigActive; }
    void SetDigitalSignaturesOn(bool on) override { m_dsigActive = on; }

    // ---- navigation, record openers, info panel and devices (main_window_navigation.cpp)
    void ShowKunde(const QString& kundenId) override;
    bool ShowKundeWithVerordnung(const QString& kundenId, int standortId, const QString& rkvId) override;
    void ShowArzt(const QString& arztId) override;
    void ShowMitarbeiter(const QString& mitarbeiterId) override;
    void ShowUser(const QString& benutzerId) override;
    void ShowHMKKategorie(const QString& akId, const QString& name) override;
    void ShowHMKLeistung(const QString& hmlId) override;
    void ShowDokumentAdd(const DokumentAddContext& context) override;
    void ShowKundeLoeschen(const QString& kundenId) override;
    QString GetKundename(const QString& kundenId, int standortId) override;
    void KundeMessage(const QString& sender, const QString& kundenId) override;
    TFRAME_DEFAULT* GlobalFrameReference(const QString& frameName) const override;
    void AddRightsMenuItems(QWidget* formOrFrame) override;
    TFORM_INFOPANEL* GetInfoPanel() override;
    void AddInfoMessage(const QString& caption, const QString& text, quint8 priority) override;
    void AddInfoPanelAlert(const QString& caption, const QString& text) override;
    void AddInfoPanelError(const QString& key, const QString& text) override;
    void AddKundeHinweis(const CheckInCustomerHint& kunde) override;
    void PostInfoPanelMessage(std::unique_ptr<TInfoPanelMsg> message) override;
    void RefreshInfoPanel(bool rebuildBirthdays) override;
    TZorvDevCardReader* ZorvDevCTAPIReader_KVK() const override;
    TZorvDevSignature* ZorvDevSignature() const override;
    ZorvDevDSData& PendingSignature() override;
    void SetVisitSignatureRequest(const QString& rkvId, int standortId, int zusatznummer, const QDateTime& checkInZeit,
                                  const QString& kundenname) override;
    void ClearSignatureRequest() override;
    bool StartSignaturePad(TZorvDevSigPadGUI layout) override;
    void ShowFormSignature(const QString& rkvId, int standortId, const QString& kundenname,
                           const QDateTime& checkInZeit) override;
    void FinishSignature() override;
    void RefreshTagesliste() override;
    void SetFormSignaturUelLeb(BillingSignatureDialog* dialog) override;
    // An insurance number handed over by an error notice: the customers holding it are listed.
    void InsuranceNoMessage(const QString& sender, const QString& insuranceNo) override;
    // The check-in engine of the attendance library; nullptr without one.
    CheckInEngine* CheckIn() const override { return m_checkIn.get(); }
    TNavigation* Navigation() const { return m_navigation; }
    TCardReaders* CardReaders() const { return m_cardReaders; }
    TSignatureHost* SignatureHost() const { return m_signatures; }
    QTreeWidget* TreeView_Navigation() const override;
    QTreeWidget* TreeView_Administration() const override;
    // Widens the side bar (up to half the window) until every node of the navigation and
    // administration trees shows whole; a side bar the user made wider stays.
    void FitSideBarToTrees() override;
    // Status bar panels: 0 progress texts, 1 member-card reader, 2 insurance-card reader, 3 signatures.
    void ShowStatusPanel(int panel, const QString& text) override;
    // A progress text in panel 0, with a short pause so that it can be read.
    void ShowStatusProgress(const QString& text) override;
    QImage SignaturePadBackground() const override;

    // ---- the window
    // Card readers (when asked), tune player, the location's configuration row and check-in
    // settings, and the closing question; again after the settings dialog.
    void InitWorkstation(bool startReaders);
    // Asks every open frame whether it may close: the current location's first, then those of
    // the other opened locations; each location's last opened frame first. False at the first
    // refusal.
    bool CanCloseAllFrames();
    // The close query: "Programm beenden?" when the workstation wants it, then every frame.
    bool FormCloseQuery();
    void ShowMVMenu();
    void SetMVButtonImage(int state);
    // Shows the toolbars' separators only between visible actions.
    void TidyToolBars();
    // The running program was started again: the window comes to the front.
    void BringToFront();
    // "&Benutzer wechseln"; true when another user took over.
    bool SwitchUser();
    // Before `next` takes over: asks every frame of every location and closes them all, keeping
    // the navigation's screens of the current location to open again under `next`; false (and
    // nothing closed) when one refuses. Another login of the same user keeps them.
    bool CloseFramesBeforeSwitch(const TZorvBenutzerClass& next);
    // Opens again the screens kept by CloseFramesBeforeSwitch that the user at work is offered.
    void ReopenAfterSwitch();
    // Workplace page: 0 "Aufgaben", 1 "Termine".
    void SelectWorkplacePage(int button);
    void ShowStaffTasks();
    void ShowStaffCalendar() override;
    // The handler of the locations component: shows the location L, saving the one left behind.
    void ZorvDevStandorteLoadStandort(TZorvDevStandort* standort);
    // Off: the location switch shows its progress texts without the pauses (tests).
    void SetSwitchPauses(bool on) { m_switchPauses = on; }
    // The login dialog while it is open (the ending action ends at once then).
    void SetLoginDialog(QDialog* dialog) { m_loginDialog = dialog; }
    void Action_ProgrammendeExecute();
    // "&Drucken" (Ctrl+P): the current frame's report list, when the frame allows printing.
    void PrintActiveFrame();

    // ---- settings, updater, favourites, pairing code, news, signature status (main_window_tools.cpp)
    // "&Einstellungen": the settings dialog, then the workstation settings are applied again
    // (however the dialog was closed).
    void ShowSettingsDialog();
    // "Auf Updates prüfen" (silent: the start-up check, which reports nothing but an update).
    void CheckForUpdates(bool silent);
    // The silent check when the workstation asks for one at start ("Update\CheckOnAppStart").
    void CheckUpdateOnStart();
    // Loads the current user's favourites and rebuilds the favourites button's drop-down.
    void BuildFavouritesMenu();
    // The pairing code of the companion app: administrators only.
    void ShowQRCodeScan();
    // The pairing button: shown to administrators, usable when the app's constants are set.
    void UpdatePairingAction();
    // "Informationen zur digitalen Signatur".
    void ShowSignatureInfo();
    // "Movanta Informationen und News": the news frame of the current location, without a tree node.
    void ShowNewsFrame();
    TZorvDevUpdater* Updater() const { return m_updater; }
    TFavouritesMenu* Favourites() const { return m_favourites; }

    // The frames of the current location's manager: the current one, or nullptr.
    TFRAME_DEFAULT* CurrentFrame() const override;
    TZorvDevSecureObjects* SecObjList() const override { return m_secObjList; }
    bool AskBeforeClosing() const { return m_questCloseApp; }
    bool LoginConfirmed() const { return m_showMainForm; }
    bool RightsAdministrationAvailable() const { return m_rightsAvailable; }
    QString DSigSetting() const { return m_dsigSetting; }
    QMenu* MVMenu() const override { return m_mvMenu; }
    QSystemTrayIcon* TrayIcon() const { return m_trayIcon; }
    QTabBar* TabSet_Standorte() const;
    QAction* action(const char* name) const override;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormCreate();
    void FormShow();
    void setUpActions();
    void setUpNavigation();
    void setUpWorkplace();
    void setUpStatusBar();
    void setUpTray();
    void buildMVMenu();
    bool handleFormKey(QKeyEvent* key);
    void activeFrameTick();
    void ensureActiveRoot();
    void installFrameManagerFactory();
    void makeCurrent(TZorvDevFrameManager& manager);
    void saveDesktop(TZorvDevStandort* standort);
    void restoreDesktop(TZorvDevStandort* standort);
    void switchLocation(TZorvDevStandort* left, TZorvDevStandort* shown);
    void tabChanged(int index);
    void updateTabImages();
    void runFrameAction(const char* actionName);
    void runTreeNodeAction(QTreeWidgetItem* node);
    void showOnlineHelp();
    void startSupportProgram();
    void updateDeploymentActions();
    // Printing is there while a frame is in front.
    void updatePrintAction();
    void pause(int milliseconds) const;
    void setUpNavigationAndDevices();
    void setUpTools();
    void configureUpdater();
    void startDevices(bool startReaders);
    // Before the window's timers go: the devices use them to the end.
    void tearDownDevices();

    std::unique_ptr<Ui::TFORM_HF> m_ui;
    TZorvBenutzerClass m_user;
    TZorvDevStandorte* m_standorte;
    std::unique_ptr<TZorvHelperClass> m_helper;
    TZorvDevSecureObjects* m_secObjList = nullptr;
    TZorvDevJingle* m_jingle = nullptr;
    TCheckInSettings m_checkInSettings;
    PanelImageList* m_treeImages = nullptr;
    PanelImageList* m_tabImages = nullptr;
    QTreeWidgetItem* m_activeRoot = nullptr;
    QMenu* m_mvMenu = nullptr;
    QMenu* m_trayMenu = nullptr;
    QSystemTrayIcon* m_trayIcon = nullptr;
    QTimer m_timerActiveFrame;
    QTimer m_timerCheckPolling;
    QTimer m_timerDSignature;
    QPointer<TZorvDevStandort> m_shownStandort;
    QPointer<QDialog> m_loginDialog;
    QString m_dsigSetting;
    int m_loginUserId = 0;
    bool m_questCloseApp = false;
    bool m_dsigActive = false;
    bool m_showMainForm = false;
    bool m_shownOnce = false;
    bool m_rightsAvailable = false;
    bool m_switchPauses = true;
    // The navigation actions whose screens a user switch closed, to open again.
    QStringList m_reopenAfterSwitch;
    bool m_showingWorkplace = false; // the task list itself brings the workplace page forward
    bool m_closeApproved = false;
    TNavigation* m_navigation = nullptr;
    TRecordOpeners* m_openers = nullptr;
    TInfoPanels* m_infoPanels = nullptr;
    TCardReaders* m_cardReaders = nullptr;
    TSignatureHost* m_signatures = nullptr;
    std::unique_ptr<CheckInEngine> m_checkIn;
    TZorvDevUpdater* m_updater = nullptr;
    TFavouritesMenu* m_favourites = nullptr;
};

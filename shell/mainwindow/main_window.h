#pragma once

#include <QMainWindow>
#include <QPointer>
#include <QTimer>

#include <memory>

#include "data/session/login_check.h"
#include "data/session/login_services.h"
#include "shell/mainwindow/main_window_services.h"
#include "shell/settings/config_rows.h"

class PanelImageList;
class QAction;
class QDialog;
class QLabel;
class QMenu;
class QSystemTrayIcon;
class QTabBar;
class QTreeWidgetItem;
class TFRAME_DEFAULT;
class TZorvDevPCPanel;
class TZorvDevPanelControl;
class TZorvDevSecureObjects;
class TZorvDevStandort;

namespace Ui {
class TFORM_HF;
}

// The main window "FORM_HF": menu band with the round main button, location tabs and toolbars,
// the navigation column (trees, workplace, "Aktive Vorgänge") and the work area that hosts the
// frames of every opened location. It owns the current user, the opened locations with their
// frame managers and the tune player, and serves the login and the business screens.
class TFORM_HF : public QMainWindow, public LoginServices, public MainWindowServices {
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
    QCheckBox* CheckBox_Erledigte_Abrufen() const override;
    TZorvDevJingle* Jingle() const override { return m_jingle; }
    const TCheckInSettings& CheckInSettings() const override { return m_checkInSettings; }
    bool DigitalSignaturesOn() const override { return m_dsigActive; }
    void SetDigitalSignaturesOn(bool on) override { m_dsigActive = on; }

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
    // The end was agreed to; also while the window is being shown, before the message loop runs.
    bool CloseApproved() const { return m_closeApproved; }
    void ShowMVMenu();
    void SetMVButtonImage(int state);
    // Shows the toolbars' separators only between visible actions.
    void TidyToolBars();
    // The running program was started again: the window comes to the front.
    void BringToFront();
    // "&Benutzer wechseln"; true when another user took over.
    bool SwitchUser();
    // Before a user who is no administrator takes over: closes every administration frame of
    // every location, each asked first; false (and nothing closed) when one refuses.
    bool CloseAdministrationFrames();
    // Workplace page: 0 "Aufgaben", 1 "Termine".
    void SelectWorkplacePage(int button);
    void ShowStaffTasks();
    void ShowStaffCalendar();
    // The handler of the locations component: shows the location L, saving the one left behind.
    void ZorvDevStandorteLoadStandort(TZorvDevStandort* standort);
    // Off: the location switch shows its progress texts without the pauses (tests).
    void SetSwitchPauses(bool on) { m_switchPauses = on; }
    // The login dialog while it is open (the ending action ends at once then).
    void SetLoginDialog(QDialog* dialog) { m_loginDialog = dialog; }
    void Action_ProgrammendeExecute();
    // "&Drucken" (Ctrl+P): the current frame's report list, when the frame allows printing.
    void PrintActiveFrame();

    // The frames of the current location's manager: the current one, or nullptr.
    TFRAME_DEFAULT* CurrentFrame() const;
    TZorvDevSecureObjects* SecObjList() const { return m_secObjList; }
    bool AskBeforeClosing() const { return m_questCloseApp; }
    bool LoginConfirmed() const { return m_showMainForm; }
    bool RightsAdministrationAvailable() const { return m_rightsAvailable; }
    QString DSigSetting() const { return m_dsigSetting; }
    QMenu* MVMenu() const { return m_mvMenu; }
    QSystemTrayIcon* TrayIcon() const { return m_trayIcon; }
    QTabBar* TabSet_Standorte() const;
    QAction* action(const char* name) const;

Q_SIGNALS:
    // The window was shown after the login (favourites, navigation, news plug in here).
    void formShown();
    // Another user took over (navigation and favourites are rebuilt for the new user).
    void userSwitched();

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
    bool m_closeApproved = false;
};

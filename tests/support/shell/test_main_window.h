#pragma once

#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QStringList>
#include <QTimer>
#include <QWidget>

#include <memory>
#include <optional>
#include <vector>

#include "components/signature/signature_request.h"
#include "data/session/global_lookup.h"
#include "data/session/helper_class.h"
#include "data/session/login_check.h"
#include "data/session/main_data_module.h"
#include "data/session/standorte.h"
#include "shell/infopanel/info_panel_services.h"
#include "shell/settings/config_rows.h"
#include "shell/window/main_window_services.h"
#include "shell/window/session_host.h"

// The main window as the screens see it, without the real one: the user with his rights, the
// opened locations, and what a test hands it (data module, frame manager, check-in engine,
// tune player, the workplace's task controls). Everything else answers harmlessly, and the
// openers, notices and signature requests are recorded in `calls`, so that a test can check
// what a screen asked for.
class TestMainWindow : public QWidget, public MainWindowServices, public SessionHost {
public:
    // Without data module: ZorvHelper() raises.
    TestMainWindow();
    // The user logged in, with the program's data module (the main connection; connect it with
    // connectTo) and ids, locks and the server clock on it.
    TestMainWindow(int benutzerId, const QString& login, const QString& vorname = {}, const QString& nachname = {});
    ~TestMainWindow() override;

    // Connects the data module to the suite's database and opens the location as the login does.
    void connectTo(const QString& database, int standort = 1, const QString& name = QStringLiteral("Mitte"));
    // The workplace page's task controls, as the window shows them before the first load.
    void addTaskControls();
    // The workplace page "Termine" with its calendar tree, as the window lays it out.
    void addCalendarTree();

    // "ShowKunde KN00000001", "AddInfoPanelAlert <caption>|<text>", ...
    QStringList calls;
    std::unique_ptr<TDM> dm;
    TZorvBenutzerClass user;
    TZorvDevStandorte standorte;
    std::unique_ptr<TZorvHelperClass> helper;
    // Lookups the screens read (insurers, places ...), when a suite loads them.
    std::unique_ptr<TDM_GlobalLookup> lookup;
    bool signaturesOn = false;
    // The switch as the settings hold it: LoadSignatureSettings reads it when set.
    std::optional<bool> storedSignaturesOn;
    TZorvDevFrameManager* frameManager = nullptr;
    CheckInEngine* checkIn = nullptr;
    TZorvDevJingle* jingle = nullptr;
    // The insurance-card reader the real window opens at start.
    TZorvDevCardReader* kvkReader = nullptr;
    TCheckInSettings checkInSettings;
    std::vector<CheckInCustomerHint> hints;
    // Set by addTaskControls().
    std::unique_ptr<QCalendarWidget> taskCalendar;
    std::unique_ptr<QComboBox> taskPeriod;
    std::unique_ptr<QCheckBox> taskOverdue;
    std::unique_ptr<QCheckBox> taskOwn;
    std::unique_ptr<QCheckBox> taskDone;
    int workplaceTasksShown = 0;
    // Set by addCalendarTree(): the page (ZorvDevPCPanel_Arbeitsplatz_Termine) owns the tree.
    std::unique_ptr<QWidget> calendarPage;
    QTreeWidget* calendarTree = nullptr;

    int GetBenutzerID() const override { return user.Benutzer_ID; }
    TZorvBenutzerClass& Benutzer() override { return user; }
    TZorvDevStandorte& ZorvDevStandorte() override { return standorte; }
    TZorvDevFrameManager* CurrentFrameManager() const override { return frameManager; }
    TZorvHelperClass& ZorvHelper() override;
    QTimer& Timer_ActiveFrame() override { return m_activeFrame; }
    void CountActiveFrames() override {}
    QWidget* Panel_Bereich() const override { return nullptr; }
    QTreeWidget* TreeView_AktiveVorgaenge() const override { return nullptr; }
    QTreeWidgetItem* ActiveFramesRoot() const override { return nullptr; }
    void CurrentFrameRefresh() override {}
    void CurrentFrameSave() override {}
    void CurrentFrameSelectAll() override {}
    void CurrentFrameInitNewData() override {}
    void UpdateMainCaption() override {}
    QTreeWidget* TreeView_Arbeitsplatz_Termine() const override { return calendarTree; }
    QCalendarWidget* MonthCalendar_Aufgaben_MA() const override { return taskCalendar.get(); }
    QComboBox* ComboBox_Aufgaben_MA_Zeitraum() const override { return taskPeriod.get(); }
    QCheckBox* CheckBox_ueberfaellige() const override { return taskOverdue.get(); }
    QCheckBox* CheckBox_nur_eigene_Aufgaben() const override { return taskOwn.get(); }
    QCheckBox* CheckBox_Erledigte_Abrufen() const override { return taskDone.get(); }
    void ShowWorkplaceTasks() override { ++workplaceTasksShown; }
    TZorvDevJingle* Jingle() const override { return jingle; }
    const TCheckInSettings& CheckInSettings() const override { return checkInSettings; }
    bool LoadSignatureSettings() override
    {
        if (storedSignaturesOn)
            signaturesOn = *storedSignaturesOn;
        return signaturesOn;
    }
    bool DigitalSignaturesOn() const override { return signaturesOn; }
    void SetDigitalSignaturesOn(bool on) override { signaturesOn = on; }

    void ShowKunde(const QString& kundenId) override { calls << QStringLiteral("ShowKunde ") + kundenId; }
    bool ShowKundeWithVerordnung(const QString& kundenId, int standortId, const QString& rkvId) override;
    void ShowArzt(const QString& arztId) override { calls << QStringLiteral("ShowArzt ") + arztId; }
    void ShowMitarbeiter(const QString& id) override { calls << QStringLiteral("ShowMitarbeiter ") + id; }
    void ShowUser(const QString& benutzerId) override { calls << QStringLiteral("ShowUser ") + benutzerId; }
    void ShowHMKKategorie(const QString& akId, const QString& name) override;
    void ShowHMKLeistung(const QString& hmlId) override { calls << QStringLiteral("ShowHMKLeistung ") + hmlId; }
    void ShowDokumentAdd(const DokumentAddContext& context) override;
    void ShowKundeLoeschen(const QString& kundenId) override;
    QString GetKundename(const QString& kundenId, int standortId) override;
    void KundeMessage(const QString& sender, const QString& kundenId) override;
    TFRAME_DEFAULT* GlobalFrameReference(const QString&) const override { return nullptr; }
    void AddRightsMenuItems(QWidget*) override {}

    TFORM_INFOPANEL* GetInfoPanel() override { return nullptr; }
    void AddInfoMessage(const QString& caption, const QString& text, quint8 priority) override;
    void AddInfoPanelAlert(const QString& caption, const QString& text) override;
    void AddInfoPanelError(const QString& key, const QString& text) override;
    // Kept in `hints` as well.
    void AddKundeHinweis(const CheckInCustomerHint& kunde) override;
    void PostInfoPanelMessage(std::unique_ptr<TInfoPanelMsg> message) override;
    void RefreshInfoPanel(bool) override {}

    TZorvDevCardReader* ZorvDevCTAPIReader_KVK() const override { return kvkReader; }
    TZorvDevSignature* ZorvDevSignature() const override { return nullptr; }
    ZorvDevDSData& PendingSignature() override { return m_signature; }
    // As the main window keeps it: a request of rehabilitation sport or functional training only.
    void SetVisitSignatureRequest(const QString& rkvId, int standortId, int zusatznummer, const QDateTime& checkInZeit,
                                  const QString& kundenname) override;
    void ClearSignatureRequest() override { calls << QStringLiteral("ClearSignatureRequest"); }
    bool StartSignaturePad(TZorvDevSigPadGUI) override { return false; }
    void ShowFormSignature(const QString& rkvId, int standortId, const QString& kundenname,
                           const QDateTime& checkInZeit) override;
    void FinishSignature() override {}
    void RefreshTagesliste() override { calls << QStringLiteral("RefreshTagesliste"); }
    CheckInEngine* CheckIn() const override { return checkIn; }
    void SetFormSignaturUelLeb(BillingSignatureDialog*) override {}

private:
    QTimer m_activeFrame;
    ZorvDevDSData m_signature;
};

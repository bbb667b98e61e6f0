#pragma once

#include <QStringList>

#include <memory>

#include "shell/mainwindow/main_window_services.h"

// The main window as screens see it, without one: every service answers harmlessly (no frame
// manager, no info panel, no devices) and the openers and notices are recorded in `calls`, so a
// test can check what a screen asked for. Tests derive from it and answer what they need.
class StubMainWindow : public MainWindowServices {
public:
    // Creates the Parts at once, so the getters that return references have an object behind them
    // from the start.
    StubMainWindow();
    ~StubMainWindow() override;

    // "ShowKunde KN00000001", "AddInfoPanelAlert <caption>|<text>", ...
    QStringList calls;

    // The fixed 0 is not tied to the object returned by Benutzer(); a test that needs a certain
    // user in both places has to set up both.
    int GetBenutzerID() const override { return 0; }
    TZorvBenutzerClass& Benutzer() override;
    TZorvDevStandorte& ZorvDevStandorte() override;
    // A null pointer here means that no frames are managed. Code that uses the result without
    // checking it needs a derived class that returns a real manager.
    TZorvDevFrameManager* CurrentFrameManager() const override { return nullptr; }
    TZorvHelperClass& ZorvHelper() override;
    QTimer& Timer_ActiveFrame() override;
    // Not recorded, so a test cannot tell from calls whether a screen asked for the count; the
    // same holds for the CurrentFrame actions below.
    void CountActiveFrames() override {}
    QWidget* Panel_Bereich() const override { return nullptr; }
    QTreeWidget* TreeView_AktiveVorgaenge() const override { return nullptr; }
    QTreeWidgetItem* ActiveFramesRoot() const override { return nullptr; }
    void CurrentFrameRefresh() override {}
    void CurrentFrameSave() override {}
    void CurrentFrameSelectAll() override {}
    void CurrentFrameInitNewData() override {}
    void UpdateMainCaption() override {}
    // This and the following widget getters return null, so a screen that reads or fills these
    // controls must check for null or be given real widgets by an override.
    QTreeWidget* TreeView_Arbeitsplatz_Termine() const override { return nullptr; }
    QCalendarWidget* MonthCalendar_Aufgaben_MA() const override { return nullptr; }
    QComboBox* ComboBox_Aufgaben_MA_Zeitraum() const override { return nullptr; }
    QCheckBox* CheckBox_ueberfaellige() const override { return nullptr; }
    QCheckBox* CheckBox_nur_eigene_Aufgaben() const override { return nullptr; }
    QCheckBox* CheckBox_Erledigte_Abrufen() const override { return nullptr; }
    void ShowWorkplaceTasks() override {}
    TZorvDevJingle* Jingle() const override { return nullptr; }
    const TCheckInSettings& CheckInSettings() const override;
    bool LoadSignatureSettings() override { return false; }
    bool DigitalSignaturesOn() const override { return false; }
    // Drops the value: DigitalSignaturesOn() still answers false after
    // SetDigitalSignaturesOn(true). A test of the signing path has to override the query.
    void SetDigitalSignaturesOn(bool) override {}

    // Recorded as the method name, a space and the id, so the expected entry for KN00000001 is
    // "ShowKunde KN00000001". Tests compare this text, so changing the format breaks them.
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
    void AddKundeHinweis(const CheckInCustomerHint& kunde) override;
    void PostInfoPanelMessage(std::unique_ptr<TInfoPanelMsg> message) override;
    // Silent, unlike RefreshTagesliste() below, which leaves an entry in calls.
    void RefreshInfoPanel(bool) override {}

    TZorvDevCardReader* ZorvDevCTAPIReader_KVK() const override { return nullptr; }
    TZorvDevSignature* ZorvDevSignature() const override { return nullptr; }
    ZorvDevDSData& PendingSignature() override;
    void SetVisitSignatureRequest(const QString& rkvId, int standortId, int zusatznummer, const QDateTime& checkInZeit,
                                  const QString& kundenname) override;
    void ClearSignatureRequest() override { calls << QStringLiteral("ClearSignatureRequest"); }
    // False reports that the pad did not start, and the attempt is not recorded.
    bool StartSignaturePad(TZorvDevSigPadGUI) override { return false; }
    void ShowFormSignature(const QString& rkvId, int standortId, const QString& kundenname,
                           const QDateTime& checkInZeit) override;
    // Leaves no entry, whereas ClearSignatureRequest() does; a test that wants to see the end of a
    // signature must override this.
    void FinishSignature() override {}
    void RefreshTagesliste() override { calls << QStringLiteral("RefreshTagesliste"); }
    void SetFormSignaturUelLeb(BillingSignatureDialog*) override {}

private:
    struct Parts;
    // Parts is incomplete in this header, which is why the constructor and destructor are only
    // declared above.
    std::unique_ptr<Parts> m_parts;
};

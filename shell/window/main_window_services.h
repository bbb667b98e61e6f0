#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

#include <memory>
#include <optional>

class BillingSignatureDialog;
class CheckInEngine;
class QCalendarWidget;
class QCheckBox;
class QComboBox;
class QTimer;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;
class TFRAME_DEFAULT;
class TFORM_INFOPANEL;
class TInfoPanelMsg;
class TZorvDevCardReader;
class TZorvDevFrameManager;
class TZorvDevJingle;
class TZorvDevSignature;
struct CheckInCustomerHint;
struct DokumentAddContext;
struct TCheckInSettings;
struct ZorvDevDSData;
enum class TZorvDevSigPadGUI;

// What the workplace page "Aufgaben" has chosen for the staff tasks; a control the window lacks
// leaves its choice empty.
struct WorkplaceTaskChoices {
    int period = -1; // the period box's current index
    int periods = 0; // how many periods the box holds (the task list fills it)
    std::optional<QDate> day;
    std::optional<bool> overdue;
    std::optional<bool> ownOnly;
    std::optional<bool> withDone;
};

// What the screens of the business areas use of the main window. The one place to call: a
// screen asks MainWindow() and never includes the window itself.
class MainWindowServices {
public:
    virtual ~MainWindowServices() = default;

    // ---- the location's frames (who works where and when: Session())
    // The current location's frame manager; nullptr before a location is open.
    virtual TZorvDevFrameManager* CurrentFrameManager() const = 0;

    // ---- frames
    // 500 ms; a frame in front that animates something keeps it running (ActiveFrameTick).
    virtual QTimer& Timer_ActiveFrame() = 0;
    // Recounts the "Aktive Vorgänge" node.
    virtual void CountActiveFrames() = 0;
    // The parent of every frame; frames may set its minimum size.
    virtual QWidget* Panel_Bereich() const = 0;
    virtual QTreeWidget* TreeView_AktiveVorgaenge() const = 0;
    // The "Aktive Vorgänge" root, parent of the frames' nodes.
    virtual QTreeWidgetItem* ActiveFramesRoot() const = 0;
    // Commands of the main window on the current frame (F5, Ctrl+S, Ctrl+A, Ctrl+N).
    virtual void CurrentFrameRefresh() = 0;
    virtual void CurrentFrameSave() = 0;
    virtual void CurrentFrameSelectAll() = 0;
    virtual void CurrentFrameInitNewData() = 0;
    virtual void UpdateMainCaption() = 0;

    // ---- workplace page: the staff calendar and the task list read and use these controls
    virtual QTreeWidget* TreeView_Arbeitsplatz_Termine() const = 0;
    virtual QCalendarWidget* MonthCalendar_Aufgaben_MA() const = 0;
    virtual QComboBox* ComboBox_Aufgaben_MA_Zeitraum() const = 0;
    virtual QCheckBox* CheckBox_ueberfaellige() const = 0;
    virtual QCheckBox* CheckBox_nur_eigene_Aufgaben() const = 0;
    virtual QCheckBox* CheckBox_Erledigte_Abrufen() const = 0;
    // The choices of the task controls above.
    virtual WorkplaceTaskChoices WorkplaceTasks() const;
    // The navigation side comes to the workplace page "Aufgaben" without loading the task list.
    virtual void ShowWorkplaceTasks() = 0;

    // ---- devices and settings
    // The tune player; nullptr until the window was first shown.
    virtual TZorvDevJingle* Jingle() const = 0;
    // The check-in settings of the current location as loaded at start and after the settings
    // dialog; the check-in engine reads them before every check-in.
    virtual const TCheckInSettings& CheckInSettings() const = 0;
    // Reads the digital-signature setting of the current location, shows it in the status bar
    // and answers whether signatures are on; the window keeps the answer for Session().
    virtual bool LoadSignatureSettings() = 0;
    virtual void SetDigitalSignaturesOn(bool on) = 0;

    // ---- record openers: open (or bring to front and reload) a record's frame at the current
    // location; an empty id opens nothing, "0" a new record
    virtual void ShowKunde(const QString& kundenId) = 0;
    // Only at the current location and for a customer id of 10 characters starting with "K";
    // opens the tab of the prescription or contract. True when the card opened and loaded.
    virtual bool ShowKundeWithVerordnung(const QString& kundenId, int standortId, const QString& rkvId) = 0;
    virtual void ShowArzt(const QString& arztId) = 0;
    virtual void ShowMitarbeiter(const QString& mitarbeiterId) = 0;
    virtual void ShowUser(const QString& benutzerId) = 0;
    virtual void ShowHMKKategorie(const QString& akId, const QString& name) = 0;
    virtual void ShowHMKLeistung(const QString& hmlId) = 0;
    virtual void ShowDokumentAdd(const DokumentAddContext& context) = 0;
    // Administrators only; closes the customer's cards and refreshes the lists afterwards.
    virtual void ShowKundeLoeschen(const QString& kundenId) = 0;
    // "Name_2, Name_1, Namenszusatz"; standortId 0: the current location.
    virtual QString GetKundename(const QString& kundenId, int standortId) = 0;
    // A customer id handed over by the info panel or by a new customer's card ("Neuanlage").
    virtual void KundeMessage(const QString& sender, const QString& kundenId) = 0;
    // The frame an overview was opened as last ("FRAME_Kundenuebersicht", "FRAME_TAGESLISTE", ...).
    virtual TFRAME_DEFAULT* GlobalFrameReference(const QString& frameName) const = 0;
    // The administrators' entry "Dialog Rechteverwaltung laden" in the popup menus of a form or frame.
    virtual void AddRightsMenuItems(QWidget* formOrFrame) = 0;

    // ---- info panel of the current location (nullptr without one)
    virtual TFORM_INFOPANEL* GetInfoPanel() = 0;
    // Priority 0: the text's lines without priority; otherwise one line of that priority.
    virtual void AddInfoMessage(const QString& caption, const QString& text, quint8 priority) = 0;
    virtual void AddInfoPanelAlert(const QString& caption, const QString& text) = 0;
    // "Fehler"; clicking it lists the holders of the key (an insurance number).
    virtual void AddInfoPanelError(const QString& key, const QString& text) = 0;
    // "Hinweis - " + the customer; clicking it opens the customer.
    virtual void AddKundeHinweis(const CheckInCustomerHint& kunde) = 0;
    // Brings the panel up and hands it the message, which it shows once the events are handled.
    virtual void PostInfoPanelMessage(std::unique_ptr<TInfoPanelMsg> message) = 0;
    virtual void RefreshInfoPanel(bool rebuildBirthdays) = 0;

    // ---- devices
    // The insurance-card reader; screens read cards through it on demand.
    virtual TZorvDevCardReader* ZorvDevCTAPIReader_KVK() const = 0;
    virtual TZorvDevSignature* ZorvDevSignature() const = 0;
    // The signature request in progress; screens read and write its fields.
    virtual ZorvDevDSData& PendingSignature() = 0;
    virtual void SetVisitSignatureRequest(const QString& rkvId, int standortId, int zusatznummer,
                                          const QDateTime& checkInZeit, const QString& kundenname) = 0;
    virtual void ClearSignatureRequest() = 0;
    virtual bool StartSignaturePad(TZorvDevSigPadGUI layout) = 0;
    virtual void ShowFormSignature(const QString& rkvId, int standortId, const QString& kundenname,
                                   const QDateTime& checkInZeit) = 0;
    virtual void FinishSignature() = 0;
    virtual void RefreshTagesliste() = 0;
    // The check-in engine of the attendance library, made when the window was first shown;
    // nullptr without one (check-ins by hand stay disabled).
    virtual CheckInEngine* CheckIn() const { return nullptr; }
    // The billing dialog while it asks for a signature; nullptr when it closes.
    virtual void SetFormSignaturUelLeb(BillingSignatureDialog* dialog) = 0;
};

// The running main window; nullptr while there is none (tests, start-up before the window).
MainWindowServices* MainWindow();
void SetMainWindow(MainWindowServices* window);
// The running main window for what only it can do (openers, the info panel, devices); raises
// DataError when there is none.
MainWindowServices& RequireMainWindow();

#pragma once

#include <QString>

class QCalendarWidget;
class QCheckBox;
class QComboBox;
class QTimer;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;
class TZorvBenutzerClass;
class TZorvDevFrameManager;
class TZorvDevJingle;
class TZorvDevStandorte;
class TZorvHelperClass;
struct TCheckInSettings;

// What the screens of the business areas use of the main window. The one place to call: a
// screen asks MainWindow() and never includes the window itself.
class MainWindowServices {
public:
    virtual ~MainWindowServices() = default;

    // ---- who works where
    // The logged-in user's Benutzer_ID: the user of locks and the editor of changed rows.
    virtual int GetBenutzerID() const = 0;
    // The current user (refilled by the login and the user switch).
    virtual TZorvBenutzerClass& Benutzer() = 0;
    // The opened locations; the current one gives the location id and its frame manager.
    virtual TZorvDevStandorte& ZorvDevStandorte() = 0;
    // The current location's frame manager; nullptr before a location is open.
    virtual TZorvDevFrameManager* CurrentFrameManager() const = 0;
    // Server clock, record ids and locks.
    virtual TZorvHelperClass& ZorvHelper() = 0;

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

    // ---- devices and settings
    // The tune player; nullptr until the window was first shown.
    virtual TZorvDevJingle* Jingle() const = 0;
    // The check-in settings of the current location as loaded at start and after the settings
    // dialog; the check-in engine reads them before every check-in.
    virtual const TCheckInSettings& CheckInSettings() const = 0;
    // Reads the digital-signature setting of the current location, shows it in the status bar
    // and answers whether signatures are on.
    virtual bool LoadSignatureSettings() = 0;
    virtual bool DigitalSignaturesOn() const = 0;
    virtual void SetDigitalSignaturesOn(bool on) = 0;
};

// The running main window; nullptr while there is none (tests, start-up before the window).
MainWindowServices* MainWindow();
void SetMainWindow(MainWindowServices* window);

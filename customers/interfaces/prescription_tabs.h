#pragma once

#include <QColor>
#include <QString>

#include <vector>

class Dataset;
class QLabel;
class QWidget;
class TZorvDevTabsControl;

// The prescription tabs of the customer card. The card owns one editor frame per open
// prescription; the frames come from the prescriptions library, which implements the frame and
// factory sides below and installs its factory at start-up (RegisterPrescriptionsLibrary). The
// card implements the owner side. Until a factory is installed, or while it has no frame for a
// kind and form version, the card offers no prescription tab.

// ---- the owner side: what a prescription frame asks of the card that created it

class PrescriptionFrameOwner {
public:
    virtual ~PrescriptionFrameOwner() = default;

    // The customer record holds unsaved changes (the frame's discard only acts then, and its
    // billing buttons want a saved customer first).
    virtual bool KundeDataChanged() const = 0;
    // The card's ExtRefresh: reloads the customer with its lists.
    virtual void OwnerExtRefresh() = 0;
    // The card's SetDataChangedSubframe: data of a prescription tab changed.
    virtual void SetDataChangedSubframe() = 0;
    // "Aktive Verordnung schließen": closes the selected prescription tab (its frame with it).
    virtual void CloseActiveRezept() = 0;
    // The customer's names as the card holds them (Name_1, Name_2).
    virtual QString KundeVorname() const = 0;
    virtual QString KundeNachname() const = 0;
    // The customer's insurance-card rows, archived ones included, with the columns KVK_ID,
    // Familienname, Vorname, Strasse, Ortsname, PLZ, Calc_Geburtsdatum, KK_Nummer, Gueltigkeit,
    // VersichertenNr, Versichertenstatus and Statusergaenzung. The frame looks its card fields up
    // here by KVK_ID, so an old prescription shows the card row it was written on. Stays owned by
    // the card and open while the frame lives; nullptr: the card fields stay empty.
    virtual Dataset* KvkLookupRows() = 0;
};

// ---- the frame side: what the card calls on a prescription frame

// A report the frame brings along for the card's report list, in the program's report format.
struct PrescriptionReportText {
    QString name;
    QString description;
    QString definition;
};

class PrescriptionFrame {
public:
    virtual ~PrescriptionFrame() = default;

    // The frame itself; the card places it on the tab's page. Owned by the card (its Qt parent).
    virtual QWidget* FrameWidget() = 0;
    virtual int RezeptArtID() const = 0;
    virtual int FormVersion() const = 0;

    // Loads the prescription of the customer at the location (as text); true when exactly one
    // row was found. The card calls it right after creating the frame.
    virtual bool LoadRezept(const QString& kundenId, const QString& standort, int rezeptArtId,
                            const QString& rezeptId) = 0;
    // Saves a pending visit, the frame's extra data and the row; false when it refused or failed
    // (it has told the user why, or was aborted silently). Nothing unchanged is written.
    virtual bool SaveRezept() = 0;
    // Discards the frame's changes while the card discards its own; answers true.
    virtual bool CancelRezeptChanges() = 0;
    // Defaults of a prescription just created and opened (assigns the single IK of the location
    // and kind). The card runs it, muted, for the frames whose kind wants it (not the
    // form-version-2 frame).
    virtual void ApplyNewRezeptDefaults() = 0;
    // Fills the attendance list; nothing happens for an empty argument. Before printing.
    virtual void LoadRezeptverlauf(const QString& standort, const QString& rezeptId) = 0;
    virtual bool RezeptverlaufLoaded() const = 0;

    // The card sets the title ("Antrag auf Kostenübernahme", ...) and the subtitle (hidden for
    // kinds 1 and 2) on these labels.
    virtual QLabel* Label_Titel() const = 0;
    virtual QLabel* Label_Untertitel() const = 0;
    // The frame's inner tab strip (its pages).
    virtual TZorvDevTabsControl* TabSet_Rezept() const = 0;
    // The colour the card draws the frame's tab and page in; the frame's text colour.
    virtual QColor BackgroundColor() const = 0;
    virtual QColor TextColor() const = 0;

    // The prescription row (with Ausstellungsdatum, korrigiert, KassenNummer, KVK_ID) and the
    // attendance list. The card registers them for its reports: a rehabilitation frame as
    // "RezeptdatenRehaFunktion" with "Besuchsverlauf", a physiotherapy frame as
    // "RezeptdatenErgoPhysio" (ReportDatasetName).
    virtual Dataset& ADOQuery_Rezept() = 0;
    virtual Dataset& ClientDataSet_Rezeptverlauf() = 0;
    virtual QString ReportDatasetName() const = 0;
    // The reports that go with these datasets.
    virtual std::vector<PrescriptionReportText> BuiltInReports() const = 0;

    // While muted the frame does not tell the card of changes (the card mutes it while it
    // initialises a new prescription). Restore the previous value afterwards.
    virtual bool NotificationsMuted() const = 0;
    virtual void SetNotificationsMuted(bool muted) = 0;
};

// ---- the factory the card calls

class PrescriptionFrameFactory {
public:
    virtual ~PrescriptionFrameFactory() = default;

    // True when a frame exists for the kind and form version (form version 0 for kinds 3 and 5).
    virtual bool HasRezeptFrame(int rezeptArtId, int formVersion) const = 0;
    // Creates the editor frame of the kind and form version with `owner` as its owner and Qt
    // parent. `owner` must implement PrescriptionFrameOwner; any other owner gets the message
    // "Owner von TFRAME_Rezept muss TFRAME_Kundenstammdaten sein!" and no frame. nullptr as well
    // when no frame serves the kind and form version (HasRezeptFrame).
    virtual PrescriptionFrame* CreateRezeptFrame(QWidget* owner, int rezeptArtId, int formVersion) = 0;

    // The installed factory (not owned); nullptr while the prescriptions library is absent.
    static PrescriptionFrameFactory* Installed() { return slot(); }
    static void Install(PrescriptionFrameFactory* factory) { slot() = factory; }

private:
    static PrescriptionFrameFactory*& slot()
    {
        static PrescriptionFrameFactory* factory = nullptr;
        return factory;
    }
};

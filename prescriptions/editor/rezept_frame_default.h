#pragma once

// TFRAME_Rezept_DEFAULT ("Rezept", prescription; the base of its editors): the prescription editor
// base.

#include <QColor>
#include <QDate>
#include <QFrame>
#include <QPointer>
#include <QStringList>

#include <memory>
#include <vector>

#include "customers/interfaces/prescription_tabs.h"
#include "data/dataset/dataset.h"

class DatasetModel;
class FieldLink;
class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QStackedWidget;
class QToolButton;
class TCheckAr;
class TFrame_Rezept_Abrechnung_Verlauf;
class TZorvDevChevronPanel;
class TZorvDevDbDateTimePicker;
class TZorvDevDbGrid;
class TZorvDevADODataSet;
class TZorvDevTabsControl;
struct VisitPostCheck;
namespace Ui {
class Panel_Rezept;
}

// The base of every prescription editor. The customer card creates one per opened prescription
// (through the prescriptions library's frame factory) as a page of its prescriptions tab and is
// its only owner. The base loads and saves the prescription row, keeps the attendance list with
// its visit rules, shows the doctor, practice site and provider IK, and guards finished and
// corrected prescriptions. Derived frames add their pages, data and checks through the virtual
// operations below; they are created by CreateRezeptFrame<T>, never with `new` alone.
//
// Pages: "Basisdaten" (customer panel; derived frames fill Panel_Basisdaten_Details),
// "Rezeptverlauf" (attendance list) and "Verwaltung" (finished flag, provider IK, doctor, site,
// "korrigiert"; the billing administration fills Panel_Verwaltung_Buttons and GroupBox_AR_Verlauf,
// derived frames Panel_Verwaltung_Details). A derived frame inserts its own pages with AddPage
// and names the tabs with SetTabs.
class TFRAME_Rezept_DEFAULT : public QFrame, public PrescriptionFrame {
    Q_OBJECT
public:
    // The plain constructor makes a frame of kind 0 without owner; frames are made by
    // CreateRezeptFrame<T>.
    explicit TFRAME_Rezept_DEFAULT(QWidget* parent = nullptr);
    ~TFRAME_Rezept_DEFAULT() override;

    static QString StaticClassName() { return QStringLiteral("TFRAME_Rezept_DEFAULT"); }
    virtual QString ClassName() const { return StaticClassName(); }

    // Creates a frame of class T for the owner and kind: an owner that is no customer card
    // (PrescriptionFrameOwner) gets "Owner von TFRAME_Rezept muss TFRAME_Kundenstammdaten sein!"
    // and nullptr. The frame's Qt parent is the owner.
    template <class T> static T* CreateRezeptFrame(QWidget* owner, int rezeptArtId)
    {
        PrescriptionFrameOwner* card = RequireCardOwner(owner);
        if (!card)
            return nullptr;
        auto* frame = new T(owner);
        static_cast<TFRAME_Rezept_DEFAULT*>(frame)->InitRezeptFrame(*card, rezeptArtId);
        return frame;
    }

    // ---- PrescriptionFrame (what the card calls)
    QWidget* FrameWidget() override { return this; }
    int RezeptArtID() const override { return m_rezeptArtId; }
    int FormVersion() const override { return 0; }
    bool LoadRezept(const QString& kundenId, const QString& standort, int rezeptArtId,
                    const QString& rezeptId) override;
    bool SaveRezept() override;
    bool CancelRezeptChanges() override;
    void ApplyNewRezeptDefaults() override;
    void LoadRezeptverlauf(const QString& standort, const QString& rezeptId) override;
    bool RezeptverlaufLoaded() const override { return m_listLoaded; }
    QLabel* Label_Titel() const override;
    QLabel* Label_Untertitel() const override;
    TZorvDevTabsControl* TabSet_Rezept() const override;
    QColor BackgroundColor() const override { return m_backColor; }
    QColor TextColor() const override { return m_textColor; }
    Dataset& ADOQuery_Rezept() override;
    Dataset& ClientDataSet_Rezeptverlauf() override { return *m_list; }
    QString ReportDatasetName() const override;
    std::vector<PrescriptionReportText> BuiltInReports() const override { return {}; }
    bool NotificationsMuted() const override { return m_muted; }
    void SetNotificationsMuted(bool muted) override { m_muted = muted; }

    // ---- the prescription
    PrescriptionFrameOwner* Owner() const { return m_owner; }
    // "XXNoIDNoID" and -1 while no row is open.
    QString RezeptID() const { return m_rezeptId; }
    int StandortID() const { return m_standort; }
    QString KundenID() const { return m_kundenId; }
    // The user who loaded the prescription holds the money right (asked at each load).
    bool MayReadMoney() const { return m_geld; }
    bool RezeptOpen() const;
    bool RezeptEditing() const;
    // The current row is in correction mode (korrigiert = 1).
    bool Korrigiert() const;
    // Switches "korrigiert" for a user with change right bit 1; anyone else is told
    // "Für diese Aktion benötigen Sie Sonderrechte!". False when nothing changed.
    bool ToggleKorrigiert();
    // After a provision or finishing: the card refreshes and closes this tab.
    void CloseRezeptFrame();
    bool Closing() const { return m_closing; }
    // Tells the card that data changed, unless muted.
    void NotifyDataChanged();

    // ---- doctor, practice site, IK
    // The doctors for the box: all of them, or only the prescription's doctor (after a load).
    void LoadArztList(bool all);
    // The prescription doctor's sites and "999999999"; it becomes the BSNR box's list.
    void LoadBsnrList();
    Dataset& ADOQuery_Aerzte() const { return *m_aerzte; }
    Dataset& ADOQuery_BSNR() const { return *m_bsnr; }
    // The provider IKs of the prescription's location and kind, after the "keine IK-Nummer" row.
    Dataset& ClientDataSet_IK() const { return *m_ik; }

    // ---- attendance list
    // The visit being edited or inserted (follows the list's current visit otherwise).
    Dataset& ClientDataSet_Rezeptverlauf_Edit() const { return *m_visitEdit; }
    // "Teilnahme hinzufügen"; false when refused (the approved units are listed already).
    bool AddVisit();
    // Writes the visit being edited: the visit rules, then the visit writers; afterwards the
    // functional-training recount and a reload. False when refused or failed (told to the user).
    bool PostVisitEdit();
    void CancelVisitEdit();
    // Ctrl+Del in the list: deletes the current visit after the delete question.
    void DeleteVisit();
    // The "DS" cell of the current row: the viewer of a signed visit, the capture of an unsigned
    // one, nothing on a pseudo row.
    void OpenVisitSignature();
    void CaptureVisitSignature();
    // The functional-training recount of a prescription after its visits changed.
    void RecountFunktionstraining(const QString& rkvId);
    // "Teilnahmen - Click-Schnellerfassung": past attendances picked in calendars, once the
    // approval data are complete (rezept_frame_entry.cpp).
    void QuickEntry();
    // "Teilnahmen - Tastaturerfassung": past attendances typed, under the lock on the
    // prescription's visits ("tab_besuchsverlauf" + id), which is given back in every case.
    void KeyboardEntry();

    // The day up to which visits are billed (greatest AR_Bis of "TA"/"EA"); invalid for none.
    QDate BilledUntil() const;
    // The latest provision of a corrected prescription; invalid when not corrected.
    QDate CorrectionDate() const { return m_correctionDate; }
    // The rules' input for the visit being edited, gathered from the row, the list and the server.
    VisitPostCheck VisitCheckFor(const Dataset& visit);

    // ---- billing administration ("Verwaltung"; prescriptions/billing/rezept_frame_billing.cpp)
    // The billing-stage checker of the loaded prescription, made on first use. Throws DataError
    // while no prescription is loaded.
    TCheckAr& GetCheckAr();
    // Whether the prescription may be provided for billing: its billing state (an existing
    // provision withdrawn after Yes and the typed code), then the pre-billing check with its
    // error list. Refusals are told to the user.
    bool CheckBillingState();
    // "Abrechnung": provides the prescription for billing and closes the frame on success.
    void ProvideRezeptForBilling();
    // "Archivieren": sets the prescription finished after the typed code, ends its course
    // assignments at its last visit and closes the frame.
    void SetRezeptFinished();
    // "Kurszuordnung", "Belegnummer", "Zusatzinfos AR".
    void ShowKurszuordnung();
    void PrintBelegnummer();
    void ShowZusatzinfos();
    // Makes the billing history in " Abrechnungsverlauf " anew and loads it.
    void LoadAbrechnungsverlauf();
    TFrame_Rezept_Abrechnung_Verlauf* Frame_AR_Verlauf() const;
    // The buttons of "Verwaltung": 0 "Abrechnung" ... 4 "Archivieren".
    QPushButton* VerwaltungButton(int index) const;

    // ---- pages
    // The tab strip shows these captions; tab n shows pages[n].
    void SetTabs(const QStringList& captions, const std::vector<QWidget*>& pages);
    void ShowPage(QWidget* page);
    QWidget* CurrentPage() const;
    QWidget* Page_Basisdaten() const;
    QWidget* Page_Rezeptverlauf() const;
    QWidget* Page_Verwaltung() const;

    // For derived frames and tests.
    TZorvDevDbGrid* DBGrid_Rezeptverlauf() const;
    QLabel* Label_Teilnahmen() const;
    QLabel* Label_IK_Beschreibung() const;
    QComboBox* ComboBox_BSNR() const;
    QComboBox* ComboBox_Arzt() const;
    QCheckBox* DBCheckBox_korrigiert() const;
    TZorvDevChevronPanel* ChevronPanel_Besuch() const;

protected:
    // Runs once right after construction: owner, kind, server date of a new visit, colours.
    // Derived frames call the base first, then set their colours, tabs and lists.
    virtual void InitRezeptFrame(PrescriptionFrameOwner& owner, int rezeptArtId);

    // ---- the virtual operations of the prescription frames, in their order
    // Empty hook at the end of a successful load.
    virtual void RezeptLoaded() {}
    // Saves the derived frame's extra data; SaveRezept calls it inside the row's transaction, after
    // the checks, so a refused save writes nothing of it either.
    virtual void SaveRezeptDetails() {}
    // Reloads the attendance list (when it was loaded) for the current prescription.
    virtual void ReloadRezeptDetails();
    // The data check before saving; false refuses the save. Every derived frame replaces it.
    virtual bool Check_DataComplete();

    // ---- further hooks of the derived frames
    // The extra data hold changes (SaveRezept then writes even an unchanged row's details).
    virtual bool RezeptDetailsModified() const { return false; }
    virtual void CancelRezeptDetails() {}
    // Leistung of a new visit (the rehabilitation frames: 2, the unit of the prescription).
    virtual int NewVisitLeistung() const { return 0; }
    // The list shows the signature column "DS".
    virtual bool ShowsSignatureColumn() const { return false; }
    // After SaveRezeptDetails' writes were committed with the row.
    virtual void RezeptDetailsCommitted() {}
    // A page was shown (by its tab or by revealing a control on it).
    virtual void PageShown(QWidget* page);

    void SetColors(const QColor& textColor, const QColor& backColor);
    // Adds a page to the page container (derived pages between the base's).
    void AddPage(QWidget* page);
    // Check boxes whose unchecked value contains "NULL": shown unchecked while the field is empty.
    QStringList& NullCheckBoxes() { return m_nullCheckBoxes; }
    // Data controls that korrigiert disables, besides those found on the pages.
    bool MuteScope() const { return m_muted; }
    Ui::Panel_Rezept& BaseUi() const { return *m_ui; }
    TZorvDevADODataSet& RezeptQuery() const { return *m_rezept; }
    // The customer text "Nachname, Vorname" as the card holds it.
    QString KundenText() const;
    // The row's field or nullptr while no row is open.
    Field* RezeptField(const QString& name) const;
    // Binds a control of the frame's pages to a field of the prescription row.
    FieldLink* Bind(QWidget* editor, const QString& fieldName);
    // A date picker bound to a field of the prescription row.
    void BindPicker(TZorvDevDbDateTimePicker* picker, const QString& fieldName);
    // Enables or disables every data control by the correction rule of the loaded row.
    void ApplyKorrigiertState();
    // After the row was written: recount, release the lock, load the row again.
    void AfterRezeptPosted();
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    static PrescriptionFrameOwner* RequireCardOwner(QWidget* owner);

    void SetupDatasets();
    void SetupControls();
    void SetupVisitControls();
    void DefineLookupFields();
    void AddCalcFields();
    void CalcRezeptFields(Dataset& rezept);
    void RezeptStateChanged();
    void RezeptFieldChanged(Field* field);
    void ApplyColors();
    void UpdateIkText();
    void RefreshNullCheckBoxes();
    void FillIkList();
    void FillArztBox();
    void FillBsnrBox();
    void ArztChosen(int index);
    void BsnrChosen(int index);
    void TabChanging(int index);
    void PageChanged(int index);
    bool MayChangeKorrigiert() const;

    // attendance list (rezept_frame_visits.cpp)
    void FillListRows();
    void CopyVisitsToEdit();
    void ListCurrentChanged();
    void VisitStateChanged();
    void UpdateVisitControls();
    void CheckVisitBeforeInsert(Dataset& visits);
    void CheckVisitBeforePost(Dataset& visits);
    bool WriteVisit(Dataset& visits, UpdateKind kind);
    void LoadCorrectionDate();
    void ListCellDoubleClicked(class TZorvDevColumn* column);

    // billing administration (prescriptions/billing/rezept_frame_billing.cpp)
    void SetupVerwaltung();
    bool KundeSaved() const;
    struct Billing;
    struct BillingDeleter {
        void operator()(Billing* billing) const;
    };
    std::unique_ptr<Billing, BillingDeleter> m_billing;

    std::unique_ptr<Ui::Panel_Rezept> m_ui;
    PrescriptionFrameOwner* m_owner = nullptr;
    int m_rezeptArtId = 0;
    QString m_kundenId;
    QString m_rezeptId;
    int m_standort = -1;
    bool m_geld = false;
    bool m_closing = false;
    bool m_muted = false;
    bool m_lookupsDefined = false;
    bool m_listLoaded = false;
    bool m_fillingList = false;
    bool m_changingDoctor = false;
    QString m_editVerlaufId;
    QDateTime m_newVisitDatum;
    QDate m_correctionDate;
    QColor m_textColor;
    QColor m_backColor;
    QStringList m_nullCheckBoxes;
    QStringList m_tabCaptions;
    std::vector<QPointer<QWidget>> m_tabPages;

    TZorvDevADODataSet* m_rezept = nullptr;
    Dataset* m_list = nullptr;
    Dataset* m_visitEdit = nullptr;
    Dataset* m_aerzte = nullptr;
    Dataset* m_bsnr = nullptr;
    Dataset* m_ik = nullptr;
    DatasetModel* m_ikModel = nullptr;
};

// The message of a wrong owner.
inline const QString kWrongRezeptOwnerText =
    QStringLiteral("Owner von TFRAME_Rezept muss TFRAME_Kundenstammdaten sein!");

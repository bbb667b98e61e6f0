#pragma once

// TFRAME_Kundenstammdaten_ZorvDevCtrl ("Kundenstammdaten", customer master data): the customer
// card.

#include <QDate>
#include <QPointer>
#include <QString>

#include <memory>
#include <vector>

#include "customers/card/card_state.h"
#include "customers/interfaces/contract_tabs.h"
#include "customers/interfaces/prescription_tabs.h"
#include "data/dataset/ado_components.h"
#include "shell/frames/frame_form_ctrl.h"
#include "shell/navigation/frame_interfaces.h"

class CardTabHost;
class CustomerCardSaving;
class CustomerContactPages;
class CustomerKvkPage;
class CustomerPlaces;
class CustomerServiceTabs;
class TFRAME_Kunde_Kompakt;
class CustomerAnamnesisSheet;
class CustomerContractsOverview;
class CustomerCoursesPages;
class CustomerDocumentsSheet;
class CustomerLabelsSheet;
class CustomerPrescriptionsOverview;
class Dataset;
class QAction;
class QGridLayout;
class QStackedWidget;
class QTabBar;
class QWidget;
namespace Ui {
class TFRAME_Kundenstammdaten_ZorvDevCtrl;
class CustomerMasterSheet;
} // namespace Ui

// The customer card: one customer with everything that belongs to the customer, as sheets of
// one screen. One card per open customer and location, named "FRAME_KundenstammdatenEx_" + id;
// the id "0" opens an empty card for a new customer.
class TFRAME_Kundenstammdaten_ZorvDevCtrl : public TFRAME_DEFAULT_FORM_ZorvDevCtrl,
                                            public CustomerCardFrame,
                                            public PrescriptionFrameOwner,
                                            public ContractFrameOwner {
    Q_OBJECT
    Q_INTERFACES(CustomerCardFrame)
public:
    explicit TFRAME_Kundenstammdaten_ZorvDevCtrl(QObject* owner = nullptr);
    ~TFRAME_Kundenstammdaten_ZorvDevCtrl() override;

    static QString StaticClassName() { return QStringLiteral("TFRAME_Kundenstammdaten_ZorvDevCtrl"); }
    QString ClassName() const override { return StaticClassName(); }
    void AfterConstruction() override;

    // ---- loading
    // Loads a customer, or prepares a new one for an empty id or "0"; false when loading failed.
    bool LoadKunde(const QString& kundenId) override;
    // LoadKunde, then the prescription ("RR", "FR", "PR", "ER") or contract ("VG") as a tab; the
    // answer is that of opening the tab. An id that is no record key raises "Ungültiger Key: ".
    bool LoadKundeRKV(const QString& kundenId, const QString& rkvId) override;
    // Each file goes through the document dialog, one after the other.
    void FilesDropped(const QStringList& paths) override;
    bool LoadKundeStammdaten(const QString& kundenId);
    // Throws DataError when no customer is open.
    QString KundenID() const;
    bool IsNewKunde() const { return m_newKunde; }
    // Shows the message (or the usual one) and aborts the action silently on a new customer.
    void RequireSavedKunde(const QString& message = {}) const;
    void LoadKundeCounters();
    const KundeCounters& Counters() const { return m_counters; }
    KundeCounters& Counters() { return m_counters; }
    int TabBits() const { return m_tabBits; }
    void ApplyTabVisibility(const QString& activeSheet);
    // Shows the sheets of the tab bits besides those shown, and selects the active one.
    void RevealSheets(int tabBits, const QString& activeSheet);
    // Places of the "Ort:" list: mode 0 the place of the id, mode 1 the places whose postcode
    // starts with the text (nothing for two characters or fewer).
    void LoadOrte(const QVariant& ortId, const QString& plz, int mode);
    void UpdateCaption();
    QString Caption() const;

    // ---- saving (the chain is CustomerCardSaving's)
    void SetDataChanged(bool changed);
    // The save chain; false when a step stopped it (the changes stay).
    bool SaveKundeMasterDetailData();
    void CancelKundeMasterDetailData();

    // ---- the parts of the card
    CustomerKvkPage& KvkPage() const { return *m_kvkPage; }
    CustomerContactPages& ContactPages() const { return *m_contacts; }
    CustomerServiceTabs& ServiceTabs() const { return *m_serviceTabs; }

    // ---- labels, documents, anamnesis
    void AddDokument(const QString& path);
    CustomerLabelsSheet& LabelsSheet() const { return *m_labelsSheet; }
    CustomerDocumentsSheet& DocumentsSheet() const { return *m_documentsSheet; }
    CustomerAnamnesisSheet& AnamnesisSheet() const { return *m_anamnesisSheet; }

    // ---- remarks
    void ShowBemerkungen(const QString& kundenId, bool newRemark);
    void SetBemerkungenIndicator(bool openRemarks);

    // ---- prescriptions, contracts and courses (customer_card_lists.cpp)
    // Both prescription lists, both contract lists; false when they could not be read.
    bool LoadKundeRezepte(const QString& kundenId);
    bool LoadKundeVertraege(const QString& kundenId);
    // Reactivation, contract deletion and course assignments: the overview pages.
    // Sets a finished prescription open again (administrators only); true when one row changed.
    bool ReaktiviereRezept(const QString& rezeptId, int rezeptArtId);
    void DeleteVertrag(Dataset& list);
    bool LoadKurszuordnungen(const QString& kundenId, int standort);
    void ReloadKurszuordnungen();
    bool LoadKurstermine(const QString& kundenId, int standort, const QDate& from, const QDate& to);
    void ReloadKurstermine();
    void DeleteKurszuordnung(const QString& kundenId, const QString& rkvId, const QDate& gueltigAb,
                             const QString& serienId, int standortId);
    void OpenKurszuweisung(const QString& rezeptId, const QString& kundenId, int standortId,
                           const QString& rezeptArtId);
    CustomerPrescriptionsOverview* RezeptUebersicht() const { return m_rezepte; }
    CustomerContractsOverview* VertragUebersicht() const { return m_vertraege; }
    CustomerCoursesPages* Kurse() const { return m_kurse; }

    // ---- prescription and contract tabs: ServiceTabs(); what the other areas open and read
    bool OpenVertragFrame(const QString& kundenId, const QString& vertragId);
    PrescriptionFrame* ActiveRezeptFrame() const;
    ContractFrame* VertragFrame(const QString& vertragId) const;
    CardTabHost& RezeptTabs() const;
    CardTabHost& VertragTabs() const;
    // The person line and address lines of the loaded customer.
    QString PersonText() const;
    QString AddressText() const;
    // The compact header of a sheet, created once in cell (0, 0) of its grid; then every header
    // shows the stored customer.
    void AddKundeKompakt(QWidget* sheet, QGridLayout* grid);
    void RefreshKundeKompakt();
    TFRAME_Kunde_Kompakt* KundeKompakt(const QString& sheetName) const;

    // ---- what the prescription and contract frames ask of the card
    bool KundeDataChanged() const override { return DataChanged(); }
    void OwnerExtRefresh() override;
    void SetDataChangedSubframe() override { SetDataChanged(true); }
    // "Aktive Verordnung schließen": asks when the prescription holds changes.
    void CloseActiveRezept() override;
    QString KundeVorname() const override;
    QString KundeNachname() const override;
    Dataset* KvkLookupRows() override { return m_kvk; }
    void SetVertragTabCaption(QWidget* frame, const QString& caption) override;
    QString KundeControlText(const QString& controlName) const override;
    Dataset* KontaktListe(const QString& datasetName) override;

    // ---- frame hooks
    void FrameShown() override;
    void ActiveFrameTick(int intervalMs) override;
    bool CanPrint() override;
    bool CanCloseFrame() override;

    // ---- datasets and controls others read
    Dataset& ADOQuery_Kunde_Stammdaten() const { return *m_kunde; }
    Dataset& ClientDataSet_KVK() const { return *m_kvk; }
    Dataset& ClientDataSet_Kontakt() const { return *m_kontakt; }
    Dataset& ClientDataSet_TelFaxMo() const { return *m_telFaxMo; }
    Dataset& ClientDataSet_Internet() const { return *m_internet; }
    Dataset& ClientDataSet_Messenger() const { return *m_messenger; }
    Dataset& ADOQuery_Bankverbindungen() const { return *m_bank; }
    Dataset& ADOQuery_Orte() const { return *m_orte; }
    QTabBar* TabSet_KVK() const;
    QWidget* Sheet(const QString& caption) const;
    QAction* Action(const QString& name) const;
    bool BemerkungenBlinkState() const { return m_blinkOn; }

protected:
    void ExtRefreshExecute() override;
    void ExtSaveExecute() override;

private:
    void SetupDatasets();
    void SetupActions();
    void SetupMasterSheet();
    void ShowKvkPage(int index);
    void ParkContactPages(bool park);
    void ContextMenuOpening();
    void UpdateButtonImages();
    bool ReloadAll();
    void SetupAttachmentSheets();
    void ReloadAttachmentSheets();
    void SetupListSheets();
    // A stored customer was loaded: the course assignments, and the sheets' lists once shown.
    void LoadListSheets();
    void ReloadListSheets();
    void AddListReportDataSets();
    void BuildMenus();

    std::unique_ptr<Ui::TFRAME_Kundenstammdaten_ZorvDevCtrl> m_ui;
    std::unique_ptr<Ui::CustomerMasterSheet> m_master;
    QStackedWidget* m_sparePages = nullptr;
    CustomerLabelsSheet* m_labelsSheet = nullptr;
    CustomerDocumentsSheet* m_documentsSheet = nullptr;
    CustomerAnamnesisSheet* m_anamnesisSheet = nullptr;

    TZorvDevADODataSet* m_kunde = nullptr;
    Dataset* m_kvk = nullptr;
    Dataset* m_kontakt = nullptr;
    Dataset* m_telFaxMo = nullptr;
    Dataset* m_internet = nullptr;
    Dataset* m_messenger = nullptr;
    Dataset* m_bank = nullptr;
    Dataset* m_orte = nullptr;

    CustomerPlaces* m_places = nullptr;
    CustomerCardSaving* m_saving = nullptr;
    CustomerKvkPage* m_kvkPage = nullptr;
    CustomerContactPages* m_contacts = nullptr;
    CustomerServiceTabs* m_serviceTabs = nullptr;

    bool m_newKunde = true;
    int m_tabBits = TabStammdaten;
    KundeCounters m_counters;
    bool m_blinkOn = false;
    // Loading the customer, the blank record of a new one included, is no change of the user's.
    bool m_loadingKunde = false;
    CustomerPrescriptionsOverview* m_rezepte = nullptr;
    CustomerContractsOverview* m_vertraege = nullptr;
    CustomerCoursesPages* m_kurse = nullptr;
    std::vector<QPointer<TFRAME_Kunde_Kompakt>> m_kompakte;
};

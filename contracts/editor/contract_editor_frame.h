#pragma once

// TFRAME_Vertrag_Default ("Vertrag", contract, the one editor of it): the contract tab of the
// customer card.

#include <QColor>
#include <QDate>
#include <QFrame>
#include <QString>

#include <memory>
#include <vector>

#include "customers/interfaces/contract_tabs.h"
#include "data/dataset/dataset.h"

class FieldLink;
class QCheckBox;
class TZorvDevTabsControl;

namespace Ui {
class TFRAME_Vertrag_Default;
class ContractServicesPage;
class ContractVisitsPage;
class ContractDataPage;
class ContractCostsPage;
} // namespace Ui

// The editor of one contract as a tab of the customer card, with the pages "Basisdaten",
// "Besuchsverlauf", "Verwaltung" and "Kalkulation". It holds every change in memory until the
// card saves; then the services, cost rows, the visit being edited and the contract with its
// run-time row are written in one transaction, so that a failure writes nothing and keeps every
// change pending.
class TFRAME_Vertrag_Default : public QFrame, public ContractFrame {
    Q_OBJECT
public:
    // `owner` must be the customer card (a ContractFrameOwner).
    TFRAME_Vertrag_Default(QWidget* owner, ContractFrameOwner* card, int tag = 0);
    ~TFRAME_Vertrag_Default() override;

    // ---- ContractFrame
    QWidget* FrameWidget() override { return this; }
    bool LoadVertrag(const QString& kundenId, const QString& standort, const QString& vertragId) override;
    void UpdateTabCaption() override;
    bool SaveVertrag() override;
    void ReloadVertrag() override;
    QColor BackgroundColor() const override { return QColor(236, 242, 250); }
    Dataset& Vertragsdaten() override { return m_vertrag; }
    Dataset& Vertragsleistungen() override { return m_leistungen; }
    Dataset& Vertragskosten() override { return m_kosten; }
    // The built-in contract sheet "Vertragsblatt".
    std::vector<PrescriptionReportText> BuiltInReports() const override;
    void BankverbindungenGeaendert() override;

    // The answer of ReloadVertrag (false when a list could not be read again).
    bool ReloadVertragResult() { return reload(); }

    // ---- the pages
    bool LoadVertragsleistungen(const QString& vertragId, const QString& standort);
    bool AddLeistung(bool replace);
    bool LoadVertragsKosten(const QString& vertragId, const QString& standort);
    void NewKostenItem();
    void DeleteKostenItem();
    bool ToggleKostenFlag();
    void UpdateKostenGridEditing();
    bool LoadBesuche(const QString& vertragId, const QString& standort);
    void NewBesuch();
    void DeleteBesuch();
    void UpdateLeistungsBoxen();
    bool EditLaufzeit();
    void UpdateAktuelleForderungen();
    void ShowIntervallKostenDialog();
    // Toggles "Gültigkeitszeitraum" of the selected service and "erteilt" of the mandate.
    void ToggleLeistungGueltigkeit();
    void ToggleLastschrift();
    // The end-of-term and begin checks of the page "Verwaltung" (after a change of the pickers).
    void CheckGueltigAb();
    void CheckGueltigBis();

    // ---- datasets
    Dataset& ADOQuery_Vertrag() { return m_vertrag; }
    Dataset& ADOQuery_Vertrag_Verordnungen() { return m_verordnungen; }
    Dataset& ADOQuery_Vertrag_Vertragstypleistungen() { return m_katalog; }
    Dataset& ClientDataSet_Vertrag_Vertragsleistungen() { return m_leistungen; }
    Dataset& ClientDataSet_Vertrag_Kosten() { return m_kosten; }
    Dataset& ClientDataSet_Vertrag_Besuchsverlauf_Show() { return m_besucheShow; }
    Dataset& ClientDataSet_Vertrag_Besuchsverlauf_Edit() { return m_besucheEdit; }
    QDate AbgerechnetBis() const { return m_abgerechnetBis; }
    TZorvDevTabsControl* TabSet_Vertrag_Default() const;
    // Shows the page by its caption.
    void ShowPage(const QString& caption);
    // How often the frame beeped (a refused action).
    int BeepCount() const { return m_beeps; }

private:
    // Core: lists, contract row, writing.
    void setUpVertrag();
    void setUpPages();
    bool openList(Dataset& list, const QString& sql);
    bool openVertrag();
    void alignLaufzeit();
    void clearAuswahl(Dataset& row);
    bool writeVertragRow(Dataset& row);
    void writeLaufzeitRow(Dataset& row);
    void calcVertrag(Dataset& row);
    void showLookupDefaults();
    void markChanged();
    void loadDienstleisterKonten();
    bool reload();
    void beep();
    QDate workstationToday() const;

    // Pages (one source file each).
    QWidget* buildLeistungenPage();
    QWidget* buildBesuchePage();
    QWidget* buildVerwaltungPage();
    QWidget* buildKostenPage();
    void setUpLeistungen();
    void setUpBesuche();
    void setUpKosten();
    void setUpKostenGrid();
    void setUpKostenZellen();
    void refreshLeistungDetails();
    void updateWochentage();
    void applyDpzRule();
    bool writeLeistungRow(Dataset& rows, UpdateKind kind);
    bool checkBesuch();
    bool writeBesuchRow(Dataset& rows, UpdateKind kind);
    void updateBesuchEditing();
    void checkKostenRow(Dataset& row);
    bool writeKostenRow(Dataset& rows, UpdateKind kind);
    void kostenIntervallArtChanged();
    void updateKostenButtons();
    bool kostenZeileAbgerechnet() const;
    bool kostenNaechsteSpalte();
    void setUpVerordnungTexte();
    void refreshVerwaltung();
    void updateVerordnungGroup();
    void updateLaufzeitControls();

    ContractFrameOwner* m_card = nullptr;
    int m_tag = 0;
    QString m_vertragId;
    QString m_kundenId;
    int m_standortId = 0;
    QDate m_abgerechnetBis;
    bool m_loading = false;
    bool m_filling = false;
    // The provider whose accounts m_dlKonten holds.
    QString m_dlKontenVon;
    int m_beeps = 0;
    // The visit id reserved for the new visit being saved.
    QString m_reservedVisitId;

    Dataset m_vertrag;
    Dataset m_modelle;
    Dataset m_anbieter;
    Dataset m_mitarbeiter;
    Dataset m_verordnungen;
    Dataset m_konten;
    Dataset m_dlKonten;
    Dataset m_endetMitVo;
    Dataset m_katalog;
    Dataset m_leistungen;
    Dataset m_kosten;
    Dataset m_besucheEdit;
    Dataset m_besucheShow;

    // The frame's tabs and the four pages, each a form of its own.
    std::unique_ptr<Ui::TFRAME_Vertrag_Default> m_ui;
    std::unique_ptr<Ui::ContractServicesPage> m_basisdatenUi;
    std::unique_ptr<Ui::ContractVisitsPage> m_besuchsverlaufUi;
    std::unique_ptr<Ui::ContractDataPage> m_verwaltungUi;
    std::unique_ptr<Ui::ContractCostsPage> m_kalkulationUi;
    QStringList m_pageCaptions;
    std::vector<FieldLink*> m_wochentagLinks;
    std::vector<QCheckBox*> m_leistungBoxen;
    std::vector<FieldLink*> m_leistungBoxLinks;
};

// Installs the frame behind the customer card's contract tabs.
class VertragFrameFactory : public ContractFrameFactory {
public:
    ContractFrame* CreateVertragFrame(QWidget* owner) override;
    static VertragFrameFactory& instance();
};

#pragma once

// TFRAME_Vertrag_Default ("Vertrag", contract, the one editor of it): the contract tab of the
// customer card.

#include <QColor>
#include <QDate>
#include <QFrame>
#include <QString>

#include <memory>
#include <vector>

#include "contracts/editor/contract_editor_data.h"
#include "customers/interfaces/contract_tabs.h"
#include "data/dataset/dataset.h"

class ContractCostsPage;
class ContractDataPage;
class ContractServicesPage;
class ContractVisitsPage;
class TZorvDevTabsControl;

namespace Ui {
class TFRAME_Vertrag_Default;
} // namespace Ui

// The editor of one contract as a tab of the customer card. It holds the contract's rows and its
// four pages "Basisdaten", "Besuchsverlauf", "Verwaltung" and "Kalkulation", each a widget of its
// own on those rows. Every change stays in memory until the card saves; then the services, cost
// rows, the visit being edited and the contract with its run-time row are written in one
// transaction, so that a failure writes nothing and keeps every change pending.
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
    Dataset& Vertragsdaten() override { return m_data.vertrag; }
    Dataset& Vertragsleistungen() override { return m_data.leistungen; }
    Dataset& Vertragskosten() override { return m_data.kosten; }
    // The built-in contract sheet "Vertragsblatt".
    std::vector<PrescriptionReportText> BuiltInReports() const override;
    void BankverbindungenGeaendert() override;

    // The answer of ReloadVertrag (false when a list could not be read again).
    bool ReloadVertragResult() { return reload(); }

    // ---- the pages
    ContractServicesPage* ServicesPage() const { return m_servicesPage; }
    ContractVisitsPage* VisitsPage() const { return m_visitsPage; }
    ContractDataPage* DataPage() const { return m_dataPage; }
    ContractCostsPage* CostsPage() const { return m_costsPage; }

    // ---- datasets
    Dataset& ADOQuery_Vertrag() { return m_data.vertrag; }
    Dataset& ADOQuery_Vertrag_Verordnungen() { return m_data.verordnungen; }
    Dataset& ADOQuery_Vertrag_Vertragstypleistungen() { return m_data.katalog; }
    Dataset& ClientDataSet_Vertrag_Vertragsleistungen() { return m_data.leistungen; }
    Dataset& ClientDataSet_Vertrag_Kosten() { return m_data.kosten; }
    Dataset& ClientDataSet_Vertrag_Besuchsverlauf_Show() { return m_data.besucheShow; }
    Dataset& ClientDataSet_Vertrag_Besuchsverlauf_Edit() { return m_data.besucheEdit; }
    QDate AbgerechnetBis() const { return m_data.abgerechnetBis; }
    TZorvDevTabsControl* TabSet_Vertrag_Default() const;
    // Shows the page by its caption.
    void ShowPage(const QString& caption);
    // How often the frame beeped (a refused action).
    int BeepCount() const { return m_data.beeps; }

private:
    void setUpDatasets();
    void setUpVertrag();
    void setUpPages();
    bool loadPages();
    // The user at work lacks the money right the editor was built with: the prices and accounts
    // go, unsaved price changes with them, and the pages follow; true when a price change went.
    bool dropMoney();
    bool openVertrag();
    void alignLaufzeit();
    void clearAuswahl(Dataset& row);
    bool writeVertragRow(Dataset& row);
    void writeLaufzeitRow(Dataset& row);
    void calcVertrag(Dataset& row);
    void showLookupDefaults();
    void loadDienstleisterKonten();
    bool reload();

    int m_tag = 0;
    // The provider whose accounts the list dlKonten holds.
    QString m_dlKontenVon;
    // The visit id reserved for the new visit being saved.
    QString m_reservedVisitId;
    ContractEditorData m_data;

    std::unique_ptr<Ui::TFRAME_Vertrag_Default> m_ui;
    ContractServicesPage* m_servicesPage = nullptr;
    ContractVisitsPage* m_visitsPage = nullptr;
    ContractDataPage* m_dataPage = nullptr;
    ContractCostsPage* m_costsPage = nullptr;
    QStringList m_pageCaptions;
};

// Installs the frame behind the customer card's contract tabs.
class VertragFrameFactory : public ContractFrameFactory {
public:
    ContractFrame* CreateVertragFrame(QWidget* owner) override;
    static VertragFrameFactory& instance();
};

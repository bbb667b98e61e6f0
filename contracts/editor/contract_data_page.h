#pragma once

#include <QWidget>

#include <memory>

struct ContractEditorData;

namespace Ui {
class ContractDataPage;
}

// The page "Verwaltung" of the contract editor: conclusion, prescription link, term, payment data
// and the current charges, all on the editor's contract row.
class ContractDataPage : public QWidget {
    Q_OBJECT
public:
    ContractDataPage(ContractEditorData& data, QWidget* parent);
    ~ContractDataPage() override;

    // Shows the contract's state, mandate, term and charges.
    void Refresh();
    // The term dialog on the unsaved contract.
    bool EditLaufzeit();
    // Toggles "erteilt" of the mandate.
    void ToggleLastschrift();
    // The begin and end-of-term checks (after a change of the pickers).
    void CheckGueltigAb();
    void CheckGueltigBis();
    // The charges of the current period, while the page is shown.
    void UpdateAktuelleForderungen();
    // "endet mit Verordnung" serves only a contract linked with a prescription.
    void UpdateVerordnungGroup();

private:
    void setUpEndetMitVo();
    void setUpVerordnungTexte();
    void updateLaufzeitControls();

    ContractEditorData& m_data;
    std::unique_ptr<Ui::ContractDataPage> m_ui;
};

#pragma once

#include <QWidget>

#include <memory>
#include <vector>

#include "data/dataset/dataset.h"

struct ContractEditorData;
class FieldLink;

namespace Ui {
class ContractServicesPage;
}

// The page "Basisdaten" of the contract editor: the contract's services with their quota,
// validity and week days. Its rows are the editor's `leistungen`; it writes them when the editor
// saves.
class ContractServicesPage : public QWidget {
    Q_OBJECT
public:
    ContractServicesPage(ContractEditorData& data, QWidget* parent);
    ~ContractServicesPage() override;

    // Reads the contract's services.
    bool Load();
    // Assigns the service chosen in the catalogue, or with `replace` puts it in place of the
    // selected one (after asking).
    bool AddLeistung(bool replace);
    // Toggles "Gültigkeitszeitraum" of the selected service.
    void ToggleLeistungGueltigkeit();
    // Shows the selected service's details.
    void Refresh();
    void UpdateWochentage();
    // The unit drop-down has its entries (the global lookup was there).
    bool HasUnits() const;

private:
    void setUpLeistungen();
    void applyDpzRule();
    bool writeLeistungRow(Dataset& rows, UpdateKind kind);

    ContractEditorData& m_data;
    std::unique_ptr<Ui::ContractServicesPage> m_ui;
    std::vector<FieldLink*> m_wochentagLinks;
};

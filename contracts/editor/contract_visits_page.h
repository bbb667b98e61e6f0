#pragma once

#include <QWidget>

#include <memory>
#include <vector>

#include "data/dataset/dataset.h"

struct ContractEditorData;
class FieldLink;
class QCheckBox;

namespace Ui {
class ContractVisitsPage;
}

// The page "Besuchsverlauf" of the contract editor: the visits charged to the contract, one of
// them being edited in the editor's `besucheEdit` until the editor saves.
class ContractVisitsPage : public QWidget {
    Q_OBJECT
public:
    ContractVisitsPage(ContractEditorData& data, QWidget* parent);
    ~ContractVisitsPage() override;

    // Reads the contract's visits and shows the latest.
    bool Load();
    void NewBesuch();
    // Deletes the selected visit at once, after asking.
    void DeleteBesuch();
    // Shows the service boxes of the contract's services with the visit's services ticked.
    void UpdateLeistungsBoxen();
    // Takes the visit being edited into its row; false (after a message) while it has no service.
    bool Store();
    // Puts the focus into the remark of the visit being edited.
    void FocusBesuch();

Q_SIGNALS:
    // The page must be shown to the user (before a message about it).
    void showRequested();

private:
    void setUpBesuche();
    bool writeBesuchRow(Dataset& rows, UpdateKind kind);
    void updateBesuchEditing();

    ContractEditorData& m_data;
    std::unique_ptr<Ui::ContractVisitsPage> m_ui;
    std::vector<QCheckBox*> m_leistungBoxen;
    std::vector<FieldLink*> m_leistungBoxLinks;
};

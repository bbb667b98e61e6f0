#pragma once

#include <QWidget>

#include <memory>

#include "data/dataset/dataset.h"

struct ContractEditorData;

namespace Ui {
class ContractCostsPage;
}

// The page "Kalkulation" of the contract editor: the contract's cost rows (the editor's `kosten`),
// protected once invoices cover them.
class ContractCostsPage : public QWidget {
    Q_OBJECT
public:
    ContractCostsPage(ContractEditorData& data, QWidget* parent);
    ~ContractCostsPage() override;

    // Reads the cost rows and the last day the invoices cover.
    bool Load();
    void NewKostenItem();
    void DeleteKostenItem();
    // Toggles the selected flag cell ("IV" or "IG"); false when it cannot change.
    bool ToggleKostenFlag();
    // Which cells of the current row may be edited.
    void UpdateKostenGridEditing();
    void ShowIntervallKostenDialog();
    // Puts the focus into the grid while a row is being edited.
    void FocusKosten();
    // Writes the pending cost rows in the caller's transaction; raises DataError, with nothing
    // written, when the contract was billed further than the page showed.
    void ApplyKosten();

private:
    void setUpKosten();
    void setUpKostenGrid();
    void setUpKostenZellen();
    void checkKostenRow(Dataset& row);
    bool writeKostenRow(Dataset& rows, UpdateKind kind);
    void pruefeAbgerechnetBis();
    void kostenIntervallArtChanged();
    void updateKostenButtons();
    bool kostenZeileAbgerechnet() const;
    bool kostenNaechsteSpalte();

    ContractEditorData& m_data;
    std::unique_ptr<Ui::ContractCostsPage> m_ui;
    // While ApplyKosten writes: the billed time was checked once for all its rows.
    bool m_abgerechnetGeprueft = false;
};

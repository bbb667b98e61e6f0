#pragma once

#include <QObject>
#include <QString>

#include <vector>

#include "customers/interfaces/prescription_tabs.h"

class CardTabHost;
class ContractFrame;
class Dataset;
class TFRAME_Kundenstammdaten_ZorvDevCtrl;
namespace Ui {
class TFRAME_Kundenstammdaten_ZorvDevCtrl;
}

// The card's prescription and contract tabs: opening them by id, the actions that create
// prescriptions and contracts, closing the active prescription, and the save, cancel and print
// chains over the open tabs.
class CustomerServiceTabs : public QObject {
    Q_OBJECT
public:
    // Sets up the tab strips of the sheets "Rezepte" and "Verträge" and the card's actions.
    CustomerServiceTabs(TFRAME_Kundenstammdaten_ZorvDevCtrl& card, Ui::TFRAME_Kundenstammdaten_ZorvDevCtrl& ui);

    // A prescription or contract as a tab of its sheet (a second request selects the open tab);
    // true when the tab is shown. Nothing opens on a new customer, without an installed frame
    // factory, or for a rehabilitation prescription of an unknown form version (told to the user).
    bool OpenRezeptFrame(const QString& kundenId, const QString& rezeptId, int formVersion, int rezeptArtId);
    bool OpenVertragFrame(const QString& kundenId, const QString& vertragId);
    // The prescription of the id as a tab, its kind by prefix and its form version read.
    bool OpenRezeptById(const QString& rezeptId);
    // The open tab's frame of the id, or of the selected tab; nullptr for none.
    PrescriptionFrame* RezeptFrame(const QString& rezeptId) const;
    PrescriptionFrame* ActiveRezeptFrame() const;
    ContractFrame* VertragFrame(const QString& vertragId) const;
    ContractFrame* ActiveVertragFrame() const;
    CardTabHost& RezeptTabs() const { return *m_rezeptTabs; }
    CardTabHost& VertragTabs() const { return *m_vertragTabs; }
    // The insurer of the current insurance-card row into the prescription record (after the
    // question with `ask`); the record is left in edit and saved with the prescription.
    void TakeOverKassenDaten(Dataset& rezept, bool ask);
    // "Neues Rezept erfassen", "Neuen Vertrag erfassen", "Duplikation - Änderung IK - mit
    // VRE-Übernahme": the dialogs, then the new prescription or contract as a tab.
    void NeuesRezept();
    void NeuerVertrag();
    void DupliziereRezept();
    // "Aktive Verordnung schließen": asks when the prescription holds changes.
    void CloseActiveRezept();
    // Every open tab saves (all are tried); true only when all did. The overview then shows what
    // was saved.
    bool SaveAllRezepte();
    bool SaveAllVertraege();
    // The prescription tabs discard their changes, the contract tabs reload.
    void CancelAllRezepte();
    void CancelAllVertraege();
    // The customer's bank accounts changed: every open contract reads its account lists again.
    void BankverbindungenAnVertraege();
    // The datasets and built-in reports of the selected tabs, for printing.
    void AddServiceTabReports();
    // The actions follow the selected sheet and tab and what is installed.
    void UpdateServiceTabActions();

private:
    void AddBuiltInReports(const std::vector<PrescriptionReportText>& reports);
    // Reads the prescription overview again where it was read, on the same row.
    void ReloadRezeptUebersicht();

    TFRAME_Kundenstammdaten_ZorvDevCtrl& m_card;
    Ui::TFRAME_Kundenstammdaten_ZorvDevCtrl& m_ui;
    CardTabHost* m_rezeptTabs;
    CardTabHost* m_vertragTabs;
};

#pragma once

#include <QColor>
#include <QString>

#include <vector>

#include "customers/interfaces/prescription_tabs.h"

class Dataset;
class QWidget;

// The contract tabs of the customer card. The card owns one contract editor frame per open
// contract on its sheet "Verträge"; the frames and the new-contract dialog come from the
// contracts area, which implements the frame, factory and dialog sides below and installs them
// at start-up. The card implements the owner side. Until the factory is installed no contract
// opens as a tab, and until the dialog is installed "Neuen Vertrag erfassen" stays disabled.

// ---- the owner side: what a contract frame asks of the card that created it

class ContractFrameOwner {
public:
    virtual ~ContractFrameOwner() = default;

    // The card holds unsaved changes (ReloadVertrag does nothing while it does not).
    virtual bool KundeDataChanged() const = 0;
    // The card's SetDataChangedSubframe: the contract's data went into edit.
    virtual void SetDataChangedSubframe() = 0;
    // Sets the caption of the frame's tab on the sheet "Verträge" (UpdateTabCaption).
    virtual void SetVertragTabCaption(QWidget* frame, const QString& caption) = 0;
    // The displayed text of one of the card's customer controls, by its name: DBLookupComboBox_Anrede,
    // DBLookupComboBox_Titel, DBEdit_Namenszusatz, DBEdit_Vorname, DBEdit_Nachname,
    // DBEdit_Geburtsdatum, DBEdit_Strasse, Edit_PlZ, DBLookupComboBox_Ort; empty for others.
    virtual QString KundeControlText(const QString& controlName) const = 0;
    // The card's contact lists "ClientDataSet_TelFaxMo" and "ClientDataSet_Internet" (fields
    // Kontaktart_ID, Kontakt); nullptr for other names. Owned by the card.
    virtual Dataset* KontaktListe(const QString& datasetName) = 0;
};

// ---- the frame side: what the card calls on a contract frame

class ContractFrame {
public:
    virtual ~ContractFrame() = default;

    // The frame itself; the card places it on the tab's page and owns it.
    virtual QWidget* FrameWidget() = 0;
    // Loads the contract of the customer at the location (as text) with its latest run-time row;
    // true when loaded.
    virtual bool LoadVertrag(const QString& kundenId, const QString& standort, const QString& vertragId) = 0;
    // Sets the tab caption through the owner: the model's short name, " vom " and the start date.
    virtual void UpdateTabCaption() = 0;
    // Validates and saves pending changes; true when saved or nothing was pending.
    virtual bool SaveVertrag() = 0;
    // Discards pending edits and reloads the contract.
    virtual void ReloadVertrag() = 0;
    // The colour the card draws the frame's tab and page in.
    virtual QColor BackgroundColor() const = 0;
    // The report datasets the card registers as "Vertragsdaten", "Vertragsleistungen" and
    // "Vertragskosten".
    virtual Dataset& Vertragsdaten() = 0;
    virtual Dataset& Vertragsleistungen() = 0;
    virtual Dataset& Vertragskosten() = 0;
    // The reports the frame brings along for the card's report list (the contract sheet).
    virtual std::vector<PrescriptionReportText> BuiltInReports() const { return {}; }
    // The card stored a bank account of the customer: the frame's lists of his accounts follow.
    virtual void BankverbindungenGeaendert() {}
};

// ---- the factory and the new-contract dialog the card calls

class ContractFrameFactory {
public:
    virtual ~ContractFrameFactory() = default;

    // A new contract frame with `owner` (the customer card, a ContractFrameOwner) as owner and Qt
    // parent; nullptr for any other owner.
    virtual ContractFrame* CreateVertragFrame(QWidget* owner) = 0;

    // The installed factory (not owned); nullptr while the contracts area is absent.
    static ContractFrameFactory* Installed() { return slot(); }
    static void Install(ContractFrameFactory* factory) { slot() = factory; }

private:
    static ContractFrameFactory*& slot()
    {
        static ContractFrameFactory* factory = nullptr;
        return factory;
    }
};

// "Neuen Vertrag anlegen".
class NewContractDialog {
public:
    virtual ~NewContractDialog() = default;

    // The modal dialog for the customer at the location, owned by `owner`, with the person and
    // address texts at its top and the focus in the provider list. Answers the new contract's id,
    // or an empty text when none was created.
    virtual QString NewVertrag(QWidget* owner, const QString& kundenId, const QString& standort, const QString& person,
                               const QString& anschrift) = 0;

    static NewContractDialog* Installed() { return slot(); }
    static void Install(NewContractDialog* dialog) { slot() = dialog; }

private:
    static NewContractDialog*& slot()
    {
        static NewContractDialog* dialog = nullptr;
        return dialog;
    }
};

#pragma once

// TFORM_DLG_NEW_VERTRAG ("neuer Vertrag", new contract): the dialog that creates a contract.

#include <QDialog>
#include <QString>

#include <memory>

#include "customers/interfaces/contract_tabs.h"
#include "data/dataset/dataset.h"

class DatasetModel;

namespace Ui {
class TFORM_DLG_NEW_VERTRAG;
}

// "Neuen Vertrag anlegen": a contract for the customer of the card from one of a provider's
// active models. The contract, the model's services and its cost rows are written in one
// transaction: a failure writes none of them, gives the id back and keeps the dialog open.
class TFORM_DLG_NEW_VERTRAG : public QDialog {
    Q_OBJECT
public:
    explicit TFORM_DLG_NEW_VERTRAG(QWidget* owner = nullptr);
    ~TFORM_DLG_NEW_VERTRAG() override;

    // The new record of the customer at the location (decimal text) with the lists; the provider
    // still to be chosen.
    void InitNewVertrag(const QString& kundenId, const QString& standort);
    void SetKundeTexte(const QString& person, const QString& anschrift);

    // The active models of the chosen provider, none ticked.
    void LoadVertragsmodelle();
    // A click into the model list: ticks the current model alone, or unticks it when ticked.
    void SelectVertragsmodell();
    // "Ergänzen Sie folgende Angaben!" with what is missing; true when nothing is.
    bool CheckRequired();
    // "Vertrag anlegen": writes the contract and closes the dialog when it is stored.
    void VertragAnlegen();

    // Empty until the contract is stored.
    QString NewVertragID() const { return m_newId; }

    Dataset& ClientDataSet_Vertrag_Neu() { return m_vertrag; }
    Dataset& ClientDataSet_Vertrag_Neu_Vertragsmodelle() { return m_modelle; }
    Dataset& ADOQuery_Vertrag_Neu_Anbieter() { return m_anbieter; }
    Dataset& ADOQuery_Vertrag_Neu_Mitarbeiter() { return m_mitarbeiter; }

private:
    QString text(const char* field) const;
    bool writeVertrag();

    std::unique_ptr<Ui::TFORM_DLG_NEW_VERTRAG> m_ui;
    Dataset m_vertrag;
    Dataset m_anbieter;
    Dataset m_mitarbeiter;
    Dataset m_modelle;
    DatasetModel* m_anbieterList = nullptr;
    DatasetModel* m_mitarbeiterList = nullptr;
    QString m_newId;
};

// The dialog for the customer card's "Neuen Vertrag erfassen".
class TNewVertragService : public NewContractDialog {
public:
    static TNewVertragService& instance();
    QString NewVertrag(QWidget* owner, const QString& kundenId, const QString& standort, const QString& person,
                       const QString& anschrift) override;
};

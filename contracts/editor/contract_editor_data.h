#pragma once

#include <QDate>
#include <QString>

#include "data/dataset/dataset.h"

class ContractFrameOwner;

// What the contract editor and its pages share: the contract row with its current run-time row,
// the lists its boxes choose from and the rows of the pages. Every change stays in these datasets
// until the editor saves them together.
struct ContractEditorData {
    ContractFrameOwner* card = nullptr;
    QString vertragId;
    QString kundenId;
    int standortId = 0;
    // The last day the contract's invoices cover (invalid: none yet); cost rows up to it are closed.
    QDate abgerechnetBis;
    // The user holds the money right (data/session/money_data.h): without it the mandate, the
    // accounts and the prices are neither read nor shown.
    bool geld = true;
    // Set while the editor loads or fills rows itself: such changes are no user's.
    bool loading = false;
    bool filling = false;
    // How often a refused action beeped.
    int beeps = 0;

    Dataset vertrag;
    Dataset modelle;
    Dataset anbieter;
    Dataset mitarbeiter;
    Dataset verordnungen;
    Dataset konten;
    Dataset dlKonten;
    Dataset endetMitVo;
    Dataset katalog;
    Dataset leistungen;
    Dataset kosten;
    Dataset besucheEdit;
    Dataset besucheShow;

    // Tells the card that the user changed the contract.
    void markChanged() const;
    void beep();
    QDate workstationToday() const;
    // Opens a list on the session's connection; true when open.
    bool openList(Dataset& list, const QString& sql) const;
};

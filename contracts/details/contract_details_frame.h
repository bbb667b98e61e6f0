#pragma once

#include <QFrame>

#include <memory>

#include "customers/interfaces/contracts.h"
#include "data/dataset/dataset.h"

class TZorvDevDbGrid;

namespace Ui {
class TFrame_Vertrag_Details;
}

// The services of the contract selected under the customer card's contract list, each with
// what is left of its uses in the current period ("noch 1 von 2 in dieser Woche"). It only
// reads; a spent or undefined service shows in red.
class TFrame_Vertrag_Details : public QFrame, public ContractDetailsFrame {
    Q_OBJECT
public:
    explicit TFrame_Vertrag_Details(QWidget* parent = nullptr);
    ~TFrame_Vertrag_Details() override;

    QWidget* Widget() override { return this; }
    // A database error goes to the caller.
    void LoadLeistungen(const QString& vertragId, int standortId) override;

    Dataset& ADOQuery_Vertrag_Details() { return m_details; }
    TZorvDevDbGrid* Grid() const;
    // Whether the "Durchfuehrungen" cell of the current row is drawn in red.
    bool DurchfuehrungenRed() const;

private:
    std::unique_ptr<Ui::TFrame_Vertrag_Details> m_ui;
    Dataset m_details;
};

// Installs the frame under the card's contract list.
class TVertragDetailsService : public ContractDetailsService {
public:
    static TVertragDetailsService& instance();
    ContractDetailsFrame* CreateVertragDetails(QWidget* parent) override;
};

#pragma once

#include <QString>
#include <QWidget>

#include <memory>

class ContractDetailsFrame;
class Dataset;
class QAction;
class QMenu;
class TFRAME_Kundenstammdaten_ZorvDevCtrl;
class TZorvDevDbGrid;
namespace Ui {
class CustomerContractsOverview;
}

// "Übersicht Verträge", the first page of the card's sheet "Verträge": the running and paused
// contracts with the details of the selected one, and the ended contracts, read by one statement.
// Ctrl+Del deletes a contract that has no invoices yet; "Vertragslaufzeit bearbeiten" edits the
// term of an ended one (administrators).
class CustomerContractsOverview : public QWidget {
    Q_OBJECT
public:
    CustomerContractsOverview(TFRAME_Kundenstammdaten_ZorvDevCtrl& card, QWidget* parent);
    ~CustomerContractsOverview() override;

    // Reads both lists of the customer at the location; the ended ones stand on their first row.
    bool Load(const QString& kundenId, int standort);
    bool Loaded() const;
    // Deletes the selected contract of the list after the questions, unless invoices were written
    // for it; the lists are read again after a deletion.
    void DeleteVertrag(Dataset& list);

    Dataset& ClientDataSet_Vertraege_Aktuell() const { return *m_current; }
    Dataset& ClientDataSet_Vertraege_Alt() const { return *m_old; }
    TZorvDevDbGrid* ZorvDevDbGrid_Vertraege_Aktuell() const;
    TZorvDevDbGrid* ZorvDevDbGrid_Vertraege_Alt() const;
    QMenu* PopupMenu_Vertraege_Alt() const { return m_oldMenu; }
    // The services of the selected contract; nullptr while the contracts area is not installed.
    ContractDetailsFrame* Frame_Vertrag_Details() const { return m_details; }

private:
    void showSelected();
    void editTerm();
    void updateTermAction();

    TFRAME_Kundenstammdaten_ZorvDevCtrl& m_card;
    std::unique_ptr<Ui::CustomerContractsOverview> m_ui;
    Dataset* m_current;
    Dataset* m_old;
    QAction* m_open = nullptr;
    QAction* m_term = nullptr;
    QMenu* m_oldMenu = nullptr;
    ContractDetailsFrame* m_details = nullptr;
};

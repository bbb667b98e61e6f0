#pragma once

#include <QString>
#include <QWidget>

#include <memory>

class Dataset;
class QAction;
class TFRAME_Kundenstammdaten_ZorvDevCtrl;
class TZorvDevDbGrid;
namespace Ui {
class CustomerPrescriptionsOverview;
}

// "Rezeptübersicht", the first page of the card's sheet "Rezepte": the customer's current and
// finished prescriptions in two lists read by one statement. A double click opens a current
// prescription as a tab; "Rezept reaktivieren" sets a finished one open again (administrators).
class CustomerPrescriptionsOverview : public QWidget {
    Q_OBJECT
public:
    // Adds its actions to the card and its entries to the card's context menu.
    CustomerPrescriptionsOverview(TFRAME_Kundenstammdaten_ZorvDevCtrl& card, QWidget* parent);
    ~CustomerPrescriptionsOverview() override;

    // Reads both lists of the customer at the location; false when they could not be read.
    bool Load(const QString& kundenId, int standort);
    bool Loaded() const;
    // Sets the finished prescription open again; true when exactly one row changed. Refused for
    // users other than administrators, for an id that is not 10 characters long and for kinds
    // other than 1, 2, 3 and 5.
    bool Reaktiviere(const QString& rezeptId, int rezeptArtId, int standort);

    Dataset& ClientDataSet_Rezepte_Aktuell() const { return *m_current; }
    Dataset& ClientDataSet_Rezepte_Alt() const { return *m_old; }
    TZorvDevDbGrid* ZorvDevDbGrid_Rezepte_Aktuell() const;
    TZorvDevDbGrid* ZorvDevDbGrid_Rezepte_Alt() const;

    // The card's context menu is opening: the entries follow the focused list.
    void UpdateActions();

private:
    void setUpDataset(Dataset& dataset, const char* name, const QString& filter);
    void reactivateSelected();

    TFRAME_Kundenstammdaten_ZorvDevCtrl& m_card;
    std::unique_ptr<Ui::CustomerPrescriptionsOverview> m_ui;
    Dataset* m_current;
    Dataset* m_old;
    QAction* m_open = nullptr;
    QAction* m_reactivate = nullptr;
    QAction* m_receipt = nullptr;
};

#pragma once

#include <QString>
#include <QWidget>

#include <memory>

class Dataset;
class TFRAME_Kundenstammdaten_ZorvDevCtrl;
class TZorvDevDbGrid;
namespace Ui {
class CustomerLabelsSheet;
}

// The card's sheet "Etiketten": the label categories of the customer area on the left, the
// labels of the chosen category on the right, ticked where the customer carries them. Ticks stay
// on the sheet until the card saves them.
class CustomerLabelsSheet : public QWidget {
    Q_OBJECT
public:
    CustomerLabelsSheet(TFRAME_Kundenstammdaten_ZorvDevCtrl& card, QWidget* parent);
    ~CustomerLabelsSheet() override;

    // The categories of the customer area; with the flag the global categories are read anew.
    void LoadEtikettKategorien(bool reloadGlobal);
    // Reads the labels of every category when they are not held yet and shows those of the
    // category; false when they could not be read.
    bool LoadEtiketten(const QString& kundenId, const QString& katId, int standort, const QString& kategorie);
    void LoadEtikettenOfKategorie();
    // Flips the current label's tick for the loaded customer.
    void ToggleEtikett();
    // The card's save chain: writes the changed ticks and reads them again.
    bool SaveEtiketten();
    // The card's cancel chain: drops the ticks not saved.
    void CancelEtiketten();
    // Reads the labels anew (the card's refresh).
    void ReloadEtiketten();

    Dataset& ClientDataSet_EtkKategorien() const { return *m_kategorien; }
    Dataset& ClientDataSet_Etiketten() const { return *m_etiketten; }
    TZorvDevDbGrid* DBGrid_Etiketten() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    QString LoadedKundenId() const;

    TFRAME_Kundenstammdaten_ZorvDevCtrl& m_card;
    std::unique_ptr<Ui::CustomerLabelsSheet> m_ui;
    Dataset* m_kategorien;
    Dataset* m_etiketten;
    QString m_etikettenKundenId; // whose ticks the labels hold
    bool m_loading = false;
};

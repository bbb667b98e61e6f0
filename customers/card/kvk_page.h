#pragma once

#include <QObject>
#include <QString>

#include <memory>

class CustomerPlaces;
class Dataset;
class QStackedWidget;
class QWidget;
class TFRAME_Kundenstammdaten_ZorvDevCtrl;
namespace Ui {
class CustomerKvkPage;
}

// The insurance-card page of the customer card: the current card row, reading a card and taking
// its data into the master data, the dialog of all rows, and writing the member card.
class CustomerKvkPage : public QObject {
    Q_OBJECT
public:
    // Adds its page to the master sheet's page container.
    CustomerKvkPage(TFRAME_Kundenstammdaten_ZorvDevCtrl& card, CustomerPlaces& places, QStackedWidget* pages);
    ~CustomerKvkPage() override;

    QWidget* Sheet() const { return m_sheet; }
    bool LoadKVKDaten(const QString& kundenId);
    bool SaveKVKDaten(Dataset& rows, bool current);
    bool ReadKVKCard(const QString& kundenId);
    bool TakeOverKVKDaten();
    bool HasKVKDaten();
    void ShowKVKDialog();
    void WriteKundenkarte(const QString& kundenId);

private:
    void RefreshKvkTexts();

    TFRAME_Kundenstammdaten_ZorvDevCtrl& m_card;
    CustomerPlaces& m_places;
    Dataset& m_kunde;
    Dataset& m_kvk;
    std::unique_ptr<Ui::CustomerKvkPage> m_ui;
    QWidget* m_sheet;
};

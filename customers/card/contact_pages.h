#pragma once

#include <QObject>
#include <QString>

#include <memory>

class Dataset;
class QStackedWidget;
class QWidget;
class TFRAME_Kundenstammdaten_ZorvDevCtrl;
namespace Ui {
class CustomerContactsPage;
class CustomerBankPage;
} // namespace Ui

// The contacts and bank-account pages of the customer card: the three contact lists with the
// contact being edited, and the customer's bank accounts.
class CustomerContactPages : public QObject {
    Q_OBJECT
public:
    // Adds both pages to the master sheet's page container.
    CustomerContactPages(TFRAME_Kundenstammdaten_ZorvDevCtrl& card, QStackedWidget* pages);
    ~CustomerContactPages() override;

    QWidget* ContactsSheet() const { return m_contactsSheet; }
    QWidget* BankSheet() const { return m_bankSheet; }
    // Filling the contact lists is no change of the user's.
    bool Loading() const { return m_loading; }

    bool LoadKontakte(const QString& ownerId);
    void ShowKontakt(const QString& kontaktId, bool isNew);
    bool SaveKontakt();
    void DeleteKontakt(Dataset& list);
    void SetKontaktEditMode(bool editing);
    bool LoadBankverbindungen(const QString& kundenId);
    void EditBankverbindung(const QString& bkId, int mode);

private:
    void SetupContactsPage(QStackedWidget* pages);
    void SetupBankPage(QStackedWidget* pages);
    void UpdateReachabilityBoxes();

    TFRAME_Kundenstammdaten_ZorvDevCtrl& m_card;
    Dataset& m_kontakt;
    Dataset& m_telFaxMo;
    Dataset& m_internet;
    Dataset& m_messenger;
    Dataset& m_bank;
    std::unique_ptr<Ui::CustomerContactsPage> m_contactsPage;
    std::unique_ptr<Ui::CustomerBankPage> m_bankPage;
    QWidget* m_contactsSheet = nullptr;
    QWidget* m_bankSheet = nullptr;
    bool m_editing = false;
    bool m_loading = false;
};

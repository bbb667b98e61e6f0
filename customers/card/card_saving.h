#pragma once

#include <QObject>

class Dataset;
class TFRAME_Kundenstammdaten_ZorvDevCtrl;

// The card's save and discard: the check of the master data, a new customer's duplicate check
// and insert, and the chain that saves or discards the customer with every page and tab.
class CustomerCardSaving : public QObject {
    Q_OBJECT
public:
    explicit CustomerCardSaving(TFRAME_Kundenstammdaten_ZorvDevCtrl& card);

    // The customer record's post: a stored customer is updated; a new one is inserted with his
    // card row after the duplicate check, which may open an existing customer and close the card.
    void WriteKunde(Dataset& kunde);
    // While the chain saves, the records' changes are no change of the user's.
    bool Saving() const { return m_saving; }
    // Takes what is typed but not yet in the records (a new customer's record takes no edit
    // state on the first key) and answers the card's DataChanged.
    bool TakePendingInput();
    bool CheckKundeStammdaten();
    bool PostKundeStammdaten();
    // The save chain; false when a step stopped it (the changes stay).
    bool SaveAll();
    // Discards every change; true when it was a new customer's (whose card then closes).
    bool CancelAll();
    // Asks whether to save pending changes; false keeps the card open.
    bool MayClose();

private:
    TFRAME_Kundenstammdaten_ZorvDevCtrl& m_card;
    bool m_saving = false;
};

#pragma once

// TFORM_DLG_KVK_Edit ("Krankenversichertenkarte bearbeiten", the health insurance card): the
// insurance-card dialog.

#include <QDialog>

#include <memory>

class Dataset;
class QPushButton;
namespace Ui {
class TFORM_DLG_KVK_Edit;
}

// The insurance-card dialog: every card row of the customer, the current one first; rows are
// entered, read from a card, edited and saved as current (archiving the others) or archived.
class TFORM_DLG_KVK_Edit : public QDialog {
    Q_OBJECT
public:
    enum Result { ResultCancel = 0, ResultOk = 1, ResultAbort = 2 };

    explicit TFORM_DLG_KVK_Edit(QWidget* parent);
    ~TFORM_DLG_KVK_Edit() override;

    // Reads the insurers and the rows of the customer (his master-data record, which a new row
    // from the card also takes its names from); false (with a message) without a customer.
    bool LoadKVK(const Dataset* kunde);
    // Checks and saves the row being edited or inserted; true when saved or nothing was pending.
    bool SaveKVK();
    void NewRow(bool fromCard);

    Dataset& Rows() const { return *m_rows; }
    QPushButton* Button(const QString& name) const;
    QString KassennameText() const;

protected:
    void reject() override;

private:
    // Rows are edited in place; only an empty list leaves the edits read-only.
    void UpdateEditable();
    // True (after the warning) when an unfinished corrected prescription uses the shown row.
    bool ShownRowInBilling() const;
    void KassenNrChanged();
    void ReadCard();
    void Uebernehmen();
    void Schliessen();

    std::unique_ptr<Ui::TFORM_DLG_KVK_Edit> m_ui;
    const Dataset* m_kunde = nullptr;
    Dataset* m_rows;
    QString m_kundenId;
    int m_standort = 0;
};

#pragma once

#include <QObject>
#include <QString>
#include <QVariant>

class Dataset;
class DatasetModel;
class QComboBox;
class QLineEdit;

// The customer's place on the card: the "Ort:" list of the master sheet, the postcode typed beside
// it, and the address lines the compact headers show.
class CustomerPlaces : public QObject {
    Q_OBJECT
public:
    // `orte` is the card's place list; its columns are defined here.
    CustomerPlaces(Dataset& kunde, Dataset& orte, QLineEdit* plzEdit, QComboBox* ortBox, QObject* parent);

    // The list the "Ort:" box offers.
    DatasetModel* Model() const { return m_model; }
    // Places of the "Ort:" list: mode 0 the place of the id, mode 1 the places whose postcode
    // starts with the text (nothing for two characters or fewer).
    void LoadOrte(const QVariant& ortId, const QString& plz, int mode);
    // The postcode edit shows the customer's place.
    void SyncPlzEdit();
    // The place of an insurance card: the one place of its postcode and name, or, without one, the
    // postcode alone with the "Ort:" box empty and focused.
    void TakeOverPlace(const QString& plz, const QString& ortsname);
    // The address lines of the loaded customer.
    QString AddressText() const;

private:
    void PlzEdited(const QString& text);

    Dataset& m_kunde;
    Dataset& m_orte;
    QLineEdit* m_plzEdit;
    QComboBox* m_ortBox;
    DatasetModel* m_model;
    bool m_syncing = false;
};

#pragma once

#include <QComboBox>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>

#include "data/dataset/dataset.h"
#include "data/dataset/dataset_model.h"
#include "data/dataset/field_data_link.h"

// The "Ort" box of the master-data screens: it offers the places of tab_orte found for a
// postcode (Ort_ID, PLZ, Ort, Staat_ID), shows them by name and keeps the place of a record's
// Ort_ID. Choosing a place writes its Ort_ID into the record; reloading the list never does.
class PlaceBox : public QObject {
    Q_OBJECT
public:
    // The box lists the places; `record` and `fieldName` are the bound place column.
    PlaceBox(QComboBox* box, Dataset* record, const QString& fieldName = QStringLiteral("Ort_ID"));

    Dataset& Places() { return m_places; }
    QComboBox* Box() const { return m_box; }

    // Empties the list (closed).
    void Close();
    // The places whose postcode is exactly the text.
    void LoadPostcode(const QString& plz);
    // The places whose postcode begins with the text, by name.
    void LoadPostcodePrefix(const QString& text);
    // As typed into a postcode edit: the postcodes that begin with the trimmed text once it has 3
    // characters; below that the list is closed.
    void LoadTypedPostcodeStart(const QString& text);
    // By pattern when the text holds "%", otherwise exactly.
    void LoadPostcodePattern(const QString& text);
    // Only the place with this id (none for NULL).
    void LoadPlace(const QVariant& ortId);

    bool IsOpen() const { return m_places.active(); }
    int Count() const { return m_places.active() ? m_places.recordCount() : 0; }
    // The record's place as the list has it: moves the list onto it; false when the list does not
    // hold it (the box then shows nothing).
    bool LocateRecordPlace();
    // The record's place id; 0 for none.
    int RecordPlace() const;
    // Writes the place into the record (putting it into edit state); false when the record
    // refused the edit.
    bool SetRecordPlace(const QVariant& ortId);

    // The postcode of a place, read from tab_orte.
    static QString PostcodeOf(int ortId);

Q_SIGNALS:
    // The user chose a place in the box.
    void PlaceChosen();

private:
    void open(const QString& sql);
    void showRecordPlace();
    bool eventFilter(QObject* watched, QEvent* event) override;

    QPointer<QComboBox> m_box;
    QPointer<Dataset> m_record;
    QString m_fieldName;
    Dataset m_places;
    DatasetModel m_model;
    FieldDataLink m_link;
};

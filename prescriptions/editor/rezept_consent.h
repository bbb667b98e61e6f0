#pragma once

#include <QDate>
#include <QObject>
#include <QString>

class Dataset;

// The customer's consent to electronic signatures for one prescription (tab_rezepte_dsig, at
// most one row per prescription: a row with a start date means given). Kept in a one-row
// dataset (Erteilt, GueltigAb, GueltigBis, Rezept_ID, Standort_ID) that the consent controls edit.
// Read and written only while digital signatures are on at the location.
class TRezeptConsent : public QObject {
    Q_OBJECT
public:
    explicit TRezeptConsent(QObject* parent = nullptr);

    Dataset& ClientDataSet_Einverstaendnis() const { return *m_consent; }

    // Reads the prescription's consent. With the feature off nothing is read and the set stays
    // empty. More than one row: "Fehler beim Laden der Signaturdaten - zuviele Zeilen!" and the
    // set stays empty, so nothing is written back.
    void Load(const QString& rezeptId, int standort, bool featureOn);
    bool Loaded() const;
    // The consent was edited and not yet written.
    bool Modified() const;
    // Writes an edited consent: given without a start date takes the prescription's GueltigAb,
    // else `today`; not given deletes the row. Nothing when unchanged.
    void Save(const QDate& rezeptGueltigAb, const QDate& today);
    // The written state becomes the loaded one (after the transaction committed).
    void Committed();
    void Cancel();

private:
    Dataset* m_consent;
    QString m_rezeptId;
    int m_standort = -1;
};

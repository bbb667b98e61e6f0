#pragma once

#include <QFrame>
#include <QString>

class Dataset;
class TZorvDevDbGrid;

// The billing history of one rehabilitation-sport or functional-training prescription: a dated
// list of its own dates (issued, entered, cost approval, broken off), its billings and
// cancellations with their BN and RN, the pending provision, and red numbered rows for what is
// missing; beside it a one-row summary with the visit counts that the provision dialog checks.
// "Verwaltung" of the prescription frames holds one, the provision dialog another.
class TFrame_Rezept_Abrechnung_Verlauf : public QFrame {
    Q_OBJECT
public:
    // Without a key: the owner sets it before loading (the provision dialog).
    explicit TFrame_Rezept_Abrechnung_Verlauf(QWidget* owner);
    // Throws DataError "invalid key\n\r(<location>"<id>")" for a key SetKey refuses.
    TFrame_Rezept_Abrechnung_Verlauf(QWidget* owner, int standort, const QString& rezeptId);
    ~TFrame_Rezept_Abrechnung_Verlauf() override;

    // Keeps the key when the location is at least 1 and the id has 10 characters.
    bool SetKey(const QString& rezeptId, int standort);
    // Reads summary and history; false (and nothing changed) when the prescription is not found.
    // Server errors reach the caller.
    bool LoadHistory();

    QString RezeptID() const { return m_rezeptId; }
    int StandortID() const { return m_standort; }
    // Rezept_ID, Standort_ID, IK_Nummer, cTNall, cTNnew, cAnzahl, GueltigAb, GueltigBis, AbgebrochenAm.
    Dataset& ClientDataSet_AR_Info() const { return *m_info; }
    // cnt, Datum, Aktion, istFehler, MsgType; dated rows first, then numbered error rows.
    Dataset& ClientDataSet_AR_Verlauf() const { return *m_verlauf; }
    TZorvDevDbGrid* DBGrid_AR_Verlauf() const { return m_grid; }

private:
    QString m_rezeptId;
    int m_standort = 0;
    Dataset* m_info = nullptr;
    Dataset* m_verlauf = nullptr;
    TZorvDevDbGrid* m_grid = nullptr;
};

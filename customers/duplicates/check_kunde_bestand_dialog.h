#pragma once

// TFORM_DLG_CHECK_KUNDE_BESTAND ("Kundenbestand prüfen", check the customers on file): the
// duplicate check of a new customer.

#include <QDate>
#include <QDialog>
#include <QString>

#include <memory>

#include "customers/duplicates/duplicates_sql.h"

class Dataset;
class DbConnection;
class QPushButton;
namespace Ui {
class TFORM_DLG_CHECK_KUNDE_BESTAND;
}

// "KUNDEN - BESTANDSPRÜFUNG": lists the customers a new one may duplicate; the user loads one
// of the current location, creates the new customer anyway or cancels the save.
class TFORM_DLG_CHECK_KUNDE_BESTAND : public QDialog {
    Q_OBJECT
public:
    enum Choice { ChoiceAbort = 0, ChoiceLoad = 1, ChoiceNew = 2 };

    explicit TFORM_DLG_CHECK_KUNDE_BESTAND(QWidget* parent = nullptr);
    ~TFORM_DLG_CHECK_KUNDE_BESTAND() override;

    // Takes the opened candidate rows (SRC, Kunden_ID, StandortID, Kunde, Geburtsdatum).
    void SetCandidates(DbConnection& db, std::unique_ptr<Dataset> candidates, int standort);
    Dataset& Candidates() const { return *m_candidates; }
    Dataset& Detail() const { return *m_detail; }
    QString SelectedKundenId() const;
    QPushButton* BitBtn_Laden() const;
    QPushButton* BitBtn_Anlegen() const;
    QPushButton* BitBtn_Abbruch() const;
    // The detail of the current candidate: "Vorname", "Nachname", "Straße", "Plz", "Ort", "Standort".
    QString DetailText(const QString& caption) const;

private:
    void LoadDetail();

    std::unique_ptr<Ui::TFORM_DLG_CHECK_KUNDE_BESTAND> m_ui;
    std::unique_ptr<Dataset> m_candidates;
    Dataset* m_detail;
    DbConnection* m_db = nullptr;
    int m_standort = 0;
};

// The duplicate check before a new customer is saved. False: no candidate, or "Kunden
// anlegen"; true with `kundenId` set: "Kunde laden" on a customer of the current location.
// Closing the dialog otherwise aborts the save silently (AbortOperation).
bool CheckKundeBestand(DbConnection& db, const DuplicateSearch& search, QString& kundenId, int standort);

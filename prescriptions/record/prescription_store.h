#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

class Dataset;

// The row of one prescription as its editor reads and writes it: a row of the kind's table
// (tab_rezepte or tab_rezepte_pt, keyed by Rezept_ID and StandortID) with the contract-doctor
// number of its doctor and, for rehabilitation kinds, the end of the billed period (AR_Bis)
// joined to it.

// The statement that reads the customer's prescription at the location; without the money right
// (geld) the billed totals the list of data/session/money_data.h covers are left out.
QStringList SqlPrescriptionRow(int rezeptArtId, const QString& kundenId, int standort, const QString& rezeptId,
                               bool geld);

// Writes the changed columns of the row (being posted) to the kind's table by its key; the
// joined columns are no columns of the table and never written. Nothing runs when no column
// changed.
void UpdatePrescriptionRow(int rezeptArtId, const Dataset& rezept);

// The stored row is finished (istFertig 1) and must no longer change.
bool PrescriptionFinished(int rezeptArtId, const QString& rezeptId, int standort);

// The heart-group text of a rehabilitation prescription (tab_rezepte.HerzgruppenZusatzAngaben).
void WriteHeartGroupText(const QString& rezeptId, int standort, const QString& text);

// The day of the latest visit that used a unit; invalid when there is none.
QDate LastUsedVisitDay(const QString& rezeptId, int standort);

// When a billing stage "bereit…" was last reached (the date a correction counts from); invalid
// when never.
QDate LastReadyForBillingDate(const QString& rezeptId, int standort);

// The visits of a physiotherapy or occupational-therapy prescription per remedy (Leistung bits 1
// and 2) and per home visit (bits 4 and 5).
struct RemedyVisitCounts {
    int hm1 = 0;
    int hm2 = 0;
    int hausbesuch1 = 0;
    int hausbesuch2 = 0;
};
RemedyVisitCounts ReadRemedyVisitCounts(const QString& rezeptId, int standort);

#pragma once

#include <QDate>
#include <QString>

class DbConnection;

// An entry of the rehabilitation fee catalogue (tab_hmk_rehakatalog), keyed by catalogue,
// position and start date; catalogues are numbered from 1.

struct FeeEntry {
    int rehaKatNr = 0; // ignored for a new catalogue
    int rehaPosNr = 0;
    QString bezeichnung;
    QString kategorie;
    QString wert; // the amount as exact decimal text
    QDate gueltigAb;
    QString tk;
};

// Writes the entry (replacing the row of its key); `newCatalogue` draws the next catalogue number
// first, under a server lock so that two desks never draw the same one. Answers the catalogue
// number written; raises DataError when the lock is held elsewhere.
int WriteFeeEntry(DbConnection& db, const FeeEntry& entry, bool newCatalogue);

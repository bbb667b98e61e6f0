#pragma once

#include <QDateTime>
#include <QString>
#include <QVariant>

class DbConnection;

// The rows of a postal address (tab_adressen, keyed by Adress_ID and StandortID). A changed
// address is kept as an archived row beside its current one (istArchiv 0), except where the
// owner's screen writes the row in place.

struct AddressRow {
    QString Strasse;
    QString Adress_ID;
    QVariant Ort_ID;
    QVariant Land_ID;
    int StandortID = 0;
};

enum class AddressWrite {
    New,     // a new address under its reserved id
    Archive, // the current row becomes archived, the values its successor
    InPlace, // the current row takes the values (and the location)
};

// Writes the address, stamped with the user and the time, in one transaction. `shownStandort` is
// the location the current row was read at.
void WriteAddress(DbConnection& db, const AddressRow& row, AddressWrite how, int shownStandort, int benutzerId,
                  const QDateTime& now);
// Deletes every row of the address at the location.
void DeleteAddressRows(DbConnection& db, const QString& adressId, int standort);

/*
 * Writes and deletes rows of tab_adressen. WriteAddress prepares one INSERT and one condition for
 * the current row, then combines them as the chosen AddressWrite asks, inside a transaction.
 */
#include "masterdata/record/address_record.h"

#include "data/core/db_connection.h"
#include "data/core/sql_literals.h"

void WriteAddress(DbConnection& db, const AddressRow& row, AddressWrite how, int shownStandort, int benutzerId,
                  const QDateTime& now)
{
    // The order must match the end of the column list in the INSERT: Strasse, Ort_ID, Land_ID,
    // Bearb_ID, Bearb_Datum. An invalid place or country id becomes 0 through toInt.
    const QString values = sqlfString(row.Strasse) + QStringLiteral(", ") + sqlfInteger(row.Ort_ID.toInt()) +
                           QStringLiteral(", ") + sqlfInteger(row.Land_ID.toInt()) + QStringLiteral(", ") +
                           sqlfInteger(benutzerId) + QStringLiteral(", ") + sqlfDateTime(true, now);
    const QString insert = QStringLiteral("INSERT INTO tab_adressen (Adress_ID, StandortID, Strasse, Ort_ID, Land_ID, "
                                          "Bearb_ID, Bearb_Datum)\r\nVALUES (") +
                           sqlfString(row.Adress_ID) + QStringLiteral(", ") + sqlfInteger(row.StandortID) +
                           QStringLiteral(", ") + values + u')';
    // Finds the row at the location it was read from, not at the new one. Moving an address from
    // location 1 to 2 archives the row at 1 and inserts its successor at 2.
    const QString current = QStringLiteral("\r\nWHERE Adress_ID = ") + sqlfString(row.Adress_ID) +
                            QStringLiteral("\r\nAND StandortID = ") + sqlfInteger(shownStandort) +
                            QStringLiteral("\r\nAND istArchiv = 0");
    // The archived row and its successor are written together: never an address without a
    // current row.
    Transaction transaction(db);
    switch (how) {
    case AddressWrite::New:
        db.execute(insert);
        break;
    case AddressWrite::Archive:
        // Has to run before the INSERT, or with an unchanged location it would archive the new row
        // as well.
        db.execute(QStringLiteral("UPDATE tab_adressen SET istArchiv = 1") + current);
        db.execute(insert);
        break;
    case AddressWrite::InPlace:
        db.execute(QStringLiteral("UPDATE tab_adressen SET Strasse = ") + sqlfString(row.Strasse) +
                   QStringLiteral(", Ort_ID = ") + sqlfInteger(row.Ort_ID.toInt()) + QStringLiteral(", Land_ID = ") +
                   sqlfInteger(row.Land_ID.toInt()) + QStringLiteral(", Bearb_ID = ") + sqlfInteger(benutzerId) +
                   QStringLiteral(", Bearb_Datum = ") + sqlfDateTime(true, now) + QStringLiteral(", StandortID = ") +
                   sqlfInteger(row.StandortID) + current);
        break;
    }
    // An exception from a statement above skips the commit.
    transaction.commit();
}

void DeleteAddressRows(DbConnection& db, const QString& adressId, int standort)
{
    // There is no condition on istArchiv, so archived rows go together with the current one.
    db.execute(QStringLiteral("DELETE FROM tab_adressen\r\nWHERE Adress_ID = ") + sqlfString(adressId) +
               QStringLiteral("\r\nAND StandortID = ") + sqlfInteger(standort));
}

/*
 * Stores one rehabilitation fee with a single REPLACE, under the given catalogue number or, for a
 * new catalogue, under the next free one.
 */
#include "masterdata/record/fee_record.h"

#include <optional>

#include "data/core/db_connection.h"
#include "data/core/db_error.h"
#include "data/core/server_lock.h"
#include "data/core/sql_literals.h"
#include "data/domain/rehab_fees.h"

int WriteFeeEntry(DbConnection& db, const FeeEntry& entry, bool newCatalogue)
{
    int katNr = entry.rehaKatNr;
    // Declared outside the if so that the lock lasts until the function returns and covers both
    // reading the number and writing the row that uses it up.
    std::optional<ServerLock> numbering;
    if (newCatalogue) {
        numbering.emplace(db, QStringLiteral("rehakatalog.new"), 20);
        if (!numbering->acquired())
            throw DataError(QStringLiteral("Der neue Katalog konnte gerade nicht angelegt werden, bitte noch einmal "
                                           "versuchen."));
        // An empty table gives 0 + 1 = 1; a highest number of 7 gives 8.
        katNr = db.scalar(QStringLiteral("SELECT IFNULL(MAX(RehaKatNr), 0) + 1 FROM tab_hmk_rehakatalog")).toInt();
    }
    // The amount is stored twice, as text and in cents; text without a cent value is stored as 0
    // cents.
    db.execute(QStringLiteral("REPLACE INTO tab_hmk_rehakatalog (RehaKatNr, RehaPosNr, Bezeichnung, Kategorie, Wert, "
                              "WertInCent, GueltigAb, TK)\r\nVALUES (") +
               sqlfInteger(katNr) + QStringLiteral(", ") + sqlfInteger(entry.rehaPosNr) + QStringLiteral(", ") +
               sqlfString(entry.bezeichnung) + QStringLiteral(", ") + sqlfString(entry.kategorie) +
               QStringLiteral(", ") + sqlfString(entry.wert) + QStringLiteral(", ") +
               QString::number(WertInCent(entry.wert).value_or(0)) + QStringLiteral(", ") +
               sqlfDate(true, entry.gueltigAb) + QStringLiteral(", ") + sqlfString(entry.tk) + u')');
    return katNr;
}

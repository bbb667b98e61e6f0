/*
 * Reads and writes insurers, their contact persons and the persons' contacts with direct
 * statements. Contacts are looked up and deleted at SharedLocationId, whereas a contact person is
 * deleted at the location the caller names.
 */
#include "masterdata/record/insurer_record.h"

#include "data/core/db_connection.h"
#include "data/core/sql_literals.h"
#include "data/session/record_locks.h"

namespace {

// Shared by the listing and the deletion, so that both cover the same contacts.
QString contactsOfPerson(const QString& ansprechpartnerId)
{
    return QStringLiteral("\r\nWHERE KAM_ID = ") + sqlfString(ansprechpartnerId) +
           QStringLiteral("\r\nAND StandortID = ") + sqlfInteger(SharedLocationId);
}

} // namespace

bool InsurerNumberTaken(DbConnection& db, const QString& kassenNr)
{
    return db.scalar(QStringLiteral("SELECT COUNT(*) FROM tab_krankenkassen_daten WHERE KassenNr = ") +
                     sqlfString(kassenNr))
               .toInt() > 0;
}

// The number is not checked here; InsurerNumberTaken answers that beforehand.
void InsertInsurer(DbConnection& db, const QString& kassenNr, const QString& name, const QString& adressId)
{
    db.execute(QStringLiteral("INSERT INTO tab_krankenkassen_daten (KassenNr, KK_Name, Adress_ID)\r\nVALUES (") +
               sqlfString(kassenNr) + QStringLiteral(", ") + sqlfString(name) + QStringLiteral(", ") +
               sqlfString(adressId == QLatin1String("0") ? QString() : adressId) + u')');
}

void RenameInsurer(DbConnection& db, const QString& kassenNr, const QString& name)
{
    // The stored name is read first, so an unchanged name causes no write. For an unknown number
    // the UPDATE matches no row and nothing is created.
    const QVariant stored = db.scalar(QStringLiteral("SELECT KK_Name FROM tab_krankenkassen_daten WHERE KassenNr = ") +
                                      sqlfString(kassenNr));
    if (stored.toString() != name)
        db.execute(QStringLiteral("UPDATE tab_krankenkassen_daten SET KK_Name = ") + sqlfString(name) +
                   QStringLiteral("\r\nWHERE KassenNr = ") + sqlfString(kassenNr));
}

QStringList ContactIdsOfPerson(DbConnection& db, const QString& ansprechpartnerId)
{
    const SqlRows rows = db.select(QStringLiteral("SELECT Kontakt_ID FROM tab_kontakte") +
                                   contactsOfPerson(ansprechpartnerId) + QStringLiteral("\r\nORDER BY Kontakt_ID"));
    QStringList ids;
    for (const QVariantList& row : rows.rows)
        ids << row.value(0).toString();
    return ids;
}

void DeleteInsurerContactPerson(DbConnection& db, const QString& ansprechpartnerId, int standort)
{
    // Contacts and person go together: if the second statement fails, the commit is not reached
    // and no person is left without contacts.
    Transaction transaction(db);
    db.execute(QStringLiteral("DELETE FROM tab_kontakte") + contactsOfPerson(ansprechpartnerId));
    db.execute(QStringLiteral("DELETE FROM tab_ansprechpartner\r\nWHERE Ansprechpartner_ID = ") +
               sqlfString(ansprechpartnerId) + QStringLiteral("\r\nAND StandortID = ") + sqlfInteger(standort));
    transaction.commit();
}

int DeleteInsurerContact(DbConnection& db, const QString& kontaktId)
{
    // The count and the DELETE use the same condition, so what was counted is what gets deleted.
    const QString where = QStringLiteral("\r\nWHERE Kontakt_ID = ") + sqlfString(kontaktId) +
                          QStringLiteral("\r\nAND StandortID = ") + sqlfInteger(SharedLocationId);
    const int count = db.scalar(QStringLiteral("SELECT COUNT(*) FROM tab_kontakte") + where).toInt();
    // With a count of 0 there is nothing to delete, and with 2 the id is ambiguous; in both cases
    // the caller learns it from the returned count.
    if (count == 1)
        db.execute(QStringLiteral("DELETE FROM tab_kontakte") + where);
    return count;
}

#pragma once

#include <QString>
#include <QStringList>

class DbConnection;

// The rows of the insurers (tab_krankenkassen_daten, shared by every location), their contact
// persons (tab_ansprechpartner) and the persons' contacts (tab_kontakte, at location 60000).

// An insurer with the number exists already.
bool InsurerNumberTaken(DbConnection& db, const QString& kassenNr);
// A new insurer; an address id "0" is stored as none.
void InsertInsurer(DbConnection& db, const QString& kassenNr, const QString& name, const QString& adressId);
// Gives the insurer the name unless it holds it already.
void RenameInsurer(DbConnection& db, const QString& kassenNr, const QString& name);

// The contacts of a contact person, by id.
QStringList ContactIdsOfPerson(DbConnection& db, const QString& ansprechpartnerId);
// Deletes the contact person with every contact in one transaction.
void DeleteInsurerContactPerson(DbConnection& db, const QString& ansprechpartnerId, int standort);
// Deletes the contact when exactly one row holds its id; answers how many did (nothing is deleted
// unless it is 1).
int DeleteInsurerContact(DbConnection& db, const QString& kontaktId);

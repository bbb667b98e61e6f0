#pragma once

#include <QString>
#include <QStringList>

class Dataset;
struct SessionContext;

// One bank account of a customer as the account dialog reads and writes it.

// Mode 0 reads the account, mode 1 an empty result for a new one.
QStringList SqlBankKonto(const QString& bkId, const QString& klmId, int mode, int standort);
// The holder proposed for a new account: the display name with every comma made a blank, one
// blank between the names ("Muster, Erika" → "Muster Erika").
QString ProposedKontoinhaber(const QString& displayName);
// Prepares a new account row of the customer.
void InitNewBankKonto(Dataset& konto, const QString& klmId, int standort, const QString& displayName);
// The calculated IBAN of the account dialog and list; call before opening.
void AddIbanField(Dataset& konten);
// Writes the account being edited or inserted; a new one gets a BK id (its reservation is
// released afterwards, also when writing fails). Answers false when nothing was pending.
bool SaveBankKonto(const SessionContext& context, Dataset& konto);

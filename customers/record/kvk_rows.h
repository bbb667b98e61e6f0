#pragma once

#include <QString>
#include <QStringList>

class Dataset;
struct SessionContext;

// The insurance-card rows of one customer: one current row and archived earlier ones.

// The statement of the card's rows; a new customer gets an empty set with the columns.
QStringList SqlKvkRows(const QString& kundenId, int standort, bool newCustomer);
// The dialog's list: every row, the current one first, then the newest.
QStringList SqlKvkDialogRows(const QString& kundenId, int standort);
// Calculated fields of a row set: Calc_Geburtsdatum (from "DDMMYYYY") and Kassenname (from the
// global insurers); call before opening.
void AddKvkCalcFields(Dataset& rows);

// Writes the row being edited or inserted: a new row gets the customer, the location and a new
// KV id; with `current` the row becomes the current one and every other row of the customer is
// archived, in one transaction. Answers false when no row was pending.
bool SaveKvkRow(const SessionContext& context, Dataset& rows, const QString& kundenId, bool current);

// True when an unfinished corrected prescription uses the row; with `warn` the user is told.
bool IsKVKInBilling(const SessionContext& context, const QString& kvkId, int standort, bool warn);

// The insurer's name for a number; empty when it is not known. With `warn`, a card that names
// an insurer shows "Diese Kasse ist im System nicht bekannt!".
QString LookupKrankenkasse(const QString& kassenNr, bool warn, const QString& cardKassenname);

#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

#include <functional>

class Dataset;
class Field;
struct SessionContext;

// The master data of one customer: one row of tab_kunden and its companion row of
// tab_kunden_details, both keyed by (Kunden_ID, StandortID).

// True for the id of a customer not yet saved: empty or "0".
bool IsNewKundeId(const QString& kundenId);

// The statement that reads one customer of the location; a new customer gets an empty result
// with the same columns. A customer without details row reads with NULL details.
QStringList SqlKundeStammdaten(const QString& kundenId, int standort);

// The card's customer record: its fields in their order and the place lookups PLZ and Ort
// (when the global places are loaded); new rows start active, without shifts, current.
void DefineKundeFields(Dataset& kunde);

// The column lists of the four customer statements.
struct KundeColumnLists {
    QStringList kundenInsert;
    QStringList detailsInsert;
    QStringList kundenUpdate;
    QStringList detailsUpdate;
};
const KundeColumnLists& KundeColumns();

// The lines the error box lists for the pending input (empty: nothing missing). A salutation of
// 0 counts as none and is cleared to NULL in the record.
QStringList KundeStammdatenProblems(Dataset& kunde, const QDate& serverDate);
// Shows "Ergänzen Sie nachfolgende Angaben!" with the problems; true when there are none.
bool CheckKundeStammdaten(Dataset& kunde, const QDate& serverDate);

// Creates the customer from the record in insert state: a new id, both rows and whatever
// `alsoWrite` writes for the new id (the insurance-card row being entered), all in one
// transaction. Answers the new Kunden_ID; on failure nothing is written, the id's reservation
// is released and the record keeps its input.
QString InsertKunde(const SessionContext& context, Dataset& kunde,
                    const std::function<void(const QString& kundenId)>& alsoWrite = {});
// Writes a customer's missing details row with its defaults; a row that exists meanwhile (another
// workstation wrote it) stays as it is, so the update that follows writes only what changed.
QString SqlKundeDetailsRow(const SessionContext& context, const QString& kundenId, int standort);
// Writes the changed columns of the record in edit state, and the details row when the customer
// was read without one; answers the statements executed (0 when nothing changed).
int UpdateKunde(const SessionContext& context, Dataset& kunde);

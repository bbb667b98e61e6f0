#pragma once

#include <QDate>
#include <QList>
#include <QString>

#include "data/core/money.h"

class DbConnection;

// The statements that store, change and delete a contract invoice (tab_vertraege_rechnungen),
// and what the direct-debit export reads beside them.

// One invoice: its key and what the invoice run computed.
struct VertragRechnung {
    QString vertragId;
    int standort = 0;
    QDate intervallEnde;
    int zahlungsIntervall = 0;
    Money betrag;
    QString bkKunde;
    QString bkDienstleister;
};

// Stores a due invoice with the status and kind at the billing date; RechnungsDatum is the
// billing date for status 4, else NULL. DbError when the period is stored already.
void InsertRechnung(DbConnection& db, const VertragRechnung& rechnung, int status, int zahlungsArt,
                    const QDate& abrechnungsDatum);
// Changes a stored invoice: kind, status and StatusDatum; RechnungsDatum only when it becomes 4.
void UpdateRechnung(DbConnection& db, const VertragRechnung& rechnung, int status, int zahlungsArt,
                    const QDate& abrechnungsDatum);
// Storno: deletes the stored invoice.
void DeleteRechnung(DbConnection& db, const VertragRechnung& rechnung);

// What a status write of the status dialog did.
enum class StatusSchreiben {
    Unveraendert,     // nothing to write
    Gespeichert,      // written
    AnderswoGeaendert // the row no longer holds what the list showed: nothing written
};
// What the status dialog chose for an invoice shown with listStatus and listArt: status 2 to 4
// stores a due invoice or changes a stored one (when status or kind differ), 5 deletes it. Each
// takes effect only while the row still holds the status and kind the list showed (a due row:
// while its period is not stored), so a desk never undoes or repeats another desk's debit.
[[nodiscard]] StatusSchreiben StoreRechnungStatus(DbConnection& db, const VertragRechnung& rechnung, int listStatus,
                                                  int listArt, int neuerStatus, int neueArt,
                                                  const QDate& abrechnungsDatum);

// Stores the invoice as paid by direct debit at the billing date, but only while it still has the
// status and kind the list showed (status 1: not stored yet); false when another desk changed or
// stored it.
[[nodiscard]] bool RechnungLastschriftBezahlt(DbConnection& db, const VertragRechnung& rechnung, int listenStatus,
                                              int listenArt, const QDate& abrechnungsDatum);
// The same for the invoices of one export, a statement for up to 500 of them; false when another
// desk changed or stored any (the caller's transaction takes back what was written).
struct GezeigteRechnung {
    VertragRechnung rechnung;
    int listenStatus = 0;
    int listenArt = 0;
};
[[nodiscard]] bool RechnungenLastschriftBezahlt(DbConnection& db, const QList<GezeigteRechnung>& rechnungen,
                                                const QDate& abrechnungsDatum);

// No invoice by direct debit is stored for any contract of the customer at the location.
bool IsErstlastschrift(DbConnection& db, int standort, const QString& kundenId);

// The name of the global value holding the creditor identifier of a provider's account.
QString GlaeubigerIdName(const QString& dienstleisterId, const QString& bkId);
// The creditor identifier of a provider's account; empty when none is stored.
QString GetGlaeubigerID(DbConnection& db, const QString& dienstleisterId, const QString& bkId);

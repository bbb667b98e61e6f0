#pragma once

#include <QDate>
#include <QList>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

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

// One account of a debit as the list shows it: bank code, account number and holder (trimmed), and
// whether its row is active (a missing row is not).
struct LastschriftKonto {
    int blz = 0;
    QString kontonummer;
    QString kontoinhaber;
    bool aktiv = false;

    bool operator==(const LastschriftKonto&) const = default;
};

// What a direct debit of a contract takes from it: its payment kind, validity, mandate and payment
// day, the customer's name, and the customer's account its file debits and the provider's account
// it credits.
struct LastschriftVertrag {
    int zahlungsArt = 0;
    QDate gueltigAb;
    QDate gueltigBis;
    bool lastschriftErteilt = false;
    QDate lastschriftVon;
    QDate lastschriftBis;
    int abrechnungAm = 0;
    QString dienstleisterId;
    QString kunde;
    LastschriftKonto kundenKonto;
    LastschriftKonto dienstleisterKonto;

    bool operator==(const LastschriftVertrag&) const = default;
};

// A row of the invoices list as it was shown: the invoice, its period's begin, its status and kind,
// the latest period end stored for its contract (invalid: none), the contract's customer and number,
// the version of a stored invoice (0: due, not stored) and what a debit takes of the contract.
struct GezeigteRechnung {
    VertragRechnung rechnung;
    QDate intervallBeginn;
    int listenStatus = 0;
    int listenArt = 0;
    QDate letztesEnde;
    QString kundenId;
    QString vertragNr;
    quint64 version = 0;
    LastschriftVertrag vertrag;
};

// The shown rows as the list's own code makes them of the stored rows now, read by the writes below
// after their lock and inside their transaction (contracts/invoices gives it: ListenZeilenJetzt): one
// answer per shown row, in their order, none where a fresh list would not show the row.
using ZeilenJetzt = std::function<QList<std::optional<GezeigteRechnung>>(
    DbConnection& db, const QList<GezeigteRechnung>& gezeigt, const QDate& abrechnungsDatum)>;

// What differs between the row shown and the row now, each as "what: shown → now" in German; empty
// when nothing does.
QStringList RechnungsAbweichungen(const GezeigteRechnung& gezeigt, const std::optional<GezeigteRechnung>& jetzt);

// What a status write of the status dialog did.
enum class StatusSchreiben {
    Unveraendert,     // nothing to write
    Gespeichert,      // written
    AnderswoGeaendert // the contract's invoices no longer hold what the list showed: nothing written
};
// What the status dialog chose for a shown invoice: status 2 to 4 stores a due invoice or changes a
// stored one (when status or kind differ), 5 deletes it. Each takes effect only while the row still
// holds the version, status and kind the list showed, a due row only while the contract's latest stored
// period is the one shown (its period follows that one), and a storno only while no later period
// of the contract is stored (the next runs begin after the latest one). So a desk never undoes,
// repeats or skips another desk's debit. And only while `jetzt` makes the row of the stored rows as it
// was shown (amount, period, accounts, mandate …): otherwise `abweichung` (when given) says what
// changed. One transaction that first locks the customer's contracts.
[[nodiscard]] StatusSchreiben StoreRechnungStatus(DbConnection& db, const GezeigteRechnung& gezeigt, int neuerStatus,
                                                  int neueArt, const QDate& abrechnungsDatum, const ZeilenJetzt& jetzt,
                                                  QString* abweichung = nullptr);

// "<location>/<customer>": a customer as the first debit counts them (every contract of the customer
// at the location).
QString KundenSchluessel(int standort, const QString& kundenId);

// A shown row an export left out, by its place among the rows, and why.
struct AbgewieseneRechnung {
    qsizetype index = 0;
    QString grund;
};

// Stores the invoice as paid by direct debit at the billing date, but only while it still has the
// status and kind the list showed (status 1: not stored yet, and the contract's latest stored period
// as shown) and `jetzt` makes it as shown; false when another desk changed or stored it.
[[nodiscard]] bool RechnungLastschriftBezahlt(DbConnection& db, const GezeigteRechnung& gezeigt,
                                              const QDate& abrechnungsDatum, const ZeilenJetzt& jetzt);
// The same for the invoices of one export, a statement for up to 500 of them, after locking the
// contracts of their customers. False when another desk stored, changed or cancelled an invoice of
// a shown contract (a due row's contract has another latest period, a stored row another version,
// status or kind), or, with `lastschriftVorher` (the customers, as KundenSchluessel, that a SEPA file took as
// debited before: their debits are recurring, the others' first one FRST), when a customer of the
// rows was debited meanwhile or lost his earlier debit, so that the file would say FRST or RCUR
// wrongly. Writes nothing then (a transaction of its own, or the caller's, which it spoils).
// Each debit is made anew of the stored rows by `jetzt`; a contract whose debit is no longer the one
// shown (amount, period, interval, either account with its numbers and state, mandate, names,
// payment day), or whose account is inactive, is left out whole: none of its rows is written, and
// `abgewiesen` lists them with what changed or which account is inactive (without it, the call is
// false instead). With `glaeubigerId` (the creditor identifier the file carries), a contract whose
// provider account has another one now is left out the same way.
[[nodiscard]] bool RechnungenLastschriftBezahlt(DbConnection& db, const QList<GezeigteRechnung>& rechnungen,
                                                const QDate& abrechnungsDatum, const ZeilenJetzt& jetzt,
                                                const QSet<QString>* lastschriftVorher = nullptr,
                                                QList<AbgewieseneRechnung>* abgewiesen = nullptr,
                                                const QString* glaeubigerId = nullptr);

// The customers (StandortID, Kunden_ID) among the given ones, by location, that have an invoice
// paid or to be paid by direct debit at their location: the others' next debit is their first.
QString SqlKundenMitLastschrift(const QMap<int, QStringList>& kundenJeStandort);
// No invoice by direct debit is stored for any contract of the customer at the location.
bool IsErstlastschrift(DbConnection& db, int standort, const QString& kundenId);

// The name of the global value holding the creditor identifier of a provider's account.
QString GlaeubigerIdName(const QString& dienstleisterId, const QString& bkId);
// The creditor identifier of a provider's account; empty when none is stored.
QString GetGlaeubigerID(DbConnection& db, const QString& dienstleisterId, const QString& bkId);

#pragma once

#include <QDate>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

#include "contracts/invoices/invoices_sql.h"
#include "contracts/record/invoice_record.h"

class Dataset;
class DbConnection;

// The invoice list of a provider: its stored invoices, and the invoices due at the billing date,
// which the invoice run computes afresh at every refresh and which live only in the list.

// The progress of a run: the number of due contracts, the current one, and a text for the bar.
using InvoiceRunProgress = std::function<void(int maximum, int position, const QString& text)>;

// Gives the list its columns (an in-memory dataset, nothing written from it) and opens it empty.
void DefineRechnungsListe(Dataset& liste);
// Fills the list with the stored invoices of the selection (FSEL 2).
void LoadRechnungen(DbConnection& db, const RechnungsAuswahl& auswahl, Dataset& liste);
// Appends one due row (status 1) per contract due at the billing date with an amount above
// 0.00. Two statements however many contracts are due. Answers the number of rows appended.
int LoadFaelligeVertraege(DbConnection& db, const RechnungsAuswahl& auswahl, Dataset& liste,
                          const InvoiceRunProgress& progress = {});

// The shown rows as a fresh list at the billing date would show them now, made of the stored rows by
// the list's own statements and run (ZeilenJetzt of contracts/record/invoice_record.h): the stored
// invoices by their period, the due rows by their contract.
QList<std::optional<GezeigteRechnung>> ListenZeilenJetzt(DbConnection& db, const QList<GezeigteRechnung>& gezeigt,
                                                         const QDate& abrechnungsDatum);

// The end of the period a contract is billed to at the billing date, its billing beginning at
// von: the end of the calendar interval holding the billing date, or for contract years, two
// and four weeks the first end of such a step from GueltigAb not before the billing date or von.
QDate RechnungsBis(int zahlungsIntervall, const QDate& gueltigAb, const QDate& von, const QDate& abrechnungsDatum);

// How a due invoice is paid and whether it may enter a direct-debit file (FSEL).
struct FaelligeZahlung {
    int zahlungsArt = 0;
    int fsel = 2;
};
struct VertragZahlung {
    int zahlungsArt = 0;
    QString bkKunde;
    QString bkDienstleister;
    bool lastschriftErteilt = false;
    QDate lastschriftVon;
    QDate lastschriftBis;
    // The customer's and the provider's account are both active.
    bool kontenAktiv = true;
};
FaelligeZahlung FaelligeZahlungsArt(const VertragZahlung& vertrag, const QDate& abrechnungsDatum);
// The mandate holds at the billing date: given, begun (or without a begin) and not ended.
bool MandatGueltig(bool lastschriftErteilt, const QDate& von, const QDate& bis, const QDate& abrechnungsDatum);

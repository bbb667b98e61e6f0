#pragma once

#include <QDate>
#include <QList>
#include <QString>

class Dataset;
struct GezeigteRechnung;
struct VertragRechnung;

// The rules of the invoices list that need no window: its client-side filter, when the
// direct-debit export is allowed, the selection marks, the detail texts and what the status
// dialog offers.

// The check boxes, the payment day and the search text of the list.
struct RechnungsFilter {
    bool faellig = true;
    bool gefordert = true;
    bool gemahnt = true;
    bool bezahlt = false;
    bool bar = true;
    bool lastschrift = true;
    bool rechnung = true;
    bool karte = true;
    // The payment day chosen in the drop-down (1 to the days of the month), 0 for none.
    int zahlungstag = 0;
    // Days of the billing date's month: its last day filters with 31, so contracts billed on days
    // the month lacks stay in.
    int tageImMonat = 31;
    QString suche;
};
// The list's filter expression (statuses, payment kinds, payment day, search in Kunde and
// VertragNr without case).
QString RechnungsFilterText(const RechnungsFilter& filter);

// Whether the selected rows may go into a direct-debit file: the list has rows, due, demanded or
// dunned invoices are shown but no paid ones, only direct debits, exactly one of the provider's
// three accounts and no other accounts.
bool ExportErlaubt(const RechnungsFilter& filter, bool konto1, bool konto2, bool konto3, bool andereKonten,
                   bool listeLeer);
// What the filter still needs for the rule above, in German, for the user who ticks a row while the
// export is not allowed; empty when it needs nothing.
QString ExportHinweis(const RechnungsFilter& filter, bool konto1, bool konto2, bool konto3, bool andereKonten);

// Marks the filtered rows for the export rule (due rows selected or deselected, stored demanded or
// dunned rows selectable or not); keeps the current row. Answers the number of selected rows.
int SelectForExport(Dataset& liste, bool erlaubt);
// Turns the current row's mark over (0 ↔ 1; 2 stays); answers the new count.
int ToggleSelection(Dataset& liste, int anzahlAusgewaehlt);
// Turns every row's mark over; answers the number of selected rows.
int ExtSelectAll(Dataset& liste);

// Detail texts of the current row.
QString GetVertragText(const Dataset& liste);
QString GetDienstleisterText(const QString& dienstleisterName, const Dataset& liste);
QString GetKundeText(const Dataset& liste);
QString GetAbrechnungText(const Dataset& liste);

// The payment kinds the status dialog offers for the current row at the billing date (1 to 4).
QList<int> AngeboteneZahlungsarten(const Dataset& liste, const QDate& abrechnungsDatum);
// A storno is offered only on a stored invoice that is its contract's latest.
bool StornoMoeglich(const Dataset& liste);

// The invoice of the current row as the statements of record/invoice_record.h take it.
VertragRechnung RechnungAusListe(const Dataset& liste);
// The current row as the list shows it (status, kind, the contract's latest period and customer, and
// the whole debit: amount, period, accounts, mandate …): what a write of it relies on. The writes make
// the row anew of the stored rows the same way (ListenZeilenJetzt) and compare.
GezeigteRechnung GezeigteRechnungAusListe(const Dataset& liste);

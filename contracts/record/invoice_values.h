#pragma once

#include <QString>

// The statuses of contract invoices and the payment kinds of the invoice list.

// tab_vertraege_rechnungen.Status: 1 is computed by the invoice run and never stored; storno (5)
// deletes the stored row.
enum RechnungStatus { rsFaellig = 1, rsGefordert = 2, rsGemahnt = 3, rsBezahlt = 4, rsStorno = 5 };

// FSEL of a list row: whether it goes into the next direct-debit file.
enum RechnungAuswahl { fsAuswaehlbar = 0, fsAusgewaehlt = 1, fsNichtAuswaehlbar = 2 };

// "Fällig", "Gefordert", "Gemahnt", "Bezahlt"; "---" for any other status.
QString StatusText(int status);
// Column "ZA": "BZ", "LS", "RE", "KK"; "--" for any other kind.
QString ZahlungWie(int zahlungsArt);

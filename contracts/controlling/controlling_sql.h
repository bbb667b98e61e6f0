#pragma once

#include <QDate>
#include <QString>

// The three evaluations of "Übersicht Controlling" over a period (Von 00:00:00 to Bis 23:59:59).

enum class ControllingAbfrage { Keine = 0, Einnahmen = 1, Debitoren = 2, Umsaetze = 3 };

// The drop-down's text of an evaluation ("--- Bitte Abfrage auswählen ---" for none).
QString ControllingAbfrageText(ControllingAbfrage abfrage);

// The statement of the evaluation; empty for none. Debitoren leaves IBAN empty for
// ControllingIban to fill.
QString SqlControlling(ControllingAbfrage abfrage, const QDate& von, const QDate& bis);

// The debtor's IBAN from bank code and account number; empty when it holds no "DE" (no account,
// or one that is no number).
QString ControllingIban(const QString& blz, const QString& kontonummer);

#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

#include "data/core/money.h"

// The statements of the contract editor: the contract with its current run-time row, the lists
// its boxes choose from, its services, cost rows and visits, and the writes of those rows.

// Every column of the contract with its current run-time row under the names Laufzeit_ID,
// Laufzeit_ST ... Laufzeit_ED; without such a row the state and dates fall back to the contract's.
// Without the money right (geld) the mandate's columns are read empty (LastschriftErteilt 0).
QString SqlVertrag(const QString& kundenId, const QString& vertragId, int standortId, bool geld);
QString SqlVertragsmodelle();
// The providers and the staff, each after a pseudo row keyed "Auswahl".
QString SqlVertragAnbieter();
QString SqlVertragMitarbeiter();
// The customer's prescriptions at the location after the pseudo row, with VRE and DPW.
QString SqlVertragVerordnungen(const QString& kundenId, int standortId);
QString SqlKundeBankverbindungen(const QString& kundenId, int standortId);
QString SqlDienstleisterBankverbindungen(const QString& dienstleisterId);
// The services a contract may be given (Typ 0), by name.
QString SqlVertragstypleistungen();
QString SqlVertragsleistungen(const QString& vertragId, int standortId);
// The conditions after the location's and contract's key that find one service row of a contract.
QString VertragsleistungBedingung(int leistungId, int typ);
// The cost rows with Kosten_IntervallArt, Kosten_ImVoraus and Kosten_ImGanzen split off the code.
QString SqlVertragsKosten(const QString& vertragId, int standortId);
QString SqlVertragsBesuche(const QString& vertragId, int standortId);

// "WHERE 1", the contract, the location and the row's number, one line each.
QString KostenWhere(const QString& vertragId, int standortId, int kostenLfn);
// A new cost row numbered 1 + the highest Kosten_LFN of the contract (1 for the first), in one statement.
struct VertragKostenWerte {
    int grund = 0;
    QString bezeichnung; // empty: NULL
    Money betrag;
    QDate von;
    QDate bis;
    int intervall = 10;
};
QString SqlInsertKosten(const QString& vertragId, int standortId, const VertragKostenWerte& werte);
QString SqlDeleteKosten(const QString& vertragId, int standortId, int kostenLfn);
// The latest billed period end of the contract, read with the contract's row locked (which every
// invoice write locks first) and its invoices: it holds until the transaction ends.
QString SqlAbgerechnetBisGesperrt(const QString& vertragId, int standortId);

class QDateTime;

QString SqlUpdateBesuch(const QString& verlaufId, int standortId, const QString& bemerkung, int leistung,
                        const QDateTime& datum);
QString SqlInsertBesuch(const QString& verlaufId, const QString& vertragId, int standortId, const QDateTime& datum,
                        const QString& bemerkung, int leistung);

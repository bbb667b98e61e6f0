#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// What the banks check of a SEPA direct-debit message (pain.008.001.02) before they take it:
// every field against its type (length, the SEPA character set, amounts, dates, IBAN, BIC and
// identifiers), names at most 70 characters (the EPC's rule), and each block with the fields the
// schema requires. A file that fails is refused whole, so nothing of it may count as paid.

// One field that breaks its rule.
struct SepaFeldFehler {
    QString feld;       // German name and path below the message: "Name des Zahlungspflichtigen (.../Dbtr/Nm)"
    QString endToEndId; // the debit's own id; empty for a field of the headers
    QString grund;      // German: "mehr als 70 Zeichen"
};

// The faults of a whole message, in the order of the document; empty when it holds.
QList<SepaFeldFehler> SepaNachrichtFehler(const QByteArray& xml);

#pragma once

#include <QString>

class DbConnection;

// The German IBAN of a bank code and account number: "DE", two check digits, the bank code and
// the account number as 10 digits. Inputs that are no numbers give a text with the check digits
// "00" and without "DE".
QString MakeIban(const QString& blz, const QString& kontonummer);

// The stored signature of a visit as a PNG data URL ("data:image/png;base64,..."), which
// picture objects show; empty when there is none or it cannot be read.
QString SignatureDataUrl(DbConnection& connection, const QString& verlaufId, int standortId);

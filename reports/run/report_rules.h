#pragma once

#include <QString>

class DbConnection;

// The remainder of a decimal number written as text, digit by digit from the left.
int StrMod(const QString& digits, int modulus);

// The German IBAN of a bank code and account number: "DE", two check digits, the bank code and
// the account number as 10 digits. Inputs that are no numbers give a text with the check digits
// "00" and without "DE".
QString MakeIban(const QString& blz, const QString& kontonummer);

// The receipt number of a rehabilitation-sport ("RR", 61) or functional-training ("FR", 62)
// prescription: IK, two check digits, a blank, the kind code, the 8 id digits and the 3-digit
// location. Empty for other prescriptions.
QString BuildBelegnummer(const QString& ik, const QString& rezeptId, int standortId);

// The stored signature of a visit as a PNG data URL ("data:image/png;base64,..."), which
// picture objects show; empty when there is none or it cannot be read.
QString SignatureDataUrl(DbConnection& connection, const QString& verlaufId, int standortId);

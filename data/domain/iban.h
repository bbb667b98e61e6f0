#pragma once

#include <QString>

// Account identifiers of SEPA direct debits: the German IBAN made from bank code and account
// number, and the checks a debtor's or creditor's identifier must pass before it enters a file.

// The German IBAN of a bank code and account number: "DE", two check digits (ISO 13616, mod
// 97-10), the bank code as passed and the account number as 10 digits. Inputs that are no
// numbers give a text with the check digits "00" and without "DE".
QString MakeIban(const QString& blz, const QString& kontonummer);

// Whether the text is an IBAN by ISO 13616: two letters, two check digits and up to 30 letters
// or digits, 22 characters in all for Germany, and the whole read as a number (letters as 10 to
// 35, the first four characters moved to the end) leaving 1 modulo 97. No blanks, upper case.
bool IsValidIban(const QString& iban);

// Whether the text is a SEPA creditor identifier: country, two check digits, a three-character
// business code and the national part (18 characters for Germany). The check digits follow mod
// 97-10 over the national part without the business code, followed by the country and "00".
bool IsValidGlaeubigerId(const QString& id);

// The letters of the text as their place in the alphabet (A = 1) plus the offset, written one
// after the other and read as a number ("DE" with 9 gives 1314). A character that is no letter
// counts as 0 plus the offset. Throws DataError "Exception in LettersToInt" when the digits no
// longer fit into 64 bits; 0 for an empty text.
qint64 LettersToInt(const QString& text, int offset);

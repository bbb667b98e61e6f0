#pragma once

#include <QDate>
#include <QString>

struct TZorvDevCTAPI_KVK;
class Dataset;

// Rules of the insurance-card data (tab_kundendaten_kvk), without windows.

// A card valid until "MMYY" is valid through the last day of that month; an empty text is
// valid. Years below 70 are 20yy, from 70 on 19yy.
bool IsKVKValid(const QString& gueltigkeit, const QDate& serverDate);
// The dialog's check of "Karte gültig bis": four characters forming a non-zero number whose
// first two are a month 1 to 12.
bool IsKVKValidityText(const QString& gueltigkeit);
// "Karte gültig bis" as the user reads it: "1229" is "12/2029" (years as IsKVKValid takes them);
// another text as it is.
QString KVKValidityShown(const QString& gueltigkeit);
// "DDMMYYYY" naming a real day.
bool IsKVKBirthDateText(const QString& geburtsdatum);
// The date of a card birth date ("DDMMYYYY" after trimming); invalid otherwise.
QDate KVKBirthDate(const QString& geburtsdatum);
// The long refusal of a birth date that is not "DDMMYYYY".
QString KVKBirthDateMessage(const QString& entered);

// What reading a card does to a customer's current card row.
enum class KvkReadDecision {
    NoUpdate,      // the same card again: "Keine Datenaktualisierung notwendig!"
    UpdateInPlace, // same insurer and number, other data: the current row is edited
    AskAppend,     // another insurer or number, or no row yet: ask, then add a row
};
// `current` is the customer's current row (nullptr or closed/empty: none).
KvkReadDecision DecideKvkRead(const TZorvDevCTAPI_KVK& card, const Dataset* current);
// True when the card's printed data differ from the row: names, street, place, and also the
// validity and the status, so that a renewed card is taken over.
bool KVKCardDiffers(const TZorvDevCTAPI_KVK& card, const Dataset& current);
// Copies the card's values into the row being edited or inserted.
void CopyKvkCardToRow(const TZorvDevCTAPI_KVK& card, Dataset& row, bool withTitleAndAffix);

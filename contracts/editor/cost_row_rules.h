#pragma once

#include <QDate>
#include <QString>

#include "data/core/money.h"

// The rules of a contract's cost rows on the page "Kalkulation", without widgets. A contract billed
// up to a date protects the rows that invoices already cover.

// Billed: the contract has a billed-until date and the row begins on or before it (a row
// without a begin counts as billed then).
bool KostenZeileAbgerechnet(const QDate& kostenVon, const QDate& abgerechnetBis);

// A cell of the cost grid may be edited: never "IV" and "IG" (they are toggled), in a billed row
// only "gültig bis" while it is empty or not before the billed-until date.
bool KostenZelleEditierbar(const QString& fieldName, const QDate& kostenVon, const QDate& kostenBis,
                           const QDate& abgerechnetBis);

// The values of a row the checks before its post look at.
struct KostenZeilenWerte {
    Money betrag;
    QDate von;
    QDate bis;
    int intervallArt = 10;
    int imVoraus = -1;
    int imGanzen = -1;
};

// What a failed check restores before the post is refused.
enum class KostenZurueck { Nichts, Von, Bis, VonUndBis };

struct KostenZeilenPruefung {
    QString fehler; // empty: the row may be posted
    KostenZurueck zurueck = KostenZurueck::Nichts;
    // The code to store when the row passes: 10, 11 to 18, 21 to 28, 31 to 38 or 41 to 48.
    int intervall = 10;
};
// The checks in their order; `vonGeaendert`: the begin differs from its value before the edit.
KostenZeilenPruefung PruefeKostenZeile(const KostenZeilenWerte& zeile, bool vonGeaendert, const QDate& abgerechnetBis);

// The flags after the user picked another interval kind: none outside 11 to 18, else IV stays
// 1 or becomes 0 and IG stays 2 or becomes 0.
void KostenIntervallArtGewaehlt(int art, int& imVoraus, int& imGanzen);
// A click on "IV" (1 <-> 0) or "IG" (2 <-> 0) of a row that is not billed; -1 stays. True when toggled.
bool KostenFlagUmschalten(int& flag, int an);

#pragma once

#include <QString>

// The services of a contract with how often each was used in its current period
// (Dienstleistung, Beschreibung, DPZ, Zaehler and the position LNr), by Leistung_ID; "today" is
// the server's date.
QString SqlVertragLeistungenZaehler(const QString& vertragId, int standort);

// "Durchfuehrungen" of a service row: "Flatrate", "fehlende Intervallangabe", or what is left of
// the allowed uses ("noch 1 von 2 pro Woche").
QString DurchfuehrungenText(const QString& beschreibung, int dpz, int zaehler);
// The cell is red: the uses are spent (flat rates never are) or the period text is missing.
bool DurchfuehrungenInRed(const QString& text, int dpz, int zaehler);

#pragma once

#include <QString>

class QLabel;

// What the entry editor's sources share: the parts of an entry and how their names show.

// A part of the entry: its field, the key of its pick list and the field that names it.
struct AznEditorTeil {
    const char* part;
    const char* field;
    const char* listKey;
    const char* nameField;
};
inline constexpr AznEditorTeil kAznEditorTeile[] = {
    {"Mitarbeiter", "Mitarbeiter_ID", "Mitarbeiter_ID", "Mitarbeiter"},
    {"Kunde", "Kunden_ID", "Kunden_ID", "Kunde_Calc"},
    {"Bereich", "Bereich_ID", "Bereich_ID", "Bereich"},
    {"Leistung", "Leistungs_ID", "Leistungs_ID", "Leistung"},
    {"Projekt", "Projekt_ID", "Projekt_ID", "Projekt"},
    {"Geraet", "Geraete_ID", "Geraete_ID", "Geraet"},
    {"Standort", "Standort_ID", "Standort_ID", ""},
};
// The longest activity or remark.
inline constexpr int kAznMemoLaenge = 1000;

const AznEditorTeil& AznEditorTeilVon(const QString& part);
// A receipt number of "0" is none.
bool AznBelegLeer(const QString& text);
// A name on white, or grey when there is none.
void AznNameZeigen(QLabel* label, const QString& text);

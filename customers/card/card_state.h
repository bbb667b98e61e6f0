#pragma once

#include <QString>
#include <QStringList>

#include <functional>

#include "data/core/dialogs.h"

// The card's decisions without windows: which tabs a customer shows, and whether the card may
// close.

// Tab bits: 1 "Stammdaten", 2 "Anamnese", 4 "Rezepte", 8 "Verträge", 32 "Etiketten".
enum KundeTabBit {
    TabStammdaten = 1,
    TabAnamnese = 2,
    TabRezepte = 4,
    TabVertraege = 8,
    TabEtiketten = 32,
};

struct KundeCounters {
    bool remarks = false;       // open remarks
    bool prescriptions = false; // prescriptions of any kind
    bool contracts = false;
    bool anamnesis = false;
    bool courses = false; // course assignments
};

// The tabs of a stored customer: prescriptions show "Rezepte" and "Anamnese", an anamnesis
// "Anamnese", contracts "Verträge"; "Stammdaten" and "Etiketten" always.
int TabBitsFromCounters(const KundeCounters& counters);

// Closing with unsaved changes: Yes saves and closes only when nothing is left unsaved
// afterwards, No closes and drops the changes, Abort (or closing the box) keeps the card.
// `save` runs the save chain and answers whether changes remain.
bool CardMayClose(bool dataChanged, DlgButton answer, const std::function<bool()>& saveLeavesChanges);

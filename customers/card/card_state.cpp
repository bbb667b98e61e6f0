/*
 * Turns a customer's counters into a tab bit mask, and decides from the user's answer whether an
 * edited card may close.
 */
#include "customers/card/card_state.h"

int TabBitsFromCounters(const KundeCounters& counters)
{
    int bits = TabStammdaten | TabEtiketten;
    if (counters.prescriptions)
        bits |= TabRezepte;
    // Prescriptions alone give 33, then 37, and 39 with this bit.
    if (counters.anamnesis || counters.prescriptions)
        bits |= TabAnamnese;
    if (counters.contracts)
        bits |= TabVertraege;
    return bits;
}

bool CardMayClose(bool dataChanged, DlgButton answer, const std::function<bool()>& saveLeavesChanges)
{
    if (!dataChanged)
        return true;
    switch (answer) {
    case DlgButton::Yes:
        return !saveLeavesChanges();
    case DlgButton::No:
        return true;
    default:
        return false;
    }
}

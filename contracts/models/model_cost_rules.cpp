/*
 * Converts a stored cost interval code to the grid's base and flags and back, and checks the
 * amount range.
 */
#include "contracts/models/model_cost_rules.h"

#include "contracts/record/contract_costs.h"

KostenIntervallTeile SplitKostenIntervall(int code)
{
    const int basis = 10 + KostenIntervallArt(code);
    if (basis == kIntervallEinmalig)
        return {basis, kKostenNichtAnwendbar, kKostenNichtAnwendbar};
    // For 34 this is 2: bit 1 clear gives IV 0, bit 2 set gives IG 2.
    const int modus = KostenIntervallModus(code) - 1;
    return {basis, modus & kKostenIV, modus & kKostenIG};
}

int MergeKostenIntervall(const KostenIntervallTeile& teile)
{
    if (teile.basis == kIntervallEinmalig)
        return kIntervallEinmalig;
    return teile.basis + (teile.iv == kKostenIV ? 10 : 0) + (teile.ig == kKostenIG ? 20 : 0);
}

bool KostenBetragGueltig(Money betrag)
{
    return betrag >= Money() && betrag <= Money::fromEuros(1000000);
}

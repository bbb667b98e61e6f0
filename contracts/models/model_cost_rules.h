#pragma once

#include "data/core/money.h"

// The interval of a model's cost row as the cost grid shows it: the base interval 10 + k of the
// payment-interval list and two flags, "Kosten im Voraus" (IV: 1 on, 0 off) and "Kosten in ganzen
// Intervallen" (IG: 2 on, 0 off); both are -1 (not applicable, drawn grey) for a one-off cost.
struct KostenIntervallTeile {
    int basis = 10;
    int iv = 0;
    int ig = 0;
    bool operator==(const KostenIntervallTeile&) const = default;
};

constexpr int kKostenIV = 1;
constexpr int kKostenIG = 2;
constexpr int kKostenNichtAnwendbar = -1;

// A stored code split for the grid: 34 reads as base 14 with IV 0 and IG 2.
KostenIntervallTeile SplitKostenIntervall(int code);
// The code to store: the base + 10 with IV + 20 with IG; a one-off cost is always 10.
int MergeKostenIntervall(const KostenIntervallTeile& teile);

// Amounts of a model's cost rows: 0 to 1,000,000 € inclusive.
bool KostenBetragGueltig(Money betrag);

#pragma once

#include <ostream>

#include "data/core/money.h"

// Failing checks show amounts as text, not as bytes.
inline void PrintTo(const Money& amount, std::ostream* out)
{
    *out << amount.toDecimalText().toStdString();
}

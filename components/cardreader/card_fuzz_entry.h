#pragma once

#include <cstddef>
#include <cstdint>

// Runs one input through the card parsers; the first byte picks the parser (template, member card,
// gzip container, PD/VD/GVD document, whole eGK files). Shared by the fuzz target and the test that
// replays its seed corpus. Bad input must be rejected, never crash.
void FuzzCardParsers(const uint8_t* data, size_t size);

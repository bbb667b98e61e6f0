/*
 * Shares one printer pointer program-wide; it is null until one is installed.
 */
#include "data/session/consent_printer.h"

namespace {
ConsentPrinter* g_printer = nullptr;
} // namespace

void SetConsentPrinter(ConsentPrinter* printer)
{
    g_printer = printer;
}

ConsentPrinter* InstalledConsentPrinter()
{
    return g_printer;
}

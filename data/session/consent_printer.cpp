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

QString ConsentMeasureText(int rezeptArtId)
{
    switch (rezeptArtId) {
    case 1:
        return QStringLiteral("Rehabilitationssport");
    case 2:
        return QStringLiteral("Funktionstraining");
    default:
        return {};
    }
}

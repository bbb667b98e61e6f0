/*
 * Turns the integer codes for invoice status and payment kind into short display texts with two
 * independent switches. A code without its own case, storno (5) among them in StatusText, gives
 * dashes instead of an error or an empty text.
 */
#include "contracts/record/invoice_values.h"

QString StatusText(int status)
{
    switch (status) {
    case rsFaellig:
        return QStringLiteral("Fällig");
    case rsGefordert:
        return QStringLiteral("Gefordert");
    case rsGemahnt:
        return QStringLiteral("Gemahnt");
    case rsBezahlt:
        return QStringLiteral("Bezahlt");
    default:
        return QStringLiteral("---");
    }
}

QString ZahlungWie(int zahlungsArt)
{
    switch (zahlungsArt) {
    case 1:
        return QStringLiteral("BZ");
    case 2:
        return QStringLiteral("LS");
    case 3:
        return QStringLiteral("RE");
    case 4:
        return QStringLiteral("KK");
    default:
        return QStringLiteral("--");
    }
}

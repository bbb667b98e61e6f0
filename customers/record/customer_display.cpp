/*
 * Composes the German texts that show a customer from name and address parts the caller passes in,
 * without reading any record itself.
 */
#include "customers/record/customer_display.h"

namespace {
const QString kNotAvailable = QStringLiteral("- Daten nicht verfügbar -");
}

QString KundeCaption(const QString& name2, const QString& name1, const QString& kundenId, bool isNew)
{
    if (isNew)
        return QStringLiteral("Neuen Kunden erfassen...");
    return QStringLiteral("Kunde - [") + name2 + QStringLiteral(", ") + name1 + QStringLiteral(" - ") + kundenId +
           QLatin1Char(']');
}

QString KundeDisplayName(const QString& name2, const QString& name1)
{
    return name2 + QStringLiteral(", ") + name1;
}

QString KundePersonLine(const QString& name2, const QString& name1, bool loaded)
{
    if (!loaded)
        return kNotAvailable;
    // An empty first name drops the comma here, where KundeDisplayName would keep it: "Muster"
    // instead of "Muster, ".
    return name1.isEmpty() ? name2 : name2 + QStringLiteral(", ") + name1;
}

QString KundeAddressLines(const QString& plz, const QString& ort, const QString& strasse, bool hasPlace, bool loaded)
{
    if (!loaded)
        return kNotAvailable;
    // Without a place the street is left out as well, even when strasse is filled.
    if (!hasPlace)
        return {};
    return plz + QLatin1Char(' ') + ort + QStringLiteral("\n\r") + strasse;
}

QString KvkDialogCaption(const QString& name2, const QString& name1)
{
    // Only name2 decides about the comma: empty with "Anna" gives "KVK - [Anna]".
    return QStringLiteral("KVK - [") + name2 + (name2.trimmed().isEmpty() ? QString() : QStringLiteral(", ")) + name1 +
           QLatin1Char(']');
}

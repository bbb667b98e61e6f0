#pragma once

#include <QString>

// How a customer is shown on captions, in lists and in dialogs.

// "Kunde - [Name, Vorname - KN...]"; "Neuen Kunden erfassen..." for a customer not yet saved.
QString KundeCaption(const QString& name2, const QString& name1, const QString& kundenId, bool isNew);
// "Name, Vorname" (lists, dialogs): the comma stays when the first name is empty.
QString KundeDisplayName(const QString& name2, const QString& name1);
// The person line of the new-prescription and new-contract dialogs; loaded false: no customer.
QString KundePersonLine(const QString& name2, const QString& name1, bool loaded);
// Postcode, place and street of those dialogs and of the compact header.
QString KundeAddressLines(const QString& plz, const QString& ort, const QString& strasse, bool hasPlace, bool loaded);
// "KVK - [Name, Vorname]".
QString KvkDialogCaption(const QString& name2, const QString& name1);

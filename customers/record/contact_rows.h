#pragma once

#include <QString>
#include <QStringList>

class Dataset;
struct SessionContext;

// Contacts (tab_kontakte) and bank accounts (tab_bankverbindungen) of a customer.

QStringList SqlKontakte(const QString& ownerId, int standort);
// The contact fields with the reachability windows as times; call before opening.
void DefineKontaktFields(Dataset& kontakte);
// The filters of the three lists and of the detail copy.
QString KontakteFilterTelefon();
QString KontakteFilterInternet();
QString KontakteFilterMessenger();
QString KontaktDetailFilter(const QString& kontaktId);

// New contacts are private numbers.
void InitNewKontakt(Dataset& kontakt);
// Reachability windows: 1 "Vormittag" (08:00-12:00), 2 "Nachmittag" (13:00-18:00). Ticking
// fills the empty times of the window, unticking clears both. Only while editing.
void SetReachability(Dataset& kontakt, int window, bool ticked);
bool HasReachability(const Dataset& kontakt, int window);

// Writes the contact being edited or inserted; answers its Kontakt_ID, empty when nothing was
// pending. A new contact gets the customer as owner and a new KO id.
QString SaveKontaktRow(const SessionContext& context, Dataset& kontakt, const QString& kundenId);
void DeleteKontaktRow(const SessionContext& context, int standort, const QString& kontaktId);

QStringList SqlBankverbindungen(const QString& kundenId, int standort);
// The IBAN shown for an account: only for an 8-digit bank code and an account number.
QString KontoIban(const QString& blz, const QString& kontonummer);

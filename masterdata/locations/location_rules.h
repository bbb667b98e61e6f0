#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

// A program user counts as inactive at a location's user list when locked, not yet valid or no
// longer valid on the day (the login refuses such users as well).
bool IsUserInactive(bool gesperrt, const QDate& gueltigVon, const QDate& gueltigBis, const QDate& today);

// The names a location needs that are empty after trimming, in the order the message lists them.
QStringList MissingLocationNames(const QString& bezeichnung, const QString& bezeichnungKurz,
                                 const QString& bezeichnungLang);

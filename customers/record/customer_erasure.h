#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>

class DbConnection;

// The erasure of a customer on request: four checks decide whether it may happen; the erasure
// removes what belongs to the customer alone and overwrites name and address with a pseudonym.
// Visits, prescriptions, billing rows, label assignments, the birth date and the customer row
// stay, so that billed data stay consistent.

// Billed data are kept this many days after the last billing.
constexpr int kAufbewahrungTage = 730;

// The customer as the erasure dialog shows it: names, birth date and the address as one text
// (Anschrift).
QString SqlErasureKunde(const QString& kundenId, int standort);

// Each check answers its protocol lines; it passed when there are none.
// 1: open prescriptions whose last used unit lies after their last billed period.
QStringList CheckUnbilledVisits(DbConnection& db, const QString& kundenId, int standort);
// 2: running or paused contracts.
QStringList CheckActiveContracts(DbConnection& db, const QString& kundenId, int standort);
// 3: prescriptions billed fewer than 730 days before today.
QStringList CheckPrescriptionRetention(DbConnection& db, const QString& kundenId, int standort, const QDate& today);
// 4: contracts invoiced fewer than 730 days before today.
QStringList CheckContractRetention(DbConnection& db, const QString& kundenId, int standort, const QDate& today);

// Checks 1 and 2 must pass; checks 3 and 4 as well unless the retention is ignored.
bool ErasureAllowed(const std::array<bool, 4>& passed, bool ignoreRetention);

// The twelve steps in one transaction: a failure leaves everything as it was. `step` hears
// each step's text before it runs; `pseudonymNumber` is the number of the new surname. An open
// prescription provided since the checks raises DataError (StagesChangedElsewhereText), and
// nothing is erased.
void EraseKunde(DbConnection& db, const QString& kundenId, int standort, int pseudonymNumber,
                const std::function<void(const QString& text)>& step = {});
// Name_2 "X <number> - Gelöscht am YYYY-MM-DD", Name_1 "um HH:MM:SS Uhr" (server time), no
// name affix, place or street, inactive; only when exactly one row is found. Answers whether
// it was written.
bool PseudonymiseKunde(DbConnection& db, const QString& kundenId, int standort, int number);

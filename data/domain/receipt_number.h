#pragma once

#include <QString>

class DbConnection;

// The receipt number ("Belegnummer") of a rehabilitation-sport or functional-training
// prescription. It is never stored: the print dialog, the report function and the billing
// exports compute it from the prescription's IK, its id and its location.

// The remainder of the decimal number written as text, digit by digit from the left, so texts
// longer than any integer type work. Characters are not checked; an empty text gives 0.
int StrMod(const QString& digits, int modulus);

// IK, two check digits (98 minus the remainder modulo 97 of IK + kind code + id digits +
// location), a blank, the kind code (61 for "RR", 62 for "FR"), the 8 id digits and the location
// as at least three digits. Empty for every other prefix (compared with case).
QString BuildBelegnummer(const QString& ik, const QString& rezeptId, int standortId);

// The IK_Nummer a prescription of tab_rezepte is billed under (its IK_lfd at its location and
// kind); empty when none matches or the prescription is not found.
QString GetRezeptIK(const QString& rezeptId, int standortId);
QString GetRezeptIK(DbConnection& db, const QString& rezeptId, int standortId);

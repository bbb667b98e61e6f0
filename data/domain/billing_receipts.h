#pragma once

#include <QString>

// The numbers a billing run gives its cases. Apart from BuildBelegnummer (receipt_number.h), the
// number printed on the prescription form: these are stored in the billed stage (BN) and carried
// by the billing files.

// The 8-digit receipt number of a billed case: the two digits of the IK's IK_ID and a number
// that runs per IK and calendar year. Throws DataError "Ungültige Belegnummer" for n not in
// 1..99999999.
QString FormatReceiptNumber(qint64 n);
// Condition on the BN column of `alias`: a receipt number a run gave (8 digits); older or
// demo numbers of another form never count when a run looks for the highest one.
QString SqlIsRunReceiptNumber(const QString& alias);

// The receipt number of the n-th line (n from 1) of a case: BN and two capital letters, AA, AB,
// ..., AZ, BA, ..., ZZ. Throws DataError "Zu viele Verordnungen im Abrechnungslauf" above 676.
QString LineReceiptNumber(const QString& bn, int n);

// The 10-character code of a case in the billing files: Base32 of the last 8 characters of the
// id as a 32-bit number (0 when they are none) and kind x 1024 + location mod 1024 as a 16-bit
// number, both little-endian.
QString PrescriptionCode10(int kind, const QString& rezeptId, int standortId);

// Whole cents as euros "," cents: 100 gives "1,00", 5 gives "0,05".
QString CentsText(qint64 cents);

#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

// The statements of a billing run that number and close its cases.

// IK_ID of the first IK entry with the number.
QString IkIdOfBillingIkSql(const QString& billingIk);
// The greatest run receipt number (8 digits) of the year among the stages of the IKs of the
// IK_ID (NULL counts as 0).
QString HighestReceiptNumberSql(int ikId, int year);
// The greatest AR_Bis of the prescription's billed stages.
QString LastBilledUntilSql(const QString& rezeptId, int standort);
// Closes the provided stage of a case in one statement; the assignments run left to right, so EP
// and ATN count the visits up to the AR_Bis set before them. providedAt: the stage's AR_Datum as
// read when the run prepared the case (invalid: any).
QString CloseBillingCaseSql(const QString& rezeptId, int standort, const QDateTime& runTime, const QString& bn,
                            const QString& rn, const QDate& prevEnd, const QDateTime& providedAt);
